// A synthetic earthquake through the whole main road: the generated
// database, a new project on it, the spectra preparation, the inversion and
// the results of the amplitude variant, each through the drivers that the
// main window calls, and the source recovered from them.
#include "AnalysisRoad.h"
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

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
using Tensor = std::array<std::array<double, 3>, 3>;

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
    const double azimuths[8] = {10, 55, 100, 145, 190, 235, 280, 325};
    const double distances[8] = {35, 48, 62, 75, 88, 40, 55, 70};
    std::vector<synthetic::Station> out;
    const double p1 = kEpicentre.lat * kDeg, l1 = kEpicentre.lon * kDeg;
    for (int i = 0; i < 8; ++i) {
        const double d = distances[i] * kDeg, a = azimuths[i] * kDeg;
        const double p2 = std::asin(std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(a));
        const double l2 = l1 + std::atan2(std::sin(a) * std::sin(d) * std::cos(p1), std::cos(d) - std::sin(p1) * std::sin(p2));
        char name[8];
        std::snprintf(name, sizeof name, "ST%02d", i + 1);
        out.push_back({name, p2 / kDeg, std::remainder(l2 / kDeg, 360.0)});
    }
    return out;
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

std::vector<std::pair<float, float>> twoColumns(const std::string &path)
{
    std::vector<std::pair<float, float>> out;
    for (const std::string &line : ravtest::readLines(path)) {
        float a, b;
        if (std::sscanf(line.c_str(), "%f%f", &a, &b) == 2)
            out.emplace_back(a, b);
    }
    return out;
}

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
    road::ProjectSettings p;
    p.projectFile = dir + "/quake.rvl";
    p.database = dir + "/synth";
    p.minimumPeriod = 40.0f;
    p.maximumPeriod = 150.0f;
    p.points = 13;
    p.initialDepth = 10.0f;
    p.depthStep = 5.0f;
    p.depthCount = 8;   // 10 to 45 km
    std::string message;
    ravtest::StderrCapture quiet;
    int rc = road::CreateProject(state, p, message);
    if (rc == 0)
        rc = road::Compute(state, message);
    std::vector<std::string> commands;
    if (rc == 0)
        rc = road::Results(state, 1, out.best, commands, message);
    quiet.stop();
    EXPECT_EQ(rc, 0) << message;
    out.kelvo = std::string(state.Result_Directory) + "/KEL_VO";
    out.depthResiduals = twoColumns(out.kelvo + "/epsamdpt");
    out.notices = state.notices;
    return out;
}

// The moment tensor of (strike, dip, slip), its negative, its rotation by
// 180 degrees about the vertical (M12 and M13 negated) and both: the
// mechanisms that amplitude spectra cannot tell apart.
bool amplitudeEquivalent(const Case &c, double strike, double dip, double slip, double tolerance)
{
    const Tensor t = synthetic::momentTensor(c.strike, c.dip, c.slip, 1.0);
    const Tensor r = synthetic::momentTensor(strike, dip, slip, 1.0);
    for (double sign : {1.0, -1.0})
        for (double mirror : {1.0, -1.0}) {
            double worst = 0.0;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    const double m = (i == 0) != (j == 0) ? mirror : 1.0;
                    worst = std::max(worst, std::fabs(r[i][j] - sign * m * t[i][j]));
                }
            if (worst < tolerance)
                return true;
        }
    return false;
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
            const auto obs = twoColumns(clean.kelvo + "/" + name + "_obs");
            const auto cal = twoColumns(clean.kelvo + "/" + name + "_cal");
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
