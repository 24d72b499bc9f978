// The kit's error log: messages are collected until printed and cleared.
#include "seiskit/seiskit.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> &entries()
{
    // Built on first use, so messages logged while other static objects are being constructed find
    // a ready log.
    static std::vector<std::string> log;
    return log;
}

std::string vformat(int syserr, const char *format, va_list ap)
{
    // Taken first, because the formatting calls below may change errno.
    const int saved = errno;
    std::string text;
    if (format) {
        va_list copy;
        // Measuring the length uses up an argument list, so it works on a copy and leaves ap for
        // the real formatting.
        va_copy(copy, ap);
        const int n = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        if (n > 0) {
            std::vector<char> buf(static_cast<size_t>(n) + 1);
            std::vsnprintf(buf.data(), buf.size(), format, ap);
            text.assign(buf.data(), static_cast<size_t>(n));
        }
    }
    if (syserr) {
        // The message's own newline is dropped so that the system text follows on the same line:
        // "open failed\n" becomes "open failed: " plus the error text and a newline.
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        text += ": ";
        text += std::strerror(saved);
        text += '\n';
    }
    return text;
}

void writeAll()
{
    for (const std::string &e : entries())
        std::fputs(e.c_str(), stderr);
    std::fflush(stderr);
}

} // namespace

void elog_log(int syserr, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    entries().push_back(vformat(syserr, format, ap));
    va_end(ap);
}

void elog_clear_register(int print)
{
    if (print)
        writeAll();
    entries().clear();
}

void elog_die(int syserr, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    // Formatted before writeAll, whose output calls could overwrite the errno it reports.
    const std::string own = vformat(syserr, format, ap);
    va_end(ap);
    writeAll();
    std::fputs(own.c_str(), stderr);
    std::fflush(stderr);
    std::exit(1);
}

int elog_count()
{
    return static_cast<int>(entries().size());
}

std::string elog_text()
{
    std::string all;
    for (const std::string &e : entries())
        all += e;
    return all;
}
