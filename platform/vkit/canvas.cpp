// Drawing panes: the canvas with its backing image, and the text grid.
#include <algorithm>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

#include "internal.h"
#include "vkit/vcanvas.h"

namespace vkit {

// Blank border around the text grid, in pixels.
constexpr int kTextMargin = 3;
// Lines kept above the visible rows.
constexpr size_t kScrollBack = 2000;

namespace {

constexpr int kDotsPerMeter = 3780;   // 96 dpi, as the memory contexts

int buttonNumber(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    case Qt::RightButton:
        return 3;
    default:
        return 0;
    }
}

// With several buttons held the lowest number wins: left and right together give 1.
int buttonsNumber(Qt::MouseButtons bs)
{
    if (bs & Qt::LeftButton)
        return 1;
    if (bs & Qt::MiddleButton)
        return 2;
    if (bs & Qt::RightButton)
        return 3;
    return 0;
}

// Sizes below 1 are raised to 1, since a null image cannot be painted on. The fill is needed
// because a new QImage starts with undefined pixels.
QImage newBacking(int w, int h)
{
    QImage img(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    img.setDotsPerMeterX(kDotsPerMeter);
    img.setDotsPerMeterY(kDotsPerMeter);
    img.fill(Qt::white);
    return img;
}

// Components are clamped because QColor treats values outside 0..255 as an invalid colour.
QColor qcolor(const vColor &c)
{
    return QColor(qBound(0, c.r(), 255), qBound(0, c.g(), 255), qBound(0, c.b(), 255));
}

} // namespace

// Widget behind a vCanvasPane. The pane draws into the backing image, and painting copies the
// exposed part of that image to the screen, so the picture survives between repaints. The owner
// becomes null when the pane is destroyed, which is why each handler tests it.
class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(vCanvasPane *o) : owner(o), backing(newBacking(1, 1))
    {
        // paintEvent fills its whole rectangle, so Qt need not erase the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, move events arrive only while a button is held.
        setMouseTracking(false);
    }
    vCanvasPane *owner;
    QImage backing;
    // True only while the owner's Redraw runs. endPaint reads it to avoid asking for another
    // repaint from within a repaint, which would go on without end.
    bool inPaint = false;

    // The image only grows, each dimension by itself: a request for 100 x 50 on an 80 x 200 image
    // gives 100 x 200. The old picture stays at the top left, so shrinking and enlarging the
    // widget loses nothing.
    void ensureBacking(int w, int h)
    {
        if (backing.width() >= w && backing.height() >= h)
            return;
        QImage bigger = newBacking(std::max(w, backing.width()), std::max(h, backing.height()));
        QPainter p(&bigger);
        p.drawImage(0, 0, backing);
        backing = bigger;
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        const QRect r = e->rect();
        if (owner) {
            detail::DispatchScope scope;
            inPaint = true;
            // The pane brings the backing up to date first; the copy below then shows the result
            // in the same paint event.
            owner->Redraw(r.x(), r.y(), r.width(), r.height());
            inPaint = false;
        }
        QPainter p(this);
        p.fillRect(r, Qt::white);
        p.drawImage(r.topLeft(), backing, r);
    }
    void resizeEvent(QResizeEvent *) override
    {
        // Grown before the owner hears of the new size, so that anything it draws in Resize fits
        // the image.
        ensureBacking(width(), height());
        if (owner) {
            detail::DispatchScope scope;
            owner->Resize(width(), height());
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (owner) {
            detail::DispatchScope scope;
            owner->MouseDown(e->x(), e->y(), buttonNumber(e->button()));
        }
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (owner) {
            detail::DispatchScope scope;
            owner->MouseUp(e->x(), e->y(), buttonNumber(e->button()));
        }
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (owner) {
            detail::DispatchScope scope;
            // A move event has no button of its own, so the set of held buttons is used.
            owner->MouseMove(e->x(), e->y(), buttonsNumber(e->buttons()));
        }
    }
};

// Widget behind a vTextCanvasPane. The text, font, colours and cursor live in the pane; the widget
// holds just the two scroll bars. The vertical bar's value is the index in lines_ of the first row
// shown, the horizontal one's is an offset in pixels.
class TextCanvasWidget : public QWidget {
public:
    explicit TextCanvasWidget(vTextCanvasPane *o) : owner(o)
    {
        bar = new QScrollBar(Qt::Vertical, this);
        bar->setRange(0, 0);
        // Scrolling brings other rows into view, and the sideways range depends on the widest of
        // them.
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this](int) {
            syncWidth();
            update();
        });
        // Rows in a proportional font can be wider than the pane: they
        // scroll sideways.  The bar is always there, as the vertical one,
        // so that the grid does not change size when a wide row comes.
        hbar = new QScrollBar(Qt::Horizontal, this);
        hbar->setRange(0, 0);
        QObject::connect(hbar, &QScrollBar::valueChanged, this, [this](int) { update(); });
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    vTextCanvasPane *owner;
    QScrollBar *bar;
    QScrollBar *hbar;

    QFontMetrics metrics() const { return QFontMetrics(owner ? owner->font_.qfont() : font()); }
    // Cell sizes are kept at 1 or more because they serve as divisors.
    int cellWidth() const { return std::max(1, metrics().averageCharWidth()); }
    int cellHeight() const { return std::max(1, metrics().lineSpacing()); }
    int textWidth() const { return width() - bar->sizeHint().width(); }
    int textHeight() const { return height() - hbar->sizeHint().height(); }

    // Scroll bar range after the buffer changed; follows the newest line
    // unless the user scrolled back.
    void syncBar()
    {
        if (!owner)
            return;
        const int top = owner->screenTop();
        // Must be read before setRange changes the maximum. With 24 rows and 30 lines the top is
        // 6; when a line is added, a bar at 6 follows to 7, while one the user moved to 2 stays at
        // 2.
        const bool atEnd = bar->value() >= bar->maximum();
        {
            // Blocked so that changing the range does not trigger the valueChanged handler; its
            // work is done once below.
            QSignalBlocker block(bar);
            bar->setRange(0, top);
            bar->setPageStep(owner->rows_);
            if (atEnd)
                bar->setValue(top);
        }
        syncWidth();
        update();
    }

    // The sideways range: how far the widest row shown reaches past the
    // text area.
    void syncWidth()
    {
        if (!owner)
            return;
        const QFontMetrics fm = metrics();
        int widest = 0;
        const int first = bar->value();
        for (int r = 0; r < owner->rows_; ++r) {
            const size_t line = static_cast<size_t>(first + r);
            if (line >= owner->lines_.size())
                break;
            widest = std::max(widest, fm.horizontalAdvance(toQ(owner->lines_[line].c_str())));
        }
        const int area = std::max(1, textWidth() - 2 * kTextMargin);
        // A widest row of 500 pixels in an area of 400 gives the range 0..100. When all the rows
        // fit, the range closes and the offset falls back to 0.
        hbar->setRange(0, std::max(0, widest - area));
        hbar->setPageStep(area);
        hbar->setSingleStep(cellWidth());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (!owner)
            return;
        p.fillRect(rect(), qcolor(owner->background_));
        p.setClipRect(0, 0, textWidth(), textHeight());
        p.setFont(owner->font_.qfont());
        p.setPen(qcolor(owner->pen_.GetColor()));
        const QFontMetrics fm = metrics();
        const int first = bar->value();
        // An offset of 50 starts the text at 3 - 50 = -47, left of the visible area.
        const int left = kTextMargin - hbar->value();
        for (int r = 0; r < owner->rows_; ++r) {
            const size_t line = static_cast<size_t>(first + r);
            if (line >= owner->lines_.size())
                break;
            // drawText takes the baseline, hence the ascent: row 2 with cells 15 high and an
            // ascent of 12 lies at 3 + 30 + 12 = 45.
            p.drawText(left, kTextMargin + r * cellHeight() + fm.ascent(), toQ(owner->lines_[line].c_str()));
        }
        // The cursor position refers to the newest screen, so it is left out while the user is
        // scrolled back. A negative row or column hides it.
        if (owner->cursorRow_ >= 0 && owner->cursorCol_ >= 0 && first == owner->screenTop()) {
            const int x = left + owner->cursorCol_ * cellWidth();
            const int y = kTextMargin + owner->cursorRow_ * cellHeight();
            p.fillRect(QRect(x, y + cellHeight() - 2, cellWidth(), 2), qcolor(owner->pen_.GetColor()));
        }
    }
    void resizeEvent(QResizeEvent *) override
    {
        const int w = bar->sizeHint().width(), h = hbar->sizeHint().height();
        bar->setGeometry(width() - w, 0, w, height() - h);
        hbar->setGeometry(0, height() - h, width() - w, h);
        if (owner) {
            detail::DispatchScope scope;
            // Passing true makes each resize empty the grid and call ResizeText, even when rows
            // and columns come out the same.
            owner->regrid(width(), height(), true);
        }
        // Follows regrid, which replaces the lines this measures.
        syncWidth();
    }
    void mousePressEvent(QMouseEvent *e) override { mouse(e, 0, buttonNumber(e->button())); }
    void mouseReleaseEvent(QMouseEvent *e) override { mouse(e, 1, buttonNumber(e->button())); }
    void mouseMoveEvent(QMouseEvent *e) override { mouse(e, 2, buttonsNumber(e->buttons())); }
    void wheelEvent(QWheelEvent *e) override
    {
        // A usual wheel notch reports 120, which moves three lines, or three cell widths sideways.
        // The bars clamp the result to their range.
        bar->setValue(bar->value() - e->angleDelta().y() / 40);
        hbar->setValue(hbar->value() - e->angleDelta().x() / 40 * cellWidth());
    }

private:
    // Turns pixels into a grid position by undoing the offsets of paintEvent: x = 83 with cells 8
    // wide and no scrolling gives column 10. Rows count from the first one shown. The result is
    // not clamped, so a drag outside the widget can pass positions beyond the grid.
    void mouse(QMouseEvent *e, int kind, int button)
    {
        if (!owner)
            return;
        const int row = (e->y() - kTextMargin) / cellHeight();
        const int col = (e->x() + hbar->value() - kTextMargin) / cellWidth();
        detail::DispatchScope scope;
        if (kind == 0)
            owner->TextMouseDown(row, col, button);
        else if (kind == 1)
            owner->TextMouseUp(row, col, button);
        else
            owner->TextMouseMove(row, col, button);
    }
};

} // namespace vkit

// ---------------------------------------------------------------- canvas

vCanvasPaneDC::vCanvasPaneDC(vCanvasPane *pane) : pane_(pane) {}

vCanvasPaneDC::~vCanvasPaneDC() = default;

// The painter works on the backing image, not the widget, so drawing is allowed outside a paint
// event too. It is null without a pane or widget; otherwise endPaint must receive it, as that
// deletes it.
QPainter *vCanvasPaneDC::beginPaint()
{
    if (!pane_ || !pane_->widget_)
        return nullptr;
    return new QPainter(&pane_->widget_->backing);
}

void vCanvasPaneDC::endPaint(QPainter *painter)
{
    delete painter;
    // Inside the pane's own repaint the picture is shown right after
    // Redraw; anywhere else the change asks for a repaint.
    if (pane_ && pane_->widget_ && !pane_->widget_->inPaint)
        pane_->widget_->update();
}

// Size of the backing image, which can exceed the widget's because it never shrinks.
void vCanvasPaneDC::drawingSize(int &width, int &height)
{
    width = pane_ && pane_->widget_ ? pane_->widget_->backing.width() : 0;
    height = pane_ && pane_->widget_ ? pane_->widget_->backing.height() : 0;
}

int vCanvasPaneDC::GetPhysWidth()
{
    QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->size().width() : 0;
}

int vCanvasPaneDC::GetPhysHeight()
{
    QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->size().height() : 0;
}

void vCanvasPaneDC::CopyFromMemoryDC(vMemoryDC *mem, int destX, int destY, int srcX, int srcY, int w, int h)
{
    if (!mem)
        return;
    const QImage &src = mem->image();
    // A width or height of 0 or less means up to the source's edge: a source 200 wide with srcX 50
    // gives 150. A start beyond the edge leaves nothing to copy and ends below.
    if (w <= 0)
        w = src.width() - srcX;
    if (h <= 0)
        h = src.height() - srcY;
    if (w <= 0 || h <= 0)
        return;
    if (QPainter *p = beginPaint()) {
        p->drawImage(QPoint(destX, destY), src, QRect(srcX, srcY, w, h));
        endPaint(p);
    }
}

vCanvasPane::vCanvasPane() : vPane(P_Canvas), dc_(new vCanvasPaneDC(this))
{
    // Created here rather than in attach, so the pane can be drawn on before it belongs to a
    // window.
    widget_ = new vkit::CanvasWidget(this);
}

vCanvasPane::~vCanvasPane()
{
    if (widget_) {
        // Cleared before the widget is retired, so an event that still reaches it does not touch
        // the destroyed pane.
        widget_->owner = nullptr;
        vkit::detail::retire(widget_);
    }
}

QWidget *vCanvasPane::attach(vWindow *win, QMainWindow *)
{
    win_ = win;
    return widget_;
}

QWidget *vCanvasPane::widget() const { return widget_; }

void vCanvasPane::Redraw(int, int, int, int) {}
void vCanvasPane::Resize(int, int) {}
void vCanvasPane::MouseDown(int, int, int) {}
void vCanvasPane::MouseUp(int, int, int) {}
void vCanvasPane::MouseMove(int, int, int) {}
void vCanvasPane::HPage(int, int) {}
void vCanvasPane::VPage(int, int) {}
void vCanvasPane::HScroll(int) {}
void vCanvasPane::VScroll(int) {}

void vCanvasPane::SetWidthHeight(int width, int height)
{
    if (!widget_)
        return;
    widget_->ensureBacking(width, height);
    widget_->setMinimumSize(std::max(width, 1), std::max(height, 1));
    // Only enlarges the widget; a smaller request lowers the minimum size but keeps the current
    // extent.
    widget_->resize(std::max(widget_->width(), width), std::max(widget_->height(), height));
}

int vCanvasPane::GetWidth() const { return widget_ ? widget_->width() : 0; }
int vCanvasPane::GetHeight() const { return widget_ ? widget_->height() : 0; }

// ---------------------------------------------------------------- text grid

vTextCanvasPane::vTextCanvasPane() : vPane(P_TextCanvas)
{
    // Provisional grid until the first resize. lines_ must hold at least rows_ entries at all
    // times, or screenTop would turn negative.
    rows_ = 24;
    cols_ = 80;
    lines_.assign(static_cast<size_t>(rows_), std::string());
    widget_ = new vkit::TextCanvasWidget(this);
}

vTextCanvasPane::~vTextCanvasPane()
{
    if (widget_) {
        widget_->owner = nullptr;
        vkit::detail::retire(widget_);
    }
}

QWidget *vTextCanvasPane::attach(vWindow *win, QMainWindow *)
{
    win_ = win;
    return widget_;
}

QWidget *vTextCanvasPane::widget() const { return widget_; }

// The screen is the last rows_ entries of lines_, and what precedes it is the scroll-back: 30
// lines with 24 rows give 6.
int vTextCanvasPane::screenTop() const
{
    return static_cast<int>(lines_.size()) - rows_;
}

// The row must lie in 0..rows_ - 1. The reference is good only until newLine changes the vector.
std::string &vTextCanvasPane::cell(int row)
{
    return lines_[static_cast<size_t>(screenTop() + row)];
}

void vTextCanvasPane::newLine()
{
    col_ = 0;
    if (row_ + 1 < rows_) {
        ++row_;
        return;
    }
    // On the last row the cursor stays put: the added line moves screenTop down by one, which
    // scrolls the old top row into the scroll-back.
    lines_.emplace_back();
    if (lines_.size() > vkit::kScrollBack + static_cast<size_t>(rows_))
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(lines_.size() - vkit::kScrollBack - rows_));
}

void vTextCanvasPane::ClearToEnd(int row, int col)
{
    row = std::max(0, std::min(row, rows_ - 1));
    // cols_ itself is allowed: it is the position after a full row, where the next character
    // wraps.
    col = std::max(0, std::min(col, cols_));
    std::string &line = cell(row);
    if (static_cast<int>(line.size()) > col)
        line.resize(static_cast<size_t>(col));
    // Rows are emptied, not removed, so the line count and the scroll-back stay as they were.
    for (int r = row + 1; r < rows_; ++r)
        cell(r).clear();
    row_ = row;
    col_ = col;
    if (widget_)
        widget_->syncBar();
}

// A full row breaks at its last blank: the word the cursor is in moves to
// the next row whole, and the blank it broke at is dropped.  Only a word
// that fills the whole row is split.
void vTextCanvasPane::DrawText(const char *text)
{
    if (!text)
        return;
    // Writes one character at the cursor. A row shorter than the cursor column, as after GotoRC,
    // is first padded with blanks; within existing text the character overwrites.
    auto putChar = [this](char c) {
        std::string &line = cell(row_);
        if (static_cast<int>(line.size()) < col_)
            line.append(static_cast<size_t>(col_) - line.size(), ' ');
        if (static_cast<int>(line.size()) == col_)
            line.push_back(c);
        else
            line[static_cast<size_t>(col_)] = c;
        ++col_;
    };
    for (const char *p = text; *p; ++p) {
        if (*p == '\n') {
            newLine();
            continue;
        }
        // Tested before a character is placed, so a row filled exactly to cols_ does not wrap
        // until more text comes.
        if (col_ >= cols_) {
            if (*p == ' ') {
                newLine();
                continue;
            }
            std::string &line = cell(row_);
            const size_t end = std::min(line.size(), static_cast<size_t>(col_));
            const size_t blank = line.find_last_of(' ', end == 0 ? 0 : end - 1);
            std::string word;
            // With 10 columns, "hello worl" followed by 'd' breaks at blank 5: the row keeps
            // "hello", and "worl" moves down to be completed as "world". Without a blank, or with
            // the blank last, nothing moves.
            if (blank != std::string::npos && blank + 1 < end) {
                // Copied out because newLine may reallocate lines_ and leave the reference to this
                // row dangling.
                word = line.substr(blank + 1, end - blank - 1);
                line.erase(blank);
                const size_t kept = line.find_last_not_of(' ');
                line.erase(kept == std::string::npos ? 0 : kept + 1);
            }
            newLine();
            // The word was preceded by a blank in its row, so it is shorter than cols_ and leaves
            // room for the pending character.
            for (char c : word)
                putChar(c);
        }
        putChar(*p);
    }
    // Once for the whole text, since measuring the rows for each character would be costly.
    if (widget_)
        widget_->syncBar();
}

void vTextCanvasPane::GotoRC(int row, int col)
{
    row_ = std::max(0, std::min(row, rows_ - 1));
    col_ = std::max(0, std::min(col, cols_));
}

void vTextCanvasPane::DrawTextCursor(int row, int col)
{
    cursorRow_ = row;
    cursorCol_ = col;
    if (widget_)
        widget_->update();
}

void vTextCanvasPane::SetFont(const vFont &font)
{
    font_ = font;
    FontChanged(font_);
    // With false, a font that gives the same rows and columns keeps the text; otherwise regrid
    // clears it.
    if (widget_ && widget_->isVisible())
        regrid(widget_->width(), widget_->height(), false);
}

void vTextCanvasPane::SetBackground(const vColor &color)
{
    background_ = color;
    if (widget_)
        widget_->update();
}

void vTextCanvasPane::SetPen(const vPen &pen)
{
    pen_ = pen;
    if (widget_)
        widget_->update();
}

void vTextCanvasPane::regrid(int width, int height, bool always)
{
    if (!widget_)
        return;
    // Computed from the widget's area without its scroll bars, not from the arguments: a text
    // height of 366 less two margins of 3, with cells 15 high, gives 24 rows.
    const int rows = std::max(1, (widget_->textHeight() - 2 * vkit::kTextMargin) / widget_->cellHeight());
    const int cols = std::max(1, (widget_->textWidth() - 2 * vkit::kTextMargin) / widget_->cellWidth());
    (void)width;
    (void)height;
    if (!always && rows == rows_ && cols == cols_)
        return;
    rows_ = rows;
    cols_ = cols;
    // Discards the scroll-back as well. The lines must match rows_ before the bars are reset,
    // because a changed bar value runs syncWidth, which reads both.
    lines_.assign(static_cast<size_t>(rows_), std::string());
    row_ = col_ = 0;
    widget_->bar->setRange(0, 0);
    widget_->hbar->setRange(0, 0);
    widget_->update();
    // Called last, so that text the pane draws in reply lands in the finished grid.
    ResizeText(rows_, cols_);
}

std::vector<std::string> vTextCanvasPane::ScreenText() const
{
    std::vector<std::string> out;
    // Reads the newest screen, wherever the user has scrolled to.
    for (int r = 0; r < rows_; ++r)
        out.push_back(lines_[static_cast<size_t>(screenTop() + r)]);
    return out;
}

void vTextCanvasPane::HPage(int, int) {}
void vTextCanvasPane::VPage(int, int) {}
void vTextCanvasPane::HScroll(int) {}
void vTextCanvasPane::VScroll(int) {}
void vTextCanvasPane::FontChanged(const vFont &) {}

void vTextCanvasPane::Redraw(int x, int y, int width, int height)
{
    // Only schedules a repaint; paintEvent takes the text from lines_.
    if (widget_)
        widget_->update(x, y, width, height);
}

void vTextCanvasPane::ResizeText(int, int) {}
void vTextCanvasPane::TextMouseDown(int, int, int) {}
void vTextCanvasPane::TextMouseUp(int, int, int) {}
void vTextCanvasPane::TextMouseMove(int, int, int) {}
