// The main window's command dispatcher: deferred actions wait for the next
// call and run in their fixed order, never inside another action's dialog;
// the plot command lines and the viewer command lines reach the shell as
// they must; the station map and the results survive directories that
// cannot be made; the commands without a project show their notices.
#include "WindowTestSupport.h"

#include <ravlin/Drivers.h>
#include <ravlin/NumericRoutines.h>
#include <shell/shell.h>
#include <vkit/vapp.h>

#include <gtest/gtest.h>


#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using vkit::test::DialogDriver;
using vkit::test::Harness;
using windowtest::MainWindow;
using windowtest::Workspace;

namespace {

const std::string kReady = "Ready";

// The shell lines of the test, recorded with the directory they were run
// in instead of run.
struct ShellLines {
    std::vector<std::string> lines, dirs;
    ShellLines()
    {
        shell::setShellHook([this](const std::string &line) {
            lines.push_back(line);
            dirs.push_back(ravtest::currentDir());
            return 0;
        });
    }
    ~ShellLines() { shell::setShellHook({}); }
};

// What the fake plot routine returns in s1 .. s4 (90 characters each, no
// terminator, blank-padded as the numerical code leaves them).
std::string plotLines[4];

void fakeGmtgraph(f2cio::integer *, f2cio::real *, f2cio::integer *, f2cio::integer *, f2cio::integer *err,
                  char *, char *a, char *b, char *c, char *d, f2cio::integer *, f2cio::ftnlen, f2cio::ftnlen,
                  f2cio::ftnlen, f2cio::ftnlen, f2cio::ftnlen)
{
    char *out[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        std::memset(out[i], ' ', PLOT_LINE_LENGTH);
        std::memcpy(out[i], plotLines[i].data(), std::min<size_t>(plotLines[i].size(), PLOT_LINE_LENGTH));
    }
    *err = 0;
}

void fakeObscal(float *, float *, float *, float *, float *, float *) {}

// The results routines replaced for one test.
struct FakeResultRoutines {
    NumericRoutines saved = Numeric_Routines();
    FakeResultRoutines()
    {
        Numeric_Routines().gmtgraph = fakeGmtgraph;
        Numeric_Routines().obscal = fakeObscal;
    }
    ~FakeResultRoutines() { Numeric_Routines() = saved; }
};

// A window with a project directory and its result directory named, as
// after Save: Working_directory is the workspace.
void nameProject(RavlinCmdWindow &w, const Workspace &ws)
{
    std::snprintf(w.Working_directory, sizeof w.Working_directory, "%s", ws.dir.path().c_str());
    std::snprintf(w.Project_File_Path, sizeof w.Project_File_Path, "%s", ws.file("quake.rvl").c_str());
    std::snprintf(w.Result_Directory, sizeof w.Result_Directory, "%s", ws.file("quake.RVL").c_str());
}

// The best-solution files of the amplitude inversion that the results
// driver reads back (two columns; three mechanism lines).
void writeAmplitudeResults(const std::string &kelvo)
{
    ravtest::makeDirs(kelvo);
    ravtest::writeFile(kelvo + "/epsamang", "0 0.5\n");
    ravtest::writeFile(kelvo + "/epsamdpt", "10 0.6\n30 0.4\n");
    ravtest::writeFile(kelvo + "/equimech", "title\n Mo= 1.0e+20 N m\n P1: 30\\,45\\,90\\\n");
}

// Sends the command as its control would.
void command(MainWindow &m, ItemVal id, bool run = true)
{
    if (run)
        m.win->WindowCommand(id, 1, C_ToggleIconButton);
    else
        m.win->SetValue(id, 1, Value);
}

void newProject(MainWindow &m)
{
    windowtest::scriptNewProject(*m.h, "quake");
    m.h->press(*m.win, M_New);
}

} // namespace

// Moment tensor only sets its flag: the status and the pressed button are
// on screen, nothing is asked or computed until the next call.
TEST(Dispatcher, MomentTensorWaitsForTheNextCall)
{
    Workspace ws;
    MainWindow m;
    newProject(m);
    const size_t notices = m.h->notices().size();
    command(m, RAVLIN_MOMENT_TENSOR_ID);
    EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), "Moment Tenzor,Source Depth Calculation");
    EXPECT_EQ(m.h->value(*m.win, RAVLIN_MOMENT_TENSOR_ID), 1);
    EXPECT_EQ(WndCmdRveCalc, 2);
    EXPECT_TRUE(m.h->questions().empty());
    EXPECT_EQ(m.h->notices().size(), notices);
    EXPECT_FALSE(ravtest::fileExists(ws.file("quake.rvl")));

    // The tick: polarity notice, question, the save answered for, then the
    // check of the spectra start, which refuses a project without its
    // spectral range.
    m.h->answerYN(1);
    ravtest::StderrCapture quiet;
    m.tick();
    quiet.stop();
    EXPECT_EQ(WndCmdRveCalc, 0);
    ASSERT_EQ(m.h->questions().size(), 1u);
    EXPECT_EQ(m.h->questions()[0], "Save your Project File " + ws.file("quake.rvl") + " ?");
    const auto shown = windowtest::noticeTexts(*m.h);
    ASSERT_GE(shown.size(), notices + 2);
    EXPECT_EQ(shown[notices], "Polary Files ('polarity.sup' and/or 'bulletin') do not exist\n"
                              "You Results will not have Polarities Information");
    EXPECT_TRUE(ravtest::fileExists(ws.file("quake.rvl")));
    // The refusal is shown and reported; the inversion mark stays.
    const std::string message = shown.back();
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(m.paneText().substr(m.paneText().size() - message.size()), message);
    EXPECT_EQ(m.win->Enable_Kelvo, 0);
    EXPECT_EQ(m.h->value(*m.win, RAVLIN_MOMENT_TENSOR_ID), 0);
    EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), kReady);
    EXPECT_EQ(ravtest::currentDir(), ws.dir.path());
}

// The polarity notice: which of its three texts follows from the files in
// POLAR beside the result directory and the smoothing angle; No computes
// nothing.
TEST(Dispatcher, PolarityNoticeAndNoToTheQuestion)
{
    const struct {
        const char *file;
        int angle;
        const char *notice;
    } cases[] = {
        {nullptr, 0, "Polary Files ('polarity.sup' and/or 'bulletin') do not exist\n"
                     "You Results will not have Polarities Information"},
        {"bulletin", 0, "Polary File  exists \n But you don't use it"},
        {"polarity.sup", 15, "You use Polari smuthing rutine (angle = 15)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.notice);
        Workspace ws;
        MainWindow m;
        nameProject(*m.win, ws);
        if (c.file) {
            ravtest::makeDirs(ws.file("POLAR"));
            ravtest::writeFile(ws.file(std::string("POLAR/") + c.file), "x\n");
        }
        m.win->Enable_Polary = c.angle;
        command(m, RAVLIN_MOMENT_TENSOR_ID);
        m.h->answerYN(0);
        m.tick();
        EXPECT_EQ(windowtest::noticeTexts(*m.h), std::vector<std::string>{c.notice});
        EXPECT_EQ(m.h->questions().size(), 1u);
        EXPECT_FALSE(ravtest::fileExists(ws.file("quake.rvl")));
        EXPECT_EQ(m.h->value(*m.win, RAVLIN_MOMENT_TENSOR_ID), 0);
        EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), kReady);
    }
}

// Database view and station map pending together: the view runs first; a
// tick while its dialog is open starts nothing; the map follows in the same
// call.  A map pressed alone runs at the next call.  Both dialogs show their own title, label and the two file names.
TEST(Dispatcher, ViewBeforeMapAndNothingStartsInsideADialog)
{
    Workspace ws;
    MainWindow m;
    newProject(m);
    ShellLines shell;
    // Each command only sets its flag; the map's flag is set while nothing
    // runs the deferred actions in between (as from inside a dialog).
    command(m, RAVLIN_DB_VIEW_ID);
    EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), "View of DataBase table of all wfdisc records");
    EXPECT_EQ(WndCmdDbView, 2);
    command(m, RAVLIN_DB_MAP_ID, false);
    WndCmdDbMap = 2;

    std::vector<std::string> opened;
    m.h->onDialog([&](DialogDriver &d) {
        opened.push_back(d.title());
        EXPECT_EQ(d.text(1003), "Records for DbView:");
        EXPECT_EQ(d.message(), " WFdisc: synth.wfdisc \n Project: quake.rvl");
        m.tick();   // the timer fires inside the modal dialog
        EXPECT_EQ(opened.size(), 1u);
        d.press(M_Cancel);
    });
    m.h->onDialog([&](DialogDriver &d) {
        opened.push_back(d.title());
        EXPECT_EQ(d.text(1003), "Records for DbMap:");
        EXPECT_EQ(ravtest::currentDir(), ws.file("quake.RVL/RESULTS/MAPS.PS"));
        d.press(M_OK);
    });
    ravtest::StderrCapture quiet;
    m.tick();
    quiet.stop();
    EXPECT_EQ(opened, (std::vector<std::string>{"Kelvo V App Create List Record for DbView",
                                                "Kelvo V App Create List Record for DbMap"}));
    // The map's script ran in MAPS.PS on the records chosen.
    EXPECT_TRUE(ravtest::fileExists(ws.file("quake.RVL/RESULTS/MAPS.PS/@ZelTemporary.wfdisc")));
    ASSERT_FALSE(shell.lines.empty());
    EXPECT_EQ(shell.lines.back(), "csh @ZelTemporarySysMap.sh");
    EXPECT_TRUE(ravtest::isDir(ws.file("quake.RVL/KEL_VO")));
    EXPECT_EQ(m.h->value(*m.win, RAVLIN_DB_MAP_ID), 0);
    EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), kReady);
    EXPECT_EQ(ravtest::currentDir(), ws.dir.path());
    EXPECT_EQ(WndCmdDbView + WndCmdDbMap, 0);
}

// A result directory that cannot be made: the map's message is shown, its
// button released, the working directory entered again, and the command of
// the same call still runs.
TEST(Dispatcher, StationMapDirectoryFailureStillRunsTheCommand)
{
    Workspace ws;
    MainWindow m;
    nameProject(*m.win, ws);
    ravtest::writeFile(ws.file("quake.RVL"), "a file, not a directory\n");
    command(m, RAVLIN_DB_MAP_ID);
    ravtest::StderrCapture err;
    m.win->WindowCommand(112, 112, C_Button);
    const std::string log = err.stop();
    const std::string text = "System Error: Cannot create directory\n   " + ws.file("quake.RVL");
    EXPECT_EQ(windowtest::noticeTexts(*m.h), (std::vector<std::string>{text, "Tool Bar Test"}));
    EXPECT_NE(log.find(text), std::string::npos);
    EXPECT_EQ(m.h->value(*m.win, RAVLIN_DB_MAP_ID), 0);
    EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), kReady);
    EXPECT_EQ(ravtest::currentDir(), ws.dir.path());
}

// Every command is traced under the trace mask 0x402.
TEST(Dispatcher, TraceOfEveryCommand)
{
    MainWindow m;
    const unsigned int saved = DebugState;
    DebugState = 0x402;
    ravtest::StderrCapture err;
    m.win->WindowCommand(M_Cut, M_Cut, C_Button);
    const std::string log = err.stop();
    DebugState = saved;
    EXPECT_NE(log.find("RavlinCmdWindow:WindowCommand(32110)\n"), std::string::npos) << log;
}

// Commands that show only their notice.
TEST(Dispatcher, NoticeOnlyCommands)
{
    const struct {
        ItemVal id;
        const char *text;
    } cases[] = {{112, "Tool Bar Test"}, {M_CloseFile, "Close File"}, {M_Cut, "Cut"}};
    for (const auto &c : cases) {
        MainWindow m;
        const std::string status = m.h->statusText(*m.win, STATUS_TEXT_ID);
        m.win->WindowCommand(c.id, c.id, C_Button);
        EXPECT_EQ(windowtest::noticeTexts(*m.h), std::vector<std::string>{c.text});
        EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), status);
    }
}

// The plot command lines: a line without '@' is not run, one with several
// is cut at the last, a full 90-character line without terminator is read
// within its length; then the viewers of the amplitude variant start.
TEST(Dispatcher, PlotLinesThenViewers)
{
    Workspace ws;
    MainWindow m;
    nameProject(*m.win, ws);
    writeAmplitudeResults(ws.file("quake.RVL/KEL_VO"));
    FakeResultRoutines fakes;
    plotLines[0] = "plot_map map.ps @";
    plotLines[1] = "no marker here";
    plotLines[2] = "mecha a@b@c@ trailing";
    plotLines[3] = std::string(PLOT_LINE_LENGTH - 1, 'p') + "@";
    ShellLines shell;

    m.h->onDialog([](DialogDriver &d) {
        EXPECT_EQ(d.message(), "View of Results");
        d.type(400, "0.5");
        d.type(410, "10");
        d.press(M_OK);
    });
    command(m, RAVLIN_RESULTS_ID);
    EXPECT_EQ(WndCmdResWiew, 2);
    EXPECT_EQ(m.h->value(*m.win, RAVLIN_RESULTS_ID), 1);
    EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), "View of Results");
    EXPECT_TRUE(shell.lines.empty());

    m.tick();
    EXPECT_EQ(shell.lines, (std::vector<std::string>{
                               "plot_map map.ps ",
                               "mecha a@b@c",
                               std::string(PLOT_LINE_LENGTH - 1, 'p'),
                               "depth epsamdpt ../RESULTS/DEPTH.PS/am_depth.ps &",
                               "grisp ./ first ../RESULTS/OBS_CALC.PS/am_obs_calc.ps &",
                           }));
    EXPECT_EQ(m.h->value(*m.win, RAVLIN_RESULTS_ID), 0);
    EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), kReady);
    EXPECT_EQ(ravtest::currentDir(), ws.dir.path());
    EXPECT_EQ(WndCmdResWiew + WndCmdDepthWiew, 0);
}

// The viewer command lines of each variant, byte for byte; a variant
// outside 0 to 2 starts nothing but still ends the command.
TEST(Dispatcher, ViewerLinesByVariant)
{
    const struct {
        int variant;
        std::vector<std::string> lines;
    } cases[] = {
        {0, {"depth epsamdpt ../RESULTS/DEPTH.PS/am_depth.ps &", "grisp ./ first ../RESULTS/OBS_CALC.PS/am_obs_calc.ps &"}},
        {1, {"depth epspdpt ../RESULTS/DEPTH.PS/am_po_depth.ps &",
             "grisp ./ first ../RESULTS/OBS_CALC.PS/am_po_obs_calc.ps &"}},
        {2, {"depth epsphdpt ../RESULTS/DEPTH.PS/am_ph_depth.ps &",
             "grisp ./ first ../RESULTS/OBS_CALC.PS/am_ph_obs_cal.ps &"}},
        {3, {}},
        {-1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.variant);
        Workspace ws;
        MainWindow m;
        nameProject(*m.win, ws);
        ShellLines shell;
        m.win->Result_Variant = c.variant;
        command(m, RAVLIN_RESULTS_ID, false);
        WndCmdDepthWiew = 2;
        m.tick();
        EXPECT_EQ(shell.lines, c.lines);
        for (const std::string &dir : shell.dirs)
            EXPECT_EQ(dir, ws.file("quake.RVL/KEL_VO"));
        EXPECT_EQ(m.h->value(*m.win, RAVLIN_RESULTS_ID), 0);
        EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), kReady);
        EXPECT_EQ(ravtest::currentDir(), ws.dir.path());
    }
}

// Through the real shell: the stub viewers on PATH record how they were
// started, from KEL_VO, in the background.
TEST(Dispatcher, ViewersStartThroughTheShell)
{
    Workspace ws;
    MainWindow m;
    nameProject(*m.win, ws);
    ravtest::ScopedEnv log("STUB_LOG", ws.file("viewers.log"));
    m.win->Result_Variant = 1;
    WndCmdDepthWiew = 2;
    m.tick();
    std::vector<std::string> lines;
    ravtest::waitUntil([&] {
        lines = ravtest::readLines(ws.file("viewers.log"));
        return lines.size() >= 2;
    });
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"depth [epspdpt] [../RESULTS/DEPTH.PS/am_po_depth.ps]",
                                               "grisp [./] [first] [../RESULTS/OBS_CALC.PS/am_po_obs_calc.ps]"}));
    EXPECT_EQ(ravtest::currentDir(), ws.dir.path());
}

// A result directory that cannot be entered stops the results view before
// anything is written by bare file names.
TEST(Dispatcher, ResultsStopWhenKelVoCannotBeMade)
{
    Workspace ws;
    MainWindow m;
    nameProject(*m.win, ws);
    ravtest::writeFile(ws.file("quake.RVL"), "a file\n");
    ShellLines shell;
    ravtest::StderrCapture quiet;
    command(m, RAVLIN_RESULTS_ID);
    quiet.stop();
    EXPECT_EQ(windowtest::noticeTexts(*m.h),
              std::vector<std::string>{"System Error: Cannot create directory\n   " + ws.file("quake.RVL/KEL_VO")});
    EXPECT_EQ(WndCmdResWiew, 0);
    EXPECT_EQ(m.h->value(*m.win, RAVLIN_RESULTS_ID), 0);
    EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), kReady);
    EXPECT_EQ(ravtest::currentDir(), ws.dir.path());
    EXPECT_TRUE(shell.lines.empty());
}

// Cancel in the results dialog releases the button and returns home.
TEST(Dispatcher, ResultsDialogCancel)
{
    Workspace ws;
    MainWindow m;
    nameProject(*m.win, ws);
    m.h->onDialog([](DialogDriver &d) { d.press(M_Cancel); });
    command(m, RAVLIN_RESULTS_ID);
    EXPECT_EQ(WndCmdResWiew, 0);
    EXPECT_EQ(m.h->value(*m.win, RAVLIN_RESULTS_ID), 0);
    EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), kReady);
    EXPECT_EQ(ravtest::currentDir(), ws.dir.path());
}
