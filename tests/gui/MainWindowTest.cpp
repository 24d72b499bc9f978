// The main window right after start: status bar, comment label, size,
// sensitivity and values of every menu item and bar button, the clock, the
// end of the window, and the screenshot build/screenshots/main_window.png.
#include <gtest/gtest.h>

#include <ravlin/gui/RavlinApp.h>
#include <ravlin/gui/RavlinCmdWindow.h>
#include <ravlin/gui/RavlinTextCanvasPane.h>
#include <ravlin/gui/RavlinTimer.h>

#include <vkit/vkit_test.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

using vkit::test::Harness;
using vkit::test::Where;

namespace {

// A main window that counts its own destruction.
struct CountingWindow : RavlinCmdWindow {
    // The counter belongs to the test, so it can still be read when the window is gone.
    explicit CountingWindow(int *destroyed) : RavlinCmdWindow(RAVLIN_APP_NAME, 700, 480), destroyed_(destroyed) {}
    ~CountingWindow() override { ++*destroyed_; }
    QWidget *paneWidget() const { return Text_Pane->widget(); }
    int *destroyed_;
};

// The application object and its main window as AppMain opens it, under
// the test harness with a frozen clock (15:04:05 on 2026-12-17).
struct MainWindow {
    RavlinApp app{RAVLIN_APP_NAME};
    std::unique_ptr<Harness> h;
    RavlinCmdWindow *win = nullptr;

    MainWindow()
    {
        h = std::make_unique<Harness>();
        // The clock is set before the window opens, since the status bar shows the time from the
        // start: 15:04:05 reads 03:04:05 PM.
        h->setClock(2026, 12, 17, 15, 4, 5);
        // Given nullptr, NewAppWin makes the window itself. The application owns it, so win stays
        // a plain pointer.
        win = static_cast<RavlinCmdWindow *>(app.NewAppWin(nullptr, RAVLIN_APP_NAME, 450, 250, nullptr));
    }
};

} // namespace

TEST(RavlinMainWindow, StatusBarLabelAndSizeAfterStart)
{
    MainWindow m;
    ASSERT_NE(m.win, nullptr);
    EXPECT_EQ(m.app.MainWindow(), m.win);
    EXPECT_STREQ(m.win->name(), "Vadozu Rirozi V Avo");
    EXPECT_EQ(m.h->statusText(*m.win, 113), "Vadozu Rirozi V Avo");
    EXPECT_EQ(m.h->statusText(*m.win, 114), "03:04:05 PM  17 Dec 2026");
    // The text is padded to 26 characters, 5 letters and 21 blanks.
    EXPECT_EQ(m.h->statusText(*m.win, 115), "Ready" + std::string(21, ' '));
    EXPECT_EQ(m.h->text(*m.win, 116), "");
    // The window keeps its own size of 700 x 480; the 450 and 250 handed to NewAppWin do not set
    // it.
    EXPECT_EQ(m.win->qwidget()->size(), QSize(700, 480));
    EXPECT_TRUE(m.win->qwidget()->isVisible());
    EXPECT_EQ(m.win->Screen_Width, m.app.DefaultWidth());
    EXPECT_EQ(m.win->Screen_Height, m.app.DefaultHeight());
    EXPECT_GT(m.win->Screen_Width, 0);
    // The project state is the reset one.
    EXPECT_STREQ(m.win->Source_Models, "000");
    EXPECT_STREQ(m.win->Project_File_Path, "");
    EXPECT_EQ(m.win->Polarity_Data_Sources, 1);
    EXPECT_EQ(m.win->Double_Records, 0);
    EXPECT_EQ(m.win->Record_List.count(), 0);
    EXPECT_EQ(m.win->Database, nullptr);
    EXPECT_EQ(m.win->Project, nullptr);
}

TEST(RavlinMainWindow, OnlyNewOpenAndExitAreAvailableAtStart)
{
    MainWindow m;
    struct Item {
        ItemVal id;
        bool inMenu, onBar;
        bool sensitive;
        int value;   // of the bar button; -1 not checked
    };
    // The unavailable bar buttons are expected to have the value 1, the available ones 0 where it
    // is checked. Item 32104 is in the menu alone, while 117 and 80 are on the bar alone.
    const Item items[] = {
        {32100, true, true, true, 0},   {32101, true, true, true, 0},  {32103, true, true, false, 1},
        {32104, true, false, false, -1}, {32108, true, true, true, -1}, {111, true, true, false, 1},
        {103, true, true, false, 1},     {104, true, true, false, 1},   {102, true, true, false, 1},
        {107, true, true, false, 1},     {106, true, true, false, 1},   {150, true, true, false, 1},
        {170, true, true, false, 1},     {145, true, true, false, 1},   {117, false, true, false, 1},
        {80, false, true, true, -1},
    };
    for (const Item &it : items) {
        SCOPED_TRACE(it.id);
        if (it.inMenu) {
            // Where::Menu picks the menu item; the same id on the bar is a separate control whose
            // state is checked below.
            EXPECT_EQ(m.h->isSensitive(*m.win, it.id, Where::Menu), it.sensitive);
        }
        if (it.onBar) {
            EXPECT_FALSE(m.h->isHidden(*m.win, it.id));
            EXPECT_EQ(m.h->isSensitive(*m.win, it.id), it.sensitive);
            if (it.value >= 0) {
                EXPECT_EQ(m.h->value(*m.win, it.id), it.value);
            }
        }
    }
    EXPECT_EQ(m.h->text(*m.win, 117), "Set");
    EXPECT_TRUE(m.h->overlaps(*m.win).empty());
}

TEST(RavlinMainWindow, ClockTickWritesTimeAndDate)
{
    MainWindow m;
    // Midnight and a one-digit day are the edge cases: hour 0 reads 12 AM and day 2 reads 02.
    m.h->setClock(2027, 1, 2, 0, 7, 59);
    RavlinTimer clock(m.win);
    // The tick is called directly, so the test does not have to wait for the timer to fire.
    clock.TimerTick();
    EXPECT_EQ(m.h->statusText(*m.win, 114), "12:07:59 AM  02 Jan 2027");
}

TEST(RavlinMainWindow, ScreenshotShowsMenusBarsPaneAndStatus)
{
    MainWindow m;
    m.win->Report("Info: 6 Records in synthetic.wfdisc and 3 stations \n");
    m.win->Append_Report("Stations 3:\n'KIEV' 'OBN' 'ARU'\n");
    const std::string path = std::string(RAVLIN_SCREENSHOT_DIR) + "/main_window.png";
    // Pending layout and paint events are handled first, or the picture could miss the reports
    // just written.
    QApplication::processEvents();
    // This checks that the picture was made; its content is not compared with anything.
    ASSERT_TRUE(m.h->screenshot(*m.win, path));
}

// A window that never opened a project: Exit destroys it once, its widgets
// go with it, and the application object's end deletes nothing more.
TEST(RavlinMainWindow, ExitDestroysTheWindowOnce)
{
    int destroyed = 0;
    // A QPointer turns null when its widget is deleted, so it can still be asked after the window
    // is gone.
    QPointer<QWidget> top, icon, viewInfo, comment, pane;
    {
        RavlinApp app(RAVLIN_APP_NAME);
        {
            Harness h;
            // The test must not delete this window: the application takes it over in NewAppWin and
            // destroys it in Exit.
            auto *win = new CountingWindow(&destroyed);
            ASSERT_EQ(app.NewAppWin(win, "", 450, 250, nullptr), win);
            EXPECT_EQ(app.MainWindow(), win);
            top = win->qwidget();
            icon = vkit::test::widget(*win, 80);
            viewInfo = vkit::test::widget(*win, 150);
            comment = vkit::test::widget(*win, 116);
            pane = win->paneWidget();
            // Without this check the null tests at the end would also pass for widgets that never
            // existed.
            ASSERT_TRUE(top && icon && viewInfo && comment && pane);
            app.Exit();
            EXPECT_EQ(destroyed, 1);
            EXPECT_EQ(app.MainWindow(), nullptr);
            EXPECT_EQ(app.windowCount(), 0);
        }
        EXPECT_TRUE(app.exitRequested());
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(top.isNull());
    EXPECT_TRUE(icon.isNull());
    EXPECT_TRUE(viewInfo.isNull());
    EXPECT_TRUE(comment.isNull());
    EXPECT_TRUE(pane.isNull());
}

TEST(RavlinMainWindow, ClosingTheMainWindowEndsTheProgram)
{
    int destroyed = 0;
    {
        RavlinApp app(RAVLIN_APP_NAME);
        Harness h;
        auto *win = new CountingWindow(&destroyed);
        app.NewAppWin(win, RAVLIN_APP_NAME, 450, 250, nullptr);
        const unsigned int saved = DebugState;
        // This mask lets the application's traces through. The full comparison below then shows
        // CloseAppWin running before Exit, with no other trace between them.
        DebugState = 0x410;
        testing::internal::CaptureStderr();
        win->qwidget()->close();   // the window manager's close button
        const std::string trace = testing::internal::GetCapturedStderr();
        DebugState = saved;
        EXPECT_EQ(trace, "RavlinApp::CloseAppWin()\nRavlinApp::Exit()\n");
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(app.MainWindow(), nullptr);
        EXPECT_TRUE(app.exitRequested());
        // With no project open, closing the window asks the user nothing.
        EXPECT_TRUE(h.questions().empty());
    }
    EXPECT_EQ(destroyed, 1);
}

// A window still open when the application object ends is destroyed by it.
TEST(RavlinMainWindow, ApplicationEndDestroysAnOpenWindowOnce)
{
    int destroyed = 0;
    {
        RavlinApp app(RAVLIN_APP_NAME);
        Harness h;
        // Exit is not called, so the window is left to the destructor of app at the end of the
        // block; the count is read after that.
        app.NewAppWin(new CountingWindow(&destroyed), RAVLIN_APP_NAME, 450, 250, nullptr);
    }
    EXPECT_EQ(destroyed, 1);
}
