// A project lock held by the test, as another program would hold it.
#pragma once

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// After the ordinary user's run beside root's lock file: the project file
// is that user's, and the lock file is still root's, mode 0644.  Call it
// through ASSERT_NO_FATAL_FAILURE.
inline void expectRootsLockFileKept(const std::string &project, const std::string &lockFile)
{
    struct stat st;
    ASSERT_EQ(stat(project.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kOrdinaryUser);
    ASSERT_EQ(lstat(lockFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

} // namespace ravtest
