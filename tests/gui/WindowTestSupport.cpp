/*
 * Builds one synthetic database per process and copies it into each test's workspace, so that a
 * test may change its files without spoiling them for the next. A main window is then driven by
 * scripts: a script is queued first, and the command that opens the dialog is pressed after it.
 * The deferred-action flags live outside the window object, so both its constructor and its
 * destructor clear them.
 */
#include "WindowTestSupport.h"

#include "SyntheticEvent.h"

#include <ravlin/gui/RavlinTextCanvasPane.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace windowtest {

namespace {

// The main window with its message pane within reach.
struct PaneWindow : RavlinCmdWindow {
    PaneWindow() : RavlinCmdWindow(RAVLIN_APP_NAME, 700, 480) {}
    const RavlinTextCanvasPane *pane() const { return Text_Pane; }
};

struct Database {
    std::string dir;
    // The same order as the list passed to the generator below; the two must be changed together.
    std::vector<std::string> stations{"KIEV", "ABCD", "ABC"};
    Database()
    {
        char tmpl[] = "/tmp/ravlin-windowdbXXXXXX";
        if (!mkdtemp(tmpl))
            std::abort();
        dir = tmpl;
        const synthetic::Event e = synthetic::referenceThrust();
        using synthetic::stationAt;
        const std::vector<synthetic::Station> list = {stationAt("KIEV", e, 40.0, 20.0),
                                                      stationAt("ABCD", e, 55.0, 140.0),
                                                      stationAt("ABC", e, 70.0, 260.0)};
        synthetic::Options o;
        o.samples = 4096;
        std::string error;
        ravtest::StderrCapture quiet;
        const bool ok = synthetic::generate(dir, e, list, synthetic::premStructure(), o, error);
        // The capture ends before the failure is printed, or the message would be captured too.
        quiet.stop();
        if (!ok) {
            std::fprintf(stderr, "synthetic database: %s\n", error.c_str());
            std::abort();
        }
    }
    ~Database() { std::system(("rm -rf '" + dir + "'").c_str()); }
};

Database &database()
{
    // Built on the first call and destroyed at normal program exit, which removes the directory;
    // an abort leaves it behind.
    static Database db;
    return db;
}

} // namespace

const std::string &syntheticDatabase() { return database().dir; }

const std::vector<std::string> &syntheticStations() { return database().stations; }

Workspace::Workspace() { ravtest::copyTree(syntheticDatabase(), dir.path()); }

MainWindow::MainWindow()
{
    WndCmdDbView = WndCmdDbMap = WndCmdRveCalc = WndCmdResWiew = WndCmdDepthWiew = 0;
    h = std::make_unique<Harness>();
    h->setClock(2026, 12, 17, 15, 4, 5);
    win = static_cast<RavlinCmdWindow *>(app.NewAppWin(new PaneWindow, RAVLIN_APP_NAME, 450, 250, nullptr));
}

MainWindow::~MainWindow()
{
    WndCmdDbView = WndCmdDbMap = WndCmdRveCalc = WndCmdResWiew = WndCmdDepthWiew = 0;
}

void MainWindow::tick() { win->WindowCommand(RAVLIN_CLOCK_ID, RAVLIN_CLOCK_ID, C_Button); }

std::string MainWindow::paneText() const
{
    // The cast holds only because the constructor creates a PaneWindow; win must not be pointed at
    // another kind of window.
    const RavlinTextCanvasPane *pane = static_cast<const PaneWindow *>(win)->pane();
    return pane ? pane->Get_TextOut() : "";
}

void scriptFileSelect(Harness &h, const std::string &name)
{
    // The name is captured by value because the script runs after this function has returned.
    h.onDialog([name](DialogDriver &fs) {
        fs.type(103, name);
        fs.press(M_OK);
    });
}

void scriptNewProject(Harness &h, const std::string &project, const std::string &screenshot)
{
    h.onDialog([screenshot](DialogDriver &d) {
        EXPECT_EQ(d.title(), "Kelvo V App   New Project");
        EXPECT_EQ(d.message(), "Define Project Directory:");
        d.press(100);
        d.press(110);
        d.press(120);
        d.press(130);
        if (!screenshot.empty()) {
            EXPECT_TRUE(d.screenshot(screenshot));
        }
        d.press(M_OK);
    });
    // Queued in the order of the presses above: 100 gets the project, 110 wfdisc, 120 sensor and
    // 130 origin.
    scriptFileSelect(h, project);
    scriptFileSelect(h, "synth.wfdisc");
    scriptFileSelect(h, "synth.sensor");
    scriptFileSelect(h, "synth.origin");
}

void newQuietProject(MainWindow &m)
{
    scriptNewProject(*m.h, "quake");
    ravtest::StderrCapture quiet;
    m.h->press(*m.win, M_New);
}

std::vector<std::string> noticeTexts(const Harness &h)
{
    std::vector<std::string> out;
    for (const auto &n : h.notices())
        out.push_back(n.second);
    return out;
}

} // namespace windowtest
