// The attenuation input (line array, qjwq.inp), the inversion input
// torvix.inp (also as the inversion reads it), the structure block and
// paldin.inp.
#include <ravlin/CalcOrbit.h>
#include <ravlin/Models.h>

#include "TestSupport.h"
#include "inversion_input.h"

#include <f2cio/f2cio.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using ravtest::readFile;
using ravtest::readLines;

// Builds one attenuation record from its seven values. The wave letter decides which columns the
// record fills later: 'l' goes to the Lmod and Lcmp pair and 'r' to the Rmod and Rcmp pair of a
// recorder line. Points of 0 marks a record outside the period grid.
AttRecord record(char wave, int component, long points, float tmin, float tmax, float distance,
                 float azimuth)
{
    AttRecord r;
    r.Wave = wave;
    r.Component = component;
    r.Points = points;
    r.Minimum_Period = tmin;
    r.Maximum_Period = tmax;
    r.Distance = distance;
    r.Azimuth = azimuth;
    return r;
}

// KIEV:1 with a radial (code 2) and a transverse (code 3) record in list
// order, OBN:2 with a vertical record; project grid 50 s to 240 s, kmax 10.
std::vector<AttPair> twoPairs()
{
    // Both records share distance 1234.5 and azimuth 123.4 degrees, so they merge into one
    // recorder line, "  1234.5  2.1537    1    3    1    2": mode 1 with component 3 for the 'l'
    // record, then mode 1 with component 2 for the 'r' record.
    AttPair kiev;
    kiev.Orbit = "1";
    kiev.Records = {record('r', 2, 8, 60.0f, 200.0f, 1234.5f, 123.4f),
                    record('l', 3, 10, 50.0f, 240.0f, 1234.5f, 123.4f)};
    // With only an 'r' record, this pair leaves the Lmod and Lcmp columns at 0. Its azimuth of 321
    // degrees is written as 5.6025 radians.
    AttPair obn;
    obn.Orbit = "2";
    obn.Records = {record('r', 1, 5, 80.0f, 150.0f, 2345.6f, 321.0f)};
    return {kiev, obn};
}

// Turns rows of numbers into the parallel arrays of a Model. A row of four is thickness, P
// velocity, S velocity and density; a row of three is the half-space and has no thickness. The
// caller puts the half-space last, and it is included in Count.
Model model(const char *name, std::vector<std::vector<float>> layers)
{
    Model m;
    m.Name = name;
    m.Count = static_cast<int>(layers.size());
    for (const auto &l : layers) {
        // The row length alone picks the layout. For {8.1, 4.5, 3.3} the indices shift down by
        // one, giving P 8.1, S 4.5 and density 3.3 with thickness -1; for {10, 5.8, 3.2, 2.6} the
        // first number is the thickness 10.
        const bool half = l.size() == 3;
        m.Thickness.push_back(half ? -1.0f : l[0]);
        m.P_Velocity.push_back(l[half ? 0 : 1]);
        m.S_Velocity.push_back(l[half ? 1 : 2]);
        m.Density.push_back(l[half ? 2 : 3]);
    }
    // Depth is only given the same length as the other arrays here; its values stay 0 and are not
    // summed from the thicknesses.
    m.Depth.assign(m.Thickness.size(), 0.0f);
    return m;
}

// Two models whose top layers differ on purpose: the first S velocity is 3.2 in src.mod and 0 in
// ARU.mod, which are the two ways the c1 line of a structure block is chosen. The lower-case
// "src.mod" is looked up as "SRC", so the tests also rely on names matching without regard to
// case.
CSet_Models modelSet()
{
    CSet_Models set(2);
    set.Models[0] = model("src.mod", {{10, 5.8f, 3.2f, 2.6f}, {20, 6.5f, 3.7f, 2.9f}, {8.1f, 4.5f, 3.3f}});
    set.Models[1] = model("ARU.mod", {{3, 1.45f, 0.0f, 1.02f}, {30, 6.0f, 3.5f, 2.7f}, {8.0f, 4.4f, 3.3f}});
    return set;
}

// The result keeps a pointer to the given set, not a copy. The set must outlive it, and a model
// renamed later is seen through it, which the paldin test uses. Initial strike, slip and angle,
// the angle step and the event depth are not assigned here and keep the defaults of CalcFileInput.
CalcFileInput projectValues(const CSet_Models &set)
{
    CalcFileInput in;
    in.Kmax = 10;
    in.Tmin = 50.0f;
    in.Tmax = 240.0f;
    in.Initial_Depth = 0.0f;
    in.Depth_Step = 1.0f;
    in.Amount_of_Depth_Step = 20;
    in.Initial_Dip = 15.0f;
    in.Dip_Step = 15.0f;
    in.Amount_of_Dip_Step = 6;
    in.Strik_Step = 15.0f;
    in.Amount_of_Strik_Step = 12;
    in.Slip_Step = 15.0f;
    in.Amount_of_Slip_Step = 12;
    in.Amount_of_Angle_Step = 1;
    in.Source_Model = "SRC";
    // Each entry is a model followed by a station, in the order of the pairs from twoPairs. Both
    // stations use ARU, so they share one structure, number 2, after the source region.
    in.Model_Station = {"ARU    KIEV", "ARU    OBN"};
    in.Models = &set;
    return in;
}

class CalcFilesTest : public ::testing::Test {
protected:
    // Tests open files such as "qjwq.inp" by bare name and compare with paths under this
    // directory, so it has to live as long as the test body.
    ravtest::TempDir dir;
    char message[CALC_MESSAGE_SIZE] = "";
    std::vector<std::string> lines;
};

TEST_F(CalcFilesTest, GridLineAndBandsOfTheProjectGrid)
{
    // The step is (2 pi/50 - 2 pi/240)/9 = (0.12566 - 0.02618)/9 = 0.01105, the dw of the grid
    // line. A band reaches half a step beyond its periods. For the whole grid that is 0.12566 +
    // 0.00553 = 0.1312 at the top and 0.02618 - 0.00553 = 0.0207 at the bottom.
    ASSERT_EQ(Build_Att_Lines(10, 50.0f, 240.0f, twoPairs(), lines, message), 0) << message;
    ASSERT_EQ(static_cast<int>(lines.size()), 103);
    EXPECT_EQ(lines[3], "kstr= 1  kmax= 10  wmax=.12566  dw  =.01105  maxLmodes= 1  maxRmodes= 1");
    EXPECT_EQ(lines[6], " .1312 .0207");
    EXPECT_EQ(lines[9], " .1312 .0207");
    EXPECT_EQ(lines[10], "");
}

// Checks the two number fields that have no room for a leading zero: FormatF7 with five decimals
// and FormatF6 with four. Both accept values from 0 up to where rounding would reach 1, and report
// by their result whether the value fitted.
TEST_F(CalcFilesTest, ShortFields)
{
    struct Case {
        float value;
        const char *f7;
        const char *f6; // "" when the value does not fit
    };
    // 0.99996 separates the two widths: five decimals keep it as .99996, while four would round it
    // to 1.0000, which does not fit. The last case is 0/0, a NaN, which both refuse.
    for (const Case &c : {Case{0.02506f, ".02506", ".0251"}, Case{0.026f, ".02600", ".0260"},
                          Case{0.0f, ".00000", ".0000"}, Case{0.99996f, ".99996", ""},
                          Case{1.0f, "", ""}, Case{-0.001f, "", ""}, Case{0.0f / 0.0f, "", ""}}) {
        SCOPED_TRACE(c.value);
        std::string f7, f6;
        // The strings are new for each case, so a refused value has to leave the text empty as
        // well as return false.
        EXPECT_EQ(FormatF7(c.value, f7), *c.f7 != '\0');
        EXPECT_EQ(f7, c.f7);
        EXPECT_EQ(FormatF6(c.value, f6), *c.f6 != '\0');
        EXPECT_EQ(f6, c.f6);
    }
}

// Each case sends a different quantity out of range, and the message has to quote exactly that
// number. A refusal gives code 5.
TEST_F(CalcFilesTest, ValuesOutsideTheShortFieldsAreRefused)
{
    struct Case {
        long kmax;
        float tmin, tmax, pairTmin;
        const char *text;
    };
    // In order: the top frequency 2 pi/6 = 1.047197; a bottom edge of 0.02618 - 0.60214/2 =
    // -0.274889, because two points make the step the whole range; an infinite step, because one
    // point divides by kmax - 1 = 0; and a record's upper edge of 2 pi/6.2 + 0.00553 = 1.018944
    // although the grid itself fits.
    for (const Case &c :
         {Case{10, 6.0f, 240.0f, 60.0f, "Error: angular frequency 1.047197 cannot be written to qjwq.inp"},
          Case{2, 10.0f, 240.0f, 60.0f, "Error: angular frequency -0.274889 cannot be written to qjwq.inp"},
          Case{1, 50.0f, 240.0f, 60.0f, "Error: angular frequency inf cannot be written to qjwq.inp"},
          Case{10, 50.0f, 240.0f, 6.2f, "Error: angular frequency 1.018944 cannot be written to qjwq.inp"}}) {
        SCOPED_TRACE(c.text);
        std::vector<AttPair> pairs = twoPairs();
        pairs[0].Records[0].Minimum_Period = c.pairTmin;
        // The marker line shows that a failed build leaves the caller's lines alone, so a caller
        // never holds half of a new input.
        lines.assign(1, "untouched");
        EXPECT_EQ(Build_Att_Lines(c.kmax, c.tmin, c.tmax, pairs, lines, message), 5);
        EXPECT_STREQ(message, c.text);
        EXPECT_EQ(lines, std::vector<std::string>(1, "untouched"));
    }
}

// The limits the grid check names are the closed forms of the grid lines:
// with a margin of half the step dw = (2 pi/Tmin - 2 pi/Tmax)/(k - 1) the
// bottom 2 pi/Tmax - dw/2 stays at or above 0 while Tmax < (2k - 1) Tmin,
// and the top 2 pi/Tmin + dw/2 stays below 0.99995 while
// Tmin > 2 pi (2k - 1) / (2 (k - 1) 0.99995 + 2 pi/Tmax); with a fixed
// margin m, Tmax < 2 pi/m and Tmin > 2 pi/(0.99995 - m).  Just inside a
// limit the grid passes, just outside it is refused naming the limit (the
// other end kept well inside its own limit).
TEST_F(CalcFilesTest, GridCheckNamesTheClosedFormLimits)
{
    // 0.99995 is where a field of four decimals starts to round up to 1.0000. It is the upper
    // limit for the band edges, not for the grid line, whose fields have five decimals.
    const double twoPi = 6.283185, top = 0.99995;
    struct Case {
        long k;
        float tmin, tmax;   // the other end; 0 for the one the limit is of
        float margin;
    };
    // A margin of 0 asks for half a step; a positive one is used as given. The first case has its
    // longest period at (2*13 - 1)*40 = 1000 s, so 999 s passes and 1001 s is refused. With the
    // margin 0.0003 the same grid reaches 2 pi/0.0003, about 20944 s.
    const Case cases[] = {{13, 40.0f, 0.0f, 0.0f},   {10, 50.0f, 0.0f, 0.0f},   {2, 30.0f, 0.0f, 0.0f},
                          {18, 100.0f, 0.0f, 0.0f},  {13, 0.0f, 150.0f, 0.0f},  {10, 0.0f, 100.0f, 0.0f},
                          {18, 0.0f, 200.0f, 0.0f},  {2, 0.0f, 15.0f, 0.0f},    {13, 40.0f, 0.0f, 0.0003f},
                          {13, 0.0f, 150.0f, 0.0003f}};
    for (const Case &c : cases) {
        // The end left at 0 in the table is the one under test; its period is filled in below from
        // the limit.
        const bool longest = c.tmax == 0.0f;
        const double k = static_cast<double>(c.k);
        double limit;
        if (longest)
            limit = c.margin > 0 ? twoPi / c.margin : (2 * k - 1) * c.tmin;
        else
            limit = c.margin > 0 ? twoPi / (top - c.margin) : twoPi * (2 * k - 1) / (2 * (k - 1) * top + twoPi / c.tmax);
        char expected[64];
        std::snprintf(expected, sizeof expected, "the %s usable period is %s %.3f s", longest ? "longest" : "shortest",
                      longest ? "below" : "above", limit);
        // The two factors move the period 0.1 percent to either side of the limit. Which side
        // passes depends on the end: the longest period has to be below its limit and the shortest
        // above it.
        for (const double f : {0.999, 1.001}) {
            const float t = static_cast<float>(limit * f);
            const bool inside = longest ? f < 1 : f > 1;
            SCOPED_TRACE(std::string(expected) + (inside ? ", inside" : ", outside"));
            const float tmin = longest ? c.tmin : t, tmax = longest ? t : c.tmax;
            // Clearing the message keeps the text of an earlier refusal from satisfying the search
            // in a later case.
            message[0] = '\0';
            EXPECT_EQ(Check_Grid_Lines(c.k, tmin, tmax, {}, c.margin, message, sizeof message), inside ? 0 : 5);
            if (!inside) {
                EXPECT_NE(std::string(message).find(expected), std::string::npos) << message;
            }
        }
    }
}

// A record's band beyond the inputs is refused by name, with its own limit
// 2 pi / (0.99995 - dw/2).
TEST_F(CalcFilesTest, GridCheckNamesTheRecordBeyondTheInputs)
{
    // Half of this step is 0.00553, which puts the limit at 6.283185/0.99442 = 6.318 s. The 6.2 s
    // of the second band is below it, the 60 s of the first far above.
    const double dw = (6.283185 / 50.0 - 6.283185 / 240.0) / 9;
    std::vector<DescriptionEntry> bands(2);
    bands[0] = {"KIEV:1:LHZ", 60.0f, 8, 200.0f};
    // The entry's order is name, shortest period, number of points, longest period, so the 10 in
    // the middle is a count and not a period.
    bands[1] = {"OBN:2:LHT", 6.2f, 10, 240.0f};
    ASSERT_EQ(Check_Grid_Lines(10, 50.0f, 240.0f, bands, 0.0f, message, sizeof message), 5);
    char limit[32];
    std::snprintf(limit, sizeof limit, "%.3f s", 6.283185 / (0.99995 - dw / 2));
    // Searching backwards from position 0 can only match at the start, so this tests that the
    // message begins with the record's name and its range.
    EXPECT_EQ(std::string(message).rfind("Error: Record 'OBN:2:LHT' (6.200 to 240.000 s)", 0), 0u) << message;
    EXPECT_NE(std::string(message).find(std::string("its shortest usable period is above ") + limit), std::string::npos)
        << message;
    bands[1].Points = 0;   // a record outside the grid writes 0 and 0
    EXPECT_EQ(Check_Grid_Lines(10, 50.0f, 240.0f, bands, 0.0f, message, sizeof message), 0) << message;
}

// The check passes exactly the grids whose attenuation input can be
// written, across both limits.
TEST_F(CalcFilesTest, GridCheckAgreesWithTheWrittenInput)
{
    int refused = 0, written = 0;
    for (int i = 0; i < 400; ++i) {
        // With 13 points and 40 s, tmax runs from 900 to about 1199 s across the limit of 25*40 =
        // 1000 s. With 150 s at the long end, tmin runs from 4 to 7.99 s across the limit of about
        // 6.534 s.
        const float tmax = 900.0f + 0.75f * static_cast<float>(i), tmin = 4.0f + 0.01f * static_cast<float>(i);
        for (const auto &range : {std::make_pair(40.0f, tmax), std::make_pair(tmin, 150.0f)}) {
            AttPair pair;
            pair.Orbit = "1";
            pair.Records = {record('r', 1, 13, range.first, range.second, 1000.0f, 10.0f)};
            // The band repeats the record's own periods and count, so both functions judge the
            // same grid and the same record.
            const std::vector<DescriptionEntry> bands{{"A:1:LHZ", range.first, 13, range.second}};
            const int check = Check_Grid_Lines(13, range.first, range.second, bands, 0.0f, message, sizeof message);
            const int build = Build_Att_Lines(13, range.first, range.second, {pair}, lines, message);
            SCOPED_TRACE(std::to_string(range.first) + " to " + std::to_string(range.second));
            EXPECT_EQ(check, build);
            (check == 0 ? written : refused)++;
        }
    }
    // Both outcomes have to occur often. Otherwise the comparison would also hold for two
    // functions that always accept or always refuse.
    EXPECT_GT(refused, 100);
    EXPECT_GT(written, 100);
}

// One pair has only an 'l' record and the other an 'r' record without points. Together they show
// which recorder columns each wave fills and what a record outside the grid writes.
TEST_F(CalcFilesTest, RecorderValuesByWave)
{
    AttPair love;
    love.Orbit = "3";
    love.Records = {record('l', 2, 10, 50.0f, 240.0f, 100.0f, 90.0f)};
    AttPair none;
    none.Orbit = "1";
    none.Records = {record('r', 3, 0, 50.0f, 240.0f, 100.0f, 90.0f)};
    ASSERT_EQ(Build_Att_Lines(10, 50.0f, 240.0f, {love, none}, lines, message), 0) << message;
    // The numbers after the azimuth are Lmod, Lcmp, Rmod, Rcmp and the structure number. An 'l'
    // record of component 2 gives 1 2 0 0, and an 'r' record without points gives 0 0 1 3: its
    // mode count falls to 0 somewhere else than expected, since the columns read 0 0 1 3 as
    // written. The text after the @ is the orbit of the pair.
    EXPECT_EQ(lines[AttRecorderLine(0)], "   100.0  1.5708    1    2    0    0    1 @3");
    EXPECT_EQ(lines[AttRecorderLine(1)], "   100.0  1.5708    0    0    1    3    1 @1");
    // The first pair has the same band edges as the whole grid. The second has no points, so its
    // edges are written as 0 and not computed from its periods.
    EXPECT_EQ(lines[AttBandLine(0, 2)], " .1312 .0207                         .0000 .0000");
    EXPECT_EQ(lines[AttBandLine(1, 2)], " .0000 .0000                         .0000 .0000");
}

TEST_F(CalcFilesTest, QjwqGoldenForEachPair)
{
    // The lines are built once for both pairs, and Write_Qjwq picks out the one it is asked for.
    // Writing pair 1 after pair 0 to the same name also shows that the earlier file is replaced
    // completely.
    ASSERT_EQ(Build_Att_Lines(10, 50.0f, 240.0f, twoPairs(), lines, message), 0) << message;
    for (int p : {0, 1}) {
        SCOPED_TRACE(p);
        ASSERT_EQ(Write_Qjwq("qjwq.inp", lines, p, message), 0) << message;
        EXPECT_EQ(readFile("qjwq.inp"),
                  readFile(ravtest::dataPath(p == 0 ? "calc/qjwq_kiev.inp" : "calc/qjwq_obn.inp")));
    }
    // A file that cannot be opened gives code 22, the number repeated in the message, followed by
    // the path as passed and the system's reason.
    EXPECT_EQ(Write_Qjwq("no/such/dir/qjwq.inp", lines, 0, message), 22);
    EXPECT_EQ(std::string(message),
              "Fatal Error: RveCalcw: Cannot open file (r:22) no/such/dir/qjwq.inp: No such file or directory");
}

// The reader takes these values by column, so a field that shifts by one place is misread even
// though the line still looks right. The positions are therefore tested apart from the golden
// files.
TEST_F(CalcFilesTest, QjwqFixedColumnsAsTheAttenuationProgramReadsThem)
{
    ASSERT_EQ(Build_Att_Lines(10, 50.0f, 240.0f, twoPairs(), lines, message), 0) << message;
    ASSERT_EQ(Write_Qjwq("qjwq.inp", lines, 0, message), 0) << message;
    // Each line has a fixed place in the file: the grid line is number 3, the structure starts
    // near 12 and the recorders near 86. An inserted line would move everything after it.
    const std::vector<std::string> f = readLines("qjwq.inp");
    ASSERT_EQ(f.size(), 103u);
    // Grid line: kstr i2 after 5 columns, kmax i3 after 7, wmax and dw six
    // columns after 7 each.
    EXPECT_EQ(f[3].substr(5, 2), " 1");
    EXPECT_EQ(f[3].substr(14, 3), " 10");
    // The text is compared as a number with its five written decimals, not with the unrounded 2
    // pi/50.
    EXPECT_EQ(std::stod(f[3].substr(24, 6)), 0.12566);
    EXPECT_EQ(std::stod(f[3].substr(37, 6)), 0.01105);
    EXPECT_EQ(f[12].substr(6, 3), " 65");                // layer count of the structure
    // The file announces two recorders for one pair. The first carries the pair's modes and
    // components; the second repeats its distance and azimuth with zeros in those columns.
    EXPECT_EQ(f[86].substr(0, 3), "  2");                // recorders
    EXPECT_EQ(f[88], "  1234.5  2.1537    1    3    1    2    1");
    EXPECT_EQ(f[92], "  1234.5  2.1537    0    0    0    0    1");
    EXPECT_EQ(f[101][34], '1');                          // flag digit
}

// The whole file is compared with a stored one, so a change of any spacing or number format shows
// up here.
TEST_F(CalcFilesTest, TorvixGolden)
{
    const CSet_Models set = modelSet();
    ASSERT_EQ(Build_Att_Lines(10, 50.0f, 240.0f, twoPairs(), lines, message), 0) << message;
    ravtest::StderrCapture err;
    // The strings "ARU KIEV:1" and "ARU OBN:2" follow the order of the pairs in the lines.
    ASSERT_EQ(Prepare_Torvix(projectValues(set), lines, {"ARU KIEV:1", "ARU OBN:2"}, message), 0)
        << message;
    // Stopping the capture returns what was printed. The text shows the file name made from the
    // source model by adding ".mod"; the set holds "src.mod", so the lookup ignores case.
    EXPECT_EQ(err.stop(), "RavlinCmdWindow::Prepare_Torvix\n"
                          "Source Model 'SRC' Model File Name 'SRC.mod'\n");
    EXPECT_EQ(readFile("torvix.inp"), readFile(ravtest::dataPath("calc/torvix.inp")));
}

// PlanStructures works from the list of models and stations alone. Structure 1 is the source
// region, so stations with a model of their own are numbered from 2, and stations with the same
// model share a number.
TEST_F(CalcFilesTest, StructureCountAndNumbers)
{
    struct Case {
        std::vector<std::string> list;
        int kstr;
        std::vector<int> numbers;
        std::vector<std::string> written;
    };
    // A leading "000" means the source structure: both such stations get number 1 and only X is
    // written, giving a count of 2. "3Smac" gives each station its own structure, named by the
    // station with an @. The empty list still counts 2, although it has no structure to write.
    const std::vector<Case> cases = {
        {{"ARU     ARU", "KIEV    KIEV", "OBN     OBN"}, 4, {2, 3, 4}, {"ARU", "KIEV", "OBN"}},
        {{"3Smac    KIEV", "3Smac    OBN"}, 3, {2, 3}, {"KIEV@", "OBN@"}},
        {{"000    ARU", "000    KIEV", "X      OBN"}, 2, {1, 1, 2}, {"X"}},
        {{"ARU    KIEV", "ARU    OBN"}, 2, {2, 2}, {"ARU"}},
        {{}, 2, {}, {}},
        // "000" after another model is a structure of its own.
        {{"ARU    ARU", "000    KIEV"}, 3, {2, 3}, {"ARU", "000"}},
        {{"ARU000 KIEV"}, 2, {2}, {"ARU000"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list.empty() ? std::string("empty") : c.list[0] + " / " + c.list.back());
        // Kstr is the count for the grid line, Numbers has one entry for each list entry, and
        // Written names the station structures in file order.
        const StructurePlan plan = PlanStructures(c.list);
        EXPECT_EQ(plan.Kstr, c.kstr);
        EXPECT_EQ(plan.Numbers, c.numbers);
        EXPECT_EQ(plan.Written, c.written);
    }
}

// The inversion reads kstr structures from torvix.inp: the count on the
// grid line is the number of structure blocks in the file, and no station
// refers to a structure beyond it, whatever the order of the list.
TEST_F(CalcFilesTest, TorvixStructureCountMatchesTheStructuresWritten)
{
    // Four models let the lists below mix "000", ARU and OBN in different orders without a failed
    // lookup.
    CSet_Models set(4);
    set.Models[0] = model("src.mod", {{10, 5.8f, 3.2f, 2.6f}, {8.1f, 4.5f, 3.3f}});
    set.Models[1] = model("ARU.mod", {{3, 1.45f, 0.0f, 1.02f}, {8.0f, 4.4f, 3.3f}});
    set.Models[2] = model("000.mod", {{20, 6.5f, 3.7f, 2.9f}, {8.1f, 4.5f, 3.3f}});
    set.Models[3] = model("OBN.mod", {{15, 6.1f, 3.5f, 2.8f}, {8.2f, 4.6f, 3.4f}});
    // The lists differ in where "000" stands: before another model, after one, alone, and in
    // between. A leading "000" is shared with the source region, while a later one becomes a block
    // of its own, so a count taken only from the distinct names would be wrong for one of them.
    const std::vector<std::vector<std::string>> lists = {
        {"000    KIEV", "ARU    OBN"},
        {"ARU    KIEV", "000    OBN"},
        {"ARU    KIEV", "OBN    OBN"},
        {"000    KIEV", "000    OBN"},
        {"OBN    KIEV", "000    OBN", "ARU    ARU"},
    };
    for (const std::vector<std::string> &list : lists) {
        SCOPED_TRACE(list[0] + " / " + list[1]);
        CalcFileInput in = projectValues(set);
        in.Model_Station = list;
        lines.clear();
        ASSERT_EQ(Build_Att_Lines(10, 50.0f, 240.0f, twoPairs(), lines, message), 0) << message;
        ravtest::StderrCapture err;
        ASSERT_EQ(Prepare_Torvix(in, lines, {"x KIEV:1", "x OBN:2"}, message), 0) << message;
        // The capture is ended inside the loop, so each list has its own and the failure messages
        // below reach the real error output.
        err.stop();
        const std::vector<std::string> f = readLines("torvix.inp");
        ASSERT_GT(f.size(), 3u);
        // The count is read from the two columns after "kstr=", and the blocks are then counted
        // independently by their title lines.
        const int kstr = std::atoi(f[3].substr(5, 2).c_str());
        int blocks = 0;
        for (const std::string &line : f)
            if (line.rfind("Source region - ", 0) == 0 || line.rfind("Station ", 0) == 0)
                ++blocks;
        EXPECT_EQ(kstr, blocks);
        const StructurePlan plan = PlanStructures(list);
        // A number above kstr would send the inversion to a structure that the file does not
        // contain. It may be lower, as when stations share a structure or use the source's.
        for (int number : plan.Numbers)
            EXPECT_LE(number, kstr);
    }
}

// The station structures are the two of the name; with the source region the grid line counts
// three. "3Smac" is not itself a model in the set: the source is found as "000@.mod" and each
// station under its own name with an @.
TEST_F(CalcFilesTest, TorvixWithThreeSmacStationsCountsTwoStructures)
{
    CSet_Models set(3);
    set.Models[0] = model("000@.mod", {{10, 5.8f, 3.2f, 2.6f}, {8.1f, 4.5f, 3.3f}});
    set.Models[1] = model("KIEV@.mod", {{10, 5.8f, 3.2f, 2.6f}, {8.1f, 4.5f, 3.3f}});
    set.Models[2] = model("OBN@.mod", {{10, 5.8f, 3.2f, 2.6f}, {8.1f, 4.5f, 3.3f}});
    CalcFileInput in = projectValues(set);
    in.Source_Model = "3Smac";
    in.Model_Station = {"3Smac    KIEV", "3Smac    OBN"};
    ASSERT_EQ(Build_Att_Lines(10, 50.0f, 240.0f, twoPairs(), lines, message), 0) << message;
    ravtest::StderrCapture err;
    ASSERT_EQ(Prepare_Torvix(in, lines, {"KIEV@ KIEV:1", "OBN@ OBN:2"}, message), 0) << message;
    err.stop();
    const std::vector<std::string> f = readLines("torvix.inp");
    EXPECT_EQ(f[3].substr(0, 7), "kstr= 3");
    const std::string text = readFile("torvix.inp");
    // Searching with the line breaks on both sides keeps a title from matching as part of a longer
    // line.
    EXPECT_NE(text.find("\nSource region - 000@.mod\n"), std::string::npos);
    EXPECT_NE(text.find("\nStation KIEV@\n"), std::string::npos);
    EXPECT_NE(text.find("\nStation OBN@\n"), std::string::npos);
    EXPECT_NE(text.find("    1    2    2    1        0.0\n"), std::string::npos); // KIEV: nstr 2
    EXPECT_NE(text.find("    1    1    3    2        0.0\n"), std::string::npos); // OBN: nstr 3
}

// Every failure here gives code 5, so callers can tell a missing model from a file that cannot be
// written only by the texts.
TEST_F(CalcFilesTest, MissingModelsAndUnwritableFile)
{
    const CSet_Models set = modelSet();
    ASSERT_EQ(Build_Att_Lines(10, 50.0f, 240.0f, twoPairs(), lines, message), 0) << message;
    struct Case {
        const char *source;
        std::vector<std::string> list;
        const char *text;
    };
    // The first case fails on a station's model and the second on the source's. The third lists
    // one model for two pairs, so the second station, OBN, is the one reported. The backslashes
    // between the question marks prevent trigraphs: two question marks before a quote could
    // otherwise be replaced by a single character.
    for (const Case &c :
         {Case{"SRC", {"ARU    KIEV", "?\?\?\?   OBN"},
               "Fatal Error:(Prepare_Torvix) Model '?\?\?\?' of station 'OBN' is not in MODELS"},
          Case{"000", {"ARU    KIEV", "ARU    OBN"},
               "Fatal Error:(Prepare_Torvix) Model '000' of station 'Source region' is not in MODELS"},
          Case{"SRC", {"ARU    KIEV"},
               "Fatal Error:(Prepare_Torvix) Model 'ARU' of station 'OBN' is not in MODELS"}}) {
        SCOPED_TRACE(c.text);
        CalcFileInput in = projectValues(set);
        in.Source_Model = c.source;
        in.Model_Station = c.list;
        ravtest::StderrCapture err;
        // Starting from a non-empty text shows that a failure which has nothing to do with the
        // file empties this output and does not leave an old reason in it.
        std::string fileFailure = "not cleared";
        EXPECT_EQ(Prepare_Torvix(in, lines, {"ARU KIEV:1", "ARU OBN:2"}, message, &fileFailure), 5);
        EXPECT_NE(err.stop().find(std::string(c.text) + "\n"), std::string::npos);
        EXPECT_STREQ(message, c.text);
        EXPECT_EQ(fileFailure, "");
        // No torvix.inp is left behind when a model is missing, so a later step cannot pick up an
        // incomplete one.
        EXPECT_FALSE(ravtest::fileExists("torvix.inp"));
    }
    CalcFileInput in = projectValues(set);
    // The models are all present here, so the call gets as far as opening the file and fails
    // there.
    in.Directory = "no/such/dir";
    ravtest::StderrCapture err;
    std::string fileFailure;
    EXPECT_EQ(Prepare_Torvix(in, lines, {"ARU KIEV:1", "ARU OBN:2"}, message, &fileFailure), 5);
    err.stop();
    // The message names the file once, then the reason; the failure alone
    // (for texts that do not name the file) has the whole path.
    EXPECT_EQ(std::string(message),
              "Fatal Error:(Prepare_Torvix) Cannot open file  no/such/dir/torvix.inp: No such file or directory");
    EXPECT_EQ(fileFailure,
              "cannot open '" + ravtest::currentDir() + "/no/such/dir/torvix.inp': No such file or directory");
}

// The block is written to an open stream that the caller closes. The result is 0 when the model
// was found and 1 when it was not.
TEST_F(CalcFilesTest, StructureBlockAndItsPhaseVelocity)
{
    const CSet_Models set = modelSet();
    struct Case {
        const char *name;
        const char *c1Line;
    };
    // 0.81 x 3.2 km/s; the first P velocity when the first S velocity is 0.
    for (const Case &c : {Case{"SRC.MOD", "c1  =  2.59  dc  =  0.01"},
                          Case{"aru.mod", "c1  =  1.45  dc  =  0.01"}}) {
        SCOPED_TRACE(c.name);
        std::FILE *f = std::fopen("block", "w");
        ASSERT_EQ(Write_structure(&set, c.name, f), 0);
        // The stream is closed before the file is read back, since buffered text might not have
        // reached it yet.
        std::fclose(f);
        const std::vector<std::string> b = readLines("block");
        ASSERT_EQ(b.size(), 7u);
        // The count of 3 includes the half-space.
        EXPECT_EQ(b[0], "mmax =  3  ndiv =  2");
        EXPECT_EQ(b[5], "fact=  4");
        EXPECT_EQ(b[6], c.c1Line);
    }
    // Opening for writing empties the block left by the loop, so the empty file at the end shows
    // that neither failed call wrote anything.
    std::FILE *f = std::fopen("block", "w");
    EXPECT_EQ(Write_structure(&set, "KIEV.mod", f), 1);
    EXPECT_EQ(Write_structure(static_cast<const CSet_Models *>(nullptr), "ARU.mod", f), 1);
    std::fclose(f);
    EXPECT_EQ(readFile("block"), "");
}

TEST_F(CalcFilesTest, PaldinInput)
{
    CSet_Models set = modelSet();
    // Prepare_Paldin takes its source structure from the model named "model.000" and not from
    // Source_Model, which is still "SRC" here. The title in the file turns the name round to
    // "000.MOD".
    set.Models[0].Name = "model.000";
    CalcFileInput in = projectValues(set);
    in.Event_Depth = 33.0f;
    ASSERT_EQ(Build_Att_Lines(10, 50.0f, 240.0f, twoPairs(), lines, message), 0) << message;
    ASSERT_EQ(Prepare_Paldin(in, lines, message), 0) << message;
    const std::vector<std::string> f = readLines("paldin.inp");
    EXPECT_EQ(f[0], "\t                        Input data for program PALDIN");
    // The lines were built with kstr 1 for the attenuation input. Here the count is 2: the source
    // region and the ARU structure that both stations share, which is why both recorder lines
    // below have nstr 2.
    EXPECT_EQ(f[3], "kstr= 2  kmax= 10  wmax=.12566  dw  =.01105  maxLmodes= 1  maxRmodes= 1");
    EXPECT_EQ(f[11], "z0 = 33.00 - depth of the source");
    EXPECT_EQ(f[13], "Source region - 000.MOD");
    const std::string text = readFile("paldin.inp");
    EXPECT_NE(text.find("\n   dist      fi   Lmod Lcmp Rmod Rcmp nstr take-off P-sgn\n"
                        "  1234.5  2.1537    1    3    1    2    2   0.0000    0.0\n"
                        "  2345.6  5.6025    0    0    1    1    2   0.0000    0.0\n"),
              std::string::npos);
    EXPECT_EQ(f.back(), "0.43e28  0     -  m0, im0 - if im0=1 then m0 will be recalculated");

    // The input holds a pointer to this set, so renaming the model is enough to make the next call
    // miss it.
    set.Models[0].Name = "src.mod";
    ravtest::StderrCapture err;
    EXPECT_EQ(Prepare_Paldin(in, lines, message), 5);
    err.stop();
    EXPECT_STREQ(message,
                 "Fatal Error:(Prepare_Paldin) Model 'model.000' of station 'Source region' is not in MODELS");
}

// The grid of trial source parameters through "torvix.inp": what the
// project writes (CalcFileInput, Prepare_Torvix) is what the inversion reads
// (loadInversionInput).  The two sides keep their own descriptions of the
// grid; this is where they must agree.
TEST(TorvixRoundTrip, TheInversionReadsTheGridTheProjectWrote)
{
    // This test has no fixture, so it makes its own directory; torvix.inp is written and read
    // there by bare name.
    ravtest::TempDir dir;
    char message[CALC_MESSAGE_SIZE] = "";
    std::vector<std::string> lines;
    const CSet_Models set = modelSet();
    ASSERT_EQ(Build_Att_Lines(10, 50.0f, 240.0f, twoPairs(), lines, message), 0) << message;

    // Values unlike the defaults and unlike one another, within the
    // inversion's limits (6 dips, 12 strikes and slips).
    CalcFileInput in = projectValues(set);
    // The starts and steps end in .5, so they are exact both in binary and with one decimal, and a
    // difference after the round trip is not a matter of rounding. Because they all differ, two
    // swapped fields would be noticed.
    in.Initial_Depth = 7.5f;
    in.Depth_Step = 2.5f;
    in.Amount_of_Depth_Step = 9;
    in.Initial_Dip = 12.5f;
    in.Dip_Step = 17.5f;
    in.Amount_of_Dip_Step = 5;
    in.Initial_Strik = 3.5f;
    in.Strik_Step = 29.5f;
    in.Amount_of_Strik_Step = 11;
    in.Initial_Slip = 4.5f;
    in.Slip_Step = 31.5f;
    in.Amount_of_Slip_Step = 10;
    in.Initial_Angle = 6.5f;
    in.Angle_Step = 8.5f;
    in.Amount_of_Angle_Step = 3;
    ravtest::StderrCapture quiet;
    ASSERT_EQ(Prepare_Torvix(in, lines, {"ARU KIEV:1", "ARU OBN:2"}, message), 0) << message;
    // The capture ends before the inversion reads, so its own messages are not swallowed.
    quiet.stop();

    std::unique_ptr<inversion::InversionInput> read(new inversion::InversionInput);
    std::unique_ptr<inversion::EquationSystem> eqs(new inversion::EquationSystem);
    char msg[80];
    ASSERT_EQ(inversion::loadInversionInput(*read, *eqs, inversion::ReadOptions(), msg), 0)
        << f2cio::messageText(msg);
    f2cio::close(2);

    // The inversion holds the slip as 180 - start with the step negated,
    // and the angle between moment tensor and double couple in radians
    // (its own 2 pi, 6.283184).
    const float toRadians = 6.283184f / 360.0f;
    const inversion::SearchGrid &g = read->grid;
    EXPECT_FLOAT_EQ(g.z00, in.Initial_Depth);
    EXPECT_FLOAT_EQ(g.dz, in.Depth_Step);
    EXPECT_EQ(g.nz, in.Amount_of_Depth_Step);
    EXPECT_FLOAT_EQ(g.dip0, in.Initial_Dip);
    EXPECT_FLOAT_EQ(g.ddip, in.Dip_Step);
    EXPECT_EQ(g.ndip, in.Amount_of_Dip_Step);
    EXPECT_FLOAT_EQ(g.strik0, in.Initial_Strik);
    EXPECT_FLOAT_EQ(g.dstrik, in.Strik_Step);
    EXPECT_EQ(g.nstrik, in.Amount_of_Strik_Step);
    // With a start of 4.5 and a step of 31.5 the inversion begins at 175.5 and goes down by 31.5.
    // Both changes belong together: turning only the start or only the sign would search other
    // slips than the project asked for.
    EXPECT_FLOAT_EQ(g.slip0, 180.0f - in.Initial_Slip);
    EXPECT_FLOAT_EQ(g.dslip, -in.Slip_Step);
    EXPECT_EQ(g.nslip, in.Amount_of_Slip_Step);
    // 6.5 degrees become about 0.11345 and the step of 8.5 degrees about 0.14835. The comparison
    // uses the reader's own value of 2 pi, so that its last digit does not count as an error.
    EXPECT_FLOAT_EQ(g.ang_dc_0, in.Initial_Angle * toRadians);
    EXPECT_FLOAT_EQ(g.d_ang_dc, in.Angle_Step * toRadians);
    EXPECT_EQ(g.n_ang_dc, in.Amount_of_Angle_Step);
    // And the frequency grid: kmax points from 2 pi / Tmin down.
    EXPECT_EQ(read->iwmax, in.Kmax);
    // The frequency passes through a field of five decimals: 0.125664 is written as .12566. The
    // tolerance of 1e-5 covers that rounding, which is at most half as large.
    EXPECT_NEAR(read->wmax, 6.283185f / in.Tmin, 1e-5f);
}

} // namespace
