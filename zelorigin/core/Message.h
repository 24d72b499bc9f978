// Bounded writing into the callers' message buffers.
#pragma once

#include <ravlin/util.h>

#include <string>

namespace zel {

// Formats into message, which holds ZEL_MESSAGE_SIZE characters; a longer
// text is cut.  A null message is left alone.
void SetMessage(char *message, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

} // namespace zel
