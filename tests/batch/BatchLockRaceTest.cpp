// Two ravlin-batch runs started at the same moment on one project, with
// different depth grids: one computes, the other is refused, or they run
// one after the other; no run reports a depth of another run's grid.  The
// same holds for two names of one project file.
#include "BatchLockSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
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

// Two ravlin-batch runs let go at the same moment, run i with args[i], its
// output in tmp's runI.out and runI.err.
std::array<std::unique_ptr<BatchRun>, 2> runTogether(const ravtest::TempDir &tmp,
                                                     const std::vector<std::string> (&args)[2])
{
    Gate gate;
    std::array<std::unique_ptr<BatchRun>, 2> runs;
    for (int i = 0; i < 2; ++i) {
        const std::string name = tmp.file("run" + std::to_string(i));
        runs[i] = std::make_unique<BatchRun>(args[i], name + ".out", name + ".err", gate);
    }
    gate.letGo();
    return runs;
}

// The value of the project file's line "VALUE  KEY" (blanks between them),
// or NaN.
double projectValue(const std::string &project, const std::string &key)
{
    for (const std::string &line : ravtest::readLines(project)) {
        std::istringstream in(line);
        std::string value, word;
        if (in >> value >> word && word == key)
            return std::strtod(value.c_str(), nullptr);
    }
    return NAN;
}

// The directories NAME.RVL in dir.
std::set<std::string> resultDirectories(const std::string &dir)
{
    std::set<std::string> found;
    if (DIR *d = opendir(dir.c_str())) {
        while (const dirent *e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".RVL") == 0)
                found.insert(name);
        }
        closedir(d);
    }
    return found;
}

// Whether every spectrum of the run protocol of result has the grid of the
// project file: its number of points and its fitted shortest and longest
// periods.
void expectProjectAgreesWithResults(const std::string &project, const std::string &result)
{
    EXPECT_EQ(projectValue(project, "Enable_Kelvo"), 1.0);
    const double points = projectValue(project, "Number_Points_for_every_Record");
    const double shortest = projectValue(project, "Correction_Common_Minimum_Period");
    const double longest = projectValue(project, "Correction_Common_Maximum_Period");
    int spectra = 0;
    for (const std::string &line : ravtest::readLines(result + "/KEL_VO/protocol.txt")) {
        char wave[8];
        int m = 0;
        double tmin = 0, tmax = 0;
        if (std::sscanf(line.c_str(), "lr = %7s m_points = %d T_MIN = %lf T_MAX = %lf", wave, &m, &tmin, &tmax) != 4)
            continue;
        ++spectra;
        EXPECT_EQ(m, points) << line;
        EXPECT_NEAR(tmin, shortest, 1e-3) << line;
        EXPECT_NEAR(tmax, longest, 1e-3) << line;
    }
    EXPECT_GT(spectra, 0);
}

} // namespace

// quake.rvl and a symbolic link alias.rvl beside it, run at once with two
// spectral ranges: the two names take one lock, so that one run is refused
// as the project's, or they run one after the other; one result directory
// quake.RVL, whose run protocol has the grid that quake.rvl describes.
TEST(BatchProjectLock, TwoNamesOfOneProjectFileShareItsLockAndResults)
{
    ravtest::TempDir tmp;
    const std::string dir = tmp.file("quake"), project = dir + "/quake.rvl", alias = dir + "/alias.rvl";
    std::string error;
    ASSERT_TRUE(batchlock::writeQuake(dir, error)) << error;
    const std::string names[2] = {project, alias}, periods[2] = {"40,150,13", "50,200,10"};
    {
        // The README's run first, which makes quake.rvl for the link.
        Gate gate;
        BatchRun first({"--project", project, "--database", dir + "/synth", "--periods", periods[0], "--depths",
                        "10,5,8"},
                       tmp.file("first.out"), tmp.file("first.err"), gate);
        gate.letGo();
        ASSERT_EQ(first.finish(), 0) << first.lastError();
    }
    ASSERT_EQ(symlink("quake.rvl", alias.c_str()), 0);

    int computed = 0, refused = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::string> args[2];
        for (int i = 0; i < 2; ++i)
            args[i] = {"--project", names[i], "--database", dir + "/synth", "--periods", periods[i], "--depths",
                       "10,5,8"};
        const auto runs = runTogether(tmp, args);
        int ran = 0;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE("--project " + names[i]);
            const int status = runs[i]->finish();
            if (status == 0) {
                ++ran;
                continue;
            }
            // Refused while the other name held the project file.
            EXPECT_EQ(status, 2);
            EXPECT_EQ(runs[i]->lastError(), batchlock::inUse(project));
            ++refused;
        }
        EXPECT_GE(ran, 1);
        computed += ran;
        EXPECT_EQ(resultDirectories(dir), std::set<std::string>{"quake.RVL"});
        expectProjectAgreesWithResults(project, dir + "/quake.RVL");
        EXPECT_FALSE(ravtest::fileExists(dir + "/.alias.rvl.lock"));
    }
    // The link stays a link to the file that the runs wrote.
    char target[64] = "";
    EXPECT_EQ(readlink(alias.c_str(), target, sizeof target - 1), static_cast<ssize_t>(std::string("quake.rvl").size()));
    EXPECT_STREQ(target, "quake.rvl");
    std::printf("%d runs computed, %d refused\n", computed, refused);
}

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
        std::vector<std::string> args[2];
        for (int i = 0; i < 2; ++i)
            args[i] = {"--project", project, "--database", dir + "/synth", "--periods", "40,150,13", "--depths",
                       grids[i].option};
        const auto runs = runTogether(tmp, args);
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
