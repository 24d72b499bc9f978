// The message pane of the main window: its kept text and the report,
// append and reset sequences, and a resize that shows every message again.
#include <gtest/gtest.h>

#include <ravlin/gui/RavlinApp.h>
#include <ravlin/gui/RavlinCmdWindow.h>
#include <ravlin/gui/RavlinTextCanvasPane.h>

#include <vkit/vkit_test.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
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
