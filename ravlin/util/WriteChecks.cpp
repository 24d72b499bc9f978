// Checked end of a file written through stdio.
#include <ravlin/WriteChecks.h>

#include <cerrno>
#include <cstring>

bool Close_Written(std::FILE *f, const std::string &path, std::string &error)
{
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(EBADF);
        return false;
    }
    // The write that failed earlier left its errno; keep it.
    const bool earlier = std::ferror(f) != 0;
    int reason = earlier ? errno : 0;
    bool ok = !earlier;
    if (std::fflush(f) != 0 || std::ferror(f)) {
        if (ok)
            reason = errno;
        ok = false;
    }
    errno = 0;
    if (std::fclose(f) != 0) {
        if (ok)
            reason = errno;
        ok = false;
    }
    if (!ok)
        error = "cannot write " + path + ": " + std::strerror(reason != 0 ? reason : EIO);
    return ok;
}
