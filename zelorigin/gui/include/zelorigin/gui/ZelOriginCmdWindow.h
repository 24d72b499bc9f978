// ZelOrigin's main window: the event, station, selected-station and group
// lists over a zel::Session, the project commands, the deferred map, the
// chart command and the clock.
#pragma once

#include <zelorigin/Session.h>

#include <vkit/vkit.h>

#include <memory>
#include <string>
#include <vector>

class RvDbNameModalDialog;
class ZelOriginCmdWindow;

// 2 while a map drawing waits for the next command of the main window.
extern int WndCmdDbMap;

// Control ids of the main window besides the standard ones.
enum ZelWindowId {
    ZEL_STATUS_TEXT_ID = 120,
    ZEL_STATION_LIST_ID = 300,
    ZEL_EVENT_LIST_ID = 310,
    ZEL_SELECTED_LIST_ID = 320,
    ZEL_GROUP_LIST_ID = 340,
    ZEL_ANGLE_COMBO_ID = 410,
    ZEL_MAP_ID = 510,
    ZEL_MARK_ID = 530,
    ZEL_CHANGE_BASE_ID = 540,
    ZEL_UNMARK_ID = 550,
    ZEL_CHART_ID = 670,
    ZEL_GROUPS_ID = 680,
    ZEL_SELSTA_RADIO_ID = 700,
    ZEL_GROUPSTA_RADIO_ID = 710,
    ZEL_NAME_STATUS_ID = 1000,
    ZEL_CLOCK_ID = 1010,
    ZEL_STATIONS_COUNT_ID = 2020,
    ZEL_SELECTED_COUNT_ID = 2030,
    ZEL_GROUP_COUNT_ID = 2040,
    ZEL_EVENTS_COUNT_ID = 2060,
};

extern vMenu StandardMenu[];
extern vMenu FileMenu[];
extern vMenu EditMenu[];
extern vMenu MakeMenu[];
extern CommandObject ToolBar[];
extern CommandObject ToolBar1[];
extern CommandObject ToolBar2[];
extern vStatus StatBar[];
extern char *GroupAngleList[];
extern char *SaveAsfilter[];
extern int SaveAsfilterIndex;

// The one-second clock of the main window.
class ZelOriginTimer : public vTimer {
public:
    explicit ZelOriginTimer(ZelOriginCmdWindow *win) : win_(win) {}
    void TimerTick() override;

private:
    ZelOriginCmdWindow *win_;
};

class ZelOriginCmdWindow : public vCmdWindow {
public:
    ZelOriginCmdWindow(const char *name, int width, int height, int screenWidth, int screenHeight);
    ~ZelOriginCmdWindow() override;

    void KeyIn(vKey key, unsigned int shift) override;
    int WindowCommand(ItemVal id, ItemVal val, CmdType cType) override;

    const zel::Session &session() const { return session_; }
    // The lines handed to the last chart window.
    const zel::TextList &chartLines() const { return chartLines_; }
    // Mode and index handed to the last chart window (-1 before any).
    int lastChartMode() const { return lastChartMode_; }
    int lastChartIndex() const { return lastChartIndex_; }
    ZelOriginTimer &timer() { return *timer_; }

private:
    void deferredWork();
    void clock();
    void newProject();
    void openProject();
    void saveProject();
    void saveProjectAs();
    void exitProgram();
    void mapRequest();
    void chart();
    void stationRowChosen();
    void eventRowChosen(ItemVal val);
    void selectedRowChosen();
    void mark(bool on);
    void changeBase();
    void createGroups();

    // The four lists from the session; a row -1 highlights nothing.
    void showList(ItemVal id, const zel::TextList &list, int row);
    void showEvents(int row);
    void showStations(int row);
    void showSelected(int row);
    void showGroup(int row);
    void showHighlights(const zel::Highlights &h);
    void enableProjectCommands();
    void notice(const std::string &text);
    void notices(const std::vector<std::string> &texts);
    void release(ItemVal id) { SetValue(id, 0, Value); }
    void enable(ItemVal id);
    void status(const char *text) { SetString(ZEL_STATUS_TEXT_ID, text); }
    void openChart(char **lines, int mode, int index);

    int screenWidth_;
    int screenHeight_;
    std::vector<CommandObject> bar2_; // this window's copy of ToolBar2 (the list pointers change)
    vMenuPane *menu_ = nullptr;
    vCommandPane *bar_ = nullptr;
    vCommandPane *bar1_ = nullptr;
    vCommandPane *bar2Pane_ = nullptr;
    vStatusPane *status_ = nullptr;
    std::unique_ptr<ZelOriginTimer> timer_;
    std::unique_ptr<RvDbNameModalDialog> dbDialog_;
    zel::Session session_;
    zel::TextList chartLines_;
    int lastChartMode_ = -1;
    int lastChartIndex_ = -1;
};
