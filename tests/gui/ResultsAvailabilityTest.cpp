// Results after Build > Moment tensor: available when an inversion went
// through, in the window (button and menu), in the saved project file and
// in a window that opens that file again; a run that fails after it began
// puts back every file it removed or rewrote.  A Build that is
// refused by a check of its inputs saves the project, as its question was
// answered, and leaves Results and every result file as they were.
#include "DatabaseEdits.h"
#include "RoadFixture.h"
#include "SpectralScript.h"
#include "StationMove.h"
#include "TreeDigest.h"
#include "WindowTestSupport.h"

#include <ravlin/Drivers.h>
#include <ravlin/KeptResults.h>
#include <ravlin/NumericRoutines.h>

#include <f2cio/f2cio.h>
#include <shell/shell.h>

#include <sys/resource.h>

#include <csignal>

#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using ravtest::ChildRun;
using windowtest::MainWindow;

namespace {

// Columns of the sampling rate in a wfdisc row.
const int kSamprate = 89, kSamprateWidth = 11;

// The inversion as it ends when one of its result files cannot be written.
void unwritableMapKelvo(int *err, int *, int *, float *, char *msg, int *, float *, float *, float *, int *,
                        float *, int len)
{
    *err = 4;
    f2cio::setMessage(msg, "Cannot write file map_gmt.inp", len);
}

// The results routine as it ends when it fails part-way: a result file
// removed, another begun.
void failingGmtgraph(f2cio::integer *, f2cio::real *, f2cio::integer *, f2cio::integer *, f2cio::integer *err,
                     char *msg, char *, char *, char *, char *, f2cio::integer *, f2cio::ftnlen len, f2cio::ftnlen,
                     f2cio::ftnlen, f2cio::ftnlen, f2cio::ftnlen)
{
    std::remove("epsamang");
    ravtest::writeFile("maps.com", "half\n");
    *err = 1;
    f2cio::setMessage(msg, "Cannot write file maps.com", len);
}

// The program's spectrum routine, and waveform files that go away once it
// has made the first spectrum of a run: the records read after it fail,
// past every check of the run.
NumericRoutines programRoutines;
std::vector<std::string> vanishingWaves;

void spectrumThenWavesGone(const int *N, float *x, float *y, float *re, float *im, float *omega, const int *kmax,
                           float *amp, float *phase, const int *nsamp, const float *t0, const float *dt,
                           const int *comp, const char *wave, const float *Tmin, const float *Tmax, const char *name,
                           int *ierr, const float *AMP, const float *dist, const float *az, const int *nzeros,
                           const int *npoles, const float *A0, const std::complex<float> *zeros,
                           const std::complex<float> *poles, const int *orbit, int wave_len, int name_len)
{
    programRoutines.ravlin(N, x, y, re, im, omega, kmax, amp, phase, nsamp, t0, dt, comp, wave, Tmin, Tmax, name,
                           ierr, AMP, dist, az, nzeros, npoles, A0, zeros, poles, orbit, wave_len, name_len);
    for (const std::string &path : vanishingWaves)
        std::remove(path.c_str());
}

void open(MainWindow &m)
{
    windowtest::scriptFileSelect(*m.h, "quake.rvl");
    ravtest::StderrCapture quiet;
    m.h->press(*m.win, M_Open);
}

// Build > Moment tensor, Yes to the save question, and the tick that runs it.
void build(MainWindow &m)
{
    m.h->press(*m.win, RAVLIN_MOMENT_TENSOR_ID);
    m.h->answerYN(1);
    ravtest::StderrCapture quiet;
    m.tick();
}

// Results as the window offers it: the inversion mark, the tool button and
// View > Results agree, or the test fails here.
bool resultsOffered(MainWindow &m)
{
    const bool button = m.h->isSensitive(*m.win, RAVLIN_RESULTS_ID);
    const bool menu = m.h->isSensitive(*m.win, RAVLIN_RESULTS_ID, vkit::test::Where::Menu);
    EXPECT_EQ(button, menu);
    EXPECT_EQ(m.win->Enable_Kelvo, button ? 1 : 0);
    return button && menu;
}

// The Enable_Kelvo line of the project file.
std::string markLine(const std::string &project)
{
    for (const std::string &line : ravtest::readLines(project))
        if (line.find("Enable_Kelvo") != std::string::npos)
            return line;
    return "";
}

bool shown(const MainWindow &m, const std::string &text)
{
    for (const std::string &notice : windowtest::noticeTexts(*m.h))
        if (notice.find(text) != std::string::npos)
            return true;
    return false;
}

// The comment typed into the comment dialog.
void typeComment(MainWindow &m, const std::string &text)
{
    m.h->onDialog([text](vkit::test::DialogDriver &d) {
        d.type(2, text);
        d.press(M_OK);
    });
    m.h->press(*m.win, RAVLIN_SET_COMMENT_ID);
}

// Renames the channel of a station in the wfdisc, sitechan and sensor
// tables of dir (the channel in columns 8 to 15 of each).
void renameChannel(const std::string &dir, const std::string &sta, const std::string &from, const std::string &to)
{
    for (const char *table : {"synth.wfdisc", "synth.sitechan", "synth.sensor"}) {
        const std::string path = dir + "/" + table;
        std::string text;
        for (std::string line : ravtest::readLines(path)) {
            if (line.compare(0, sta.size() + 1, sta + " ") == 0 && line.compare(7, from.size() + 1, from + " ") == 0)
                line.replace(7, from.size(), to);
            text += line + "\n";
        }
        ravtest::writeFile(path, text);
    }
}

// Every line of a text file with one text replaced by another.
void replaceInFile(const std::string &path, const std::string &from, const std::string &to)
{
    std::string text;
    for (std::string line : ravtest::readLines(path)) {
        for (size_t at = line.find(from); at != std::string::npos; at = line.find(from, at + to.size()))
            line.replace(at, from.size(), to);
        text += line + "\n";
    }
    ravtest::writeFile(path, text);
}

// The entries of two tree digests that differ, one a line.
std::string differences(const std::map<std::string, std::string> &a, const std::map<std::string, std::string> &b)
{
    std::string out;
    for (const auto &e : a)
        if (!b.count(e.first) || b.at(e.first) != e.second)
            out += "before only or changed: " + e.first + "\n";
    for (const auto &e : b)
        if (!a.count(e.first))
            out += "after only: " + e.first + "\n";
    return out;
}

} // namespace

// A run that fails after it began, past every check, puts back every file
// it removed or rewrote: Build in the window (spectra and inversion),
// Results, and ravlin-batch (computation and results as one).  Each row
// starts from a project whose results are on and ends with the project
// tree holding the bytes it held (the lock file aside), "1 Enable_Kelvo",
// no kept copy, and the message saying that the earlier results were kept.
// A copy that cannot be made (a file size limit, as a full disk) refuses
// the run before anything is removed; a copy left behind as a killed run
// leaves it is put back by the next ravlin-batch.
TEST(ResultsAvailability, RunFailingAfterItBeganPutsBackEveryFile)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Install_Numeric_Routines();
    windowtest::Workspace ws;
    const std::string dir = ws.dir.path();
    const std::string project = ws.file("quake.rvl");
    const std::string results = ws.file("quake.RVL");
    const std::string err = dir + "/../batch.err", out = dir + "/../batch.out";
    const std::vector<std::string> batchArgs = {"--project", project, "--database", dir + "/synth", "--depths",
                                                "20,10,3"};
    // A completed analysis of the workspace's database.
    const ChildRun first = ravtest::runProgramToFiles(RAVLIN_BATCH_EXE, batchArgs, "", err, 120);
    ASSERT_EQ(first.status, 0) << ravtest::readFile(err);
    ASSERT_EQ(markLine(project), "1 Enable_Kelvo");
    // The project file as the window saves it, so that Build's answered
    // save rewrites it with the same bytes.
    {
        MainWindow m;
        open(m);
        ASSERT_TRUE(resultsOffered(m));
        m.win->WindowCommand(M_Save, M_Save, C_Button);
    }
    const NumericRoutines routines = Numeric_Routines();

    // Every waveform file of the database, with its bytes.
    std::map<std::string, std::string> waves;
    for (const std::string &sta : windowtest::syntheticStations())
        for (const char *chan : {"LHZ", "LHN", "LHE"}) {
            const std::string path = dir + "/wf/" + sta + "." + chan + ".w";
            ASSERT_TRUE(ravtest::fileExists(path)) << path;
            waves[path] = ravtest::readFile(path);
        }
    const std::string model = dir + "/MODELS/000.mod";
    const std::string modelText = ravtest::readFile(model);
    // A last layer that the model reader accepts and whose root search
    // finds no zero.
    const auto lastLayer = [&] {
        std::string text = modelText;
        text.erase(text.rfind('\n', text.size() - 2) + 1);
        ravtest::writeFile(model, text + "   5.0 2.5 2.0\n");
    };
    // Files written no larger than the project file, as on a full disk:
    // the answered save goes through, the copy of the results does not.
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    const rlim_t limit = static_cast<rlim_t>(ravtest::readFile(project).size()) + 16;
    const auto fileSizeLimit = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = unlimited;
        r.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &r);
    };

    enum Run { Build, Results, Batch, BatchLimited };
    struct Case {
        const char *what;
        Run run;
        std::function<void()> spoil, mend;
        const char *text;   // in a notice, or in ravlin-batch's last line
        bool kept;          // the run began, and its failure adds that the results were kept
    };
    const Case cases[] = {
        {"a last layer whose root search finds no zero, Build", Build, lastLayer,
         [&] { ravtest::writeFile(model, modelText); }, "No zero found", true},
        {"a last layer whose root search finds no zero, ravlin-batch", Batch, lastLayer,
         [&] { ravtest::writeFile(model, modelText); }, "No zero found (code 103) Info: The earlier results were kept.",
         true},
        {"the inversion cannot write its map input", Build, [] { Numeric_Routines().kelvo = unwritableMapKelvo; },
         [&] { Numeric_Routines() = routines; }, "Cannot write file map_gmt.inp", true},
        {"the waveform files go away while the spectra are made",
         Build,
         [&] {
             programRoutines = routines;
             for (const auto &w : waves)
                 vanishingWaves.push_back(w.first);
             Numeric_Routines().ravlin = spectrumThenWavesGone;
         },
         [&] {
             Numeric_Routines() = routines;
             vanishingWaves.clear();
             for (const auto &w : waves)
                 ravtest::writeFile(w.first, w.second);
         },
         "Cannot open file  wf/", true},
        {"the results routine fails part-way", Results, [] { Numeric_Routines().gmtgraph = failingGmtgraph; },
         [&] { Numeric_Routines() = routines; }, "Cannot write file maps.com", true},
        {"no room for the copy, Build", Build, fileSizeLimit,
         [&] { setrlimit(RLIMIT_FSIZE, &unlimited); },
         "Error: The earlier results cannot be kept in '", false},
        {"no room for the copy, ravlin-batch", BatchLimited, [] {}, [] {},
         "Error: The earlier results cannot be kept in '", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto before = ravtest::treeDigest(dir);
        c.spoil();
        std::vector<std::string> messages;
        if (c.run == Build || c.run == Results) {
            MainWindow m;
            open(m);
            if (c.run == Build) {
                build(m);
            } else {
                shell::setShellHook([](const std::string &) { return 0; });
                m.h->onDialog([](vkit::test::DialogDriver &d) { d.press(M_OK); });
                m.h->press(*m.win, RAVLIN_RESULTS_ID);
                ravtest::StderrCapture quiet;
                m.tick();
                shell::setShellHook({});
            }
            c.mend();
            messages = windowtest::noticeTexts(*m.h);
            EXPECT_TRUE(resultsOffered(m));
        } else {
            std::vector<std::string> args = batchArgs;
            const char *program = RAVLIN_BATCH_EXE;
            if (c.run == BatchLimited) {
                args.insert(args.begin(), {"-c", "trap '' XFSZ; exec prlimit --fsize=" + std::to_string(limit) +
                                                     " \"$0\" \"$@\"",
                                           RAVLIN_BATCH_EXE});
                program = "/bin/sh";
            }
            const ChildRun run = ravtest::runProgramToFiles(program, args, "", err, 120);
            c.mend();
            EXPECT_EQ(run.status, 2);
            const std::vector<std::string> lines = ravtest::readLines(err);
            messages.push_back(lines.empty() ? std::string() : lines.back());
        }
        const auto said = [&](const std::string &text) {
            for (const std::string &m : messages)
                if (m.find(text) != std::string::npos)
                    return true;
            return false;
        };
        EXPECT_TRUE(said(c.text)) << ::testing::PrintToString(messages);
        EXPECT_EQ(said("Info: The earlier results were kept."), c.kept) << ::testing::PrintToString(messages);
        EXPECT_EQ(markLine(project), "1 Enable_Kelvo");
        EXPECT_FALSE(ravtest::fileExists(results + "/KEPT"));
        auto after = ravtest::treeDigest(dir);
        after.erase(".quake.rvl.lock");
        before.erase(".quake.rvl.lock");
        EXPECT_TRUE(after == before) << differences(before, after);
    }

    // A copy left behind as a killed run leaves it: the earlier results
    // kept, then some of them removed and the project file rewritten.  The
    // next ravlin-batch puts the copy back before anything else, says so,
    // and its run gives the earlier results again.
    // The project file as ravlin-batch saves it, and a file of the analyst.
    const ChildRun again = ravtest::runProgramToFiles(RAVLIN_BATCH_EXE, batchArgs, "", err, 120);
    ASSERT_EQ(again.status, 0) << ravtest::readFile(err);
    ravtest::writeFile(results + "/RESULTS/analyst-notes.txt", "kept by hand\n");
    auto before = ravtest::treeDigest(dir);
    before.erase(".quake.rvl.lock");
    const auto killRun = [&] {
        return ravtest::runInChild(
            [&](std::string &report) {
                // Never destroyed: the process ends as a killed one would.
                KeptResults *kept = new KeptResults;
                if (kept->Keep(project, results, report) != 0)
                    return 1;
                std::remove((results + "/RESULTS/analyst-notes.txt").c_str());
                std::remove((results + "/KEL_VO/l01_obs").c_str());
                ravtest::writeFile(results + "/KEL_VO/half-made", "x\n");
                std::string text = ravtest::readFile(project);
                text.replace(text.find("1 Enable_Kelvo"), 1, "0");
                ravtest::writeFile(project, text);
                return 0;
            },
            60);
    };
    const ChildRun killed = killRun();
    ASSERT_EQ(killed.status, 0) << killed.report;
    ASSERT_TRUE(ravtest::fileExists(results + "/KEPT"));
    const ChildRun next = ravtest::runProgramToFiles(RAVLIN_BATCH_EXE, batchArgs, out, err, 120);
    EXPECT_EQ(next.status, 0) << ravtest::readFile(err);
    EXPECT_NE(ravtest::readFile(out).find("Info: The earlier results were put back from '" + results + "/KEPT'"),
              std::string::npos)
        << ravtest::readFile(out);
    auto after = ravtest::treeDigest(dir);
    after.erase(".quake.rvl.lock");
    EXPECT_TRUE(after == before) << differences(before, after);

    // Killed again: Open of the window puts the copy back before it reads
    // the project, and says so in the pane.
    const ChildRun killedAgain = killRun();
    ASSERT_EQ(killedAgain.status, 0) << killedAgain.report;
    {
        MainWindow m;
        open(m);
        EXPECT_TRUE(resultsOffered(m));
        EXPECT_NE(m.paneText().find("Info: The earlier results were put back from '" + results + "/KEPT'"),
                  std::string::npos)
            << m.paneText();
    }
    after = ravtest::treeDigest(dir);
    after.erase(".quake.rvl.lock");
    EXPECT_TRUE(after == before) << differences(before, after);
}

// Build refused by a check that needs no spectrum, Yes answered to its save
// question: the project file holds what the window held (a comment typed
// just before; Exit would not ask for it), and Results, its mark in the file
// and every result file are as before the Build.  Refused are a project
// without its spectral range, a record whose sampling interval changed
// after an analysis, and, after an analysis, a vertical channel named LH1 in
// the database and the project (its last letter is no component, which the
// attenuation input cannot take).
TEST(ResultsAvailability, RefusedBuildSavesTheProjectAndKeepsEveryResult)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Install_Numeric_Routines();
    const struct {
        const char *what;
        std::function<void(const std::string &)> prepare; // in the workspace's directory
        const char *notice;
    } cases[] = {
        {"no spectral range",
         [](const std::string &) {
             MainWindow m;
             windowtest::newQuietProject(m);
             m.win->WindowCommand(M_Save, M_Save, C_Button);
         },
         "Error: Spectral range of the project is not defined"},
        {"a record's sampling rate changed after the analysis",
         [](const std::string &dir) {
             const inputs::RoadRun first = inputs::runRoad(dir);
             ASSERT_EQ(first.code, 0) << first.message;
             inputs::setWfdiscField(dir, "KIEV", "LHZ", kSamprate, kSamprateWidth, "2.0000000");
             EXPECT_TRUE(ravtest::agreeEndtime(dir, "KIEV", "LHZ"));
         },
         "Error: Sampling interval 0.5 s of record 'KIEV:1:LHZ' differs from the project's 1 s"},
        {"a vertical channel named LH1 after the analysis",
         [](const std::string &dir) {
             const inputs::RoadRun first = inputs::runRoad(dir);
             ASSERT_EQ(first.code, 0) << first.message;
             renameChannel(dir, "KIEV", "LHZ", "LH1");
             replaceInFile(dir + "/quake.rvl", "KIEV:1:LHZ", "KIEV:1:LH1");
         },
         "Error: 11 Not found Sei Record  for  All of Stations!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        windowtest::Workspace ws;
        const std::string dir = ws.dir.path();
        const std::string project = ws.file("quake.rvl");
        c.prepare(dir);
        if (::testing::Test::HasFatalFailure())
            return;
        const std::vector<std::string> saved = ravtest::readLines(project);
        ASSERT_FALSE(saved.empty());
        const auto before = inputs::resultFiles(dir);
        const std::string mark = markLine(project);
        {
            MainWindow m;
            open(m);
            const bool offered = resultsOffered(m);
            EXPECT_EQ(offered, mark == "1 Enable_Kelvo");
            typeComment(m, "second look");
            build(m);
            EXPECT_TRUE(shown(m, c.notice));
            EXPECT_EQ(resultsOffered(m), offered);
        }
        // The file saved with the comment in its first line and the mark it
        // held.
        const std::vector<std::string> now = ravtest::readLines(project);
        ASSERT_EQ(now.size(), saved.size());
        EXPECT_EQ(now[0], "second look");
        EXPECT_EQ(markLine(project), mark);
        auto after = inputs::resultFiles(dir), kept = before;
        after.erase("quake.rvl");
        kept.erase("quake.rvl");
        after.erase(".quake.rvl.lock"); // the project's lock file, made when missing and kept
        kept.erase(".quake.rvl.lock");
        EXPECT_TRUE(after == kept);
        {
            MainWindow again;
            open(again);
            EXPECT_EQ(resultsOffered(again), mark == "1 Enable_Kelvo");
        }
    }
}

// A project saved with a spectral range whose grid lines the computation
// inputs cannot hold: Build, answered yes to its save question, saves and
// then shows the notice naming the usable limit before it turns Results
// off; the project file (saved as it was read) and every result file keep
// their bytes, and Results stays offered.
TEST(ResultsAvailability, BuildRefusesARangeTheInputsCannotHoldBeforeItTouchesAnything)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Install_Numeric_Routines();
    windowtest::Workspace ws;
    const std::string dir = ws.dir.path();
    const std::string project = ws.file("quake.rvl");
    const inputs::RoadRun first = inputs::runRoad(dir);
    ASSERT_EQ(first.code, 0) << first.message;

    // The longest period moved far beyond (2 Nw - 1) times the shortest.
    std::string text;
    for (const std::string &line : ravtest::readLines(project)) {
        const bool maximum = line.find(" Common_Maximum_Period") != std::string::npos ||
                             line.find(" Correction_Common_Maximum_Period") != std::string::npos;
        text += maximum ? "2000.000000" + line.substr(line.find(' ')) : line;
        text += "\n";
    }
    ravtest::writeFile(project, text);
    const auto before = inputs::resultFiles(dir);

    MainWindow m;
    open(m);
    ASSERT_TRUE(resultsOffered(m));
    build(m);
    EXPECT_TRUE(shown(m, "the longest usable period is below"));
    EXPECT_TRUE(resultsOffered(m));
    auto after = inputs::resultFiles(dir), kept = before;
    after.erase(".quake.rvl.lock"); // the project's lock file, made when missing and kept
    after.erase("quake.rvl");
    kept.erase("quake.rvl");
    EXPECT_TRUE(after == kept);
    // The project as it was read, saved.
    EXPECT_EQ(markLine(project), "1 Enable_Kelvo");
    for (const std::string &line : ravtest::readLines(project)) {
        if (line.find("Common_Maximum_Period") != std::string::npos) {
            EXPECT_EQ(line.substr(0, line.find(' ')), "2000.000000");
        }
    }
}

// A station moved near the antipode of the event after an analysis: Build
// names it in its notice before it turns Results off or touches a result
// file.  Its records left out in the record selection (and the models,
// spectral range and grid confirmed again, as the window asks after a new
// selection), Build computes.
TEST(ResultsAvailability, StationNearTheAntipodeIsNamedAndCanBeLeftOut)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Install_Numeric_Routines();
    windowtest::Workspace ws;
    const std::string dir = ws.dir.path();
    const std::string project = ws.file("quake.rvl");
    const inputs::RoadRun first = inputs::runRoad(dir);
    ASSERT_EQ(first.code, 0) << first.message;
    // 9 degrees from the antipode of the event at 12 N 140 E.
    ASSERT_EQ(ravtest::moveSiteStation(ws.file("synth.site"), "ABCD", -3.0, -40.0), 1);
    const ravtest::LineDistance d = ravtest::lineDistance(-3.0, -40.0, 12.0, 140.0);
    char notice[256];
    std::snprintf(notice, sizeof notice,
                  "Error: Station ABCD orbit 1 lies %.1f degrees from the epicentre, within 10 degrees of the "
                  "antipode",
                  d.degrees);
    const auto before = inputs::resultFiles(dir);

    MainWindow m;
    open(m);
    ASSERT_TRUE(resultsOffered(m));
    build(m);
    EXPECT_TRUE(shown(m, notice)) << notice;
    EXPECT_TRUE(shown(m, "the station can be left out in the record selection"));
    EXPECT_TRUE(resultsOffered(m));
    auto after = inputs::resultFiles(dir), kept = before;
    after.erase(".quake.rvl.lock");
    kept.erase(".quake.rvl.lock");
    after.erase("quake.rvl");
    kept.erase("quake.rvl");
    EXPECT_TRUE(after == kept);

    // ABCD's records out of the project, then the steps the new selection
    // asks for again.
    m.h->onDialog([](vkit::test::DialogDriver &dlg) {
        for (bool found = true; found;) {
            found = false;
            const std::vector<std::string> records = dlg.items(60);
            for (size_t i = 0; i < records.size() && !found; ++i) {
                if (records[i].compare(0, 5, "ABCD:") == 0) {
                    dlg.select(60, static_cast<int>(i));
                    dlg.press(120);
                    found = true;
                }
            }
        }
        EXPECT_EQ(dlg.items(60).size(), 4u);
        dlg.press(M_OK);
    });
    m.h->press(*m.win, RAVLIN_RECORDS_ID);
    m.h->onDialog([](vkit::test::DialogDriver &dlg) { dlg.press(M_OK); });
    m.h->press(*m.win, RAVLIN_MODELS_ID);
    m.h->onDialog([](vkit::test::DialogDriver &dlg) {
        ravtest::fillSpectralRange(dlg);
        dlg.press(M_OK);
    });
    m.h->press(*m.win, RAVLIN_RANGE_ID);
    m.h->onDialog([](vkit::test::DialogDriver &dlg) { dlg.press(M_OK); });
    m.h->press(*m.win, RAVLIN_PARAMETER_SPACE_ID);
    ASSERT_TRUE(m.h->isSensitive(*m.win, RAVLIN_MOMENT_TENSOR_ID));
    build(m);
    EXPECT_TRUE(resultsOffered(m)) << (m.h->notices().empty() ? "" : m.h->notices().back().second);
    EXPECT_EQ(markLine(project), "1 Enable_Kelvo");
}
