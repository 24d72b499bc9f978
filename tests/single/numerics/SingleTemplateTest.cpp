// The reference structure of the single-orbit attenuation input: its 75
// entries, the ten-column fields the single-orbit qmain_ reads, and the
// values of the layering (PREM under 3 km of water).
#include "TestSupport.h"
#include <ravlin-single/numerics.h>
#include <ravlin/numerics/attenuation.h>

#include <f2cio/f2cio.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The layering, line by line: d, a, qa/qk, b, qb=qmu, rho (the half-space
// thickness 0).
const double kLayering[68][6] = {
    {3, 1.45, 57822, 0.0, 0, 1.02},
    {12, 5.79, 57822, 3.19, 600, 2.60},
    {9.4, 6.79, 57822, 3.89, 600, 2.90},
    {35.6, 8.09, 57822, 4.47, 600, 3.38},
    {20, 8.07, 57822, 4.46, 600, 3.38},
    {35, 7.99, 57822, 4.37, 80, 3.37},
    {35, 7.97, 57822, 4.36, 80, 3.37},
    {35, 7.95, 57822, 4.34, 80, 3.36},
    {35, 7.93, 57822, 4.33, 80, 3.36},
    {45, 8.56, 57822, 4.60, 143, 3.45},
    {45, 8.65, 57822, 4.64, 143, 3.48},
    {45, 8.74, 57822, 4.67, 143, 3.50},
    {45, 8.82, 57822, 4.70, 143, 3.53},
    {50, 9.22, 57822, 4.95, 143, 3.76},
    {50, 9.47, 57822, 5.09, 143, 3.82},
    {50, 9.73, 57822, 5.23, 143, 3.88},
    {50, 9.98, 57822, 5.38, 143, 3.94},
    {11.0000, 10.1663, 57822, 5.5203, 143, 3.9771},
    {30.0000, 10.1980, 57822, 5.5361, 143, 3.9819},
    {29.0000, 10.2437, 57822, 5.5590, 143, 3.9887},
    {1.0000, 10.7529, 57822, 5.9466, 143, 4.3811},
    {30.0000, 10.8011, 57822, 5.9919, 143, 4.3907},
    {30.0000, 10.8945, 57822, 6.0796, 143, 4.4093},
    {30.0000, 10.9879, 57822, 6.1674, 143, 4.4279},
    {10.0000, 11.0501, 57822, 6.2259, 143, 4.4401},
    {20.0000, 11.0839, 57822, 6.2476, 143, 4.4493},
    {30.0000, 11.1293, 57822, 6.2654, 143, 4.4645},
    {30.0000, 11.1831, 57822, 6.2865, 143, 4.4827},
    {30.0000, 11.2361, 57822, 6.3074, 143, 4.5008},
    {30.0000, 11.2883, 57822, 6.3279, 143, 4.5187},
    {30.0000, 11.3397, 57822, 6.3482, 143, 4.5365},
    {30.0000, 11.3905, 57822, 6.3681, 143, 4.5543},
    {30.0000, 11.4404, 57822, 6.3878, 143, 4.5719},
    {30.0000, 11.4897, 57822, 6.4073, 143, 4.5894},
    {30.0000, 11.5383, 57822, 6.4265, 143, 4.6069},
    {30.0000, 11.5862, 57822, 6.4454, 143, 4.6242},
    {30.0000, 11.6334, 57822, 6.4640, 143, 4.6414},
    {30.0000, 11.6800, 57822, 6.4824, 143, 4.6586},
    {30.0000, 11.7259, 57822, 6.5006, 143, 4.6756},
    {30.0000, 11.7713, 57822, 6.5185, 143, 4.6926},
    {30.0000, 11.8160, 57822, 6.5363, 143, 4.7095},
    {30.0000, 11.8602, 57822, 6.5538, 143, 4.7263},
    {30.0000, 11.9038, 57822, 6.5710, 143, 4.7430},
    {30.0000, 11.9468, 57822, 6.5881, 143, 4.7596},
    {30.0000, 11.9894, 57822, 6.6049, 143, 4.7761},
    {30.0000, 12.0314, 57822, 6.6216, 143, 4.7926},
    {30.0000, 12.0729, 57822, 6.6381, 143, 4.8090},
    {30.0000, 12.1139, 57822, 6.6543, 143, 4.8253},
    {30.0000, 12.1545, 57822, 6.6704, 143, 4.8415},
    {30.0000, 12.1946, 57822, 6.6863, 143, 4.8577},
    {30.0000, 12.2343, 57822, 6.7021, 143, 4.8738},
    {30.0000, 12.2736, 57822, 6.7177, 143, 4.8899},
    {30.0000, 12.3125, 57822, 6.7331, 143, 4.9058},
    {30.0000, 12.3510, 57822, 6.7484, 143, 4.9217},
    {30.0000, 12.3892, 57822, 6.7635, 143, 4.9376},
    {30.0000, 12.4270, 57822, 6.7785, 143, 4.9534},
    {30.0000, 12.4645, 57822, 6.7933, 143, 4.9691},
    {30.0000, 12.5017, 57822, 6.8080, 143, 4.9848},
    {30.0000, 12.5385, 57822, 6.8226, 143, 5.0004},
    {30.0000, 12.5751, 57822, 6.8371, 143, 5.0160},
    {30.0000, 12.6114, 57822, 6.8515, 143, 5.0315},
    {30.0000, 12.6475, 57822, 6.8657, 143, 5.0470},
    {30.0000, 12.6834, 57822, 6.8799, 143, 5.0624},
    {30.0000, 12.7190, 57822, 6.8939, 143, 5.0778},
    {30.0000, 12.7545, 57822, 6.9079, 143, 5.0932},
    {30.0000, 12.7898, 57822, 6.9218, 143, 5.1085},
    {30.0000, 12.8249, 57822, 6.9356, 143, 5.1237},
    {0, 12.8598, 57822, 6.9494, 143, 5.1390},
};

// The result includes the closing "#" itself: with "#" at index 74 it is 75. No length is
// consulted, so the array must contain an entry that is exactly "#" or the loop runs past its end.
int entryCount()
{
    int n = 0;
    while (std::strcmp(Att_Prem_structure[n], "#") != 0)
        ++n;
    return n + 1;
}

// Reads one entry with a Fortran format into n reals.
std::vector<float> readEntry(const char *text, const char *format, int n)
{
    // No value of the layering is -999, so an item the read leaves untouched shows up as a
    // mismatch instead of passing for a plausible zero.
    std::vector<float> v(n, -999.0f);
    f2cio::ReadInternal st(text, static_cast<f2cio::ftnlen>(std::strlen(text)), format);
    st >> f2cio::array(v.data(), n);
    // The ASSERT_ macros return without a value and cannot be used in a function that returns one.
    // A failed read is therefore only recorded here, and the caller still gets its n reals to
    // compare.
    EXPECT_EQ(st.finish(), 0) << text;
    return v;
}

} // namespace

TEST(single_numerics, TemplateHasItsSeventyFiveEntries)
{
    // The count has to hold before anything is indexed, hence ASSERT. The 75 are three heading
    // entries, 68 structure lines (entries 4 to 71) and the four closing entries; the table below
    // covers all but the structure lines.
    ASSERT_EQ(entryCount(), 75);
    const struct {
        int entry;   // from 1
        const char *text;
    } fixed[] = {
        {1, "PREM structure"},
        {2, "mmax = 68  ndiv =  2"},
        {3, "      d         a       qa/qk      b      qb=qmu     rho"},
        {72, "fact=  4."},
        {73, "c1  =  2.0   dc  =  0.01  "},
        {74, " "},
        {75, "#"},
    };
    // Entries are numbered from 1 but the array from 0. The comparison is exact, so the trailing
    // blanks of entry 73 count as well.
    for (const auto &f : fixed)
        EXPECT_STREQ(Att_Prem_structure[f.entry - 1], f.text) << "entry " << f.entry;
}

TEST(single_numerics, TemplateStructureLinesReadAsTheLayering)
{
    ASSERT_EQ(entryCount(), 75);
    double thickness = 0.0;
    for (int line = 0; line < 68; ++line) {
        const char *text = Att_Prem_structure[3 + line];
        SCOPED_TRACE(std::string("entry ") + std::to_string(4 + line) + " \"" + text + "\"");
        std::vector<float> v;
        if (line < 67) {
            v = readEntry(text, "(6f10.4)", 6);
            thickness += v[0];
        } else {
            // The last line is the half-space, which has no thickness. Its first ten columns are
            // skipped, and a 0 is put in front so that the other five values keep the positions
            // they have in a kLayering row.
            v = readEntry(text, "(10x,5f10.4)", 5);
            v.insert(v.begin(), 0.0f);
            EXPECT_EQ(std::string(text).substr(0, 10), std::string(10, ' '));
        }
        // The table holds doubles and the read gives floats. A number such as 5.79 differs between
        // the two, so the expected value is narrowed first.
        for (int f = 0; f < 6; ++f)
            EXPECT_FLOAT_EQ(v[f], static_cast<float>(kLayering[line][f])) << "field " << f + 1;
        EXPECT_FLOAT_EQ(v[2], 57822.0f);

        // Every value lies wholly inside its ten columns and carries its
        // decimal point there.
        const std::string s = text;
        // Six fields of ten columns make 60. A line may be shorter, but anything beyond column 60
        // would lie outside every field.
        EXPECT_LE(s.size(), 60u);
        for (int f = 0; f < 6; ++f) {
            // substr throws when it starts past the end of the string, so a missing field becomes
            // an empty one and is then reported by the check for a first non-blank character.
            const std::string field = s.size() > 10u * f ? s.substr(10 * f, 10) : std::string();
            const size_t first = field.find_first_not_of(' ');
            if (f == 0 && line == 67) {
                EXPECT_EQ(first, std::string::npos);
                continue;
            }
            ASSERT_NE(first, std::string::npos) << "field " << f + 1;
            const std::string value = field.substr(first, field.find_last_not_of(' ') - first + 1);
            EXPECT_EQ(value.find(' '), std::string::npos) << "field " << f + 1;
            // With a Fortran format such as f10.4, a field without a point takes its last four
            // digits as decimals: 57822 would be read as 5.7822.
            EXPECT_NE(value.find('.'), std::string::npos) << "field " << f + 1;
            // A value running over a field edge leaves non-blank characters on both sides of it.
            // For f = 2 these are s[19] and s[20], and one of them must be blank.
            if (f > 0 && s.size() > 10u * f) {
                EXPECT_FALSE(s[10 * f - 1] != ' ' && s[10 * f] != ' ') << "boundary before field " << f + 1;
            }
        }
    }
    // The 67 finite layers add up to 2021 km, water included. The tolerance is for thicknesses
    // such as 9.4 and 35.6, which a float cannot hold exactly.
    EXPECT_NEAR(thickness, 2021.0, 1e-3);
}

TEST(single_numerics, TemplateBlockThroughTheTenColumnReader)
{
    ravtest::TempDir dir;
    std::string block;
    for (int e = 2; e < 71; ++e)   // the column header and the 68 lines
        block += std::string(Att_Prem_structure[e]) + "\n";
    ravtest::writeFile("block.txt", block);
    ASSERT_EQ(f2cio::open(41, "block.txt", f2cio::Status::Old), 0);
    structure_pass::LayeredStructure s{};
    // The reader learns from mmax how many lines to take, the half-space included, so it is set
    // before the call.
    s.mmax = 68;
    ASSERT_EQ(attenuation::readTenColumnLayers(41, s), 0);
    f2cio::close(41);
    double thickness = 0.0;
    for (int i = 0; i < 67; ++i)
        thickness += s.d[i];
    EXPECT_NEAR(thickness, 2021.0, 1e-3);
    // The blank thickness columns of the half-space have to come out as exactly 0.
    EXPECT_EQ(s.d[67], 0.0f);
    EXPECT_FLOAT_EQ(s.a[67], 12.8598f);
    EXPECT_FLOAT_EQ(s.b[67], 6.9494f);
    EXPECT_FLOAT_EQ(s.rho[67], 5.1390f);

    // The ocean: no S velocity and Qmu 0, so the P-wave Q of the
    // conversion is the bulk Q itself (1/Qa = 1/Qkappa).
    EXPECT_EQ(s.b[0], 0.0f);
    EXPECT_EQ(s.qb[0], 0.0f);
    EXPECT_FLOAT_EQ(attenuation::qAlpha(s.a[0], s.b[0], s.qb[0], s.qa[0]), 57822.0f);
    // Below it the shear term counts: 1/Qa = (4/3)(b/a)^2/Qmu + (1 - (4/3)(b/a)^2)/Qkappa.
    const double r = 4.0 / 3.0 * (3.19 / 5.79) * (3.19 / 5.79);
    // Here r is about 0.405, so 1/Qa is about 0.000675 + 0.0000103 and Qa about 1460: the shear
    // term dominates although the bulk Q is 57822.
    EXPECT_NEAR(attenuation::qAlpha(s.a[1], s.b[1], s.qb[1], s.qa[1]), 1.0 / (r / 600.0 + (1.0 - r) / 57822.0), 0.01);
}

TEST(single_numerics, TenColumnReaderAgreesWithAFortranProgram)
{
#ifndef RAVLIN_FORTRAN_TEN_COLUMN_READER
    GTEST_SKIP() << "no gfortran: the Fortran reader was not built";
#else
    ravtest::TempDir dir;
    // The template's 68 lines and lines of unusual fields: no point, a
    // point at either end, a blank field, blanks inside a number.
    std::vector<std::string> blocks[2];
    for (int e = 3; e < 71; ++e)
        blocks[0].emplace_back(Att_Prem_structure[e]);
    // The last line takes the place of the half-space. IGNORED123 fills exactly its ten thickness
    // columns, which both readers must pass over, since it is not a number.
    blocks[1] = {"     57822    57822.57822.              1 45    -3.125",
                 "       143  12.8598         3.1.45          0.0         1.02",
                 "IGNORED123      1 2.     57822        -0      6.94    5.1390"};
    for (const std::vector<std::string> &lines : blocks) {
        std::string text, header = "header\n";
        for (const std::string &l : lines)
            text += l + "\n";
        ravtest::writeFile("lines.txt", text);
        // The same lines go into two files: the Fortran program reads them bare, while
        // readTenColumnLayers expects a column header line first.
        ravtest::writeFile("block.txt", header + text);
        // The program is given the number of lines before the half-space, 67 for the template and
        // 2 for the second block, and prints one row more than that. mmax below counts the
        // half-space too, hence n + 1.
        const int n = static_cast<int>(lines.size()) - 1;

        const std::string command =
            std::string(RAVLIN_FORTRAN_TEN_COLUMN_READER) + " lines.txt " + std::to_string(n);
        FILE *pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::vector<std::vector<float>> fortran;
        char buf[256];
        while (std::fgets(buf, sizeof buf, pipe)) {
            std::vector<float> row(6);
            // All six numbers must convert, so a row that is cut short or filled with asterisks
            // stops the test instead of leaving zeros to compare.
            ASSERT_EQ(std::sscanf(buf, "%f%f%f%f%f%f", &row[0], &row[1], &row[2], &row[3], &row[4], &row[5]), 6) << buf;
            fortran.push_back(row);
        }
        ASSERT_EQ(pclose(pipe), 0);
        // The row count is settled before fortran[i] is indexed below.
        ASSERT_EQ(fortran.size(), lines.size());

        ASSERT_EQ(f2cio::open(41, "block.txt", f2cio::Status::Old), 0);
        structure_pass::LayeredStructure s{};
        s.mmax = n + 1;
        ASSERT_EQ(attenuation::readTenColumnLayers(41, s), 0);
        f2cio::close(41);
        for (int i = 0; i <= n; ++i) {
            // The values are listed in column order, in which the program prints its rows. They
            // are compared for exact equality, so the printed digits must be enough to give back
            // the same float.
            const std::vector<float> ours = {s.d[i], s.a[i], s.qa[i], s.b[i], s.qb[i], s.rho[i]};
            EXPECT_EQ(ours, fortran[i]) << "line \"" << lines[i] << "\"";
        }
    }
#endif
}
