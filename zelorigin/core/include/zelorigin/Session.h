// The state of a ZelOrigin session and every operation of the main window
// that does not touch a control: event and station lines, the selected
// list with its marks, the station groups, the group report, the wfdisc
// subset and the map launch, and the project flows New, Open and Save.
//
// Each operation returns what the window must change (notices, rows to
// highlight); the window shows the lists straight from the TextList
// arrays.  Directory changes (Open, Save, the map) change the process's
// current directory, as the window relies on.
#pragma once

#include <zelorigin/DbeSeis.h>
#include <zelorigin/RvlSave.h>
#include <zelorigin/TextList.h>

#include <ravlin/DoubleClick.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zel {

// Geometry of a station seen from the main shock: azimuth at the main
// shock towards the station (degrees, -180 .. 180, 0 north, 90 east),
// epicentral distance (degrees) and the latitude reduction the distance
// routine applied to the station (degrees).
struct StationGeometry {
    float azimuth = 0.0f;
    float distance = 0.0f;
    float shift = 0.0f;
};

// Source of station geometry: station latitude and longitude, then main
// shock latitude and longitude, all in degrees.
using GeometryFn = std::function<StationGeometry(float slat, float slon, float elat, float elon)>;

// The production source: azidmod_ on the positions converted to radians.
StationGeometry AzidmodGeometry(float slat, float slon, float elat, float elon);

// A station group: a base line and member lines within the group angle of
// its azimuth.  Members point at the session's station lines.
struct StationGroup {
    int count = 0;               // number of members
    std::string base;            // copy of the base station's line
    std::vector<char *> members; // station lines, in station-line order
};

// Rows the window highlights after a list command (-1: none / cleared).
struct Highlights {
    int eventRow = -1;
    int stationRow = -1;
    int selectedRow = -1;
    int groupRow = -1;
};

// Outcome of a project flow.
struct FlowResult {
    bool ok = false;
    std::string error;                // the notice of a failure
    std::vector<std::string> notices; // notices of steps that went on, in order
    Highlights highlights;            // after a successful Open
};

class Session {
public:
    // A steady clock in milliseconds (SteadyNow when none is given).
    using Clock = SteadyMilliseconds;

    // The double-click interval until the window hands in the platform's.
    static constexpr std::chrono::milliseconds kDoubleClickInterval{400};

    explicit Session(GeometryFn geometry = AzidmodGeometry, Clock clock = nullptr);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // ---- state ----------------------------------------------------------
    const CDbeSeis *handle() const { return handle_.get(); }
    const CRvlSave *project() const { return project_.get(); }
    const std::string &projectPath() const { return projectPath_; }
    const std::string &workDir() const { return workDir_; }
    const TextList &events() const { return events_; }
    const TextList &stations() const { return stations_; }
    const TextList &selected() const { return selected_; }
    const TextList &saved() const { return saved_; }
    const TextList &groupLines() const { return groupLines_; }
    const std::vector<std::unique_ptr<StationGroup>> &groups() const { return groups_; }
    int currentGroup() const { return current_; }
    int shownGroup() const { return shown_; }
    const std::string &mainStation() const { return mainStation_; }
    int mainShock() const { return mainShock_; }
    int modified() const { return modified_; }
    void setModified(int flag) { modified_ = flag; }
    float angle() const { return angle_; }
    int eventTracker() const { return eventTracker_; }
    // The three click trackers back to -1 (after a chart or a refusal).
    void resetTrackers() { eventTracker_ = tracker2_ = tracker3_ = -1; }

    // ---- lists ----------------------------------------------------------
    void Get_EventList();
    void Get_StaList();
    void Get_NewSelStaLists();
    // Sorted copies of the given lines become the selected lines; a count
    // below 1 changes nothing.
    void Set_SelStaList(char **lines, int count);
    void Save_SelStaList();
    // 0 double click on row, 1 first click, 2 second click on the same row
    // too late (more than the double-click interval after the first).
    int filterDblClick(int row, int &tracker);
    // The longest time between the two choices of a double click: the
    // platform's double-click interval, which the window hands in.
    void setDoubleClickInterval(std::chrono::milliseconds interval) { doubleClickInterval_ = interval; }
    std::chrono::milliseconds doubleClickInterval() const { return doubleClickInterval_; }

    // Commands 300, 310, 320: the row chosen (-1 none).
    Highlights StationRowChosen(int row);
    // True when the choice completes a double click (open a chart).
    bool EventRowChosen(int row, Highlights *highlights);
    Highlights SelectedRowChosen(int row);

    // Commands 530 and 550 on the chosen selected row (-1 none).  The
    // notice is empty when there is nothing to say.
    std::string Mark(int row);
    std::string Unmark(int row);

    // ---- groups ---------------------------------------------------------
    void CreateGroups(float angle);
    void SetGroupListValueZero();
    void Set_GroupList(char **lines, int count);
    // Makes the station of the member line the base of its group; false on
    // success, true (nothing changed) when no group holds such a member or
    // the group's base has no selected line.
    bool ChangeStationGroup(const char *line);
    // The base change of command 540 for the chosen group row; *failed
    // tells whether ChangeStationGroup refused.
    Highlights ActionOnGroupList(int row, bool *failed = nullptr);
    // Command 540 (notice empty on success; modified flag set).
    std::string ChangeBase(int row, Highlights *highlights);
    // Command 680 with the angle of the chosen combo entry.
    Highlights CreateGroupsCommand(float angle);
    // Writes the group report beside the project file (through a temporary
    // file, so that a failed write keeps the earlier report).  An earlier
    // report that is no regular file or that the user may not write is
    // kept as it is.  Returns the notice of a failure, empty when the
    // report was written.
    std::string SaveGroupList();

    // ---- map ------------------------------------------------------------
    // Writes "@ZelTemporary.wfdisc" in the current directory for mode 0
    // (unmarked selected stations) or 1 (shown group, base first).  Returns
    // message holding the file name, or null with the reason in message.
    const char *GetProjectWfdisc(int mode, char *message);
    // Writes "@ZelTemporarySystem.sh" calling ZelMapScript and runs it with
    // csh.  0 when the script was started; 1 with the reason in message.
    int DrawMap(const char *wfdiscSubset, char *message);
    // The deferred map work: mode 0 (SelSta) or 1 (GroupSta).  Returns the
    // notice to show (empty when none).
    std::string MapRequest(int mode);

    // ---- project flows --------------------------------------------------
    // The notice that refuses a New (project file and table paths of the
    // new-project dialog) or an Open (the names read from the project file,
    // which every save writes back) because the project file could not
    // store the working directory or a database name, which would make
    // every save fail; empty when nothing is refused.  The directory that
    // holds an opened file is stored nowhere, so it may hold blanks.
    // NewProject refuses before it does anything, OpenProject right after
    // reading the file.
    static std::string NewRefusal(const char *projectPath, const char *wfdisc, const char *root, const char *origin);
    static std::string OpenRefusal(const CRvlSave &project);

    // New with the names of the new-project dialog.  All or nothing: on
    // failure the previous session is left as it was.
    FlowResult NewProject(const char *projectPath, const char *wfdisc, const char *root, const char *origin,
                          int mainShock);
    // Open of a project file; all or nothing like NewProject.
    FlowResult OpenProject(const char *path);
    // Save, and the save that Exit offers (empty project path: ok false,
    // error empty; the window then runs Save as).  Enters the working
    // directory, fills the project object, writes it and the group report.
    FlowResult SaveProject();
    // Save as onto path (the ".est" extension rule already applied).
    FlowResult SaveProjectAs(const char *path);

    // The project file name for a chosen name: everything from the last '.'
    // of the last component replaced by ".est", or ".est" appended.
    static std::string EstPath(const std::string &chosen);
    // Entry of the group-angle combo box for an angle: the first of 1..20,
    // 25, 30 degrees above angle - 0.001, else the last.
    static int ComboIndexForAngle(float angle);
    static float ComboAngle(int index);

private:
    void takeStateOf(Session &other);
    void freeGroups();
    StationGeometry geometryOf(float slat, float slon) const;
    bool fillAndSave(FlowResult &result);

    GeometryFn geometry_;
    Clock clock_;

    std::unique_ptr<CDbeSeis> handle_;
    std::unique_ptr<CRvlSave> project_;
    std::string projectPath_;
    std::string workDir_;
    TextList events_{ZEL_EVENT_WIDTH};
    TextList stations_;
    TextList selected_;
    TextList saved_;
    TextList groupLines_;
    std::vector<std::unique_ptr<StationGroup>> groups_;
    int current_ = -1;
    int shown_ = -1;
    std::string mainStation_;
    int mainShock_ = 0;
    int modified_ = 0;
    float angle_ = 10.0f;
    int eventTracker_ = -1, tracker2_ = -1, tracker3_ = -1;
    std::chrono::milliseconds clickStart_{0};
    std::chrono::milliseconds doubleClickInterval_ = kDoubleClickInterval;
};

} // namespace zel
