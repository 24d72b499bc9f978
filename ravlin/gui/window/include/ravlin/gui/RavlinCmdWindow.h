// The main window of the main program: menus, tool bar, two command bars,
// the message pane, the status bar and the clock over the project state.
// The window implements the project state's user-interface hooks with the
// toolkit's notices, questions, controls and the message pane.
#pragma once

#include <ravlin/KeptResults.h>
#include <ravlin/ProjectLock.h>
#include <ravlin/ProjectState.h>
#include <vkit/vkit.h>

#include <string>
#include <vector>

class CRecordDialog;
class InfoViewMDlg;
class PolaryModalDialog;
class RavlinMDRange;
class RavlinModalDialog;
class RavlinTextCanvasPane;
class RavlinTimer;
class RvDbNameModalDialog;
class RvResViewMdlg;
class RvlDepthModalDialog;
class ViewPsDialog;

// Control ids of the main window besides the standard ones.
enum RavlinWindowId {
    RAVLIN_ICON_ID = 80,
    RAVLIN_PARAMETER_SPACE_ID = 102,
    RAVLIN_MODELS_ID = 103,
    RAVLIN_RANGE_ID = 104,
    RAVLIN_MOMENT_TENSOR_ID = 106,
    RAVLIN_POLARITY_ID = 107,
    RAVLIN_RECORDS_ID = 111,
    RAVLIN_TOOL_BAR_TEST_ID = 112,
    RAVLIN_TITLE_STATUS_ID = 113,
    RAVLIN_CLOCK_ID = 114,
    RAVLIN_SET_COMMENT_ID = 117,
    RAVLIN_DB_VIEW_ID = 118,
    RAVLIN_RESULTS_ID = 145,
    RAVLIN_PROJECT_INFO_ID = 150,
    RAVLIN_DB_MAP_ID = 170,
    RAVLIN_PS_VIEW_ID = 180,
};

// The deferred long actions: 0 idle, 2 pending.  The commands set them, the
// next call of the dispatcher runs them in this order (database view,
// station map, spectra preparation and inversion, result files, viewer
// start), each flag reset before its action starts.
extern int WndCmdDbView;
extern int WndCmdDbMap;
extern int WndCmdRveCalc;
extern int WndCmdResWiew;
extern int WndCmdDepthWiew;

// The shell command lines that start the depth viewer and the spectra
// viewer (and, with VERSIONKELVO at 1, the angle viewer between them) from
// the inversion directory KEL_VO for a result variant (0 amplitudes, 1 with
// P polarities, 2 with phases); none for any other variant.
std::vector<std::string> Viewer_Command_Lines(int variant);

// The tables the window is built from, and the file filters of its open and
// save dialogs (null-terminated) with the filter shown first.
extern vMenu StandardMenu[];
extern vMenu FileMenu[];
extern vMenu TestDialog[];
extern vMenu TaskDialog[];
extern vMenu ViewDialog[];
extern CommandObject ToolBar[];
extern CommandObject CommandBar2[];
extern CommandObject CommandBar3[];
extern vStatus StatBar[];
extern const char *Openfilter[];
extern const char *SaveAsfilter[];
extern int OpenfilterIndex;
extern int SaveAsfilterIndex;

class RavlinCmdWindow : public vCmdWindow, public RavlinProjectState {
public:
    // The requested size is the one the application object gives (700 x 480).
    RavlinCmdWindow(const char *name, int width, int height);
    ~RavlinCmdWindow() override;

    void KeyIn(vKey key, unsigned int shift) override;
    void CloseWin() override;
    // The command dispatcher: the pending deferred actions (only in a call
    // that no other call of it encloses: a timer tick inside a dialog of an
    // action starts nothing), then the command's handler.  The clock
    // command 114 writes the local time and date into status field 114;
    // ids without a handler go on to the toolkit's handler.
    int WindowCommand(ItemVal id, ItemVal val, CmdType cType) override;

    // ---- user-interface hooks of the project state -----------------------
    void Show_Notice(const char *text) override;
    bool Ask_Yes_No(const char *question) override;
    void Beep() override;
    void Set_Text(int id, const char *text) override;
    void Set_Control(int id, int kind, int value) override;
    // A report shows only the new text on a cleared pane; an appended text
    // follows what is shown; both add the text to the pane's kept text,
    // which a resized pane shows whole.  A reset empties pane and kept text.
    void Report(const char *text) override;
    void Append_Report(const char *text) override;
    void Reset_Report() override;

    // ---- launchers of the outside map and database-view scripts ----------
    // Both run in the current directory; wfdisc is the project's temporary
    // wfdisc file.  Every path goes into the csh script quoted where it
    // needs it.  Without records in the database, or when the script file
    // cannot be written, a message goes to stderr and nothing runs.
    void DrawMap(char *wfdisc);
    void DbeView(char *wfdisc);

    // Size of the display's first screen in pixels (set by the application).
    int Screen_Width = 0;
    int Screen_Height = 0;

    // The project lock of the command running (see Command_Lock), null
    // between commands.
    const ProjectLock *Held_Project_Lock() const { return Held_Lock; }

protected:
    vMenuPane *Menu_Pane = nullptr;
    vCommandPane *Tool_Bar_Pane = nullptr;
    vCommandPane *Command_Bar2_Pane = nullptr;
    vCommandPane *Command_Bar3_Pane = nullptr;
    vStatusPane *Status_Pane = nullptr;
    RavlinTextCanvasPane *Text_Pane = nullptr;
    RavlinTimer *Clock_Timer = nullptr;

    // The last instance of each project dialog, owned; null until its
    // command first runs.
    RvlDepthModalDialog *Depth_Dialog = nullptr;
    RvResViewMdlg *Results_Dialog = nullptr;
    InfoViewMDlg *Info_Dialog = nullptr;
    RavlinModalDialog *Models_Dialog = nullptr;
    RavlinMDRange *Range_Dialog = nullptr;
    RvDbNameModalDialog *New_Project_Dialog = nullptr;
    CRecordDialog *Record_Dialog = nullptr;
    ViewPsDialog *PostScript_Dialog = nullptr;
    PolaryModalDialog *Polarity_Dialog = nullptr;

    // ---- conventions of the command handlers ------------------------------
    void Press(int id);
    // Releases the control and writes "Ready".
    void Release(int id);
    void Status(const char *text);
    void Enable(int id);
    void Disable(int id);
    // Enters Working_directory; false (with a message on stderr) when it
    // cannot be entered.
    bool Enter_Working_Directory();
    // Enters (creating it when missing) Result_Directory/KEL_VO; false after
    // the notice "System Error: Cannot create directory\n   %s".
    bool Enter_Kel_Vo();
    // The wfdisc and project file names after their last '/' in
    // " WFdisc: %s \n Project: %s".
    std::string Records_Message() const;

    // The project's lock (see ProjectLock) for one command that writes into
    // the project's working tree, held while the object lives.  A command
    // run inside another that holds the lock of the same project file (the
    // saves of Build and Polarity) goes on under the outer command's lock:
    // a second lock of this window would be refused.  A refused lock shows
    // its message in a notice and in the pane; the command must then stop
    // before it writes anything.
    class Command_Lock {
    public:
        Command_Lock(RavlinCmdWindow &window, const std::string &projectFile);
        ~Command_Lock();
        Command_Lock(const Command_Lock &) = delete;
        Command_Lock &operator=(const Command_Lock &) = delete;
        bool Held() const { return held_; }

    private:
        RavlinCmdWindow &window_;
        ProjectLock lock_;
        const ProjectLock *outer_ = nullptr;
        bool held_ = false;
    };

    // Keeps the project file, the result directory and others before a
    // command removes or rewrites them (see KeptResults); false after the
    // refusal, naming the folder and the reason, is shown in a notice and
    // in the pane: the command must stop before it removes anything.
    bool Keep_Results(KeptResults &kept, const std::vector<std::string> &others = {});
    // A command that failed after it began: puts back what kept holds and
    // shows failed (the command's message, or nothing when the command has
    // shown it) with the line that the earlier results were kept, in a
    // notice and in the pane.
    void Put_Back_Results(KeptResults &kept, const std::string &failed);
    // Puts back the results a killed command left in the result directory
    // of projectFile (see KeptResults) when there are any, with the line
    // that says so in the pane and on the standard error stream.  Called
    // by whoever has just taken the project's lock.
    void Restore_Left_Results(const std::string &projectFile);

    // ---- deferred actions ---------------------------------------------------
    void Run_Deferred_Actions();
    void Database_View_Action();
    void Station_Map_Action();
    void Computation_Action();
    // Enable_Kelvo of the window and the project object, and the Results
    // command with it.
    void Set_Results_Available(bool available);
    void Result_Files_Action();
    void Viewer_Start_Action();
    // The record dialog of the database view and the station map: the
    // temporary wfdisc of the records chosen, or empty after Cancel or with
    // the message shown.
    std::string Choose_Records_For(const char *title, const char *label);
    // One notice about the polarity files beside Result_Directory; true when
    // either exists.
    bool Polarity_Files_Notice();
    // Whether POLAR/polarity.sup and POLAR/bulletin beside Result_Directory
    // open for reading.
    void Polarity_Files(bool &supplementary, bool &bulletin) const;

    // ---- commands -------------------------------------------------------------
    void On_Results_View();
    void On_New();
    void On_Open();
    void On_Save();
    void On_Save_As();
    void On_Records();
    void On_Models();
    void On_Spectral_Range();
    void On_Grid();
    void On_Polarities();
    void On_Comment();
    void On_Project_Info();
    void On_PostScript_View();
    // Reports the project after New and Open.
    void Report_Project_Summary(const std::string &summary, const std::string &models);

private:
    int Command_Depth = 0;
    // The lock of the command running, null between commands.
    const ProjectLock *Held_Lock = nullptr;

    // "# \n<line>\n " into the script file, then chmod +x and csh on it.
    void RunScript(const char *script, const std::string &line);
};
