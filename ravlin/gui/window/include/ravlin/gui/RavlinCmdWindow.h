// The main window of the main program: menus, tool bar, two command bars,
// the message pane, the status bar and the clock over the project state.
// The window implements the project state's user-interface hooks with the
// toolkit's notices, questions, controls and the message pane.
#pragma once

#include <ravlin/ProjectState.h>
#include <vkit/vkit.h>

#include <string>

class RavlinTextCanvasPane;
class RavlinTimer;

// Control ids of the main window besides the standard ones.
enum RavlinWindowId {
    RAVLIN_ICON_ID = 80,
    RAVLIN_PARAMETER_SPACE_ID = 102,
    RAVLIN_MODELS_ID = 103,
    RAVLIN_RANGE_ID = 104,
    RAVLIN_MOMENT_TENSOR_ID = 106,
    RAVLIN_POLARITY_ID = 107,
    RAVLIN_RECORDS_ID = 111,
    RAVLIN_TITLE_STATUS_ID = 113,
    RAVLIN_CLOCK_ID = 114,
    RAVLIN_SET_COMMENT_ID = 117,
    RAVLIN_RESULTS_ID = 145,
    RAVLIN_PROJECT_INFO_ID = 150,
    RAVLIN_DB_MAP_ID = 170,
};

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
    // The clock command 114 writes the local time and date into status
    // field 114; every command goes on to the toolkit's handler.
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
    vModalDialog *Depth_Dialog = nullptr;
    vModalDialog *Results_Dialog = nullptr;
    vModalDialog *Info_Dialog = nullptr;
    vModalDialog *Models_Dialog = nullptr;
    vModalDialog *Range_Dialog = nullptr;
    vModalDialog *New_Project_Dialog = nullptr;
    vModalDialog *Record_Dialog = nullptr;
    vModalDialog *PostScript_Dialog = nullptr;
    vModalDialog *Polarity_Dialog = nullptr;

private:
    // "# \n<line>\n " into the script file, then chmod +x and csh on it.
    void RunScript(const char *script, const std::string &line);
};
