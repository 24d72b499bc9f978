// The whole single-orbit analysis through the main window's dispatcher,
// headless, on a synthetic earthquake (every record on the first orbit):
// New -> Records -> Models -> Spectral -> Grid -> Moment tensor ->
// Results.  The best solution is the generated mechanism, and the results
// view starts its two viewers from KEL_VO, recorded by stubs on PATH.
#include "TestSupport.h"

#include <ravlin/Drivers.h>
#include <ravlin/NumericRoutines.h>
#include <ravlin/gui/RavlinApp.h>
#include <ravlin/gui/RavlinCmdWindow.h>
#include <shell/shell.h>

#include <vkit/vkit_test.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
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

// A stub viewer on PATH that appends its name, arguments and directory.
void stub(const std::string &bin, const std::string &name, const std::string &log)
{
    const std::string path = bin + "/" + name;
    ravtest::writeFile(path, "#!/bin/sh\necho \"" + name + " $* @ $(pwd)\" >> '" + log + "'\n");
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
}

// New, Records (every record), Models (000 for every station), Spectral
// (40 to 150 s, 13 points) and Grid (depths 20 to 40 km) on the database in
// the current directory.
void prepareProject(Harness &h_, RavlinCmdWindow *win)
{
    Harness *h = &h_;
    h->onDialog([](DialogDriver &d) {
        d.press(100);
        d.press(110);
        d.press(120);
        d.press(130);
        d.press(M_OK);
    });
    scriptFileSelect(*h, "quake");
    scriptFileSelect(*h, "synth.wfdisc");
    scriptFileSelect(*h, "synth.sensor");
    scriptFileSelect(*h, "synth.origin");
    h->press(*win, M_New);
    ASSERT_EQ(win->Station_List.count(), 6);

    // Records: the vertical and transverse record of every station.
    h->onDialog([](DialogDriver &d) {
        d.press(130);   // delete all
        d.press(110);   // add all
        d.press(M_OK);
    });
    h->press(*win, RAVLIN_RECORDS_ID);
    ASSERT_TRUE(h->isSensitive(*win, RAVLIN_MODELS_ID));

    h->onDialog([](DialogDriver &d) {
        for (int i = 0; i < 6; ++i) {
            d.select(200, 0);
            d.select(220, i);
        }
        d.press(M_OK);
    });
    h->press(*win, RAVLIN_MODELS_ID);
    ASSERT_TRUE(h->isSensitive(*win, RAVLIN_RANGE_ID));

    h->onDialog([](DialogDriver &d) {
        d.type(4002, "40");
        d.type(4004, "150");
        d.press(3002);
        d.type(4012, "40");
        d.type(4014, "150");
        d.type(4020, "13");
        d.press(3001);
        d.press(M_OK);
    });
    h->press(*win, RAVLIN_RANGE_ID);
    ASSERT_TRUE(h->isSensitive(*win, RAVLIN_PARAMETER_SPACE_ID));

    h->onDialog([](DialogDriver &d) {
        d.type(4001, "20");
        d.type(4002, "5");
        d.type(4003, "5");
        d.press(M_OK);
    });
    h->press(*win, RAVLIN_PARAMETER_SPACE_ID);
    ASSERT_TRUE(h->isSensitive(*win, M_Save));

}

} // namespace

TEST(SingleEndToEnd, SyntheticThrustThroughTheWindowRecoversTheMechanism)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    ravtest::TempDir dir;
    {
        const std::string cmd = std::string("'") + SYNTHETIC_EVENT_EXE + "' --out '" + dir.path() +
                                "' --event 12,140,30,1262304000 --mechanism 30,45,90,1e20" + stationWords() +
                                " > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    const std::string bin = dir.file("bin"), log = dir.file("viewers.log");
    ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
    for (const char *name : {"depth", "grisp", "maps.com", "mech.com"})
        stub(bin, name, log);
    ravtest::ScopedEnv path("PATH", bin + ":" + std::getenv("PATH"));
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    ASSERT_EQ(chdir(dir.path().c_str()), 0);

    Install_Numeric_Routines();
    WndCmdDbView = WndCmdDbMap = WndCmdRveCalc = WndCmdResWiew = WndCmdDepthWiew = 0;
    {
        RavlinApp app{RAVLIN_APP_NAME};
        auto h = std::make_unique<Harness>();
        h->setClock(2026, 12, 17, 15, 4, 5);
        auto *win = static_cast<RavlinCmdWindow *>(app.NewAppWin(nullptr, RAVLIN_APP_NAME, 450, 250, nullptr));
        auto tick = [win] { win->WindowCommand(RAVLIN_CLOCK_ID, RAVLIN_CLOCK_ID, C_Button); };
        ravtest::StderrCapture quiet;

        prepareProject(*h, win);
        if (HasFatalFailure())
            return;

        h->press(*win, RAVLIN_MOMENT_TENSOR_ID);
        h->answerYN(1);
        tick();
        quiet.stop();
        ASSERT_EQ(win->Enable_Kelvo, 1) << (h->notices().empty() ? std::string() : h->notices().back().second);

        // The protocol: no orbit except the ":1" after the station.
        const std::string protocol = ravtest::readFile(dir.file("quake.RVL/KEL_VO/protocol.txt"));
        EXPECT_EQ(protocol.rfind("File: RveCalw, Implementation 'OnCalcSpe'  , Program: 'Ravlin'\n0 Name: ", 0), 0u)
            << protocol.substr(0, 200);
        EXPECT_NE(protocol.find("Station_Name = ST01:1 Seis_Name = ST01:"), std::string::npos);
        EXPECT_EQ(protocol.find("norb"), std::string::npos);

        h->onDialog([](DialogDriver &d) {
            d.type(400, "0.5");
            d.type(410, "10");
            d.press(M_OK);
        });
        h->press(*win, RAVLIN_RESULTS_ID);
        {
            ravtest::StderrCapture quietResults;
            tick();
        }

        float depth = 0, moment = 0, strike = 0, dip = 0, slip = 0, angle = 0;
        ASSERT_EQ(chdir(dir.file("quake.RVL/KEL_VO").c_str()), 0);
        ASSERT_EQ(Get_RvFitParametrs(*win, 0, depth, moment, strike, dip, slip, angle), 0);
        // The generated source: 30 km deep, a thrust on a 45 degree plane
        // striking 30 degrees (or its conjugate plane).
        EXPECT_FLOAT_EQ(depth, 30.0f);
        EXPECT_NEAR(dip, 45.0f, 15.0f);
        EXPECT_NEAR(std::fabs(slip), 90.0f, 20.0f);
        EXPECT_TRUE(h->screenshot(*win, std::string(RAVLIN_SCREENSHOT_DIR) + "/single_e2e_window.png"));
        win->WindowCommand(M_Exit, M_Exit, C_Button);
        EXPECT_TRUE(app.exitRequested());
        EXPECT_EQ(app.MainWindow(), nullptr);
    }
    ASSERT_EQ(chdir(here), 0);
    // The viewers, started in the background from KEL_VO.
    for (int i = 0; i < 50 && ravtest::readFile(log).find("grisp") == std::string::npos; ++i)
        usleep(100000);
    const std::string viewers = ravtest::readFile(log);
    const std::string kelvo = dir.file("quake.RVL/KEL_VO");
    EXPECT_NE(viewers.find("depth epsamdpt ../RESULTS/DEPTH.PS/am_depth.ps @ " + kelvo + "\n"), std::string::npos)
        << viewers;
    EXPECT_NE(viewers.find("grisp ./ first ../RESULTS/OBS_CALC.PS/am_obs_calc.ps @ " + kelvo + "\n"),
              std::string::npos)
        << viewers;
}

// The driver on the prepared project: refusals before anything is written,
// then the files of a run (one recorder per station, no orbit).
TEST(SingleEndToEnd, SpectraDriverRefusesFirstThenWritesItsInputs)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    ravtest::TempDir dir;
    {
        const std::string cmd = std::string("'") + SYNTHETIC_EVENT_EXE + "' --out '" + dir.path() +
                                "' --event 12,140,30,1262304000 --mechanism 30,45,90,1e20" + stationWords() +
                                " > /dev/null 2>&1";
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
        EXPECT_STREQ(message, "Error: Prepare_Torvix Modul Stop!.See console.  ");
        ASSERT_EQ(std::remove(protocolPath.c_str()), 0);
        ASSERT_EQ(mkdir(protocolPath.c_str(), 0755), 0);
        {
            ravtest::StderrCapture quiet;
            EXPECT_EQ(OnCalcSpe(*win, message), 1);
        }
        EXPECT_EQ(std::string(message), "OnCalcSpe()\nCannot open file \n'" + protocolPath + "'");
    }
    ASSERT_EQ(chdir(here), 0);
}
