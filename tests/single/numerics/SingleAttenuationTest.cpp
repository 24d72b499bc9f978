// The single-orbit attenuation program: ten-column structure layers, the
// first orbit, and the main program's results for the same values.
#include "QjwqInput.h"

#include "TestSupport.h"
#include <ravlin-single/numerics.h>
#include <ravlin/numerics/attenuation.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace qjwqtest;
using ravtest::fileExists;
using ravtest::readFile;
using ravtest::TempDir;
using ravtest::writeFile;

namespace {

// 3 km of water, two crustal layers and the half-space (d, a, b, rho, qmu,
// qkappa), values that both layouts hold exactly.
Structure oceanCrust()
{
    Structure s;
    s.layers = {{3.0, 1.45, 0.0, 1.02, 0.0, 57822.0},
                {12.0, 5.79, 3.19, 2.60, 600.0, 57822.0},
                {9.4, 6.79, 3.89, 2.90, 600.0, 57822.0},
                {0.0, 8.09, 4.47, 3.38, 80.0, 57822.0}};
    s.c1 = 3.0;
    return s;
}

// One recorder with a Love and a Rayleigh spectrum at 3 frequencies.
Input threeFrequencies()
{
    Input in;
    in.kmax = 3;
    in.sourceLove[0] = {0.0290, 0.0220};
    in.sourceRayleigh[0] = {0.0290, 0.0220};
    in.structures = {oceanCrust()};
    Recorder r;
    r.ds = 800.0;
    r.lmod = 1;
    r.lcmp = 3;
    r.rmod = 1;
    r.rcmp = 1;
    r.path = {{1500.0, 1}};
    r.love[0] = {0.0285, 0.0255};
    r.rayleigh[0] = {0.0285, 0.0255};
    in.recorders = {r};
    return in;
}

void writeInput(const Input &in)
{
    writeFile("qjwq.inp", qjwqText(in));
    writeAtt1("l01att1", 0.6f, {{1.0f, 2.0f, 0.0f}, {3.0f, -4.0f, 0.0f}, {-5.0f, 6.0f, 0.0f}});
    writeAtt1("r01att1", 0.8f, {{2.5f, -1.5f, 0.0f}, {0.5f, 4.0f, 0.0f}, {-2.0f, -3.0f, 0.0f}});
}

int singleQmain()
{
    int status = -1;
    qmain_(&status);
    return status;
}

} // namespace

TEST(single_numerics, QmainTenColumnGivesTheMastersFirstOrbitModFiles)
{
    Input in = threeFrequencies();
    std::string masterLove, masterRayleigh;
    {
        TempDir dir;
        writeInput(in);
        int status = -1;
        attenuation::run(status, 1, attenuation::StructureLayout::FreeFormat);
        ASSERT_EQ(status, 0) << (fileExists("list.err") ? readFile("list.err") : "");
        masterLove = readFile("l01mod1");
        masterRayleigh = readFile("r01mod1");
    }
    TempDir dir;
    in.tenColumn = true;
    writeInput(in);
    ASSERT_EQ(singleQmain(), 0) << (fileExists("list.err") ? readFile("list.err") : "");
    EXPECT_EQ(readFile("l01mod1"), masterLove);
    EXPECT_EQ(readFile("r01mod1"), masterRayleigh);
    // Header and the three frequencies of each spectrum.
    EXPECT_EQ(ravtest::readLines("l01mod1").size(), 4u);
    EXPECT_EQ(ravtest::readLines("r01mod1").size(), 4u);
}

TEST(single_numerics, QmainDoesNotReadTheFreeLayoutAsTheSameStructure)
{
    Input in = threeFrequencies();
    std::string master;
    {
        TempDir dir;
        writeInput(in);
        int status = -1;
        attenuation::run(status, 1, attenuation::StructureLayout::FreeFormat);
        ASSERT_EQ(status, 0);
        master = readFile("l01mod1") + readFile("r01mod1");
    }
    TempDir dir;
    writeInput(in);   // the free layout
    const int status = singleQmain();
    const std::string got = (fileExists("l01mod1") ? readFile("l01mod1") : "") +
                            (fileExists("r01mod1") ? readFile("r01mod1") : "");
    EXPECT_TRUE(status != 0 || got != master) << status;
}

TEST(single_numerics, QmainRefusesShortOrOversizedInput)
{
    struct Case {
        const char *what;
        int layers;       // structure lines written (half-space included)
        int announced;    // mmax of the file
    } cases[] = {
        {"more layers than the storage", 3, 101},
        {"a block shorter than its mmax", 4, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Input in = threeFrequencies();
        in.tenColumn = true;
        in.structures[0].layers.resize(c.layers - 1);
        in.structures[0].layers.push_back(oceanCrust().layers.back());
        std::string text = qjwqText(in);
        const size_t at = text.find("mmax =");
        char mmax[16];
        std::snprintf(mmax, sizeof mmax, "mmax =%3d", c.announced);
        text.replace(at, 9, mmax);
        writeFile("qjwq.inp", text);
        writeAtt1("l01att1", 0.6f, {{1.0f, 2.0f, 0.0f}, {3.0f, -4.0f, 0.0f}, {-5.0f, 6.0f, 0.0f}});
        EXPECT_EQ(singleQmain(), 4);
        EXPECT_FALSE(fileExists("l01mod1"));
        EXPECT_NE(readFile("list.err").find("qjwq.inp"), std::string::npos) << readFile("list.err");
    }
}
