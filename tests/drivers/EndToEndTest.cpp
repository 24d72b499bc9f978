// The whole computation on the fixture project with the program's own
// numerical routines: spectra preparation, inversion and results, each
// output checked for its layout.
#include "DriverProject.h"
#include "TestSupport.h"

#include <ravlin/Drivers.h>
#include <ravlin/NumericRoutines.h>
#include <ravlin/record.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace {

using ravtest::fileExists;
using ravtest::readFile;
using ravtest::readLines;

// Lines of two numbers (as many as there are lines).
bool twoNumbersPerLine(const std::string &path, size_t &count)
{
    const std::vector<std::string> lines = readLines(path);
    count = lines.size();
    for (const std::string &l : lines) {
        float a, b;
        char rest[8];
        // The third conversion is there to catch extra text: a line of exactly two numbers gives
        // 2, a line with anything but blanks after them gives 3, and a line with fewer numbers
        // gives less than 2. The width 7 leaves room for the terminator in rest.
        if (std::sscanf(l.c_str(), "%e%e%7s", &a, &b, rest) != 2)
            return false;
    }
    // Without this an empty table would pass, since the loop would have nothing to reject.
    return !lines.empty();
}

// The three drivers share one state and one KEL_VO directory, and each stage needs what the stage
// before left there. The return codes are therefore asserted, so that a failed stage ends the
// test.
TEST(EndToEnd, SpectraInversionAndResultsWithTheProgramsRoutines)
{
    Install_Numeric_Routines();
    ravtest::TempDir dir;
    ravtest::ScopedEnv arch{"ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu"};
    RecordingState state;
    DriverProject project(dir.path(), state);
    char message[DRIVER_MESSAGE_SIZE] = "";

    ravtest::StderrCapture quiet;
    const int rc = OnCalcSpe(state, message);
    quiet.stop();
    ASSERT_EQ(rc, 0) << message;
    EXPECT_EQ(ravtest::currentDir(), dir.path());
    // The streamed text is evaluated only when the check fails, so notices[0] is read only if
    // there is a notice.
    EXPECT_TRUE(state.notices.empty()) << state.notices[0];
    const std::string k = project.kelvo + "/";
    EXPECT_EQ(readFile(k + "protocol.txt"), readFile(ravtest::dataPath("drivers/protocol.txt")));
    for (const char *att : {"l01att1", "r01att1", "r02att1"})
        EXPECT_FALSE(fileExists(k + att)) << att;

    // The mod1 files: the rescaled head, then one line per frequency of the
    // record's range in the form (2(e15.6),3(f10.4)).
    const std::regex head("^ +-?[0-9]\\.[0-9]{6}e[+-][0-9]{2}( +-?\\.[0-9]{6}E[+-][0-9]{2}){2}$");
    // The blanks before a number are optional because a number may fill its field. The widths are
    // held by the length check below: 2 * 15 + 3 * 10 = 60 characters.
    const std::regex data("^( *-?\\.[0-9]{6}E[+-][0-9]{2}){2}( *-?[0-9]*\\.[0-9]{4}){3}$");
    struct Mod {
        const char *name;
        size_t lines;
    };
    // The counts follow the default description list: KIEV:1:LHT starts at 63.6 s and keeps 6 of
    // the 8 grid periods, the two LHZ records keep all 8. The head adds one line to each file.
    for (const Mod &m : {Mod{"l01mod1", 6}, Mod{"r01mod1", 8}, Mod{"r02mod1", 8}}) {
        SCOPED_TRACE(m.name);
        const std::vector<std::string> lines = readLines(k + m.name);
        ASSERT_EQ(lines.size(), m.lines + 1);
        EXPECT_TRUE(std::regex_match(lines[0], head)) << lines[0];
        EXPECT_EQ(lines[0].size(), 48u);
        for (size_t i = 1; i < lines.size(); ++i)
            EXPECT_TRUE(std::regex_match(lines[i], data) && lines[i].size() == 60u) << lines[i];
    }
    EXPECT_TRUE(fileExists(k + "torvix.inp"));

    ravtest::StderrCapture quiet2;
    const int err = KelvoCalc(state);
    quiet2.stop();
    ASSERT_EQ(err, 0) << (state.notices.empty() ? "" : state.notices[0]);
    EXPECT_EQ(ravtest::currentDir(), dir.path());
    for (const char *table : {"epsamang", "epsamdpt", "epsphang", "epsphdpt", "epspang", "epspdpt"}) {
        size_t count = 0;
        EXPECT_TRUE(twoNumbersPerLine(k + table, count)) << table;
    }
    EXPECT_TRUE(fileExists(k + "map_gmt.inp"));

    // The results driver opens its tables by bare name, while KelvoCalc has gone back to the
    // working directory, so the test has to enter KEL_VO itself.
    ASSERT_EQ(chdir(project.kelvo.c_str()), 0);
    ResultViewValues values;
    values.Variant = 1;
    values.Residual_Range = 0.5f;
    values.Best_Solutions = 10;
    ravtest::StderrCapture quiet3;
    const int result = ResultVewWnd(state, values);
    quiet3.stop();
    ASSERT_EQ(result, 0) << (state.notices.empty() ? "" : state.notices[0]);
    // The view counts variants from 1, the state from 0.
    EXPECT_EQ(state.Result_Variant, 0);
    const std::vector<std::string> mech = readLines(k + "equimech");
    ASSERT_GE(mech.size(), 3u);
    EXPECT_NE(mech[1].find("Mo="), std::string::npos);
    EXPECT_NE(mech[2].find("P1:"), std::string::npos);
    for (const char *name : {"l01_obs", "l01_cal", "r01_obs", "r01_cal", "r02_obs", "r02_cal"}) {
        size_t count = 0;
        EXPECT_TRUE(twoNumbersPerLine(k + name, count)) << name;
    }
    // The command lines of the amplitude variant: the map and the mechanism
    // plot, each ended by '@'; the other two carry no command.
    const std::string line1(s1, PLOT_LINE_LENGTH), line2(s2, PLOT_LINE_LENGTH);
    EXPECT_EQ(line1.compare(0, 50, "maps.com am__ax.cpt   ../RESULTS/MAPS.PS/am_map.ps"), 0) << line1;
    // The last three characters before the blank padding: with '@' at index 70, substr takes 68 to
    // 70.
    EXPECT_EQ(line1.substr(line1.find_last_not_of(' ') - 2, 3), " &@") << line1;
    EXPECT_EQ(line2.substr(0, line2.find_last_not_of(' ') + 1),
              "mech.com equimech     ../RESULTS/MECHA.PS/equi_mech.ps &@");
    EXPECT_EQ(std::string(s3, PLOT_LINE_LENGTH), std::string(PLOT_LINE_LENGTH, ' '));
    EXPECT_EQ(std::string(s4, PLOT_LINE_LENGTH), std::string(PLOT_LINE_LENGTH, ' '));
    // The routine table is global to the process, so it is emptied for the tests that follow.
    Numeric_Routines() = NumericRoutines();
}

} // namespace
