// The reader of structure layers in ten-column fields: Fortran F10.4 input
// and the column order d, a, qa/qk, b, qb=qmu, rho.
#include "QjwqInput.h"

#include "TestSupport.h"
#include <ravlin/numerics/attenuation.h>

#include <f2cio/f2cio.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ravtest::TempDir;
using ravtest::writeFile;
using structure_pass::LayeredStructure;

namespace {

constexpr int kUnit = 31;

// Reads the block text with mmax layers (half-space included) through the
// reader; returns its status.
int readBlock(const std::string &text, int mmax, LayeredStructure &s)
{
    writeFile("block.txt", text);
    EXPECT_EQ(f2cio::open(kUnit, "block.txt", f2cio::Status::Old), 0);
    s = LayeredStructure{};
    s.mmax = mmax;
    const int rc = attenuation::readTenColumnLayers(kUnit, s);
    f2cio::close(kUnit);
    return rc;
}

// The six values of layer i in the column order of the file.
std::vector<float> fileOrder(const LayeredStructure &s, int i)
{
    return {s.d[i], s.a[i], s.qa[i], s.b[i], s.qb[i], s.rho[i]};
}

} // namespace

TEST(TenColumnReader, FieldsAreReadAsFortranF10Point4)
{
    TempDir dir;
    struct Case {
        const char *field;   // exactly ten columns
        float value;
    } cases[] = {
        {"     57822", 5.7822f},     // no point: the last four digits are decimals
        {"    57822.", 57822.0f},    // a point wins
        {"57822.    ", 57822.0f},    // its place in the field is free
        {"          ", 0.0f},        // a blank field
        {"  1 45    ", 0.0145f},     // blanks count for nothing: "145", no point
        {"    -3.125", -3.125f},
        {"  12.8598 ", 12.8598f},
        {"        3.", 3.0f},
        {"       143", 0.0143f},
        {"1.45      ", 1.45f},
        {"    0.0   ", 0.0f},
        {"      1.02", 1.02f},
    };
    // Two layer lines of six fields; the half-space line repeats the last
    // five fields after ten ignored columns.
    std::string text = "      d         a       qa/qk      b      qb=qmu     rho\n";
    for (int line = 0; line < 2; ++line) {
        for (int f = 0; f < 6; ++f)
            text += cases[6 * line + f].field;
        text += "\n";
    }
    text += "IGNORED123";
    for (int f = 7; f < 12; ++f)
        text += cases[f].field;
    text += "\n";

    LayeredStructure s;
    ASSERT_EQ(readBlock(text, 3, s), 0);
    for (int line = 0; line < 2; ++line) {
        const std::vector<float> got = fileOrder(s, line);
        for (int f = 0; f < 6; ++f)
            EXPECT_FLOAT_EQ(got[f], cases[6 * line + f].value) << "field \"" << cases[6 * line + f].field << "\"";
    }
    const std::vector<float> half = fileOrder(s, 2);
    EXPECT_EQ(half[0], 0.0f) << "the half-space has no thickness";
    for (int f = 1; f < 6; ++f)
        EXPECT_FLOAT_EQ(half[f], cases[6 + f].value) << "half-space field \"" << cases[6 + f].field << "\"";
}

TEST(TenColumnReader, TheTenColumnLayoutReadsTheStructureAndTheFreeLayoutDoesNot)
{
    TempDir dir;
    // Three layers over a half-space; both layouts written by the test
    // writer of "qjwq.inp", whose structure block follows the mmax line.
    qjwqtest::Input in;
    qjwqtest::Structure st;
    st.layers = {{3.0, 1.45, 0.0, 1.02, 0.0, 57822.0},
                 {12.0, 5.79, 3.19, 2.60, 600.0, 57822.0},
                 {9.4, 6.79, 3.89, 2.90, 600.0, 57822.0},
                 {0.0, 8.09, 4.47, 3.38, 80.0, 57822.0}};
    in.structures = {st};
    auto block = [&](bool tenColumn) {
        in.tenColumn = tenColumn;
        const std::string text = qjwqtest::qjwqText(in);
        const size_t mmax = text.find("mmax =");
        const size_t start = text.find('\n', mmax) + 1;
        return text.substr(start);
    };

    LayeredStructure ten;
    ASSERT_EQ(readBlock(block(true), 4, ten), 0);
    for (int i = 0; i < 4; ++i) {
        const qjwqtest::Layer &l = st.layers[i];
        EXPECT_FLOAT_EQ(ten.d[i], i < 3 ? static_cast<float>(l.d) : 0.0f) << i;
        EXPECT_FLOAT_EQ(ten.a[i], static_cast<float>(l.a)) << i;
        EXPECT_FLOAT_EQ(ten.qa[i], static_cast<float>(l.qa)) << i;
        EXPECT_FLOAT_EQ(ten.b[i], static_cast<float>(l.b)) << i;
        EXPECT_FLOAT_EQ(ten.qb[i], static_cast<float>(l.qb)) << i;
        EXPECT_FLOAT_EQ(ten.rho[i], static_cast<float>(l.rho)) << i;
    }

    // The free layout (d, a, b, rho, qb, qa in wider fields) read in ten
    // columns puts values into other fields or cuts them.
    LayeredStructure free;
    ASSERT_EQ(readBlock(block(false), 4, free), 0);
    bool same = true;
    for (int i = 0; i < 4; ++i)
        same = same && fileOrder(free, i) == fileOrder(ten, i);
    EXPECT_FALSE(same);
    // Layer 2 " 12.000000       5.790000       3.190000 ...": the P
    // velocity is cut at column 20 and its remaining digits "90000" become
    // the third field, read without a point.
    EXPECT_FLOAT_EQ(free.a[1], 5.7f);
    EXPECT_FLOAT_EQ(free.qa[1], 9.0f);
}

TEST(TenColumnReader, LayerCountsOutsideTheStorageAndShortBlocks)
{
    TempDir dir;
    const std::string line = "       10.      6.00    57822.      3.50      600.      2.80\n";
    const std::string half = "                8.00    57822.      4.50      600.      3.30\n";
    LayeredStructure s;
    EXPECT_EQ(readBlock("header\n" + line + half, 1, s), 1);
    EXPECT_EQ(readBlock("header\n" + line + half, kModalLayers + 1, s), 1);
    // Two layers announced, one given: the half-space line is taken as the
    // second layer and the file ends before the half-space.
    EXPECT_LT(readBlock("header\n" + line + half, 3, s), 0);
    EXPECT_EQ(readBlock("header\n" + line + half, 2, s), 0);
    EXPECT_FLOAT_EQ(s.a[1], 8.0f);
    EXPECT_FLOAT_EQ(s.rho[1], 3.3f);
}
