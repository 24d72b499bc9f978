/*
 * Draws each chart page into an off-screen buffer and copies that buffer to the window, so
 * exposing or scrolling the window needs no new chart calculation. The window constructor fixes
 * the order: SetData copies the input, InitDrawing turns it into rows and pages, and StartDrawing
 * sizes the pane and allows drawing. From then on WindowCommand moves the paging state held by the
 * pane, has the page redrawn and copies the state back to the two paging buttons. The drawn_ flag
 * holds back Redraw and Resize until the geometry is known.
 */
#include <zelorigin/myCmdWindow.h>

#include <ravlin/gui/icons.h>

#include <algorithm>
#include <cstdio>

int WndCmdOK = 0;

// The ids tie each button to a case in WindowCommand, and the exit button uses the toolkit's
// M_Exit. The previous-page button starts insensitive because paging begins at the first page. The
// C_EndOfList entry must stay last, as it ends the list.
CommandObject ToolBarDr2[] = {
    {C_Icon, CHART_ICON_ID, CHART_ICON_ID, "", &colorIcon, CA_None, isSens, 0, 0, 0, 0, "Icon"},
    {C_IconButton, CHART_PRINT_ID, 0, "Print", &IbtnPrint, CA_None, isSens, 0, 0, 0, 0, "Print ..."},
    {C_ToggleIconButton, CHART_PREV_ID, 0, "", &IbtnPrev, CA_None, notSens, 0, 0, 0, 0, "Pevious Page"},
    {C_ToggleIconButton, CHART_NEXT_ID, 0, "", &IbtnNext, CA_None, isSens, 0, 0, 0, 0, "Next Page"},
    {C_Blank, CHART_BLANK_ID, 0, " ", nullptr, CA_None, isSens, 0, 0, 0, 4, nullptr},
    {C_IconButton, M_Exit, 0, "", &IbtnExit, CA_None, isSens, 0, 0, 0, 0, "Exit from this Window"},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, notSens, 0, 0, 0, 0, nullptr},
};

vStatus StatBarDr2[] = {
    {"V App", CHART_STATUS_ID, CA_None, isSens, 0},
    {nullptr, 0, 0, 0, 0},
};

// ---- CDrawIntervalsPane ----------------------------------------------------

CDrawIntervalsPane::CDrawIntervalsPane(int x, int y, int width, int height)
    : buffer_(new vMemoryDC(zel::chart::kBackBufferSide, zel::chart::kBackBufferSide))
{
    // A provisional rectangle: StartDrawing replaces both with a square at the origin before
    // anything is drawn.
    screen_ = {x, y, width, height};
    draw_ = screen_;
}

CDrawIntervalsPane::~CDrawIntervalsPane() = default;

void CDrawIntervalsPane::HPage(int shown, int top) { vCanvasPane::HPage(shown, top); }
void CDrawIntervalsPane::VPage(int shown, int top) { vCanvasPane::VPage(shown, top); }
void CDrawIntervalsPane::HScroll(int step) { vCanvasPane::HScroll(step); }
void CDrawIntervalsPane::VScroll(int step) { vCanvasPane::VScroll(step); }
void CDrawIntervalsPane::MouseDown(int x, int y, int button) { vCanvasPane::MouseDown(x, y, button); }
void CDrawIntervalsPane::MouseUp(int x, int y, int button) { vCanvasPane::MouseUp(x, y, button); }
void CDrawIntervalsPane::MouseMove(int x, int y, int button) { vCanvasPane::MouseMove(x, y, button); }

// The exposed rectangle passed in is ignored and the whole drawing rectangle is copied. Before
// StartDrawing the buffer holds no page, so an early expose returns without touching WndCmdOK.
void CDrawIntervalsPane::Redraw(int, int, int, int)
{
    if (!drawn_)
        return;
    // Source and target positions are equal because the buffer is laid out in pane coordinates.
    GetDC()->CopyFromMemoryDC(buffer_.get(), draw_.x, draw_.y, draw_.x, draw_.y, draw_.width, draw_.height);
    WndCmdOK = 2;
}

void CDrawIntervalsPane::Resize(int, int)
{
    if (drawn_)
        DrawShapes(buffer_.get(), nullptr, true);
}

void CDrawIntervalsPane::SetData(const zel::set_sei *set, char **stationLines, int mode, int chosen,
                                 int mainRow)
{
    origins_.clear();
    lines_.clear();
    if (set) {
        // A missing origin becomes a default record instead of being skipped, so positions in
        // origins_ still match those in the set and row indexes such as mainRow stay valid.
        for (int i = 0; i < set->nori; ++i)
            origins_.push_back(set->ori && set->ori[i] ? *set->ori[i] : zel::OriRecord());
    }
    for (char **p = stationLines; p && *p; ++p)
        lines_.emplace_back(*p);
    mode_ = mode;
    chosen_ = chosen;
    mainRow_ = mainRow;
}

void CDrawIntervalsPane::InitDrawing()
{
    std::string info;
    // On failure the rows and page count are emptied, so later drawing never works from half-built
    // data. The notes are printed in both cases, since info is tested apart from the result.
    if (!zel::chart::InitChart(origins_, lines_, mode_, chosen_, mainRow_, data_, info)) {
        data_.rows.clear();
        data_.pages = 0;
    }
    if (!info.empty())
        std::fputs(info.c_str(), stderr);
    // A fresh Paging drops the page number and button states of earlier data before the new page
    // count goes in.
    paging_ = zel::chart::Paging();
    paging_.pages = data_.pages;
}

void CDrawIntervalsPane::StartDrawing()
{
    margins_ = zel::chart::ChartMargins(GetDC()->GetPhysHeight());
    const int s = margins_.side;
    screen_ = {0, 0, s, s};
    draw_ = screen_;
    // Must be set before the Resize and Redraw calls below, which would otherwise return at once
    // and leave the pane blank.
    drawn_ = true;
    SetWidthHeight(s, s);
    Resize(s, s);
    Redraw(0, 0, s, s);
}

void CDrawIntervalsPane::DrawShapes(vMemoryDC *buffer, vDC *print, bool toBuffer)
{
    // Only the target chosen by toBuffer is used, so callers may pass null for the other one. A
    // null target draws nothing.
    vDC *dc = toBuffer ? static_cast<vDC *>(buffer) : print;
    if (dc)
        zel::chart::DrawChartPage(*dc, data_, paging_.page, draw_, margins_.gap, margins_.offset);
}

void CDrawIntervalsPane::ShowPage()
{
    DrawShapes(buffer_.get(), nullptr, true);
    Redraw(draw_.x, draw_.y, draw_.width, draw_.height);
}

int CDrawIntervalsPane::Print()
{
    // Every page is drawn from the kept values into the paper's own frame;
    // the current page and the screen rectangle stay as they are.
    return zel::chart::PrintChartWithSetup(data_, paneWindow());
}

// ---- myCmdWindow -------------------------------------------------------------

myCmdWindow::myCmdWindow(const char *title, int width, int height, const zel::set_sei *set,
                         char **stationLines, int mode, int chosen, int mainRow)
    : vCmdWindow(title, width, height)
{
    toolBar_ = new vCommandPane(ToolBarDr2);
    AddPane(toolBar_);
    pane_ = new CDrawIntervalsPane(0, 0, 480, 564);
    AddPane(pane_);
    pane_->SetData(set, stationLines, mode, chosen, mainRow);
    pane_->InitDrawing();
    SetValue(CHART_PREV_ID, 0, Sensitive);
    SetValue(CHART_NEXT_ID, 1, Sensitive);
    statusBar_ = new vStatusPane(StatBarDr2);
    AddPane(statusBar_);
    ShowWindow();
    // Comes last because it reads the screen height from the pane's drawing context and draws from
    // the data prepared by InitDrawing.
    pane_->StartDrawing();
}

// The window owns its three panes and deletes them in the reverse order of their creation.
myCmdWindow::~myCmdWindow()
{
    delete statusBar_;
    delete pane_;
    delete toolBar_;
}

void myCmdWindow::KeyIn(vKey key, unsigned int shift) { vWindow::KeyIn(key, shift); }

void myCmdWindow::showPaging()
{
    const zel::chart::Paging &p = pane_->paging();
    SetValue(CHART_PREV_ID, p.prevPressed ? 1 : 0, Value);
    SetValue(CHART_PREV_ID, p.prevSensitive ? 1 : 0, Sensitive);
    SetValue(CHART_NEXT_ID, p.nextPressed ? 1 : 0, Value);
    SetValue(CHART_NEXT_ID, p.nextSensitive ? 1 : 0, Sensitive);
}

int myCmdWindow::WindowCommand(ItemVal id, ItemVal val, CmdType cType)
{
    const char *word = nullptr;
    switch (id) {
    case CHART_PRINT_ID:
        pane_->Print();
        return 1;
    case CHART_PREV_ID:
        SetValue(CHART_PREV_ID, 1, Value);
        // The page is redrawn whatever previous() reports, while the next-page case redraws only
        // when next() returns true. In both cases showPaging then overwrites the toggle value set
        // just above with the state kept by the paging object.
        pane_->paging().previous();
        pane_->ShowPage();
        showPaging();
        return 1;
    case CHART_NEXT_ID:
        SetValue(CHART_NEXT_ID, 1, Value);
        if (pane_->paging().next())
            pane_->ShowPage();
        showPaging();
        return 1;
    case M_Exit:
        theApp->CloseAppWin(this);
        return 1;
    case M_New: word = "New"; break;
    case M_Open: word = "Open"; break;
    case M_Save: word = "Save"; break;
    case M_SaveAs: word = "Save As"; break;
    case M_CloseFile: word = "Close File"; break;
    case M_Cut: word = "Cut"; break;
    case M_Copy: word = "Copy"; break;
    case M_Paste: word = "Paste"; break;
    default:
        return vCmdWindow::WindowCommand(id, val, cType);
    }
    // Reached only from the menu cases that set word; every other case has returned by now. These
    // commands just show their name in a notice and count as handled.
    vNoticeDialog notice(this);
    notice.Notice(word);
    return 1;
}
