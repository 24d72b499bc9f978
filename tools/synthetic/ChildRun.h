// What the timing runs (ravlin-bench and the New scaling test) share: the
// drivers' traces kept out of the way, and work done in a child process of
// its own, so that each run starts from the memory a new program starts
// from.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace synthetic {

// While alive, the standard output and error go to /dev/null.
class Quiet {
public:
    Quiet()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        const int null = open("/dev/null", O_WRONLY);
        for (int fd : {1, 2}) {
            saved_[fd - 1] = dup(fd);
            if (null >= 0)
                dup2(null, fd);
        }
        if (null >= 0)
            close(null);
    }
    ~Quiet()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        for (int fd : {1, 2})
            if (saved_[fd - 1] >= 0) {
                dup2(saved_[fd - 1], fd);
                close(saved_[fd - 1]);
            }
    }
    Quiet(const Quiet &) = delete;
    Quiet &operator=(const Quiet &) = delete;

private:
    int saved_[2] = {-1, -1};
};

// What work() returns, computed in a child process (Result is a plain
// struct, sent through a pipe); `failed` when the child sent nothing.  The
// memory the child uses is its own: nothing it does is left behind in this
// process.
template <class Result, class Work>
Result inAChild(Work work, const Result &failed)
{
    int fds[2];
    if (pipe(fds) != 0)
        return failed;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const Result got = work();
        const ssize_t n = write(fds[1], &got, sizeof got);
        _exit(n == static_cast<ssize_t>(sizeof got) ? 0 : 1);
    }
    close(fds[1]);
    Result got = failed;
    if (child > 0) {
        if (read(fds[0], &got, sizeof got) != static_cast<ssize_t>(sizeof got))
            got = failed;
        int status = 0;
        waitpid(child, &status, 0);
    }
    close(fds[0]);
    return got;
}

} // namespace synthetic
