// ravlin-batch refuses a spectral range it cannot discretize, and a grid or
// record the run cannot use, with a clear message and a non-zero exit,
// before anything is computed or written; an option outside its range, or a
// project file it must not replace, before anything is read; whatever a run
// stores, Open accepts; it clears the screen before its progress lines only
// on a terminal.
#include "DatabaseEdits.h"
#include "RoadFixture.h"
#include "SyntheticEvent.h"
#include "TestSupport.h"
#include "TreeDigest.h"

#include "ProjectReader.h"
#include <ravlin/RvlSave.h>

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <dirent.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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
        {"40,150,1", "ravlin-batch: --periods 40,150,1: NW 1 is outside 2 <= NW <= 18"},
        {"150,40,13", "ravlin-batch: project: T_max (40.000000) should be bigger than T_min (150.000000)! (code 12)"},
        {"40,40,13", "ravlin-batch: project: T_max (40.000000) should be bigger than T_min (40.000000)! (code 12)"},
        {"0,150,13", "ravlin-batch: --periods 0,150,13: TMIN 0 is outside 0 < TMIN <= 3.40282e+38"},
        {"1e-30,150,13", "ravlin-batch: project: T_min (0.000000) is too small! (code 13)"},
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

// A grid the inversion cannot search (refused with the option) and a record
// whose sampling interval is not the others' are refused before any file is
// written: every earlier result file and the project file stay byte for
// byte.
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
        {"10,5,0", false, "ravlin-batch: --depths 10,5,0: N 0 is outside 1 <= N <= 100"},
        {"5,5,101", false, "ravlin-batch: --depths 5,5,101: N 101 is outside 1 <= N <= 100"},
        {"20,10,3", true,
         "ravlin-batch: computation: Error: Sampling interval 0.5 s of record 'ST02:1:LHZ' differs from the "
         "project's 1 s (code 5)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        ravtest::writeFile(dir + "/synth.wfdisc", wfdisc);
        if (c.otherSamplingRate) {
            inputs::setWfdiscField(dir, "ST02", "LHZ", 89, 11, "2.0000000");
            EXPECT_TRUE(ravtest::agreeEndtime(dir, "ST02", "LHZ"));
        }
        EXPECT_EQ(runBatch(dir, std::string("--depths ") + c.depths, out, error), 2);
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(inputs::resultFiles(dir) == before);
    }
}


// A spectral range whose grid lines the computation inputs cannot hold is
// refused with exit status 2 by the discretization, naming the usable
// limit, before anything is written or removed; after one good run every
// file below the directory keeps its bytes and none is added.  Ranges just
// inside the limits run.
TEST(BatchCommandLine, RangesTheComputationInputsCannotHoldAreRefused)
{
    ravtest::TempDir tmp;
    const std::string dir = tmp.file("q");
    inputs::generateEvent(dir);
    std::string out, error;
    ASSERT_EQ(runBatch(dir, "--periods 40,150,13 --depths 10,5,8", out, error), 0) << error;

    const struct {
        const char *periods;
        const char *limit;   // nullptr: runs
    } cases[] = {
        {"40,1100,13", "the longest usable period is below "},
        {"40,2000,13", "the longest usable period is below "},
        {"5,150,13", "the shortest usable period is above "},
        {"6,150,13", "the shortest usable period is above "},
        {"40,1000,13", nullptr},
        {"7,150,13", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.periods);
        const auto before = ravtest::treeDigest(dir);
        const int status = runBatch(dir, std::string("--depths 10,5,8 --periods ") + c.periods, out, error);
        if (!c.limit) {
            EXPECT_EQ(status, 0) << error;
            continue;
        }
        EXPECT_EQ(status, 2);
        EXPECT_EQ(error.rfind("ravlin-batch: project: Error: The grid from ", 0), 0u) << error;
        EXPECT_NE(error.find(c.limit), std::string::npos) << error;
        EXPECT_NE(error.find(" (code 15)"), std::string::npos) << error;
        EXPECT_TRUE(ravtest::treeDigest(dir) == before);
    }
}

// Ranges whose record bands, rounded through the description list, once
// reached one printed unit past the source band of the attenuation input
// (40 to 100 s in 18 points at the top, 25 to 73 s in 13 at the bottom):
// on the README's example, after one good run, each runs to the end, with
// the inversion's residual table written anew.
TEST(BatchCommandLine, RangesAtARoundingEdgeOfTheBandLinesRun)
{
    ravtest::TempDir tmp;
    const std::string dir = tmp.file("q");
    std::string out, error;
    {
        ravtest::StderrCapture quiet;
        ASSERT_TRUE(synthetic::generate(dir, synthetic::referenceThrust(), synthetic::readmeStations(),
                                        synthetic::premStructure(), synthetic::Options(), error))
            << error;
    }
    ASSERT_EQ(runBatch(dir, "--periods 40,150,13 --depths 10,5,8", out, error), 0) << error;
    const std::string table = dir + "/quake.RVL/KEL_VO/epsamdpt";
    for (const char *periods : {"40,100,18", "25,73,13"}) {
        SCOPED_TRACE(periods);
        std::remove(table.c_str());
        EXPECT_EQ(runBatch(dir, std::string("--depths 10,5,8 --periods ") + periods, out, error), 0) << error;
        EXPECT_NE(out.find("Best solution: "), std::string::npos) << out;
        EXPECT_FALSE(ravtest::readFile(table).empty());
    }
}

// Records longer than the largest FFT length stop the run before anything
// is written, naming the longest record and its sample count.
TEST(BatchCommandLine, RecordsLongerThanTheLargestFftLengthAreNamed)
{
    ravtest::TempDir tmp;
    const std::string dir = tmp.file("q");
    inputs::generateEvent(dir);
    inputs::setWfdiscField(dir, "ST02", "LHZ", 80, 8, "36000");
    EXPECT_TRUE(ravtest::agreeEndtime(dir, "ST02", "LHZ"));
    const auto before = ravtest::treeDigest(dir);
    std::string out, error;
    EXPECT_EQ(runBatch(dir, "", out, error), 2);
    EXPECT_EQ(error, "ravlin-batch: project: Error: Record ST02:1:LHZ (station ST02, orbit 1, channel LHZ, file "
                     "'wf/ST02.LHZ.w'): nsamp 36000 is more than the FFT length 32768; it is the longest record of "
                     "the database: cut the records to 32768 samples or fewer (code 5)");
    EXPECT_TRUE(ravtest::treeDigest(dir) == before);
}

// Every number of every option at the ends of its range and beyond, and
// the texts nan, inf, 1e40, -1, 2.5 and 99999999999999999999 (the others at
// their values of the run before).  A value outside its option's range is
// refused in one line naming the option, the value as given and the range,
// with exit status 2, before anything is written or removed: every file
// below the directory keeps its bytes.  Whatever a run that goes on stores
// as the project file, Open accepts.
TEST(BatchCommandLine, WhatARunStoresOpenAccepts)
{
    ravtest::TempDir tmp;
    const std::string dir = tmp.file("q");
    inputs::generateEvent(dir);
    std::string out, error;
    ASSERT_EQ(runBatch(dir, "--depths 20,10,3", out, error), 0) << error;

    enum Outcome { Refused, Runs, GoesOn };   // GoesOn: past the options, whatever then happens
    const struct {
        const char *options;
        Outcome outcome;
        const char *refusal;   // after "ravlin-batch: "
    } cases[] = {
        {"--periods 0,150,13", Refused, "--periods 0,150,13: TMIN 0 is outside 0 < TMIN <= 3.40282e+38"},
        {"--periods 3.40282e+38,150,13", GoesOn, nullptr},
        {"--periods 3.5e38,150,13", Refused,
         "--periods 3.5e38,150,13: TMIN 3.5e38 is outside 0 < TMIN <= 3.40282e+38"},
        {"--periods nan,150,13", Refused,
         "--periods nan,150,13: TMIN nan is not a finite number (0 < TMIN <= 3.40282e+38)"},
        {"--periods inf,150,13", Refused,
         "--periods inf,150,13: TMIN inf is not a finite number (0 < TMIN <= 3.40282e+38)"},
        {"--periods 1e40,150,13", Refused, "--periods 1e40,150,13: TMIN 1e40 is outside 0 < TMIN <= 3.40282e+38"},
        {"--periods -1,150,13", Refused, "--periods -1,150,13: TMIN -1 is outside 0 < TMIN <= 3.40282e+38"},
        {"--periods 2.5,150,13", GoesOn, nullptr},
        {"--periods 99999999999999999999,150,13", GoesOn, nullptr},
        {"--periods 40,0,13", Refused, "--periods 40,0,13: TMAX 0 is outside 0 < TMAX <= 3.40282e+38"},
        {"--periods 40,3.40282e+38,13", GoesOn, nullptr},
        {"--periods 40,3.5e38,13", Refused, "--periods 40,3.5e38,13: TMAX 3.5e38 is outside 0 < TMAX <= 3.40282e+38"},
        {"--periods 40,nan,13", Refused,
         "--periods 40,nan,13: TMAX nan is not a finite number (0 < TMAX <= 3.40282e+38)"},
        {"--periods 40,inf,13", Refused,
         "--periods 40,inf,13: TMAX inf is not a finite number (0 < TMAX <= 3.40282e+38)"},
        {"--periods 40,1e40,13", Refused, "--periods 40,1e40,13: TMAX 1e40 is outside 0 < TMAX <= 3.40282e+38"},
        {"--periods 40,-1,13", Refused, "--periods 40,-1,13: TMAX -1 is outside 0 < TMAX <= 3.40282e+38"},
        {"--periods 40,2.5,13", GoesOn, nullptr},
        {"--periods 40,99999999999999999999,13", GoesOn, nullptr},
        {"--periods 40,150,1", Refused, "--periods 40,150,1: NW 1 is outside 2 <= NW <= 18"},
        {"--periods 40,150,2", GoesOn, nullptr},
        {"--periods 40,150,18", GoesOn, nullptr},
        {"--periods 40,150,19", Refused, "--periods 40,150,19: NW 19 is outside 2 <= NW <= 18"},
        {"--periods 40,150,nan", Refused, "--periods 40,150,nan: NW nan is not a whole number (2 <= NW <= 18)"},
        {"--periods 40,150,inf", Refused, "--periods 40,150,inf: NW inf is not a whole number (2 <= NW <= 18)"},
        {"--periods 40,150,1e40", Refused, "--periods 40,150,1e40: NW 1e40 is not a whole number (2 <= NW <= 18)"},
        {"--periods 40,150,-1", Refused, "--periods 40,150,-1: NW -1 is outside 2 <= NW <= 18"},
        {"--periods 40,150,2.5", Refused, "--periods 40,150,2.5: NW 2.5 is not a whole number (2 <= NW <= 18)"},
        {"--periods 40,150,3e9", Refused, "--periods 40,150,3e9: NW 3e9 is not a whole number (2 <= NW <= 18)"},
        {"--periods 40,150,99999999999999999999", Refused,
         "--periods 40,150,99999999999999999999: NW 99999999999999999999 is outside 2 <= NW <= 18"},
        {"--fft 2", Refused, "--fft 2 is outside 4 <= N <= 32768"},
        {"--fft 4", GoesOn, nullptr},
        {"--fft 32768", Runs, nullptr},
        {"--fft 65536", Refused, "--fft 65536 is outside 4 <= N <= 32768"},
        {"--fft 10000", Refused, "--fft 10000 is not a power of two from 4 to 32768"},
        {"--fft 12000", Refused, "--fft 12000 is not a power of two from 4 to 32768"},
        {"--fft nan", Refused, "--fft nan is not a whole number (4 <= N <= 32768)"},
        {"--fft inf", Refused, "--fft inf is not a whole number (4 <= N <= 32768)"},
        {"--fft 1e40", Refused, "--fft 1e40 is not a whole number (4 <= N <= 32768)"},
        {"--fft -1", Refused, "--fft -1 is outside 4 <= N <= 32768"},
        {"--fft 2.5", Refused, "--fft 2.5 is not a whole number (4 <= N <= 32768)"},
        {"--fft 99999999999999999999", Refused, "--fft 99999999999999999999 is outside 4 <= N <= 32768"},
        {"--depths 0,10,3", Runs, nullptr},
        {"--depths 3.40282e+38,10,3", GoesOn, nullptr},
        {"--depths 3.5e38,10,3", Refused, "--depths 3.5e38,10,3: Z0 3.5e38 is outside 0 <= Z0 <= 3.40282e+38"},
        {"--depths nan,5,8", Refused, "--depths nan,5,8: Z0 nan is not a finite number (0 <= Z0 <= 3.40282e+38)"},
        {"--depths inf,5,8", Refused, "--depths inf,5,8: Z0 inf is not a finite number (0 <= Z0 <= 3.40282e+38)"},
        {"--depths 1e40,5,8", Refused, "--depths 1e40,5,8: Z0 1e40 is outside 0 <= Z0 <= 3.40282e+38"},
        {"--depths -1,5,8", Refused, "--depths -1,5,8: Z0 -1 is outside 0 <= Z0 <= 3.40282e+38"},
        {"--depths -5,5,4", Refused, "--depths -5,5,4: Z0 -5 is outside 0 <= Z0 <= 3.40282e+38"},
        {"--depths -10,5,8", Refused, "--depths -10,5,8: Z0 -10 is outside 0 <= Z0 <= 3.40282e+38"},
        {"--depths 2.5,10,3", Runs, nullptr},
        {"--depths 99999999999999999999,10,3", GoesOn, nullptr},
        {"--depths 20,0,3", Runs, nullptr},
        {"--depths 20,3.40282e+38,3", GoesOn, nullptr},
        {"--depths 20,3.5e38,3", Refused, "--depths 20,3.5e38,3: DZ 3.5e38 is outside 0 <= DZ <= 3.40282e+38"},
        {"--depths 20,nan,3", Refused, "--depths 20,nan,3: DZ nan is not a finite number (0 <= DZ <= 3.40282e+38)"},
        {"--depths 20,inf,3", Refused, "--depths 20,inf,3: DZ inf is not a finite number (0 <= DZ <= 3.40282e+38)"},
        {"--depths 20,1e40,3", Refused, "--depths 20,1e40,3: DZ 1e40 is outside 0 <= DZ <= 3.40282e+38"},
        {"--depths 10,-5,8", Refused, "--depths 10,-5,8: DZ -5 is outside 0 <= DZ <= 3.40282e+38"},
        {"--depths 20,-1,3", Refused, "--depths 20,-1,3: DZ -1 is outside 0 <= DZ <= 3.40282e+38"},
        {"--depths 20,2.5,3", Runs, nullptr},
        {"--depths 20,99999999999999999999,3", GoesOn, nullptr},
        {"--depths 20,10,0", Refused, "--depths 20,10,0: N 0 is outside 1 <= N <= 100"},
        {"--depths 20,10,1", Runs, nullptr},
        {"--depths 1,1,100", Runs, nullptr},
        {"--depths 20,10,101", Refused, "--depths 20,10,101: N 101 is outside 1 <= N <= 100"},
        {"--depths 20,10,nan", Refused, "--depths 20,10,nan: N nan is not a whole number (1 <= N <= 100)"},
        {"--depths 20,10,inf", Refused, "--depths 20,10,inf: N inf is not a whole number (1 <= N <= 100)"},
        {"--depths 20,10,1e40", Refused, "--depths 20,10,1e40: N 1e40 is not a whole number (1 <= N <= 100)"},
        {"--depths 20,10,-1", Refused, "--depths 20,10,-1: N -1 is outside 1 <= N <= 100"},
        {"--depths 20,10,2.5", Refused, "--depths 20,10,2.5: N 2.5 is not a whole number (1 <= N <= 100)"},
        {"--depths 10,5,8.9", Refused, "--depths 10,5,8.9: N 8.9 is not a whole number (1 <= N <= 100)"},
        {"--depths 20,10,99999999999999999999", Refused,
         "--depths 20,10,99999999999999999999: N 99999999999999999999 is outside 1 <= N <= 100"},
        {"--variant 0", Refused, "--variant 0 is outside 1 <= V <= 3"},
        {"--variant 1", Runs, nullptr},
        {"--variant 3", Runs, nullptr},
        {"--variant 4", Refused, "--variant 4 is outside 1 <= V <= 3"},
        {"--variant nan", Refused, "--variant nan is not a whole number (1 <= V <= 3)"},
        {"--variant inf", Refused, "--variant inf is not a whole number (1 <= V <= 3)"},
        {"--variant 1e40", Refused, "--variant 1e40 is not a whole number (1 <= V <= 3)"},
        {"--variant -1", Refused, "--variant -1 is outside 1 <= V <= 3"},
        {"--variant 2.5", Refused, "--variant 2.5 is not a whole number (1 <= V <= 3)"},
        {"--variant 99999999999999999999", Refused, "--variant 99999999999999999999 is outside 1 <= V <= 3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options);
        const auto before = ravtest::treeDigest(dir);
        const int status = runBatch(dir, std::string("--depths 20,10,3 ") + c.options, out, error);
        if (c.outcome == Refused) {
            EXPECT_EQ(status, 2);
            EXPECT_EQ(error, std::string("ravlin-batch: ") + c.refusal);
            EXPECT_TRUE(ravtest::treeDigest(dir) == before);
        } else {
            // Past the options: no refusal of one.
            EXPECT_NE(error.rfind("ravlin-batch: --", 0), 0u) << error;
            if (c.outcome == Runs) {
                EXPECT_EQ(status, 0) << error;
            }
        }
        EXPECT_EQ(ravtest::projectReaderMessage(dir + "/quake.rvl"), "");
    }
}

// --project must name NAME.rvl, and a file already there is replaced only
// when it is a project file (its lines 2 to 5 end in the key words Save
// writes there).  A table of the database, another file, a link to a
// table, a directory or a FIFO named by it is refused with exit status 2
// at once, and every file below the directory keeps its bytes; the
// database still serves the next run.
TEST(BatchCommandLine, OnlyAProjectFileIsReplaced)
{
    ravtest::TempDir tmp;
    const std::string dir = tmp.file("q");
    inputs::generateEvent(dir);
    std::string out, error;
    ASSERT_EQ(runBatch(dir, "--depths 20,10,3", out, error), 0) << error;
    const std::vector<std::string> project = ravtest::readLines(dir + "/quake.rvl");
    ASSERT_GE(project.size(), 5u);
    std::string firstFive;
    for (size_t i = 0; i < 5; ++i)
        firstFive += project[i] + "\n";
    std::string crlf;
    for (const std::string &line : project)
        crlf += line + "\r\n";

    ravtest::writeFile(dir + "/notes.rvl", "notes\n");
    ASSERT_EQ(symlink((dir + "/synth.origin").c_str(), (dir + "/origin.rvl").c_str()), 0);
    ravtest::makeDirs(dir + "/folder.rvl");
    ASSERT_EQ(mkfifo((dir + "/fifo.rvl").c_str(), 0644), 0);
    ravtest::writeFile(dir + "/short.rvl", firstFive.substr(0, firstFive.rfind("  Db_Datascope_Origin")));
    ravtest::writeFile(dir + "/crlf.rvl", crlf);

    const char *const notNamed = " does not name a project file DIR/NAME.rvl";
    const char *const notAProject = " is there and is not a project file; it is left as it is";
    const struct {
        const char *file;
        const char *refusal;   // nullptr: the run replaces it
    } cases[] = {
        {"synth.origin", notNamed}, {"synth.wfdisc", notNamed}, {"quake.RVL", notNamed},
        {".rvl", notNamed},         {"quake.rvl.bak", notNamed}, {"notes.rvl", notAProject},
        {"origin.rvl", notAProject}, {"folder.rvl", notAProject}, {"fifo.rvl", notAProject},
        {"short.rvl", notAProject}, {"crlf.rvl", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir + "/" + c.file;
        const auto before = ravtest::treeDigest(dir);
        const int status = runBatch(dir, "--depths 20,10,3 --project '" + path + "'", out, error);
        if (!c.refusal) {
            EXPECT_EQ(status, 0) << error;
            EXPECT_EQ(ravtest::projectReaderMessage(path), "");
            continue;
        }
        EXPECT_EQ(status, 2);
        EXPECT_EQ(error, "ravlin-batch: --project " + path + c.refusal);
        EXPECT_TRUE(ravtest::treeDigest(dir) == before);
    }
    EXPECT_EQ(runBatch(dir, "--depths 20,10,3", out, error), 0) << error;
}

// --model must name a model of DIR/MODELS (NAME.mod, compared without
// regard to case) that the model reader accepts, in at most the 7
// bytes of the project's model names.  Anything else is refused in one
// line naming the option, the value as given and why, with exit status 2,
// after one good run: every file below the directory keeps its bytes and
// none is made.  A name in other case, 7 bytes long, runs and is
// stored as given.
TEST(BatchCommandLine, ModelIsCheckedBeforeAnythingIsWritten)
{
    ravtest::TempDir tmp;
    const std::string dir = tmp.file("q");
    inputs::generateEvent(dir);
    const std::string models = dir + "/MODELS";
    const std::string model = ravtest::readFile(models + "/000.mod");
    ASSERT_FALSE(model.empty());
    // A model the reader refuses: the S velocity of its layer is not below
    // the P velocity.
    const std::string refusedModel = "2\n10.0 5.0 6.0 2.5\n8.0 4.5 3.3\n";
    std::string out, error;
    ASSERT_EQ(runBatch(dir, "--depths 20,10,3", out, error), 0) << error;
    ravtest::writeFile(models + "/abcdefghijklmnopqrst.mod", model);
    ravtest::writeFile(models + "/abcdefgh.mod", model);
    ravtest::writeFile(models + "/a b.mod", model);
    ravtest::writeFile(models + "/000.mod.mod", model);
    ravtest::writeFile(models + "/Other.MOD", model);

    const struct {
        const char *value;
        const char *why;            // after "ravlin-batch: --model 'VALUE' "
        const char *extraModel;     // a file of MODELS there for the case only
    } cases[] = {
        {"nosuch", "is not a model of DIR/MODELS: there is no file nosuch.mod (compared without regard to case)",
         nullptr},
        {"../000", "holds a '/'; it names a model of DIR/MODELS (NAME for NAME.mod), not a path", nullptr},
        {"a b", "holds a blank or a control character, which no model name holds", nullptr},
        {"000.mod",
         "holds a '.'; a model is named without its extension (NAME for NAME.mod), and NAME holds no '.'", nullptr},
        {".", "holds a '.'; a model is named without its extension (NAME for NAME.mod), and NAME holds no '.'",
         nullptr},
        {"", "is empty; it names a model of DIR/MODELS (NAME for NAME.mod)", nullptr},
        {"abcdefghijklmnopqrst",
         "has 20 bytes; a model name has at most 7 (the project's model-name field)", nullptr},
        {"abcdefgh", "has 8 bytes; a model name has at most 7 (the project's model-name field)", nullptr},
        {"other",
         "is not a model of DIR/MODELS: its file Other.MOD does not follow the model file name rule (NAME.mod), "
         "so the model reader passes it over",
         nullptr},
        {"BAD",
         "names DIR/MODELS/bad.mod, which the model reader refuses: Error: model file 'DIR/MODELS/bad.mod' line 2: "
         "S velocity 6 is not below the P velocity 5",
         "bad.mod"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        if (c.extraModel)
            ravtest::writeFile(models + "/" + c.extraModel, refusedModel);
        const auto before = ravtest::treeDigest(dir);
        EXPECT_EQ(runBatch(dir, std::string("--depths 10,5,8 --model '") + c.value + "'", out, error), 2);
        std::string why = c.why;
        for (size_t at; (at = why.find("DIR/MODELS")) != std::string::npos;)
            why.replace(at, 10, models);
        EXPECT_EQ(error, std::string("ravlin-batch: --model '") + c.value + "' " + why);
        EXPECT_TRUE(ravtest::treeDigest(dir) == before);
        if (c.extraModel)
            std::remove((models + "/" + c.extraModel).c_str());
    }

    ravtest::writeFile(models + "/premium.mod", model);
    ASSERT_EQ(runBatch(dir, "--depths 20,10,3 --model PREMIUM", out, error), 0) << error;
    const std::vector<std::string> project = ravtest::readLines(dir + "/quake.rvl");
    EXPECT_NE(std::find(project.begin(), project.end(), "Source_Models:PREMIUM"), project.end());
    EXPECT_NE(std::find_if(project.begin(), project.end(),
                           [](const std::string &l) { return l.rfind("PREMIUM ", 0) == 0; }),
              project.end());
    EXPECT_EQ(ravtest::projectReaderMessage(dir + "/quake.rvl"), "");
}

// The files of MODELS in the directory's own order.
std::vector<std::string> modelFilesInOrder(const std::string &models)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(models.c_str())) {
        while (const dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// A station whose waveform files have the orbit form with orbit "00" (or
// "0", or "1a"), after one good run: the run is refused when the records
// load, before anything is written, and every file keeps its bytes.
TEST(BatchCommandLine, OrbitThatIsNoOrbitNumberIsRefusedBeforeAnythingIsWritten)
{
    ravtest::TempDir tmp;
    const std::string dir = tmp.file("q");
    inputs::generateEvent(dir);
    std::string out, error;
    ASSERT_EQ(runBatch(dir, "--periods 40,150,13 --depths 10,5,8", out, error), 0) << error;
    for (const char *orbit : {"00", "0", "1a"}) {
        SCOPED_TRACE(orbit);
        ASSERT_TRUE(ravtest::toOrbitForm(dir + "/synth.wfdisc", "ST01", orbit));
        const auto before = ravtest::treeDigest(dir);
        EXPECT_EQ(runBatch(dir, "--periods 40,150,13 --depths 10,5,8", out, error), 2);
        EXPECT_EQ(error, "ravlin-batch: project: Error: Orbit '" + std::string(orbit) + "' of 'ST01:LHZ' (dfile 'ST01." +
                             orbit + ".x.LHZ') is not an orbit number (1 to 99, one or two digits). (code 2)");
        EXPECT_TRUE(ravtest::treeDigest(dir) == before);
    }
}

// Two model files whose names differ only in case (qq.mod, a copy of
// 000.mod, beside a QQ.mod of other layers): whichever model a run named
// qq would take depends on the directory's order, so the run is refused,
// naming both files, before anything is written, with --model qq and with
// the models not named at all (every model of MODELS is read).
TEST(BatchCommandLine, ModelNamesDifferingOnlyInCaseAreRefused)
{
    ravtest::TempDir tmp;
    const std::string dir = tmp.file("q");
    inputs::generateEvent(dir);
    std::string out, error;
    ASSERT_EQ(runBatch(dir, "--periods 40,150,13 --depths 10,5,8", out, error), 0) << error;
    const std::string models = dir + "/MODELS";
    ravtest::writeFile(models + "/qq.mod", ravtest::readFile(models + "/000.mod"));
    ravtest::writeFile(models + "/QQ.mod", "3\n10 6 3.5 2.7\n25 6.5 3.7 2.9\n8 4.5 3.3\n");
    std::vector<std::string> pair;
    for (const std::string &f : modelFilesInOrder(models))
        if (f == "qq.mod" || f == "QQ.mod")
            pair.push_back(models + "/" + f);
    ASSERT_EQ(pair.size(), 2u);
    for (const char *model : {" --model qq", " --model QQ", ""}) {
        SCOPED_TRACE(model);
        const auto before = ravtest::treeDigest(dir);
        EXPECT_EQ(runBatch(dir, std::string("--periods 40,150,13 --depths 10,5,8") + model, out, error), 2);
        EXPECT_EQ(error, "ravlin-batch: project: Error: Model files '" + pair[0] + "' and '" + pair[1] +
                             "' differ only in the case of their names; a model is named without regard to case, "
                             "so rename or remove one of them (code 5)");
        EXPECT_TRUE(ravtest::treeDigest(dir) == before);
    }
}

// The names quoted in the model summary of a run's log (the line after
// "Dir:  'MODELS':"), in their order.
std::vector<std::string> listedModels(const std::string &log)
{
    std::vector<std::string> names;
    const std::string head = "Dir:  'MODELS':\n";
    const size_t at = log.find(head);
    if (at == std::string::npos)
        return names;
    const size_t begin = at + head.size();
    const std::string line = log.substr(begin, log.find('\n', begin) - begin);
    for (size_t q = line.find('\''); q != std::string::npos; q = line.find('\'', q + 1)) {
        const size_t close = line.find('\'', q + 1);
        if (close == std::string::npos)
            break;
        names.push_back(line.substr(q + 1, close - q - 1));
        q = close;
    }
    return names;
}

// A user model file whose name without ".mod" is longer than 7 bytes would
// be listed cut to 7 and could never be chosen.  abcdefg1.mod (a copy of
// 000.mod) beside abcdefg.mod (three lines): --model abcdefg computes with
// abcdefg.mod, the log lists ABCDEFG once and names abcdefg1.mod in the
// notice; abcdefg1.mod and abcdefg2.mod alone are both named and neither is
// listed.
TEST(BatchCommandLine, ModelFilesWithNamesLongerThanSevenBytesArePassedOver)
{
    ravtest::TempDir tmp;
    const std::string three = "3\n12.5 6.1 3.55 2.75\n22.5 6.6 3.8 2.95\n8.1 4.5 3.35\n";
    struct Case {
        std::vector<std::string> files;
        std::string model;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {{"abcdefg.mod", "abcdefg1.mod"}, "abcdefg", {"000", "ABCDEFG"}},
        {{"abcdefg1.mod", "abcdefg2.mod"}, "000", {"000"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.files.back());
        const std::string dir = tmp.file("q" + std::to_string(++n));
        inputs::generateEvent(dir);
        const std::string models = dir + "/MODELS";
        const std::string copy = ravtest::readFile(models + "/000.mod");
        for (const std::string &f : c.files)
            ravtest::writeFile(models + "/" + f, f.rfind('.') > 7 ? copy : three);
        const std::string log = dir + ".err";
        const ravtest::ChildRun run = ravtest::runProgramToFiles(
            RAVLIN_BATCH_EXE,
            {"--project", dir + "/quake.rvl", "--database", dir + "/synth", "--depths", "20,10,3", "--model", c.model},
            "", log, 300);
        const std::string text = ravtest::readFile(log);
        ASSERT_EQ(run.status, 0) << text;

        std::vector<std::string> listed = listedModels(text);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, c.listed) << text;
        for (const std::string &f : c.files) {
            const std::string name = f.substr(0, f.rfind('.'));
            const size_t notice = text.find("Notice: Warning: MODELS directory contains file " + f + "\n");
            if (name.size() <= 7) {
                EXPECT_EQ(notice, std::string::npos) << f;
                continue;
            }
            ASSERT_NE(notice, std::string::npos) << f;
            EXPECT_NE(text.find("'" + name + "', has " + std::to_string(name.size()) +
                                    " bytes; a model name has at most 7",
                                notice),
                      std::string::npos)
                << text;
        }

        // The source region's structure in the inversion input is that of
        // the model named, with its number of lines.
        std::string torvix;
        for (const auto &e : std::filesystem::recursive_directory_iterator(dir))
            if (e.path().filename() == "torvix.inp")
                torvix = ravtest::readFile(e.path().string());
        const std::string model = ravtest::readFile(models + "/" + c.model + ".mod");
        const size_t source = torvix.find("\nSource region - " + c.model + ".mod\n");
        ASSERT_NE(source, std::string::npos) << torvix;
        char head[32];
        std::snprintf(head, sizeof head, "mmax =%3d  ndiv", std::atoi(model.c_str()));
        const std::string lines = head;
        EXPECT_EQ(torvix.compare(torvix.find('\n', source + 1) + 1, lines.size(), lines), 0) << torvix;
    }
}

// The usage states the range of every number an option takes, as the
// refusals name it, and that the fitted grid may hold another count of
// points than NW.
TEST(BatchCommandLine, HelpStatesEveryRange)
{
    ravtest::TempDir tmp;
    const std::string help = tmp.file("help.txt");
    ASSERT_EQ(std::system(("'" + std::string(RAVLIN_BATCH_EXE) + "' --help >'" + help + "'").c_str()), 0);
    const std::string text = ravtest::readFile(help);
    for (const char *range : {"0 < TMIN < TMAX", "2 <= NW <= 18", "a power of two from 4 to 32768", "0 <= Z0",
                              "0 <= DZ", "1 <= N <= 100", "1 <= V <= 3", "at most 3.40282e+38",
                              "replaced only when it is a project file"})
        EXPECT_NE(text.find(range), std::string::npos) << range;
    EXPECT_NE(text.find("a model NAME.mod of DIR/MODELS"), std::string::npos);
    EXPECT_NE(text.find("at most 7 bytes"), std::string::npos);
    // NW is what the grid asks for; the fitted grid is what is refused.
    EXPECT_NE(text.find("may have more points or one fewer"), std::string::npos);
    EXPECT_NE(text.find("is refused when it has more than 18"), std::string::npos);
    // Where the P first motions of --variant 2 come from.
    for (const char *file : {"DIR/POLAR/polarity.sup", "DIR/POLAR/bulletin"})
        EXPECT_NE(text.find(file), std::string::npos) << file;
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
