// Fixed-point fields of the result graphics files.
#include "result_parts.h"

#include <cmath>
#include <cstdio>

namespace resultgraphics {

std::string fixedField(f2cio::real value, int width, int decimals)
{
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, static_cast<double>(value));
    if (n < 0 || n > width || !std::isfinite(value))
        return std::string(static_cast<std::size_t>(width), '*');
    return buf;
}

} // namespace resultgraphics
