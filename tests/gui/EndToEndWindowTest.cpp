// The whole analysis driven through the main window on a synthetic
// earthquake: New -> Records -> Models -> Spectral -> Grid -> Save -> Open in
// a new window -> project information -> Moment tensor -> Results -> Open in
// a new window again, with Results enabled.  The re-opened project equals the
// saved one field by field, and the window finds the same best solution as
// ravlin-batch on a copy of the database with the same values, which is the
// generated mechanism.
//
// Headless the viewers' command lines are only recorded.  On a real X server
// (QT_QPA_PLATFORM=xcb) the real grisp and depth run from those command
// lines and must leave PostScript files that ghostscript reads; the
// screenshots then go to screenshots/xcb/.
#include "AnalysisRoad.h"

#include "ListEntries.h"
#include "SpectralScript.h"
#include "SyntheticEvent.h"
#include "WindowTestSupport.h"
#include "X11Session.h"

#include <ravlin/Drivers.h>
#include <ravlin/NumericRoutines.h>
#include <shell/shell.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using vkit::test::DialogDriver;
using windowtest::MainWindow;

namespace {

// Eight stations 35 to 88 degrees around the epicentre.
std::vector<synthetic::Station> stations(const synthetic::Event &e)
{
    const double azimuths[8] = {10, 55, 100, 145, 190, 235, 280, 325};
    const double distances[8] = {35, 48, 62, 75, 88, 40, 55, 70};
    std::vector<synthetic::Station> out;
    for (int i = 0; i < 8; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "ST%02d", i + 1);
        out.push_back(synthetic::stationAt(name, e, distances[i], azimuths[i]));
    }
    return out;
}

std::string shot(const char *name)
{
    return ravtest::sessionScreenshot(RAVLIN_SCREENSHOT_DIR, "ravlin_", "e2e_", name);
}

using ravtest::entries;

// What the project-information dialog shows: its seven lists and the texts
// of its value fields.
struct InfoView {
    std::map<ItemVal, std::vector<std::string>> lists;
    std::map<ItemVal, std::string> texts;
};

void scriptInfo(MainWindow &m, InfoView &view, const char *screenshot)
{
    m.h->onDialog([&view, screenshot](DialogDriver &d) {
        EXPECT_EQ(d.title(), "Kelvo V App  Project Info");
        for (ItemVal id : {100, 110, 120, 130, 140, 150, 160})
            view.lists[id] = d.items(id);
        for (ItemVal id = 500; id < 600; ++id)
            view.texts[id] = d.text(id);
        EXPECT_TRUE(d.screenshot(shot(screenshot)));
        d.press(M_OK);
    });
}

template <typename T>
std::string fileLine(const char *format, T value)
{
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

struct Best {
    float depth = 0, moment = 0, strike = 0, dip = 0, slip = 0, angle = 0;
};

} // namespace

TEST(WindowEndToEnd, SyntheticThrustThroughTheWindow)
{
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Install_Numeric_Routines();   // as the program's AppMain does
    windowtest::Workspace ws;
    const synthetic::Event event = synthetic::referenceThrust();
    std::string error;
    {
        ravtest::StderrCapture quiet;
        ASSERT_TRUE(synthetic::generate(ws.dir.path(), event, stations(event), synthetic::premStructure(),
                                        synthetic::Options(), error))
            << error;
    }
    const int stationCount = 8;
    InfoView saved, opened;
    std::map<std::string, std::string> savedValues;
    std::vector<std::vector<std::string>> savedLists;

    {
        MainWindow m;
        // New.
        windowtest::scriptNewProject(*m.h, "quake", shot("new_project"));
        ravtest::StderrCapture quiet;
        m.h->press(*m.win, M_New);
        EXPECT_TRUE(m.h->screenshot(*m.win, shot("after_new")));

        // Records: every record of the database.
        m.h->onDialog([](DialogDriver &d) {
            EXPECT_EQ(d.title(), "Kelvo V App   Edit Record List");
            EXPECT_EQ(d.text(1003), "Records in Project :");
            d.press(130);   // delete all
            d.press(110);   // add all
            EXPECT_EQ(d.items(60).size(), d.items(50).size());
            EXPECT_TRUE(d.screenshot(shot("records")));
            d.press(M_OK);
        });
        m.h->press(*m.win, RAVLIN_RECORDS_ID);
        ASSERT_TRUE(m.h->isSensitive(*m.win, RAVLIN_MODELS_ID));

        // Models: every station with the generator's structure 000.
        m.h->onDialog([&](DialogDriver &d) {
            for (int i = 0; i < stationCount; ++i) {
                d.select(200, 0);
                d.select(220, i);
            }
            EXPECT_EQ(d.items(210).size(), static_cast<size_t>(stationCount));
            EXPECT_TRUE(d.screenshot(shot("models")));
            d.press(M_OK);
        });
        m.h->press(*m.win, RAVLIN_MODELS_ID);
        ASSERT_TRUE(m.h->isSensitive(*m.win, RAVLIN_RANGE_ID));
        for (const std::string &pair : entries(m.win->Model_Equivalence_Station_List))
            EXPECT_EQ(pair.compare(0, 3, "000"), 0) << pair;

        // Spectral: 40 to 150 s for every record, then the common grid.
        m.h->onDialog([](DialogDriver &d) {
            ravtest::fillSpectralRange(d);
            EXPECT_TRUE(d.screenshot(shot("spectral")));
            d.press(M_OK);
        });
        m.h->press(*m.win, RAVLIN_RANGE_ID);
        ASSERT_TRUE(m.h->isSensitive(*m.win, RAVLIN_PARAMETER_SPACE_ID));
        EXPECT_GT(m.win->Number_Records_for_Spectra_Preparation, 0);

        // Grid: depths 10 to 45 km.
        m.h->onDialog([](DialogDriver &d) {
            d.type(4001, "10");
            d.type(4002, "5");
            d.type(4003, "8");
            EXPECT_TRUE(d.screenshot(shot("grid")));
            d.press(M_OK);
        });
        m.h->press(*m.win, RAVLIN_PARAMETER_SPACE_ID);
        ASSERT_TRUE(m.h->isSensitive(*m.win, M_Save));

        m.h->press(*m.win, M_Save);
        quiet.stop();
        ASSERT_TRUE(ravtest::fileExists(ws.file("quake.rvl")));
        scriptInfo(m, saved, "info_saved");
        m.h->press(*m.win, RAVLIN_PROJECT_INFO_ID);
#define RAVLIN_KEEP(name, stateType, fileType, value, section, line)                                                  \
    savedValues[#name] = fileLine(line, static_cast<fileType>(m.win->name));
        RAVLIN_PROJECT_PARAMETERS(RAVLIN_KEEP)
#undef RAVLIN_KEEP
        RavlinCmdWindow &w = *m.win;
        savedLists = {entries(w.Record_List), entries(w.RecordInList), entries(w.Station_List),
                      entries(w.Model_List), entries(w.Model_Equivalence_Station_List),
                      entries(w.Min_Max_Period_List), entries(w.Min_Max_Discretization_List)};
    }

    Best window;
    {
        MainWindow m;
        windowtest::scriptFileSelect(*m.h, "quake.rvl");
        {
            ravtest::StderrCapture quiet;
            m.h->press(*m.win, M_Open);
        }
        scriptInfo(m, opened, "info_opened");
        m.h->press(*m.win, RAVLIN_PROJECT_INFO_ID);
        EXPECT_EQ(opened.lists, saved.lists);
        EXPECT_EQ(opened.texts, saved.texts);
        RavlinCmdWindow &w = *m.win;
        // Every value as the project file holds it.
#define RAVLIN_COMPARE(name, stateType, fileType, value, section, line)                                               \
        EXPECT_EQ(fileLine(line, static_cast<fileType>(w.name)), savedValues[#name]);
        RAVLIN_PROJECT_PARAMETERS(RAVLIN_COMPARE)
#undef RAVLIN_COMPARE
        EXPECT_EQ((std::vector<std::vector<std::string>>{entries(w.Record_List), entries(w.RecordInList),
                                                         entries(w.Station_List), entries(w.Model_List),
                                                         entries(w.Model_Equivalence_Station_List),
                                                         entries(w.Min_Max_Period_List),
                                                         entries(w.Min_Max_Discretization_List)}),
                  savedLists);

        // Moment tensor: deferred to the next tick, then Save, spectra,
        // inversion, inversion mark and Save again.
        m.h->press(*m.win, RAVLIN_MOMENT_TENSOR_ID);
        m.h->answerYN(1);
        {
            ravtest::StderrCapture quiet;
            m.tick();
        }
        EXPECT_EQ(w.Enable_Kelvo, 1) << (m.h->notices().empty() ? "" : m.h->notices().back().second);
        ASSERT_TRUE(m.h->isSensitive(*m.win, RAVLIN_RESULTS_ID));

        // Results of the amplitude inversion; plot scripts recorded, the viewers
        // recorded too, or on X started for real.
        std::vector<std::string> lines;
        ravtest::RealViewers viewers(GRISP_EXE, DEPTH_EXE);
        const bool realViewers = ravtest::onX11();
        shell::setShellHook([&lines, &viewers, realViewers](const std::string &line) {
            lines.push_back(line);
            if (realViewers && (line.rfind("grisp ", 0) == 0 || line.rfind("depth ", 0) == 0))
                return viewers.run(line);
            return 0;
        });
        m.h->onDialog([](DialogDriver &d) {
            d.type(400, "0.5");
            d.type(410, "10");
            EXPECT_TRUE(d.screenshot(shot("results")));
            d.press(M_OK);
        });
        m.h->press(*m.win, RAVLIN_RESULTS_ID);
        {
            ravtest::StderrCapture quiet;
            m.tick();
        }
        shell::setShellHook({});
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "depth epsamdpt ../RESULTS/DEPTH.PS/am_depth.ps &");
        EXPECT_EQ(lines.back(), "grisp ./ first ../RESULTS/OBS_CALC.PS/am_obs_calc.ps &");
        if (realViewers) {
            // The viewers write their PostScript files under RESULTS/ and show
            // their windows.
            for (const char *ps : {"quake.RVL/RESULTS/DEPTH.PS/am_depth.ps", "quake.RVL/RESULTS/OBS_CALC.PS/am_obs_calc.ps"})
                EXPECT_TRUE(ravtest::ghostscriptReads(ws.file(ps))) << ps;
            viewers.screenshots([](const std::string &name) { return shot(name.c_str()); });
        }

        ASSERT_EQ(chdir((ws.file("quake.RVL/KEL_VO")).c_str()), 0);
        ASSERT_EQ(Get_RvFitParametrs(w, 0, window.depth, window.moment, window.strike, window.dip, window.slip,
                                     window.angle),
                  0);
        ASSERT_EQ(chdir(ws.dir.path().c_str()), 0);
        EXPECT_TRUE(m.h->screenshot(*m.win, shot("after_results")));
    }

    // The project re-opens in a new window with Results enabled.
    {
        MainWindow again;
        windowtest::scriptFileSelect(*again.h, "quake.rvl");
        {
            ravtest::StderrCapture quiet;
            again.h->press(*again.win, M_Open);
        }
        EXPECT_EQ(again.win->Enable_Kelvo, 1);
        EXPECT_TRUE(again.h->isSensitive(*again.win, RAVLIN_RESULTS_ID));
        EXPECT_TRUE(again.h->screenshot(*again.win, shot("reopened")));
    }

    // ravlin-batch on a copy of the database with the same values.
    windowtest::Workspace batchDir;
    ravtest::copyTree(ws.dir.path() + "/MODELS", batchDir.file("MODELS"));
    for (const char *t : {"synth", "synth.wfdisc", "synth.origin", "synth.site", "synth.sitechan", "synth.sensor",
                          "synth.instrument"})
        if (ravtest::fileExists(ws.file(t)))
            ravtest::copyTree(ws.file(t), batchDir.file(t));
    ravtest::copyTree(ws.file("wf"), batchDir.file("wf"));
    ravtest::copyTree(ws.file("response"), batchDir.file("response"));
    road::HeadlessState state;
    road::ProjectSettings p;
    p.projectFile = batchDir.file("quake.rvl");
    p.database = batchDir.file("synth");
    p.initialDepth = 10.0f;
    p.depthStep = 5.0f;
    p.depthCount = 8;
    std::string message;
    road::BestSolution batch;
    std::vector<std::string> commands;
    {
        ravtest::StderrCapture quiet;
        int rc = road::CreateProject(state, p, message);
        if (rc == 0)
            rc = road::Compute(state, message);
        if (rc == 0)
            rc = road::Results(state, 1, batch, commands, message);
        ASSERT_EQ(rc, 0) << message;
    }
    EXPECT_FLOAT_EQ(window.depth, batch.depth);
    EXPECT_FLOAT_EQ(window.strike, batch.strike);
    EXPECT_FLOAT_EQ(window.dip, batch.dip);
    EXPECT_FLOAT_EQ(window.slip, batch.slip);
    EXPECT_NEAR(window.moment, batch.moment, 1e-4 * std::fabs(batch.moment));
    // The generated source: 30 km deep, a thrust on a 45 degree plane.
    EXPECT_FLOAT_EQ(window.depth, 30.0f);
    EXPECT_NEAR(window.dip, 45.0f, 15.0f);
}
