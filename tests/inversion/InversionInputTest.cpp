// Reading of the inversion input, the polarities and the mode spectra.
#include "inversion_input.h"

#include "TestSupport.h"
#include "TorvixFixture.h"

#include <f2cio/f2cio.h>
#include <gtest/gtest.h>
#include <ravlin/numerics/green.h>

#include <algorithm>
#include <climits>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <dirent.h>
#include <functional>
#include <memory>
#include <set>

using namespace inversion;

namespace {

// Two pi to six decimals. Expected radians are built from it, so they are compared with a
// tolerance and not for equality.
const double kPi2 = 6.283184;

// A source model, one station model and three stations.
torvix::Input sampleInput()
{
    torvix::Input in;
    in.models.push_back(torvix::simpleModel());
    // Zero exercises the default: the reader must hold 4 for this model, while the 6 of the
    // station model must come through unchanged.
    in.models[0].factText = "fact=  0";
    torvix::Model st = torvix::simpleModel("Station KIEV");
    st.layers[0].d = 12.5;
    st.factText = "fact=  6";
    st.c1 = 2.5;
    in.models.push_back(st);
    torvix::Station a;
    a.wmax[0][0] = a.wmax[1][0] = 0.1312;
    a.wmin[0][0] = a.wmin[1][0] = 0.0207;
    torvix::Station b = a;
    b.dist = 7512.3;
    b.azDeg = 200.0;
    b.lmod = 0;
    // A zero component is accepted here because lmod is zero too. The same zero on station 1,
    // which has a Love mode, is among the refused cases.
    b.lcmp = 0;
    b.rcmp = 2;
    b.nstr = 2;
    b.orbit = "2";
    b.wmax[0][0] = b.wmin[0][0] = 0.0;
    torvix::Station c = b;
    c.orbit = "12";
    c.rcmp = 3;
    in.stations = {a, b, c};
    return in;
}

// One load with its outcome. rc starts at -1, which is neither success nor the refusal code, and
// msg is a fixed field of 80 characters that goes through message() before it is compared or
// printed.
struct Loaded {
    std::unique_ptr<InversionInput> in{new InversionInput};
    std::unique_ptr<EquationSystem> eqs{new EquationSystem};
    char msg[80];
    int rc = -1;
    std::string message() const { return f2cio::messageText(msg); }
};

// Reads the files of the current directory, so the caller writes them first. The message is filled
// with 'x' beforehand to make what the loader stores recognisable. Unit 2 is closed here after a
// success, which leaves it free for a second load in the same test; after a refusal the loader has
// to have closed it itself.
std::unique_ptr<Loaded> load(ReadOptions options = ReadOptions())
{
    std::unique_ptr<Loaded> l(new Loaded);
    std::fill(std::begin(l->msg), std::end(l->msg), 'x');
    l->rc = loadInversionInput(*l->in, *l->eqs, options, l->msg);
    if (l->rc == 0)
        f2cio::close(2);
    return l;
}

// A set is used because readdir returns names in no fixed order. Two snapshots are equal when no
// name was added or removed; changed contents do not show.
std::set<std::string> filesHere()
{
    std::set<std::string> names;
    DIR *d = opendir(".");
    while (dirent *e = readdir(d))
        names.insert(e->d_name);
    closedir(d);
    return names;
}

TEST(InversionInput, ReadsTheValuesOfAWrittenInput)
{
    ravtest::TempDir dir;
    std::vector<std::string> ls = torvix::lines(sampleInput());
    // Station 1's window line as the input writer forms it for one mode of
    // each wave: Love fields, 25 blanks, Rayleigh fields, nothing after.
    const auto head = std::find(ls.begin(), ls.end(), "       1           2           3           1           2           3");
    // Stops the test before the line after the heading is replaced. In that line a mode takes 12
    // columns, so the three Love modes fill 36 and the first Rayleigh value starts in column 38,
    // after 12 columns of Love fields and 25 blanks. The Rayleigh numbers differ from the
    // fixture's, so a reader that mixed up the waves would fail.
    ASSERT_NE(ls.end(), head);
    *(head + 1) = " .1312 .0207                         .1250 .0310";
    torvix::writeLines(ls);
    auto l = load();
    ASSERT_EQ(0, l->rc) << l->message();
    const InversionInput &in = *l->in;
    // Expected values are those of the written text, not of the fixture. The source c1 of 0.81 *
    // 3.36 = 2.7216 is printed with two decimals and comes back as 2.72; the azimuth of 200
    // degrees is written as 3.4907 radians. The slip axis is held reversed, so start 0 and step 30
    // become 180 and -30, and the angle step becomes radians while the dip and strike steps stay
    // in degrees.
    struct Real {
        const char *name;
        double got, expected;
    } reals[] = {
        {"wmax", in.wmax, 0.12566},
        {"dw", in.dw, 0.01105},
        {"wmxsor Love 1", in.wmxsor[0][0], 0.1312},
        {"wmnsor Rayleigh 1", in.wmnsor[1][0], 0.0207},
        {"z00", in.grid.z00, 10.0},
        {"dz", in.grid.dz, 5.0},
        {"source layer 1 d", in.str[0].d1[0], 15.0},
        {"source layer 2 b", in.str[0].b1[1], 3.75},
        {"source half-space d", in.str[0].d1[2], 0.0},
        {"source half-space a", in.str[0].a1[2], 8.04},
        {"source half-space rho", in.str[0].rho1[2], 3.32},
        {"source fact 0 becomes 4", in.str[0].fact1, 4.0},
        {"source c1", in.str[0].c11, 2.72},
        {"source dc", in.str[0].dc1, 0.01},
        {"station model layer 1 d", in.str[1].d1[0], 12.5},
        {"station model fact", in.str[1].fact1, 6.0},
        {"station model c1", in.str[1].c11, 2.5},
        {"station 2 distance", in.dist[1], 7512.3},
        {"station 2 azimuth", in.fi[1], 3.4907},
        {"station 1 Love window max", in.wmxrec[0][0][0], 0.1312},
        {"station 1 Love window min", in.wmnrec[0][0][0], 0.0207},
        {"station 1 Love mode 3 window max", in.wmxrec[0][0][2], 0.0},
        {"station 1 Rayleigh window max", in.wmxrec[1][0][0], 0.1250},
        {"station 1 Rayleigh window min", in.wmnrec[1][0][0], 0.0310},
        {"station 1 Rayleigh mode 2 window min", in.wmnrec[1][0][1], 0.0},
        {"station 2 Rayleigh window min", in.wmnrec[1][1][0], 0.0207},
        {"station 2 Love window max", in.wmxrec[0][1][0], 0.0},
        {"dip0", in.grid.dip0, 10.0},
        {"ddip", in.grid.ddip, 20.0},
        {"strik0", in.grid.strik0, 0.0},
        {"dstrik", in.grid.dstrik, 30.0},
        {"slip start held as 180 - 0", in.grid.slip0, 180.0},
        {"slip step negated", in.grid.dslip, -30.0},
        {"angle start in radians", in.grid.ang_dc_0, 0.0},
        {"angle step in radians", in.grid.d_ang_dc, 10.0 * kPi2 / 360.0},
    };
    // The tolerance is absolute up to 1 and relative above it: 1e-5 for a window edge, but about
    // 0.075 for the distance 7512.3.
    for (const Real &r : reals)
        EXPECT_NEAR(r.expected, r.got, 1e-5 * std::max(1.0, std::fabs(r.expected))) << r.name;
    // Indices count from zero while the names count from one: ncomp[1][2] is the Rayleigh
    // component of station 3. No polarity file was written, hence the count of 0.
    struct Int {
        const char *name;
        int got, expected;
    } ints[] = {
        {"kstr", in.kstr, 2},           {"iwmax", in.iwmax, 10},         {"Love modes", in.mode0[0], 1},
        {"Rayleigh modes", in.mode0[1], 1}, {"nz", in.grid.nz, 3},          {"source layers", in.str[0].mmax1, 3},
        {"source ndiv", in.str[0].ndiv1, 2}, {"krec", in.krec, 3},     {"station 1 Love modes", in.mode1[0][0], 1},
        {"station 1 Love component", in.ncomp[0][0], 3}, {"station 2 Love modes", in.mode1[0][1], 0},
        {"station 2 Rayleigh component", in.ncomp[1][1], 2}, {"station 3 Rayleigh component", in.ncomp[1][2], 3},
        {"station 1 structure", in.nstr[0], 1}, {"station 2 structure", in.nstr[1], 2},
        {"station 1 orbit", in.norb[0], 1},   {"station 2 orbit", in.norb[1], 2}, {"station 3 orbit", in.norb[2], 12},
        {"copy of station 3 Rayleigh modes", in.mode1_in[1][2], 1},
        {"ndip", in.grid.ndip, 5},           {"nstrik", in.grid.nstrik, 12},       {"nslip", in.grid.nslip, 12},
        {"n_ang_dc", in.grid.n_ang_dc, 1},   {"polarities", in.npsg, 0},
    };
    for (const Int &i : ints)
        EXPECT_EQ(i.expected, i.got) << i.name;
    // Names are prepared beyond what the input uses: station 45 and mode 3 have one although there
    // are three stations with at most one mode per wave.
    EXPECT_STREQ("l01mod1", in.spectraName[0][0][0]);
    EXPECT_STREQ("r45mod3", in.spectraName[1][44][2]);
    EXPECT_STREQ("l07mod2", in.spectraName[0][6][1]);
    // The index table is cleared.
    EXPECT_EQ(kNoEquation, l->eqs->numeq(1, 1, 1, 1));
    EXPECT_EQ(kNoEquation, l->eqs->numeq(2, 18, 3, 45));
}

TEST(InversionInput, SingleOrbitStationLinesAndNoGrid)
{
    ravtest::TempDir dir;
    torvix::Input in = sampleInput();
    // The writer and the reader must be switched together, because the line itself does not say
    // whether it carries an orbit. Stations 2 and 3 still hold orbits 2 and 12 in the fixture, so
    // reading back 1 shows that the default was used.
    in.stationOrbit = false;
    std::vector<std::string> ls = torvix::lines(in);
    // The four mechanism axes end the file, a blank line and a value line for each, which makes
    // eight lines.
    ls.resize(ls.size() - 8);   // the spectra routine reads nothing after the windows
    torvix::writeLines(ls);
    ReadOptions options;
    options.stationOrbit = false;
    options.grid = false;
    auto l = load(options);
    ASSERT_EQ(0, l->rc) << l->message();
    EXPECT_EQ(2, l->in->nstr[2]);
    EXPECT_EQ(1, l->in->norb[1]);
    EXPECT_EQ(1, l->in->norb[2]);
    // The depth line with its count of 3 is still in the file; nz stays 0 because the grid was
    // switched off in the options.
    EXPECT_EQ(0, l->in->grid.nz);
    EXPECT_FLOAT_EQ(0.0207f, l->in->wmnrec[1][2][0]);
}

TEST(InversionInput, SpectraLinesInsideTheWindowOnly)
{
    ravtest::TempDir dir;
    torvix::Input in = sampleInput();
    // Station 1, Love mode 1: frequencies 3 to 5 (0.10356, 0.09251, 0.08146).
    in.stations[0].wmax[0][0] = 0.10356 + 0.01105 / 2;
    // Both edges lie half a step outside the wanted frequencies, so rounding to four decimals
    // cannot move one across. The window is written as .1091 to .0759, while the neighbours
    // outside it are 0.11461 and 0.07041.
    in.stations[0].wmin[0][0] = 0.08146 - 0.01105 / 2;
    torvix::write(in);
    // Entries are matched to frequencies by position, starting at the first one inside the window.
    // The first three belong to frequencies 3 to 5; the fourth is a marker that would turn up at
    // frequency 6 if the reader went too far.
    torvix::writeSpectra("l01mod1", {{1.5, -2.5, 3.9}, {2.5, 0.5, 3.8}, {-3.5, 1.0, 0.0}, {9.0, 9.0, 9.0}});
    // r01mod1 is missing although its window asks for lines.
    auto l = load();
    ASSERT_EQ(0, l->rc) << l->message();
    const auto &spe = l->in->com_spe[0][0][0];
    const auto &cav = l->in->caver0[0][0][0];
    struct Case {
        int iw;
        float re, im, c;
    } cases[] = {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 1.5f, -2.5f, 3.9f}, {4, 2.5f, 0.5f, 3.8f}, {5, -3.5f, 1.0f, 0.0f},
                 {6, 0, 0, 0}, {10, 0, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.iw);
        EXPECT_FLOAT_EQ(c.re, spe[c.iw - 1].real());
        EXPECT_FLOAT_EQ(c.im, spe[c.iw - 1].imag());
        EXPECT_FLOAT_EQ(c.c, cav[c.iw - 1]);
    }
    // An absent spectra file is no error: the load succeeds and the whole Rayleigh row of station
    // 1 stays zero.
    for (int iw = 0; iw < kMaxFrequencies; ++iw) {
        EXPECT_EQ(0.0f, std::abs(l->in->com_spe[1][0][0][iw]));
        EXPECT_EQ(0.0f, l->in->caver0[1][0][0][iw]);
    }
}

TEST(InversionInput, PolaritiesUpTo500)
{
    ravtest::TempDir dir;
    torvix::write(sampleInput());
    std::string text;
    for (int i = 0; i < 600; ++i)
        text += i == 0 ? "90.0 30.0 -1.0\n" : std::to_string(i % 360) + " 45. 1.\n";
    ravtest::writeFile("polari", text);
    auto l = load();
    ASSERT_EQ(0, l->rc) << l->message();
    ASSERT_EQ(500, l->in->npsg);
    // The file gives azimuth, then take-off angle, then sign. For 90 and 30 degrees the ray is
    // about (0.866, 0, 0.5), so exchanging the two angles would change all three components.
    const double toa = 30.0 * kPi2 / 360.0, az = 90.0 * kPi2 / 360.0;
    EXPECT_NEAR(std::cos(toa), l->in->ray[0][0], 1e-6);
    EXPECT_NEAR(std::sin(toa) * std::cos(az), l->in->ray[0][1], 1e-6);
    EXPECT_NEAR(std::sin(toa) * std::sin(az), l->in->ray[0][2], 1e-6);
    EXPECT_EQ(-1.0f, l->in->psg[0]);
    EXPECT_NEAR(139 * kPi2 / 360.0, l->in->polAzimuth[499], 1e-5);   // line 500: azimuth 499 mod 360

    std::remove("polari");
    // torvix.inp is still in place, so the second load differs by the absent polarity file alone,
    // which means zero polarities and not a refusal.
    auto none = load();
    ASSERT_EQ(0, none->rc);
    EXPECT_EQ(0, none->in->npsg);
}

// Each case spoils a sample input; the load must refuse it with code 4,
// name the place, and create no file.
struct BadCase {
    const char *name;
    // spoil changes the values before the text is made, and edit changes the finished lines.
    // Damage that the typed fields cannot express, such as letters in a number or a cut file,
    // needs edit. Either may be null.
    std::function<void(torvix::Input &)> spoil;
    std::function<void(std::vector<std::string> &)> edit;
    const char *expected;   // part of the message
};

TEST(InversionInput, RefusesBadInputWithCode4)
{
    // Index of the first line beginning with the given text, or the number of lines when none
    // does.
    auto line = [](const std::vector<std::string> &ls, const std::string &start) {
        for (size_t i = 0; i < ls.size(); ++i)
            if (ls[i].compare(0, start.size(), start) == 0)
                return i;
        return ls.size();
    };
    const std::vector<BadCase> cases = {
        {"truncated after the structures", nullptr,
         [&](std::vector<std::string> &ls) { ls.resize(line(ls, "      Recorder's") + 2); }, "ends early"},
        {"letters in a layer line", nullptr,
         [&](std::vector<std::string> &ls) { ls[17] = "   15.0000    abcdef    3.3600    2.7200"; },
         "torvix.inp line 18 cannot be read"},
        {"47 structures", [](torvix::Input &in) { in.kstrOverride = 47; }, nullptr, "47 structures"},
        {"no structure", [](torvix::Input &in) { in.kstrOverride = 0; }, nullptr, "0 structures"},
        {"101 layers",
         [](torvix::Input &in) {
             torvix::Model m = in.models[1];
             // The half-space counts as a layer, so 100 layers and the half-space make 101.
             m.layers.assign(100, torvix::Layer{5.0, 6.0, 3.5, 2.8});
             m.layers.push_back(torvix::Layer{0.0, 8.0, 4.5, 3.3});
             in.models[1] = m;
         },
         nullptr, "structure 2 has 101 layers"},
        {"46 stations", [](torvix::Input &in) { in.krecOverride = 46; }, nullptr, "46 stations"},
        {"19 frequencies", [](torvix::Input &in) { in.kmax = 19; }, nullptr, "19 frequencies"},
        {"lowest frequency negative", [](torvix::Input &in) { in.kmax = 18; }, nullptr, "not positive"},
        {"4 source modes", [](torvix::Input &in) { in.maxR = 4; }, nullptr, "4 source modes"},
        {"4 station modes", [](torvix::Input &in) { in.stations[1].rmod = 4; }, nullptr, "station 2 has 4 modes"},
        {"101 depths", [](torvix::Input &in) { in.depthCount = 101; }, nullptr, "101 depths"},
        {"7 dips", [](torvix::Input &in) { in.dip.count = 7; }, nullptr, "7 dips"},
        {"13 strikes", [](torvix::Input &in) { in.strike.count = 13; }, nullptr, "13 strikes"},
        {"13 slips", [](torvix::Input &in) { in.slip.count = 13; }, nullptr, "13 slips"},
        {"101 angles", [](torvix::Input &in) { in.angle.count = 101; }, nullptr, "101 angles"},
        {"structure beyond kstr", [](torvix::Input &in) { in.stations[2].nstr = 3; }, nullptr,
         "station 3 has structure 3 of 2"},
        {"structure 0", [](torvix::Input &in) { in.stations[0].nstr = 0; }, nullptr, "station 1 has structure 0"},
        {"component 4", [](torvix::Input &in) { in.stations[1].rcmp = 4; }, nullptr, "station 2 has component 4"},
        {"component 0 with a mode", [](torvix::Input &in) { in.stations[0].lcmp = 0; }, nullptr,
         "station 1 has component 0"},
        {"distance 0", [](torvix::Input &in) { in.stations[2].dist = 0.0; }, nullptr, "station 3 has a distance"},
        {"orbit 0", [](torvix::Input &in) { in.stations[1].orbit = " "; }, nullptr, "station 2 has orbit 0"},
        {"grid line with a word", nullptr,
         [&](std::vector<std::string> &ls) { ls[ls.size() - 3] = "zero 30.0 12  - slip0, dslip, nslip"; },
         "torvix.inp line"},
    };
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.name);
        ravtest::TempDir dir;
        torvix::Input in = sampleInput();
        if (c.spoil)
            c.spoil(in);
        std::vector<std::string> ls = torvix::lines(in);
        if (c.edit)
            c.edit(ls);
        torvix::writeLines(ls);
        // Taken after the input is written, so that a difference can come only from the load.
        const std::set<std::string> before = filesHere();
        auto l = load();
        EXPECT_EQ(kInputError, l->rc);
        EXPECT_NE(std::string::npos, l->message().find(c.expected)) << l->message();
        // The field was filled with 'x' beforehand, so an '@' among its 80 characters was put
        // there by the loader.
        EXPECT_NE(nullptr, std::memchr(l->msg, '@', 80));
        EXPECT_EQ(before, filesHere());
        // No unit is left open.
        EXPECT_FALSE(f2cio::inquireUnit(1).opened);
        EXPECT_FALSE(f2cio::inquireUnit(2).opened);
    }
}

TEST(InversionInput, RefusesBadSpectraAndPolarityFiles)
{
    struct Case {
        const char *file;
        const char *text;
        const char *expected;
    } cases[] = {
        {"l01mod1", "  1. 1. 0.\n  1.0  2.0  3.9\n  abc  2.0  3.9\n", "l01mod1 line 3 cannot be read"},
        {"l01mod1", "  1. 1. 0.\n  1.0  2.0  3.9\n", "l01mod1 ends early at line 3"},
        {"r01mod1", "", "r01mod1 ends early at line 1"},
        {"polari", "10. 20. 1.\n30. 40. -1.\n50. x 1.\n", "polari line 3 cannot be read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        ravtest::TempDir dir;
        torvix::write(sampleInput());
        // Just one of the optional files is present. The others are absent, which is accepted, so
        // the refusal can come from this file alone.
        ravtest::writeFile(c.file, c.text);
        auto l = load();
        EXPECT_EQ(kInputError, l->rc);
        EXPECT_NE(std::string::npos, l->message().find(c.expected)) << l->message();
        EXPECT_FALSE(ravtest::fileExists("list.err"));
        EXPECT_FALSE(f2cio::inquireUnit(11).opened);
    }
}

TEST(InversionInput, MissingInputFile)
{
    ravtest::TempDir dir;
    auto l = load();
    EXPECT_EQ(kInputError, l->rc);
    EXPECT_EQ("Error: torvix.inp cannot be opened", l->message());
    // The failed opening must not leave an empty file behind.
    EXPECT_FALSE(ravtest::fileExists("torvix.inp"));
}

TEST(InversionInputCharka, LeftJustifiedDigits)
{
    // The count includes the minus sign and gives the characters stored, not those the number
    // needs: 12345 in a field of 3 is cut to "123" with count 3. INT_MIN is listed because its
    // negative does not fit an int.
    struct Case {
        int n;
        int len;
        const char *text;
        int count;
    } cases[] = {
        {0, 6, "0     ", 1},          {42, 6, "42    ", 2},
        {-7, 6, "-7    ", 2},         {2147483647, 12, "2147483647  ", 10},
        {INT_MIN, 12, "-2147483648 ", 11}, {12345, 3, "123", 3},
    };
    for (const Case &c : cases) {
        // Longer than the widest field of 12, so that the character after the field can show an
        // overrun or an added terminator.
        char buf[16];
        std::fill(std::begin(buf), std::end(buf), '#');
        int count = -1;
        charka_(c.n, buf, count, c.len);
        EXPECT_EQ(std::string(c.text), std::string(buf, c.len)) << c.n;
        EXPECT_EQ(c.count, count) << c.n;
        EXPECT_EQ('#', buf[c.len]);
    }
}

} // namespace

// The two tests a station line must pass, as the spectra preparation's plan
// applies them: the distance as the reader takes it from a line written
// "%8.1f" (the recorder line's field), positive, and more than 10 degrees
// from the antipode by the Green's function's own guard.  The edge of the
// guard, 170 degrees with the routine's 6371 km and pi = 3.141592, lies at
// 18903.13 km: 18903.1 as written is taken, 18903.2 is not; its other edge,
// 190 degrees, at 21127.03 km.
TEST(StationLineRule, DistanceAsWrittenAndReadBackAtTheEdges)
{
    const double kmPerDegree = 6371.0 * 3.141592 / 180.0;
    // The distance fills the first eight columns. Rounding happens here: 0.04 km is written as
    // 0.0, which is why that case is not positive.
    auto written = [](double km) {
        char text[64];
        std::snprintf(text, sizeof text, "%8.1f%8.4f %4d %4d %4d %4d %4d", km, 1.2345, 1, 3, 1, 1, 1);
        return std::string(text);
    };
    // The last tenth of a km below and the first above each edge.
    const double lowEdge = 170.0 * kmPerDegree, highEdge = 190.0 * kmPerDegree;
    const double belowLow = std::floor(lowEdge * 10.0) / 10.0, aboveLow = belowLow + 0.1;
    const double belowHigh = std::floor(highEdge * 10.0) / 10.0, aboveHigh = belowHigh + 0.1;
    // Ties the edges computed from the radius to the written distances, so a change of either
    // constant fails here and not in the cases below.
    ASSERT_NEAR(belowLow, 18903.1, 1e-9);
    ASSERT_NEAR(belowHigh, 21127.0, 1e-9);
    const struct {
        double km;
        bool positive, nearAntipode;
    } cases[] = {
        {0.0, false, false},       {0.04, false, false},     {-5.0, false, false}, {0.1, true, false},
        {belowLow, true, false},   {aboveLow, true, true},   {180.0 * kmPerDegree, true, true},
        {belowHigh, true, true},   {aboveHigh, true, false},
    };
    for (const auto &c : cases) {
        const std::string line = written(c.km);
        SCOPED_TRACE(line);
        float distance = -1.0f;
        ASSERT_TRUE(stationLineDistance(line, distance));
        EXPECT_FLOAT_EQ(distance, static_cast<float>(std::strtod(line.substr(0, 8).c_str(), nullptr)));
        EXPECT_EQ(stationDistanceTaken(distance), c.positive);
        EXPECT_EQ(green::nearAntipode(distance), c.nearAntipode);
        EXPECT_NEAR(green::guardDegrees(distance), distance / kmPerDegree, 1e-3);
        // The Green's function refuses exactly the distances of the guard.
        if (c.positive) {
            // The other arguments are the same in all cases, so the distance alone decides the
            // result. Distances that are not positive are left out, as the first of the two tests
            // already rejects them.
            std::complex<float> g[27];
            int ierr = -1;
            const float one = 1.0f, w = 0.05f, fi = 0.3f;
            green::modeGreen(one, one, one, one, one, one, one, one, one, one, one, 1, w, distance, fi, 4.0f, g,
                             ierr, 1);
            EXPECT_EQ(ierr, c.nearAntipode ? 2 : 0);
        }
    }
    float distance = 0.0f;
    // A letter inside the distance field makes the line unreadable; the leading 1 must not be
    // taken as the distance.
    EXPECT_FALSE(stationLineDistance("  1x3.5 ", distance));
}
