// Drawing panes of a window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "vdc.h"
#include "vwindow.h"

class vCanvasPane;

namespace vkit {
class CanvasWidget;
class TextCanvasWidget;
} // namespace vkit

// Draws into the canvas pane's backing image; the pane shows it.
class vCanvasPaneDC : public vDC {
public:
    explicit vCanvasPaneDC(vCanvasPane *pane);
    ~vCanvasPaneDC() override;

    // Copies the region (srcX, srcY, w, h) of the memory context to
    // (destX, destY); w or h 0 means the rest of the memory image.
    void CopyFromMemoryDC(vMemoryDC *mem, int destX, int destY, int srcX = 0, int srcY = 0, int w = 0,
                          int h = 0);
    // The screen's size (the chart windows size themselves from it).
    int GetPhysWidth() override;
    int GetPhysHeight() override;

protected:
    QPainter *beginPaint() override;
    void endPaint(QPainter *painter) override;
    void drawingSize(int &width, int &height) override;

private:
    vCanvasPane *pane_;
};

class vCanvasPane : public vPane {
public:
    vCanvasPane();
    ~vCanvasPane() override;

    virtual void Redraw(int x, int y, int width, int height);
    virtual void Resize(int width, int height);
    virtual void MouseDown(int x, int y, int button);
    virtual void MouseUp(int x, int y, int button);
    virtual void MouseMove(int x, int y, int button);
    virtual void HPage(int shown, int top);
    virtual void VPage(int shown, int top);
    virtual void HScroll(int step);
    virtual void VScroll(int step);

    vCanvasPaneDC *GetDC() { return dc_.get(); }
    // Asks for a drawing area of width x height pixels.
    void SetWidthHeight(int width, int height);
    int GetWidth() const;
    int GetHeight() const;
    QWidget *widget() const;

protected:
    QWidget *attach(vWindow *win, QMainWindow *mw) override;

private:
    friend class vCanvasPaneDC;
    friend class vkit::CanvasWidget;
    QPointer<vkit::CanvasWidget> widget_;
    std::unique_ptr<vCanvasPaneDC> dc_;
};

// A character grid with a cursor and scroll-back.
class vTextCanvasPane : public vPane {
public:
    vTextCanvasPane();
    ~vTextCanvasPane() override;

    // Clears from (row, col) to the end and moves the cursor there.
    void ClearToEnd(int row, int col);
    // Draws at the cursor: "\n" starts the next row, a full row wraps at
    // its last blank (a word longer than the row is split), and the grid
    // scrolls when the cursor passes the last row.
    void DrawText(const char *text);
    void GotoRC(int row, int col);
    // (-1, -1) hides the cursor.
    void DrawTextCursor(int row, int col);
    void SetFont(const vFont &font);
    void SetBackground(const vColor &color);
    void SetPen(const vPen &pen);
    int GetRows() const { return rows_; }
    int GetCols() const { return cols_; }

    virtual void HPage(int shown, int top);
    virtual void VPage(int shown, int top);
    virtual void HScroll(int step);
    virtual void VScroll(int step);
    virtual void FontChanged(const vFont &font);
    virtual void Redraw(int x, int y, int width, int height);
    // Called after a resize has cleared the grid, set the new size and put
    // the cursor at (0, 0).
    virtual void ResizeText(int rows, int cols);
    virtual void TextMouseDown(int row, int col, int button);
    virtual void TextMouseUp(int row, int col, int button);
    virtual void TextMouseMove(int row, int col, int button);

    // The visible grid, one text per row (test use).
    std::vector<std::string> ScreenText() const;
    QWidget *widget() const;

protected:
    QWidget *attach(vWindow *win, QMainWindow *mw) override;

private:
    friend class vkit::TextCanvasWidget;
    void regrid(int width, int height, bool always);
    void newLine();
    int screenTop() const;
    std::string &cell(int row);

    QPointer<vkit::TextCanvasWidget> widget_;
    std::vector<std::string> lines_;   // scroll-back, then the visible rows
    int rows_ = 1;
    int cols_ = 1;
    int row_ = 0;
    int col_ = 0;
    int cursorRow_ = -1;
    int cursorCol_ = -1;
    vFont font_;
    vColor background_{255, 255, 255};
    vPen pen_;
};
