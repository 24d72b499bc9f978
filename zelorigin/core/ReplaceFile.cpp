/*
 * Replaces a file by writing a temporary one beside it and renaming that into place, and formats
 * text of any length. ReplaceKeepingBackup carries the first error through its steps: later ones
 * are skipped, but the descriptor is still closed and the temporary file removed.
 */
#include "ReplaceFile.h"

#include <ravlin/RegularFiles.h>
#include <ravlin/WriteChecks.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zel {

std::string ReplaceKeepingBackup(const std::string &path, const std::string &text)
{
    std::string refusal;
    if (!May_Replace_File(path.c_str(), refusal))
        return refusal;
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0)
        return std::strerror(errno != 0 ? errno : EIO);

    // The permissions a newly created file gets (mkstemp makes it 0600).
    const mode_t mask = umask(0);
    umask(mask);
    int error = fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;

    if (error == 0)
        error = Write_All(fd, text);
    // The content must reach the disk before the rename gives it the final name.
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0) {
        struct stat st;
        if (stat(path.c_str(), &st) == 0)
            std::rename(path.c_str(), (path + "%").c_str());
        if (std::rename(temp.c_str(), path.c_str()) != 0)
            error = errno;
    }
    if (error == 0)
        return std::string();
    unlink(temp.c_str());
    return std::strerror(error);
}

void AppendFormat(std::string &out, const char *format, ...)
{
    char small[256];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(small, sizeof small, format, ap);
    va_end(ap);
    if (n < 0)
        return;
    if (static_cast<std::size_t>(n) < sizeof small) {
        out.append(small, static_cast<std::size_t>(n));
        return;
    }
    // n excludes the terminator, hence the extra character. The first pass used up ap, so it is
    // started again.
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    va_start(ap, format);
    std::vsnprintf(big.data(), big.size(), format, ap);
    va_end(ap);
    out.append(big.data(), static_cast<std::size_t>(n));
}

} // namespace zel
