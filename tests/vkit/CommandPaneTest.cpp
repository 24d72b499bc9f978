// Command panes of a command window take the controls dialogs take: lists,
// combo boxes, radio buttons in frames, boxed labels, repeated ids.
#include <gtest/gtest.h>

#include <QApplication>

#include "TestDialogs.h"
#include "vkit/vkit_test.h"

using vkit::test::Harness;
using Cmd = std::tuple<ItemVal, ItemVal, CmdType>;

namespace {

char stA[] = "ABC  P", stB[] = "DEF  S", stC[] = "GHI  P";
char *stations[] = {stA, stB, stC, nullptr};
char upA[] = "ABC  P  0.12", upB[] = "XYZ  S -0.40";
char *updated[] = {upA, upB, nullptr};
char mA[] = "Mb", mB[] = "Ms", mC[] = "Ml";
char *magnitudes[] = {mA, mB, mC, nullptr};

const unsigned int ignoredBit100 = 0x100, ignoredBit1000 = 0x1000;

} // namespace

class VkitCommandPane : public testing::Test {
protected:
    void SetUp() override
    {
        CommandObject t[] = {
            {C_Frame, 10, 0, "", nullptr, 0, isSens, 0, 0, 0, 0, nullptr},
            {C_Label, 11, 0, "Stations", nullptr, 0, isSens, 10, 0, 0, 0, nullptr},
            {C_List, 300, 0, "", stations, ignoredBit100, isSens, 10, 0, 11, 3, nullptr},
            {C_ComboBox, 310, 1, "", magnitudes, ignoredBit1000, isSens, 10, 300, 11, 0, nullptr},
            {C_Frame, 20, 0, "", nullptr, 0, isSens, 0, 10, 0, 0, nullptr},
            {C_RadioButton, 21, 1, "P", nullptr, 0, isSens, 20, 0, 0, 0, nullptr},
            {C_RadioButton, 22, 0, "S", nullptr, 0, isSens, 20, 0, 21, 0, nullptr},
            {C_RadioButton, 23, 1, "Outside", nullptr, 0, isSens, 0, 20, 0, 0, nullptr},
            // The same id twice: the second label stands right of the first.
            {C_BoxedLabel, 1020, 0, "   ", nullptr, 0, isSens, 0, 0, 10, 12, nullptr},
            {C_BoxedLabel, 1020, 0, "   ", nullptr, 0, isSens, 0, 1020, 10, 12, nullptr},
            {C_Button, 40, 40, "Never shown", nullptr, CA_Hidden, isSens, 0, 1020, 10, 0, nullptr},
            // 4711 is not in the pane: placed without that neighbour.
            {C_Button, 41, 41, "Placed", nullptr, 0, isSens, 0, 4711, 1020, 0, nullptr},
            endOfList(),
        };
        std::copy(std::begin(t), std::end(t), table_);
        win_ = std::make_unique<RecordingWindow>("Pane", 600, 300);
        pane_ = std::make_unique<vCommandPane>(table_);
        win_->AddPane(pane_.get());
        win_->ShowWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        pane_.reset();
        win_.reset();
    }

    Harness h_;
    CommandObject table_[13];
    std::unique_ptr<RecordingWindow> win_;
    std::unique_ptr<vCommandPane> pane_;
};

TEST_F(VkitCommandPane, ListChoicesAndTheReReadTable)
{
    EXPECT_EQ(win_->GetValue(300), -1);   // nothing chosen yet
    h_.select(*win_, 300, 1);
    h_.select(*win_, 300, 1);
    EXPECT_EQ(win_->commands, (std::vector<Cmd>{Cmd{300, 1, C_List}, Cmd{300, 1, C_List}}));
    EXPECT_EQ(win_->GetValue(300), 1);

    win_->SetValue(300, 2, Value);
    EXPECT_EQ(win_->GetValue(300), 2);
    win_->SetValue(300, -1, Value);
    EXPECT_EQ(win_->GetValue(300), -1);

    // Kind 4: the same array with rewritten texts.
    stB[0] = 'd';
    win_->SetValue(300, 0, ChangeList);
    stB[0] = 'D';
    EXPECT_EQ(h_.items(*win_, 300), (std::vector<std::string>{"ABC  P", "dEF  S", "GHI  P"}));
    EXPECT_EQ(win_->GetValue(300), 0);

    // Kind 5: the program put another array into the very table the pane
    // was built from.
    table_[2].itemList = updated;
    win_->SetValue(300, 1, ChangeListPtr);
    EXPECT_EQ(h_.items(*win_, 300), (std::vector<std::string>{"ABC  P  0.12", "XYZ  S -0.40"}));
    EXPECT_EQ(win_->GetValue(300), 1);
    h_.select(*win_, 300, 0);
    EXPECT_EQ(win_->commands.back(), (Cmd{300, 0, C_List}));
    EXPECT_EQ(win_->commands.size(), 3u);   // the SetValue calls sent nothing
    table_[2].itemList = stations;
}

TEST_F(VkitCommandPane, ComboRadiosFramesAndLabels)
{
    EXPECT_EQ(win_->GetValue(310), 1);
    EXPECT_EQ(h_.items(*win_, 310), (std::vector<std::string>{"Mb", "Ms", "Ml"}));
    h_.choose(*win_, 310, 2);
    EXPECT_EQ(win_->GetValue(310), 2);
    win_->SetValue(310, 0, Value);
    EXPECT_EQ(win_->GetValue(310), 0);

    // Radios are exclusive within their frame only.
    h_.press(*win_, 22);
    EXPECT_EQ(win_->GetValue(21), 0);
    EXPECT_EQ(win_->GetValue(22), 1);
    EXPECT_EQ(win_->GetValue(23), 1);
    EXPECT_EQ(win_->commands, (std::vector<Cmd>{Cmd{310, 2, C_ComboBox}, Cmd{21, 0, C_RadioButton},
                                                Cmd{22, 1, C_RadioButton}}));

    // Kind 3 on a frame hides what is in it; on a list, the list alone.
    win_->SetValue(10, 1, Hidden);
    EXPECT_TRUE(h_.isHidden(*win_, 300));
    EXPECT_TRUE(h_.isHidden(*win_, 310));
    win_->SetValue(10, 0, Hidden);
    EXPECT_FALSE(h_.isHidden(*win_, 300));
    win_->SetValue(300, 1, Hidden);
    EXPECT_TRUE(h_.isHidden(*win_, 300));
    EXPECT_FALSE(h_.isHidden(*win_, 310));
    win_->SetValue(300, 0, Hidden);

    // Boxed labels sharing an id both take the text.
    win_->SetString(1020, "12 Sta");
    EXPECT_EQ(h_.text(*win_, 1020), "12 Sta");
    std::vector<QWidget *> boxed;
    for (QWidget *w : win_->qwidget()->findChildren<QWidget *>())
        if (w->isVisible() && w->property("text").toString() == "12 Sta")
            boxed.push_back(w);
    EXPECT_EQ(boxed.size(), 2u);

    // A 0x10 entry stays hidden; the layout relations of repeated and
    // missing ids hold.
    EXPECT_TRUE(h_.isHidden(*win_, 40));
    ASSERT_EQ(boxed.size(), 2u);
    const QRect first = boxed[0]->geometry(), second = boxed[1]->geometry();
    EXPECT_EQ(first.top(), second.top());
    EXPECT_NE(first.left(), second.left());
    const QRect frame = h_.geometry(*win_, 10), placed = h_.geometry(*win_, 41);
    EXPECT_GT(placed.top(), frame.bottom());
    EXPECT_EQ(placed.left(), frame.left());
    EXPECT_EQ(h_.overlaps(*win_), noOverlaps());
    EXPECT_TRUE(h_.screenshot(*win_, std::string(VKIT_SCREENSHOT_DIR) + "/vkit_command_pane.png"));
}
