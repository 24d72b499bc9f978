// The project lock: an exclusive flock on ".NAME.rvl.lock" beside the
// project file, refused at once to any other holder, let go by the kernel
// with its holder's descriptor, and never handed to the programs a holder
// starts.
#include <ravlin/ProjectLock.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// Whether the file is locked, seen as another program sees it: an
// exclusive flock of a descriptor of its own is refused.
bool lockedByAnother(const std::string &lockFile)
{
    const int fd = open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool refused = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return refused;
}

} // namespace

TEST(ProjectLock, LockFileLiesBesideTheProjectFile)
{
    const struct {
        const char *project, *lock;
    } cases[] = {
        {"/w/quake/quake.rvl", "/w/quake/.quake.rvl.lock"},
        {"quake/a.b.rvl", "quake/.a.b.rvl.lock"},
        {"quake.rvl", ".quake.rvl.lock"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProjectLock::Lock_File(c.project), c.lock) << c.project;
}

// A second holder, in this program or another, is refused without waiting
// while the first holds the lock, and takes it once the first let it go;
// the lock file stays.
TEST(ProjectLock, OneHolderAtATime)
{
    ravtest::TempDir tmp;
    const std::string project = tmp.file("quake.rvl"), lockFile = tmp.file(".quake.rvl.lock");
    ProjectLock first, second;
    std::string message;
    ASSERT_EQ(first.Take(project, message), 0) << message;
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(first.Project_File(), project);
    EXPECT_TRUE(lockedByAnother(lockFile));

    EXPECT_EQ(second.Take(project, message), 1);
    EXPECT_EQ(message, "Error: Project '" + project + "' is in use by another program; try again when it ends.");
    EXPECT_FALSE(second.Held());

    // Another program's attempt ends at once, refused.
    const ravtest::ChildRun other = ravtest::runInChild(
        [&](std::string &report) {
            ProjectLock lock;
            return lock.Take(project, report);
        },
        10);
    EXPECT_EQ(other.status, 1) << other.report;

    first.Release();
    EXPECT_FALSE(first.Held());
    EXPECT_FALSE(lockedByAnother(lockFile));
    EXPECT_EQ(second.Take(project, message), 0) << message;
    second.Release();
    EXPECT_TRUE(ravtest::fileExists(lockFile));
}

// A program started by the holder (through a shell, in the background)
// does not hold the lock: once the holder lets go, the project is free
// while that program still runs.
TEST(ProjectLock, ProgramsTheHolderStartsDoNotKeepIt)
{
    ravtest::TempDir tmp;
    const std::string project = tmp.file("quake.rvl"), lockFile = tmp.file(".quake.rvl.lock");
    ProjectLock lock;
    std::string message;
    ASSERT_EQ(lock.Take(project, message), 0) << message;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", "exec sleep 60", static_cast<char *>(nullptr));
        _exit(127);
    }
    // The child has become the shell (or sleep) once its command line is
    // that of the program it runs.
    const std::string cmdline = "/proc/" + std::to_string(child) + "/cmdline";
    EXPECT_TRUE(ravtest::waitUntil([&] {
        const std::string text = ravtest::readFile(cmdline);
        return text.rfind("sh", 0) == 0 || text.rfind("sleep", 0) == 0;
    }));
    lock.Release();
    EXPECT_FALSE(lockedByAnother(lockFile));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// A lock file that cannot be opened is named with the reason, and nothing
// runs unlocked; a link in its place is not followed.
TEST(ProjectLock, LockFileThatCannotBeOpenedIsNamed)
{
    ravtest::TempDir tmp;
    ravtest::makeDirs(tmp.file("dir/.quake.rvl.lock"));
    ASSERT_EQ(symlink("elsewhere/target", tmp.file(".linked.rvl.lock").c_str()), 0);
    ravtest::makeDirs(tmp.file("elsewhere"));
    const struct {
        std::string project, reason;
    } cases[] = {
        {tmp.file("dir/quake.rvl"), "Is a directory"},
        {tmp.file("missing/quake.rvl"), "No such file or directory"},
        {tmp.file("linked.rvl"), "Too many levels of symbolic links"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.project);
        ProjectLock lock;
        std::string message;
        EXPECT_EQ(lock.Take(c.project, message), 2);
        EXPECT_EQ(message, "Error: Project '" + c.project + "' cannot be locked: lock file '" +
                               ProjectLock::Lock_File(c.project) + "' cannot be opened (" + c.reason + ").");
        EXPECT_FALSE(lock.Held());
    }
    EXPECT_FALSE(ravtest::fileExists(tmp.file("elsewhere/target")));
}
