// Commands come from user actions only, with the (id, value, type) of each
// control type; SetValue and SetString send nothing.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "TestDialogs.h"
#include "vkit/vkit_test.h"

using vkit::test::DialogDriver;
using vkit::test::Harness;
using Cmd = std::tuple<ItemVal, ItemVal, CmdType>;

namespace {

const unsigned char twoColours[] = {1, 255, 0, 0, 0, 0, 255, 0, 1, 0, 1, 0, 1};
vIcon smallIcon(twoColours, 2, 3);

char entryA[] = "alpha", entryB[] = "beta", entryC[] = "gamma";
char *listItems[] = {entryA, entryB, entryC, nullptr};

// The tests rely on the starting states here: toggle 4 and radios 6 and 8 are set, combo box 11
// shows entry 2. Radios 6 and 7 stand outside a frame and 8 and 9 inside frame 50, which makes two
// independent groups. Changing an id, a value or a frame changes the commands expected below.
CommandObject controlsTable[] = {
    {C_Button, 1, 77, "Button", nullptr, 0, isSens, 0, 0, 0, 0, nullptr},
    {C_IconButton, 2, 78, "", &smallIcon, 0, isSens, 0, 1, 0, 0, nullptr},
    {C_ToggleButton, 3, 0, "Toggle", nullptr, 0, isSens, 0, 2, 0, 0, nullptr},
    {C_ToggleIconButton, 4, 1, "", &smallIcon, 0, isSens, 0, 3, 0, 0, nullptr},
    {C_CheckBox, 5, 0, "Check", nullptr, 0, isSens, 0, 0, 1, 0, nullptr},
    {C_RadioButton, 6, 1, "Radio A", nullptr, 0, isSens, 0, 5, 1, 0, nullptr},
    {C_RadioButton, 7, 0, "Radio B", nullptr, 0, isSens, 0, 6, 1, 0, nullptr},
    {C_Frame, 50, 0, "", nullptr, 0, isSens, 0, 0, 5, 0, nullptr},
    {C_RadioButton, 8, 1, "Radio C", nullptr, 0, isSens, 50, 0, 0, 0, nullptr},
    {C_RadioButton, 9, 0, "Radio D", nullptr, 0, isSens, 50, 8, 0, 0, nullptr},
    {C_List, 10, 0, "", listItems, 0, isSens, 0, 50, 5, 3, nullptr},
    {C_ComboBox, 11, 2, "", listItems, 0, isSens, 0, 10, 5, 0, nullptr},
    {C_TextIn, 12, 0, "text", nullptr, 0, isSens, 0, 0, 50, 10, nullptr},
    {C_Button, M_Cancel, M_Cancel, "Cancel", nullptr, 0, isSens, 0, 12, 50, 0, nullptr},
    {C_EndOfList, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr},
};

struct ActionCase {
    const char *name;
    std::function<void(DialogDriver &)> action;
    // Commands in sending order, without the Cancel that closes the dialog.
    std::vector<Cmd> expected;
};

} // namespace

// Runs one user action per case in a new dialog, so every case starts from the states in
// controlsTable. For example, pressing toggle 3 twice gives 1 and then 0, while one press of
// toggle icon 4, which starts set, gives 0.
TEST(VkitCommands, EachControlTypeSendsItsCommand)
{
    const std::vector<ActionCase> cases = {
        {"button", [](DialogDriver &d) { d.press(1); }, {Cmd{1, 77, C_Button}}},
        {"icon button", [](DialogDriver &d) { d.press(2); }, {Cmd{2, 78, C_IconButton}}},
        {"toggle twice", [](DialogDriver &d) { d.press(3); d.press(3); },
         {Cmd{3, 1, C_ToggleButton}, Cmd{3, 0, C_ToggleButton}}},
        {"toggle icon starts pressed", [](DialogDriver &d) { d.press(4); }, {Cmd{4, 0, C_ToggleIconButton}}},
        {"check box", [](DialogDriver &d) { d.press(5); }, {Cmd{5, 1, C_CheckBox}}},
        {"radio clears the set one first", [](DialogDriver &d) { d.press(7); },
         {Cmd{6, 0, C_RadioButton}, Cmd{7, 1, C_RadioButton}}},
        {"radio already set sends nothing", [](DialogDriver &d) { d.press(6); }, {}},
        {"radio group per frame", [](DialogDriver &d) { d.press(9); },
         {Cmd{8, 0, C_RadioButton}, Cmd{9, 1, C_RadioButton}}},
        {"list row, also the selected row again", [](DialogDriver &d) { d.select(10, 2); d.select(10, 2); },
         {Cmd{10, 2, C_List}, Cmd{10, 2, C_List}}},
        {"combo entry", [](DialogDriver &d) { d.choose(11, 0); }, {Cmd{11, 0, C_ComboBox}}},
        {"typing sends nothing", [](DialogDriver &d) { d.type(12, "new"); }, {}},
    };
    for (const ActionCase &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        RecordingDialog d(nullptr, "Commands");
        d.AddDialogCmds(controlsTable);
        // The action is registered before ShowModalDialog, since that call does not return until
        // the dialog ends. The handler therefore has to finish with Cancel, or the test would
        // hang.
        h.onDialog([&](DialogDriver &dd) {
            c.action(dd);
            dd.press(M_Cancel);
        });
        ItemVal id;
        d.ShowModalDialog("", id);
        // pop_back on an empty vector is undefined, so the test stops here if not even the Cancel
        // arrived.
        ASSERT_FALSE(d.commands.empty());
        d.commands.pop_back();   // the Cancel
        EXPECT_EQ(d.commands, c.expected);
    }
}

TEST(VkitCommands, RadioStatesFollowTheGroup)
{
    Harness h;
    RecordingDialog d(nullptr, "Radios");
    d.AddDialogCmds(controlsTable);
    // Radio 6 starts set, so pressing 7 has to clear it, while 8 in frame 50 keeps its value. The
    // values are read inside the handler, while the dialog is still up.
    h.onDialog([&](DialogDriver &dd) {
        dd.press(7);
        EXPECT_EQ(dd.value(6), 0);
        EXPECT_EQ(dd.value(7), 1);
        EXPECT_EQ(dd.value(8), 1);   // the other frame's group is untouched
        dd.press(M_Cancel);
    });
    ItemVal id;
    d.ShowModalDialog("", id);
}

TEST(VkitCommands, SetValueAndSetStringSendNothing)
{
    Harness h;
    RecordingDialog d(nullptr, "Silent");
    d.AddDialogCmds(controlsTable);
    // These calls come before the dialog is shown, so the controls must hold and report values
    // from AddDialogCmds on.
    d.SetValue(3, 1, Value);
    d.SetValue(5, 1, Value);
    // A user pressing radio 7 would send two commands, {6, 0} and {7, 1}; the same change made by
    // the program has to stay silent.
    d.SetValue(7, 1, Value);
    d.SetValue(10, 1, Value);
    d.SetValue(11, 0, Value);
    d.SetValue(1, 0, Sensitive);
    d.SetString(12, "typed by the program");
    d.SetString(1, "Renamed");
    EXPECT_TRUE(d.commands.empty());
    EXPECT_EQ(d.GetValue(3), 1);
    EXPECT_EQ(d.GetValue(5), 1);
    EXPECT_EQ(d.GetValue(6), 0);   // setting a radio clears the rest of its group
    EXPECT_EQ(d.GetValue(7), 1);
    EXPECT_EQ(d.GetValue(10), 1);
    EXPECT_EQ(d.GetValue(11), 0);
    // An id that no control has reads as 0.
    EXPECT_EQ(d.GetValue(12345), 0);
    char buf[64];
    d.GetTextIn(12, buf, sizeof buf);
    EXPECT_STREQ(buf, "typed by the program");

    // An insensitive button cannot be pressed.
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_FALSE(dd.isSensitive(1));
        EXPECT_EQ(dd.text(1), "Renamed");
        // The press on the insensitive button must leave no trace: the Cancel is the single
        // command counted after the dialog ends.
        dd.press(1);
        dd.press(M_Cancel);
    });
    ItemVal id;
    d.ShowModalDialog("", id);
    ASSERT_EQ(d.commands.size(), 1u);
    EXPECT_EQ(std::get<0>(d.commands[0]), M_Cancel);
}

// Checks that AddDialogCmds takes its own copy of the list texts, by freeing the array and its
// strings before the dialog is shown.
TEST(VkitCommands, ListsAreCopiedWhenRead)
{
    Harness h;
    char **items = new char *[3];
    // The strings come from strdup and the array from new[], so they are released below with free
    // and delete[] respectively.
    items[0] = strdup("first");
    items[1] = strdup("second");
    items[2] = nullptr;
    CommandObject table[] = {
        {C_List, 10, 0, "", items, 0, isSens, 0, 0, 0, 4, nullptr},
        endOfList(),
    };
    RecordingDialog d(nullptr, "Copy");
    d.AddDialogCmds(table);
    // The program frees its list right after the control read it.
    free(items[0]);
    free(items[1]);
    delete[] items;
    table[0].itemList = nullptr;
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(dd.items(10), (std::vector<std::string>{"first", "second"}));
        // The table has no Cancel button, so the dialog is ended by closing its window.
        dd.closeWindow();
    });
    ItemVal id;
    d.ShowModalDialog("", id);
}

// The mouse on a list row: a double-click is the first click and then a
// second click on the same row, each sent once, whatever Qt calls the
// second press.
namespace {

// What the window system delivers for a double-click: press and release,
// then the second press as a double-click event, and its release.
void doubleClick(QWidget *w, QPoint at)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

} // namespace

TEST(VkitCommands, MouseClicksOnAListRow)
{
    struct MouseCase {
        const char *name;
        // The second argument turns a row number into a point on the list, so a case can name rows
        // without knowing their geometry.
        std::function<void(QWidget *, const std::function<QPoint(int)> &)> action;
        std::vector<Cmd> expected;
    };
    const std::vector<MouseCase> cases = {
        {"one click", [](QWidget *v, auto at) { QTest::mouseClick(v, Qt::LeftButton, {}, at(1)); },
         {Cmd{10, 1, C_List}}},
        {"double-click", [](QWidget *v, auto at) { doubleClick(v, at(1)); }, {Cmd{10, 1, C_List}, Cmd{10, 1, C_List}}},
        {"a click, then a double-click on another row",
         [](QWidget *v, auto at) {
             QTest::mouseClick(v, Qt::LeftButton, {}, at(0));
             // Waits until the double-click interval has passed, so that the click on row 0 cannot
             // pair up with the press that follows on row 2.
             QTest::qWait(QApplication::doubleClickInterval() + 50);
             doubleClick(v, at(2));
         },
         {Cmd{10, 0, C_List}, Cmd{10, 2, C_List}, Cmd{10, 2, C_List}}},
    };
    for (const MouseCase &c : cases) {
        SCOPED_TRACE(c.name);
        // No modal loop runs here: the dialog's widget is shown directly and gets real mouse
        // events. The application must exist before any widget is created.
        vkit::test::ensureApplication();
        RecordingDialog d(nullptr, "Mouse");
        d.AddDialogCmds(controlsTable);
        auto *list = qobject_cast<QListWidget *>(vkit::test::widget(d, 10));
        ASSERT_NE(list, nullptr);
        d.qwidget()->show();
        // Row positions are computed after the window is exposed, when the list has its final
        // layout.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.qwidget()));
        const auto at = [list](int row) { return list->visualItemRect(list->item(row)).center(); };
        // Item views take mouse events on their viewport, and visualItemRect is in viewport
        // coordinates, so the points fit without conversion.
        c.action(list->viewport(), at);
        // Compared whole, as no Cancel was pressed in this test.
        EXPECT_EQ(d.commands, c.expected);
        d.qwidget()->hide();
    }
}
