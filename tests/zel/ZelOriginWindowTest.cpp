// ZelOrigin's main window on a synthetic-event database: New through the
// new-project dialog, Save, Open, Save as, Exit, the clock, the deferred
// map and the chart command.
#include <zelorigin/gui/ZelOriginApp.h>
#include <zelorigin/gui/ZelOriginCmdWindow.h>
#include <zelorigin/myCmdWindow.h>

#include "TestSupport.h"
#include "vkit/vkit_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleHints>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Epoch seconds of the events: the waveform event, the main shock an hour later.
constexpr double kEventTime = 1262347200.0; // 2010-01-01 12:00:00
constexpr double kMainTime = kEventTime + 3600.0;

struct Station {
    const char *code;
    double lat, lon;
};
// Around the main shock at (0, 0): five directions more than 10 degrees
// apart, and one near the east.  Sorted, the five group bases are EAST, NE,
// NORTH, SOUTH, WEST.
const Station kStations[] = {{"EAST", 0.0, 30.0},   {"NORTH", 30.0, 0.0}, {"WEST", 0.0, -40.0},
                             {"NEAR", 1.0, 31.0},   {"SOUTH", -30.0, 0.0}, {"NE", 20.0, 20.0}};

// Azimuth (degrees, -180..180) and distance (degrees) on a sphere from
// (lat1, lon1) to (lat2, lon2).
void sphere(double lat1, double lon1, double lat2, double lon2, double &az, double &dist)
{
    const double f1 = lat1 * kPi / 180, f2 = lat2 * kPi / 180, dl = (lon2 - lon1) * kPi / 180;
    dist = std::acos(std::sin(f1) * std::sin(f2) + std::cos(f1) * std::cos(f2) * std::cos(dl)) * 180 / kPi;
    az = std::atan2(std::sin(dl) * std::cos(f2), std::cos(f1) * std::sin(f2) - std::sin(f1) * std::cos(f2) * std::cos(dl)) *
         180 / kPi;
}

// The application object, keeping the last chart window it opened.
class ChartKeepingApp : public ZelOriginApp {
public:
    using ZelOriginApp::ZelOriginApp;
    vWindow *NewAppWin(vWindow *win, const char *name, int w, int h, vAppWinInfo *winInfo) override
    {
        vWindow *opened = ZelOriginApp::NewAppWin(win, name, w, h, winInfo);
        if (win && name && std::string(name) == "Expected Velocities")
            lastChart = dynamic_cast<myCmdWindow *>(win);
        return opened;
    }
    myCmdWindow *lastChart = nullptr;
};

// A synthetic-event database in db/ of a temporary working directory (the
// current directory during the test): row 0 the waveform event, row 1 the
// main shock.
class ZelOriginWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        generate("db", true);
        WndCmdOK = 0;
        WndCmdDbMap = 0;
    }

    // The database synth in out; without the second origin row the origin
    // table holds the waveform event only.
    void generate(const std::string &out, bool mainShockRow)
    {
        std::string cmd = std::string(SYNTHETIC_EVENT_EXE) + " --out " + out + " --name synth --samples 512" +
                          " --event 10,10,33," + std::to_string(kEventTime) + " --mechanism 0,90,0,1e18";
        if (mainShockRow)
            cmd += " --origin 0,0,10," + std::to_string(kMainTime);
        for (const Station &s : kStations)
            cmd += " --station " + std::string(s.code) + "," + std::to_string(s.lat) + "," + std::to_string(s.lon);
        cmd += " >synthetic.log 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << ravtest::readFile(dir.file("synthetic.log"));
    }

    void TearDown() override { app.Exit(); }

    ZelOriginCmdWindow &open()
    {
        app.NewAppWin(nullptr, "Vostrel V App", 560, 20, nullptr);
        EXPECT_NE(app.MainWindow(), nullptr);
        return *app.MainWindow();
    }

    // Scripts the file selector: the name typed relative to the current directory.
    void selectFile(const std::string &name)
    {
        h.onDialog([name](DialogDriver &d) {
            d.type(103, name);
            d.press(M_OK);
        });
    }

    // New through the dialog with project name "a" and the main shock row.
    // New on the database in `db`; with `shots` a directory, the filled
    // dialog and the main-shock choice are saved there as PNG.
    void newProject(ZelOriginCmdWindow &win, int mainShock = 1, const std::string &db = "db", size_t rows = 2,
                    const std::string &shots = "")
    {
        h.onDialog([&](DialogDriver &d) {
            EXPECT_EQ(d.title(), "Vostrel V App   New Project");
            EXPECT_EQ(d.message(), "Define Project Directory:");
            EXPECT_TRUE(d.isHidden(501));
            d.press(100);
            EXPECT_FALSE(d.isHidden(501));
            EXPECT_TRUE(d.isHidden(502));
            d.press(110);
            d.press(120);
            d.press(130);
            EXPECT_FALSE(d.isHidden(140));
            d.press(M_OK); // no main shock yet
            d.press(140);
            if (!shots.empty()) {
                EXPECT_TRUE(d.screenshot(shots + "/zelorigin_new_project_filled.png"));
            }
            d.press(M_OK);
        });
        selectFile(projectName);
        selectFile(db + "/synth.wfdisc");
        selectFile(db + "/synth.site");
        selectFile(db + "/synth.origin");
        h.onDialog([mainShock, rows, shots](DialogDriver &d) {
            EXPECT_EQ(d.title(), "Select Main Shock");
            EXPECT_EQ(d.items(20).size(), rows);
            d.choose(20, mainShock);
            if (!shots.empty()) {
                EXPECT_TRUE(d.screenshot(shots + "/zelorigin_main_shock.png"));
            }
            d.press(M_OK);
        });
        h.press(win, M_New);
    }

    std::vector<std::string> noticeTexts() const
    {
        std::vector<std::string> t;
        for (const auto &n : h.notices())
            t.push_back(n.second);
        return t;
    }

    ravtest::TempDir dir;
    std::string projectName = "a"; // typed into the project file's selector at New
    Harness h;
    ChartKeepingApp app{"Vostrel V App", 1, 0, 0};
};

bool contains(const std::vector<std::string> &v, const std::string &s)
{
    for (const std::string &x : v)
        if (x == s)
            return true;
    return false;
}

// The project file's last line with another group angle.
void setAngle(const std::string &path, const char *angle)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    in.close();
    lines.back() = std::string(angle) + " Angle_Definition_for_Group_List";
    std::ofstream out(path);
    for (const std::string &l : lines)
        out << l << "\n";
}

} // namespace

TEST_F(ZelOriginWindowTest, StartsWithClockAndOnlyProjectCommands)
{
    h.setClock(2026, 12, 17, 14, 5, 9);
    ZelOriginCmdWindow &win = open();
    EXPECT_EQ(h.statusText(win, ZEL_NAME_STATUS_ID), "Vostrel V App");
    EXPECT_EQ(h.statusText(win, ZEL_CLOCK_ID), "02:05:09 PM  17 Dec 2026");
    EXPECT_TRUE(h.statusText(win, ZEL_STATUS_TEXT_ID).rfind("Ready", 0) == 0);
    for (ItemVal id : {M_New, M_Open, M_Exit})
        EXPECT_TRUE(h.isSensitive(win, id)) << id;
    for (ItemVal id : {ZEL_MAP_ID, ZEL_CHART_ID, ZEL_GROUPS_ID, ZEL_MARK_ID, ZEL_CHANGE_BASE_ID, ZEL_UNMARK_ID})
        EXPECT_FALSE(h.isSensitive(win, id)) << id;
    EXPECT_FALSE(h.isSensitive(win, M_Save, vkit::test::Where::Menu));
    EXPECT_FALSE(h.isSensitive(win, M_SaveAs, vkit::test::Where::Menu));
    EXPECT_TRUE(h.isHidden(win, 520));
    EXPECT_TRUE(h.isHidden(win, 560));
    EXPECT_EQ(h.text(win, ZEL_ANGLE_COMBO_ID), "10 degrees");
    EXPECT_EQ(h.items(win, ZEL_ANGLE_COMBO_ID).size(), 22u);
    EXPECT_EQ(h.value(win, ZEL_SELSTA_RADIO_ID), 1);
    for (const auto &o : h.overlaps(win))
        ADD_FAILURE() << "controls overlap: " << o.first << " and " << o.second;
    EXPECT_TRUE(h.screenshot(win, std::string(RAVLIN_SCREENSHOT_DIR) + "/zel_main_window.png"));

    // the timer's tick refreshes the clock
    h.setClock(2026, 12, 17, 0, 0, 1);
    win.timer().TimerTick();
    EXPECT_EQ(h.statusText(win, ZEL_CLOCK_ID), "12:00:01 AM  17 Dec 2026");
}

TEST_F(ZelOriginWindowTest, NewFromSyntheticDatabaseFillsTheLists)
{
    ZelOriginCmdWindow &win = open();
    newProject(win);
    ASSERT_TRUE(h.errors().empty());
    EXPECT_TRUE(contains(noticeTexts(), "Main Shock is not selected."));
    EXPECT_TRUE(contains(noticeTexts(), dir.path() + "/db/synth.wfdisc"));
    const zel::Session &s = win.session();
    ASSERT_NE(s.handle(), nullptr);
    EXPECT_EQ(s.mainShock(), 1);
    EXPECT_EQ(s.projectPath(), dir.path() + "/a.est");
    EXPECT_EQ(h.text(win, ZEL_EVENTS_COUNT_ID), "2 Events");
    EXPECT_EQ(h.text(win, ZEL_STATIONS_COUNT_ID), "6 Stations");
    const std::vector<std::string> events = h.items(win, ZEL_EVENT_LIST_ID);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(events[1].find(" Main   0"), std::string::npos) << events[1];
    EXPECT_NE(events[0].find("   -3600 "), std::string::npos) << events[0];

    // Station lines: azimuth and distance from the main shock at (0, 0).
    const std::vector<std::string> stations = h.items(win, ZEL_STATION_LIST_ID);
    ASSERT_EQ(stations.size(), 6u);
    for (const Station &st : kStations) {
        SCOPED_TRACE(st.code);
        bool found = false;
        for (const std::string &line : stations) {
            char code[16];
            float lat, lon, az, dist;
            if (std::sscanf(line.c_str(), "%15s %f %f %f %f", code, &lat, &lon, &az, &dist) != 5 ||
                std::string(code) != st.code)
                continue;
            found = true;
            double eaz, edist;
            sphere(0.0, 0.0, st.lat, st.lon, eaz, edist);
            EXPECT_NEAR(az, eaz, 0.3);
            EXPECT_NEAR(dist, edist, 0.3);
        }
        EXPECT_TRUE(found);
    }
    // Groups of 10 degrees: NEAR lies within 10 degrees of EAST's azimuth,
    // so the group of EAST has one member besides its base.
    EXPECT_EQ(h.text(win, ZEL_SELECTED_COUNT_ID), "5 Stations");
    EXPECT_EQ(s.groups().size(), 5u);
    for (const auto &g : s.groups()) {
        const bool east = g->base.rfind("EAST", 0) == 0;
        EXPECT_EQ(g->count, east ? 1 : 0) << g->base;
    }
    for (ItemVal id : {ZEL_MAP_ID, ZEL_CHART_ID, ZEL_GROUPS_ID, ZEL_MARK_ID, ZEL_CHANGE_BASE_ID, ZEL_UNMARK_ID})
        EXPECT_TRUE(h.isSensitive(win, id)) << id;
    EXPECT_EQ(h.value(win, ZEL_CHART_ID), 0);
    EXPECT_TRUE(h.isSensitive(win, M_Save, vkit::test::Where::Menu));
    EXPECT_TRUE(h.screenshot(win, std::string(RAVLIN_SCREENSHOT_DIR) + "/zel_main_window_project.png"));
}

TEST_F(ZelOriginWindowTest, SaveThenOpenRestoresBasesAndMarks)
{
    ZelOriginCmdWindow &win = open();
    newProject(win);
    h.select(win, ZEL_SELECTED_LIST_ID, 0);
    h.press(win, ZEL_MARK_ID);
    const std::string marked = win.session().selected().line(0);
    ASSERT_EQ(marked.substr(marked.size() - 2), " x");
    h.press(win, M_Save);
    EXPECT_TRUE(ravtest::fileExists(dir.file("a.est")));
    EXPECT_TRUE(ravtest::fileExists(dir.file("a.est.list")));
    EXPECT_EQ(win.session().modified(), 0);

    // a fresh window opens it
    app.Exit();
    app.clearExitRequest();
    ZelOriginCmdWindow &again = open();
    selectFile("a.est");
    h.press(again, M_Open);
    ASSERT_TRUE(h.errors().empty());
    EXPECT_EQ(again.session().mainShock(), 1);
    EXPECT_EQ(again.session().selected().line(0), marked);
    EXPECT_EQ(h.value(again, ZEL_SELECTED_LIST_ID), 0);
    EXPECT_EQ(h.text(again, ZEL_STATIONS_COUNT_ID), "6 Stations");
    EXPECT_TRUE(h.isSensitive(again, ZEL_CHART_ID));
}

TEST_F(ZelOriginWindowTest, ExitAsksAfterAMark)
{
    struct Case {
        int answer;
        bool running, written;
    };
    for (const Case &k : {Case{-1, true, false}, Case{0, false, false}, Case{1, false, true}}) {
        SCOPED_TRACE(k.answer);
        std::remove(dir.file("a.est").c_str());
        std::remove(dir.file("a.est.list").c_str());
        app.clearExitRequest();
        ZelOriginCmdWindow &win = open();
        newProject(win);
        h.select(win, ZEL_SELECTED_LIST_ID, 1);
        h.press(win, ZEL_MARK_ID);
        const size_t asked = h.questions().size();
        h.answerYN(k.answer);
        h.press(win, M_Exit);
        ASSERT_EQ(h.questions().size(), asked + 1);
        EXPECT_EQ(h.questions().back(), "Save your Project File a.est ?");
        EXPECT_EQ(app.exitRequested(), !k.running);
        EXPECT_EQ(ravtest::fileExists(dir.file("a.est")), k.written);
        EXPECT_EQ(ravtest::fileExists(dir.file("a.est.list")), k.written);
        app.Exit();
    }
}

TEST_F(ZelOriginWindowTest, SaveAsNamesAndReplaceQuestion)
{
    ZelOriginCmdWindow &win = open();
    newProject(win);
    ASSERT_EQ(system("mkdir -p set.old"), 0);
    const struct {
        const char *typed, *written;
    } cases[] = {{"run.txt", "run.est"}, {"set.old/run", "set.old/run.est"}, {"plain", "plain.est"}};
    for (const auto &c : cases) {
        selectFile(c.typed);
        h.menu(win, M_SaveAs);
        EXPECT_TRUE(ravtest::fileExists(dir.file(c.written))) << c.typed;
        EXPECT_EQ(win.session().projectPath(), dir.file(c.written));
        EXPECT_TRUE(ravtest::fileExists(dir.file(std::string(c.written) + ".list"))) << c.typed;
    }
    // onto an existing file, answered no: nothing changes
    const std::string before = ravtest::readFile(dir.file("run.est"));
    h.select(win, ZEL_SELECTED_LIST_ID, 0);
    h.press(win, ZEL_MARK_ID);
    selectFile("run");
    h.answerYN(0);
    h.menu(win, M_SaveAs);
    EXPECT_EQ(h.questions().back(), "File 'run.est' already exists. Do you want to replace it?");
    EXPECT_EQ(ravtest::readFile(dir.file("run.est")), before);
    EXPECT_EQ(win.session().projectPath(), dir.file("plain.est"));
    EXPECT_EQ(win.session().modified(), 1);
}

TEST_F(ZelOriginWindowTest, OpenShowsTheGroupAngleInTheCombo)
{
    {
        ZelOriginCmdWindow &win = open();
        newProject(win);
        h.press(win, M_Save);
        app.Exit();
    }
    const struct {
        const char *angle, *entry;
    } cases[] = {{"10.0", "10 degrees"}, {"22.5", "25 degrees"}, {"45.0", "30 degrees"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.angle);
        setAngle(dir.file("a.est"), c.angle);
        app.clearExitRequest();
        ZelOriginCmdWindow &win = open();
        selectFile("a.est");
        h.press(win, M_Open);
        EXPECT_EQ(h.text(win, ZEL_ANGLE_COMBO_ID), c.entry);
        EXPECT_FLOAT_EQ(win.session().angle(), std::strtof(c.angle, nullptr));
        app.Exit();
    }
}

TEST_F(ZelOriginWindowTest, FailedOpenKeepsTheProject)
{
    ZelOriginCmdWindow &win = open();
    newProject(win);
    { std::ofstream("broken.est") << "nothing useful\n"; }
    selectFile("broken.est");
    h.press(win, M_Open);
    EXPECT_EQ(h.beeps() > 0, true);
    EXPECT_EQ(win.session().projectPath(), dir.file("a.est"));
    EXPECT_EQ(h.text(win, ZEL_STATIONS_COUNT_ID), "6 Stations");
    // Save acts on the previous project
    h.press(win, M_Save);
    EXPECT_TRUE(ravtest::fileExists(dir.file("a.est")));

    // a cancelled selector
    h.onDialog([](DialogDriver &d) { d.press(M_Cancel); });
    h.press(win, M_Open);
    EXPECT_EQ(noticeTexts().back(), "No file name input.");
    EXPECT_EQ(h.value(win, M_Open), 0);
}

TEST_F(ZelOriginWindowTest, DeferredMapRunsOnTheNextCommand)
{
    ZelOriginCmdWindow &win = open();
    newProject(win);
    const std::string log = dir.file("stub.log");
    ravtest::ScopedEnv logEnv("STUB_LOG", log);
    h.press(win, ZEL_MAP_ID);
    EXPECT_FALSE(h.isSensitive(win, ZEL_MAP_ID));
    EXPECT_EQ(h.statusText(win, ZEL_STATUS_TEXT_ID), "Show Stations & Events Map");
    EXPECT_FALSE(ravtest::fileExists(dir.file("@ZelTemporarySystem.sh")));
    win.timer().TimerTick();
    EXPECT_TRUE(h.isSensitive(win, ZEL_MAP_ID));
    EXPECT_EQ(h.statusText(win, ZEL_STATUS_TEXT_ID), "Ready");
    const std::string text = ravtest::waitForLines(log);
    EXPECT_EQ(text.rfind("ZelMapScript [@ZelTemporary.wfdisc]", 0), 0u) << text;
    win.timer().TimerTick();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ravtest::readFile(log), text); // once

    // GroupSta with no group lines: the notice, and the map button back
    const size_t before = h.notices().size();
    // NORTH is a base without members: choosing it empties the group lines
    const std::vector<std::string> stations = h.items(win, ZEL_STATION_LIST_ID);
    int north = -1;
    for (size_t i = 0; i < stations.size(); ++i)
        if (stations[i].rfind("NORTH", 0) == 0)
            north = static_cast<int>(i);
    ASSERT_GE(north, 0);
    h.select(win, ZEL_STATION_LIST_ID, north);
    EXPECT_EQ(win.session().groupLines().count(), 0);
    h.press(win, ZEL_GROUPSTA_RADIO_ID);
    h.press(win, ZEL_MAP_ID);
    win.timer().TimerTick();
    ASSERT_EQ(h.notices().size(), before + 1);
    EXPECT_EQ(h.notices().back().second, "Station Group List is empty!");
    EXPECT_TRUE(h.isSensitive(win, ZEL_MAP_ID));
}

TEST_F(ZelOriginWindowTest, ChartCommandModesAndRefusals)
{
    ZelOriginCmdWindow &win = open();
    newProject(win);
    const std::string log = dir.file("stub.log");
    ravtest::ScopedEnv logEnv("STUB_LOG", log);
    ravtest::StderrCapture err;

    // nothing chosen
    h.press(win, ZEL_CHART_ID);
    EXPECT_EQ(noticeTexts().back(),
              "  Can't draw.\n  It's not selection row in \n  the Event List or the Selected Station List! ");
    EXPECT_TRUE(h.isSensitive(win, ZEL_CHART_ID));
    EXPECT_EQ(app.windowCount(), 1);

    // the first two of five selected marked
    for (int row : {0, 1}) {
        h.select(win, ZEL_SELECTED_LIST_ID, row);
        h.press(win, ZEL_MARK_ID);
    }
    ASSERT_EQ(win.session().selected().count(), 5);

    // an event: mode 0 with the three unmarked selected lines
    h.select(win, ZEL_SELECTED_LIST_ID, 2);
    h.select(win, ZEL_EVENT_LIST_ID, 0); // clears the selected highlight
    EXPECT_EQ(h.value(win, ZEL_SELECTED_LIST_ID), -1);
    h.press(win, ZEL_CHART_ID);
    EXPECT_EQ(app.windowCount(), 2);
    EXPECT_EQ(win.lastChartMode(), 0);
    EXPECT_EQ(win.lastChartIndex(), 0);
    EXPECT_EQ(win.chartLines().count(), 3);
    EXPECT_FALSE(h.isSensitive(win, ZEL_CHART_ID));
    // the chart reported: the next command enables 670 again
    win.timer().TimerTick();
    EXPECT_TRUE(h.isSensitive(win, ZEL_CHART_ID));

    // a selected row chosen: the station chart (mode 1), the fourth selected
    // line being the second of the three chart lines
    h.select(win, ZEL_SELECTED_LIST_ID, 3);
    EXPECT_EQ(h.value(win, ZEL_EVENT_LIST_ID), -1); // the event's highlight cleared
    win.SetValue(ZEL_EVENT_LIST_ID, 0, Value);       // both chosen: the station wins
    ASSERT_EQ(h.value(win, ZEL_EVENT_LIST_ID), 0);
    h.press(win, ZEL_CHART_ID);
    EXPECT_EQ(app.windowCount(), 3);
    EXPECT_EQ(win.lastChartMode(), 1);
    EXPECT_EQ(win.lastChartIndex(), 1);
    ASSERT_EQ(win.chartLines().count(), 3);
    EXPECT_EQ(std::string(win.chartLines().line(1)), win.session().selected().line(3));
    win.timer().TimerTick();

    // the marked station asked for: refused, 670 back
    h.select(win, ZEL_SELECTED_LIST_ID, 0);
    h.press(win, ZEL_CHART_ID);
    EXPECT_EQ(noticeTexts().back(), "Can't draw. The chosen station is marked! ");
    EXPECT_TRUE(h.isSensitive(win, ZEL_CHART_ID));
    EXPECT_EQ(app.windowCount(), 3);

    // two choices of an event further apart than the platform's
    // double-click interval open nothing; a double click on an event opens
    // a chart with all selected lines
    QStyleHints *hints = QGuiApplication::styleHints();
    const int platform = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(300);
    h.select(win, ZEL_EVENT_LIST_ID, 0);
    h.advanceSteadyClock(301);
    h.select(win, ZEL_EVENT_LIST_ID, 0);
    EXPECT_EQ(app.windowCount(), 3);
    h.select(win, ZEL_EVENT_LIST_ID, 0);
    h.advanceSteadyClock(300);
    h.select(win, ZEL_EVENT_LIST_ID, 0);
    hints->setMouseDoubleClickInterval(platform);
    EXPECT_EQ(app.windowCount(), 4);
    EXPECT_EQ(win.lastChartMode(), 0);

    // and the map of the selected stations
    h.press(win, ZEL_MAP_ID);
    win.timer().TimerTick();
    const std::string text = err.stop();
    ASSERT_TRUE(h.errors().empty());
    // nothing but the program's own information lines
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("QPainter"), std::string::npos) << line;
        EXPECT_EQ(line.find("QWidget"), std::string::npos) << line;
        EXPECT_EQ(line.find("arning"), std::string::npos) << line;
        EXPECT_EQ(line.find("rror"), std::string::npos) << line;
    }
}

TEST_F(ZelOriginWindowTest, StationChartNeedsASecondEvent)
{
    generate("one", false);
    ZelOriginCmdWindow &win = open();
    newProject(win, 0, "one", 1);
    ASSERT_NE(win.session().handle(), nullptr);
    h.select(win, ZEL_SELECTED_LIST_ID, 0);
    const int beeps = h.beeps();
    h.press(win, ZEL_CHART_ID);
    EXPECT_EQ(noticeTexts().back(), "Can't draw. Just one row is in the EventList! ");
    EXPECT_EQ(h.beeps(), beeps + 1);
    EXPECT_EQ(app.windowCount(), 1);
    EXPECT_TRUE(h.isSensitive(win, ZEL_CHART_ID));
}

// A project directory with a blank: New refuses it with a notice that names
// the directory, before the title, the lists or the current directory
// change (the project file could not store it, so no save would succeed).
// Open takes a project file kept in such a directory: the names it stores
// hold no blank, and Save writes them back.
TEST_F(ZelOriginWindowTest, NewRefusesADirectoryWithABlankOpenTakesIt)
{
    ASSERT_EQ(std::system("mkdir -p 'my dir'"), 0);
    ZelOriginCmdWindow &win = open();
    const std::string title = win.qwidget()->windowTitle().toStdString();
    const std::string why = "' holds white space.\nThe project file cannot store this name, so the project could "
                            "never be saved.\nUse a path without blanks.";
    projectName = "my dir/a";
    const int beeps = h.beeps();
    newProject(win);
    EXPECT_EQ(noticeTexts().back(), "Error: Project directory '" + dir.file("my dir") + why);
    EXPECT_EQ(h.beeps(), beeps + 1);
    EXPECT_EQ(win.session().handle(), nullptr);
    EXPECT_EQ(win.qwidget()->windowTitle().toStdString(), title);
    EXPECT_EQ(ravtest::currentDir(), dir.path());
    EXPECT_FALSE(h.isSensitive(win, M_Save, vkit::test::Where::Menu));
    EXPECT_EQ(h.value(win, M_New), 0);

    // A project made elsewhere, its file copied into the directory: Open
    // takes it, and Save writes it there as it was.
    projectName = "a";
    newProject(win);
    h.press(win, M_Save);
    const std::string stored = ravtest::readFile(dir.file("a.est"));
    ASSERT_EQ(std::system("cp a.est 'my dir/a.est'"), 0);
    const size_t shown = h.notices().size();
    selectFile("my dir/a.est");
    h.press(win, M_Open);
    EXPECT_EQ(h.notices().size(), shown);
    EXPECT_EQ(win.session().projectPath(), dir.file("my dir/a.est"));
    EXPECT_EQ(win.qwidget()->windowTitle().toStdString(), dir.file("my dir/a.est"));
    EXPECT_EQ(ravtest::currentDir(), dir.path());
    EXPECT_EQ(h.value(win, M_Open), 0);
    h.press(win, M_Save);
    EXPECT_EQ(h.notices().size(), shown);
    EXPECT_EQ(ravtest::readFile(dir.file("my dir/a.est")), stored);
    EXPECT_TRUE(ravtest::fileExists(dir.file("my dir/a.est%")));
}

// A group report that cannot be written (a file-size limit standing in for
// a full disk) is shown in a notice after Save, Save as and the save at
// Exit; the earlier report stays, and Exit still ends the program.
TEST_F(ZelOriginWindowTest, FailedReportIsShownAndExitStillEnds)
{
    enum Command { Save, SaveAs, Exit };
    for (Command command : {Save, SaveAs, Exit}) {
        SCOPED_TRACE(command);
        for (const char *f : {"a.est", "a.est%", "a.est.list", "a.est.list%"})
            std::remove(dir.file(f).c_str());
        app.clearExitRequest();
        ZelOriginCmdWindow &win = open();
        newProject(win);
        h.press(win, M_Save);
        const std::string report = ravtest::readFile(dir.file("a.est.list"));
        const unsigned long limit = ravtest::readFile(dir.file("a.est")).size() + 100;
        ASSERT_LT(limit, report.size());
        h.select(win, ZEL_SELECTED_LIST_ID, 0);
        h.press(win, ZEL_MARK_ID);
        const size_t shown = h.notices().size();
        {
            ravtest::FileSizeLimit full(limit);
            ASSERT_TRUE(full.ok());
            if (command == Save) {
                h.press(win, M_Save);
            } else if (command == SaveAs) {
                selectFile("a");
                h.answerYN(1); // replace a.est
                h.menu(win, M_SaveAs);
            } else {
                h.answerYN(1); // save your project file
                h.press(win, M_Exit);
            }
        }
        ASSERT_GT(h.notices().size(), shown);
        EXPECT_EQ(h.notices().back().second.rfind("Fatal Error: Output file '" + dir.file("a.est.list") +
                                                      "' is not available for writing (",
                                                  0),
                  0u)
            << h.notices().back().second;
        EXPECT_EQ(ravtest::readFile(dir.file("a.est.list")), report);
        EXPECT_NE(ravtest::readFile(dir.file("a.est")).find(" x\n"), std::string::npos);
        EXPECT_EQ(app.exitRequested(), command == Exit);
        if (command != Exit) {
            EXPECT_EQ(win.session().modified(), 0);
        }
        app.Exit();
    }
}

TEST_F(ZelOriginWindowTest, NewProjectDialogRules)
{
    ZelOriginCmdWindow &win = open();
    // Cancel: the beep and the notice, nothing changes
    h.onDialog([](DialogDriver &d) { d.press(M_Cancel); });
    h.press(win, M_New);
    EXPECT_EQ(noticeTexts().back(), "Input File Db Names is not compleet.");
    EXPECT_EQ(h.beeps(), 1);
    EXPECT_EQ(win.session().handle(), nullptr);
    EXPECT_EQ(h.value(win, M_New), 0);

    // Incomplete names, a cancelled catalog, and another origin table after
    // the main shock was chosen
    h.onDialog([&](DialogDriver &d) {
        d.press(M_OK);
        d.press(100);
        EXPECT_EQ(d.text(500), "a.est               ");
        d.press(110);
        d.press(120);
        d.press(130);
        EXPECT_EQ(d.text(501).size(), 70u);
        EXPECT_EQ(d.text(501).substr(0, 6), "synth ");
        d.press(140); // cancelled
        d.press(140); // row 2
        EXPECT_EQ(d.text(504).substr(0, 4), "  2:");
        EXPECT_TRUE(h.overlaps(d.dialog()).empty());
        EXPECT_TRUE(d.screenshot(std::string(RAVLIN_SCREENSHOT_DIR) + "/zel_new_project_dialog.png"));
        d.press(130); // again: the main shock is chosen anew
        EXPECT_EQ(d.text(504), std::string(70, ' '));
        d.press(M_OK);
        d.press(M_Cancel);
    });
    selectFile("a");
    selectFile("db/synth.wfdisc");
    selectFile("db/synth.site");
    selectFile("db/synth.origin");
    h.onDialog([](DialogDriver &d) { d.press(M_Cancel); });
    h.onDialog([](DialogDriver &d) {
        d.choose(20, 1);
        d.press(M_OK);
    });
    selectFile("db/synth.origin");
    h.press(win, M_New);
    const std::vector<std::string> t = noticeTexts();
    EXPECT_TRUE(contains(t, "Input File Db Names is not compleet."));
    EXPECT_TRUE(contains(t, "Main Shock not Selected."));
    EXPECT_EQ(t[t.size() - 2], "Main Shock is not selected.");
    EXPECT_EQ(win.session().handle(), nullptr);
    EXPECT_FALSE(ravtest::fileExists(dir.file("a.est")));
}

// One session as a user has it (run on a real X server as well): New with
// the main shock, the station groups, the velocity chart of one group's
// base station printed to PostScript that ghostscript reads.
TEST_F(ZelOriginWindowTest, SessionPrintsTheVelocityChart)
{
    const std::string shots = std::string(RAVLIN_SCREENSHOT_DIR) + "/" + QGuiApplication::platformName().toStdString();
    ravtest::makeDirs(shots);
    ZelOriginCmdWindow &win = open();
    EXPECT_TRUE(h.screenshot(win, shots + "/zelorigin_main_window.png"));
    h.onDialog([&](DialogDriver &d) { EXPECT_TRUE(d.screenshot(shots + "/zelorigin_new_project.png")); d.press(M_Cancel); });
    h.press(win, M_New);
    newProject(win, 1, "db", 2, shots);
    ASSERT_EQ(win.session().mainShock(), 1);
    ASSERT_EQ(win.session().groups().size(), 5u);
    EXPECT_TRUE(h.screenshot(win, shots + "/zelorigin_project.png"));

    h.select(win, ZEL_SELECTED_LIST_ID, 0);
    h.press(win, ZEL_CHART_ID);
    ASSERT_EQ(app.windowCount(), 2);
    ASSERT_NE(app.lastChart, nullptr);
    EXPECT_EQ(win.lastChartMode(), 1);
    myCmdWindow &chart = *app.lastChart;
    EXPECT_TRUE(h.screenshot(chart, shots + "/zelorigin_velocity_chart.png"));
    const std::string file = dir.file("EventsStaVel.ps");
    h.onDialog([&](DialogDriver &d) {
        EXPECT_TRUE(d.screenshot(shots + "/zelorigin_print.png"));
        d.type(10, file);
        d.press(M_OK);
    });
    h.press(chart, CHART_PRINT_ID);
    ASSERT_TRUE(ravtest::fileExists(file));
    EXPECT_NE(ravtest::readFile(file).find("%%Page:"), std::string::npos);
    EXPECT_EQ(std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage '" + file + "' >/dev/null 2>&1").c_str()),
              0)
        << "ghostscript could not read " << file;
    EXPECT_TRUE(h.errors().empty());
}
