#include "Message.h"

#include <zelorigin/DbeSeis.h>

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

std::string LastComponent(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace zel
