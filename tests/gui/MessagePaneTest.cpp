// The message pane of the main window: its kept text and the report,
// append and reset sequences, and a resize that shows every message again.
#include <gtest/gtest.h>

#include <ravlin/gui/RavlinApp.h>
#include <ravlin/gui/RavlinCmdWindow.h>
#include <ravlin/gui/RavlinTextCanvasPane.h>

#include <vkit/vkit_test.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <string>
#include <vector>

namespace {

// The main window with its pane within reach.
struct PaneWindow : RavlinCmdWindow {
    PaneWindow() : RavlinCmdWindow(RAVLIN_APP_NAME, 700, 480) {}
    RavlinTextCanvasPane &pane() { return *Text_Pane; }
};

struct Fixture {
    RavlinApp app{RAVLIN_APP_NAME};
    vkit::test::Harness h;
    PaneWindow *win = new PaneWindow();
    Fixture()
    {
        app.NewAppWin(win, RAVLIN_APP_NAME, 450, 250, nullptr);
        QApplication::processEvents();
    }
};

// The non-empty rows of the visible grid.
std::vector<std::string> Shown(const RavlinTextCanvasPane &pane)
{
    std::vector<std::string> rows;
    for (const std::string &r : pane.ScreenText())
        if (!r.empty())
            rows.push_back(r);
    return rows;
}

} // namespace

TEST(RavlinMessagePane, KeptTextCopiesAndAppends)
{
    Fixture f;
    RavlinTextCanvasPane &pane = f.win->pane();
    EXPECT_STREQ(pane.Get_TextOut(), "");
    std::string source = "Info: first\n";
    pane.Set_TextOut(source.c_str());
    source[0] = 'X';   // the pane holds its own copy
    pane.Cat_TextOut("Error: second\n");
    EXPECT_STREQ(pane.Get_TextOut(), "Info: first\nError: second\n");
    pane.Set_TextOut("");
    EXPECT_STREQ(pane.Get_TextOut(), "");
}

TEST(RavlinMessagePane, AppendToAnEmptyPaneShowsExactlyThatText)
{
    Fixture f;
    RavlinTextCanvasPane &pane = f.win->pane();
    EXPECT_TRUE(Shown(pane).empty());
    f.win->Append_Report("Info: 12 Records in w.wfdisc\n");
    EXPECT_STREQ(pane.Get_TextOut(), "Info: 12 Records in w.wfdisc\n");
    EXPECT_EQ(Shown(pane), (std::vector<std::string>{"Info: 12 Records in w.wfdisc"}));
    f.win->Append_Report("Warning: two\n");
    EXPECT_EQ(Shown(pane), (std::vector<std::string>{"Info: 12 Records in w.wfdisc", "Warning: two"}));
}

TEST(RavlinMessagePane, ResetThenReportKeepsOnlyThatMessage)
{
    Fixture f;
    RavlinTextCanvasPane &pane = f.win->pane();
    f.win->Report("Error: old one\n");
    f.win->Append_Report("Error: old two\n");
    f.win->Reset_Report();
    EXPECT_STREQ(pane.Get_TextOut(), "");
    EXPECT_TRUE(Shown(pane).empty());
    f.win->Report("Info: new\n");
    EXPECT_STREQ(pane.Get_TextOut(), "Info: new\n");
    EXPECT_EQ(Shown(pane), (std::vector<std::string>{"Info: new"}));
}

// Each report shows only its own text; the kept text holds all, and a
// resize shows all three.
TEST(RavlinMessagePane, ResizeAfterThreeReportsShowsAllOfThem)
{
    Fixture f;
    RavlinTextCanvasPane &pane = f.win->pane();
    f.win->Report("Info: one\n");
    f.win->Report("Warning: two\n");
    f.win->Report("Error: three\n");
    EXPECT_EQ(Shown(pane), (std::vector<std::string>{"Error: three"}));
    EXPECT_STREQ(pane.Get_TextOut(), "Info: one\nWarning: two\nError: three\n");

    f.win->qwidget()->resize(760, 560);
    QApplication::processEvents();
    EXPECT_EQ(Shown(pane), (std::vector<std::string>{"Info: one", "Warning: two", "Error: three"}));
    EXPECT_STREQ(pane.Get_TextOut(), "Info: one\nWarning: two\nError: three\n");
}

TEST(RavlinMessagePane, MouseEventsAreOnlyTraced)
{
    Fixture f;
    const unsigned int saved = DebugState;
    DebugState = 0x005;
    testing::internal::CaptureStderr();
    f.win->pane().TextMouseDown(1, 2, 1);
    f.win->pane().TextMouseUp(1, 3, 1);
    f.win->pane().TextMouseMove(4, 5, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    DebugState = saved;
    EXPECT_EQ(err, "TextMouseDown(r:1,c:2,btn:1)\nTextMouseUp(r:1,c:3,btn:1)\nTextMouseMove(r:4,c:5,btn:0)\n");
    EXPECT_STREQ(f.win->pane().Get_TextOut(), "");
}

namespace {

// The pane's horizontal scroll bar, null when it has none.
QScrollBar *HorizontalBar(const RavlinTextCanvasPane &pane)
{
    for (QScrollBar *b : pane.widget()->findChildren<QScrollBar *>())
        if (b->orientation() == Qt::Horizontal)
            return b;
    return nullptr;
}

// The right-most column left of limit that holds a pixel other than the
// background, -1 for none.
int RightMostInk(const QImage &img, int limit, int height, QRgb background)
{
    for (int x = limit - 1; x >= 0; --x)
        for (int y = 0; y < height; ++y)
            if (img.pixel(x, y) != background)
                return x;
    return -1;
}

} // namespace

// A path of 200 characters in capitals, wider in the pane's font than its
// columns at the mean width of a character: its rows are wider than the
// pane.  The pane scrolls sideways: at the end of the scroll bar the ends of
// all rows show, with the background after them, and the bar's range is
// what the widest row needs.  Screenshot: screenshots/message_pane_scrolled.png.
TEST(RavlinMessagePane, LineWiderThanThePaneScrollsToItsEnd)
{
    Fixture f;
    RavlinTextCanvasPane &pane = f.win->pane();
    std::string path = "/DATA/QUAKE";
    for (int i = 0; path.size() < 200; ++i)
        path += "/WMKELVO" + std::to_string(i);
    path.resize(200);
    f.win->Report(("Error: cannot open\n" + path + "\n").c_str());
    QApplication::processEvents();

    QWidget *w = pane.widget();
    QScrollBar *bar = HorizontalBar(pane);
    ASSERT_NE(bar, nullptr) << "no horizontal scroll bar";
    EXPECT_TRUE(bar->isVisible());
    QScrollBar *vertical = nullptr;
    for (QScrollBar *b : w->findChildren<QScrollBar *>())
        if (b->orientation() == Qt::Vertical)
            vertical = b;
    ASSERT_NE(vertical, nullptr);
    // The text area: left of the vertical bar, above the horizontal one.
    const int textWidth = vertical->x(), textHeight = bar->y();
    ASSERT_GT(textWidth, 100);
    ASSERT_GT(textHeight, 40);

    // The rows of the path are wider than the text area (the fault's
    // condition), in the font the main window gives the pane.
    const QFontMetrics fm(vFont(vfSansSerif, 14, vNormal, vBold).qfont());
    int widest = 0;
    for (const std::string &row : pane.ScreenText())
        widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(row)));
    ASSERT_GT(widest, textWidth);
    const QRgb background = qRgb(255, 245, 238);
    const QImage atStart = w->grab().toImage();
    ASSERT_EQ(atStart.pixel(1, 1), background);
    const int inkAtStart = RightMostInk(atStart, textWidth, textHeight, background);
    ASSERT_GE(inkAtStart, textWidth - 3) << "the rows fit the pane; nothing to scroll";

    // The bar reaches over the widest row; at its end every row ends inside
    // the text area.
    EXPECT_GE(bar->maximum() + textWidth, widest);
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    const QImage atEnd = w->grab().toImage();
    const int inkAtEnd = RightMostInk(atEnd, textWidth, textHeight, background);
    EXPECT_GE(inkAtEnd, 0);
    EXPECT_LT(inkAtEnd, textWidth - 2) << "the end of the widest row is not shown";
    EXPECT_TRUE(atEnd.save(RAVLIN_SCREENSHOT_DIR "/message_pane_scrolled.png"));

    // Back at the start the first characters show again at the left.
    bar->setValue(0);
    QApplication::processEvents();
    EXPECT_EQ(w->grab().toImage(), atStart);
}

namespace {

// Capitals and digits only: no ink below the base line, so that the ink of
// two rows one above the other never touches.
std::string CapitalRow(size_t length, int seed)
{
    const std::string letters = "WMKELVOHN0123456789";
    std::string row;
    for (size_t i = 0; row.size() < length; ++i)
        row += letters[(i + static_cast<size_t>(seed)) % letters.size()];
    return row;
}

// The bands of rows (first and last y) in which the image holds a pixel
// other than the background between x0 and x1, from y0 up to y1.
std::vector<std::pair<int, int>> InkBands(const QImage &img, int x0, int x1, int y0, int y1, QRgb background)
{
    std::vector<std::pair<int, int>> bands;
    bool inBand = false;
    for (int y = y0; y < y1; ++y) {
        bool ink = false;
        for (int x = x0; x < x1 && !ink; ++x)
            ink = img.pixel(x, y) != background;
        if (ink && !inBand)
            bands.emplace_back(y, y);
        if (ink)
            bands.back().second = y;
        inBand = ink;
    }
    return bands;
}

// The two scroll bars of the pane; the text area lies left of the vertical
// and above the horizontal one.
struct Bars {
    QScrollBar *vertical = nullptr, *horizontal = nullptr;
    explicit Bars(const RavlinTextCanvasPane &pane)
    {
        for (QScrollBar *b : pane.widget()->findChildren<QScrollBar *>())
            (b->orientation() == Qt::Vertical ? vertical : horizontal) = b;
    }
};

// The row and column the pane is told of for a press of the left button at
// (x, y) of its widget.
std::pair<int, int> PressedCell(QWidget *w, int x, int y)
{
    const unsigned int saved = DebugState;
    DebugState = 0x005;
    testing::internal::CaptureStderr();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, y), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    const std::string err = testing::internal::GetCapturedStderr();
    DebugState = saved;
    int row = -1, col = -1, button = -1;
    if (std::sscanf(err.c_str(), "TextMouseDown(r:%d,c:%d,btn:%d)", &row, &col, &button) != 3)
        ADD_FAILURE() << "no press traced: " << err;
    return {row, col};
}

const QRgb kPaneBackground = qRgb(255, 245, 238);

} // namespace

// After a sideways scroll to the end of the widest row, a press on the ink
// of a row names that row of the grid (the rows that show ink, top down, are
// the rows of the grid that reach past the scroll), and a press on a point
// of the text names the same cell as a press on that point before the
// scroll, found where the image shows it.
TEST(RavlinMessagePane, PressAfterASidewaysScrollPicksTheRowUnderThePointer)
{
    Fixture f;
    RavlinTextCanvasPane &pane = f.win->pane();
    const size_t cols = static_cast<size_t>(pane.GetCols());
    const std::string text = CapitalRow(cols, 0) + "\n\n" + CapitalRow(cols, 5) + "\nOK\n" + CapitalRow(cols, 9) +
                             "\n" + CapitalRow(cols, 3) + "\n";
    f.win->Report(text.c_str());
    QApplication::processEvents();
    QWidget *w = pane.widget();
    const Bars bars(pane);
    ASSERT_NE(bars.vertical, nullptr);
    ASSERT_NE(bars.horizontal, nullptr);
    const int textWidth = bars.vertical->x(), textHeight = bars.horizontal->y();
    const QImage atStart = w->grab().toImage();

    bars.horizontal->setValue(bars.horizontal->maximum());
    QApplication::processEvents();
    const QImage scrolled = w->grab().toImage();
    EXPECT_TRUE(scrolled.save(RAVLIN_SCREENSHOT_DIR "/message_pane_scrolled_rows.png"));

    // How far the text moved, read from the images: the shift that carries
    // the first row's ink at the start onto the scrolled image.
    const std::vector<std::pair<int, int>> startBands = InkBands(atStart, 0, textWidth, 0, textHeight, kPaneBackground);
    ASSERT_FALSE(startBands.empty());
    int shift = -1;
    for (int d = 1; d < textWidth / 2 && shift < 0; ++d) {
        bool same = true;
        for (int y = startBands[0].first; y <= startBands[0].second && same; ++y)
            for (int x = 0; x + d < textWidth && same; ++x)
                same = scrolled.pixel(x, y) == atStart.pixel(x + d, y);
        if (same)
            shift = d;
    }
    ASSERT_GT(shift, 0) << "the rows did not move sideways as a whole";

    // The rows that still show ink: those wider than the shift.
    const QFontMetrics fm(vFont(vfSansSerif, 14, vNormal, vBold).qfont());
    const std::vector<std::string> grid = pane.ScreenText();
    std::vector<int> inked;
    for (size_t r = 0; r < grid.size(); ++r) {
        const int advance = fm.horizontalAdvance(QString::fromStdString(grid[r]));
        if (advance > shift + fm.averageCharWidth())
            inked.push_back(static_cast<int>(r));
        else
            ASSERT_LT(advance, shift) << "row " << r << " ends at the scroll's edge";
    }
    ASSERT_EQ(inked.size(), 4u);
    const std::vector<std::pair<int, int>> bands = InkBands(scrolled, 0, textWidth, 0, textHeight, kPaneBackground);
    ASSERT_EQ(bands.size(), inked.size());
    for (size_t k = 0; k < bands.size(); ++k) {
        SCOPED_TRACE("row " + std::to_string(inked[k]));
        const int y = (bands[k].first + bands[k].second) / 2;
        ASSERT_EQ(w->childAt(textWidth / 2, y), nullptr);
        EXPECT_EQ(PressedCell(w, textWidth / 2, y).first, inked[k]);
    }

    // The same point of the text, left in the scrolled pane and further
    // right before the scroll: the same cell.
    const int x = 4 * fm.averageCharWidth(), y = (bands[0].first + bands[0].second) / 2;
    ASSERT_LT(x + shift, textWidth);
    const std::pair<int, int> after = PressedCell(w, x, y);
    bars.horizontal->setValue(0);
    QApplication::processEvents();
    EXPECT_EQ(PressedCell(w, x + shift, y), after);
}

// Rows wider than the pane, more of them than the pane has rows, the
// newest without a line end so that it takes the last row of the grid:
// after a sideways scroll every row of the grid shows whole in the window,
// the newest as well, above the horizontal scroll bar and clear of
// anything else of the window.  Screenshots:
// screenshots/message_pane_newest_row*.png.
TEST(RavlinMessagePane, NewestRowShowsAboveTheScrollBarAfterASidewaysScroll)
{
    Fixture f;
    RavlinTextCanvasPane &pane = f.win->pane();
    const int rows = pane.GetRows();
    ASSERT_GE(rows, 3);
    const std::string wide = CapitalRow(static_cast<size_t>(pane.GetCols()), 0);
    std::string text;
    for (int i = 0; i < 2 * rows; ++i)
        text += (i ? "\n" : "") + wide;
    f.win->Report(text.c_str());
    QApplication::processEvents();
    const std::vector<std::string> grid = pane.ScreenText();
    ASSERT_EQ(grid.back(), wide) << "the newest row is not the last row of the grid";

    QWidget *w = pane.widget();
    const Bars bars(pane);
    ASSERT_NE(bars.horizontal, nullptr);
    ASSERT_NE(bars.vertical, nullptr);
    ASSERT_GT(bars.horizontal->maximum(), 0) << "the rows fit the pane; nothing to scroll";
    bars.horizontal->setValue(bars.horizontal->maximum() / 2);
    QApplication::processEvents();

    // The window as it is on screen, the pane's text area within it.
    const QImage window = f.win->qwidget()->grab().toImage();
    EXPECT_TRUE(window.save(RAVLIN_SCREENSHOT_DIR "/message_pane_newest_row.png"));
    const QPoint origin = w->mapTo(f.win->qwidget(), QPoint(0, 0));
    const int textWidth = bars.vertical->x(), textHeight = bars.horizontal->y();
    ASSERT_LE(origin.y() + w->height(), window.height());
    const std::vector<std::pair<int, int>> bands = InkBands(window, origin.x(), origin.x() + textWidth, origin.y(),
                                                            origin.y() + textHeight, kPaneBackground);
    ASSERT_EQ(bands.size(), static_cast<size_t>(rows));
    // The same text gives the same picture in every row: the newest is
    // not cut.
    const auto band = [&](const std::pair<int, int> &b) {
        return window.copy(origin.x(), b.first, textWidth, b.second - b.first + 1);
    };
    EXPECT_TRUE(band(bands.back()) == band(bands.front())) << "the newest row is cut";
    // Nothing of the window lies over the newest row.
    const int y = (bands.back().first + bands.back().second) / 2;
    for (int x = origin.x(); x < origin.x() + textWidth; x += 8)
        EXPECT_EQ(f.win->qwidget()->childAt(x, y), w) << x;
}
