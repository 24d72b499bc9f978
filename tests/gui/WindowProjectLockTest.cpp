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
#include <chrono>
#include <functional>
#include <map>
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
    const ravtest::ChildRun run = ravtest::runProgramToFiles(
        RAVLIN_BATCH_EXE, {"--project", ws.file("quake.rvl"), "--database", ws.file("synth"), "--depths", "20,10,3"},
        outFile, errFile, 120);
    out = ravtest::readFile(outFile) + ravtest::readFile(errFile);
    return run.status;
}

// The "key: value" lines of a child's report; a key seen again keeps its
// last value.
std::map<std::string, std::string> reportLines(const std::string &report)
{
    std::map<std::string, std::string> out;
    size_t at = 0;
    while (at < report.size()) {
        size_t end = report.find('\n', at);
        if (end == std::string::npos)
            end = report.size();
        const std::string line = report.substr(at, end - at);
        const size_t colon = line.find(": ");
        if (colon != std::string::npos)
            out[line.substr(0, colon)] = line.substr(colon + 2);
        at = end + 1;
    }
    return out;
}

// Whether this process may take the lock of the lock file with a
// descriptor of its own: no other descriptor, of this process or another,
// holds it.
bool lockFree(const std::string &lockFile)
{
    const int fd = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0)
        close(fd);
    return free;
}

// The inode of the file, 0 when it is not there: a save renames a new file
// over the project file.
ino_t inodeOf(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The report lines "WHEN title: ", "WHEN project: " and "WHEN results: "
// of the window's title, project file and result directory.
std::string projectLines(const MainWindow &m, const std::string &when)
{
    return when + " title: " + m.win->qwidget()->windowTitle().toStdString() + "\n" + when +
           " project: " + m.win->Project_File_Path + "\n" + when + " results: " + m.win->Result_Directory + "\n";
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

// Save as onto another project whose lock another program holds is
// refused before it takes anything of that project: the window keeps its
// title, project file, result directory and Results, and nothing is made.
TEST(WindowProjectLock, SaveAsRefusedForTheLockKeepsTheWindowsProject)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Install_Numeric_Routines();
    windowtest::Workspace ws;
    analyse(ws);
    const std::string other = ws.file("other.rvl");
    ravtest::Holder holder(ws.file(".other.rvl.lock"));
    ASSERT_TRUE(holder.held());
    const auto before = ravtest::treeDigest(ws.dir.path());

    const ravtest::ChildRun run = ravtest::runInChild(
        [&](std::string &report) {
            ravtest::StderrCapture quiet;
            MainWindow m;
            openQuake(m);
            auto state = [&](const char *when) {
                const std::string w = when;
                report += projectLines(m, w);
                report += w + " Results: " + std::to_string(m.h->isSensitive(*m.win, RAVLIN_RESULTS_ID)) + "\n";
            };
            state("before");
            const size_t shown = m.h->notices().size();
            windowtest::scriptFileSelect(*m.h, "other.rvl");
            m.win->WindowCommand(M_SaveAs, M_SaveAs, C_Button);
            state("after");
            for (size_t i = shown; i < m.h->notices().size(); ++i)
                report += "notice: " + m.h->notices()[i].second + "\n";
            for (const std::string &e : m.h->errors())
                report += "harness: " + e + "\n";
            m.h->errors().clear();
            return 0;
        },
        120);
    ASSERT_EQ(run.status, 0) << run.report;
    const auto lines = reportLines(run.report);
    EXPECT_EQ(lines.at("before title"), ws.file("quake.rvl"));
    EXPECT_EQ(lines.at("before Results"), "1");
    for (const char *what : {"title", "project", "results", "Results"})
        EXPECT_EQ(lines.at(std::string("after ") + what), lines.at(std::string("before ") + what)) << what;
    EXPECT_EQ(run.report.find("notice: "), run.report.rfind("notice: ")) << run.report;   // one notice
    EXPECT_EQ(lines.at("notice"),
              "Error: Project '" + other + "' is in use by another program; try again when it ends.");
    EXPECT_EQ(lines.count("harness"), 0u) << run.report;
    EXPECT_TRUE(ravtest::treeDigest(ws.dir.path()) == before);
}

// A project opened, or saved as, through a symbolic link in another
// folder is the file the link ends at: its lock, which another program
// holds, refuses Save, and its result directory is the file's own
// quake.RVL, not one beside the link.  The window's title keeps the name
// chosen.
TEST(WindowProjectLock, NamesThroughALinkShareTheFilesLockAndResults)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Install_Numeric_Routines();
    windowtest::Workspace ws;
    analyse(ws);
    ravtest::makeDirs(ws.file("links"));
    ASSERT_EQ(symlink("../quake.rvl", ws.file("links/alias.rvl").c_str()), 0);
    const std::string resolved = ws.file("links/../quake.rvl");
    ravtest::Holder holder(ws.file(".quake.rvl.lock"));
    ASSERT_TRUE(holder.held());
    const auto before = ravtest::treeDigest(ws.dir.path());

    const ravtest::ChildRun run = ravtest::runInChild(
        [&](std::string &report) {
            ravtest::StderrCapture quiet;
            MainWindow m;
            windowtest::scriptFileSelect(*m.h, "links/alias.rvl");
            m.h->press(*m.win, M_Open);
            report += projectLines(m, "opened");
            report += std::string("opened working: ") + m.win->Working_directory + "\n";
            size_t shown = m.h->notices().size();
            m.h->press(*m.win, M_Save);
            for (size_t i = shown; i < m.h->notices().size(); ++i)
                report += "save notice: " + m.h->notices()[i].second + "\n";
            shown = m.h->notices().size();
            windowtest::scriptFileSelect(*m.h, "links/alias.rvl");
            m.h->answerYN(1);
            m.win->WindowCommand(M_SaveAs, M_SaveAs, C_Button);
            for (size_t i = shown; i < m.h->notices().size(); ++i)
                report += "save as notice: " + m.h->notices()[i].second + "\n";
            m.h->errors().clear();
            return 0;
        },
        120);
    ASSERT_EQ(run.status, 0) << run.report;
    const auto lines = reportLines(run.report);
    const std::string refusal =
        "Error: Project '" + resolved + "' is in use by another program; try again when it ends.";
    EXPECT_EQ(lines.at("opened title"), ws.file("links/alias.rvl"));
    EXPECT_EQ(lines.at("opened project"), resolved);
    EXPECT_EQ(lines.at("opened results"), ws.file("links/../quake.RVL"));
    EXPECT_EQ(lines.at("opened working"), ws.dir.path());
    EXPECT_EQ(lines.at("save notice"), refusal) << run.report;
    EXPECT_EQ(lines.at("save as notice"), refusal) << run.report;
    EXPECT_TRUE(ravtest::treeDigest(ws.dir.path()) == before);
    EXPECT_FALSE(ravtest::fileExists(ws.file("links/.alias.rvl.lock")));
}

// Build holds the project's lock over its two saves and the computation
// between them; the saves go on under it.  Once Build has returned, the
// window holds no lock and keeps no pointer to one, and another program
// takes the lock.
TEST(WindowProjectLock, BuildLeavesNoLockBehind)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Install_Numeric_Routines();
    windowtest::Workspace ws;
    analyse(ws);
    const std::string project = ws.file("quake.rvl"), lockFile = ws.file(".quake.rvl.lock");
    const ino_t saved = inodeOf(project);

    const ravtest::ChildRun run = ravtest::runInChild(
        [&](std::string &report) {
            ravtest::StderrCapture quiet;
            MainWindow m;
            openQuake(m);
            const size_t shown = m.h->notices().size();
            m.h->press(*m.win, RAVLIN_MOMENT_TENSOR_ID);
            m.h->answerYN(1);
            m.tick();
            for (size_t i = shown; i < m.h->notices().size(); ++i)
                report += "notice: " + m.h->notices()[i].second + "\n";
            for (const std::string &e : m.h->errors())
                report += "harness: " + e + "\n";
            m.h->errors().clear();
            report += "Results: " + std::to_string(m.h->isSensitive(*m.win, RAVLIN_RESULTS_ID)) + "\n";
            report += "pointer: " + std::string(m.win->Held_Project_Lock() ? "kept" : "none") + "\n";
            report += "lock: " + std::string(lockFree(lockFile) ? "free" : "held") + "\n";
            return 0;
        },
        300);
    ASSERT_EQ(run.status, 0) << run.report;
    EXPECT_EQ(run.report.find("in use by another program"), std::string::npos) << run.report;
    EXPECT_EQ(run.report.find("harness: "), std::string::npos) << run.report;
    const auto lines = reportLines(run.report);
    EXPECT_EQ(lines.at("Results"), "1") << run.report;   // the inversion went through
    EXPECT_EQ(lines.at("pointer"), "none");
    EXPECT_EQ(lines.at("lock"), "free");
    EXPECT_NE(inodeOf(project), saved);   // saved anew
    EXPECT_TRUE(lockFree(lockFile));
}

// Root once ran ravlin-batch in the owner's project directory and left its
// lock file there, root's, mode 0644: the owner's window still saves, and
// is still refused at once, writing nothing, while another program holds
// the lock.
TEST(WindowProjectLock, OwnerSavesBesideRootsLockFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the test makes root's lock file and runs the window as the ordinary user";
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Install_Numeric_Routines();
    windowtest::Workspace ws;
    analyse(ws);
    const std::string project = ws.file("quake.rvl"), lockFile = ws.file(".quake.rvl.lock");
    ravtest::handToOrdinaryUser(ws.dir.path());
    ravtest::handToOrdinaryUser(project);
    ravtest::writeFile(lockFile, "");
    ASSERT_EQ(chown(lockFile.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(lockFile.c_str(), 0644), 0);

    const auto save = [&] {
        return ravtest::runInChild(
            [&](std::string &report) {
                ravtest::StderrCapture quiet;
                MainWindow m;
                openQuake(m);
                const size_t shown = m.h->notices().size();
                const auto start = std::chrono::steady_clock::now();
                m.win->WindowCommand(M_Save, M_Save, C_Button);
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                report += "seconds: " + std::to_string(seconds) + "\n";
                for (size_t i = shown; i < m.h->notices().size(); ++i)
                    report += "notice: " + m.h->notices()[i].second + "\n";
                for (const std::string &e : m.h->errors())
                    report += "harness: " + e + "\n";
                m.h->errors().clear();
                return 0;
            },
            120, true);
    };

    const ino_t analysed = inodeOf(project);
    const ravtest::ChildRun saved = save();
    ASSERT_EQ(saved.status, 0) << saved.report;
    EXPECT_EQ(saved.report.find("notice: "), std::string::npos) << saved.report;
    EXPECT_EQ(saved.report.find("harness: "), std::string::npos) << saved.report;
    EXPECT_NE(inodeOf(project), analysed);   // saved anew
    ASSERT_NO_FATAL_FAILURE(ravtest::expectRootsLockFileKept(project, lockFile));

    ravtest::Holder holder(lockFile);
    ASSERT_TRUE(holder.held());
    const auto before = ravtest::treeDigest(ws.dir.path());
    const ravtest::ChildRun refused = save();
    ASSERT_EQ(refused.status, 0) << refused.report;
    const auto lines = reportLines(refused.report);
    EXPECT_EQ(lines.at("notice"),
              "Error: Project '" + project + "' is in use by another program; try again when it ends.")
        << refused.report;
    EXPECT_LT(std::stod(lines.at("seconds")), 5.0);
    EXPECT_EQ(refused.report.find("harness: "), std::string::npos) << refused.report;
    EXPECT_TRUE(ravtest::treeDigest(ws.dir.path()) == before);
}
