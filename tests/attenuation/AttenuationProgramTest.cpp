// The attenuation correction program: file layout, orbits, Q values,
// failures and repeated runs in one process.
#include "QjwqInput.h"

#include "ModalTestSupport.h"
#include "TestSupport.h"
#include <ravlin/numerics/attenuation.h>
#include "modal.h"
#include <ravlin/numerics/spectrum.h>
#include <ravlin/numerics/structure_pass.h>
#include "pass_count.h"

#include <f2cio/f2cio.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace qjwqtest;
using ravtest::fileExists;
using ravtest::readFile;
using ravtest::readLines;
using ravtest::TempDir;
using ravtest::writeFile;

namespace {

const double kCircumference = 40030.173592;

// One layer over a half-space, no attenuation.
Structure layerOverHalfSpace()
{
    Structure s;
    s.layers = {{35.0, 6.0, 3.5, 2.7, 0.0, 0.0}, {0.0, 8.0, 4.5, 3.3, 0.0, 0.0}};
    s.c1 = 3.0;
    return s;
}

// Three layers over a half-space with Q values (Qmu, Qkappa).
Structure attenuatingStructure()
{
    Structure s;
    s.layers = {{20.0, 5.8, 3.3, 2.7, 300.0, 57823.0},
                {25.0, 6.6, 3.8, 2.9, 300.0, 57823.0},
                {40.0, 8.0, 4.45, 3.35, 100.0, 57823.0},
                {0.0, 8.2, 4.6, 3.4, 150.0, 57823.0}};
    s.c1 = 3.0;
    return s;
}

// Grid .0281 down to .0231 (6 frequencies); two recorders, recorder 2 has
// a Love and a Rayleigh spectrum over the grid frequencies 2 to 5.
Input layoutInput()
{
    Input in;
    in.kmax = 6;
    in.wmax = 0.0281;
    in.dw = 0.0010;
    in.sourceLove[0] = {0.0290, 0.0220};
    in.sourceRayleigh[0] = {0.0290, 0.0220};
    in.structures = {layerOverHalfSpace()};
    Recorder idle;
    idle.ds = 3000.0;
    Recorder active;
    active.ds = 500.0;
    active.lmod = 1;
    active.lcmp = 3;
    active.rmod = 1;
    active.rcmp = 1;
    active.love[0] = {0.0275, 0.0236};
    active.rayleigh[0] = {0.0275, 0.0236};
    in.recorders = {idle, active};
    return in;
}

const std::vector<SpectrumLine> kRayleighSpectrum = {
    {1.5f, -0.25f, 3.75f}, {0.5f, 2.0f, 3.8125f}, {-0.125f, 0.75f, 3.875f}, {2.5f, -1.0f, 3.9375f}};
const std::vector<SpectrumLine> kLoveSpectrum = {
    {1.0f, 0.5f, 0.0f}, {2.0f, -1.0f, 0.0f}, {-3.0f, 0.25f, 0.0f}, {0.125f, 4.0f, 0.0f}};

void writeLayoutFiles(const Input &in)
{
    writeFile("qjwq.inp", qjwqText(in));
    writeAtt1("r02att1", 0.25f, kRayleighSpectrum);
    writeAtt1("l02att1", 0.4f, kLoveSpectrum);
}

// One recorder ds km from the source with both waves through the
// attenuating structure, grid of three frequencies.
Input oneRecorderInput(double ds)
{
    Input in;
    in.kmax = 3;
    in.sourceLove[0] = {0.0290, 0.0220};
    in.sourceRayleigh[0] = {0.0290, 0.0220};
    in.structures = {attenuatingStructure()};
    Recorder r;
    r.ds = ds;
    r.lmod = 1;
    r.rmod = 1;
    r.love[0] = {0.0285, 0.0255};
    r.rayleigh[0] = {0.0285, 0.0255};
    in.recorders = {r};
    return in;
}

// The input files of one recorder with the same Love and Rayleigh spectrum.
void writeOneRecorderFiles(const Input &in, float sigma, const std::vector<SpectrumLine> &spectrum)
{
    writeFile("qjwq.inp", qjwqText(in));
    writeAtt1("l01att1", sigma, spectrum);
    writeAtt1("r01att1", sigma, spectrum);
}

int runQmain(int orbit)
{
    int status = -1;
    qmain_(&status, &orbit);
    return status;
}

// Love phase velocity of the flattened layer over the half-space, from the
// closed-form period equation of one layer.
double flattenedLoveRoot(const Structure &s, double T)
{
    const double R = 6371.0;
    const Layer &l = s.layers[0];
    const Layer &h = s.layers[1];
    const double r2 = R - l.d;
    const double L = std::log(R / r2);
    const double f = R * (1.0 / r2 - 1.0 / R) / L;
    const double rho1 = l.rho * (std::pow(R, 5) - std::pow(r2, 5)) / (5.0 * L * std::pow(R, 5));
    const double h1 = R * std::log(R / r2);
    const double b2 = h.b * R / r2;
    const double rho2 = h.rho * std::pow(r2 / R, 5);
    return modaltest::loveLayerRoot(h1, l.b * f, rho1, b2, rho2, T, 1);
}

bool anyUnitOpen()
{
    for (int unit : {1, 2, 11, 21})
        if (f2cio::inquireUnit(unit).opened)
            return true;
    return false;
}

} // namespace

TEST(AttenuationProgram, LayoutOfTheModSpectraFiles)
{
    TempDir dir;
    const Input in = layoutInput();
    writeLayoutFiles(in);
    writeFile("list.err", "earlier listing\n");
    attenuation::clearModeCache();
    const long searches = structure_pass::rootSearchCount();

    EXPECT_EQ(runQmain(1), 0);
    EXPECT_EQ(readFile("list.err"), "earlier listing\n");

    // Rayleigh: no attenuation in the structure, so the spectrum passes
    // unchanged; the phase velocities of the att1 file are kept.
    EXPECT_EQ(readFile("r02mod1"), readFile(ravtest::dataPath("attenuation/r02mod1")));

    // Love: the att1 file gives c = 0.0, replaced by the path average, which
    // with dr = 0 is the phase velocity of the source structure.
    const std::vector<std::string> love = readLines("l02mod1");
    ASSERT_EQ(love.size(), 5u);
    EXPECT_EQ(love[0], "     .400000E+00     .100000E+01     .000000E+00");
    const std::vector<ModLine> lines = readMod("l02mod1");
    const double w[4] = {0.0271, 0.0261, 0.0251, 0.0241};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].re, kLoveSpectrum[i].re);
        EXPECT_EQ(lines[i].im, kLoveSpectrum[i].im);
        EXPECT_NEAR(lines[i].c, flattenedLoveRoot(in.structures[0], 6.283184 / w[i]), 2e-4);
        EXPECT_NEAR(lines[i].w, w[i], 1e-9);
        EXPECT_NEAR(lines[i].T, 2 * 3.14159 / w[i], 1e-3);
        EXPECT_EQ(love[i + 1].size(), 60u);
    }

    // Recorder 1 has no spectrum; every frequency of both waves took one
    // root search: the path structure is the source structure, solved once.
    EXPECT_FALSE(fileExists("l01mod1"));
    EXPECT_FALSE(fileExists("r01mod1"));
    EXPECT_EQ(structure_pass::rootSearchCount() - searches, 2 * 6);
    EXPECT_FALSE(anyUnitOpen());
}

TEST(AttenuationProgram, OrbitsLengthenOnlyTheSourceDistance)
{
    // With re = 1 in the att1 file the written re is the factor f, and
    // ln f = ds * alpha_s (dr = 0): the orbit changes ds alone.
    struct Case {
        int orbit;
        double ds;
    };
    const Case cases[] = {{1, 500.0}, {1, 1000.0}, {2, 500.0}, {3, 500.0}, {4, 500.0}};

    const std::vector<SpectrumLine> ones = {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};

    std::vector<ModLine> base[2];
    for (const Case &c : cases) {
        SCOPED_TRACE("orbit " + std::to_string(c.orbit) + " ds " + std::to_string(c.ds));
        TempDir dir;
        writeOneRecorderFiles(oneRecorderInput(c.ds), 0.1f, ones);
        ASSERT_EQ(runQmain(c.orbit), 0);
        const double distance = std::trunc(c.orbit / 2) * kCircumference + (c.orbit % 2 ? 1 : -1) * c.ds;
        const char *names[2] = {"l01mod1", "r01mod1"};
        for (int wave = 0; wave < 2; ++wave) {
            const std::vector<ModLine> lines = readMod(names[wave]);
            ASSERT_EQ(lines.size(), 3u);
            if (base[wave].empty()) {
                base[wave] = lines;
                for (const ModLine &l : lines)
                    EXPECT_GT(std::log(l.re), 1e-3);
            }
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(std::log(lines[i].re) / std::log(base[wave][i].re), distance / 500.0,
                            1e-3 * distance / 500.0);
                EXPECT_EQ(lines[i].im, 0.0);
            }
        }
    }
}

TEST(AttenuationProgram, QConversion)
{
    struct Case {
        const char *what;
        float a, b, qmu, qkappa;
        double expected;
    };
    const double r = (4.5 / 8.0) * (4.5 / 8.0);
    const Case cases[] = {
        {"solid layer", 8.0f, 4.5f, 600.0f, 57823.0f, 1.0 / (4.0 / 3.0 * r / 600.0 + (1.0 - 4.0 / 3.0 * r) / 57823.0)},
        {"fluid layer", 1.45f, 0.0f, 0.0f, 57823.0f, 57823.0},
        {"no shear Q", 8.0f, 4.5f, 0.0f, 57823.0f, 57823.0 / (1.0 - 4.0 / 3.0 * r)},
        {"negative shear Q", 8.0f, 4.5f, -1.0f, 57823.0f, 57823.0 / (1.0 - 4.0 / 3.0 * r)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(attenuation::qAlpha(c.a, c.b, c.qmu, c.qkappa), c.expected, 1e-5 * c.expected);
    }
}

TEST(AttenuationProgram, QValuesReachTheModeRoutines)
{
    // The flag selects what the sixth column holds; q_ keeps the values of
    // the last structure handed to the mode routines.
    const double r = (3.3 / 5.8) * (3.3 / 5.8);
    struct Case {
        char flag;
        double qb, qa;          // in the file: Qmu and the sixth column
        double expectQb, expectQa;
    };
    const Case cases[] = {
        {'0', 3.0, 5.0, 300.0, 500.0},
        {' ', 3.0, 5.0, 300.0, 500.0},
        {'1', 300.0, 57823.0, 300.0, 1.0 / (4.0 / 3.0 * r / 300.0 + (1.0 - 4.0 / 3.0 * r) / 57823.0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("flag '") + c.flag + "'");
        TempDir dir;
        Input in;
        in.kmax = 1;
        in.maxR = 0;
        in.sourceLove[0] = {0.0290, 0.0220};
        Structure s = attenuatingStructure();
        s.layers[0].qb = c.qb;
        s.layers[0].qa = c.qa;
        in.structures = {s};
        in.recorders = {Recorder{}};
        in.qflag = c.flag;
        writeFile("qjwq.inp", qjwqText(in));
        ASSERT_EQ(runQmain(1), 0);
        EXPECT_FLOAT_EQ(q_.qb[0], static_cast<float>(c.expectQb));
        EXPECT_NEAR(q_.qa[0], c.expectQa, 1e-5 * c.expectQa);
    }
}

TEST(AttenuationProgram, Failures)
{
    const std::string seeded = "earlier listing\nsecond line of it\n";
    using InputEdit = std::function<void(Input &)>;
    using TextEdit = std::function<void(std::string &)>;
    auto replace = [](std::string &text, const std::string &from, const std::string &to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    const InputEdit none = [](Input &) {};
    const TextEdit asIs = [](std::string &) {};
    struct Case {
        const char *what;
        InputEdit input;   // may also change the files written for the input
        TextEdit text;
        int orbit;
        int status;
        const char *listing;   // nullptr: "list.err" stays as it was
        bool modFiles;         // mod spectra files may exist afterwards
    };
    const Case cases[] = {
        {"missing input", [](Input &) { std::remove("qjwq.inp"); }, asIs, 1, 0, nullptr, false},
        {"grid line unreadable", none, [&](std::string &t) { replace(t, "kmax=  6", "kmax=  x"); }, 1, 0, nullptr,
         false},
        {"band outside the source band", [](Input &in) { in.recorders[1].love[0].wmax = 0.0295; }, asIs, 1, 0,
         nullptr, false},
        {"no root", [](Input &in) { in.structures[0].c1 = 9.0; }, asIs, 1, 3, "Improper initial value. No zero found",
         true},
        {"short att1 file", [](Input &) { writeAtt1("r02att1", 0.25f, {{1.0f, 1.0f, 0.0f}}); }, asIs, 1, 4,
         "r02att1", true},
        {"missing att1 file", [](Input &) { std::remove("l02att1"); }, asIs, 1, 4, "l02att1", false},
        {"input ends early", none, [](std::string &t) { t.erase(t.find(" Recorder's location")); }, 1, 4,
         "ends early", false},
        {"malformed number", none, [&](std::string &t) { replace(t, "35.000000", "35.0x0000"); }, 1, 4, "unreadable",
         false},
        {"17 structures", none, [&](std::string &t) { replace(t, "kstr= 1", "kstr=17"); }, 1, 4, "17 structures",
         false},
        {"4 source modes", [](Input &in) { in.maxL = 4; }, asIs, 1, 4, "4 Love modes", false},
        {"101 layers", none, [&](std::string &t) { replace(t, "mmax =  2", "mmax =101"); }, 1, 4, "101 layers",
         false},
        {"100 recorders", none, [&](std::string &t) { replace(t, "  2 - krec", "100 - krec"); }, 1, 4,
         "100 recorders", false},
        {"4 recorder modes", [](Input &in) { in.recorders[1].rmod = 4; }, asIs, 1, 4, "4 Rayleigh modes", false},
        {"17 path structures", [](Input &in) { in.recorders[0].path.assign(17, Path{10.0, 1}); }, asIs, 1, 4,
         "17 path structures", false},
        {"path structure beyond kstr", [](Input &in) { in.recorders[1].path = {{100.0, 2}}; }, asIs, 1, 4,
         "structure 2 of 1", false},
        {"two Love spectra",
         [](Input &in) {
             in.recorders[0].lmod = 1;
             in.recorders[0].love[0] = {0.0275, 0.0236};
         },
         asIs, 1, 4, "more than one", false},
        {"orbit 0", none, asIs, 0, 4, "orbit", false},
        // Damaged structure values are refused before any root search.
        {"density of 83 digits", [](Input &in) { in.structures[0].layers[0].rho = 1e82; }, asIs, 1, 4,
         "structure 1, layer 1: density inf is outside its range (above 0 to 20)", false},
        {"negative thickness", [](Input &in) { in.structures[0].layers[0].d = -5.0; }, asIs, 1, 4,
         "structure 1, layer 1: thickness -5 is outside its range (0 to 6371)", false},
        {"S velocity above P", [](Input &in) { in.structures[0].layers[0].b = 9.0; }, asIs, 1, 4,
         "structure 1, layer 1: S velocity 9 is not below the P velocity", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Input in = layoutInput();
        writeLayoutFiles(in);
        writeFile("list.err", seeded);
        c.input(in);
        if (fileExists("qjwq.inp")) {
            std::string text = qjwqText(in);
            c.text(text);
            writeFile("qjwq.inp", text);
        }

        EXPECT_EQ(runQmain(c.orbit), c.status);
        EXPECT_FALSE(anyUnitOpen());
        const std::string listing = readFile("list.err");
        if (!c.listing) {
            EXPECT_EQ(listing, seeded);
        } else {
            EXPECT_NE(listing.find(c.listing), std::string::npos) << listing;
            EXPECT_EQ(listing.find("earlier listing"), std::string::npos) << listing;
            EXPECT_EQ(listing.find("second line"), std::string::npos) << listing;
            if (c.status == 4) {
                EXPECT_EQ(readLines("list.err").size(), 1u) << listing;
            }
        }
        if (!c.modFiles) {
            EXPECT_FALSE(fileExists("l02mod1"));
            EXPECT_FALSE(fileExists("r02mod1"));
        }
    }
}

TEST(AttenuationProgram, AfterAFailedRootSearchTheNextRunWritesItsFiles)
{
    TempDir dir;
    Input bad = layoutInput();
    bad.structures[0].c1 = 9.0;
    writeLayoutFiles(bad);
    ASSERT_EQ(runQmain(1), 3);

    writeLayoutFiles(layoutInput());
    std::remove("r02mod1");
    EXPECT_EQ(runQmain(1), 0);
    EXPECT_EQ(readFile("r02mod1"), readFile(ravtest::dataPath("attenuation/r02mod1")));
}

TEST(AttenuationProgram, RunsInOneProcessGiveTheFilesOfSingleRuns)
{
    // Second input: one recorder with both waves through the attenuating
    // structure on the major arc, Q values taken as they stand.
    Input second = oneRecorderInput(1200.0);
    second.kmax = 4;
    second.wmax = 0.0301;
    second.dw = 0.0015;
    second.sourceLove[0] = {0.0310, 0.0250};
    second.sourceRayleigh[0] = {0.0310, 0.0250};
    second.qflag = '0';
    second.recorders[0].love[0] = {0.0305, 0.0260};
    second.recorders[0].rayleigh[0] = {0.0305, 0.0260};
    const std::vector<SpectrumLine> spectrum = {{1.0f, 2.0f, 0.0f}, {3.0f, 4.0f, 0.0f}, {5.0f, 6.0f, 3.5f}};
    auto runSecond = [&]() {
        writeOneRecorderFiles(second, 0.6f, spectrum);
        EXPECT_EQ(runQmain(2), 0);
        return readFile("l01mod1") + "|" + readFile("r01mod1");
    };

    std::string alone;
    {
        TempDir dir;
        alone = runSecond();
    }
    // The first input has more structures and recorders, other bands, and
    // a Love mode count of 2.
    TempDir dir;
    Input first = layoutInput();
    first.maxL = 2;
    first.sourceLove[1] = {0.0290, 0.0220};
    first.structures.push_back(attenuatingStructure());
    first.recorders[1].path = {{300.0, 2}};
    writeLayoutFiles(first);
    ASSERT_EQ(runQmain(3), 0);
    EXPECT_EQ(runSecond(), alone);
    EXPECT_EQ(alone.find("|"), alone.rfind("|"));
    EXPECT_GT(alone.size(), 200u);
}

TEST(AttenuationProgram, FirstOrbitFormReadsTenColumnStructures)
{
    Input in = oneRecorderInput(800.0);
    const std::vector<SpectrumLine> spectrum = {{1.0f, 2.0f, 0.0f}, {3.0f, 4.0f, 0.0f}, {5.0f, 6.0f, 0.0f}};

    std::string master;
    {
        TempDir dir;
        writeOneRecorderFiles(in, 0.6f, spectrum);
        ASSERT_EQ(runQmain(1), 0);
        master = readFile("l01mod1") + readFile("r01mod1");
    }
    TempDir dir;
    in.tenColumn = true;
    writeOneRecorderFiles(in, 0.6f, spectrum);
    int status = -1;
    attenuation::run(status, 1, attenuation::StructureLayout::TenColumn);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile("l01mod1") + readFile("r01mod1"), master);
}

// The modes solved by one run serve the later runs of the process as long
// as everything the solution depends on is the same; a change of any of
// those values solves again.  The files are those of a run that solved.
TEST(AttenuationProgram, LaterRunsReuseTheModesOfTheSameStructureAndSettings)
{
    TempDir dir;
    const Input base = layoutInput();
    writeLayoutFiles(base);
    attenuation::clearModeCache();
    ASSERT_EQ(runQmain(1), 0);
    const std::string love = readFile("l02mod1"), rayleigh = readFile("r02mod1");

    long searches = structure_pass::rootSearchCount();
    ASSERT_EQ(runQmain(1), 0);
    EXPECT_EQ(structure_pass::rootSearchCount(), searches);
    EXPECT_EQ(readFile("l02mod1"), love);
    EXPECT_EQ(readFile("r02mod1"), rayleigh);

    struct Change {
        const char *what;
        std::function<void(Input &)> apply;
    };
    const Change changes[] = {
        {"start velocity", [](Input &in) { in.structures[0].c1 = 2.9; }},
        {"velocity step", [](Input &in) { in.structures[0].dc = 0.02; }},
        {"depth factor", [](Input &in) { in.structures[0].fact = "5."; }},
        {"layer subdivision", [](Input &in) { in.structures[0].ndiv = 3; }},
        {"S velocity of the half-space", [](Input &in) { in.structures[0].layers[1].b = 4.55; }},
        {"Q of a layer", [](Input &in) { in.structures[0].layers[0].qb = 200.0; }},
        {"Q flag", [](Input &in) { in.qflag = '0'; }},
        {"frequency grid", [](Input &in) { in.wmax = 0.0282; }},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        Input in = base;
        c.apply(in);
        writeFile("qjwq.inp", qjwqText(in));
        searches = structure_pass::rootSearchCount();
        ASSERT_EQ(runQmain(1), 0);
        EXPECT_GT(structure_pass::rootSearchCount(), searches);
        const std::string changedLove = readFile("l02mod1");
        // The same input again, with the modes forgotten: the same files.
        attenuation::clearModeCache();
        ASSERT_EQ(runQmain(1), 0);
        EXPECT_EQ(readFile("l02mod1"), changedLove);
    }
}
