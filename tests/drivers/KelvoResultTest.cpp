// The inversion driver and the results driver with stand-in routines.
#include "DriverProject.h"
#include "FakeRoutines.h"
#include "TestSupport.h"

#include <ravlin/Drivers.h>
#include <ravlin/Models.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ravtest::writeFile;

// Every notice about an error code of the inversion begins with these two lines.
const char *const HEAD = "Info : Kelvo Program: \nFatal Error:\n";

// Sets up by hand just the parts of the project state that KelvoCalc uses, without a database. The
// inversion is replaced by a fake routine that returns a scripted error and records its arguments.
class KelvoCalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakes::install();
        // KelvoCalc enters this directory but does not create it; the test with Q.RVL relies on
        // that.
        ravtest::makeDirs(kelvo);
        std::snprintf(state.Working_directory, sizeof state.Working_directory, "%s", dir.path().c_str());
        std::snprintf(state.Result_Directory, sizeof state.Result_Directory, "%s", (dir.path() + "/P.RVL").c_str());
        // Stations are numbered by station-orbit pair and not by entry: the two KIEV:1 records
        // share number 1, so OBN:2 is number 2 although it stands third.
        for (const char *entry : {"KIEV:1:LHT   50.000   8  200.000", "KIEV:1:LHZ   50.000   8  200.000",
                                  "OBN:2:LHZ    50.000   8  200.000"})
            state.Min_Max_Discretization_List.append(entry);
        // The models of the source region and the stations, as the scan of
        // MODELS found them: KIEV's model file written in lower case.
        std::snprintf(state.Source_Models, sizeof state.Source_Models, "000");
        // The model comes first, then the station. The 3SMAC entry of OBN leads to a model named
        // after the station, OBN@.
        for (const char *entry : {"ARU      KIEV", "3Smac    OBN"})
            state.Model_Equivalence_Station_List.append(entry);
        // The set is given the number of models and one string with the directory and the file
        // names. The lower-case aru.mod must still be found for the model ARU, and the notices
        // must show the file's own spelling.
        state.Model_Set.reset(new _MLTM(3, (models + " 000.mod aru.mod OBN@.mod ").c_str()));
        // The values differ from each other, so that two arguments passed in the wrong order would
        // show in the recorded call.
        state.PT_axes = -1;
        state.PT_azimuth = 35.0f;
        state.PT_deviation = 20.0f;
        state.PT_minimum_Tension_Compression = 1.5f;
        state.Definition_Polary_Variant = 1;
        state.Value_Polary_Minimum = 0.2f;
    }

    // Back in the working directory, Compute released and "Ready"; Results
    // made available only after a run that went through.
    void expectFinished(bool succeeded)
    {
        EXPECT_EQ(ravtest::currentDir(), dir.path());
        // The whole list is compared, so an additional, missing or reordered control call also
        // fails.
        if (succeeded)
            EXPECT_EQ(state.controls, (std::vector<std::vector<int>>{{106, 2, 0}, {145, 1, 1}, {145, 2, 0}}));
        else
            EXPECT_EQ(state.controls, (std::vector<std::vector<int>>{{106, 2, 0}}));
        EXPECT_EQ(state.texts, (std::vector<std::pair<int, std::string>>{{115, "Ready"}}));
    }

    // Must stay declared before kelvo and models: members are initialised in declaration order,
    // and both build their paths from dir.
    ravtest::TempDir dir;
    std::string kelvo = dir.path() + "/P.RVL/KEL_VO";
    std::string models = dir.path() + "/MODELS";
    RecordingState state;
};

TEST_F(KelvoCalcTest, NoticesByErrorCode)
{
    struct Case {
        int err, station, wave;
        float period;
        const char *message;
        const char *listErr; // null: none
        std::string notice;
    };
    const std::string head = HEAD;
    // A failure of the modal routines names the model file of the pair.
    const std::string source = "Model file '" + models + "/000.mod' of the source region\n";
    const std::string kiev = "Model file '" + models + "/aru.mod' of station KIEV orbit 1\n";
    const std::string obn = "Model file '" + models + "/OBN@.mod' of station OBN orbit 2\n";
    // Station 0 means the source region, 1 is KIEV:1 and 2 is OBN:2; number 3 lies past the last
    // pair and is reported by its number. Wave 1 is Love, 2 is Rayleigh, and 7 gives "Bad iwave".
    // Only code 1 shows the period, code 3 takes its text from list.err instead of the message,
    // and code 4 names a model file only when a station is given.
    const Case cases[] = {
        {1, 0, 2, 25.0f, "Phase velocity for source structure can not be calculated!", nullptr,
         head + source +
             "Rayleigh wave\nPeriod =    25.00\nPhase velocity for source structure can not be calculated!\n"},
        {1, 2, 1, 120.5f, "Phase velocity can not be calculated!", nullptr,
         head + "Station   OBN:2\n" + obn + "Love wave\nPeriod =   120.50\nPhase velocity can not be calculated!\n"},
        {2, 1, 0, 0.0f, "Cut off from the list - too close to the epicenter antipode", nullptr,
         head + "Station   KIEV:1\nCut off from the list - too close to the epicenter antipode\n"},
        {2, 3, 0, 0.0f, "Cut off", nullptr, head + "Station   number 3 (not in the station list)\nCut off\n"},
        {3, 0, 7, 0.0f, "", "disper: no root\n  c = 4.5\n",
         head + "Source Model\n" + source + "Bad iwave\ndisper: no root\n  c = 4.5\n"},
        {3, 1, 2, 0.0f, "", "no root\n", head + "Station   KIEV:1\n" + kiev + "Rayleigh wave\nno root\n"},
        {4, 0, 0, 0.0f, "torvix.inp line 12: 47 structures, at most 46", nullptr,
         head + "torvix.inp line 12: 47 structures, at most 46\n"},
        {4, 2, 0, 0.0f, "Error: structure 2 with 120 layers exceeds the mode routines", nullptr,
         head + obn + "Error: structure 2 with 120 layers exceeds the mode routines\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.notice);
        fakes::install();
        // A null listErr means that the fake writes no list.err at all, which differs from writing
        // an empty one.
        fakes::kelvoScript = {c.err, c.station, c.wave, c.period, c.message, c.listErr != nullptr,
                              c.listErr ? c.listErr : ""};
        state.notices.clear();
        state.controls.clear();
        state.texts.clear();
        EXPECT_EQ(KelvoCalc(state), c.err);
        ASSERT_EQ(state.notices.size(), 1u);
        EXPECT_EQ(state.notices[0], c.notice);
        expectFinished(false);
        // The cases share one directory, so a listing left here could be read by a later case.
        std::remove((kelvo + "/list.err").c_str());
    }
}

TEST_F(KelvoCalcTest, SuccessRunsInKelVoWithTheProjectValues)
{
    EXPECT_EQ(KelvoCalc(state), 0);
    EXPECT_TRUE(state.notices.empty());
    expectFinished(true);
    ASSERT_EQ(fakes::kelvoCalls.size(), 1u);
    const fakes::KelvoCall &c = fakes::kelvoCalls[0];
    EXPECT_EQ(c.cwd, kelvo);
    EXPECT_EQ(c.PT_axes, -1);
    EXPECT_FLOAT_EQ(c.PT_azimuth, 35.0f);
    EXPECT_FLOAT_EQ(c.PT_deviation, 20.0f);
    EXPECT_FLOAT_EQ(c.PT_minimum, 1.5f);
    EXPECT_EQ(c.polvar, 1);
    EXPECT_FLOAT_EQ(c.polmin, 0.2f);
    // The length of the message buffer, passed beside it as Fortran expects for a character
    // argument.
    EXPECT_EQ(c.msg_len, 80);
}

TEST_F(KelvoCalcTest, ListingMissingLongOrDirectoryAbsent)
{
    // err 3 without "list.err": its notice, and no return to the working directory.
    fakes::kelvoScript.err = 3;
    EXPECT_EQ(KelvoCalc(state), 3);
    ASSERT_EQ(state.notices.size(), 1u);
    EXPECT_EQ(state.notices[0], std::string(HEAD) + "Cannot open file 'list.err'\n");
    // The process is still in KEL_VO after this early return, so the test changes back itself
    // before the next call.
    EXPECT_EQ(ravtest::currentDir(), kelvo);
    EXPECT_TRUE(state.controls.empty());

    // A long listing is cut to 4096 characters.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    fakes::kelvoScript.writeListErr = true;
    fakes::kelvoScript.listErr = std::string(200, 'y') + "\n";
    // Each pass doubles the text: 201 characters become 201 * 64 = 12864 after six passes, well
    // above the limit.
    for (int i = 0; i < 6; ++i)
        fakes::kelvoScript.listErr += fakes::kelvoScript.listErr;
    state.notices.clear();
    EXPECT_EQ(KelvoCalc(state), 3);
    ASSERT_EQ(state.notices.size(), 1u);
    // The limit holds for the whole notice, with the heading lines counted in.
    EXPECT_EQ(state.notices[0].size(), 4096u);

    // No KEL_VO: no inversion.
    fakes::install();
    // Q.RVL is never created, so the change of directory fails before the routine is called.
    std::snprintf(state.Result_Directory, sizeof state.Result_Directory, "%s", (dir.path() + "/Q.RVL").c_str());
    state.notices.clear();
    ravtest::StderrCapture err;
    EXPECT_EQ(KelvoCalc(state), -1);
    const std::string text = "Can't change directory \n'" + dir.path() + "/Q.RVL/KEL_VO'\n";
    // The same text goes to the standard error output and into the notice.
    EXPECT_EQ(err.stop(), text);
    EXPECT_EQ(state.notices, std::vector<std::string>{text});
    EXPECT_TRUE(fakes::kelvoCalls.empty());

    // No routine.
    Numeric_Routines().kelvo = nullptr;
    state.notices.clear();
    ravtest::StderrCapture quiet;
    // The result directory is still the absent Q.RVL, yet the only notice is about the routine:
    // its presence is checked before the directory is entered.
    EXPECT_EQ(KelvoCalc(state), -1);
    quiet.stop();
    EXPECT_EQ(state.notices, std::vector<std::string>{"Fatal Error: Numerical routine 'kelvo_' is not available"});
    Numeric_Routines() = NumericRoutines();
}

// ---- results ----------------------------------------------------------------

class ResultTest : public ::testing::Test {
protected:
    // Writes the output files of an inversion by bare name into the current directory, where the
    // results driver looks for them. Two gaps are relied on by the failure tests: there are no
    // epsph files, and 1_p_mec has no P1: plane.
    void SetUp() override
    {
        fakes::install();
        // Each line holds a value and its residual. The smallest residual, 0.3, occurs twice, and
        // the first of the two must win: 20.
        writeFile("epsamang", "10.0 0.5\n20.0 0.3\n30.0 0.3\n");
        // Again a tie, 0.2 at 15 and at 35, to be resolved to 15.
        writeFile("epsamdpt", "5.0 0.9\n15.0 0.2\n25.0 0.4\n35.0 0.2\n");
        // The moment stands between "Mo=" and "N", and the three angles after "P1:" are strike,
        // dip and slip. The second plane on the same line must not be taken.
        writeFile("equimech", "tThe best solutions for the SW amplitude spectra inversion\n"
                              "tResidual=0.123  Mo=.12E+19N\\264m\n"
                              "2.7 8.5 0  120   45   90 3 0 0 P1:120\\312,45\\312,  90\\312, P2:300\\312,45\\312,  90\\312\n");
        writeFile("epspang", "0.0 0.7\n10.0 0.6\n");
        writeFile("epspdpt", "12.0 0.1\n");
        writeFile("1_p_mec", "tThe best solution from SW amplitudes - P polarities inversion\n"
                             "tResidual=0.100  Mo=.34E+20N\\264m\n"
                             "tP2: 45\\312,60\\312, -90\\312\n");
    }

    ravtest::TempDir dir;
    RecordingState state;
};

TEST_F(ResultTest, BestSolutionReadBack)
{
    // No expected result is -1, so an output that was not set fails its check.
    float depth = -1, moment = -1, strike = -1, dip = -1, slip = -1, angle = -1;
    ASSERT_EQ(Get_RvFitParametrs(state, 0, depth, moment, strike, dip, slip, angle), 0);
    EXPECT_FLOAT_EQ(angle, 20.0f);
    EXPECT_FLOAT_EQ(depth, 15.0f);
    // .12E+19 in equimech is 1.2e18.
    EXPECT_FLOAT_EQ(moment, 1.2e18f);
    EXPECT_FLOAT_EQ(strike, 120.0f);
    EXPECT_FLOAT_EQ(dip, 45.0f);
    EXPECT_FLOAT_EQ(slip, 90.0f);
    EXPECT_TRUE(state.notices.empty());
    EXPECT_EQ(state.beeps, 0);
}

TEST_F(ResultTest, ReadFailuresByCode)
{
    struct Case {
        long k;
        const char *file;    // rewritten (null: removed) before the call
        const char *content;
        int code;
        const char *notice;
    };
    // The first number selects the file set: 0 amplitudes, 1 with P polarities, 2 the epsph
    // tables. Code 1 is a file that cannot be opened, 2 a missing "Mo=", 3 a moment without its
    // closing "N" or a last angle without its closing mark, 4 a missing "P1:" or a missing comma
    // between angles, 5 a table without lines.
    const Case cases[] = {
        {1, nullptr, nullptr, 4, "Format Error is in File 1_p_mec"},
        {2, nullptr, nullptr, 1, "Can't open file epsphang "},
        {0, "equimech", "t\ntResidual=0.1  .12E+19N\n t P1:1\\312,2\\312,3\\312\n", 2, "Format Error is in File equimech"},
        {0, "equimech", "t\ntResidual=0.1  Mo=.12E+19\n P1:1\\312,2\\312,3\\312\n", 3, "Format Error is in File equimech"},
        {0, "equimech", "t\nMo=.12E+19N\n P1:1\\312,2\\312,3\n", 3, "Format Error is in File equimech"},
        {0, "equimech", "t\nMo=.12E+19N\n P1:1\\312 2\\312,3\\312\n", 4, "Format Error is in File equimech"},
        {0, "equimech", "t\nMo=.12E+19N\n", 4, "Format Error is in File equimech"},
        {0, "epsamdpt", "", 5, "Format Error is in File epsamdpt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.notice);
        // Restores the files that the case before has rewritten, so that each case has one defect
        // only.
        SetUp();
        // With a null name the files stay as SetUp wrote them: the first two cases fail on the
        // missing P1: plane and the missing epsphang.
        if (c.file)
            writeFile(c.file, c.content);
        state.notices.clear();
        state.beeps = 0;
        float v[6];
        EXPECT_EQ(Get_RvFitParametrs(state, c.k, v[0], v[1], v[2], v[3], v[4], v[5]), c.code);
        EXPECT_EQ(state.notices, std::vector<std::string>{c.notice});
        EXPECT_EQ(state.beeps, 1);
    }
}

TEST_F(ResultTest, ResultVewWndRunsTheVariant)
{
    // These three files complete the set of variant 3, which SetUp leaves out.
    writeFile("epsphang", "0.0 0.4\n");
    writeFile("epsphdpt", "20.0 0.3\n");
    // Here blanks stand before the first angle, and the slip is negative.
    writeFile("1_ph_mec", "t\ntResidual=0.050  Mo=.56E+17N\\264m\ntP1: 45\\312,60\\312, -90\\312, P2:225\\312\n");
    state.PT_axes = 1;
    ResultViewValues values;
    values.Variant = 3;
    values.Residual_Range = 0.5f;
    values.Colour = 1;
    values.Best_Solutions = 7;
    fakes::gmtgraphScript.lines[0] = "maps.com ph 0.5@";
    ASSERT_EQ(ResultVewWnd(state, values), 0);
    // Variant 3 of the view is 2 in the state and in the plotting routine.
    EXPECT_EQ(state.Result_Variant, 2);
    ASSERT_EQ(fakes::gmtgraphCalls.size(), 1u);
    const fakes::GmtgraphCall &g = fakes::gmtgraphCalls[0];
    EXPECT_EQ(g.variant, 2);
    EXPECT_FLOAT_EQ(g.range, 0.5f);
    EXPECT_EQ(g.colour, 1);
    EXPECT_EQ(g.nbest, 7);
    EXPECT_EQ(g.PT_axes, 1);
    EXPECT_EQ(g.msg_len, 80);
    for (int len : g.s_len)
        EXPECT_EQ(len, PLOT_LINE_LENGTH);
    // Only the 16 characters of the scripted command are compared, as the line is a field of fixed
    // length.
    EXPECT_EQ(std::string(s1, 16), "maps.com ph 0.5@");
    ASSERT_EQ(fakes::obscalCalls.size(), 1u);
    // The second routine must receive the solution read back from the files: depth 20 from
    // epsphdpt, angle 0 from epsphang, and .56E+17 = 5.6e16 as the moment.
    const fakes::ObscalCall &o = fakes::obscalCalls[0];
    EXPECT_FLOAT_EQ(o.depth, 20.0f);
    EXPECT_FLOAT_EQ(o.m0, 5.6e16f);
    EXPECT_FLOAT_EQ(o.strike, 45.0f);
    EXPECT_FLOAT_EQ(o.dip, 60.0f);
    EXPECT_FLOAT_EQ(o.slip, -90.0f);
    EXPECT_FLOAT_EQ(o.angle, 0.0f);
    EXPECT_TRUE(state.notices.empty());
}

TEST_F(ResultTest, ResultVewWndFailures)
{
    ResultViewValues values;
    fakes::gmtgraphScript.err = 1;
    fakes::gmtgraphScript.message = "Cannot open file epsamang";
    // When the plotting routine fails, its message is shown and the run ends before the best
    // solution is passed on.
    EXPECT_EQ(ResultVewWnd(state, values), 1);
    EXPECT_EQ(state.notices, std::vector<std::string>{"Info : gmtgraph Program:\nCannot open file epsamang\n"});
    EXPECT_EQ(state.beeps, 1);
    EXPECT_TRUE(fakes::obscalCalls.empty());

    fakes::install();
    state.notices.clear();
    values.Variant = 2; // "1_p_mec" has no P1:
    // The result 2 tells a solution that cannot be read from a failure of the plotting routine,
    // which gives 1.
    EXPECT_EQ(ResultVewWnd(state, values), 2);
    EXPECT_EQ(state.notices, std::vector<std::string>{"Format Error is in File 1_p_mec"});
    EXPECT_TRUE(fakes::obscalCalls.empty());

    fakes::install();
    Numeric_Routines().obscal = nullptr;
    state.notices.clear();
    EXPECT_EQ(ResultVewWnd(state, values), 1);
    EXPECT_EQ(state.notices, std::vector<std::string>{"Fatal Error: Numerical routine 'obscal_' is not available"});
    // Only obscal is absent, yet gmtgraph was not called either: both routines must be present
    // before the first one runs.
    EXPECT_TRUE(fakes::gmtgraphCalls.empty());
    Numeric_Routines() = NumericRoutines();
}

} // namespace
