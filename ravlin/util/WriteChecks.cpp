// Checked writing of files.
#include <ravlin/WriteChecks.h>

#include <cerrno>
#include <cstring>

#include <unistd.h>

// Closes f on every path that has one, and error names the first failure; later ones do not
// replace its reason.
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
    // Buffered text may reach the file only now, so a full disk can first show here.
    if (std::fflush(f) != 0 || std::ferror(f)) {
        if (ok)
            reason = errno;
        ok = false;
    }
    // Cleared so that a close failing without setting errno is reported as EIO, not with a stale
    // reason.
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

// Returns 0 or an errno value. A write may take only part of the text, so the loop goes on from
// where it stopped.
int Write_All(int fd, const std::string &text)
{
    const char *p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes ends as EIO, since repeating it could loop forever.
        if (n <= 0)
            return n < 0 ? errno : EIO;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

std::string Open_Reason(int error) { return std::strerror(error != 0 ? error : EIO); }

std::string Open_Failure(const std::string &path, int error)
{
    std::string whole = path;
    if (path.empty() || path[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            whole = std::string(cwd) + "/" + path;
    }
    return "cannot open '" + whole + "': " + Open_Reason(error);
}
