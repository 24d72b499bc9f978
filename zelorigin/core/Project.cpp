// The project flows New, Open, Save and Save as, all or nothing.
#include <zelorigin/Session.h>

#include "Message.h"

#include <ravlin/util.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <unistd.h>
#include <vector>

namespace zel {

namespace {

// Enters dir; on failure adds "Can't change directory %s" to notices.
bool enter(const std::string &dir, std::vector<std::string> &notices)
{
    // A failure is only reported here; the caller decides whether the flow can go on.
    if (chdir(dir.c_str()) == 0)
        return true;
    notices.push_back("Can't change directory " + dir);
    return false;
}

// The part before the last slash: "a/b.est" gives "a", "b.est" gives "." and "/b.est" gives "/",
// so the result is never empty.
std::string directoryOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The notice for a name the project file cannot store (empty when it can).
std::string refusal(const char *what, const std::string &name)
{
    const char *reason = UnstorableReason(name.c_str());
    if (!reason)
        return std::string();
    std::string text = std::string("Error: ") + what + " '" + name + "' " + reason +
                       ".\nThe project file cannot store this name, so the project could never be saved.";
    // The blank hint depends on the exact wording UnstorableReason returns; changing the text
    // there drops the hint here.
    if (std::string(reason) == "holds white space")
        text += "\nUse a path without blanks.";
    return text;
}

// The origin row of the main shock must exist before any line is built.
bool mainShockInTable(int row, const CDbeSeis &handle, FlowResult &result)
{
    // Needs an opened handle. Get_EventList and geometryOf index the origin rows with the main
    // shock without a check of their own, so both project flows must pass this test first. With 5
    // rows, 0 to 4 are accepted.
    const int nori = handle.set()->nori;
    if (row >= 0 && row < nori)
        return true;
    char text[ZEL_MESSAGE_SIZE];
    std::snprintf(text, sizeof text, "Error: Main shock row %d is not in the origin table '%s' (%d rows)", row,
                  handle.origin(), nori);
    result.error = text;
    return false;
}

// Puts the previous current directory back after a failed flow.
class DirectoryGuard {
public:
    // The directory is recorded at construction, so a flow must create its guard before its first
    // enter().
    DirectoryGuard() : dir_(Current_Directory()) {}
    ~DirectoryGuard()
    {
        // A destructor cannot report a failed return, so the result of chdir is discarded on
        // purpose.
        if (!kept_ && !dir_.empty())
            (void)!chdir(dir_.c_str());
    }
    // To be called once the new state is taken over; from then on the directory the flow entered
    // stays current.
    void keep() { kept_ = true; }

private:
    std::string dir_;
    bool kept_ = false;
};

} // namespace

// Returns the text for the first name that cannot be stored, or an empty text. Only the directory
// of projectPath is tested, because the project file holds that directory and not its own file
// name.
std::string Session::NewRefusal(const char *projectPath, const char *wfdisc, const char *root, const char *origin)
{
    // The second member is a std::string because directoryOf returns a temporary; a plain pointer
    // to it would dangle when the loop runs.
    const std::pair<const char *, std::string> names[] = {{"Project directory", directoryOf(projectPath)},
                                                          {"Wfdisc table", wfdisc},
                                                          {"Root table", root},
                                                          {"Origin table", origin}};
    for (const auto &n : names) {
        const std::string text = refusal(n.first, n.second);
        if (!text.empty())
            return text;
    }
    return std::string();
}

std::string Session::OpenRefusal(const CRvlSave &project)
{
    const std::pair<const char *, const char *> names[] = {{"Working directory", project.WorkDir},
                                                           {"Wfdisc table", project.WfdiscName},
                                                           {"Root table", project.RootName},
                                                           {"Origin table", project.OriginName}};
    for (const auto &n : names) {
        const std::string text = refusal(n.first, n.second);
        if (!text.empty())
            return text;
    }
    return std::string();
}

// Takes over a completely built session. The geometry and clock functions are not moved, since
// both flows construct the other session with copies of this one's.
void Session::takeStateOf(Session &o)
{
    handle_ = std::move(o.handle_);
    project_ = std::move(o.project_);
    projectPath_ = o.projectPath_;
    workDir_ = o.workDir_;
    events_ = std::move(o.events_);
    stations_ = std::move(o.stations_);
    selected_ = std::move(o.selected_);
    saved_ = std::move(o.saved_);
    groupLines_ = std::move(o.groupLines_);
    groups_ = std::move(o.groups_); // members keep pointing at the moved station buffers
    current_ = o.current_;
    shown_ = o.shown_;
    mainStation_ = o.mainStation_;
    mainShock_ = o.mainShock_;
    modified_ = o.modified_;
    angle_ = o.angle_;
    // The trackers hold rows of the lists just replaced, so they start afresh.
    eventTracker_ = tracker2_ = tracker3_ = -1;
    // The other session has given its groups away, so its indexes into them no longer refer to
    // anything.
    o.current_ = o.shown_ = -1;
}

// Everything is built in a second session, and this one changes only in the final takeStateOf.
// Each earlier return therefore leaves the open project as it was, and the guard restores the
// directory. The project file itself is not written here.
FlowResult Session::NewProject(const char *projectPath, const char *wfdisc, const char *root, const char *origin,
                               int mainShock)
{
    FlowResult result;
    // Tested before the directory changes or a table is opened, so a project that could never be
    // saved is turned down at once.
    result.error = NewRefusal(projectPath, wfdisc, root, origin);
    if (!result.error.empty())
        return result;
    DirectoryGuard guard;
    Session next(geometry_, clock_);
    next.angle_ = angle_;
    next.mainShock_ = mainShock;
    next.projectPath_ = projectPath;
    next.workDir_ = directoryOf(projectPath);
    enter(next.workDir_, result.notices);

    char message[ZEL_MESSAGE_SIZE];
    // This also gives the buffer a defined text, as its content becomes the error when OpenDBase
    // fails.
    SetMessage(message, "Work Directory: %s\n", next.workDir_.c_str());
    next.handle_ = std::make_unique<CDbeSeis>(wfdisc, root, origin);
    if (next.handle_->OpenDBase(message) != 0) {
        result.error = message;
        return result;
    }
    if (!mainShockInTable(mainShock, *next.handle_, result))
        return result;

    next.project_ = std::make_unique<CRvlSave>();
    std::snprintf(next.project_->WorkDir, RVL_NAME_SIZE, "%s", next.workDir_.c_str());
    // The three table names are read back from the handle rather than copied from the arguments.
    std::snprintf(next.project_->WfdiscName, RVL_NAME_SIZE, "%s", next.handle_->wfdisc());
    std::snprintf(next.project_->RootName, RVL_NAME_SIZE, "%s", next.handle_->root());
    std::snprintf(next.project_->OriginName, RVL_NAME_SIZE, "%s", next.handle_->origin());

    // The order matters: the station list needs the opened handle and the main shock,
    // Get_NewSelStaLists copies the station list, and the project then copies the selected lines.
    next.Get_StaList();
    next.Get_EventList();
    next.Get_NewSelStaLists();
    next.project_->Set_SelStaList(next.selected_.count(), next.selected_.lines());
    next.project_->Angle = next.angle_;
    next.CreateGroups(next.angle_);
    next.SetGroupListValueZero();
    // The new project exists only in memory, so it counts as changed until it is saved.
    next.modified_ = 1;

    takeStateOf(next);
    guard.keep();
    result.ok = true;
    return result;
}

// Follows the same scheme as NewProject, building aside and taking over at the end, but the names,
// main shock, angle and selected lines come from the project file.
FlowResult Session::OpenProject(const char *path)
{
    FlowResult result;
    DirectoryGuard guard;
    Session next(geometry_, clock_);
    char message[ZEL_MESSAGE_SIZE] = "";
    next.projectPath_ = path;
    next.project_ = std::make_unique<CRvlSave>(path, message);
    // The reading constructor has no return value; a non-empty message is its only sign of
    // failure.
    if (message[0] != '\0') {
        result.error = message;
        return result;
    }
    // A file that ends early is read without an error and leaves names empty; such a project is
    // turned down here.
    result.error = OpenRefusal(*next.project_);
    if (!result.error.empty())
        return result;
    const CRvlSave &p = *next.project_;
    enter(p.WorkDir, result.notices);
    next.workDir_ = p.WorkDir;
    next.mainShock_ = p.MainShock;
    next.angle_ = p.Angle;
    // A relative root directory is resolved from the working directory, hence the order: WorkDir
    // "/data" and RootName "db/x" lead to "/data/db".
    enter(directoryOf(p.RootName), result.notices);
    std::fprintf(stderr, "Project Name :> '%s'\n", path);

    next.handle_ = std::make_unique<CDbeSeis>(p.WfdiscName, p.RootName, p.OriginName);
    if (next.handle_->OpenDBase(message) != 0) {
        result.error = "Db Err:> Something wrong!";
        return result;
    }
    if (!mainShockInTable(next.mainShock_, *next.handle_, result))
        return result;
    std::vector<std::string> none;
    // Failing to enter the working directory ends the flow this time, whereas the first attempt
    // above merely left a notice. The separate list keeps the same text from appearing in the
    // notices as well.
    if (!enter(next.workDir_, none)) {
        result.error = none.front();
        return result;
    }

    next.Get_StaList();
    next.Get_EventList();
    next.Set_SelStaList(p.SelStaList(), p.SelStaCount());
    // The stored lines are put aside before CreateGroups runs, because the two loops below read
    // the stored bases and marks from saved_.
    next.Save_SelStaList();
    next.modified_ = 0;
    next.CreateGroups(next.angle_);

    // Stored bases, then the stored marks.
    for (int i = 0; i < next.saved_.count(); ++i) {
        std::string base = next.saved_.line(i);
        if (base.size() >= 2 && base.compare(base.size() - 2, 2, " x") == 0)
            base.erase(base.size() - 2);
        // The mark is cut off before the search, so a marked stored line still finds its unmarked
        // row. A base that already has a row needs no change.
        if (next.selected_.findPrefix(base.c_str()) >= 0)
            continue;
        // A base that cannot be set ends this loop with a notice, but the project still opens.
        if (next.ChangeStationGroup(base.c_str())) {
            result.notices.push_back("Error: Not correct input projectfile '" + std::string(path) + "'");
            break;
        }
    }
    // Marks need a second pass, after the bases are in place. The whole stored line, " x"
    // included, replaces its row; a marked line whose base has no row is passed over.
    for (int i = 0; i < next.saved_.count(); ++i) {
        const std::string line = next.saved_.line(i);
        if (line.size() < 2 || line.compare(line.size() - 2, 2, " x") != 0)
            continue;
        const int row = next.selected_.findPrefix(line.substr(0, line.size() - 2).c_str());
        if (row >= 0)
            next.selected_.set(row, line.c_str());
    }
    result.highlights.stationRow = 0;
    result.highlights.selectedRow = 0;
    next.SetGroupListValueZero();

    takeStateOf(next);
    guard.keep();
    result.ok = true;
    return result;
}

// Copies the session's values into project_ and writes the file. Both callers have checked that
// project_ is not null.
bool Session::fillAndSave(FlowResult &result)
{
    project_->MainShock = mainShock_;
    project_->Angle = angle_;
    project_->Set_SelStaList(selected_.count(), selected_.lines());
    char message[ZEL_MESSAGE_SIZE] = "";
    if (project_->SaveAs(projectPath_.c_str(), message) != 0) {
        result.error = message;
        return false;
    }
    // The group list is written after the project file. If that fails, the report becomes a notice
    // and the project still counts as saved.
    const std::string report = SaveGroupList();
    if (!report.empty())
        result.notices.push_back(report);
    modified_ = 0;
    result.ok = true;
    return true;
}

FlowResult Session::SaveProject()
{
    FlowResult result;
    // A failure here only adds a notice, and the save goes on.
    enter(workDir_, result.notices);
    if (!handle_ || !project_) {
        result.error = "No DB Wfdisc input";
        return result;
    }
    // Without a path nothing is written, and the result returns with an empty error and without ok
    // being set.
    if (projectPath_.empty())
        return result;
    fillAndSave(result);
    return result;
}

FlowResult Session::SaveProjectAs(const char *path)
{
    FlowResult result;
    if (!handle_ || !project_) {
        result.error = "No DB Wfdisc input";
        return result;
    }
    projectPath_ = path;
    fillAndSave(result);
    return result;
}

} // namespace zel
