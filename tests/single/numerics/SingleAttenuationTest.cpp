// The single-orbit attenuation program: ten-column structure layers, the
// first orbit, and the main program's results for the same values.
#include "QjwqInput.h"

#include "TestSupport.h"
#include <ravlin-single/numerics.h>
#include <ravlin/numerics/attenuation.h>

#include <f2cio/f2cio.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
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

// The reference structure itself, as the single-orbit driver copies it into
// "qjwq.inp", against the same 68 layers in the main program's layout.
TEST(single_numerics, QmainOverTheReferenceStructureGivesTheMastersModFiles)
{
    Structure prem;
    for (int e = 3; e < 71; ++e) {
        float v[6] = {0, 0, 0, 0, 0, 0};
        const char *text = Att_Prem_structure[e];
        f2cio::ReadInternal st(text, static_cast<f2cio::ftnlen>(std::strlen(text)), "(6f10.4)");
        st >> f2cio::array(v, 6);
        ASSERT_EQ(st.finish(), 0) << text;
        // d, a, b, rho, qmu, qkappa from d, a, qa/qk, b, qb=qmu, rho.
        prem.layers.push_back({v[0], v[1], v[3], v[5], v[4], v[2]});
    }
    prem.c1 = 2.0;
    Input in = threeFrequencies();
    in.structures = {prem};
    in.recorders[0].ds = 2500.0;
    in.recorders[0].path = {{3500.0, 1}};

    std::string master;
    {
        TempDir dir;
        writeInput(in);
        int status = -1;
        attenuation::run(status, 1, attenuation::StructureLayout::FreeFormat);
        ASSERT_EQ(status, 0) << (fileExists("list.err") ? readFile("list.err") : "");
        master = readFile("l01mod1") + "|" + readFile("r01mod1");
    }
    TempDir dir;
    // The structure block of the single-orbit input: the template's 74
    // lines in place of the test writer's block.
    in.tenColumn = true;
    std::string text = qjwqText(in);
    const size_t from = text.find("Test structure\n");
    const size_t to = text.find(" \n", text.find("c1  =", from)) + 2;
    std::string block;
    for (int e = 0; e < 74; ++e)
        block += std::string(Att_Prem_structure[e]) + "\n";
    text.replace(from, to - from, block);
    writeFile("qjwq.inp", text);
    writeAtt1("l01att1", 0.6f, {{1.0f, 2.0f, 0.0f}, {3.0f, -4.0f, 0.0f}, {-5.0f, 6.0f, 0.0f}});
    writeAtt1("r01att1", 0.8f, {{2.5f, -1.5f, 0.0f}, {0.5f, 4.0f, 0.0f}, {-2.0f, -3.0f, 0.0f}});
    ASSERT_EQ(singleQmain(), 0) << (fileExists("list.err") ? readFile("list.err") : "");
    EXPECT_EQ(readFile("l01mod1") + "|" + readFile("r01mod1"), master);
    EXPECT_EQ(ravtest::readLines("r01mod1").size(), 4u);
}
