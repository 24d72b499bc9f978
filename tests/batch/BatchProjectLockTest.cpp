// ravlin-batch holds its project's lock for the whole run: while another
// program holds it, a run is refused at once and changes nothing.
#include "BatchLockSupport.h"
#include "TreeDigest.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using batchlock::Gate;
using ravtest::Holder;
using batchlock::BatchRun;

namespace {

// ravlin-batch run by the ordinary user (the tests running as root) in a
// child of its own, its output and error streams into files that user may
// write; its exit status and time.
ravtest::ChildRun runAsOrdinaryUser(const std::vector<std::string> &args, const std::string &outFile,
                                    const std::string &errFile)
{
    return ravtest::runProgramToFiles(RAVLIN_BATCH_EXE, args, outFile, errFile, 300, true);
}

} // namespace

TEST(BatchProjectLock, RunIsRefusedAtOnceWhileAnotherProgramHoldsTheProject)
{
    ravtest::TempDir tmp;
    const std::string dir = tmp.file("quake"), project = dir + "/quake.rvl";
    std::string error;
    ASSERT_TRUE(batchlock::writeQuake(dir, error)) << error;
    const std::vector<std::string> args = {"--project", project, "--database", dir + "/synth",
                                           "--periods", "40,150,13", "--depths", "10,5,8"};
    {
        Gate gate;
        BatchRun first(args, tmp.file("first.out"), tmp.file("first.err"), gate);
        gate.letGo();
        ASSERT_EQ(first.finish(), 0) << first.lastError();
    }
    ASSERT_TRUE(ravtest::isDir(dir + "/quake.RVL/KEL_VO"));

    Holder holder(dir + "/.quake.rvl.lock");
    ASSERT_TRUE(holder.held());
    const auto before = ravtest::treeDigest(tmp.path());
    Gate gate;
    BatchRun refused(args, tmp.file("refused.out"), tmp.file("refused.err"), gate);
    const auto start = std::chrono::steady_clock::now();
    gate.letGo();
    EXPECT_EQ(refused.finish(), 2);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
    EXPECT_EQ(refused.lastError(), batchlock::inUse(project));
    EXPECT_EQ(refused.out(), "");
    // Every file below the directory (the project file, the tables, the
    // files under quake.RVL and the lock file) keeps its bytes, and there
    // is no other; only the run's own output files are new.
    auto after = ravtest::treeDigest(tmp.path());
    after.erase("refused.out");
    after.erase("refused.err");
    EXPECT_TRUE(after == before);
}

// Root once ran ravlin-batch in the owner's project directory and left its
// lock file there, root's, mode 0644: the owner's run still computes, and
// is still refused at once, changing nothing, while another program holds
// the lock.
TEST(BatchProjectLock, RootsLockFileInTheOwnersDirectory)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the test makes root's lock file and runs ravlin-batch as the ordinary user";
    ravtest::TempDir tmp;
    ravtest::handToOrdinaryUser(tmp.path());
    const std::string dir = tmp.file("quake"), project = dir + "/quake.rvl", lockFile = dir + "/.quake.rvl.lock";
    const std::string logs = tmp.file("logs");
    std::string error;
    ASSERT_TRUE(batchlock::writeQuake(dir, error)) << error;
    ravtest::handToOrdinaryUser(dir);
    ravtest::makeDirs(logs);
    ravtest::handToOrdinaryUser(logs);
    ravtest::writeFile(lockFile, "");
    ASSERT_EQ(chown(lockFile.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(lockFile.c_str(), 0644), 0);
    const std::vector<std::string> args = {"--project", project, "--database", dir + "/synth",
                                           "--periods", "40,150,13", "--depths", "10,5,8"};

    const ravtest::ChildRun run = runAsOrdinaryUser(args, logs + "/run.out", logs + "/run.err");
    EXPECT_EQ(run.status, 0) << ravtest::readFile(logs + "/run.err");
    EXPECT_NE(ravtest::readFile(logs + "/run.out").find("Best solution: depth "), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(ravtest::expectRootsLockFileKept(project, lockFile));

    Holder holder(lockFile);
    ASSERT_TRUE(holder.held());
    const auto before = ravtest::treeDigest(dir);
    const ravtest::ChildRun refused = runAsOrdinaryUser(args, logs + "/refused.out", logs + "/refused.err");
    EXPECT_EQ(refused.status, 2);
    EXPECT_LT(refused.seconds, 5.0);
    const std::vector<std::string> lines = ravtest::readLines(logs + "/refused.err");
    EXPECT_EQ(lines.empty() ? std::string() : lines.back(), batchlock::inUse(project));
    EXPECT_EQ(ravtest::readFile(logs + "/refused.out"), "");
    EXPECT_TRUE(ravtest::treeDigest(dir) == before);
}
