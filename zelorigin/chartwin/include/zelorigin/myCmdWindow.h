// The "Expected Velocities" window: a tool bar for printing, paging and
// closing, the chart pane and a one-field status bar.
#pragma once

#include <zelorigin/ChartPage.h>

#include <vkit/vkit.h>

#include <memory>

// Set to 2 by a chart pane each time it has copied its page to the screen;
// the main window re-enables its chart command on its next command.
extern int WndCmdOK;

// Control ids of the chart window.
enum ChartWindowId {
    CHART_ICON_ID = 80,
    CHART_PRINT_ID = 120,
    CHART_PREV_ID = 130,
    CHART_NEXT_ID = 140,
    CHART_STATUS_ID = 150,
    CHART_BLANK_ID = 170,
};

extern CommandObject ToolBarDr2[];
extern vStatus StatBarDr2[];

// The chart pane: draws the current page into a 2024 x 2024 back buffer and
// copies it to the screen; prints every page to PostScript.
class CDrawIntervalsPane : public vCanvasPane {
public:
    CDrawIntervalsPane(int x, int y, int width, int height);
    ~CDrawIntervalsPane() override;

    void HPage(int shown, int top) override;
    void VPage(int shown, int top) override;
    void HScroll(int step) override;
    void VScroll(int step) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseMove(int x, int y, int button) override;
    // When drawn: copies the drawing rectangle of the back buffer to the
    // screen and sets WndCmdOK to 2.
    void Redraw(int x, int y, int width, int height) override;
    // When drawn: draws the current page into the back buffer.
    void Resize(int width, int height) override;

    // Copies the origin rows of the record set and the station lines
    // (null-terminated) the chart draws from; nothing refers back to them.
    void SetData(const zel::set_sei *set, char **stationLines, int mode, int chosen, int mainRow);
    // Rows, pages, order and geometry; notes go to standard error.
    void InitDrawing();
    // The chart side and margins from the screen height; sizes the pane
    // S x S, draws the first page and shows it.
    void StartDrawing();
    // The current page into the back buffer (toBuffer) or into print.
    void DrawShapes(vMemoryDC *buffer, vDC *print, bool toBuffer);
    // Draws the current page and copies it to the screen.
    void ShowPage();
    // Printer set-up and every page; the number of pages printed.
    int Print();

    zel::chart::Paging &paging() { return paging_; }
    const zel::chart::ChartData &data() const { return data_; }
    const zel::chart::Margins &margins() const { return margins_; }
    const vMemoryDC &backBuffer() const { return *buffer_; }
    const zel::chart::Rect &drawRect() const { return draw_; }

private:
    zel::chart::Rect screen_;
    zel::chart::Rect draw_;
    zel::chart::Margins margins_;
    zel::chart::Paging paging_;
    zel::chart::ChartData data_;
    std::vector<zel::OriRecord> origins_;
    std::vector<std::string> lines_;
    int mode_ = 0;
    int chosen_ = 0;
    int mainRow_ = 0;
    bool drawn_ = false;
    std::unique_ptr<vMemoryDC> buffer_;
};

class myCmdWindow : public vCmdWindow {
public:
    myCmdWindow(const char *title, int width, int height, const zel::set_sei *set, char **stationLines,
                int mode, int chosen, int mainRow);
    ~myCmdWindow() override;

    void KeyIn(vKey key, unsigned int shift) override;
    int WindowCommand(ItemVal id, ItemVal val, CmdType cType) override;

    CDrawIntervalsPane *pane() { return pane_; }

private:
    // Shows the paging state on buttons 130 and 140.
    void showPaging();

    CDrawIntervalsPane *pane_ = nullptr;
    vCommandPane *toolBar_ = nullptr;
    vStatusPane *statusBar_ = nullptr;
};
