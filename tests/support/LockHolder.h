// A project lock held by the test, as another program would hold it.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

namespace ravtest {

// Holds the lock of a project file as another program does: an exclusive
// flock on the lock file ".NAME.rvl.lock" beside it.
class Holder {
public:
    explicit Holder(const std::string &lockFile)
    {
        fd_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        held_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~Holder()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Holder(const Holder &) = delete;
    Holder &operator=(const Holder &) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

} // namespace ravtest
