/*
 * Feeds polarity.ori texts to polsmu_ and checks the files it leaves in KEL_VO. The input goes two
 * ways: pol_proj_ori holds the polarities as read, in plot form, while polari and pol_proj hold
 * those kept after nearby ones are grouped. A stub writes the plot command it was called with to a
 * log, which shows that the plot is started and with which files. The fixture must have entered
 * KEL_VO before polsmu_ is called, since the input and output names are relative.
 */
#include <ravlin/polarity/polsmu.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using ravtest::readFile;
using ravtest::readLines;
using ravtest::StderrCapture;
using ravtest::TempDir;
using ravtest::writeFile;

namespace {

// One line of polari: two angles in degrees and the sign.
struct Polarity {
    float azimuth, takeoff, sign;
};

// The plot-input line of a polarity, built from its parts.
std::string projectionLine(float a, float t, bool up)
{
    char buf[80];
    std::snprintf(buf, sizeof buf, "%6.1f  %6.1f", a, t);
    return std::string("980527  19  00  STA  ") + buf + (up ? "  ipu0" : "  ipd0");
}

// KEL_VO as the current directory, POLAR two levels up, a stub log.
class polarity_Smoothing : public ::testing::Test {
protected:
    // The relative paths start in the temporary directory, which tmp has made current by the time
    // SetUp runs.
    void SetUp() override
    {
        ravtest::makeDirs("WORK/POLAR");
        ravtest::makeDirs("WORK/NAME.RVL/KEL_VO");
        ASSERT_EQ(chdir("WORK/NAME.RVL/KEL_VO"), 0);
        // A full path, so the log is found whatever the current directory is.
        log = tmp.file("stub.log");
    }

    // Runs the smoothing over the given polarity.ori text.
    void run(const std::string &original, float angle)
    {
        writeFile("../../POLAR/polarity.ori", original);
        // Leaves the log with the calls of this run alone.
        std::remove(log.c_str());
        ravtest::ScopedEnv env("STUB_LOG", log);
        StderrCapture cap;
        EXPECT_EQ(polsmu_(angle), 0);
        err = cap.stop();
    }

    // Reads number triples until one fails, so an empty file gives an empty list. The layout of
    // polari is not checked, only its values.
    std::vector<Polarity> kept() const
    {
        std::vector<Polarity> out;
        std::istringstream in(readFile("polari"));
        Polarity p;
        while (in >> p.azimuth >> p.takeoff >> p.sign)
            out.push_back(p);
        return out;
    }

    TempDir tmp;
    std::string log;
    std::string err;
};

} // namespace

// A polarity is grouped with those within the cone angle around it, a direction and its antipode
// counting as one. With n members, r is the size of the sum of their signs divided by sqrt(n): the
// cases drop a group at 1/sqrt(3), about 0.58, and keep it at 1. A kept group is represented by
// its first polarity in input order, with the sign of the sum as 1 or -1. An input sign of 0
// counts as 1.
TEST_F(polarity_Smoothing, GroupsAndTheirSigns)
{
    // The angle is measured from the first polarity of a group to the others: at 10 degrees,
    // take-offs 30 and 39 on one azimuth join, 30 and 41 do not.
    struct Case {
        const char *name;
        std::string original;
        float angle;
        std::vector<Polarity> expected;
    } cases[] = {
        {"opposite signs at one place", "10 30 1\n10 30 -1\n", 10, {}},
        // r = 1/sqrt(3)
        {"two up one down", "10 30 1\n10 30 1\n10 30 -1\n", 10, {}},
        // r = 2/sqrt(4) = 1
        {"three up one down", "10 30 1\n10 30 -1\n10 30 1\n10 30 1\n", 10, {{10, 30, 1}}},
        {"lone zero sign", "100 60 0\n", 10, {{100, 60, 1}}},
        {"lone dilatation", "100 60 -0.5\n", 10, {{100, 60, -1}}},
        // The antipode of (10, 30) is (190, 150).
        {"antipodal pair", "10 30 -1\n190 150 -1\n", 5, {{10, 30, -1}}},
        // Same azimuth: the angle between the two is the take-off difference.
        {"inside the cone", "0 30 1\n0 39 1\n", 10, {{0, 30, 1}}},
        {"outside the cone", "0 30 1\n0 41 -1\n", 10, {{0, 30, 1}, {0, 41, -1}}},
        // B is covered by A's group (r = 0) but still counts in C's group.
        {"covered still counts", "0 30 1\n0 38 -1\n0 46 -1\n", 10, {{0, 46, -1}}},
        // Orthogonal directions never meet.
        {"separate places", "0 45 1\n180 45 -1\n90 90 1\n", 30, {{0, 45, 1}, {180, 45, -1}, {90, 90, 1}}},
        // A zero cone keeps every polarity.
        {"zero cone", "10 30 1\n10 30 -1\n", 0, {{10, 30, 1}, {10, 30, -1}}},
        {"free form", "1.5e1, 3d1 , .5\n  99.   120.  -1.\n", 10, {{15, 30, 1}, {99, 120, -1}}},
        {"no final newline", "10 30 1\n200 60 -1", 10, {{10, 30, 1}, {200, 60, -1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(c.original, c.angle);
        const std::vector<Polarity> got = kept();
        // Must be fatal, because the loop below uses the index of got on c.expected as well.
        ASSERT_EQ(got.size(), c.expected.size());
        std::vector<std::string> projection = {"tSelected and rarefied first arrival polarities"};
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].azimuth, c.expected[i].azimuth);
            EXPECT_FLOAT_EQ(got[i].takeoff, c.expected[i].takeoff);
            EXPECT_EQ(got[i].sign, c.expected[i].sign);
            // Built from the expected values and not from polari, so pol_proj is checked on its
            // own.
            projection.push_back(
                projectionLine(c.expected[i].azimuth, c.expected[i].takeoff, c.expected[i].sign > 0));
        }
        projection.push_back("000000");
        EXPECT_EQ(readLines("pol_proj"), projection);
    }
}

TEST_F(polarity_Smoothing, PlotInputOfTheOriginalPolarities)
{
    // The plot lines carry one decimal: 150.06 becomes 150.1, and 175.55, which as a float lies
    // just above the half, becomes 175.6. The sign 0 is drawn as up.
    run("10 30 1\n200.04 150.06 -1\n5 175.55 0\n", 10);
    EXPECT_EQ(readLines("pol_proj_ori"), (std::vector<std::string>{
                                             "tOriginal first arrival polarities",
                                             "980527  19  00  STA    10.0    30.0  ipu0",
                                             "980527  19  00  STA   200.0   150.1  ipd0",
                                             "980527  19  00  STA     5.0   175.6  ipu0",
                                             "000000",
                                         }));
    EXPECT_EQ(readFile(log), "fpol.com [../RESULTS/POLARITY.PS/polarity.ps] [pol_proj_ori] [pol_proj]\n");
}

TEST_F(polarity_Smoothing, EmptyAndMissingInput)
{
    // Without polarities the plot files still get their title and closing line, and the plot is
    // still started.
    run("", 10);
    EXPECT_EQ(readFile("polari"), "");
    EXPECT_EQ(readLines("pol_proj_ori"),
              (std::vector<std::string>{"tOriginal first arrival polarities", "000000"}));
    EXPECT_EQ(readLines("pol_proj"),
              (std::vector<std::string>{"tSelected and rarefied first arrival polarities", "000000"}));
    EXPECT_EQ(readFile(log), "fpol.com [../RESULTS/POLARITY.PS/polarity.ps] [pol_proj_ori] [pol_proj]\n");

    std::remove("../../POLAR/polarity.ori");
    std::remove(log.c_str());
    // run() would write polarity.ori again, so the missing input needs its own set-up. It costs a
    // warning, not the return code.
    ravtest::ScopedEnv env("STUB_LOG", log);
    StderrCapture cap;
    float angle = 10;
    EXPECT_EQ(polsmu_(angle), 0);
    EXPECT_NE(cap.stop().find("Warning:"), std::string::npos);
    EXPECT_EQ(readFile("polari"), "");
    EXPECT_FALSE(ravtest::fileExists("../../POLAR/polarity.ori"));
    EXPECT_EQ(readFile(log), "fpol.com [../RESULTS/POLARITY.PS/polarity.ps] [pol_proj_ori] [pol_proj]\n");
}

TEST_F(polarity_Smoothing, LinesThatAreNotPolaritiesAreSkipped)
{
    // "45 60" is one number short; it must be skipped and not completed from the lines after it,
    // or the good last line would be lost.
    run("10 30 1\nabc def ghi\n45 60\n\n200 60 -1\n", 10);
    const std::vector<Polarity> got = kept();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FLOAT_EQ(got[1].azimuth, 200);
    EXPECT_EQ(got[1].sign, -1);
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    EXPECT_NE(err.find("line 3"), std::string::npos) << err;
    // The title, the two good polarities and the closing line.
    EXPECT_EQ(readLines("pol_proj_ori").size(), 4u);
}

TEST_F(polarity_Smoothing, AtMost500Polarities)
{
    // 501 well separated polarities: 21 azimuths 17 degrees apart on
    // take-off circles from 20 to 164 degrees (no antipodes among them),
    // all kept with a 1-degree cone.
    std::ostringstream text;
    // The antipodes have take-offs 160, 154 and so on, 2 degrees from the nearest circle used, so
    // the 1-degree cone joins no two places.
    std::vector<std::pair<int, int>> places;
    for (int t = 0; t < 25 && places.size() < 501; ++t)
        for (int a = 0; a < 21 && places.size() < 501; ++a)
            places.push_back({a * 17, 20 + t * 6});
    for (const auto &p : places)
        text << p.first << ' ' << p.second << " 1\n";
    run(text.str(), 1);
    // The title, 500 polarities and the closing line: the limit already applies to the plot of the
    // originals, not just to the kept ones.
    EXPECT_EQ(readLines("pol_proj_ori").size(), 502u);
    const std::vector<Polarity> got = kept();
    ASSERT_EQ(got.size(), 500u);
    // The 500th place in input order is azimuth 272, take-off 158 (499 = 23 * 21 + 16). Finding it
    // last shows that the surplus polarity is dropped from the end.
    EXPECT_FLOAT_EQ(got.back().azimuth, static_cast<float>(places[499].first));
    EXPECT_FLOAT_EQ(got.back().takeoff, static_cast<float>(places[499].second));
    EXPECT_NE(err.find("500"), std::string::npos) << err;
}
