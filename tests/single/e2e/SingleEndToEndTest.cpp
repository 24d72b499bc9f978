// The whole single-orbit analysis through the main window's dispatcher on a
// synthetic earthquake (every record on the first orbit): New -> Records ->
// Models -> Spectral -> Grid -> Moment tensor -> Results, then the project
// file opened in a new window with Results enabled.  The best solution is
// the generated mechanism, and ravlin-batch finds the same on a copy of the
// database.  The results view starts its two viewers from KEL_VO: headless
// they are stubs on PATH that record how they were called; on a real X
// server (QT_QPA_PLATFORM=xcb) the real grisp and depth run and must leave
// PostScript files that ghostscript reads.  Screenshots of the window, of
// each dialog met and (on X) of the viewers' windows go to
// screenshots/single_e2e_*.png, on X to screenshots/xcb/single_*.png.
#include "DatabaseEdits.h"
#include "SampleEdits.h"
#include "SpectralScript.h"
#include "StationMove.h"
#include "TestSupport.h"
#include "TreeDigest.h"
#include "X11Session.h"

#include <ravlin/Drivers.h>
#include <ravlin/NumericRoutines.h>
#include <ravlin/gui/RavlinApp.h>
#include <ravlin/gui/RavlinCmdWindow.h>
#include <f2cio/f2cio.h>
#include <shell/shell.h>

#include <vkit/vkit_test.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <complex>
#include <map>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

void scriptFileSelect(Harness &h, const std::string &name)
{
    h.onDialog([name](DialogDriver &fs) {
        fs.type(103, name);
        fs.press(M_OK);
    });
}

// Six stations 35 to 75 degrees around the epicentre at 12 N 140 E, as
// "--station NAME,LAT,LON" words.
std::string stationWords()
{
    const double azimuths[6] = {10, 70, 130, 190, 250, 310};
    const double distances[6] = {35, 48, 62, 75, 40, 55};
    const double p1 = 12.0 * kDeg, l1 = 140.0 * kDeg;
    std::string words;
    for (int i = 0; i < 6; ++i) {
        const double d = distances[i] * kDeg, a = azimuths[i] * kDeg;
        const double p2 = std::asin(std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(a));
        const double l2 =
            l1 + std::atan2(std::sin(a) * std::sin(d) * std::cos(p1), std::cos(d) - std::sin(p1) * std::sin(p2));
        char w[80];
        std::snprintf(w, sizeof w, " --station ST%02d,%.4f,%.4f", i + 1, p2 / kDeg, std::remainder(l2 / kDeg, 360.0));
        words += w;
    }
    return words;
}

// The command that writes the thrust event of these tests, with the
// stations of stationWords, into dir.
std::string eventCommand(const std::string &dir)
{
    return std::string("'") + SYNTHETIC_EVENT_EXE + "' --out '" + dir +
           "' --event 12,140,30,1262304000 --mechanism 30,45,90,1e20" + stationWords() + " > /dev/null 2>&1";
}

std::string shot(const std::string &name)
{
    return ravtest::sessionScreenshot(RAVLIN_SCREENSHOT_DIR, "single_", "single_e2e_", name);
}

// A stub viewer on PATH that appends its name, arguments and directory.
void stub(const std::string &bin, const std::string &name, const std::string &log)
{
    const std::string path = bin + "/" + name;
    ravtest::writeFile(path, "#!/bin/sh\necho \"" + name + " $* @ $(pwd)\" >> '" + log + "'\n");
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
}

// New, Records (every record), Models (000 for every station), Spectral
// (40 to 150 s, 13 points) and Grid (depths 20 to 40 km) on the database in
// the current directory; with screenshots, the window after New and each
// dialog before its OK are saved.
void prepareProject(Harness &h_, RavlinCmdWindow *win, bool screenshots = false)
{
    Harness *h = &h_;
    auto take = [screenshots](DialogDriver &d, const char *name) {
        if (screenshots) {
            EXPECT_TRUE(d.screenshot(shot(name))) << name;
        }
    };
    h->onDialog([take](DialogDriver &d) {
        EXPECT_EQ(d.title(), "Kelvo V App   New Project");
        d.press(100);
        d.press(110);
        d.press(120);
        d.press(130);
        take(d, "new_project");
        d.press(M_OK);
    });
    scriptFileSelect(*h, "quake");
    scriptFileSelect(*h, "synth.wfdisc");
    scriptFileSelect(*h, "synth.sensor");
    scriptFileSelect(*h, "synth.origin");
    h->press(*win, M_New);
    ASSERT_EQ(win->Station_List.count(), 6);
    if (screenshots) {
        EXPECT_TRUE(h->screenshot(*win, shot("after_new")));
    }

    // Records: the vertical and transverse record of every station.
    h->onDialog([take](DialogDriver &d) {
        EXPECT_EQ(d.title(), "Kelvo V App   Edit Record List");
        d.press(130);   // delete all
        d.press(110);   // add all
        take(d, "records");
        d.press(M_OK);
    });
    h->press(*win, RAVLIN_RECORDS_ID);
    ASSERT_TRUE(h->isSensitive(*win, RAVLIN_MODELS_ID));

    h->onDialog([take](DialogDriver &d) {
        for (int i = 0; i < 6; ++i) {
            d.select(200, 0);
            d.select(220, i);
        }
        take(d, "models");
        d.press(M_OK);
    });
    h->press(*win, RAVLIN_MODELS_ID);
    ASSERT_TRUE(h->isSensitive(*win, RAVLIN_RANGE_ID));

    h->onDialog([take](DialogDriver &d) {
        ravtest::fillSpectralRange(d);
        take(d, "spectral");
        d.press(M_OK);
    });
    h->press(*win, RAVLIN_RANGE_ID);
    ASSERT_TRUE(h->isSensitive(*win, RAVLIN_PARAMETER_SPACE_ID));

    h->onDialog([take](DialogDriver &d) {
        d.type(4001, "20");
        d.type(4002, "5");
        d.type(4003, "5");
        take(d, "grid");
        d.press(M_OK);
    });
    h->press(*win, RAVLIN_PARAMETER_SPACE_ID);
    ASSERT_TRUE(h->isSensitive(*win, M_Save));
}

struct Best {
    float depth = 0, moment = 0, strike = 0, dip = 0, slip = 0, angle = 0;
};

// ravlin-batch on the database "synth" in a directory of its own (the project
// quake.rvl beside it), with the window's periods and depths: its best
// solution, read from its report line.
bool batchBest(const std::string &directory, Best &best, std::string &output)
{
    const std::string command = std::string("cd '") + directory + "' && '" + RAVLIN_BATCH_EXE +
                                "' --project '" + directory + "/quake.rvl' --database '" + directory +
                                "/synth' --periods 40,150,13 --depths 20,5,5 2>&1";
    int status = 0;
    output = ravtest::commandOutput(command, &status);
    if (status != 0)
        return false;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (std::sscanf(line.c_str(), "Best solution: depth %g km, moment %g N m, strike %g, dip %g, slip %g, angle %g",
                        &best.depth, &best.moment, &best.strike, &best.dip, &best.slip, &best.angle) == 6)
            return true;
    return false;
}

// The Enable_Kelvo line of a project file.
std::string markLine(const std::string &project)
{
    for (const std::string &line : ravtest::readLines(project))
        if (line.find("Enable_Kelvo") != std::string::npos)
            return line;
    return "";
}

// The program's spectrum routine, and waveform files that go away once it
// has made the first spectrum of a run: the records read after it fail,
// past every check of the run.
NumericRoutines singleProgramRoutines;

// The inversion as it ends when one of its result files cannot be written.
void singleUnwritableMapKelvo(int *err, int *, int *, float *, char *msg, int *, float *, float *, float *, int *,
                              float *, int len)
{
    *err = 4;
    f2cio::setMessage(msg, "Cannot write file map_gmt.inp", len);
}
std::vector<std::string> singleVanishing;

void singleSpectrumThenWavesGone(const int *N, float *x, float *y, float *re, float *im, float *omega,
                                 const int *kmax, float *amp, float *phase, const int *nsamp, const float *t0,
                                 const float *dt, const int *comp, const char *wave, const float *Tmin,
                                 const float *Tmax, const char *name, int *ierr, const float *AMP, const float *dist,
                                 const float *az, const int *nzeros, const int *npoles, const float *A0,
                                 const std::complex<float> *zeros, const std::complex<float> *poles, const int *orbit,
                                 int wave_len, int name_len)
{
    singleProgramRoutines.ravlin(N, x, y, re, im, omega, kmax, amp, phase, nsamp, t0, dt, comp, wave, Tmin, Tmax,
                                 name, ierr, AMP, dist, az, nzeros, npoles, A0, zeros, poles, orbit, wave_len,
                                 name_len);
    for (const std::string &path : singleVanishing)
        std::remove(path.c_str());
}

// The main window of a new application object, its clock frozen and the
// deferred actions idle.
RavlinCmdWindow *singleWindow(RavlinApp &app, Harness &h)
{
    WndCmdDbView = WndCmdDbMap = WndCmdRveCalc = WndCmdResWiew = WndCmdDepthWiew = 0;
    h.setClock(2026, 12, 17, 15, 4, 5);
    return static_cast<RavlinCmdWindow *>(app.NewAppWin(nullptr, RAVLIN_APP_NAME, 450, 250, nullptr));
}

// Build > Moment tensor, Yes to the save question, and the tick that runs it.
void buildInWindow(Harness &h, RavlinCmdWindow *win)
{
    h.press(*win, RAVLIN_MOMENT_TENSOR_ID);
    h.answerYN(1);
    ravtest::StderrCapture quiet;
    win->WindowCommand(RAVLIN_CLOCK_ID, RAVLIN_CLOCK_ID, C_Button);
}

// The project of the current directory prepared in a window and a Build of
// it that goes through.
void analyseInTheWindow()
{
    RavlinApp app{RAVLIN_APP_NAME};
    Harness h;
    RavlinCmdWindow *win = singleWindow(app, h);
    {
        ravtest::StderrCapture quiet;
        prepareProject(h, win);
    }
    if (::testing::Test::HasFatalFailure())
        return;
    buildInWindow(h, win);
    ASSERT_EQ(win->Enable_Kelvo, 1) << (h.notices().empty() ? std::string() : h.notices().back().second);
}

} // namespace

TEST(SingleEndToEnd, SyntheticThrustThroughTheWindowRecoversTheMechanism)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    ravtest::TempDir dir;
    const std::string session = dir.file("session"), batch = dir.file("batch");
    {
        const std::string cmd = eventCommand(session);
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    ravtest::copyTree(session, batch);
    const std::string bin = dir.file("bin"), log = dir.file("viewers.log");
    ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
    for (const char *name : {"depth", "grisp", "maps.com", "mech.com"})
        stub(bin, name, log);
    // On X the real viewers come first on PATH.
    const bool realViewers = ravtest::onX11();
    ravtest::RealViewers viewers(GRISP_EXE, DEPTH_EXE);
    ravtest::ScopedEnv path("PATH", (realViewers ? viewers.path() + ":" : std::string()) + bin + ":" +
                                        std::getenv("PATH"));
    ASSERT_EQ(chdir(session.c_str()), 0);

    Install_Numeric_Routines();
    WndCmdDbView = WndCmdDbMap = WndCmdRveCalc = WndCmdResWiew = WndCmdDepthWiew = 0;
    Best window;
    {
        RavlinApp app{RAVLIN_APP_NAME};
        auto h = std::make_unique<Harness>();
        h->setClock(2026, 12, 17, 15, 4, 5);
        auto *win = static_cast<RavlinCmdWindow *>(app.NewAppWin(nullptr, RAVLIN_APP_NAME, 450, 250, nullptr));
        auto tick = [win] { win->WindowCommand(RAVLIN_CLOCK_ID, RAVLIN_CLOCK_ID, C_Button); };
        ravtest::StderrCapture quiet;

        prepareProject(*h, win, true);
        if (HasFatalFailure())
            return;

        h->press(*win, RAVLIN_MOMENT_TENSOR_ID);
        h->answerYN(1);
        tick();
        quiet.stop();
        ASSERT_EQ(win->Enable_Kelvo, 1) << (h->notices().empty() ? std::string() : h->notices().back().second);

        // The protocol: no orbit except the ":1" after the station.
        const std::string protocol = ravtest::readFile(session + "/quake.RVL/KEL_VO/protocol.txt");
        EXPECT_EQ(protocol.rfind("File: RveCalw, Implementation 'OnCalcSpe'  , Program: 'Ravlin'\n0 Name: ", 0), 0u)
            << protocol.substr(0, 200);
        EXPECT_NE(protocol.find("Station_Name = ST01:1 Seis_Name = ST01:"), std::string::npos);
        EXPECT_EQ(protocol.find("norb"), std::string::npos);

        h->onDialog([](DialogDriver &d) {
            d.type(400, "0.5");
            d.type(410, "10");
            EXPECT_TRUE(d.screenshot(shot("results")));
            d.press(M_OK);
        });
        h->press(*win, RAVLIN_RESULTS_ID);
        {
            ravtest::StderrCapture quietResults;
            tick();
        }

        ASSERT_EQ(chdir((session + "/quake.RVL/KEL_VO").c_str()), 0);
        ASSERT_EQ(Get_RvFitParametrs(*win, 0, window.depth, window.moment, window.strike, window.dip, window.slip,
                                     window.angle),
                  0);
        ASSERT_EQ(chdir(session.c_str()), 0);
        EXPECT_TRUE(h->screenshot(*win, shot("after_results")));
        if (realViewers) {
            // The real viewers write their PostScript files under RESULTS/
            // (named relative to KEL_VO) and show their windows.
            for (const char *ps :
                 {"/quake.RVL/RESULTS/DEPTH.PS/am_depth.ps", "/quake.RVL/RESULTS/OBS_CALC.PS/am_obs_calc.ps"})
                EXPECT_TRUE(ravtest::ghostscriptReads(session + ps)) << ps;
            std::vector<std::string> started;
            for (const auto &v : viewers.running())
                started.push_back(v.first);
            std::sort(started.begin(), started.end());
            EXPECT_EQ(started, (std::vector<std::string>{"depth", "grisp"}));
            viewers.screenshots(shot);
        }
        win->WindowCommand(M_Exit, M_Exit, C_Button);
        EXPECT_TRUE(app.exitRequested());
        EXPECT_EQ(app.MainWindow(), nullptr);
    }
    // The generated source, a point of the grid: 30 km deep, a thrust
    // striking 30 degrees on a plane dipping 45 degrees, moment 1e20 N m
    // (the grid's strikes end at 165 degrees, so the conjugate plane is not
    // among them).
    EXPECT_FLOAT_EQ(window.depth, 30.0f);
    EXPECT_FLOAT_EQ(window.strike, 30.0f);
    EXPECT_FLOAT_EQ(window.dip, 45.0f);
    EXPECT_FLOAT_EQ(window.slip, 90.0f);
    EXPECT_NEAR(window.moment, 1e20f, 1e18f);

    // The viewers, started in the background from KEL_VO (headless: the stubs).
    if (!realViewers) {
        const std::string kelvo = session + "/quake.RVL/KEL_VO";
        const std::string depthLine = "depth epsamdpt ../RESULTS/DEPTH.PS/am_depth.ps @ " + kelvo + "\n";
        const std::string grispLine = "grisp ./ first ../RESULTS/OBS_CALC.PS/am_obs_calc.ps @ " + kelvo + "\n";
        std::string started;
        ravtest::waitUntil([&] {
            started = ravtest::readFile(log);
            return started.find(depthLine) != std::string::npos && started.find(grispLine) != std::string::npos;
        });
        EXPECT_NE(started.find(depthLine), std::string::npos) << started;
        EXPECT_NE(started.find(grispLine), std::string::npos) << started;
    }

    // The project file opens in a new window with Results enabled.
    {
        WndCmdDbView = WndCmdDbMap = WndCmdRveCalc = WndCmdResWiew = WndCmdDepthWiew = 0;
        RavlinApp app{RAVLIN_APP_NAME};
        auto h = std::make_unique<Harness>();
        h->setClock(2026, 12, 17, 15, 4, 5);
        auto *win = static_cast<RavlinCmdWindow *>(app.NewAppWin(nullptr, RAVLIN_APP_NAME, 450, 250, nullptr));
        scriptFileSelect(*h, "quake.rvl");
        {
            ravtest::StderrCapture quiet;
            h->press(*win, M_Open);
        }
        EXPECT_TRUE(h->notices().empty()) << h->notices().front().second;
        EXPECT_EQ(win->Enable_Kelvo, 1);
        EXPECT_EQ(win->Station_List.count(), 6);
        EXPECT_TRUE(h->isSensitive(*win, RAVLIN_RESULTS_ID));
        EXPECT_TRUE(h->screenshot(*win, shot("reopened")));
    }
    ASSERT_EQ(chdir(dir.path().c_str()), 0);

    // ravlin-batch on the copy of the database with the same values (its
    // project, the multi-orbit build's, names every record on orbit 1).
    Best batchResult;
    std::string output;
    ASSERT_TRUE(batchBest(batch, batchResult, output)) << output;
    EXPECT_FLOAT_EQ(window.depth, batchResult.depth) << output;
    EXPECT_FLOAT_EQ(window.strike, batchResult.strike) << output;
    EXPECT_FLOAT_EQ(window.dip, batchResult.dip) << output;
    EXPECT_FLOAT_EQ(window.slip, batchResult.slip) << output;
    EXPECT_NEAR(window.moment, batchResult.moment, 1e-4 * std::fabs(batchResult.moment)) << output;
}

// The driver on the prepared project: refusals before anything is written,
// then the files of a run (one recorder per station, no orbit).
TEST(SingleEndToEnd, SpectraDriverRefusesFirstThenWritesItsInputs)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    ravtest::TempDir dir;
    {
        const std::string cmd = eventCommand(dir.path());
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    Install_Numeric_Routines();
    WndCmdDbView = WndCmdDbMap = WndCmdRveCalc = WndCmdResWiew = WndCmdDepthWiew = 0;
    {
        RavlinApp app{RAVLIN_APP_NAME};
        auto h = std::make_unique<Harness>();
        h->setClock(2026, 12, 17, 15, 4, 5);   // no tick of its own
        auto *win = static_cast<RavlinCmdWindow *>(app.NewAppWin(nullptr, RAVLIN_APP_NAME, 450, 250, nullptr));
        {
            ravtest::StderrCapture quiet;
            prepareProject(*h, win);
        }
        if (HasFatalFailure())
            return;
        const std::string kelvoPath = dir.file("quake.RVL/KEL_VO");
        const std::string protocolPath = kelvoPath + "/protocol.txt";
        char message[DRIVER_MESSAGE_SIZE] = "";

        // A station without records: refused, nothing written.
        StringList saved = win->Model_Equivalence_Station_List;
        win->Model_Equivalence_Station_List.append("000     ZZZ");
        EXPECT_EQ(OnCalcSpe(*win, message), 3);
        EXPECT_STREQ(message, "Error: Station 'ZZZ' has no record in the discretization list");
        EXPECT_FALSE(ravtest::fileExists(kelvoPath));
        win->Model_Equivalence_Station_List = saved;

        // The byte order of untyped samples is not known.
        {
            ravtest::ScopedEnv noArch("ZEL_ARCHITECTURE_", "", true);
            EXPECT_EQ(OnCalcSpe(*win, message), 5);
            EXPECT_NE(std::string(message).find("ZEL_ARCHITECTURE_"), std::string::npos) << message;
            EXPECT_FALSE(ravtest::fileExists(kelvoPath));
        }

        // A record sampled otherwise than the project's interval would be
        // transformed on the wrong frequency lattice: refused by name.
        {
            const float dt = win->Delta_t_in_records;
            win->Delta_t_in_records = dt * 1.002f;
            ravtest::StderrCapture quiet;
            EXPECT_EQ(OnCalcSpe(*win, message), 5);
            quiet.stop();
            char expected[DRIVER_MESSAGE_SIZE];
            std::snprintf(expected, sizeof expected,
                          "Error: Sampling interval %g s of record 'ST01:LHT' differs from the project's %g s",
                          static_cast<double>(dt), static_cast<double>(dt * 1.002f));
            EXPECT_STREQ(message, expected);
            win->Delta_t_in_records = dt;
        }

        ravtest::StderrCapture err;
        ASSERT_EQ(OnCalcSpe(*win, message), 0) << message;
        const std::string trace = err.stop();
        EXPECT_NE(trace.find("RveCalc :> Model = '000'  Station = 'ST06' ( # 6 of 6 ) Seis = ST06:"),
                  std::string::npos)
            << trace;
        EXPECT_NE(trace.find("Attenuation :> Model = '000'   Station = 'ST01' ( # 1 of 6 )\n"), std::string::npos)
            << trace;
        const std::string kelvo = win->Kel_Vo_Directory;
        EXPECT_EQ(kelvo, kelvoPath);
        const std::string torvix = ravtest::readFile(kelvo + "/torvix.inp");
        EXPECT_NE(torvix.find("   dist      fi   Lmod Lcmp Rmod Rcmp nstr take-off P-sgn\n"), std::string::npos);
        EXPECT_NE(torvix.find("  6 - krec - number of recorders"), std::string::npos);
        EXPECT_EQ(torvix.find('@'), std::string::npos);
        const std::string qjwq = ravtest::readFile(kelvo + "/qjwq.inp");
        EXPECT_NE(qjwq.find("  6 - krec - number of recorders"), std::string::npos);
        EXPECT_EQ(qjwq.find('@'), std::string::npos);
        EXPECT_TRUE(ravtest::fileExists(kelvo + "/r01mod1"));
        EXPECT_TRUE(ravtest::fileExists(kelvo + "/l06mod1"));
        EXPECT_FALSE(ravtest::fileExists(kelvo + "/r01att1"));
        EXPECT_EQ(std::string(getcwd(here + 2048, 2048)), std::string(win->Working_directory));

        // torvix.inp, then protocol.txt cannot be created (a directory
        // stands in their place).
        ASSERT_EQ(std::remove((kelvo + "/torvix.inp").c_str()), 0);
        ASSERT_EQ(mkdir((kelvo + "/torvix.inp").c_str(), 0755), 0);
        {
            ravtest::StderrCapture quiet;
            EXPECT_EQ(OnCalcSpe(*win, message), 11);
        }
        EXPECT_EQ(std::string(message),
                  "Error: Prepare_Torvix Modul Stop!.See console.: cannot open '" + kelvo + "/torvix.inp': Is a directory");
        ASSERT_EQ(std::remove(protocolPath.c_str()), 0);
        ASSERT_EQ(mkdir(protocolPath.c_str(), 0755), 0);
        {
            ravtest::StderrCapture quiet;
            EXPECT_EQ(OnCalcSpe(*win, message), 1);
        }
        EXPECT_EQ(std::string(message), "OnCalcSpe()\nCannot open file \n'" + protocolPath + "': Is a directory");
    }
    ASSERT_EQ(chdir(here), 0);
}

// A Build that the single-orbit spectra preparation would refuse only in
// its own checks (a record whose sampling interval changed after an
// analysis; the project's spectral range and grid are as they were) is
// refused before anything is removed: the notice names the record, Results
// stays offered, the saved project keeps "1 Enable_Kelvo", and every other
// file below the directory keeps its bytes.
TEST(SingleEndToEnd, BuildRefusedByTheSpectraChecksKeepsEveryResult)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    ravtest::TempDir dir;
    {
        const std::string cmd = eventCommand(dir.path());
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    Install_Numeric_Routines();
    const std::string project = dir.file("quake.rvl");
    analyseInTheWindow();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(markLine(project), "1 Enable_Kelvo");
    ASSERT_TRUE(ravtest::fileExists(dir.file("quake.RVL/KEL_VO/epsamdpt")));

    // ST02's vertical sampled at 2 per second in the database (its endtime
    // agreeing), its samples as they were: the project's interval is 1 s.
    ASSERT_TRUE(ravtest::setTableField(dir.path(), "wfdisc", "ST02", "LHZ", 89, 11, "2.0000000"));
    ASSERT_TRUE(ravtest::agreeEndtime(dir.path(), "ST02", "LHZ"));
    if (HasFatalFailure())
        return;
    auto before = ravtest::treeDigest(dir.path());
    before.erase("quake.rvl");
    {
        RavlinApp app{RAVLIN_APP_NAME};
        Harness h;
        RavlinCmdWindow *win = singleWindow(app, h);
        scriptFileSelect(h, "quake.rvl");
        {
            ravtest::StderrCapture quiet;
            h.press(*win, M_Open);
        }
        ASSERT_EQ(win->Enable_Kelvo, 1);
        // A clean state for the spectra checks: the range and the grid of
        // the analysis, which the start of the run accepts.
        char message[DRIVER_MESSAGE_SIZE] = "";
        ASSERT_EQ(Check_Spectra_Start(*win, message), 0) << message;
        buildInWindow(h, win);
        ASSERT_FALSE(h.notices().empty());
        EXPECT_EQ(h.notices().back().second,
                  "Error: Sampling interval 0.5 s of record 'ST02:LHZ' differs from the project's 1 s");
        EXPECT_EQ(win->Enable_Kelvo, 1);
        EXPECT_TRUE(h.isSensitive(*win, RAVLIN_RESULTS_ID));
        EXPECT_TRUE(h.screenshot(*win, shot("refused_build")));
    }
    EXPECT_EQ(markLine(project), "1 Enable_Kelvo");
    auto after = ravtest::treeDigest(dir.path());
    after.erase("quake.rvl");
    after.erase(".quake.rvl.lock"); // the project's lock file, made when missing and kept
    before.erase(".quake.rvl.lock");
    EXPECT_TRUE(after == before);
    ASSERT_EQ(chdir(here), 0);
}

// A Build of the single-orbit window that fails after it began puts back
// every file it removed or rewrote: the project tree holds the bytes it
// held (the lock file aside), Results stays offered with "1 Enable_Kelvo",
// no kept copy is left, and the notice adds that the earlier results were
// kept.  A copy that cannot be made (a file size limit, as a full disk)
// refuses the run before anything is removed.
TEST(SingleEndToEnd, BuildFailingAfterItBeganPutsBackEveryFile)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    ravtest::TempDir dir;
    {
        const std::string cmd = eventCommand(dir.path());
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    Install_Numeric_Routines();
    const NumericRoutines routines = Numeric_Routines();
    const std::string project = dir.file("quake.rvl");
    analyseInTheWindow();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(markLine(project), "1 Enable_Kelvo");
    // The project file as Open and Save leave it, so that Build's answered
    // save rewrites it with the same bytes.
    {
        RavlinApp app{RAVLIN_APP_NAME};
        Harness h;
        RavlinCmdWindow *win = singleWindow(app, h);
        scriptFileSelect(h, "quake.rvl");
        ravtest::StderrCapture quiet;
        h.press(*win, M_Open);
        win->WindowCommand(M_Save, M_Save, C_Button);
    }

    // Every waveform file, with its bytes.
    std::map<std::string, std::string> waves;
    for (const auto &e : std::filesystem::recursive_directory_iterator(dir.path()))
        if (e.path().extension() == ".w")
            waves[e.path().string()] = ravtest::readFile(e.path().string());
    ASSERT_FALSE(waves.empty());
    const auto restore = [&] {
        Numeric_Routines() = routines;
        singleVanishing.clear();
        rlimit r{};
        getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = r.rlim_max;
        setrlimit(RLIMIT_FSIZE, &r);
        for (const auto &w : waves)
            ravtest::writeFile(w.first, w.second);
    };
    const struct {
        const char *what;
        std::function<void()> spoil;
        const char *notice;
        bool kept;
    } cases[] = {
        {"the inversion cannot write its map input", [] { Numeric_Routines().kelvo = singleUnwritableMapKelvo; },
         "Cannot write file map_gmt.inp", true},
        {"the waveform files go away while the spectra are made",
         [&] {
             singleProgramRoutines = routines;
             for (const auto &w : waves)
                 singleVanishing.push_back(w.first);
             Numeric_Routines().ravlin = singleSpectrumThenWavesGone;
         },
         "Cannot open file", true},
        {"no room for the copy",
         [&] {
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit r{};
             getrlimit(RLIMIT_FSIZE, &r);
             r.rlim_cur = static_cast<rlim_t>(ravtest::readFile(project).size()) + 16;
             setrlimit(RLIMIT_FSIZE, &r);
         },
         "Error: The earlier results cannot be kept in '", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> notices;
        auto before = ravtest::treeDigest(dir.path());
        {
            RavlinApp app{RAVLIN_APP_NAME};
            Harness h;
            RavlinCmdWindow *win = singleWindow(app, h);
            scriptFileSelect(h, "quake.rvl");
            {
                ravtest::StderrCapture quiet;
                h.press(*win, M_Open);
            }
            ASSERT_EQ(win->Enable_Kelvo, 1);
            c.spoil();
            buildInWindow(h, win);
            restore();
            for (const auto &n : h.notices())
                notices.push_back(n.second);
            EXPECT_EQ(win->Enable_Kelvo, 1);
            EXPECT_TRUE(h.isSensitive(*win, RAVLIN_RESULTS_ID));
        }
        const auto said = [&](const std::string &text) {
            return std::any_of(notices.begin(), notices.end(),
                               [&](const std::string &n) { return n.find(text) != std::string::npos; });
        };
        EXPECT_TRUE(said(c.notice)) << ::testing::PrintToString(notices);
        EXPECT_EQ(said("Info: The earlier results were kept."), c.kept) << ::testing::PrintToString(notices);
        EXPECT_EQ(markLine(project), "1 Enable_Kelvo");
        EXPECT_FALSE(ravtest::fileExists(dir.file("quake.RVL/KEPT")));
        auto after = ravtest::treeDigest(dir.path());
        after.erase(".quake.rvl.lock");
        before.erase(".quake.rvl.lock");
        EXPECT_TRUE(after == before);
    }
    ASSERT_EQ(chdir(here), 0);
}

// The plan of the single-orbit driver refuses what the inversion would
// refuse only after the spectra: ST02 near the antipode of the event at
// 12 N 140 E or on its epicentre (its records' distance written as the
// recorder line will write it), and a source model that MODELS lacks; and
// ST02 a few km from the epicentre, where its records' distance is not
// that of its place.
// Nothing is written.
TEST(SingleEndToEnd, PlanRefusesWhatTheInversionCannotTake)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    const struct {
        const char *what;
        double lat, lon;  // of ST02
        const char *sourceModel;
        int code;
    } cases[] = {{"near the antipode", -3.0, -40.0, "000", 20},
                 {"on the epicentre", 12.0, 140.0, "000", 20},
                 {"4.45 km away, where the distance computation moves it", 12.0229, 140.0335, "000", 20},
                 {"3.3 km away, taken for the epicentre", 12.0172, 140.0251, "000", 20},
                 {"source model not in MODELS", 0.0, 0.0, "ZZZ", 3}};
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    Install_Numeric_Routines();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ravtest::TempDir dir;
        {
            const std::string cmd = eventCommand(dir.path());
            ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        }
        std::string expected;
        if (c.code == 20) {
            ASSERT_EQ(ravtest::moveSiteStation(dir.file("synth.site"), "ST02", c.lat, c.lon), 1);
            const ravtest::LineDistance d = ravtest::lineDistance(c.lat, c.lon, 12.0, 140.0);
            char text[512];
            const std::string misplaced = ravtest::misplacedStationText("ST02", c.lat, c.lon, 12.0, 140.0);
            if (!misplaced.empty())
                std::snprintf(text, sizeof text, "%s", misplaced.c_str());
            else if (d.km > 0.0)
                std::snprintf(text, sizeof text,
                              "Error: Station ST02 lies %.1f degrees from the epicentre, within 10 degrees of the "
                              "antipode, where the inversion computes no surface wave: the station can be left out "
                              "in the record selection",
                              d.degrees);
            else
                std::snprintf(text, sizeof text,
                              "Error: Station ST02 lies %.1f degrees from the epicentre (%.1f km in the inversion "
                              "input); the inversion takes only a station at a distance above 0: the station can "
                              "be left out in the record selection",
                              d.degrees, d.km);
            expected = text;
        } else {
            expected = std::string("Fatal Error:(Prepare_Torvix) Model '") + c.sourceModel +
                       "' of station 'Source region' is not in MODELS";
        }
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        WndCmdDbView = WndCmdDbMap = WndCmdRveCalc = WndCmdResWiew = WndCmdDepthWiew = 0;
        {
            RavlinApp app{RAVLIN_APP_NAME};
            auto h = std::make_unique<Harness>();
            h->setClock(2026, 12, 17, 15, 4, 5);
            auto *win = static_cast<RavlinCmdWindow *>(app.NewAppWin(nullptr, RAVLIN_APP_NAME, 450, 250, nullptr));
            {
                ravtest::StderrCapture quiet;
                prepareProject(*h, win);
            }
            if (!HasFatalFailure()) {
                std::snprintf(win->Source_Models, sizeof win->Source_Models, "%s", c.sourceModel);
                char message[DRIVER_MESSAGE_SIZE] = "";
                ravtest::StderrCapture quiet;
                EXPECT_EQ(Check_Spectra_Preparation(*win, message), c.code);
                EXPECT_EQ(OnCalcSpe(*win, message), c.code);
                quiet.stop();
                EXPECT_EQ(std::string(message), expected);
                EXPECT_FALSE(ravtest::fileExists(dir.file("quake.RVL/KEL_VO")));
            }
        }
        ASSERT_EQ(chdir(here), 0);
    }
}

// The line (from 1) of the sitechan row of sta and chan in dir/synth.sitechan.
static int sitechanLine(const std::string &dir, const std::string &sta, const std::string &chan)
{
    const std::vector<std::string> lines = ravtest::readLines(dir + "/synth.sitechan");
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k].compare(0, sta.size() + 1, sta + " ") == 0 && lines[k].compare(7, chan.size() + 1, chan + " ") == 0)
            return static_cast<int>(k) + 1;
    return 0;
}

// Databases whose records load and read but that the spectra cannot use:
// a vertical channel named LH1 (the waveform reader would put the station's
// rotated north and east records in its place), a vertical channel that is
// not vertical, a horizontal pair not at right angles, the east record of a pair
// at another sampling rate than the north record it is rotated with,
// another event's origin in the first row, after which every record ends,
// and one record cut before the event's own origin, which the others reach.
// The driver's plan refuses each by name, before a directory is made.
TEST(SingleEndToEnd, PlanRefusesRecordsTheSpectraCannotUse)
{
    struct Row {
        const char *what;
        std::function<void(const std::string &dir)> change;
        int code;
        // The expected refusal, from the database in dir as changed.
        std::function<std::string(const std::string &dir)> expected;
    };
    const double origin = 1262304000.0, later = origin + 13 * 3600.0;
    // The ZEL_ARCHITECTURE_ of the runs below.
    static const std::string kArch = "x86_64-pc-linux-gnu";
    const std::vector<Row> rows = {
        {"a vertical channel named LH1",
         [](const std::string &dir) { EXPECT_EQ(ravtest::renameChannel(dir, "ST01", "LHZ", "LH1"), 3); }, 4,
         [](const std::string &) -> std::string {
             return "Error: 11 Not found Sei Record  for  All of Stations! Record 'ST01:LH1' has no component: the "
                    "component is taken from the last letter of the channel, Z, N or E, and '1' is none of them; "
                    "rename the channel, or leave the record out in the record selection";
         }},
        {"ST02 LHE at 2 samples a second",
         [](const std::string &dir) {
             const std::string cmd = "sed -i '/^ST02   LHE /s/   8192   1.0000000/   8192   2.0000000/' '" + dir +
                                     "/synth.wfdisc'";
             EXPECT_EQ(std::system(cmd.c_str()), 0);
             EXPECT_EQ(ravtest::wfdiscField(dir, "ST02", "LHE", 89, 11), "  2.0000000");
             EXPECT_TRUE(ravtest::agreeEndtime(dir, "ST02", "LHE"));
         },
         5,
         [](const std::string &dir) {
             const double project = 1.0 / std::stod(ravtest::wfdiscField(dir, "ST01", "LHZ", 89, 11));
             char text[DRIVER_MESSAGE_SIZE];
             std::snprintf(text, sizeof text,
                           "Error: Sampling interval %g s of record 'ST02:LHE' differs from the project's %g s",
                           1.0 / 2.0, project);
             return std::string(text);
         }},
        {"ST01 LHZ at vang 90",
         [](const std::string &dir) {
             EXPECT_TRUE(ravtest::setTableField(dir, "sitechan", "ST01", "LHZ", 66, 6, "90.0"));
         },
         5,
         [](const std::string &dir) {
             return "Error: Record 'ST01:LHZ': vang 90 of its sitechan row (" + dir + "/synth.sitechan line " +
                    std::to_string(sitechanLine(dir, "ST01", "LHZ")) +
                    ") is not vertical: a vertical channel is taken with vang within 2 degrees of 0 (up; -1, the "
                    "empty value, counts as up) or of 180 (down); set vang to 0 or 180, or leave the record out in "
                    "the record selection";
         }},
        {"ST03 LHN at hang 10, LHE at 90",
         [](const std::string &dir) {
             EXPECT_TRUE(ravtest::setTableField(dir, "sitechan", "ST03", "LHN", 59, 6, "10.0"));
         },
         5,
         [](const std::string &dir) {
             const std::string file = dir + "/synth.sitechan line ";
             return "Error: Records 'ST03:LHN' and 'ST03:LHE': hang 10 (" + file +
                    std::to_string(sitechanLine(dir, "ST03", "LHN")) + ") and hang 90 (" + file +
                    std::to_string(sitechanLine(dir, "ST03", "LHE")) +
                    ") are 80 degrees apart; the two horizontal channels are rotated as a pair at right angles, "
                    "their hang 90 degrees apart within 2 degrees (mod 360): set the hang of each row to the "
                    "azimuth its channel records, or leave the records out in the record selection";
         }},
        {"another event's origin first", [&](const std::string &dir) { ravtest::putOriginFirst(dir, 0, 0, 10, later); },
         5,
         [&](const std::string &dir) {
             // The first entry, ST01:LHT, takes its samples from LHN.
             return "Error: Record 'ST01:LHT' has no sample after the origin time: its last sample is at " +
                    ravtest::lastSampleText(dir, "ST01", "LHN") + ", the origin time " +
                    ravtest::tableTimeText(later) +
                    " (the first row of the origin table); put the event's origin in the first row";
         }},
        {"a nan in a vertical record",
         [](const std::string &dir) { ravtest::writeSample(dir, "ST01", "LHZ", 1000, NAN); }, 5,
         [](const std::string &dir) { return ravtest::unusableSampleText(dir, "ST01", "LHZ", "", true, kArch); }},
        {"3e38 in the east record of a pair",
         [](const std::string &dir) { ravtest::writeSample(dir, "ST02", "LHE", 7, 3e38f); }, 5,
         [](const std::string &dir) { return ravtest::unusableSampleText(dir, "ST02", "LHE", "", true, kArch); }},
        // Untyped samples are swapped only under a ZEL_ARCHITECTURE_ with
        // "linuxelf" in this build (with "linux" in the main program's): the
        // big-endian samples of the file are read in the order of this host.
        {"big-endian samples under datatype -",
         [](const std::string &dir) {
             EXPECT_TRUE(ravtest::setTableField(dir, "wfdisc", "ST03", "LHZ", 144, 2, "- "));
         },
         5, [](const std::string &dir) { return ravtest::unusableSampleText(dir, "ST03", "LHZ", "", false, kArch); }},
        {"ST02 LHZ cut a minute before the event",
         [&](const std::string &dir) { ravtest::endBeforeOrigin(dir, "ST02", "LHZ", origin - 60.0); }, 5,
         [&](const std::string &dir) {
             return "Error: Record 'ST02:LHZ' has no sample after the origin time: its last sample is at " +
                    ravtest::lastSampleText(dir, "ST02", "LHZ") + ", the origin time " +
                    ravtest::tableTimeText(origin) +
                    " (the first row of the origin table), which other records of the project reach; leave the "
                    "record out in the record selection, or, if that row is not the event's origin, put the "
                    "event's origin in the first row";
         }},
    };
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", kArch);
    ravtest::TempDir tmp;
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    Install_Numeric_Routines();
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const std::string dir = tmp.file("q" + std::to_string(++n));
        const std::string cmd = eventCommand(dir);
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        row.change(dir);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        WndCmdDbView = WndCmdDbMap = WndCmdRveCalc = WndCmdResWiew = WndCmdDepthWiew = 0;
        {
            RavlinApp app{RAVLIN_APP_NAME};
            auto h = std::make_unique<Harness>();
            h->setClock(2026, 12, 17, 15, 4, 5);
            auto *win = static_cast<RavlinCmdWindow *>(app.NewAppWin(nullptr, RAVLIN_APP_NAME, 450, 250, nullptr));
            {
                ravtest::StderrCapture quiet;
                prepareProject(*h, win);
            }
            if (HasFatalFailure())
                return;
            const std::string expected = row.expected(dir);
            char message[DRIVER_MESSAGE_SIZE] = "";
            EXPECT_EQ(Check_Spectra_Preparation(*win, message), row.code);
            EXPECT_EQ(std::string(message), expected);
            message[0] = '\0';
            EXPECT_EQ(OnCalcSpe(*win, message), row.code);
            EXPECT_EQ(std::string(message), expected);
            EXPECT_FALSE(ravtest::fileExists(dir + "/quake.RVL/KEL_VO"));
        }
        ASSERT_EQ(chdir(here), 0);
    }
}
