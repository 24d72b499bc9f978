// Placement of command-table controls: relations between rectangles, not
// pixels.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QRect>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

#include "TestDialogs.h"
#include "vkit/vkit_test.h"

using vkit::test::Harness;

namespace {

// Two frames (the second right of the first), right-of chains, a duplicate
// id (101), a reference to an id the table does not hold (999) and a hidden
// control (112).
CommandObject layoutTable[] = {
    {C_Label, 1000, 0, "Main message", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
    {C_Button, 20, 20, "One", nullptr, 0, isSens, 0, 0, 1000, 0, nullptr},
    {C_Button, 21, 21, "Two", nullptr, 0, isSens, 0, 20, 1000, 0, nullptr},
    {C_Frame, 10, 0, "", nullptr, 0, isSens, 0, 0, 20, 0, nullptr},
    {C_Label, 101, 0, "Start", nullptr, 0, isSens, 10, 0, 0, 0, nullptr},
    {C_TextIn, 102, 0, "12.5", nullptr, 0, isSens, 10, 101, 0, 8, nullptr},
    {C_Frame, 11, 0, "", nullptr, 0, isSens, 0, 10, 0, 0, nullptr},
    {C_Label, 111, 0, "Second frame", nullptr, 0, isSens, 11, 0, 0, 0, nullptr},
    {C_Button, 112, 112, "Hidden", nullptr, CA_Hidden, isSens, 11, 0, 111, 0, nullptr},
    {C_Label, 113, 0, "After the gap", nullptr, 0, isSens, 11, 0, 112, 0, nullptr},
    {C_Blank, 101, 0, "", nullptr, 0, isSens, 0, 0, 11, 30, nullptr},
    {C_Button, 30, 30, "Placed", nullptr, 0, isSens, 0, 999, 101, 0, nullptr},
    {C_EndOfList, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr},
};

bool inside(const QRect &outer, const QRect &inner)
{
    return outer.contains(inner.topLeft()) && outer.contains(inner.bottomRight());
}

} // namespace

TEST(VkitLayout, TableRelations)
{
    Harness h;
    RecordingDialog d(nullptr, "Layout");
    d.AddDialogCmds(layoutTable);
    h.onDialog([&](vkit::test::DialogDriver &dd) {
        const QRect msg = h.geometry(d, 1000), one = h.geometry(d, 20), two = h.geometry(d, 21);
        const QRect f10 = h.geometry(d, 10), f11 = h.geometry(d, 11);
        const QRect start = h.geometry(d, 101), text = h.geometry(d, 102);
        const QRect l111 = h.geometry(d, 111), hidden = h.geometry(d, 112), l113 = h.geometry(d, 113);
        const QRect placed = h.geometry(d, 30);

        // below only: left edge of the container, under the reference
        EXPECT_GT(one.top(), msg.bottom());
        EXPECT_EQ(one.left(), msg.left());
        // right of and below
        EXPECT_GT(two.left(), one.right());
        EXPECT_EQ(two.top(), one.top());
        // a frame below a control holds its children; right-of inside it
        EXPECT_GT(f10.top(), one.bottom());
        EXPECT_TRUE(inside(f10, start));
        EXPECT_TRUE(inside(f10, text));
        EXPECT_GT(text.left(), start.right());
        EXPECT_EQ(text.top(), start.top());
        // a frame right of a frame: same top, to its right
        EXPECT_GT(f11.left(), f10.right());
        EXPECT_EQ(f11.top(), f10.top());
        EXPECT_TRUE(inside(f11, l111));
        // the hidden button keeps its place: its rectangle lies in the
        // frame, and the label below it leaves the gap
        EXPECT_TRUE(dd.isHidden(112));
        EXPECT_TRUE(inside(f11, hidden));
        EXPECT_GT(hidden.top(), l111.bottom());
        EXPECT_GT(l113.top(), hidden.bottom());
        // "below 101" names the nearest earlier 101 (the blank under the
        // frames), and the missing right-of neighbour 999 is ignored
        EXPECT_GT(placed.top(), f11.bottom() + 10);
        EXPECT_EQ(placed.left(), msg.left());
        EXPECT_EQ(h.overlaps(d), noOverlaps());

        // Showing the hidden control changes no rectangle.
        d.SetValue(112, 0, Hidden);
        EXPECT_FALSE(dd.isHidden(112));
        EXPECT_EQ(h.geometry(d, 112), hidden);
        EXPECT_EQ(h.geometry(d, 113), l113);
        // Hiding a frame hides its children.
        d.SetValue(11, 1, Hidden);
        EXPECT_TRUE(dd.isHidden(111));
        EXPECT_TRUE(dd.isHidden(113));
        d.SetValue(11, 0, Hidden);
        EXPECT_FALSE(dd.isHidden(113));
        dd.press(M_Cancel);   // no such button: the driver reports it
        EXPECT_EQ(h.errors().size(), 1u);
        h.errors().clear();
        dd.closeWindow();
    });
    ItemVal id = 0;
    EXPECT_EQ(d.ShowModalDialog("Layout test", id), M_Cancel);
}

TEST(VkitLayout, LongerTextGrowsTheDialogAndMovesRightNeighbours)
{
    Harness h;
    CommandObject table[] = {
        {C_Label, 1, 0, "Short", nullptr, 0, isSens, 0, 0, 0, 0, nullptr},
        {C_Button, 2, 2, "Next", nullptr, 0, isSens, 0, 1, 0, 0, nullptr},
        endOfList(),
    };
    RecordingDialog d(nullptr, "Grow");
    d.AddDialogCmds(table);
    const QRect before = h.geometry(d, 2);
    const int width = d.qwidget()->width();
    d.SetString(1, "A much longer label text than before");
    EXPECT_GT(h.geometry(d, 2).left(), before.left());
    EXPECT_GT(d.qwidget()->width(), width);
    EXPECT_EQ(h.overlaps(d), noOverlaps());
}

TEST(VkitLayout, CommandBarPlacesUnreferencedControlsLeftToRight)
{
    Harness h;
    CommandObject bar[] = {
        {C_Button, 1, 1, "A", nullptr, 0, isSens, 0, 0, 0, 0, nullptr},
        {C_Blank, 2, 0, "", nullptr, 0, isSens, 0, 0, 0, 3, nullptr},
        {C_Button, 3, 3, "B", nullptr, 0, isSens, 0, 0, 0, 0, nullptr},
        // placed below 1, as ZelOrigin's bars place their frames
        {C_Button, 4, 4, "C", nullptr, 0, isSens, 0, 0, 1, 0, nullptr},
        endOfList(),
    };
    RecordingWindow w("Bar", 400, 200);
    vCommandPane pane(bar);
    w.AddPane(&pane);
    w.ShowWindow();
    const QRect a = h.geometry(w, 1), blank = h.geometry(w, 2), b = h.geometry(w, 3), c = h.geometry(w, 4);
    EXPECT_GT(blank.left(), a.right());
    EXPECT_GT(b.left(), blank.right());
    EXPECT_EQ(b.top(), a.top());
    EXPECT_GT(c.top(), a.bottom());
    EXPECT_EQ(c.left(), a.left());
    EXPECT_EQ(h.overlaps(w), noOverlaps());
}

TEST(VkitLayout, BadEntries)
{
    Harness h;
    CommandObject table[] = {
        {C_Label, 1, 0, "Top", nullptr, 0, isSens, 0, 0, 0, 0, nullptr},
        {static_cast<CmdType>(99), 2, 0, "odd", nullptr, 0, isSens, 0, 0, 0, 0, nullptr},
        // cFrame 77 names no earlier frame: top level
        {C_Label, 3, 0, "Orphan", nullptr, 0, isSens, 77, 0, 1, 0, nullptr},
        // null item lists: empty controls
        {C_List, 4, 0, "", nullptr, 0, isSens, 0, 0, 3, 4, nullptr},
        {C_ComboBox, 5, 0, "", nullptr, 0, isSens, 0, 4, 3, 0, nullptr},
        {C_Icon, 6, 0, "", nullptr, 0, isSens, 0, 5, 3, 0, nullptr},
        endOfList(),
    };
    testing::internal::CaptureStderr();
    RecordingDialog d(nullptr, "Bad");
    d.AddDialogCmds(table);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("vkit: unsupported control type 99 (id 2)"), std::string::npos) << err;
    EXPECT_EQ(vkit::test::widget(d, 2), nullptr);
    EXPECT_GT(h.geometry(d, 3).top(), h.geometry(d, 1).bottom());
    EXPECT_EQ(h.geometry(d, 3).left(), h.geometry(d, 1).left());
    EXPECT_EQ(d.GetValue(4), -1);
    EXPECT_EQ(d.GetValue(5), -1);
    d.SetValue(4, 2, Value);   // no such row: nothing highlighted
    EXPECT_EQ(d.GetValue(4), -1);
    EXPECT_EQ(h.overlaps(d), noOverlaps());
}

// A combo box is wide enough that the field it draws its current row in
// holds the widest row whole, whatever the style adds around that field.
TEST(VkitLayout, ComboBoxShowsItsWidestRowWhole)
{
    Harness h;
    static const char *rows[] = {"  1: 01/01/110(001)  00:00: 0.000   12.000   140.000   30  0.00 0.00",
                                 "  2: 01/01/110(001)  13:00: 0.000    0.000     0.000   10  0.00 0.00", nullptr};
    CommandObject table[] = {
        {C_Label, 1000, 0, "Select:", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
        {C_ComboBox, 20, 1, "", rows, 0, isSens, 0, 0, 1000, 0, nullptr},
        endOfList(),
    };
    RecordingDialog d(nullptr, "Combo");
    d.AddDialogCmds(table);
    auto *cb = qobject_cast<QComboBox *>(vkit::test::widget(d, 20));
    ASSERT_NE(cb, nullptr);
    cb->resize(h.geometry(d, 20).size());
    QStyleOptionComboBox opt;
    opt.initFrom(cb);
    opt.rect = QRect(QPoint(0, 0), h.geometry(d, 20).size());
    opt.editable = cb->isEditable();
    const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
    const QFontMetrics fm(cb->font());
    for (int i = 0; rows[i]; ++i)
        EXPECT_GE(field.width(), fm.horizontalAdvance(QString::fromLatin1(rows[i]))) << rows[i];
}

// Emptying a list neither narrows nor shortens it: the button right of it
// stays where the pointer found it, and a list without rows is as tall as
// one with rows.
TEST(VkitLayout, EmptiedListKeepsItsPlaceAndSize)
{
    Harness h;
    static const char *texts[] = {"ST01:1:LHT    2010 001 00:00:00", "ST01:1:LHZ    2010 001 00:00:00", nullptr};
    const char *rows[] = {texts[0], texts[1], nullptr};
    CommandObject table[] = {
        {C_Label, 1000, 0, "Records", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
        {C_List, 60, 0, "", rows, 0, isSens, 0, 0, 1000, 6, nullptr},
        {C_Button, 110, 110, "Add All", nullptr, 0, isSens, 0, 60, 1000, 0, nullptr},
        {C_Label, 120, 0, "Below", nullptr, 0, isSens, 0, 0, 60, 0, nullptr},
        endOfList(),
    };
    RecordingDialog d(nullptr, "Lists");
    d.AddDialogCmds(table);
    const QRect list = h.geometry(d, 60), button = h.geometry(d, 110), below = h.geometry(d, 120);
    rows[0] = nullptr;
    d.SetValue(60, 0, ChangeList);
    EXPECT_EQ(h.geometry(d, 60), list);
    EXPECT_EQ(h.geometry(d, 110), button);
    EXPECT_EQ(h.geometry(d, 120), below);
    rows[0] = texts[0];
    d.SetValue(60, 0, ChangeList);
    EXPECT_EQ(h.geometry(d, 60), list);
    EXPECT_EQ(h.overlaps(d), noOverlaps());
}

// A frame right of a control of the first row reaches down past the second
// row, whose label is wider than the first row's: the frame stands right of
// the second row's controls instead of over them.
TEST(VkitLayout, FrameRightOfAShortRowClearsTheWiderRowBelow)
{
    Harness h;
    CommandObject table[] = {
        {C_Label, 1200, 0, "Range", nullptr, 0, isSens, 0, 0, 0, 0, nullptr},
        {C_Label, 1210, 0, "T min:", nullptr, 0, isSens, 0, 0, 1200, 0, nullptr},
        {C_TextIn, 4012, 0, "", nullptr, 0, isSens, 0, 1210, 1200, 8, nullptr},
        {C_BoxedLabel, 4016, 0, "        ", nullptr, 0, isSens, 0, 4012, 1200, 8, nullptr},
        {C_Label, 1212, 0, "T max, a longer label:", nullptr, 0, isSens, 0, 0, 4012, 0, nullptr},
        {C_TextIn, 4014, 0, "", nullptr, 0, isSens, 0, 1212, 4012, 8, nullptr},
        {C_BoxedLabel, 4018, 0, "        ", nullptr, 0, isSens, 0, 4014, 4012, 8, nullptr},
        {C_Frame, 16, 0, "", nullptr, 0, isSens, 0, 4016, 1200, 0, nullptr},
        {C_Label, 1220, 0, "N points FFT", nullptr, 0, isSens, 16, 0, 0, 0, nullptr},
        {C_BoxedLabel, 4026, 0, "        ", nullptr, 0, isSens, 16, 0, 1220, 8, nullptr},
        {C_Button, 3001, 3001, "Get", nullptr, 0, isSens, 16, 0, 4026, 0, nullptr},
        endOfList(),
    };
    RecordingDialog d(nullptr, "Rows");
    d.AddDialogCmds(table);
    const QRect frame = h.geometry(d, 16), wider = h.geometry(d, 4018);
    ASSERT_GT(frame.bottom(), wider.top());   // the frame reaches the second row
    EXPECT_GT(frame.left(), wider.right());
    EXPECT_EQ(frame.top(), h.geometry(d, 4016).top());
    EXPECT_EQ(h.overlaps(d), noOverlaps());
}
