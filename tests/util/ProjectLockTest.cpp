// The project lock: an exclusive flock on ".NAME.rvl.lock" beside the
// project file, refused at once to any other holder, let go by the kernel
// with its holder's descriptor, and never handed to the programs a holder
// starts.
#include <ravlin/ProjectLock.h>

#include "LockHolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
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

namespace {

// A file made by root at path with the mode given, whatever the umask.
void makeRootFile(const std::string &path, mode_t mode)
{
    ravtest::writeFile(path, "");
    ASSERT_EQ(chown(path.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

} // namespace

// A lock file that root left in the ordinary user's project directory
// (root ran ravlin-batch there): one the user may read locks the project
// for it as its own would, and is still refused while another program
// holds it; one it may not read is named with the advice to remove it; a
// directory where it may make no lock file gives the reason alone.
TEST(ProjectLock, LockFileOfAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the test makes root's files and runs as the ordinary user";
    ravtest::TempDir tmp;
    ravtest::handToOrdinaryUser(tmp.path());
    const struct {
        const char *what, *dir;
        bool usersDir;     // the directory is the ordinary user's
        int lockMode;      // root's lock file with this mode; -1: none
        bool heldByRoot;   // another program (this test) holds the lock
        int status;
        std::string reason;   // after "lock file '…' " in a refusal
    } cases[] = {
        {"readable", "readable", true, 0644, false, 0, ""},
        {"readable, held", "held", true, 0644, true, 1, ""},
        {"unreadable", "unreadable", true, 0600, false, 2,
         "cannot be opened (Permission denied); remove '" + tmp.file("unreadable/.quake.rvl.lock") +
             "' when no program works on the project, and try again"},
        {"no lock file in root's directory", "closed", false, -1, false, 2, "cannot be opened (Permission denied)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = tmp.file(c.dir), project = dir + "/quake.rvl";
        const std::string lockFile = ProjectLock::Lock_File(project);
        ravtest::makeDirs(dir);
        if (c.usersDir)
            ravtest::handToOrdinaryUser(dir);
        if (c.lockMode >= 0)
            makeRootFile(lockFile, static_cast<mode_t>(c.lockMode));
        std::unique_ptr<ravtest::Holder> holder;
        if (c.heldByRoot) {
            holder = std::make_unique<ravtest::Holder>(lockFile);
            ASSERT_TRUE(holder->held());
        }
        const ravtest::ChildRun run = ravtest::runInChild(
            [&](std::string &report) {
                ProjectLock lock;
                const int rc = lock.Take(project, report);
                // Held: a descriptor of its own is refused the lock.
                const int probe = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
                if (rc == 0 && lock.Held() &&
                    !(probe >= 0 && flock(probe, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK))
                    report += "not held";
                if (probe >= 0)
                    close(probe);
                return rc;
            },
            10, true);
        EXPECT_EQ(run.status, c.status) << run.report;
        EXPECT_LT(run.seconds, 5.0);
        if (c.status == 0)
            EXPECT_EQ(run.report, "");
        else if (c.status == 1)
            EXPECT_EQ(run.report,
                      "Error: Project '" + project + "' is in use by another program; try again when it ends.");
        else
            EXPECT_EQ(run.report,
                      "Error: Project '" + project + "' cannot be locked: lock file '" + lockFile + "' " +
                          c.reason + ".");
        // Root's lock file stays root's, with its mode; none is made where
        // the user may make none.
        struct stat st;
        if (c.lockMode >= 0) {
            ASSERT_EQ(lstat(lockFile.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, 0u);
            EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(c.lockMode));
        } else {
            EXPECT_FALSE(ravtest::fileExists(lockFile));
        }
    }
}

// A FIFO in place of the lock file, the user's own or root's that the
// user may read, is refused at once, named, and never waited on.
TEST(ProjectLock, LockFileThatIsAFifoIsRefused)
{
    ravtest::TempDir tmp;
    ravtest::handToOrdinaryUser(tmp.path());
    const struct {
        const char *what, *dir;
        bool rootsFifo;
    } cases[] = {
        {"the user's FIFO", "own", false},
        {"root's FIFO, mode 0644", "roots", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rootsFifo && geteuid() != 0)
            continue;   // only root makes a FIFO of another user's here
        const std::string dir = tmp.file(c.dir), project = dir + "/quake.rvl";
        const std::string lockFile = ProjectLock::Lock_File(project);
        ravtest::makeDirs(dir);
        ravtest::handToOrdinaryUser(dir);
        ASSERT_EQ(mkfifo(lockFile.c_str(), 0644), 0);
        ASSERT_EQ(chmod(lockFile.c_str(), 0644), 0);
        if (!c.rootsFifo)
            ravtest::handToOrdinaryUser(lockFile);
        const ravtest::ChildRun run = ravtest::runInChild(
            [&](std::string &report) {
                ProjectLock lock;
                const int rc = lock.Take(project, report);
                if (lock.Held())
                    report += " (held)";
                return rc;
            },
            10, true);
        EXPECT_EQ(run.status, 2) << run.report;
        EXPECT_LT(run.seconds, 5.0);
        EXPECT_EQ(run.report, "Error: Project '" + project + "' cannot be locked: lock file '" + lockFile +
                                  "' is not a regular file.");
    }
}
