// Observed and calculated spectra files of one solution.
#include "RoundTrip.h"

#include "TestSupport.h"
#include <ravlin/numerics/inversion.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using roundtrip::kPi2;

// The defaults have the depth and angles of a default roundtrip::Source, but not its moment.
struct Solution {
    float depth = 15, m0 = 4e13f, strike = 30, dip = 60, slip = 90, angle = 0;
};

// Takes a copy because obscal_ wants addresses. A temporary can be passed, and the caller's values
// cannot change.
void obscal(Solution s) { obscal_(&s.depth, &s.m0, &s.strike, &s.dip, &s.slip, &s.angle); }

std::vector<std::vector<double>> table(const std::string &name)
{
    std::vector<std::vector<double>> rows;
    for (const std::string &line : ravtest::readLines(name)) {
        std::istringstream in(line);
        std::vector<double> v;
        double x;
        // Stops at the first text that is not a number, so a field that cannot be read gives a
        // short row, which the size checks of the callers can catch. An empty line gives an empty
        // row.
        while (in >> x)
            v.push_back(x);
        rows.push_back(v);
    }
    return rows;
}

std::set<std::string> spectraFiles()
{
    std::set<std::string> names;
    DIR *d = opendir(".");
    while (dirent *e = readdir(d)) {
        const std::string n = e->d_name;
        // Three characters of wave and station plus a suffix of four, as in "l03_obs". The length
        // is tested first because substr(3) throws for names such as "." and "..".
        if (n.size() == 7 && (n.substr(3) == "_obs" || n.substr(3) == "_cal"))
            names.insert(n);
    }
    closedir(d);
    return names;
}

// Three stations, ten frequencies 0.30, 0.29, ... 0.21 rad/s; only station
// 3 has data: Love mode 1 at frequencies 4 to 9.
torvix::Input loveAtStation3()
{
    torvix::Input in = roundtrip::sixStations();
    in.kmax = 10;
    in.wmax = 0.3;
    in.dw = 0.01;
    in.stations.resize(3);
    // Closes the band of both waves at all stations before the one band below is opened.
    for (torvix::Station &s : in.stations)
        for (int w = 0; w < 2; ++w)
            s.wmax[w][0] = s.wmin[w][0] = 0;
    // The limits lie halfway between frequencies, so rounding cannot move one across: number 4 is
    // 0.27 and number 9 is 0.22, while 0.28 and 0.21 fall outside.
    in.stations[2].wmax[0][0] = 0.275;
    in.stations[2].wmin[0][0] = 0.215;
    torvix::write(in);
    std::vector<torvix::SpectrumLine> lines;
    // Each frequency has its own amplitude, so a shifted or swapped line shows. Number 4 gets 1.4
    // and -1.2, amplitude 1.844.
    for (int iw = 4; iw <= 9; ++iw)
        lines.push_back({1.0 + 0.1 * iw, -0.3 * iw, 3.95});
    torvix::writeSpectra("l03mod1", lines);
    return in;
}

} // namespace

TEST(ObsCal, OneLinePerObservedFrequencyShortestPeriodFirst)
{
    ravtest::TempDir dir;
    loveAtStation3();
    obscal(Solution());
    // The closed bands must not leave even empty files for stations 1 and 2 or for the Rayleigh
    // wave.
    EXPECT_EQ(spectraFiles(), (std::set<std::string>{"l03_obs", "l03_cal"}));
    const auto obs = table("l03_obs"), cal = table("l03_cal");
    ASSERT_EQ(obs.size(), 6u);
    ASSERT_EQ(cal.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        const int iw = k + 4;
        // Line k = 0 is frequency 4, 0.27 rad/s or 23.27 s; line k = 5 is 0.22 rad/s or 28.56 s.
        const double omega = 0.3 - 0.01 * (iw - 1);
        ASSERT_EQ(obs[k].size(), 2u);
        ASSERT_EQ(cal[k].size(), 2u);
        EXPECT_NEAR(obs[k][0], kPi2 / omega, 1e-4 * kPi2 / omega);
        EXPECT_EQ(cal[k][0], obs[k][0]);
        // The observed amplitude as read, not normalised.
        EXPECT_NEAR(obs[k][1], std::hypot(1.0 + 0.1 * iw, 0.3 * iw), 1e-5);
        // Only the sign is checked here; the size is compared with a known source in the last
        // test.
        EXPECT_GT(cal[k][1], 0.0);
    }
}

TEST(ObsCal, CalculatedAmplitudeScalesWithTheMomentAndTheAngle)
{
    ravtest::TempDir dir;
    loveAtStation3();
    obscal(Solution());
    // Kept as raw text, because the observed file must not depend on the solution at all and is
    // compared byte for byte.
    const auto obs1 = ravtest::readFile("l03_obs");
    const auto cal1 = table("l03_cal");

    Solution twice;
    twice.m0 *= 2;
    obscal(twice);
    EXPECT_EQ(ravtest::readFile("l03_obs"), obs1);
    const auto cal2 = table("l03_cal");
    ASSERT_EQ(cal2.size(), cal1.size());
    for (size_t k = 0; k < cal1.size(); ++k)
        EXPECT_NEAR(cal2[k][1], 2 * cal1[k][1], 1e-6 * cal1[k][1]);

    // Angle 90: the isotropic part alone, which Love waves do not see (cos
    // 90 degrees is not quite 0 with this 2 pi).
    Solution isotropic;
    isotropic.angle = 90;
    obscal(isotropic);
    const auto cal3 = table("l03_cal");
    ASSERT_EQ(cal3.size(), cal1.size());
    // With kPi2 as 2 pi the cosine of 90 degrees is about 3e-7, so the limit of 1e-5 leaves room
    // for it and for single precision.
    for (size_t k = 0; k < cal1.size(); ++k)
        EXPECT_LT(cal3[k][1], 1e-5 * cal1[k][1]);
}

// Station 2 with Rayleigh data in modes 1 (frequencies 1-3) and 2
// (frequencies 2-5): its files end up with the lines of mode 2.
TEST(ObsCal, ALaterModeRewritesTheFiles)
{
    ravtest::TempDir dir;
    torvix::Input in = roundtrip::sixStations();
    // Five frequencies: 0.95, 0.90, 0.85, 0.80 and 0.75.
    in.kmax = 5;
    in.wmax = 0.95;
    in.dw = 0.05;
    in.maxR = 2;
    for (int m = 0; m < 2; ++m) {
        in.swmax[1][m] = 0.96;
        in.swmin[1][m] = 0.74;
    }
    in.swmax[0][0] = 0.96;
    in.swmin[0][0] = 0.74;
    in.stations.resize(2);
    for (torvix::Station &s : in.stations)
        for (int w = 0; w < 2; ++w)
            s.wmax[w][0] = s.wmin[w][0] = 0;
    // The bands are opened after the loop above, which would otherwise reset the band of mode 1 to
    // 0.
    torvix::Station &s = in.stations[1];
    s.rmod = 2;
    s.wmax[1][0] = 0.96;
    s.wmin[1][0] = 0.84;   // frequencies 1-3
    s.wmax[1][1] = 0.91;
    s.wmin[1][1] = 0.74;   // frequencies 2-5
    torvix::write(in);
    torvix::writeSpectra("r02mod1", {{1, 1, 3.9}, {2, 2, 3.9}, {3, 3, 3.9}});
    // Amplitudes 10 to 40 cannot be mistaken for those of mode 1, which are 1.41 to 4.24.
    torvix::writeSpectra("r02mod2", {{10, 0, 4.2}, {20, 0, 4.2}, {30, 0, 4.2}, {40, 0, 4.2}});
    obscal(Solution());
    EXPECT_EQ(spectraFiles(), (std::set<std::string>{"r02_obs", "r02_cal"}));
    const auto obs = table("r02_obs");
    // Four lines mean that mode 2 replaced the three lines of mode 1; appending would give seven.
    ASSERT_EQ(obs.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(obs[k][0], kPi2 / (0.95 - 0.05 * (k + 1)), 1e-4);
        EXPECT_NEAR(obs[k][1], 10.0 * (k + 1), 1e-4);
    }
    const auto cal = table("r02_cal");
    ASSERT_EQ(cal.size(), 4u);
    for (const auto &row : cal)
        EXPECT_GT(row[1], 0.0);
}

TEST(ObsCal, RefusedInputWritesNoSpectra)
{
    ravtest::TempDir dir;
    obscal(Solution());
    EXPECT_TRUE(spectraFiles().empty());
    // obscal_ has no error argument, so the refusal is looked for in list.err.
    const auto notes = ravtest::readLines("list.err");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "Error: torvix.inp cannot be opened");
}

// A station whose Green's function cannot be formed has no spectra; the
// others are written as usual.
TEST(ObsCal, StationNearTheAntipodeIsLeftOut)
{
    ravtest::TempDir dir;
    torvix::Input in = roundtrip::sixStations();
    in.kmax = 3;
    in.stations.resize(2);
    in.stations[0].dist = 175.0 * 3.14159265 / 180.0 * 6371.0;
    for (torvix::Station &s : in.stations)
        for (int w = 0; w < 2; ++w)
            s.wmin[w][0] = 0.245;   // the three frequencies
    torvix::write(in);
    // Station 1 gets its spectra too, so only its distance can be the reason for leaving it out.
    // They are plain numbers because observed() throws for such a station.
    for (const char *name : {"l01mod1", "r01mod1", "l02mod1", "r02mod1"})
        torvix::writeSpectra(name, {{1, 0, 3.9}, {1, 1, 3.9}, {0, 1, 3.9}});
    obscal(Solution());
    EXPECT_EQ(spectraFiles(), (std::set<std::string>{"l02_obs", "l02_cal", "r02_obs", "r02_cal"}));
    int notes = 0;
    for (const std::string &l : ravtest::readLines("list.err"))
        notes += l.find("station  1") != std::string::npos && l.find("antipode") != std::string::npos;
    // One note for each of the two waves at each of the three frequencies.
    EXPECT_EQ(notes, 6);
    EXPECT_EQ(table("l02_cal").size(), 3u);
}

// Spectra made by an oblique source of any depth: the calculated spectra
// of that very solution reproduce the observed ones.
TEST(ObsCal, CalculatedSpectraReproduceAKnownSource)
{
    roundtrip::Source sources[2];
    sources[0].strike = 110;
    sources[0].dip = 35;
    sources[0].slip = 20;
    // Depths 12.5 and 22 lie off the 5 km steps of sixStations(), and the moments differ by a
    // factor of 625.
    sources[0].depth = 12.5;
    sources[1].strike = 250;
    sources[1].dip = 80;
    sources[1].slip = -130;
    sources[1].depth = 22;
    sources[1].M0 = 0.004;
    for (const roundtrip::Source &src : sources) {
        ravtest::TempDir dir;
        roundtrip::write(roundtrip::sixStations(), src, false);
        Solution s;
        s.depth = float(src.depth);
        // Source::M0 counts in units of 1e13: 2.5 there is 2.5e13 here.
        s.m0 = float(src.M0 * 1e13);
        s.strike = float(src.strike);
        s.dip = float(src.dip);
        s.slip = float(src.slip);
        obscal(s);
        // Six stations, two waves, and an observed and a calculated file for each.
        EXPECT_EQ(spectraFiles().size(), 24u);
        for (const std::string &name : spectraFiles()) {
            if (name.substr(3) != "_obs")
                continue;
            const auto obs = table(name), cal = table(name.substr(0, 3) + "_cal");
            ASSERT_EQ(obs.size(), 5u) << name;
            ASSERT_EQ(cal.size(), 5u) << name;
            // The ratio makes the tolerance relative, so it suits the large and the small moment
            // alike. Phases are not compared, as the files hold amplitudes.
            for (size_t k = 0; k < obs.size(); ++k)
                EXPECT_NEAR(cal[k][1] / obs[k][1], 1.0, 1e-3) << name << " line " << k + 1;
        }
    }
}
