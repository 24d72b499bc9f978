/*
 * Builds the main window from the menu, toolbar, list and status tables and turns its commands
 * into calls on a zel::Session. Commands enter through WindowCommand, which first finishes
 * deferred work and then picks a handler; the handler reads chosen rows from the controls, calls
 * the session and redraws the lists from its result. Map drawing and the release of the chart
 * button are put off through the flags WndCmdDbMap and WndCmdOK, where 2 means pending. The
 * one-second timer also enters through WindowCommand, so a pending flag is picked up without user
 * input. Project commands start insensitive and are enabled once a project has been created or
 * opened.
 */
#include <zelorigin/gui/ZelOriginCmdWindow.h>

#include <zelorigin/gui/ZelDbNameDialog.h>
#include <zelorigin/myCmdWindow.h>

#include <ravlin/gui/icons.h>
#include <ravlin/gui/vFileSelect.h>

#include <vkit/vutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

// Set to 2 by mapRequest and back to 0 by deferredWork just before the map is drawn.
int WndCmdDbMap = 0;

namespace {

constexpr unsigned int kTraceBuild = 0x500;
constexpr unsigned int kTraceDestroy = 0x600;
constexpr int kNameSize = 200;  // file selector buffers
constexpr int kPathSize = 256;  // project path

#define BLANKS15 "               "
#define BLANKS48 "                                                "

// Blank one-line lists that showList puts into a list control when the session has no rows for it.
// The toolkit reads a list up to its null pointer, so the terminators must stay.
char EmptyEventLine[] = BLANKS48 "                            ";
char EmptyStaLine[] = "                                          ";
char *EmptyEventList[] = {EmptyEventLine, nullptr};
char *EmptyStaList[] = {EmptyStaLine, nullptr};
char *EmptySelStaList[] = {EmptyStaLine, nullptr};
char *EmptyGroupList[] = {EmptyStaLine, nullptr};

// Returns the text after the last slash: "/data/a.est" gives "a.est". A path without a slash comes
// back whole, and one ending in a slash gives an empty string.
std::string lastComponent(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True for whatever stat can reach, directories included; a stat failure of whatever kind counts
// as absent.
bool fileExists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

} // namespace

// ---- tables ------------------------------------------------------------------

vMenu FileMenu[] = {
    {"&New", M_New, isSens, nullptr, 0, nullptr, 0},
    {"&Open...", M_Open, isSens, nullptr, 0, nullptr, 0},
    {"&Save", M_Save, notSens, nullptr, 0, nullptr, 0},
    {"Save &as...", M_SaveAs, notSens, nullptr, 0, nullptr, 0},
    {"-", M_Line, notSens, nullptr, 0, nullptr, 0},
    {"E&xit", M_Exit, isSens, nullptr, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0},
};

vMenu EditMenu[] = {
    {"View Map", ZEL_MAP_ID, notSens, nullptr, 0, nullptr, 0},
    {"View Vel", ZEL_CHART_ID, notSens, nullptr, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0},
};

vMenu MakeMenu[] = {
    {"Station Groups", ZEL_GROUPS_ID, notSens, nullptr, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0},
};

// The submenu items reuse the ids of the tool buttons, for example ZEL_MAP_ID and M_Save, so one
// case in WindowCommand serves both the menu item and the button.
vMenu StandardMenu[] = {
    {"&File", M_File, isSens, nullptr, 0, FileMenu, 0},
    {"&View", 32001, isSens, nullptr, 0, EditMenu, 0},
    {"&Make", 88, isSens, nullptr, 0, MakeMenu, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0},
};

// type, id, value, title, item, attributes, sensitive, frame, right of,
// below, size, tip
CommandObject ToolBar[] = {
    {C_Icon, 80, 80, "", &colorIcon, CA_None, isSens, 0, 0, 0, 0, "Icon"},
    {C_Blank, 1020, 0, "", nullptr, CA_None, isSens, 0, 80, 0, 3, nullptr},
    {C_ToggleIconButton, M_New, 0, "", &IbtnNewFile, CA_None, isSens, 0, 1020, 0, 0, "New Project"},
    {C_ToggleIconButton, M_Open, 0, "", &IbtnOpenFile, CA_None, isSens, 0, M_New, 0, 0, "Open Project"},
    {C_ToggleIconButton, M_Save, 1, "", &IbtnSaveFile, CA_None, notSens, 0, M_Open, 0, 0, "Save Project"},
    {C_Label, 1020, 0, "        ", nullptr, CA_None, isSens, 0, ZEL_GROUPS_ID, 0, 5, nullptr},
    {C_IconButton, M_Exit, M_Exit, "Exit", &IbtnExit, CA_None, isSens, 0, 1020, 0, 0, "Exit"},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr},
};

char Angle1[] = "1 degrees", Angle2[] = "2 degrees", Angle3[] = "3 degrees", Angle4[] = "4 degrees",
     Angle5[] = "5 degrees", Angle6[] = "6 degrees", Angle7[] = "7 degrees", Angle8[] = "8 degrees",
     Angle9[] = "9 degrees", Angle10[] = "10 degrees", Angle11[] = "11 degrees", Angle12[] = "12 degrees",
     Angle13[] = "13 degrees", Angle14[] = "14 degrees", Angle15[] = "15 degrees", Angle16[] = "16 degrees",
     Angle17[] = "17 degrees", Angle18[] = "18 degrees", Angle19[] = "19 degrees", Angle20[] = "20 degrees",
     Angle25[] = "25 degrees", Angle30[] = "30 degrees";
// The position in this list, not the angle, is what the combo box reports. Indexes 0 to 19 are 1
// to 20 degrees, but index 20 is 25 and index 21 is 30, so index and angle must be converted
// through Session::ComboAngle and Session::ComboIndexForAngle. A changed entry here has to agree
// with both.
char *GroupAngleList[] = {Angle1,  Angle2,  Angle3,  Angle4,  Angle5,  Angle6,  Angle7,  Angle8,
                          Angle9,  Angle10, Angle11, Angle12, Angle13, Angle14, Angle15, Angle16,
                          Angle17, Angle18, Angle19, Angle20, Angle25, Angle30, nullptr};

// The combo box starts at value 9, which is the entry "10 degrees". The SelSta radio button starts
// on, so the map is drawn in mode 0 unless the user switches to GroupSta.
CommandObject ToolBar1[] = {
    {C_Frame, 20, 0, "", nullptr, CA_None, isSens, 0, 0, 0, 0, nullptr},
    {C_ToggleIconButton, ZEL_MAP_ID, 1, "", &IbtnViewDbMap, CA_None, notSens, 20, 0, 0, 0,
     "View Map of Selected Stations"},
    {C_RadioButton, ZEL_SELSTA_RADIO_ID, 1, "SelSta  ", nullptr, CA_None, isSens, 20, ZEL_MAP_ID, 0, 0,
     "Draw Map using Select Station List"},
    {C_RadioButton, ZEL_GROUPSTA_RADIO_ID, 0, "GroupSta", nullptr, CA_None, isSens, 20, ZEL_MAP_ID,
     ZEL_SELSTA_RADIO_ID, 0, "Draw Map using Group Station List"},
    {C_Label, 1020, 0, "", nullptr, CA_None, isSens, 20, ZEL_SELSTA_RADIO_ID, 0, 3, nullptr},
    {C_ToggleIconButton, ZEL_CHART_ID, 1, "", &IbtnVelVeiw, CA_None, notSens, 20, 1020, 0, 0,
     "Show Expected Velocities"},
    {C_ComboBox, ZEL_ANGLE_COMBO_ID, 9, "ComboBox", GroupAngleList, 0x100, isSens, 20, ZEL_CHART_ID, 0, 0,
     "Angle for Definition of Station Groups "},
    {C_ToggleIconButton, ZEL_GROUPS_ID, 1, "", &IbtnMakeGroup, CA_None, notSens, 20, ZEL_ANGLE_COMBO_ID, 0, 0,
     "Create Station Groups"},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr},
};

// The station list starts one heading lower than the event list, so its
// count label reaches below the event list's: the headings of the selected
// and group lists go below the station count (not the event count), and the
// blank spacer under the event list sits right of the event count, so that
// no two controls overlap.
CommandObject ToolBar2[] = {
    {C_Blank, 1020, 0, "", nullptr, 0x1000, isSens, 0, 0, 0, 10, nullptr},
    {C_Frame, 10, 0, "", nullptr, CA_None, isSens, 0, 0, 1020, 0, nullptr},
    {C_Label, 1030, 0, " NN       Date          Time        Lat      Lon    De  Mb   Ms    Dt", nullptr, CA_None,
     notSens, 10, 0, 0, 0, nullptr},
    {C_List, ZEL_EVENT_LIST_ID, 0, "A List", EmptyEventList, 0x1000, isSens, 10, 0, 1030, 12, "Event List"},
    {C_BoxedLabel, ZEL_EVENTS_COUNT_ID, 0, BLANKS15, nullptr, 0x1000, notSens, 10, 0, ZEL_EVENT_LIST_ID, 0,
     "Number of Events"},
    {C_Label, 1040, 0, " Sta    Lat     Lon      AzToSt   Dist", nullptr, CA_None, notSens, 10, ZEL_EVENT_LIST_ID,
     0, 0, nullptr},
    {C_List, ZEL_STATION_LIST_ID, 0, "A List", EmptyStaList, 0x1000, isSens, 10, ZEL_EVENT_LIST_ID, 1040, 12,
     "Station List"},
    {C_Label, 1050, 0, " Sta    Lat     Lon      AzToSt   Dist", nullptr, CA_None, notSens, 10, 0,
     ZEL_STATIONS_COUNT_ID, 0, nullptr},
    {C_List, ZEL_SELECTED_LIST_ID, 0, "A List", EmptySelStaList, 0x1000, isSens, 10, 0, 1050, 12,
     "Base Station List"},
    {C_BoxedLabel, ZEL_STATIONS_COUNT_ID, 0, BLANKS15, nullptr, 0x1000, notSens, 10, ZEL_EVENT_LIST_ID,
     ZEL_STATION_LIST_ID, 0, "Number of Stations"},
    {C_BoxedLabel, ZEL_SELECTED_COUNT_ID, 0, BLANKS15, nullptr, 0x1000, notSens, 10, 0, ZEL_SELECTED_LIST_ID, 0,
     "Number of Selected Stations"},
    {C_IconButton, 520, 0, "", &IbtnNext, CA_Hidden, isSens, 10, ZEL_SELECTED_LIST_ID, 1050, 0,
     "Add Selected Name from  List of Stations"},
    {C_ToggleIconButton, ZEL_MARK_ID, 1, "", &IbtnA1Add, CA_None, notSens, 10, ZEL_SELECTED_LIST_ID, 520, 0,
     "Mark Station for Exclude of Actions"},
    {C_ToggleIconButton, ZEL_CHANGE_BASE_ID, 1, "", &IbtnB2Undo, CA_None, notSens, 10, ZEL_SELECTED_LIST_ID,
     ZEL_MARK_ID, 0, "Change  Base Station of Stations Group"},
    {C_ToggleIconButton, ZEL_UNMARK_ID, 1, "", &IbtnA1Del, CA_None, notSens, 10, ZEL_SELECTED_LIST_ID,
     ZEL_CHANGE_BASE_ID, 0, "Unmark Station for Exclude of Actions"},
    {C_IconButton, 560, 0, "", &IbtnNext, CA_Hidden, isSens, 10, ZEL_SELECTED_LIST_ID, ZEL_UNMARK_ID, 0,
     "Restore Project List of Stations"},
    {C_List, ZEL_GROUP_LIST_ID, 0, "A List", EmptyGroupList, 0x1000, isSens, 10, 520, 1050, 12,
     "Stations of Station Group"},
    {C_Label, 1020, 0, "                                           ", nullptr, CA_None, isSens, 10,
     ZEL_EVENTS_COUNT_ID, ZEL_EVENT_LIST_ID, 0, nullptr},
    {C_Label, 1060, 0, "              Sta    Lat     Lon      AzToSt   Dist", nullptr, CA_None, notSens, 10, 1050,
     ZEL_STATIONS_COUNT_ID, 0, nullptr},
    {C_BoxedLabel, ZEL_GROUP_COUNT_ID, 0, BLANKS15, nullptr, 0x1000, notSens, 10, 560, ZEL_GROUP_LIST_ID, 0,
     "Number of Stations in Group"},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr},
};

// The clock and status texts are just starting values: clock() overwrites the first through
// ZEL_CLOCK_ID, and status() the second through ZEL_STATUS_TEXT_ID.
vStatus StatBar[] = {
    {"Vostrel V App", ZEL_NAME_STATUS_ID, CA_NoBorder, isSens, 0},
    {" 00:00:00 AM  dd mmm yyyy ", ZEL_CLOCK_ID, CA_None, isSens, 0},
    {"Ready                     ", ZEL_STATUS_TEXT_ID, CA_NoBorder, isSens, 0},
    {nullptr, 0, 0, 0, 0},
};

char SaveAsAll[] = "*", SaveAsEst[] = "*.est";
char *SaveAsfilter[] = {SaveAsAll, SaveAsEst, nullptr};
// Index into SaveAsfilter, so the file selectors start with "*.est". The open and save dialogs
// share this variable.
int SaveAsfilterIndex = 1;

// ---- timer -------------------------------------------------------------------

void ZelOriginTimer::TimerTick()
{
    // The tick goes through WindowCommand rather than straight to clock(), because WindowCommand
    // runs deferredWork first. That is how a requested map gets drawn about a second later even if
    // the user touches nothing.
    if (win_)
        win_->WindowCommand(ZEL_CLOCK_ID, ZEL_CLOCK_ID, C_Button);
}

// ---- construction --------------------------------------------------------------

ZelOriginCmdWindow::ZelOriginCmdWindow(const char *name, int width, int height, int screenWidth,
                                       int screenHeight)
    : vCmdWindow(name, width, height), screenWidth_(screenWidth), screenHeight_(screenHeight),
      bar2_(std::begin(ToolBar2), std::end(ToolBar2)),
      session_(zel::AzidmodGeometry, [] { return std::chrono::milliseconds(vSteadyMilliseconds()); })
{
    vTrace(kTraceBuild, "ZelOriginCmdWindow::ZelOriginCmdWindow(%s) Constructor\n", name);
    menu_ = new vMenuPane(StandardMenu);
    AddPane(menu_);
    bar_ = new vCommandPane(ToolBar);
    AddPane(bar_);
    bar1_ = new vCommandPane(ToolBar1);
    AddPane(bar1_);
    // The pane is built on this window's own copy of the table, and showList later changes
    // itemList inside that copy. bar2_ must therefore not grow or be reassigned while the pane
    // exists, or the pane would refer to freed storage.
    bar2Pane_ = new vCommandPane(bar2_.data());
    AddPane(bar2Pane_);
    status_ = new vStatusPane(StatBar);
    AddPane(status_);
    timer_.reset(new ZelOriginTimer(this));
    timer_->TimerSet(1000);
    ShowWindow();
    // Fills in the clock at once; otherwise the starting text would stay until the first tick. The
    // status pane has to be added before this.
    WindowCommand(ZEL_CLOCK_ID, ZEL_CLOCK_ID, C_Button);
}

ZelOriginCmdWindow::~ZelOriginCmdWindow()
{
    vTrace(kTraceDestroy, "ZelOriginCmdWindow::~ZelOriginCmdWindow() destructor\n");
    // Stopped before the panes are deleted, so that no tick sends a clock command to a status pane
    // that is already gone. The panes are raw pointers owned by this window; bar2_ is a member and
    // outlives the pane built on it.
    timer_->TimerStop();
    delete status_;
    delete bar2Pane_;
    delete bar1_;
    delete bar_;
    delete menu_;
}

void ZelOriginCmdWindow::KeyIn(vKey key, unsigned int shift) { vWindow::KeyIn(key, shift); }

// ---- helpers -------------------------------------------------------------------

void ZelOriginCmdWindow::notice(const std::string &text)
{
    vNoticeDialog n(this);
    n.Notice(text.c_str());
}

void ZelOriginCmdWindow::notices(const std::vector<std::string> &texts)
{
    for (const std::string &t : texts)
        notice(t);
}

// Makes a control usable again and pops a toggle button back out. Handlers that press and disable
// their button end with this, while those that only press it use release().
void ZelOriginCmdWindow::enable(ItemVal id)
{
    SetValue(id, 1, Sensitive);
    SetValue(id, 0, Value);
}

// Points the list control at the session's lines and highlights a row. The pointer from lines() is
// stored as it is, without copying the text, so after a session call changes a list the matching
// show method has to run again.
void ZelOriginCmdWindow::showList(ItemVal id, const zel::TextList &list, int row)
{
    char **empty = EmptyStaList;
    if (id == ZEL_EVENT_LIST_ID)
        empty = EmptyEventList;
    else if (id == ZEL_SELECTED_LIST_ID)
        empty = EmptySelStaList;
    else if (id == ZEL_GROUP_LIST_ID)
        empty = EmptyGroupList;
    // The table entry must be updated before SetValue below, since ChangeListPtr tells the control
    // to take up the new itemList.
    for (CommandObject &c : bar2_)
        if (c.cmdId == id && c.cmdType == C_List)
            c.itemList = list.count() > 0 ? list.lines() : empty;
    // An empty list shows its blank line without a highlight, whatever row the caller asked for.
    SetValue(id, list.count() > 0 ? row : -1, ChangeListPtr);
}

void ZelOriginCmdWindow::showEvents(int row)
{
    showList(ZEL_EVENT_LIST_ID, session_.events(), row);
    char text[32];
    std::snprintf(text, sizeof text, "%d Events", session_.events().count());
    SetString(ZEL_EVENTS_COUNT_ID, text);
}

void ZelOriginCmdWindow::showStations(int row)
{
    showList(ZEL_STATION_LIST_ID, session_.stations(), row);
    char text[32];
    std::snprintf(text, sizeof text, "%d Stations", session_.stations().count());
    SetString(ZEL_STATIONS_COUNT_ID, text);
}

void ZelOriginCmdWindow::showSelected(int row)
{
    showList(ZEL_SELECTED_LIST_ID, session_.selected(), row);
    char text[32];
    std::snprintf(text, sizeof text, "%d Stations", session_.selected().count());
    SetString(ZEL_SELECTED_COUNT_ID, text);
}

void ZelOriginCmdWindow::showGroup(int row)
{
    showList(ZEL_GROUP_LIST_ID, session_.groupLines(), row);
    char text[32];
    std::snprintf(text, sizeof text, "%d Stations", session_.groupLines().count());
    SetString(ZEL_GROUP_COUNT_ID, text);
}

// Redraws the four lists and their counts together, because one choice or regrouping in the
// session can affect several of them.
void ZelOriginCmdWindow::showHighlights(const zel::Highlights &h)
{
    showEvents(h.eventRow);
    showStations(h.stationRow);
    showSelected(h.selectedRow);
    showGroup(h.groupRow);
}

// Called after a project was created or opened successfully. A failed attempt returns earlier and
// leaves these controls as they were.
void ZelOriginCmdWindow::enableProjectCommands()
{
    const ItemVal ids[] = {ZEL_CHART_ID, M_SaveAs,    M_Save,             ZEL_MAP_ID,
                           ZEL_GROUPS_ID, ZEL_MARK_ID, ZEL_CHANGE_BASE_ID, ZEL_UNMARK_ID};
    for (ItemVal id : ids)
        enable(id);
}

// ---- dispatcher ----------------------------------------------------------------

void ZelOriginCmdWindow::deferredWork()
{
    // The flag is cleared before the work starts, so a command that arrives while the map or its
    // notice is up does not start the same map again.
    if (WndCmdDbMap == 2) {
        WndCmdDbMap = 0;
        // Mode 0 draws from the selected-station list, mode 1 from the group list. The radio
        // button is read now, not when the map was asked for, so a switch made in between counts.
        const int mode = GetValue(ZEL_SELSTA_RADIO_ID) ? 0 : 1;
        const std::string text = session_.MapRequest(mode);
        if (!text.empty())
            notice(text);
        enable(ZEL_MAP_ID);
        status("Ready");
    }
    // The chart button was disabled by chart(); once WndCmdOK reads 2 it becomes usable again and
    // the session's trackers are reset.
    if (WndCmdOK == 2) {
        WndCmdOK = 0;
        session_.resetTrackers();
        enable(ZEL_CHART_ID);
        status("Ready");
    }
}

int ZelOriginCmdWindow::WindowCommand(ItemVal id, ItemVal val, CmdType cType)
{
    // Runs before the switch, so a map requested by one command is drawn at the start of the next.
    // For example, a click on the map button sets the flag and returns, and the following clock
    // tick draws the map and then updates the time.
    deferredWork();
    switch (id) {
    case ZEL_CLOCK_ID:
        clock();
        // The clock command is passed on to the base class as well, unlike the other handled
        // commands, which end here with 1.
        return vCmdWindow::WindowCommand(id, val, cType);
    case M_New:
        newProject();
        return 1;
    case M_Open:
        openProject();
        return 1;
    case M_Save:
        saveProject();
        return 1;
    case M_SaveAs:
        saveProjectAs();
        return 1;
    case M_Exit:
        exitProgram();
        return 1;
    case ZEL_MAP_ID:
        mapRequest();
        return 1;
    case ZEL_CHART_ID:
        chart();
        return 1;
    case ZEL_GROUPS_ID:
        createGroups();
        return 1;
    case ZEL_STATION_LIST_ID:
        stationRowChosen();
        return 1;
    case ZEL_EVENT_LIST_ID:
        eventRowChosen(val);
        return 1;
    case ZEL_SELECTED_LIST_ID:
        selectedRowChosen();
        return 1;
    case ZEL_GROUP_LIST_ID:
        return 1; // read by the change-base command
    case ZEL_MARK_ID:
        mark(true);
        return 1;
    case ZEL_CHANGE_BASE_ID:
        changeBase();
        return 1;
    case ZEL_UNMARK_ID:
        mark(false);
        return 1;
    default:
        return vCmdWindow::WindowCommand(id, val, cType);
    }
}

void ZelOriginCmdWindow::clock()
{
    char time[32] = "", date[32] = "";
    vGetLocalTime(time);
    vGetLocalDate(date);
    const std::string text = std::string(time) + "  " + date;
    SetString(ZEL_CLOCK_ID, text.c_str());
}

// ---- project commands ------------------------------------------------------------

void ZelOriginCmdWindow::newProject()
{
    SetValue(M_New, 1, Value);
    status("Create New Project File");
    // A fresh dialog replaces the one from the previous call, so its fields start empty and
    // MainShock starts at -1. It is held in a member and so stays alive after this method returns.
    dbDialog_.reset(new RvDbNameModalDialog(this, "Vostrel V App   New Project"));
    if (!dbDialog_->RvAction("Define Project Directory:")) {
        vBeep();
        notice("Input File Db Names is not compleet.");
        release(M_New);
        status("Ready");
        return;
    }
    // A name the project file cannot store is refused before anything
    // changes: every save of such a project would fail.
    const std::string refusal = zel::Session::NewRefusal(dbDialog_->ProjectFile, dbDialog_->WfDiscDb,
                                                         dbDialog_->RootDb, dbDialog_->OriginDb);
    if (!refusal.empty()) {
        vBeep();
        notice(refusal);
        release(M_New);
        status("Ready");
        return;
    }
    SetTitle(dbDialog_->ProjectFile);
    const zel::FlowResult r = session_.NewProject(dbDialog_->ProjectFile, dbDialog_->WfDiscDb, dbDialog_->RootDb,
                                                  dbDialog_->OriginDb, dbDialog_->MainShock);
    // Notices are shown for success and failure alike, ahead of the error text.
    notices(r.notices);
    if (!r.ok) {
        vBeep();
        notice(r.error);
        release(M_New);
        status("Ready");
        return;
    }
    showHighlights(zel::Highlights());
    // The combo box takes an index, so the session's angle has to be converted; 10 degrees, for
    // instance, sits at index 9.
    SetValue(ZEL_ANGLE_COMBO_ID, zel::Session::ComboIndexForAngle(session_.angle()), Value);
    status("Ready");
    release(M_New);
    enableProjectCommands();
}

void ZelOriginCmdWindow::openProject()
{
    SetValue(M_Open, 1, Value);
    status("Open Project File");
    char name[kNameSize] = "";
    vFileSelect select(this, "File Select");
    // A cancelled dialog and an accepted but empty name are treated the same.
    if (!select.FileSelect("Open file", name, kNameSize, SaveAsfilter, SaveAsfilterIndex, true) || !name[0]) {
        notice("No file name input.");
        release(M_Open);
        status("Ready");
        return;
    }
    SetTitle(name);
    const zel::FlowResult r = session_.OpenProject(name);
    notices(r.notices);
    if (!r.ok) {
        // rfind with position 0 can match only at the start of the string, so this tests whether
        // the error begins with that text. Such an error is shown without a beep.
        if (r.error.rfind("Can't change directory", 0) != 0) // the reader's and the database's failures beep
            vBeep();
        notice(r.error);
        release(M_Open);
        status("Ready");
        return;
    }
    SetValue(ZEL_ANGLE_COMBO_ID, zel::Session::ComboIndexForAngle(session_.angle()), Value);
    showHighlights(r.highlights);
    enableProjectCommands();
    release(M_Open);
    status("Ready");
}

void ZelOriginCmdWindow::saveProject()
{
    SetValue(M_Save, 1, Value);
    // Without a database handle the session is still called, for the sake of its notices; its
    // result is not examined, and the fixed message is shown instead.
    if (!session_.handle()) {
        const zel::FlowResult r = session_.SaveProject();
        notices(r.notices);
        notice("No DB Wfdisc input");
        release(M_Save);
        return;
    }
    // A project without a path needs a name first. The button is not released here because
    // saveProjectAs releases M_Save on each of its exits.
    if (session_.projectPath().empty()) {
        saveProjectAs();
        return;
    }
    const zel::FlowResult r = session_.SaveProject();
    notices(r.notices);
    if (!r.ok) {
        vBeep();
        notice(r.error);
    }
    release(M_Save);
}

// Also reached from saveProject, which leaves the Save button pressed. That is why M_Save is
// released on the way out, even when the command came from the "Save as" menu item.
void ZelOriginCmdWindow::saveProjectAs()
{
    char name[kNameSize] = "";
    vFileSelect select(this, "File Select");
    if (!select.FileSelectSave("Save As...", name, kNameSize, SaveAsfilter, SaveAsfilterIndex) || !name[0]) {
        notice("No file name input.");
        release(M_Save);
        return;
    }
    // The checks below use the path that EstPath derives, not the name as typed, so the length
    // limit and the replace question apply to the path handed to the session.
    const std::string path = zel::Session::EstPath(name);
    // A path of 255 characters passes and one of 256 is refused, which leaves room for the
    // terminating null within kPathSize.
    if (path.size() >= static_cast<std::size_t>(kPathSize)) {
        notice("Path too long: " + path);
        release(M_Save);
        return;
    }
    if (fileExists(path)) {
        // The fixed text takes 50 characters, so with a 255-character name and the null the
        // question needs 306 of the 320 bytes and is not cut off.
        char question[kPathSize + 64];
        std::snprintf(question, sizeof question, "File '%s' already exists. Do you want to replace it?",
                      lastComponent(path).c_str());
        vYNReplyDialog ask(this);
        // Only a yes (1) goes on; both no and cancel leave the existing file alone.
        if (ask.AskYN(question) != 1) {
            release(M_Save);
            return;
        }
    }
    notice(path);
    SetTitle(lastComponent(path).c_str());
    const zel::FlowResult r = session_.SaveProjectAs(path.c_str());
    notices(r.notices);
    if (!r.ok) {
        vBeep();
        notice(r.error);
    }
    release(M_Save);
}

void ZelOriginCmdWindow::exitProgram()
{
    // Without unsaved changes the program ends with no question.
    if (session_.modified() == 1) {
        char question[kPathSize + 64];
        std::snprintf(question, sizeof question, "Save your Project File %s ?",
                      lastComponent(session_.projectPath()).c_str());
        vYNReplyDialog ask(this);
        const int answer = ask.AskYN(question);
        // Cancel (-1) keeps the program running, while no (0) falls through to Exit and drops the
        // changes.
        if (answer == -1)
            return;
        if (answer == 1) {
            const zel::FlowResult r = session_.SaveProject();
            notices(r.notices);
            // A failed save stops the exit, so the unsaved project is still there for another try.
            // An empty error text is taken to mean that the project has no file name.
            if (!r.ok) {
                vBeep();
                notice(r.error.empty() ? std::string("No project file name.") : r.error);
                return;
            }
        }
    }
    // Exit has the toolkit delete the windows, this one included, so nothing that uses a member
    // may follow this call.
    theApp->Exit();
}

// ---- map and chart -----------------------------------------------------------------

void ZelOriginCmdWindow::mapRequest()
{
    SetValue(ZEL_MAP_ID, 1, Value);
    SetValue(ZEL_MAP_ID, 0, Sensitive);
    status("Show Stations & Events Map");
    // Nothing is drawn here. The button stays pressed and insensitive until deferredWork has
    // handled the request, which also prevents a second click from queueing another map.
    WndCmdDbMap = 2;
}

// Opens a chart window in mode 0 (index is an event row) or mode 1 (index is a row of lines). The
// text is passed by pointer: chart() hands over chartLines_, and a double click on an event hands
// over the session's selected list.
void ZelOriginCmdWindow::openChart(char **lines, int mode, int index)
{
    const zel::set_sei *set = session_.handle() ? session_.handle()->set() : nullptr;
    lastChartMode_ = mode;
    lastChartIndex_ = index;
    auto *win = new myCmdWindow("Expected Velocities", screenWidth_, screenHeight_, set, lines, mode, index,
                                session_.mainShock());
    theApp->NewAppWin(win, "Expected Velocities", screenWidth_, screenHeight_, nullptr);
}

void ZelOriginCmdWindow::chart()
{
    SetValue(ZEL_CHART_ID, 1, Value);
    status("Show Expected Velocities");
    SetValue(ZEL_CHART_ID, 0, Sensitive);
    const int eventRow = GetValue(ZEL_EVENT_LIST_ID);
    const int stationRow = GetValue(ZEL_SELECTED_LIST_ID);
    // Since no chart window opens after a refusal, the button and status text have to be restored
    // here instead of through WndCmdOK.
    auto refuse = [this](const char *text) {
        notice(text);
        session_.resetTrackers();
        enable(ZEL_CHART_ID);
        status("Ready");
    };
    if (eventRow < 0 && stationRow < 0) {
        vBeep();
        refuse("  Can't draw.\n  It's not selection row in \n  the Event List or the Selected Station List! ");
        return;
    }
    // A valid row in the selected-station list wins over an event row, so with both highlighted
    // the chart is drawn for the station.
    const bool stationMode = stationRow >= 0 && stationRow < session_.selected().count();
    // A station chart needs at least two events.
    if (stationMode && session_.events().count() <= 1) {
        vBeep();
        refuse("Can't draw. Just one row is in the EventList! ");
        return;
    }
    const zel::TextList &selected = session_.selected();
    chartLines_.clear();
    // In event mode the row can be used directly. In station mode the index is found in the loop,
    // because leaving out marked stations shifts the rows.
    int index = stationMode ? -1 : eventRow;
    for (int i = 0; i < selected.count(); ++i) {
        const char *line = selected.line(i);
        const std::size_t n = std::strlen(line);
        // Lines ending in " x" are marked stations and stay off the chart. The length test keeps
        // the pointer from going before the start of a shorter line.
        if (n >= 2 && std::strcmp(line + n - 2, " x") == 0)
            continue;
        // The count before appending is the station's row in the filtered list. With four stations
        // and row 1 marked, choosing row 3 gives index 2, since rows 0 and 2 were appended before
        // it.
        if (stationMode && i == stationRow)
            index = chartLines_.count();
        chartLines_.append(line);
    }
    // The index is still -1 when the chosen row itself was skipped as marked.
    if (stationMode && index < 0) {
        vBeep();
        refuse("Can't draw. The chosen station is marked! ");
        return;
    }
    // The chart button stays disabled after this until deferredWork sees WndCmdOK at 2.
    openChart(chartLines_.lines(), stationMode ? 1 : 0, index);
}

// ---- list, mark and group commands -----------------------------------------------------

void ZelOriginCmdWindow::stationRowChosen()
{
    // The session works out which rows belong together, and its answer replaces the highlights in
    // all four lists.
    const zel::Highlights h = session_.StationRowChosen(GetValue(ZEL_STATION_LIST_ID));
    showHighlights(h);
}

void ZelOriginCmdWindow::eventRowChosen(ItemVal val)
{
    const int row = GetValue(ZEL_EVENT_LIST_ID);
    if (row < 0)
        return;
    // Clearing these highlights also steers chart(): with no selected-station row, it draws for
    // the event just chosen.
    SetValue(ZEL_STATION_LIST_ID, -1, Value);
    SetValue(ZEL_SELECTED_LIST_ID, -1, Value);
    (void)val;
    // Two choices of the row make a double click within the platform's
    // interval, as the list itself took them.
    session_.setDoubleClickInterval(std::chrono::milliseconds(vDoubleClickInterval()));
    // False means an ordinary single choice, which ends here. True means a double click, which
    // opens the event chart directly.
    if (!session_.EventRowChosen(row, nullptr))
        return;
    openChart(session_.selected().lines(), 0, row);
}

void ZelOriginCmdWindow::selectedRowChosen()
{
    const zel::Highlights h = session_.SelectedRowChosen(GetValue(ZEL_SELECTED_LIST_ID));
    showHighlights(h);
}

void ZelOriginCmdWindow::mark(bool on)
{
    const ItemVal button = on ? ZEL_MARK_ID : ZEL_UNMARK_ID;
    const int row = GetValue(ZEL_SELECTED_LIST_ID);
    // With no row highlighted the button is just popped back out.
    if (row >= 0) {
        const std::string text = on ? session_.Mark(row) : session_.Unmark(row);
        if (!text.empty())
            notice(text);
        // Redrawn with the same row, so the highlight stays and the user can go on working with
        // that station.
        showSelected(row);
    }
    enable(button);
}

void ZelOriginCmdWindow::changeBase()
{
    SetValue(ZEL_CHANGE_BASE_ID, 0, Sensitive);
    SetValue(ZEL_CHANGE_BASE_ID, 1, Value);
    zel::Highlights h;
    // The group row is passed on even if it is -1, leaving the decision to the session. A
    // non-empty text means the change was refused; h is then not used, and the group highlight is
    // removed before the text is shown.
    const std::string text = session_.ChangeBase(GetValue(ZEL_GROUP_LIST_ID), &h);
    if (!text.empty()) {
        SetValue(ZEL_GROUP_LIST_ID, -1, Value);
        notice(text);
    } else {
        showHighlights(h);
    }
    enable(ZEL_CHANGE_BASE_ID);
}

void ZelOriginCmdWindow::createGroups()
{
    SetValue(ZEL_GROUPS_ID, 1, Value);
    SetValue(ZEL_GROUPS_ID, 0, Sensitive);
    status("Create Station Groups");
    // The combo box gives an index, so it goes through ComboAngle first: index 20 is the entry "25
    // degrees", not 20 or 21.
    const zel::Highlights h = session_.CreateGroupsCommand(zel::Session::ComboAngle(GetValue(ZEL_ANGLE_COMBO_ID)));
    showHighlights(h);
    enable(ZEL_GROUPS_ID);
    status("Ready");
}
