// The Ravlin program starts (offscreen), traces its application object and
// main window, and keeps running until it is stopped; words on the command
// line besides the trace option change nothing.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"

namespace {

struct ProgramRun {
    bool running = false;   // still running when stopped
    std::string err;
};

// Starts the program (offscreen) with the words through sh, waits by the
// clock (at most a minute) until its standard error holds `until` or it has
// ended, then stops it.  With `until` empty it runs two seconds: a program
// that traces nothing shows no sign of having started.
ProgramRun RunProgram(const std::string &args, const std::string &until)
{
    ravtest::TempDir dir;
    const std::string errFile = dir.file("err");
    const std::string line = "QT_QPA_PLATFORM=offscreen exec '" + std::string(RAVLIN_PROGRAM) + "' " + args;
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open("/dev/null", O_WRONLY);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(127);
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    ProgramRun r;
    if (pid < 0)
        return r;
    bool ended = false;
    const auto endedOrTraced = [&] {
        int status;
        ended = ended || waitpid(pid, &status, WNOHANG) == pid;
        return ended || (!until.empty() && ravtest::readFile(errFile).find(until) != std::string::npos);
    };
    ravtest::waitUntil(endedOrTraced, until.empty() ? 2 : ravtest::kOtherProcessSeconds);
    r.running = !ended;
    if (r.running) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    r.err = ravtest::readFile(errFile);
    return r;
}

} // namespace

TEST(RavlinProgram, StartsAndTracesWhateverTheExtraWords)
{
    const std::string start = "RavlinApp::NewAppWin(Vadozu Rirozi V Avo)\n"
                              "RavlinCmdWindow::RavlinCmdWindow(Vadozu Rirozi V Avo) Constructor\n";
    const std::string tick = "RavlinApp::AppCmd(ID: 114)\n";
    for (const char *args : {"-vDebug 0x510", "extra -vDebug 0x510 words --size 10x10"}) {
        SCOPED_TRACE(args);
        const ProgramRun r = RunProgram(args, tick);
        EXPECT_TRUE(r.running);
        EXPECT_NE(r.err.find(start), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(tick), std::string::npos) << r.err;
    }
    const ProgramRun quiet = RunProgram("", "");
    EXPECT_TRUE(quiet.running);
    EXPECT_EQ(quiet.err.find("RavlinApp::"), std::string::npos) << quiet.err;
}
