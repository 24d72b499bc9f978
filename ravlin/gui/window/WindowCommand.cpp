// The command dispatcher of the main window: the handler conventions, the
// deferred long actions (database view, station map, spectra preparation
// and inversion, result files, viewer start) and the results view command.
#include <ravlin/gui/CRecordDialog.h>
#include <ravlin/gui/RavlinCmdWindow.h>
#include <ravlin/gui/RvResViewMdlg.h>

#include <ravlin/Drivers.h>
#include <ravlin/NewProject.h>
#include <ravlin/PolaritySteps.h>
#include <ravlin/RegularFiles.h>
#include <ravlin/record.h>
#include <ravlin/util.h>
#include <shell/shell.h>
#include <vkit/vapp.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Routes the main window's commands by id. Short commands run their handler at once; the long ones
// only set one of these flags and return. The next outermost WindowCommand call, often just a
// clock tick, runs the flagged actions before it handles its own id. The station map, the
// computation and the result files work under a Command_Lock on the project file, and the last two
// also keep the earlier results so that a failed run can put them back. The flags are globals,
// shared by the whole process and not held per window.
int WndCmdDbView = 0;
int WndCmdDbMap = 0;
int WndCmdRveCalc = 0;
int WndCmdResWiew = 0;
int WndCmdDepthWiew = 0;

namespace {

constexpr unsigned int kTraceCommand = 0x402;
// The flags are tested only for being non-zero, so the number itself carries no meaning in the
// dispatcher.
constexpr int kPending = 2;

// Counts the calls of the dispatcher that are running.
class CallDepth {
public:
    // Counts up on entry and down in the destructor, so an early return from the dispatcher cannot
    // leave the count too high. A count left too high would stop deferred actions from ever
    // running again.
    explicit CallDepth(int &depth) : depth_(&depth) { ++*depth_; }
    ~CallDepth() { leave(); }
    CallDepth(const CallDepth &) = delete;
    CallDepth &operator=(const CallDepth &) = delete;
    // Can be called ahead of the destructor. The pointer becomes null after the first call, so the
    // count goes down only once and the counter is not touched again. M_Exit needs this because
    // the counter lies in the window that Exit deletes.
    void leave()
    {
        if (depth_)
            --*depth_;
        depth_ = nullptr;
    }

private:
    int *depth_;
};

// Gives the bare file name: "/db/x.wfdisc" becomes "x.wfdisc". A path without a slash comes back
// whole, a path ending in a slash gives an empty string, and so does null.
std::string afterLastSlash(const char *path)
{
    const char *slash = path ? std::strrchr(path, '/') : nullptr;
    return slash ? slash + 1 : (path ? path : "");
}

// The text before the last '/' ("." without one, "/" for a root entry).
std::string directoryOf(const std::string &path)
{
    // For example "/db/x.wfdisc" gives "/db", "x.wfdisc" gives "." and "/x.wfdisc" gives "/". A
    // path ending in a slash loses only that slash, so "/db/" gives "/db" and not its parent.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string cannotCreate(const std::string &path)
{
    return "System Error: Cannot create directory\n   " + path;
}

} // namespace

// Builds the shell lines that open the plots of one result variant, in the order depth, angle,
// spectra. The paths are relative, so the caller must enter the right directory first, as
// Viewer_Start_Action does. The closing "&" puts each viewer in the background, so the shell does
// not wait for it.
std::vector<std::string> Viewer_Command_Lines(int variant)
{
    struct Lines {
        const char *depth, *angle, *spectra;
    };
    static const Lines table[3] = {
        {"depth epsamdpt ../RESULTS/DEPTH.PS/am_depth.ps &", "depth am_angle.ps &",
         "grisp ./ first ../RESULTS/OBS_CALC.PS/am_obs_calc.ps &"},
        {"depth epspdpt ../RESULTS/DEPTH.PS/am_po_depth.ps &", "depth am_po_angle.ps &",
         "grisp ./ first ../RESULTS/OBS_CALC.PS/am_po_obs_calc.ps &"},
        {"depth epsphdpt ../RESULTS/DEPTH.PS/am_ph_depth.ps &", "depth am_ph_angle.ps &",
         "grisp ./ first ../RESULTS/OBS_CALC.PS/am_ph_obs_cal.ps &"},
    };
    // The variant indexes a table of three rows, so anything outside 0 to 2 gives an empty list
    // and no viewer is started.
    if (variant < 0 || variant > 2)
        return {};
    const Lines &l = table[variant];
    std::vector<std::string> lines{l.depth};
    // The angle plot belongs to one setting of VERSIONKELVO only: with 1 the list has three lines,
    // otherwise two.
    if (VERSIONKELVO == 1)
        lines.emplace_back(l.angle);
    lines.emplace_back(l.spectra);
    return lines;
}

// ---------------------------------------------------------------- dispatcher

int RavlinCmdWindow::WindowCommand(ItemVal id, ItemVal val, CmdType cType)
{
    // An outermost call counts as 1. Deferred actions open dialogs and send M_Save through this
    // same method; such calls count 2 or more, so they cannot start a second round of actions
    // inside the first.
    CallDepth depth(Command_Depth);
    if (Command_Depth == 1)
        Run_Deferred_Actions();
    vTrace(kTraceCommand, "RavlinCmdWindow:WindowCommand(%d)\n", id);

    switch (id) {
    case RAVLIN_RECORDS_ID:
        On_Records();
        return 0;
    case RAVLIN_MODELS_ID:
        On_Models();
        return 0;
    case RAVLIN_RANGE_ID:
        On_Spectral_Range();
        return 0;
    case RAVLIN_PARAMETER_SPACE_ID:
        On_Grid();
        return 0;
    case RAVLIN_POLARITY_ID:
        On_Polarities();
        return 0;
    case RAVLIN_SET_COMMENT_ID:
        On_Comment();
        return 0;
    case RAVLIN_PROJECT_INFO_ID:
        On_Project_Info();
        return 0;
    case RAVLIN_PS_VIEW_ID:
        On_PostScript_View();
        return 0;
    case RAVLIN_MOMENT_TENSOR_ID:
        // The button is pressed and the status written now, but the work waits for a later
        // outermost call. Computation_Action releases the button on each of its ways out.
        Press(id);
        Status("Moment Tenzor,Source Depth Calculation");
        WndCmdRveCalc = kPending;
        return 0;
    case RAVLIN_DB_VIEW_ID:
        Press(id);
        Status("View of DataBase table of all wfdisc records");
        WndCmdDbView = kPending;
        return 0;
    case RAVLIN_DB_MAP_ID:
        Press(id);
        Status("View of Stations Map");
        WndCmdDbMap = kPending;
        return 0;
    case RAVLIN_RESULTS_ID:
        On_Results_View();
        return 0;
    case RAVLIN_TOOL_BAR_TEST_ID:
        Show_Notice("Tool Bar Test");
        return 0;
    case M_CloseFile:
        Show_Notice("Close File");
        return 0;
    case M_Cut:
        Show_Notice("Cut");
        return 0;
    case M_New:
        On_New();
        return 0;
    case M_Open:
        On_Open();
        return 0;
    case M_Save:
        On_Save();
        return 0;
    case M_SaveAs:
        On_Save_As();
        return 0;
    case M_Exit:
        // The application deletes the window; nothing of it is touched after.
        depth.leave();
        theApp->Exit();
        return 0;
    case RAVLIN_CLOCK_ID: {
        char time[32] = "";
        char date[32] = "";
        vGetLocalTime(time);
        vGetLocalDate(date);
        // Two full 32-byte buffers hold 31 characters each, so the longest text is 31 + 2 + 31
        // characters, 65 bytes with the terminator, and fits in 80.
        char text[80];
        std::snprintf(text, sizeof text, "%s  %s", time, date);
        SetString(RAVLIN_CLOCK_ID, text);
        // Unlike the handled commands above, which return 0, the clock command also goes on to the
        // base class.
        break;
    }
    default:
        break;
    }
    return vCmdWindow::WindowCommand(id, val, cType);
}

// ---------------------------------------------------------------- conventions

void RavlinCmdWindow::Press(int id)
{
    Set_Control(id, Value, 1);
}

// The counterpart of Press: it raises the button and also resets the status line. A handler that
// has pressed a button must come through here on failure and cancel too, or the button stays down
// and the old status stays up.
void RavlinCmdWindow::Release(int id)
{
    Set_Control(id, Value, 0);
    Status("Ready");
}

void RavlinCmdWindow::Status(const char *text)
{
    Set_Text(STATUS_TEXT_ID, text);
}

// Makes the control usable and raises it, because Disable and the starting tables leave it with
// value 1.
void RavlinCmdWindow::Enable(int id)
{
    Set_Control(id, Sensitive, 1);
    Set_Control(id, Value, 0);
}

void RavlinCmdWindow::Disable(int id)
{
    Set_Control(id, Sensitive, 0);
    Set_Control(id, Value, 1);
}

// The current directory belongs to the whole process, and the actions move it into the database or
// result tree, so they come back through here when they finish. A failure is only written to
// stderr; the actions below do not test the result.
bool RavlinCmdWindow::Enter_Working_Directory()
{
    if (chdir(Working_directory) == 0)
        return true;
    std::fprintf(stderr, "Can't change directory %s\n", Working_directory);
    return false;
}

// Shows its own notice on failure, so a caller only has to clean up and need not report it again.
bool RavlinCmdWindow::Enter_Kel_Vo()
{
    std::string message;
    if (Enter_Kel_Vo_Directory(*this, message))
        return true;
    Show_Notice(message.c_str());
    return false;
}

// Ends in one of three ways. With no project file, or when this window already holds the lock for
// the same file, it counts as held without taking anything. Otherwise it takes the lock, or
// reports why it could not and returns before setting held_. Callers must test Held() before they
// touch project files.
RavlinCmdWindow::Command_Lock::Command_Lock(RavlinCmdWindow &window, const std::string &projectFile)
    : window_(window)
{
    // Without a project file there is no working tree to keep apart.
    if (projectFile.empty() || (window.Held_Lock && window.Held_Lock->Project_File() == projectFile)) {
        held_ = true;
        return;
    }
    std::string message;
    if (lock_.Take(projectFile, message) != 0) {
        window.Beep();
        window.Show_Notice(message.c_str());
        window.Report(message.c_str());
        return;
    }
    // Remembers the lock that was current before, so that the destructor can make it current
    // again. Left results are restored only after a lock is newly taken; a nested request returns
    // earlier and so cannot disturb results that the running command is keeping.
    outer_ = window.Held_Lock;
    window.Held_Lock = &lock_;
    held_ = true;
    window.Restore_Left_Results(projectFile);
}

// A failure here is reported on stderr and in the text pane but does not give up the lock, so the
// command that asked for it goes on.
void RavlinCmdWindow::Restore_Left_Results(const std::string &projectFile)
{
    std::string line;
    if (KeptResults::Restore_Left(Result_Directory_Of(projectFile), line) != 0) {
        std::fprintf(stderr, "%s\n", line.c_str());
        Append_Report((line + "\n").c_str());
    }
}

// Must succeed before a command changes result files. On false the reason has already been shown
// and the caller has to stop, because there would be nothing to go back to.
bool RavlinCmdWindow::Keep_Results(KeptResults &kept, const std::vector<std::string> &others)
{
    std::string refused;
    if (kept.Keep(Project_File_Path, Result_Directory, refused, others) == 0)
        return true;
    Show_Notice(refused.c_str());
    Report(refused.c_str());
    return false;
}

// The failed text is handed to Put_Back_After, and the text that comes back is both shown and
// reported. Callers pass an empty string when the failure has had its own notice.
void RavlinCmdWindow::Put_Back_Results(KeptResults &kept, const std::string &failed)
{
    const std::string text = kept.Put_Back_After(failed);
    Show_Notice(text.c_str());
    Report(text.c_str());
}

RavlinCmdWindow::Command_Lock::~Command_Lock()
{
    // A lock that was counted as held without being taken never became Held_Lock, so its end
    // leaves the outer lock in place.
    if (window_.Held_Lock == &lock_)
        window_.Held_Lock = outer_;
}

// With "/db/x.wfdisc" and "/p/a.rvl" this gives " WFdisc: x.wfdisc \n Project: a.rvl". Without a
// database the first name is simply empty.
std::string RavlinCmdWindow::Records_Message() const
{
    const std::string wfdisc = afterLastSlash(Database ? Database->WfdiscPath() : "");
    return " WFdisc: " + wfdisc + " \n Project: " + afterLastSlash(Project_File_Path);
}

// ---------------------------------------------------------------- deferred actions

void RavlinCmdWindow::Run_Deferred_Actions()
{
    // Each flag is cleared before its action runs. A new request made while the action is busy
    // therefore stays set for a later call, and is not wiped out at the end.
    if (WndCmdDbView) {
        WndCmdDbView = 0;
        Database_View_Action();
    }
    if (WndCmdDbMap) {
        WndCmdDbMap = 0;
        Station_Map_Action();
    }
    if (WndCmdRveCalc) {
        WndCmdRveCalc = 0;
        Computation_Action();
    }
    // Leaves before the lock is taken. Otherwise each clock tick would take the project lock with
    // nothing to do.
    if (!WndCmdResWiew && !WndCmdDepthWiew)
        return;
    // The result files and the viewers started on them are one command, made
    // under one lock: no other program rewrites the files in between.
    const Command_Lock lock(*this, Project_File_Path);
    if (!lock.Held()) {
        // Both flags have to go, or the next tick would try the lock again and repeat the beep and
        // the notice once a second.
        WndCmdResWiew = WndCmdDepthWiew = 0;
        Release(RAVLIN_RESULTS_ID);
        Enter_Working_Directory();
        return;
    }
    if (WndCmdResWiew) {
        WndCmdResWiew = 0;
        Result_Files_Action();
    }
    // Tested only after the result files are made, because Result_Files_Action sets this flag when
    // it succeeds. After a failure it does not set it, so no viewer is started on files that were
    // put back.
    if (WndCmdDepthWiew) {
        WndCmdDepthWiew = 0;
        Viewer_Start_Action();
    }
}

// Lets the user pick records and returns the path of a wfdisc file made for them. An empty string
// means either a cancelled dialog or a failure whose message has been shown, so callers just skip
// their work.
std::string RavlinCmdWindow::Choose_Records_For(const char *title, const char *label)
{
    // The dialog is built anew each time, so it starts from the current record lists and the title
    // of this caller.
    delete Record_Dialog;
    Record_Dialog = new CRecordDialog(this, title);
    Record_Dialog->Set_ERecList(Record_List.entries(), Record_List.count());
    Record_Dialog->Set_ERecInList(RecordInList.entries(), RecordInList.count());
    Record_Dialog->SetString(1003, label);
    if (!Record_Dialog->RecordDialogAction(Records_Message().c_str()))
        return std::string();

    // The array only borrows the characters of the dialog's strings, so they must stay unchanged
    // until GetProjectWfdisc has returned.
    std::vector<const char *> chosen;
    for (const std::string &entry : Record_Dialog->ProjectList())
        chosen.push_back(entry.c_str());
    char message[PROJECT_MESSAGE_SIZE] = "";
    const char *path = GetProjectWfdisc(static_cast<int>(chosen.size()), chosen.data(), message);
    if (!path) {
        Show_Notice(message);
        return std::string();
    }
    return path;
}

void RavlinCmdWindow::Database_View_Action()
{
    // Moves to the directory that holds the wfdisc file. If that fails, the action still goes on
    // from the current directory.
    if (Database && Database->WfdiscPath()) {
        const std::string dir = directoryOf(Database->WfdiscPath());
        if (chdir(dir.c_str()) != 0)
            std::fprintf(stderr, "Can't change directory %s\n", dir.c_str());
    }
    // The string is not const because DbeView is given a pointer to its first character. Without
    // chosen records the viewer is skipped, but the directory and the button are still restored
    // below.
    std::string wfdisc = Choose_Records_For("Kelvo V App Create List Record for DbView", "Records for DbView:");
    if (!wfdisc.empty())
        DbeView(&wfdisc[0]);
    Enter_Working_Directory();
    Release(RAVLIN_DB_VIEW_ID);
}

void RavlinCmdWindow::Station_Map_Action()
{
    const Command_Lock lock(*this, Project_File_Path);
    if (!lock.Held()) {
        Release(RAVLIN_DB_MAP_ID);
        Enter_Working_Directory();
        return;
    }
    const std::string root = Result_Directory;
    char message[UTIL_MESSAGE_SIZE] = "";
    // Parents stand before their children, so RESULTS is dealt with before RESULTS/MAPS.PS. For a
    // root of "/p/R" the last path is "/p/R/RESULTS/MAPS.PS".
    for (const std::string &dir : {root, root + "/KEL_VO", root + "/RESULTS", root + "/RESULTS/MAPS.PS"}) {
        // An empty root stops the loop on its first pass. Without that test the second path would
        // be "/KEL_VO", at the top of the file system.
        if (root.empty() || CheckDirAndEnter(dir.c_str(), message) != 0) {
            const std::string text = cannotCreate(dir);
            std::fprintf(stderr, "%s\n", text.c_str());
            Show_Notice(text.c_str());
            Release(RAVLIN_DB_MAP_ID);
            Enter_Working_Directory();
            return;
        }
    }
    std::string wfdisc = Choose_Records_For("Kelvo V App Create List Record for DbMap", "Records for DbMap:");
    if (!wfdisc.empty())
        DrawMap(&wfdisc[0]);
    Enter_Working_Directory();
    Release(RAVLIN_DB_MAP_ID);
}

// Looks beside the result directory and not in it: for "/p/R" the files are sought in "/p". The
// leading "::" picks the free function; without it the name would find this member.
void RavlinCmdWindow::Polarity_Files(bool &supplementary, bool &bulletin) const
{
    ::Polarity_Files(directoryOf(Result_Directory), supplementary, bulletin);
}

// Tells the user which of three cases holds: no file, files with a non-zero smoothing angle, or
// files that go unused. It only informs; Computation_Action ignores the result and carries on.
bool RavlinCmdWindow::Polarity_Files_Notice()
{
    bool supplementary = false, bulletin = false;
    Polarity_Files(supplementary, bulletin);
    const bool present = supplementary || bulletin;
    if (!present) {
        Show_Notice("Polary Files ('polarity.sup' and/or 'bulletin') do not exist\n"
                    "You Results will not have Polarities Information");
    } else if (Enable_Polary != 0) {
        char text[96];
        std::snprintf(text, sizeof text, "You use Polari smuthing rutine (angle = %d)", Enable_Polary);
        Show_Notice(text);
    } else {
        Show_Notice("Polary File  exists \n But you don't use it");
    }
    return present;
}

// Runs spectra preparation and then the inversion. The yes covers the whole run: any other answer
// skips both the save and the computation. The M_Save commands sent from here are nested calls, so
// they save at once without starting deferred actions.
void RavlinCmdWindow::Computation_Action()
{
    Polarity_Files_Notice();
    const std::string question = std::string("Save your Project File ") + Project_File_Path + " ?";
    if (Ask_Yes_No(question.c_str())) {
        // One lock for the saves and the computation between them.
        const Command_Lock lock(*this, Project_File_Path);
        if (!lock.Held()) {
            Release(RAVLIN_MOMENT_TENSOR_ID);
            Enter_Working_Directory();
            return;
        }
        // The save answered for, whatever the checks below find.
        WindowCommand(M_Save, M_Save, C_Button);
        // A run that cannot go through says so before it removes a result
        // file or turns Results off: the project keeps its results.
        char message[DRIVER_MESSAGE_SIZE] = "";
        if (Check_Spectra_Preparation(*this, message) != 0) {
            Show_Notice(message);
            Report(message);
            Release(RAVLIN_MOMENT_TENSOR_ID);
            Enter_Working_Directory();
            return;
        }
        // The run is one step: what it removes or rewrites is kept first,
        // and put back when it fails after it began.
        KeptResults kept;
        // The kept results are declared after the lock and so are destroyed before it, while the
        // project is still held.
        if (!Keep_Results(kept)) {
            Release(RAVLIN_MOMENT_TENSOR_ID);
            Enter_Working_Directory();
            return;
        }
        // Results stay off, in the window and in the saved file, until this
        // run's inversion has gone through.
        const bool offered = Enable_Kelvo != 0;
        // The save that follows is needed only if results were on offer before; otherwise the
        // project was already marked as having none.
        Set_Results_Available(false);
        if (offered)
            WindowCommand(M_Save, M_Save, C_Button);
        // Stays empty when the inversion is what fails, since that has shown its own message. Only
        // a failed spectra preparation fills it.
        std::string failed;
        if (OnCalcSpe(*this, message) != 0) {
            failed = message;
        } else {
            // The inversion releases 106, writes "Ready" and, when it went
            // through, enables Results; it has shown its own failure.
            if (KelvoCalc(*this) == 0)
                Set_Results_Available(true);
            WindowCommand(M_Save, M_Save, C_Button);
        }
        // The flag was switched off before the run, so a non-zero value here means that this
        // inversion went through. The earlier results are then no longer needed.
        if (Enable_Kelvo != 0) {
            kept.Drop();
        } else {
            // Goes back to the state before the run, so Results is offered again only if it was
            // offered then.
            Set_Results_Available(offered);
            Put_Back_Results(kept, failed);
        }
    }
    Release(RAVLIN_MOMENT_TENSOR_ID);
    Enter_Working_Directory();
}

// Keeps three places in step: the window's own flag, the project object's copy if there is one,
// and the Results control. Changing one alone would let the button disagree with what is saved.
void RavlinCmdWindow::Set_Results_Available(bool available)
{
    Enable_Kelvo = available ? 1 : 0;
    if (Project)
        Project->Enable_Kelvo = Enable_Kelvo;
    if (available)
        Enable(RAVLIN_RESULTS_ID);
    else
        Disable(RAVLIN_RESULTS_ID);
}

void RavlinCmdWindow::Result_Files_Action()
{
    // The driver takes its settings from the dialog that On_Results_View left behind, so without
    // one there is nothing to make.
    if (!Results_Dialog) {
        Release(RAVLIN_RESULTS_ID);
        Enter_Working_Directory();
        return;
    }
    // The map and spectra files are rewritten as one step, put back when
    // the driver fails after it began.
    KeptResults kept;
    if (!Keep_Results(kept)) {
        Release(RAVLIN_RESULTS_ID);
        Enter_Working_Directory();
        return;
    }
    // Enters the directory again because another deferred action may have run since the dialog
    // closed and moved back to the working directory.
    if (!Enter_Kel_Vo() || ResultVewWnd(*this, Results_Dialog->Values()) != 0) {
        // Both have shown their notice.
        Put_Back_Results(kept, "");
        Release(RAVLIN_RESULTS_ID);
        Enter_Working_Directory();
        return;
    }
    kept.Drop();
    for (const char *line : {s1, s2, s3, s4}) {
        // The length is capped at PLOT_LINE_LENGTH, so a line that fills its buffer without a
        // terminator is not read past its end.
        const std::string text(line, strnlen(line, PLOT_LINE_LENGTH));
        // The command is what stands before the last "@". In "plot a.ps@7" it is at position 9, so
        // "plot a.ps" is run. A line without "@" is skipped.
        const size_t at = text.rfind('@');
        if (at != std::string::npos)
            shell::runShell(text.substr(0, at));
    }
    // The viewer start comes next in the order of the deferred actions, so
    // it follows at once in this call.
    WndCmdDepthWiew = kPending;
}

void RavlinCmdWindow::Viewer_Start_Action()
{
    // If the directory cannot be entered, no viewer starts, but the button and the working
    // directory are still restored. This is the last step of the results command begun in
    // On_Results_View.
    if (Enter_Kel_Vo()) {
        for (const std::string &line : Viewer_Command_Lines(Result_Variant))
            shell::runShell(line);
    }
    Release(RAVLIN_RESULTS_ID);
    Enter_Working_Directory();
}

// ---------------------------------------------------------------- results view

void RavlinCmdWindow::On_Results_View()
{
    Press(RAVLIN_RESULTS_ID);
    Status("View of Results");
    if (!Enter_Kel_Vo()) {
        Release(RAVLIN_RESULTS_ID);
        Enter_Working_Directory();
        return;
    }
    // The dialog is kept as a member after it closes because Result_Files_Action reads its values
    // in a later call. The one from the previous view is deleted only now.
    delete Results_Dialog;
    Results_Dialog = new RvResViewMdlg(this, Project_File_Path);
    // A cancelled dialog ends the command here: no flag is set, so no result file is touched.
    if (!Results_Dialog->RvlDepthAction("View of Results")) {
        Release(RAVLIN_RESULTS_ID);
        Enter_Working_Directory();
        return;
    }
    // 145 stays pressed and the status shown until the result files are made.
    WndCmdResWiew = kPending;
}
