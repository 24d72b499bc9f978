// Several command windows at once: a window closed from its own command
// handler, Exit from a menu command, and the sizes a window opens at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "TestDialogs.h"
#include "vkit/vkit_test.h"

using vkit::test::Harness;

namespace {

const ItemVal closeId = 90;

vMenu fileMenu[] = {
    {"E&xit", M_Exit, isSens, nullptr, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0},
};
vMenu menuBar[] = {
    {"&File", M_File, isSens, nullptr, 0, fileMenu, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0},
};

char rowA[] = "first row", rowB[] = "second row", rowC[] = "third row";
char *rows[] = {rowA, rowB, rowC, nullptr};

// What a window leaves behind: its destructions and what its handler saw
// of itself after closing it.
struct Record {
    int deaths = 0;
    bool aliveAfterClose = false;
    int commandsAfterClose = -1;
};

// A window that owns its panes, counts its destructions and closes itself
// (or the whole application) from its own command handler.
class CountingWindow : public vCmdWindow {
public:
    CountingWindow(const char *name, Record &record) : vCmdWindow(name), record_(record), nameAtStart_(name)
    {
        bar_[0] = {C_Button, closeId, 0, "Close", nullptr, 0, isSens, 0, 0, 0, 0, nullptr};
        bar_[1] = {C_List, 300, 0, "", rows, 0, isSens, 0, closeId, 0, 4, nullptr};
        bar_[2] = {C_Button, 91, 0, "Right", nullptr, 0, isSens, 0, 300, 0, 0, nullptr};
        bar_[3] = endOfList();
        menu_ = std::make_unique<vMenuPane>(menuBar);
        pane_ = std::make_unique<vCommandPane>(bar_);
        AddPane(menu_.get());
        AddPane(pane_.get());
    }
    ~CountingWindow() override { ++record_.deaths; }

    int WindowCommand(ItemVal id, ItemVal val, CmdType type) override
    {
        if (id == closeId || id == M_Exit) {
            if (id == closeId)
                theApp->CloseAppWin(this);
            else
                theApp->Exit();
            // The object must still be whole here.
            record_.aliveAfterClose = record_.deaths == 0 && name() == nameAtStart_;
            record_.commandsAfterClose = static_cast<int>(handled_.size());
            return 1;
        }
        handled_.push_back(id);
        return vCmdWindow::WindowCommand(id, val, type);
    }

private:
    Record &record_;
    std::string nameAtStart_;
    CommandObject bar_[4];
    std::unique_ptr<vMenuPane> menu_;
    std::unique_ptr<vCommandPane> pane_;
    std::vector<ItemVal> handled_;
};

} // namespace

TEST(VkitMultiWindow, WindowClosedFromItsOwnCommandIsDeletedAfterTheHandler)
{
    Harness h;
    vApp app("Two windows", 1, 0, 0);
    Record mainRec, secondRec;
    auto *mainWin = new CountingWindow("main", mainRec);
    app.NewAppWin(mainWin, "main", 600, 300);
    auto *second = new CountingWindow("second", secondRec);
    EXPECT_EQ(app.NewAppWin(second, "second", 400, 200), second);
    ASSERT_EQ(app.windowCount(), 2);

    // A list choice first, then the close: the handler reads its own
    // members after CloseAppWin.
    h.select(*second, 300, 2);
    QPointer<QWidget> secondWidget = second->qwidget();
    h.press(*second, closeId);
    EXPECT_TRUE(secondRec.aliveAfterClose);
    EXPECT_EQ(secondRec.commandsAfterClose, 1);
    // Gone once the handler returned, and only that window.
    EXPECT_EQ(secondRec.deaths, 1);
    EXPECT_TRUE(secondWidget.isNull());   // its widgets went too
    EXPECT_EQ(mainRec.deaths, 0);
    EXPECT_EQ(app.windowCount(), 1);
    EXPECT_FALSE(app.exitRequested());
    EXPECT_TRUE(mainWin->qwidget()->isVisible());

    // Exit from the main window's menu: its handler too runs to its end,
    // then every window is gone exactly once.
    h.menu(*mainWin, M_Exit);
    EXPECT_TRUE(mainRec.aliveAfterClose);
    EXPECT_EQ(mainRec.deaths, 1);
    EXPECT_EQ(secondRec.deaths, 1);
    EXPECT_EQ(app.windowCount(), 0);
    EXPECT_TRUE(app.exitRequested());
}

TEST(VkitMultiWindow, ExitOutsideACommandDeletesAtOnce)
{
    Harness h;
    vApp app("Direct", 1, 0, 0);
    Record a, b;
    app.NewAppWin(new CountingWindow("a", a), "a", 300, 200);
    app.NewAppWin(new CountingWindow("b", b), "b", 300, 200);
    app.Exit();
    EXPECT_EQ(a.deaths, 1);
    EXPECT_EQ(b.deaths, 1);
    app.Exit();   // nothing left: nothing deleted twice
    EXPECT_EQ(a.deaths + b.deaths, 2);
}

TEST(VkitMultiWindow, SmallRequestedSizeGrowsToFitThePanes)
{
    Harness h;
    vApp app("Sizes", 1, 0, 0);
    Record small, chartRec;
    auto *win = new CountingWindow("small", small);
    app.NewAppWin(win, "small", 560, 20);
    QApplication::processEvents();
    QWidget *top = win->qwidget();
    EXPECT_GE(top->width(), 560);
    // Every control of the command pane lies inside the window.
    for (ItemVal id : {closeId, ItemVal(300), ItemVal(91)}) {
        const QRect r = h.geometry(*win, id);
        SCOPED_TRACE(id);
        EXPECT_FALSE(r.isEmpty());
        EXPECT_LE(r.bottom(), top->height());
        EXPECT_LE(r.right(), top->width());
    }
    EXPECT_GT(top->height(), 20);
    EXPECT_TRUE(h.screenshot(*win, std::string(VKIT_SCREENSHOT_DIR) + "/vkit_small_window.png"));

    // A window asked for at the screen's size opens at that size.
    auto *chart = new CountingWindow("chart", chartRec);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    app.NewAppWin(chart, "chart", screen.width(), screen.height());
    QApplication::processEvents();
    EXPECT_EQ(chart->qwidget()->size(), screen);
    app.Exit();
    EXPECT_EQ(small.deaths + chartRec.deaths, 2);
}
