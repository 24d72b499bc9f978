/*
 * Formats printf-style text into a caller's fixed-size buffer, cutting it to fit; callers that
 * want no message pass null.
 */
#include "Message.h"

#include <zelorigin/DbeSeis.h>
#include <ravlin/util.h>

#include <cstdarg>
#include <cstdio>

namespace zel {

void SetMessage(char *message, const char *format, ...)
{
    if (!message)
        return;
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(message, ZEL_MESSAGE_SIZE, format, ap);
    va_end(ap);
}


} // namespace zel
