// Results after Build > Moment tensor: available exactly when the last
// inversion went through, in the window (button and menu), in the saved
// project file and in a window that opens that file again.  A Build that is
// refused by a check of its inputs saves the project, as its question was
// answered, and leaves Results and every result file as they were.
#include "DatabaseEdits.h"
#include "RoadFixture.h"
#include "SpectralScript.h"
#include "StationMove.h"
#include "WindowTestSupport.h"

#include <ravlin/Drivers.h>
#include <ravlin/NumericRoutines.h>

#include <f2cio/f2cio.h>

#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

} // namespace

TEST(ResultsAvailability, FailedBuildTurnsResultsOffUntilABuildGoesThrough)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Install_Numeric_Routines();
    windowtest::Workspace ws;
    const std::string dir = ws.dir.path();
    const std::string project = ws.file("quake.rvl");
    // A completed analysis of the workspace's database.
    const inputs::RoadRun first = inputs::runRoad(dir);
    ASSERT_EQ(first.code, 0) << first.message;
    const NumericRoutines routines = Numeric_Routines();

    struct Case {
        const char *what;
        std::function<void()> spoil, mend;
        const char *notice;
    };
    // Every waveform file of the database, with its bytes.
    std::map<std::string, std::string> waves;
    for (const std::string &sta : windowtest::syntheticStations())
        for (const char *chan : {"LHZ", "LHN", "LHE"}) {
            const std::string path = dir + "/wf/" + sta + "." + chan + ".w";
            ASSERT_TRUE(ravtest::fileExists(path)) << path;
            waves[path] = ravtest::readFile(path);
        }
    const Case cases[] = {
        {"the inversion cannot write its map input", [] { Numeric_Routines().kelvo = unwritableMapKelvo; },
         [&] { Numeric_Routines() = routines; }, "Cannot write file map_gmt.inp"},
        {"the waveform files go away while the spectra are made",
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
         "Cannot open file  wf/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            MainWindow m;
            open(m);
            ASSERT_TRUE(resultsOffered(m));
        }
        ASSERT_EQ(markLine(project), "1 Enable_Kelvo");

        c.spoil();
        {
            MainWindow m;
            open(m);
            build(m);
            EXPECT_TRUE(shown(m, c.notice));
            EXPECT_FALSE(resultsOffered(m));
            EXPECT_TRUE(m.h->screenshot(*m.win, std::string(RAVLIN_SCREENSHOT_DIR) + "/failed_build_" +
                                                    std::to_string(&c - cases) + ".png"));
        }
        EXPECT_EQ(markLine(project), "0 Enable_Kelvo");
        {
            MainWindow again;
            open(again);
            EXPECT_FALSE(resultsOffered(again));
        }

        c.mend();
        {
            MainWindow m;
            open(m);
            build(m);
            EXPECT_TRUE(resultsOffered(m));
        }
        EXPECT_EQ(markLine(project), "1 Enable_Kelvo");
    }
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
