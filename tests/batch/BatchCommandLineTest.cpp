// ravlin-batch refuses a spectral range it cannot discretize, and a grid or
// record the run cannot use, with a clear message and a non-zero exit,
// before anything is computed or written; it clears the screen before its
// progress lines only on a terminal.
#include "RoadFixture.h"
#include "SyntheticEvent.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

TEST(BatchCommandLine, UnusableSpectralRangesAreRefused)
{
    ravtest::TempDir tmp;
    synthetic::Event e;
    e.lat = 12.0;
    e.lon = 140.0;
    e.depth = 30.0;
    e.strike = 30;
    e.dip = 45;
    e.slip = 90;
    e.moment = 1e20;
    synthetic::Options o;
    o.samples = 1024;
    std::string error;
    ASSERT_TRUE(synthetic::generate(tmp.file("q"), e, {{"ST01", 46.3, 148.3}}, synthetic::premStructure(), o, error))
        << error;

    struct Case {
        const char *periods;
        const char *message;
    };
    const Case cases[] = {
        {"40,150,1", "ravlin-batch: project: Number of points Nw (1) should be at least 2! (code 12)"},
        {"150,40,13", "ravlin-batch: project: T_max (40.000000) should be bigger than T_min (150.000000)! (code 12)"},
        {"40,40,13", "ravlin-batch: project: T_max (40.000000) should be bigger than T_min (40.000000)! (code 12)"},
        {"0,150,13", "ravlin-batch: project: T_min (0.000000) is too small! (code 13)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.periods);
        const std::string err = tmp.file("err.txt");
        const std::string command = std::string("ZEL_ARCHITECTURE_=x86_64-pc-linux-gnu '") + RAVLIN_BATCH_EXE +
                                    "' --project '" + tmp.file("q/quake.rvl") + "' --database '" +
                                    tmp.file("q/synth") + "' --periods " + c.periods + " >/dev/null 2>'" + err + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        const std::vector<std::string> lines = ravtest::readLines(err);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.message);
        EXPECT_FALSE(ravtest::fileExists(tmp.file("q/quake.rvl")));
    }
}

// The search path of the runs: the system's "clear", not the tests' stub
// that writes nothing.
const char *const kSystemPath = "/usr/bin:/bin";

// Runs ravlin-batch on the database dir/synth with the project
// dir/quake.rvl and the options (TERM=xterm); standard output into out, the
// last line of the standard error stream into lastError.  The exit status.
int runBatch(const std::string &dir, const std::string &options, std::string &out, std::string &lastError)
{
    const std::string outFile = dir + "/batch.out", errFile = dir + "/batch.err";
    const std::string command = "cd / && PATH=" + std::string(kSystemPath) +
                                " TERM=xterm ZEL_ARCHITECTURE_=x86_64-pc-linux-gnu '" +
                                std::string(RAVLIN_BATCH_EXE) + "' --project '" + dir + "/quake.rvl' --database '" +
                                dir + "/synth' " + options + " >'" + outFile + "' 2>'" + errFile + "'";
    const int status = std::system(command.c_str());
    out = ravtest::readFile(outFile);
    const std::vector<std::string> lines = ravtest::readLines(errFile);
    lastError = lines.empty() ? "" : lines.back();
    std::remove(outFile.c_str());
    std::remove(errFile.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the same on a terminal (TERM=xterm); what the terminal received.
int runBatchOnATerminal(const std::string &dir, const std::string &options, std::string &out)
{
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        setenv("PATH", kSystemPath, 1);
        setenv("TERM", "xterm", 1);
        setenv("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu", 1);
        const std::string command = "cd / && exec '" + std::string(RAVLIN_BATCH_EXE) + "' --project '" + dir +
                                    "/quake.rvl' --database '" + dir + "/synth' " + options + " 2>/dev/null";
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    if (pid < 0)
        return -1;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(master, buf, sizeof buf);
        if (n > 0)
            out.append(buf, static_cast<size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;   // EIO: the terminal's other end is closed
    }
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A grid the inversion cannot search and a record whose sampling interval
// is not the others' are refused before any file is written: every earlier
// result file and the project file stay byte for byte.
TEST(BatchCommandLine, RefusedRunWritesNothing)
{
    ravtest::TempDir tmp;
    const std::string dir = tmp.file("q");
    inputs::generateEvent(dir);
    std::string out, error;
    ASSERT_EQ(runBatch(dir, "--depths 20,10,3", out, error), 0) << error;
    const auto before = inputs::resultFiles(dir);
    ASSERT_TRUE(before.count("quake.rvl"));
    const std::string wfdisc = ravtest::readFile(dir + "/synth.wfdisc");

    const struct {
        const char *depths;
        bool otherSamplingRate;
        const char *message;
    } cases[] = {
        {"10,5,0", false,
         "ravlin-batch: computation: Error: The parameter grid has 0 source depths; the inversion takes 1 to 100 "
         "(code 19)"},
        {"5,5,101", false,
         "ravlin-batch: computation: Error: The parameter grid has 101 source depths; the inversion takes 1 to 100 "
         "(code 19)"},
        {"20,10,3", true,
         "ravlin-batch: computation: Error: Sampling interval 0.5 s of record 'ST02:1:LHZ' differs from the "
         "project's 1 s (code 5)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        ravtest::writeFile(dir + "/synth.wfdisc", wfdisc);
        if (c.otherSamplingRate)
            inputs::setWfdiscField(dir, "ST02", "LHZ", 89, 11, "2.0000000");
        EXPECT_EQ(runBatch(dir, std::string("--depths ") + c.depths, out, error), 2);
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(inputs::resultFiles(dir) == before);
    }
}

// The progress lines of the grid search come after the bytes of "clear" on
// a terminal only; the results are the same either way.
TEST(BatchCommandLine, ScreenClearedOnlyOnATerminal)
{
    ravtest::TempDir tmp;
    const std::string dir = tmp.file("q");
    inputs::generateEvent(dir);
    std::string file, error;
    ASSERT_EQ(runBatch(dir, "--depths 20,10,3", file, error), 0) << error;
    const auto results = inputs::resultFiles(dir);
    std::string terminal;
    ASSERT_EQ(runBatchOnATerminal(dir, "--depths 20,10,3", terminal), 0) << terminal;

    EXPECT_NE(file.find("     variant of    "), std::string::npos) << file;
    EXPECT_EQ(file.find('\033'), std::string::npos) << file;
    EXPECT_NE(terminal.find("     variant of    "), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("\033[H\033[2J"), std::string::npos) << terminal;
    EXPECT_TRUE(inputs::resultFiles(dir) == results);
}

} // namespace
