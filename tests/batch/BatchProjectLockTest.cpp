// ravlin-batch holds its project's lock for the whole run: while another
// program holds it, a run is refused at once and changes nothing.
#include "BatchLockSupport.h"
#include "TreeDigest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using batchlock::Gate;
using ravtest::Holder;
using batchlock::BatchRun;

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
