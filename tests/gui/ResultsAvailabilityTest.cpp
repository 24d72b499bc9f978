// Results after Build > Moment tensor: available exactly when the last
// inversion went through, in the window (button and menu), in the saved
// project file and in a window that opens that file again.  A Build that is
// refused by a check of its records deletes no result file.
#include "RoadFixture.h"
#include "WindowTestSupport.h"

#include <ravlin/Drivers.h>
#include <ravlin/NumericRoutines.h>

#include <f2cio/f2cio.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using windowtest::MainWindow;

namespace {

// Columns of the sampling rate in a wfdisc row.
const int kSamprate = 89, kSamprateWidth = 11;

// The inversion as it ends when one of its result files cannot be written.
void unwritableMapKelvo(int *err, int *, int *, float *, char *msg, int *, float *, float *, float *, int *,
                        float *, int len)
{
    *err = 4;
    f2cio::setMessage(msg, "Cannot write file map_gmt.inp", len);
}

void open(MainWindow &m)
{
    windowtest::scriptFileSelect(*m.h, "quake.rvl");
    ravtest::StderrCapture quiet;
    m.h->press(*m.win, M_Open);
}

// Build > Moment tensor, Yes to the save question, and the tick that runs it.
void build(MainWindow &m)
{
    m.h->press(*m.win, RAVLIN_MOMENT_TENSOR_ID);
    m.h->answerYN(1);
    ravtest::StderrCapture quiet;
    m.tick();
}

// Results as the window offers it: the inversion mark, the tool button and
// View > Results agree, or the test fails here.
bool resultsOffered(MainWindow &m)
{
    const bool button = m.h->isSensitive(*m.win, RAVLIN_RESULTS_ID);
    const bool menu = m.h->isSensitive(*m.win, RAVLIN_RESULTS_ID, vkit::test::Where::Menu);
    EXPECT_EQ(button, menu);
    EXPECT_EQ(m.win->Enable_Kelvo, button ? 1 : 0);
    return button && menu;
}

// The Enable_Kelvo line of the project file.
std::string markLine(const std::string &project)
{
    for (const std::string &line : ravtest::readLines(project))
        if (line.find("Enable_Kelvo") != std::string::npos)
            return line;
    return "";
}

bool shown(const MainWindow &m, const std::string &text)
{
    for (const std::string &notice : windowtest::noticeTexts(*m.h))
        if (notice.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(ResultsAvailability, FailedBuildTurnsResultsOffUntilABuildGoesThrough)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Install_Numeric_Routines();
    windowtest::Workspace ws;
    const std::string dir = ws.dir.path();
    const std::string project = ws.file("quake.rvl");
    // A completed analysis of the workspace's database.
    const inputs::RoadRun first = inputs::runRoad(dir);
    ASSERT_EQ(first.code, 0) << first.message;
    const std::string wfdisc = ravtest::readFile(ws.file("synth.wfdisc"));
    const NumericRoutines routines = Numeric_Routines();

    struct Case {
        const char *what;
        std::function<void()> spoil, mend;
        const char *notice;
        bool resultsKept;   // refused before any result file goes
    };
    const Case cases[] = {
        {"a record's sampling rate changed after the analysis",
         [&] { inputs::setWfdiscField(dir, "KIEV", "LHZ", kSamprate, kSamprateWidth, "2.0000000"); },
         [&] { ravtest::writeFile(ws.file("synth.wfdisc"), wfdisc); },
         "Error: Sampling interval 0.5 s of record 'KIEV:1:LHZ' differs from the project's 1 s", true},
        {"the inversion cannot write its map input", [] { Numeric_Routines().kelvo = unwritableMapKelvo; },
         [&] { Numeric_Routines() = routines; }, "Cannot write file map_gmt.inp", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            MainWindow m;
            open(m);
            ASSERT_TRUE(resultsOffered(m));
        }
        ASSERT_EQ(markLine(project), "1 Enable_Kelvo");
        const auto before = inputs::resultFiles(dir);

        c.spoil();
        {
            MainWindow m;
            open(m);
            build(m);
            EXPECT_TRUE(shown(m, c.notice));
            EXPECT_FALSE(resultsOffered(m));
            EXPECT_TRUE(m.h->screenshot(*m.win, std::string(RAVLIN_SCREENSHOT_DIR) + "/failed_build_" +
                                                    std::to_string(&c - cases) + ".png"));
        }
        EXPECT_EQ(markLine(project), "0 Enable_Kelvo");
        if (c.resultsKept) {
            auto after = inputs::resultFiles(dir), kept = before;
            after.erase("quake.rvl");
            kept.erase("quake.rvl");
            after.erase(".quake.rvl.lock");   // the project's lock file, made by the Build and kept
            EXPECT_TRUE(after == kept);
        }
        {
            MainWindow again;
            open(again);
            EXPECT_FALSE(resultsOffered(again));
        }

        c.mend();
        {
            MainWindow m;
            open(m);
            build(m);
            EXPECT_TRUE(resultsOffered(m));
        }
        EXPECT_EQ(markLine(project), "1 Enable_Kelvo");
    }
}

// A project saved with a spectral range whose grid lines the computation
// inputs cannot hold: Build, answered yes to its save question, shows the
// notice naming the usable limit before it saves or turns Results off; the project file and every result
// file keep their bytes, and Results stays offered.
TEST(ResultsAvailability, BuildRefusesARangeTheInputsCannotHoldBeforeItTouchesAnything)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Install_Numeric_Routines();
    windowtest::Workspace ws;
    const std::string dir = ws.dir.path();
    const std::string project = ws.file("quake.rvl");
    const inputs::RoadRun first = inputs::runRoad(dir);
    ASSERT_EQ(first.code, 0) << first.message;

    // The longest period moved far beyond (2 Nw - 1) times the shortest.
    std::string text;
    for (const std::string &line : ravtest::readLines(project)) {
        const bool maximum = line.find(" Common_Maximum_Period") != std::string::npos ||
                             line.find(" Correction_Common_Maximum_Period") != std::string::npos;
        text += maximum ? "2000.000000" + line.substr(line.find(' ')) : line;
        text += "\n";
    }
    ravtest::writeFile(project, text);
    const auto before = inputs::resultFiles(dir);

    MainWindow m;
    open(m);
    ASSERT_TRUE(resultsOffered(m));
    build(m);
    EXPECT_TRUE(shown(m, "the longest usable period is below"));
    EXPECT_TRUE(resultsOffered(m));
    EXPECT_TRUE(inputs::resultFiles(dir) == before);
    EXPECT_EQ(markLine(project), "1 Enable_Kelvo");
}
