// The main window's commands that write into a project hold its lock: while
// another program holds it, Build, Save, Save as, Results, the station map
// and Polarities show the refusal and change nothing.  A window killed
// while it holds the lock leaves the project free, even while the viewers
// it started still run.
//
// Every window lives in a child process of its own: the test holds the
// lock as another program, and kills a window as the analyst's system
// might.
#include "LockHolder.h"
#include "RoadFixture.h"
#include "TreeDigest.h"
#include "WindowTestSupport.h"

#include <ravlin/NumericRoutines.h>
#include <shell/shell.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using vkit::test::DialogDriver;
using windowtest::MainWindow;

namespace {

// A finished analysis of the workspace's database in quake.rvl.
void analyse(const windowtest::Workspace &ws)
{
    const inputs::RoadRun run = inputs::runRoad(ws.dir.path());
    ASSERT_EQ(run.code, 0) << run.message;
}

void openQuake(MainWindow &m)
{
    windowtest::scriptFileSelect(*m.h, "quake.rvl");
    m.h->press(*m.win, M_Open);
}

// Results with a residual range and number of solutions, OK.
void scriptResults(MainWindow &m)
{
    m.h->onDialog([](DialogDriver &d) {
        d.type(400, "0.5");
        d.type(410, "10");
        d.press(M_OK);
    });
}

// ravlin-batch on the workspace's database and project; its exit status
// and standard output.
int runBatch(const windowtest::Workspace &ws, std::string &out)
{
    const std::string outFile = ws.file("batch.out"), errFile = ws.file("batch.err");
    const ravtest::ChildRun run = ravtest::runInChild(
        [&](std::string &) {
            const int o = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
                return 127;
            setenv("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu", 1);
            const std::string project = ws.file("quake.rvl"), database = ws.file("synth");
            ravtest::execProgram(RAVLIN_BATCH_EXE,
                                 {"--project", project, "--database", database, "--depths", "20,10,3"});
            return 127;
        },
        120);
    out = ravtest::readFile(outFile) + ravtest::readFile(errFile);
    return run.status;
}

} // namespace

TEST(WindowProjectLock, CommandsAreRefusedWhileAnotherProgramHoldsTheProject)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Install_Numeric_Routines();
    windowtest::Workspace ws;
    analyse(ws);
    ravtest::makeDirs(ws.file("POLAR"));
    ravtest::writeFile(ws.file("POLAR/bulletin"), "x\n");
    const std::string project = ws.file("quake.rvl");
    const std::string refusal =
        "Error: Project '" + project + "' is in use by another program; try again when it ends.";

    ravtest::Holder holder(ws.file(".quake.rvl.lock"));
    ASSERT_TRUE(holder.held());
    const auto before = ravtest::treeDigest(ws.dir.path());

    const struct {
        const char *what;
        std::function<void(MainWindow &)> command;
    } cases[] = {
        {"Build",
         [](MainWindow &m) {
             m.h->press(*m.win, RAVLIN_MOMENT_TENSOR_ID);
             m.h->answerYN(1);
             m.tick();
         }},
        {"Save", [](MainWindow &m) { m.h->press(*m.win, M_Save); }},
        {"Save as onto the project",
         [](MainWindow &m) {
             windowtest::scriptFileSelect(*m.h, "quake.rvl");
             m.h->answerYN(1);
             m.win->WindowCommand(M_SaveAs, M_SaveAs, C_Button);
         }},
        {"Results",
         [](MainWindow &m) {
             scriptResults(m);
             m.h->press(*m.win, RAVLIN_RESULTS_ID);
             m.tick();
         }},
        {"Station map",
         [](MainWindow &m) {
             m.h->press(*m.win, RAVLIN_DB_MAP_ID);
             m.tick();
         }},
        {"Polarities",
         [](MainWindow &m) {
             m.h->answerYN(1);
             m.h->press(*m.win, RAVLIN_POLARITY_ID);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shot = std::string(RAVLIN_SCREENSHOT_DIR) + "/lock_refused_" + std::to_string(&c - cases) + ".png";
        const ravtest::ChildRun run = ravtest::runInChild(
            [&](std::string &report) {
                ravtest::StderrCapture quiet;
                MainWindow m;
                openQuake(m);
                const size_t shown = m.h->notices().size();
                c.command(m);
                for (size_t i = shown; i < m.h->notices().size(); ++i)
                    report += "notice: " + m.h->notices()[i].second + "\n";
                for (const std::string &e : m.h->errors())
                    report += "harness: " + e + "\n";
                m.h->errors().clear();
                // What the pane keeps, the refusal last.
                report += "pane: " + m.paneText();
                m.h->screenshot(*m.win, shot);
                return 0;
            },
            120);
        EXPECT_EQ(run.status, 0) << run.report;
        EXPECT_NE(run.report.find("notice: " + refusal + "\n"), std::string::npos) << run.report;
        const size_t pane = run.report.find("pane: ");
        EXPECT_TRUE(pane != std::string::npos && run.report.size() >= refusal.size() &&
                    run.report.compare(run.report.size() - refusal.size(), refusal.size(), refusal) == 0)
            << run.report;
        EXPECT_EQ(run.report.find("harness: "), std::string::npos) << run.report;
        // The project file, the tables, everything under quake.RVL: the
        // same bytes, and no file more.
        EXPECT_TRUE(ravtest::treeDigest(ws.dir.path()) == before);
    }
}

// The window is killed (SIGKILL) while its Results command holds the lock
// and the viewers it started still run: the next run on the project is
// not refused.  The viewers are stand-ins that only sleep.
TEST(WindowProjectLock, KilledWindowAndItsViewersLeaveTheProjectFree)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Install_Numeric_Routines();
    windowtest::Workspace ws;
    analyse(ws);
    const std::string viewers = ws.file("viewers"), pids = ws.file("viewer.pids"), holding = ws.file("holding");
    ravtest::makeDirs(viewers);
    for (const char *name : {"depth", "grisp"}) {
        const std::string stub = viewers + "/" + name;
        ravtest::writeFile(stub, "#!/bin/sh\necho $$ >> '" + pids + "'\nexec sleep 120\n");
        ASSERT_EQ(chmod(stub.c_str(), 0755), 0);
    }

    std::fflush(nullptr);
    const pid_t window = fork();
    ASSERT_GE(window, 0);
    if (window == 0) {
        const char *path = std::getenv("PATH");
        setenv("PATH", (viewers + ":" + (path ? path : "")).c_str(), 1);
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || dup2(null, 2) < 0)
            _exit(4);
        MainWindow m;
        openQuake(m);
        // Every line runs as the shell seam runs it; once the spectra
        // viewer is started the window stops where it is, inside the
        // command.
        shell::setShellHook([&](const std::string &line) {
            std::fflush(nullptr);
            const int rc = std::system(line.c_str());
            if (line.rfind("grisp ", 0) == 0) {
                ravtest::writeFile(holding, "holding\n");
                for (;;)
                    pause();
            }
            return rc;
        });
        scriptResults(m);
        m.h->press(*m.win, RAVLIN_RESULTS_ID);
        m.tick();
        _exit(3);   // the viewers never started
    }
    std::vector<pid_t> started;
    const bool stopped = ravtest::waitUntil([&] {
        started.clear();
        for (const std::string &line : ravtest::readLines(pids))
            started.push_back(static_cast<pid_t>(std::atol(line.c_str())));
        return ravtest::fileExists(holding) && started.size() == 2;
    });
    // The window holds the lock at this moment.
    const int probe = open(ws.file(".quake.rvl.lock").c_str(), O_RDWR | O_CLOEXEC);
    const bool held = probe >= 0 && flock(probe, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (probe >= 0)
        close(probe);
    kill(window, SIGKILL);
    int status = 0;
    waitpid(window, &status, 0);

    bool viewersRun = !started.empty();
    for (pid_t viewer : started)
        viewersRun = viewersRun && kill(viewer, 0) == 0;
    std::string out;
    const int batch = stopped ? runBatch(ws, out) : -1;
    for (pid_t viewer : started)
        kill(viewer, SIGKILL);

    ASSERT_TRUE(stopped) << "window status " << status;
    EXPECT_TRUE(held);
    EXPECT_TRUE(viewersRun);
    EXPECT_EQ(batch, 0) << out;
    EXPECT_NE(out.find("Best solution: depth "), std::string::npos) << out;
}
