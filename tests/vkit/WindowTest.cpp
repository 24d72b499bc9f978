// Command windows: panes, window-wide SetValue/SetString, menus and the
// status bar.
#include <gtest/gtest.h>

#include <QWidget>

#include "TestDialogs.h"
#include "vkit/vkit_test.h"

using vkit::test::Harness;
using vkit::test::Where;

namespace {

// M_Save starts insensitive, like the bar button with the same id, so
// MenuItemAndBarButtonShareAnId can watch both change together.
vMenu fileMenu[] = {
    {"&New", M_New, isSens, nullptr, 0, nullptr, 0},
    {"&Save", M_Save, notSens, nullptr, 0, nullptr, 0},
    {"-", M_Line, notSens, nullptr, 0, nullptr, 0},
    {"E&xit", M_Exit, isSens, nullptr, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0},
};
vMenu menuBar[] = {
    {"&File", M_File, isSens, nullptr, 0, fileMenu, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0},
};

// Writable arrays rather than literals, because ValueKinds changes a letter in place. The null
// pointer ends each list.
char oldA[] = "old one", oldB[] = "old two";
char *oldList[] = {oldA, oldB, nullptr};
char newA[] = "new one", newB[] = "new two", newC[] = "new three";
char *newList[] = {newA, newB, newC, nullptr};

vStatus statusBar[] = {
    {"Program", 113, CA_NoBorder, isSens, 0},
    {"Ready                     ", 115, CA_NoBorder, isSens, 0},
    {nullptr, 0, 0, 0, 0},
};

} // namespace

// Builds a shown window with a menu, two command panes and a status bar for each test. The fixture
// owns the window and the panes; AddPane does not take them over, so TearDown deletes each one.
class VkitWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // Starts pressed (value 1) and insensitive, and shares its id with the Save menu item.
        bar1_[0] = {C_ToggleIconButton, M_Save, 1, "Save", nullptr, 0, notSens, 0, 0, 0, 0, "Save"};
        bar1_[1] = {C_ToggleButton, 117, 0, "Set", nullptr, 0, isSens, 0, M_Save, 0, 0, nullptr};
        bar1_[2] = endOfList();
        // The label 11 and the list 300 name frame 10 as their container, so hiding 10 hides both.
        // The boxed label 2020 stands outside, to the right of the frame.
        bar2_[0] = {C_Frame, 10, 0, "", nullptr, 0, isSens, 0, 0, 0, 0, nullptr};
        bar2_[1] = {C_Label, 11, 0, "In the frame", nullptr, 0, isSens, 10, 0, 0, 0, nullptr};
        bar2_[2] = {C_List, 300, 0, "", oldList, 0, isSens, 10, 0, 11, 4, nullptr};
        bar2_[3] = {C_BoxedLabel, 2020, 0, "", nullptr, 0, isSens, 0, 10, 0, 15, nullptr};
        bar2_[4] = endOfList();
        win_ = new RecordingWindow("Test window", 600, 300);
        menu_ = new vMenuPane(menuBar);
        pane1_ = new vCommandPane(bar1_);
        pane2_ = new vCommandPane(bar2_);
        status_ = new vStatusPane(statusBar);
        win_->AddPane(menu_);
        win_->AddPane(pane1_);
        win_->AddPane(pane2_);
        win_->AddPane(status_);
        win_->ShowWindow();
    }
    void TearDown() override
    {
        // Panes first, as the programs' window destructors do.
        delete menu_;
        delete pane1_;
        delete pane2_;
        delete status_;
        delete win_;
    }

    Harness h_;
    CommandObject bar1_[3];
    // Must live as long as its pane: the toolkit reads the table again later, as ValueKinds shows
    // by swapping the itemList of row 2.
    CommandObject bar2_[5];
    RecordingWindow *win_ = nullptr;
    vMenuPane *menu_ = nullptr;
    vCommandPane *pane1_ = nullptr;
    vCommandPane *pane2_ = nullptr;
    vStatusPane *status_ = nullptr;
};

TEST_F(VkitWindow, MenuItemAndBarButtonShareAnId)
{
    EXPECT_FALSE(h_.isSensitive(*win_, M_Save, Where::Button));
    EXPECT_FALSE(h_.isSensitive(*win_, M_Save, Where::Menu));
    // One call must reach every control with this id, in the menu as well as in the bar.
    win_->SetValue(M_Save, 1, Sensitive);
    EXPECT_TRUE(h_.isSensitive(*win_, M_Save, Where::Button));
    EXPECT_TRUE(h_.isSensitive(*win_, M_Save, Where::Menu));
    h_.menu(*win_, M_Save);
    h_.press(*win_, M_Save);
    ASSERT_EQ(win_->commands.size(), 2u);
    // A menu item sends its own id as the value, while a toggle sends its new state.
    EXPECT_EQ(win_->commands[0], std::make_tuple(M_Save, M_Save, C_Menu));
    // the toggle started pressed (value 1): the click releases it
    EXPECT_EQ(win_->commands[1], std::make_tuple(M_Save, 0, C_ToggleIconButton));
}

TEST_F(VkitWindow, ValueKinds)
{
    win_->SetValue(117, 1, Value);
    EXPECT_EQ(h_.value(*win_, 117), 1);
    win_->SetValue(117, 0, Value);
    EXPECT_EQ(h_.value(*win_, 117), 0);

    // Only the frame is named; the controls inside it must follow.
    win_->SetValue(10, 1, Hidden);
    EXPECT_TRUE(h_.isHidden(*win_, 11));
    EXPECT_TRUE(h_.isHidden(*win_, 300));
    win_->SetValue(10, 0, Hidden);
    EXPECT_FALSE(h_.isHidden(*win_, 300));

    // ChangeList: the program rewrote the texts of the same array.
    oldA[0] = 'O';
    // With ChangeList the value is the row to select after the texts are read again: 1 selects
    // "old two".
    win_->SetValue(300, 1, ChangeList);
    EXPECT_EQ(h_.items(*win_, 300), (std::vector<std::string>{"Old one", "old two"}));
    EXPECT_EQ(h_.value(*win_, 300), 1);
    // The array is static and shared by the tests of this fixture, so the old text is put back.
    oldA[0] = 'o';

    // Menu items take check marks.
    win_->SetValue(M_New, 1, Checked);
    EXPECT_EQ(h_.value(*win_, M_New), 1);
    win_->SetValue(M_New, 0, Checked);
    EXPECT_EQ(h_.value(*win_, M_New), 0);

    // The new array goes into the table first, because SetValue carries only the selection: 2
    // selects "new three".
    bar2_[2].itemList = newList;
    win_->SetValue(300, 2, ChangeListPtr);
    EXPECT_EQ(h_.items(*win_, 300), (std::vector<std::string>{"new one", "new two", "new three"}));
    EXPECT_EQ(h_.value(*win_, 300), 2);
    // -1 clears the selection, and the list then reports -1.
    win_->SetValue(300, -1, Value);
    EXPECT_EQ(h_.value(*win_, 300), -1);

    // ids without a control: nothing happens
    win_->SetValue(118, 1, Sensitive);
    win_->SetValue(180, 0, Value);
    win_->SetString(4711, "nothing");
    EXPECT_EQ(h_.value(*win_, 4711), 0);
    char buf[8] = "x";
    // The "x" must be overwritten: an unknown id gives an empty string and length 0.
    EXPECT_EQ(win_->GetTextIn(4711, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    // Changes made by the program are not reported as commands; only user actions reach
    // WindowCommand.
    EXPECT_TRUE(win_->commands.empty());
    // Hiding, showing and refilling controls must leave a layout in which none cover each other.
    EXPECT_EQ(h_.overlaps(*win_), noOverlaps());
}

TEST_F(VkitWindow, StringsReachLabelsStatusFieldsAndMenus)
{
    EXPECT_EQ(h_.statusText(*win_, 115), "Ready                     ");
    // SetString is called on the window with just an id; it finds the field or label in whichever
    // pane holds it.
    win_->SetString(115, "Working");
    EXPECT_EQ(h_.statusText(*win_, 115), "Working");
    win_->SetString(2020, "3 Stations");
    EXPECT_EQ(h_.text(*win_, 2020), "3 Stations");
    win_->SetString(M_New, "&Fresh");
    win_->SetTitle("A title");
    EXPECT_EQ(win_->qwidget()->windowTitle().toStdString(), "A title");
}

// The reverse of the fixture's TearDown order. These tests need no fixture and have a suite name
// of their own, since GoogleTest does not allow TEST and TEST_F in one suite.
TEST(VkitWindowOrder, WindowFirstThenPanesDeletesOnce)
{
    Harness h;
    CommandObject bar[] = {
        {C_Button, 1, 1, "Button", nullptr, 0, isSens, 0, 0, 0, 0, nullptr},
        endOfList(),
    };
    auto *win = new RecordingWindow("Order", 200, 100);
    auto *pane = new vCommandPane(bar);
    win->AddPane(pane);
    // Takes the pane's widgets along, but not the pane object, which still belongs to the test.
    delete win;
    delete pane;   // the pane finds its widgets already gone
    SUCCEED();
}

TEST(VkitWindowOrder, WindowDeletedByTheProgramLeavesTheRegistry)
{
    Harness h;
    vApp app("registry");
    auto *a = new RecordingWindow("a", 100, 50);
    auto *b = new RecordingWindow("b", 100, 50);
    app.NewAppWin(a, "a", 100, 50);
    app.NewAppWin(b, "b", 100, 50);
    EXPECT_EQ(app.windowCount(), 2);
    // The window must take itself off the application's list when deleted directly; otherwise Exit
    // below would delete it a second time.
    delete a;
    EXPECT_EQ(app.windowCount(), 1);
    app.Exit();   // deletes b only
    EXPECT_EQ(app.windowCount(), 0);
}
