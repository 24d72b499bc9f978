// Start-up errors of the installed programs: each one that cannot start says
// why in one line on the standard error stream and ends with a non-zero
// status, never by a signal and never by hanging.
#include "TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the installed programs as child processes in a controlled environment and checks how they
// end and what they write to standard error. start() does the running and returns a ProcessRun,
// which the tests compare with a table of cases. One test expects every program to end by itself
// with a failure status and a message; the other expects the window programs to be still running
// when the time is up. The case that computes spectra needs a database, which syntheticDatabase
// makes first by running another program.
struct ProcessRun {
    bool finished = false;
    bool crashed = false;
    // Holds an exit code only when finished is true; -1 stays when the program did not start or
    // was stopped for taking too long.
    int status = -1;
    std::vector<std::string> errLines;
};

// Runs a program with exactly the environment given (PATH, HOME and LANG
// added) in directory `cwd`; waits at most `seconds` for it to end.
ProcessRun start(const std::string &program, const QStringList &args, const std::vector<std::string> &env,
          const std::string &cwd, int seconds = ravtest::kOtherProcessSeconds)
{
    // Starts empty instead of copying the caller's environment, so a DISPLAY set where the tests
    // run does not reach the program.
    QProcessEnvironment e;
    e.insert("PATH", "/usr/bin:/bin");
    e.insert("HOME", QString::fromStdString(cwd));
    e.insert("LANG", "C.UTF-8");
    for (const std::string &kv : env) {
        // Splits at the first '=', so each entry must have one and a value may hold more.
        // "DISPLAY=" gives a variable that is set but empty.
        const size_t eq = kv.find('=');
        e.insert(QString::fromStdString(kv.substr(0, eq)), QString::fromStdString(kv.substr(eq + 1)));
    }
    QProcess p;
    p.setProcessEnvironment(e);
    p.setWorkingDirectory(QString::fromStdString(cwd));
    p.start(QString::fromStdString(program), args);
    ProcessRun r;
    // A program that cannot be started returns the defaults: finished false and status -1.
    if (!p.waitForStarted(ravtest::kOtherProcessSeconds * 1000))
        return r;
    r.finished = p.waitForFinished(seconds * 1000);
    if (!r.finished) {
        // The second wait lets the killed process end before p is destroyed. Nothing is read from
        // it, so errLines stays empty after a timeout.
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.status = p.exitCode();
    // Blank lines are dropped, but the lines kept are not trimmed, so leading blanks would still
    // make a comparison fail.
    for (const QString &line : QString::fromLocal8Bit(p.readAllStandardError()).split('\n'))
        if (!line.trimmed().isEmpty())
            r.errLines.push_back(line.toStdString());
    return r;
}

struct Case {
    const char *name;
    const char *program;
    QStringList args;
    std::vector<std::string> env;
    // Its text up to and including the first colon also serves as the program's name when messages
    // are counted.
    const char *expected;   // the start of the one line
};

const char *const kArch = "ZEL_ARCHITECTURE_=x86_64-pc-linux-gnu";

std::string syntheticDatabase(const ravtest::TempDir &dir)
{
    // Being static, this runs once per process. The files stay in the directory of the first call,
    // so that directory must outlive every use of the path; a later call gets the same path
    // whatever dir it passes.
    static const std::string db = [&dir] {
        const ProcessRun r = start(SYNTHETIC_EVENT_EXE, {"--out", QString::fromStdString(dir.path()), "--event",
                                                  "12,140,30", "--mechanism", "30,45,90,1e20",
                                                  "--station", "ST01,50,140", "--station",
                                                  "ST02,12,180", "--station", "ST03,-20,120"},
                            {}, dir.path(), 120);
        // Does not stop the test: the path is returned even after a failure.
        EXPECT_TRUE(r.finished && r.status == 0) << "synthetic-event failed";
        return dir.file("synth");
    }();
    return db;
}

} // namespace

TEST(StartupErrors, OneLineAndNonZeroStatus)
{
    ravtest::TempDir dir;
    const std::string db = syntheticDatabase(dir);
    const QString project = QString::fromStdString(dir.file("quake.rvl"));
    // Cases without a DISPLAY entry run with it unset; grisp gets it empty and must give the same
    // message. A display number without a server has its own message. The argument "-platform xcb"
    // must win over QT_QPA_PLATFORM=offscreen. kArch is given to the database case, so that it
    // fails on the path, and left out of the spectra case, whose error is its absence.
    const std::vector<Case> cases = {
        {"Ravlin without a display", RAVLIN_EXE, {}, {}, "Ravlin: cannot open a window: DISPLAY is not set"},
        {"ZelOrigin without a display", ZELORIGIN_EXE, {}, {"QT_QPA_PLATFORM=xcb"},
         "ZelOrigin: cannot open a window: DISPLAY is not set"},
        {"grisp without a display", GRISP_EXE, {"./", "first", "x.ps"}, {"DISPLAY="},
         "grisp: cannot open a window: DISPLAY is not set"},
        {"depth without a display", DEPTH_EXE, {}, {}, "depth: cannot open a window: DISPLAY is not set"},
        {"ZelOrigin on a display without a server", ZELORIGIN_EXE, {}, {"DISPLAY=:4711"},
         "ZelOrigin: cannot open a window: no X server answers on DISPLAY :4711"},
        {"Ravlin asked for X by its arguments", RAVLIN_EXE, {"-platform", "xcb"}, {"QT_QPA_PLATFORM=offscreen"},
         "Ravlin: cannot open a window: DISPLAY is not set"},
        {"a database path that does not exist", RAVLIN_BATCH_EXE,
         {"--project", project, "--database", QString::fromStdString(dir.file("nowhere/synth"))},
         {kArch}, "ravlin-batch: project: Error:> Name 'synth' isn't RootDBase Name (code"},
        {"spectra without ZEL_ARCHITECTURE_", RAVLIN_BATCH_EXE,
         {"--project", project, "--database", QString::fromStdString(db), "--periods", "40,150,13"}, {},
         "ravlin-batch: computation: Fatal Error:> It is not define env variable 'ZEL_ARCHITECTURE_'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessRun r = start(c.program, c.args, c.env, dir.path());
        // Ends the whole test, so later cases are not run; the EXPECT checks below let the loop go
        // on.
        ASSERT_TRUE(r.finished) << "did not end";
        EXPECT_FALSE(r.crashed);
        EXPECT_NE(r.status, 0);
        std::string all;
        for (const std::string &line : r.errLines)
            all += line + "\n";
        // The message is the last line and the only one in the program's
        // name; the lines before it are the trace of the steps done.
        ASSERT_FALSE(r.errLines.empty());
        // rfind with position 0 can match only at the start, so this tests for a prefix; the rest
        // of the line is free.
        EXPECT_EQ(r.errLines.back().rfind(c.expected, 0), 0u) << all;
        // "Ravlin: cannot open..." gives "Ravlin:".
        const std::string prefix = std::string(c.expected).substr(0, std::string(c.expected).find(':') + 1);
        int named = 0;
        for (const std::string &line : r.errLines)
            named += line.rfind(prefix, 0) == 0;
        EXPECT_EQ(named, 1) << all;
        // Only ravlin-batch may write trace lines before its message; the window programs must
        // write exactly one line. Both sides are compared as text, not as pointers.
        if (std::string(c.program) != RAVLIN_BATCH_EXE) {
            EXPECT_EQ(r.errLines.size(), 1u) << all;
        }
    }
}

// With the offscreen platform the window programs start without any display
// and keep running.
TEST(StartupErrors, OffscreenNeedsNoDisplay)
{
    ravtest::TempDir dir;
    for (const char *program : {RAVLIN_EXE, ZELORIGIN_EXE}) {
        SCOPED_TRACE(program);
        // Here the timeout is the expected result: after two seconds start() kills the program and
        // leaves finished false.
        const ProcessRun r = start(program, {}, {"QT_QPA_PLATFORM=offscreen"}, dir.path(), 2);
        EXPECT_FALSE(r.finished) << "ended with status " << r.status
                                 << (r.errLines.empty() ? "" : ": " + r.errLines[0]);
    }
}
