// A synthetic earthquake through the whole main road: the generated
// database, a new project on it, the spectra preparation, the inversion and
// the results of the amplitude variant, each through the drivers that the
// main window calls, and the source recovered from them.
#include "AnalysisRoad.h"
#include "RoadFixture.h"
#include "SyntheticEvent.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const synthetic::Event kEpicentre = [] {
    synthetic::Event e;
    e.lat = 12.0;
    e.lon = 140.0;
    e.time = 1262304000.0;
    return e;
}();

// Eight stations around the epicentre, 35 to 88 degrees away.
std::vector<synthetic::Station> stations()
{
    return inputs::stationsAround(kEpicentre, "ST", {35, 48, 62, 75, 88, 40, 55, 70},
                                  {10, 55, 100, 145, 190, 235, 280, 325});
}

struct Case {
    const char *name;
    double strike, dip, slip, depth, moment;
};

const Case kThrust{"Thrust", 30, 45, 90, 30, 1e20};
const Case kStrikeSlip{"StrikeSlip", 120, 90, 0, 15, 3e19};

// What one run leaves.
struct Outcome {
    road::BestSolution best;
    std::vector<std::pair<float, float>> depthResiduals;   // "epsamdpt"
    std::string kelvo;                                    // NAME.RVL/KEL_VO
    std::vector<std::string> notices;
};

// Generates the event into dir and runs the road on it.
Outcome run(const std::string &dir, const Case &c, double noise)
{
    synthetic::Event e = kEpicentre;
    e.strike = c.strike;
    e.dip = c.dip;
    e.slip = c.slip;
    e.depth = c.depth;
    e.moment = c.moment;
    synthetic::Options o;
    o.noise = noise;
    o.seed = 7;
    std::string error;
    Outcome out;
    EXPECT_TRUE(synthetic::generate(dir, e, stations(), synthetic::premStructure(), o, error)) << error;

    road::HeadlessState state;
    const inputs::RoadRun r = inputs::runRoad(state, inputs::projectSettings(dir, 10.0f, 5.0f, 8));   // 10 to 45 km
    EXPECT_EQ(r.code, 0) << r.message;
    out.best = r.best;
    out.kelvo = std::string(state.Result_Directory) + "/KEL_VO";
    out.depthResiduals = inputs::twoColumns(out.kelvo + "/epsamdpt");
    out.notices = state.notices;
    return out;
}

// The moment tensor of (strike, dip, slip), its negative, its rotation by
// 180 degrees about the vertical (M12 and M13 negated) and both: the
// mechanisms that amplitude spectra cannot tell apart.
bool amplitudeEquivalent(const Case &c, double strike, double dip, double slip, double tolerance)
{
    return inputs::tensorDistance(c.strike, c.dip, c.slip, strike, dip, slip, true) < tolerance;
}

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class EndToEnd : public ::testing::TestWithParam<Case> {};

TEST_P(EndToEnd, RecoversMechanismDepthAndMomentFromCleanAndNoisyRecords)
{
    const Case &c = GetParam();
    ravtest::TempDir tmp;
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    const Outcome clean = run(tmp.file("clean"), c, 0.0);
    const road::BestSolution &b = clean.best;
    std::printf("%s: true %g/%g/%g at %g km, M0 %.3g N m; recovered %g/%g/%g at %g km, M0 %.3g N m\n", c.name,
                c.strike, c.dip, c.slip, c.depth, c.moment, b.strike, b.dip, b.slip, b.depth, b.moment);
    EXPECT_TRUE(clean.notices.empty()) << clean.notices.front();

    // Mechanism (the mechanism file rounds the angles to whole degrees).
    EXPECT_TRUE(amplitudeEquivalent(c, b.strike, b.dip, b.slip, 0.05))
        << b.strike << "/" << b.dip << "/" << b.slip;
    // Depth: the smallest residual of "epsamdpt" lies at the true depth.
    ASSERT_EQ(clean.depthResiduals.size(), 8u);
    const auto smallest = std::min_element(clean.depthResiduals.begin(), clean.depthResiduals.end(),
                                           [](const auto &x, const auto &y) { return x.second < y.second; });
    EXPECT_FLOAT_EQ(smallest->first, static_cast<float>(c.depth));
    EXPECT_FLOAT_EQ(b.depth, static_cast<float>(c.depth));
    EXPECT_LT(smallest->second, 0.01f);
    for (const auto &d : clean.depthResiduals) {
        std::printf("  depth %4.0f km  residual %.5f\n", d.first, d.second);
        if (d.first != smallest->first) {
            EXPECT_GT(d.second, 10.0f * smallest->second);
        }
    }
    // Moment, as read back from the mechanism file (two digits).
    EXPECT_NEAR(b.moment, c.moment, 0.1 * c.moment);

    // Observed against calculated spectra, station by station and wave by
    // wave, relative to the largest observed amplitude of the file.
    int files = 0;
    for (const char wave : {'l', 'r'})
        for (int s = 1; s <= 8; ++s) {
            char name[16];
            std::snprintf(name, sizeof name, "%c%02d", wave, s);
            const auto obs = inputs::twoColumns(clean.kelvo + "/" + name + "_obs");
            const auto cal = inputs::twoColumns(clean.kelvo + "/" + name + "_cal");
            ASSERT_EQ(obs.size(), 13u) << name;
            ASSERT_EQ(cal.size(), obs.size()) << name;
            float peak = 0.0f, worst = 0.0f;
            for (size_t i = 0; i < obs.size(); ++i) {
                EXPECT_FLOAT_EQ(obs[i].first, cal[i].first);
                peak = std::max(peak, obs[i].second);
                worst = std::max(worst, std::fabs(obs[i].second - cal[i].second));
            }
            EXPECT_LT(worst, 0.03f * peak) << name;
            ++files;
        }
    EXPECT_EQ(files, 16);

    // With 5 % noise the same node.
    const Outcome noisy = run(tmp.file("noisy"), c, 0.05);
    const road::BestSolution &n = noisy.best;
    std::printf("%s with 5%% noise: %g/%g/%g at %g km, M0 %.3g N m, smallest residual %.4f\n", c.name, n.strike,
                n.dip, n.slip, n.depth, n.moment,
                std::min_element(noisy.depthResiduals.begin(), noisy.depthResiduals.end(),
                                 [](const auto &x, const auto &y) { return x.second < y.second; })
                    ->second);
    // The same double couple: a vertical fault is reached through either
    // nodal plane, two grid nodes whose residuals tie but for rounding.
    const Case found{"clean", b.strike, b.dip, b.slip, b.depth, b.moment};
    EXPECT_TRUE(amplitudeEquivalent(found, n.strike, n.dip, n.slip, 0.05))
        << n.strike << "/" << n.dip << "/" << n.slip << " against " << b.strike << "/" << b.dip << "/" << b.slip;
    EXPECT_FLOAT_EQ(n.depth, b.depth);
    EXPECT_NEAR(n.moment, c.moment, 0.1 * c.moment);
}

INSTANTIATE_TEST_SUITE_P(Mechanisms, EndToEnd, ::testing::Values(kThrust, kStrikeSlip),
                         [](const ::testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

// Every regular file of a directory with its content.
std::map<std::string, std::string> snapshot(const std::string &dir)
{
    std::map<std::string, std::string> files;
    DIR *d = opendir(dir.c_str());
    if (!d)
        return files;
    while (dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != ".." && !ravtest::isDir(dir + "/" + name))
            files[name] = ravtest::readFile(dir + "/" + name);
    }
    closedir(d);
    return files;
}

TEST(EndToEnd, TheSameRunTwiceInOneProcessWritesByteIdenticalResultFiles)
{
    ravtest::TempDir tmp;
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    const Outcome first = run(tmp.file("quake"), kThrust, 0.05);
    const std::map<std::string, std::string> before = snapshot(first.kelvo);
    const Outcome second = run(tmp.file("quake"), kThrust, 0.05);
    const std::map<std::string, std::string> after = snapshot(second.kelvo);
    ASSERT_GE(before.size(), 40u);
    ASSERT_EQ(before.size(), after.size());
    for (const auto &f : before) {
        const auto other = after.find(f.first);
        ASSERT_NE(other, after.end()) << f.first;
        EXPECT_TRUE(f.second == other->second) << f.first << " differs between the runs";
    }
}

} // namespace
