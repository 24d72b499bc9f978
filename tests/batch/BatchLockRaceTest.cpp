// Two ravlin-batch runs started at the same moment on one project, with
// different depth grids: one computes, the other is refused, or they run
// one after the other; no run reports a depth of another run's grid.
#include "BatchLockSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using batchlock::Gate;
using batchlock::BatchRun;

namespace {

struct Grid {
    const char *option;
    double first, step;
    int count;
    bool holds(double depth) const
    {
        for (int i = 0; i < count; ++i)
            if (std::fabs(depth - (first + i * step)) < 1e-3)
                return true;
        return false;
    }
};

} // namespace

TEST(BatchProjectLock, TwoRunsAtOnceKeepToTheirOwnGrids)
{
    ravtest::TempDir tmp;
    const std::string dir = tmp.file("quake"), project = dir + "/quake.rvl";
    std::string error;
    ASSERT_TRUE(batchlock::writeQuake(dir, error)) << error;
    const Grid grids[2] = {{"10,5,8", 10, 5, 8}, {"12,7,6", 12, 7, 6}};

    int computed = 0, refused = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Gate gate;
        std::unique_ptr<BatchRun> runs[2];
        for (int i = 0; i < 2; ++i) {
            const std::string name = tmp.file("run" + std::to_string(i));
            runs[i] = std::make_unique<BatchRun>(
                std::vector<std::string>{"--project", project, "--database", dir + "/synth", "--periods",
                                         "40,150,13", "--depths", grids[i].option},
                name + ".out", name + ".err", gate);
        }
        gate.letGo();
        int ran = 0;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(std::string("--depths ") + grids[i].option);
            const int status = runs[i]->finish();
            if (status == 0) {
                double depth = 0;
                ASSERT_TRUE(runs[i]->bestDepth(depth)) << runs[i]->out();
                EXPECT_TRUE(grids[i].holds(depth)) << "best depth " << depth << " km";
                ++ran;
            } else {
                // Refused while the other run held the project; nothing else.
                EXPECT_EQ(status, 2);
                EXPECT_EQ(runs[i]->lastError(), batchlock::inUse(project));
                ++refused;
            }
        }
        EXPECT_GE(ran, 1);
        computed += ran;
    }
    std::printf("%d runs computed, %d refused\n", computed, refused);
}
