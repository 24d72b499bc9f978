// The main window: its tables, construction, teardown, the clock command
// and the user-interface hooks of the project state.
#include <ravlin/gui/CRecordDialog.h>
#include <ravlin/gui/InfoViewMDlg.h>
#include <ravlin/gui/PolaryModalDialog.h>
#include <ravlin/gui/RavlinCmdWindow.h>
#include <ravlin/gui/RavlinMDRange.h>
#include <ravlin/gui/RavlinModalDialog.h>
#include <ravlin/gui/RavlinTextCanvasPane.h>
#include <ravlin/gui/RvDbNameModalDialog.h>
#include <ravlin/gui/RvResViewMdlg.h>
#include <ravlin/gui/RvlDepthModalDialog.h>
#include <ravlin/gui/ViewPsDialog.h>
#include <ravlin/gui/RavlinTimer.h>
#include <ravlin/gui/icons.h>

#include <cstdio>

namespace {
constexpr unsigned int kTraceConstruction = 0x500;
// The period also sets how soon postponed work starts. Each tick sends RAVLIN_CLOCK_ID to
// WindowCommand, which runs pending deferred actions before it updates the clock, so a longer
// period would also delay the database view, the map and the computation.
constexpr long kClockPeriodMs = 1000;
} // namespace

// ---------------------------------------------------------------- tables

vMenu FileMenu[] = {
    {"&New", M_New, isSens, nullptr, 0, nullptr, 0},
    {"&Open...", M_Open, isSens, nullptr, 0, nullptr, 0},
    {"&Save", M_Save, notSens, nullptr, 0, nullptr, 0},
    {"Save &as...", M_SaveAs, notSens, nullptr, 0, nullptr, 0},
    {"-", M_Line, notSens, nullptr, 0, nullptr, 0},
    {"E&xit", M_Exit, isSens, nullptr, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0},
};

// The ids are those of the matching ToolBar buttons, so a menu choice and a button press reach the
// same case in WindowCommand. A new entry needs its id in both tables and a case there. The
// entries start insensitive and become usable through Enable; the row with a null label ends the
// table.
vMenu TestDialog[] = {
    {"Records", RAVLIN_RECORDS_ID, notSens, nullptr, 0, nullptr, 0},
    {"Structural models", RAVLIN_MODELS_ID, notSens, nullptr, 0, nullptr, 0},
    {"Spectral Discretization", RAVLIN_RANGE_ID, notSens, nullptr, 0, nullptr, 0},
    {"Parameter Space", RAVLIN_PARAMETER_SPACE_ID, notSens, nullptr, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0},
};

// These two ids are handled differently. Polarity runs its handler at once, while Moment tensor
// only sets a flag, and the computation starts in a later WindowCommand call.
vMenu TaskDialog[] = {
    {"Polarity", RAVLIN_POLARITY_ID, notSens, nullptr, 0, nullptr, 0},
    {"Moment tensor", RAVLIN_MOMENT_TENSOR_ID, notSens, nullptr, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0},
};

// The ids match the buttons of CommandBar2. Results is switched by Set_Results_Available, so it
// follows Enable_Kelvo and goes off while a computation is running.
vMenu ViewDialog[] = {
    {"Current Project", RAVLIN_PROJECT_INFO_ID, notSens, nullptr, 0, nullptr, 0},
    {"DBMap  ", RAVLIN_DB_MAP_ID, notSens, nullptr, 0, nullptr, 0},
    {"Results", RAVLIN_RESULTS_ID, notSens, nullptr, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0},
};

// The headings point at the tables above and do not copy them, so those tables must last as long
// as the menu pane; as globals they do. The headings are sensitive from the start, so a menu can
// be opened even while its entries are not yet usable.
vMenu StandardMenu[] = {
    {"&File", M_File, isSens, nullptr, 0, FileMenu, 0},
    {"&Project", 101, isSens, nullptr, 0, TestDialog, 0},
    {"&Build", 105, isSens, nullptr, 0, TaskDialog, 0},
    {"&View", 160, isSens, nullptr, 0, ViewDialog, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0},
};

// type, id, value, title, item, attributes, sensitive, frame, right of,
// below, size, tip
CommandObject ToolBar[] = {
    {C_Icon, RAVLIN_ICON_ID, RAVLIN_ICON_ID, "", &colorIcon, CA_None, isSens, 0, 0, 0, 0, "Icon"},
    {C_Blank, 130, 0, "", nullptr, CA_None, isSens, 0, RAVLIN_ICON_ID, 0, 3, nullptr},
    {C_ToggleIconButton, M_New, 0, "", &IbtnNewFile, CA_None, isSens, 0, 130, 0, 0, "New Project File"},
    {C_ToggleIconButton, M_Open, 0, "", &IbtnOpenFile, CA_None, isSens, 0, M_New, 0, 0, "Open Project File"},
    {C_ToggleIconButton, M_Save, 1, "", &IbtnSaveFile, CA_None, notSens, 0, M_Open, 0, 0, "Save Project File"},
    {C_Blank, 135, 0, "", nullptr, CA_None, isSens, 0, M_Save, 0, 3, nullptr},
    {C_ToggleIconButton, RAVLIN_RECORDS_ID, 1, "", &RecordListIcon, CA_None, notSens, 0, 135, 0, 0,
     "Selection of records to be used for inversion"},
    {C_ToggleIconButton, RAVLIN_MODELS_ID, 1, "", &ModStaIcon, CA_None, notSens, 0, RAVLIN_RECORDS_ID, 0, 0,
     "Stations and related structural models"},
    {C_ToggleIconButton, RAVLIN_RANGE_ID, 1, "", &btnDcru, CA_None, notSens, 0, RAVLIN_MODELS_ID, 0, 0,
     "Spectral Range Discretization"},
    {C_ToggleIconButton, RAVLIN_PARAMETER_SPACE_ID, 1, "", &btnDepth, CA_None, notSens, 0, RAVLIN_RANGE_ID, 0, 0,
     "Specifying a grid  in parameter space"},
    {C_ToggleIconButton, RAVLIN_POLARITY_ID, 1, "", &IbtnPolari, CA_None, notSens, 0, RAVLIN_PARAMETER_SPACE_ID, 0,
     0, "Selection and Rarefaction of Original Polarities"},
    {C_ToggleIconButton, RAVLIN_MOMENT_TENSOR_ID, 1, "", &IbtnKelvo, CA_None, notSens, 0, RAVLIN_POLARITY_ID, 0, 0,
     "Moment Tensor, Source Depth Calculation"},
    {C_Blank, 140, 0, " ", nullptr, CA_None, isSens, 0, RAVLIN_MOMENT_TENSOR_ID, 0, 4, nullptr},
    {C_IconButton, M_Exit, M_Exit, "Exit", &IbtnExit, CA_None, isSens, 0, 140, 0, 0, "Exit"},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr},
};

// Each button names the one before it as its left neighbour, and the first names 0, so removing or
// reordering a row means correcting the next row's reference. Value 1 with notSens is the same
// state that Disable sets.
CommandObject CommandBar2[] = {
    {C_ToggleIconButton, RAVLIN_PROJECT_INFO_ID, 1, "", &IbtnViewInfo, CA_None, notSens, 0, 0, 0, 0,
     "View of all project lists and parameters"},
    {C_ToggleIconButton, RAVLIN_DB_MAP_ID, 1, "", &IbtnViewDbMap, CA_None, notSens, 0, RAVLIN_PROJECT_INFO_ID, 0, 0,
     "View of Stations Map"},
    {C_ToggleIconButton, RAVLIN_RESULTS_ID, 1, "", &IbtnViewResults, CA_None, notSens, 0, RAVLIN_DB_MAP_ID, 0, 0,
     "Viewing of Results"},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr},
};

// Control 116 is placed below 106 of the tool bar, which this pane does not
// hold, so it has no neighbour here.
CommandObject CommandBar3[] = {
    {C_BoxedLabel, COMMENT_LABEL_ID, 0, "", nullptr, CA_None, isSens, 0, 0, RAVLIN_MOMENT_TENSOR_ID, 50,
     "Comments"},
    {C_ToggleButton, RAVLIN_SET_COMMENT_ID, 1, "Set", nullptr, CA_None, notSens, 0, COMMENT_LABEL_ID, 0, 0,
     "Set Comments"},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr},
};

// These are only the starting texts. The constructor's first clock command replaces the time
// pattern, and Status rewrites the last field by its id.
vStatus StatBar[] = {
    {"Vadozu Rirozi V Avo", RAVLIN_TITLE_STATUS_ID, CA_NoBorder, isSens, 0},
    {" 00:00:00 AM  dd mmm yyyy ", RAVLIN_CLOCK_ID, CA_None, isSens, 0},
    {"Ready                     ", STATUS_TEXT_ID, CA_NoBorder, isSens, 0},
    {nullptr, 0, 0, 0, 0},
};

// A null pointer ends the list, so new patterns go before it.
const char *Openfilter[] = {"*", "*.rvl", "*.wfdisc;*.instrument;*.site;*.sensor;*.origin", nullptr};
const char *SaveAsfilter[] = {"*", "*.rvl", "*.wfdisc;*.instrument;*.site;*.sensor;*.origin", nullptr};
// Counted from zero, 1 stands for "*.rvl" in Openfilter, so inserting a pattern ahead of that one
// means changing this number too. The same holds for SaveAsfilterIndex and its own list.
int OpenfilterIndex = 1;
int SaveAsfilterIndex = 1;

// ---------------------------------------------------------------- life

RavlinCmdWindow::RavlinCmdWindow(const char *name, int width, int height) : vCmdWindow(name, width, height)
{
    vTrace(kTraceConstruction, "RavlinCmdWindow::RavlinCmdWindow(%s) Constructor\n", name);

    // The members keep the pane pointers because the window goes on using them after AddPane and
    // deletes them itself in the destructor.
    AddPane(Menu_Pane = new vMenuPane(StandardMenu));
    AddPane(Tool_Bar_Pane = new vCommandPane(ToolBar));
    AddPane(Command_Bar2_Pane = new vCommandPane(CommandBar2));
    AddPane(Command_Bar3_Pane = new vCommandPane(CommandBar3));
    AddPane(Text_Pane = new RavlinTextCanvasPane());
    AddPane(Status_Pane = new vStatusPane(StatBar));

    // The timer is started after the panes are built because its tick writes to the status pane.
    // It keeps a pointer to this window, so it must be stopped before the window goes.
    Clock_Timer = new RavlinTimer(this);
    Clock_Timer->TimerSet(kClockPeriodMs);

    ShowWindow();
    SetString(COMMENT_LABEL_ID, "Comment :");
    // Sends the clock command once by hand, so that the real time shows at once and not only after
    // the first period of 1000 ms.
    WindowCommand(RAVLIN_CLOCK_ID, RAVLIN_CLOCK_ID, C_Button);

    Text_Pane->SetFont(vFont(vfSansSerif, 14, vNormal, vBold));
    // The kept text is emptied before it is drawn, so the pane starts with no report.
    Text_Pane->Set_TextOut("");
    Text_Pane->DrawText(Text_Pane->Get_TextOut());
    Text_Pane->DrawTextCursor(-1, -1);
    Text_Pane->SetBackground(vColor(255, 245, 238));
    Text_Pane->SetPen(vPen(vColor(165, 42, 42), 1, vSolid));

    // The project state's constructor reset the project before the window's
    // hooks existed; the reset again empties the comment label.
    EmptyProject();
}

// Takes the window apart in the order timer, panes, dialogs; the base classes follow by
// themselves. The pointers are set to null as they go, so that a hook called later in the teardown
// finds no stale object.
RavlinCmdWindow::~RavlinCmdWindow()
{
    // The clock stops first, so that no tick reaches a pane being deleted.
    if (Clock_Timer) {
        Clock_Timer->TimerStop();
        delete Clock_Timer;
        Clock_Timer = nullptr;
    }
    // Deleting a null pointer does nothing, so the panes need no test. Text_Pane matters most
    // here: Report, Append_Report and Reset_Report test it and do nothing once it is null.
    delete Menu_Pane;
    Menu_Pane = nullptr;
    delete Text_Pane;
    Text_Pane = nullptr;
    delete Tool_Bar_Pane;
    Tool_Bar_Pane = nullptr;
    delete Command_Bar2_Pane;
    Command_Bar2_Pane = nullptr;
    delete Command_Bar3_Pane;
    Command_Bar3_Pane = nullptr;
    delete Status_Pane;
    Status_Pane = nullptr;

    // Takes the pointer by reference so that the member itself becomes null, and is generic
    // because each dialog has its own type. A dialog that was never opened is null and passes
    // through harmlessly. The dialog headers must stay included, since delete needs the complete
    // type to run the right destructor.
    auto release = [](auto *&dialog) {
        delete dialog;
        dialog = nullptr;
    };
    release(Depth_Dialog);
    release(Results_Dialog);
    release(Models_Dialog);
    release(Range_Dialog);
    release(New_Project_Dialog);
    release(Record_Dialog);
    release(Info_Dialog);
    release(PostScript_Dialog);
    release(Polarity_Dialog);
    // The database, model set, project object, lists and per-record arrays
    // belong to the project state, which frees them next.
}

void RavlinCmdWindow::KeyIn(vKey key, unsigned int shift)
{
    vCmdWindow::KeyIn(key, shift);
}

void RavlinCmdWindow::CloseWin()
{
    vCmdWindow::CloseWin();
}

// ---------------------------------------------------------------- hooks

void RavlinCmdWindow::Show_Notice(const char *text)
{
    // The notice belongs to this window and lives only for this call. A null text is shown as an
    // empty one.
    vNoticeDialog notice(this);
    notice.Notice(text ? text : "");
}

// Only the reply 1 counts as yes. Any other reply gives false, so a caller such as
// Computation_Action goes ahead on a clear yes only.
bool RavlinCmdWindow::Ask_Yes_No(const char *question)
{
    vYNReplyDialog ask(this);
    return ask.AskYN(question ? question : "") == 1;
}

void RavlinCmdWindow::Beep()
{
    vBeep();
}

void RavlinCmdWindow::Set_Text(int id, const char *text)
{
    SetString(id, text ? text : "");
}

// The hook takes kind before value, while SetValue takes the value first, so the two change places
// here. The kind must be the number of an ItemSetType, such as Value or Sensitive, because the
// cast does not check it.
void RavlinCmdWindow::Set_Control(int id, int kind, int value)
{
    SetValue(id, value, static_cast<ItemSetType>(kind));
}

// Replaces what the pane shows: it clears from the top left corner and leaves the writing to
// Append_Report. The kept text is not emptied here; Reset_Report does that.
void RavlinCmdWindow::Report(const char *text)
{
    if (!Text_Pane)
        return;
    Text_Pane->ClearToEnd(0, 0);
    Append_Report(text);
}

// Adds the text both to the kept text and to the pane, so the two have to be changed together.
// Nothing is cleared first, which lets further lines follow an earlier report.
void RavlinCmdWindow::Append_Report(const char *text)
{
    if (!Text_Pane)
        return;
    Text_Pane->Cat_TextOut(text);
    Text_Pane->DrawText(text ? text : "");
    Text_Pane->DrawTextCursor(-1, -1);
}

// Empties the kept text as well as the pane, unlike Report, which clears only the pane before it
// writes.
void RavlinCmdWindow::Reset_Report()
{
    if (!Text_Pane)
        return;
    Text_Pane->Set_TextOut("");
    Text_Pane->ClearToEnd(0, 0);
    Text_Pane->DrawTextCursor(-1, -1);
}
