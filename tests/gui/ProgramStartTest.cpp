// The Ravlin program starts (offscreen), traces its application object and
// main window, and keeps running until it is stopped; words on the command
// line besides the trace option change nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include <shell/shell.h>

#include "TestSupport.h"

namespace {

struct ProgramRun {
    int status = -1;
    std::string err;
};

// Runs the program for two seconds, then stops it.
ProgramRun RunProgram(const std::string &args)
{
    ravtest::TempDir dir;
    const std::string cmd = "QT_QPA_PLATFORM=offscreen timeout 2 '" + std::string(RAVLIN_PROGRAM) + "' " + args +
                            " > /dev/null 2> '" + dir.file("err") + "'";
    ProgramRun r;
    const int st = shell::runShell(cmd);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.err = ravtest::readFile(dir.file("err"));
    return r;
}

} // namespace

TEST(RavlinProgram, StartsAndTracesWhateverTheExtraWords)
{
    const std::string start = "RavlinApp::NewAppWin(Vadozu Rirozi V Avo)\n"
                              "RavlinCmdWindow::RavlinCmdWindow(Vadozu Rirozi V Avo) Constructor\n";
    for (const char *args : {"-vDebug 0x510", "extra -vDebug 0x510 words --size 10x10"}) {
        SCOPED_TRACE(args);
        const ProgramRun r = RunProgram(args);
        EXPECT_EQ(r.status, 124);   // still running when stopped
        EXPECT_NE(r.err.find(start), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("RavlinApp::AppCmd(ID: 114)\n"), std::string::npos) << r.err;
    }
    const ProgramRun quiet = RunProgram("");
    EXPECT_EQ(quiet.status, 124);
    EXPECT_EQ(quiet.err.find("RavlinApp::"), std::string::npos) << quiet.err;
}
