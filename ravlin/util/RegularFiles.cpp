#include <ravlin/RegularFiles.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a file that is not a regular one is, in the words of the messages.
const char *notRegular(const struct stat &st)
{
    return S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
}

} // namespace

std::FILE *Open_Regular_File(const char *path, std::string &kind)
{
    kind.clear();
    // Looked at before it is opened, so that no device is opened at all;
    // and again once open, for a file put in its place meanwhile.
    struct stat st;
    if (stat(path, &st) != 0)
        return nullptr;
    if (!S_ISREG(st.st_mode)) {
        kind = notRegular(st);
        return nullptr;
    }
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::FILE *f = nullptr;
    if (fstat(fd, &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            kind = notRegular(st);
            close(fd);
            return nullptr;
        }
        const int flags = fcntl(fd, F_GETFL);
        if (flags != -1)
            fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        f = fdopen(fd, "r");
    }
    if (!f) {
        const int error = errno;
        close(fd);
        errno = error;
    }
    return f;
}

std::string Kind_Line(const std::string &kind)
{
    return kind.empty() ? std::string() : "\n   (" + kind + ")";
}

bool May_Replace_File(const char *path, std::string &reason)
{
    reason.clear();
    struct stat st;
    if (stat(path, &st) != 0)
        return true;   // nothing there to keep; writing reports its own failures
    if (!S_ISREG(st.st_mode)) {
        reason = notRegular(st);
        return false;
    }
    if (faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}
