// ravlin-batch --variant 2: the P first motions in POLAR of the project's
// directory are prepared as Build > Polarity prepares them, and the
// inversion with polarities finds the source from them; without them the
// run is refused before it writes anything.
#include "RoadFixture.h"
#include "SyntheticEvent.h"
#include "TestSupport.h"
#include "TreeDigest.h"

#include "../takeoff/TakeoffTestSupport.h"

#include <ravlin/polarity/PolarityPreparation.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace ravtest;

namespace {

struct BatchRun {
    int status = -1;
    std::string out, err;
};

BatchRun runVariant2(const std::string &dir)
{
    const std::string out = dir + ".out", err = dir + ".err";
    const ChildRun run = runProgramToFiles(RAVLIN_BATCH_EXE,
                                           {"--project", dir + "/quake.rvl", "--database", dir + "/synth",
                                            "--periods", "40,150,13", "--depths", "10,5,8", "--variant", "2"},
                                           out, err, 300);
    return {run.status, readFile(out), readFile(err)};
}

// The synthetic thrust with its own P first motions in dir/POLAR/polarity.sup,
// their take-off angles from a copy of the build's ak135 tables; with
// reversed, every sign turned over.
void generateWithFirstMotions(const std::string &dir, bool reversed)
{
    inputs::generateEvent(dir);
    const takeofftest::PreparationTables tables(AK135_TABLES);
    const synthetic::Event e = synthetic::referenceThrust();
    const std::vector<synthetic::Station> stations = inputs::eventStations();
    std::vector<synthetic::FirstMotion> motions;
    std::string error;
    ASSERT_TRUE(synthetic::firstMotions(e, stations, motions, error)) << error;
    ASSERT_EQ(motions.size(), stations.size());
    if (reversed)
        for (synthetic::FirstMotion &m : motions)
            m.sign = -m.sign;
    ASSERT_TRUE(synthetic::writePolarities(dir, motions, error)) << error;
}

std::string bestLine(const std::string &out)
{
    const size_t at = out.find("Best solution:");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

} // namespace

// The first motions decide among the mechanisms that amplitude spectra
// cannot tell apart: as written they give the thrust, turned over its
// opposite; either way from polarity.sup alone, smoothed into KEL_VO/polari
// with the project's source and angle saved.
TEST(BatchPolarities, Variant2FindsTheSourceOfTheFirstMotions)
{
    const struct {
        bool reversed;
        const char *best;
    } cases[] = {
        {false, "Best solution: depth 30 km, moment 1e+20 N m, strike 30, dip 45, slip 90, angle 0"},
        {true, "Best solution: depth 30 km, moment 1e+20 N m, strike 30, dip 45, slip -90, angle 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reversed ? "reversed" : "as written");
        TempDir tmp;
        const std::string dir = tmp.file("q");
        generateWithFirstMotions(dir, c.reversed);
        const BatchRun run = runVariant2(dir);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(bestLine(run.out), c.best) << run.out;
        EXPECT_EQ(readFile(dir + "/POLAR/polarity.ori"), readFile(dir + "/POLAR/polarity.sup"));
        EXPECT_EQ(readLines(dir + "/quake.RVL/KEL_VO/polari").size(), 6u);
        const std::string project = readFile(dir + "/quake.rvl");
        EXPECT_NE(project.find("Polarity_Data_Sources:1\n"), std::string::npos) << project;
        EXPECT_NE(project.find("\n1 Enable_Polary\n"), std::string::npos) << project;
    }
}

// The polarity files present choose the source, as the polarity dialog has
// it when it offers no choice: polarity.sup alone is copied, the bulletin
// alone gives its first motions with take-off angles from the tables, and
// both give the bulletin's followed by the supplementary file's.  The
// smoothing angle is the dialog's first, and the working directory is
// current again afterwards.
TEST(BatchPolarities, TheFilesPresentChooseTheSource)
{
    const takeofftest::PreparationTables tables(AK135_TABLES);
    const std::string supplementary = " 12.500  33.000  1.0\n200.000 120.250 -1.0\n";
    std::string fromBulletin;
    const struct {
        const char *name;
        bool sup, bulletin;
        int source;
    } cases[] = {{"polarity.sup", true, false, 1}, {"bulletin", false, true, 0}, {"both", true, true, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const std::string dir = tmp.file("q");
        inputs::generateEvent(dir);
        makeDirs(dir + "/POLAR");
        if (c.sup)
            writeFile(dir + "/POLAR/polarity.sup", supplementary);
        if (c.bulletin)
            writeFile(dir + "/POLAR/bulletin", readFile(dataPath("polarity/bulletin")));
        road::HeadlessState state;
        std::string message;
        ASSERT_EQ(road::CreateProject(state, inputs::projectSettings(dir, 10.0f, 5.0f, 8), message), 0) << message;
        ASSERT_EQ(road::PreparePolarities(state, message), 0) << message;
        EXPECT_EQ(state.Polarity_Data_Sources, c.source);
        EXPECT_EQ(state.Enable_Polary, 1);
        EXPECT_EQ(currentDir(), dir);
        const std::string original = readFile(dir + "/POLAR/polarity.ori");
        if (c.source == 0) {
            // The fixture's three first motions, take-off angles of rays
            // that leave the source downward.
            const std::vector<std::string> lines = readLines(dir + "/POLAR/polarity.ori");
            ASSERT_EQ(lines.size(), 3u) << original;
            const struct {
                float azimuth, sign;
            } expected[] = {{45.3f, 1.0f}, {120.7f, -1.0f}, {310.2f, 1.0f}};
            for (size_t k = 0; k < lines.size(); ++k) {
                float azimuth = 0, takeoff = 0, sign = 0;
                ASSERT_EQ(std::sscanf(lines[k].c_str(), "%f %f %f", &azimuth, &takeoff, &sign), 3) << lines[k];
                EXPECT_FLOAT_EQ(azimuth, expected[k].azimuth);
                EXPECT_GT(takeoff, 10.0f);
                EXPECT_LT(takeoff, 45.0f);
                EXPECT_EQ(sign, expected[k].sign);
            }
            fromBulletin = original;
        }
        EXPECT_EQ(original, c.source == 1 ? supplementary : fromBulletin + (c.source == 2 ? supplementary : ""));
        EXPECT_FALSE(readFile(dir + "/quake.RVL/KEL_VO/polari").empty());
    }
}

// Without a polarity file in POLAR -- no POLAR, an empty one, only the
// files the preparation writes, a directory in the place of polarity.sup --
// the run is refused at once, naming where the files must be: exit status
// 2, no lock, and every file as it was, also the results of an earlier run.
TEST(BatchPolarities, Variant2WithoutFirstMotionsIsRefusedBeforeAnyWrite)
{
    TempDir tmp;
    const std::string dir = tmp.file("q");
    inputs::generateEvent(dir);
    const struct {
        const char *name;
        std::vector<std::string> files, dirs;
    } cases[] = {
        {"no POLAR", {}, {}},
        {"empty POLAR", {}, {"POLAR"}},
        {"only what the preparation writes", {"POLAR/polarity.ori", "POLAR/bulletin.protocol"}, {"POLAR"}},
        {"a directory for polarity.sup", {}, {"POLAR", "POLAR/polarity.sup"}},
    };
    for (int earlier = 0; earlier < 2; ++earlier) {
        if (earlier) {
            const ChildRun first = runProgramToFiles(RAVLIN_BATCH_EXE,
                                                     {"--project", dir + "/quake.rvl", "--database", dir + "/synth",
                                                      "--periods", "40,150,13", "--depths", "10,5,8"},
                                                     dir + ".out", dir + ".err", 300);
            ASSERT_EQ(first.status, 0) << readFile(dir + ".err");
        }
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (earlier ? ", after a run" : ""));
            for (const std::string &d : c.dirs)
                makeDirs(dir + "/" + d);
            for (const std::string &f : c.files)
                writeFile(dir + "/" + f, "12.0 30.0 1.0\n");
            const auto before = treeDigest(dir);
            const BatchRun run = runVariant2(dir);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err, "ravlin-batch: --variant 2: Error: No P first motions: the polarities must be in " +
                                   dir + "/POLAR, as 'polarity.sup' (azimuth, take-off angle, sign +1 or -1 per "
                                         "line) and/or 'bulletin'\n");
            EXPECT_TRUE(treeDigest(dir) == before);
            for (const std::string &d : c.dirs)
                (void)!std::system(("rm -rf '" + dir + "/" + d + "'").c_str());
        }
    }
}
