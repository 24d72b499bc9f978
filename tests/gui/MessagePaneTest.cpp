// The message pane of the main window: its kept text and the report,
// append and reset sequences, and a resize that shows every message again.
#include <gtest/gtest.h>

#include <ravlin/gui/RavlinApp.h>
#include <ravlin/gui/RavlinCmdWindow.h>
#include <ravlin/gui/RavlinTextCanvasPane.h>

#include <vkit/vkit_test.h>

#include <QApplication>
#include <QWidget>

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
