// Helpers of the main window command tests: a synthetic-earthquake database
// written once per test program, a temporary working directory holding a
// copy of it, the main window under the toolkit's test driver, and the
// dialog scripts of New and of the file selection dialog.
#pragma once

#include <ravlin/gui/RavlinApp.h>
#include <ravlin/gui/RavlinCmdWindow.h>

#include <vkit/vkit_test.h>

#include "TestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace windowtest {

// The generated database (descriptor "synth", tables synth.wfdisc ...
// synth.origin, MODELS/000.mod): an event at 12 N 140 E, 30 km deep, at
// 2010-01-01 00:00:00 UTC, and the stations KIEV, ABCD and ABC (in that
// order in every table) with LHZ, LHN and LHE channels.  Written on first
// use into a directory that lives as long as the test program.
const std::string &syntheticDatabase();
// The station names in the order of the database's tables.
const std::vector<std::string> &syntheticStations();

// A temporary working directory (the current directory while the object
// lives) with a copy of the synthetic database.
struct Workspace {
    Workspace();
    std::string file(const std::string &name) const { return dir.file(name); }
    ravtest::TempDir dir;
};

// The application object and its main window with a frozen clock.  The
// deferred-action flags start idle.
struct MainWindow {
    MainWindow();
    ~MainWindow();
    RavlinApp app{RAVLIN_APP_NAME};
    std::unique_ptr<vkit::test::Harness> h;
    RavlinCmdWindow *win = nullptr;
    // A tick of the clock.
    void tick();
    // What the message pane keeps.
    std::string paneText() const;
};

// Queues the scripts of New: the new-project dialog choosing the project
// file and the three tables of the synthetic database with its file
// selection dialogs, then OK; a screenshot path, when given, receives the
// dialog with every name chosen.
void scriptNewProject(vkit::test::Harness &h, const std::string &project, const std::string &screenshot = "");
// New on the synthetic database with the project "quake" (the scripts above,
// then the command), its standard-error trace kept off the test's output.
void newQuietProject(MainWindow &m);
// Queues a file selection script that types the name and presses OK.
void scriptFileSelect(vkit::test::Harness &h, const std::string &name);

// Notices without the file names the new-project dialog echoes.
std::vector<std::string> noticeTexts(const vkit::test::Harness &h);

} // namespace windowtest
