// One dialog with every control type; its screenshot is saved for a person
// to look at (build/screenshots/vkit_gallery.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <QImage>

#include "TestDialogs.h"
#include "vkit/vkit_test.h"

using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace {

// A ball in three colours on a white ground, of the sizes of the program's
// icon (32 x 32) and its button icons (26 high).
std::vector<unsigned char> ballBits(int h, int w)
{
    // The array opens with the highest colour index, 3 for four colours, then a red, green, blue
    // triple for each: 0 white, 1 red, 2 yellow, 3 blue. One index byte per pixel follows, row by
    // row, so a 32 x 32 ball takes 1 + 12 + 1024 = 1037 bytes.
    std::vector<unsigned char> b = {3, 255, 255, 255, 200, 30, 30, 250, 220, 40, 30, 60, 200};
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, radius = std::min(h, w) / 2.0 - 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double r = std::hypot(x - cx, y - cy);
            // Inside the circle the upper left and lower right quarters get 1, the lower left 2
            // and the upper right 3. For 32 x 32 the centre is 15.5, so no pixel lies on a
            // dividing line.
            b.push_back(r > radius ? 0 : (x < cx) == (y < cy) ? 1 : (x < cx ? 2 : 3));
        }
    return b;
}

// Globals of one file are initialised in the order they are defined, so each pixel vector must
// stand before the icon that takes its data pointer.
const std::vector<unsigned char> ball = ballBits(32, 32);
vIcon ballIcon(ball.data(), 32, 32);
const std::vector<unsigned char> smallBall = ballBits(26, 26);
vIcon buttonIcon(smallBall.data(), 26, 26);

char s1[] = "KIEV   50.45  30.50   12.3  1234";
char s2[] = "OBN    55.11  36.57   25.1   987";
char s3[] = "ANTO   39.87  32.79  301.9  2301";
// The null pointer ends the rows; the test expects the three before it.
char *stations[] = {s1, s2, s3, nullptr};
char c1[] = "5 degrees", c2[] = "10 degrees", c3[] = "30 degrees";
char *angles[] = {c1, c2, c3, nullptr};

// After the sensitivity come the enclosing frame, the right-of neighbour and the control above,
// each by id, with 0 for none: 111 lies in frame 10, right of 110 and below 105. C_EndOfList must
// stay last.
CommandObject gallery[] = {
    {C_Label, 1000, 0, "X", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
    {C_Icon, 80, 80, "", &ballIcon, 0, isSens, 0, 0, 1000, 0, "Icon"},
    {C_Button, M_Cancel, M_Cancel, "Cancel", nullptr, 0, isSens, 0, 80, 1000, 0, nullptr},
    {C_IconButton, M_OK, M_OK, "OK", &buttonIcon, CA_DefaultButton, isSens, 0, M_Cancel, 1000, 0, "OK"},
    {C_Frame, 10, 0, "", nullptr, 0, isSens, 0, 0, 80, 0, nullptr},
    {C_Label, 101, 0, "Text input:", nullptr, 0, isSens, 10, 0, 0, 0, nullptr},
    {C_TextIn, 102, 0, "12.5", nullptr, 0, isSens, 10, 101, 0, 8, "Start Depth Value"},
    {C_Label, 103, 0, "Boxed label:", nullptr, 0, isSens, 10, 0, 101, 0, nullptr},
    {C_BoxedLabel, 104, 0, "quake.wfdisc", nullptr, 0, isSens, 10, 103, 101, 14, nullptr},
    {C_CheckBox, 105, 1, "Check box", nullptr, 0, isSens, 10, 0, 103, 0, nullptr},
    {C_RadioButton, 106, 1, "Radio A", nullptr, 0, isSens, 10, 105, 103, 0, nullptr},
    {C_RadioButton, 107, 0, "Radio B", nullptr, 0, isSens, 10, 106, 103, 0, nullptr},
    {C_ToggleButton, 108, 1, "Toggle", nullptr, 0, isSens, 10, 0, 105, 0, nullptr},
    {C_ToggleIconButton, 109, 0, "", &buttonIcon, 0, isSens, 10, 108, 105, 0, nullptr},
    {C_Button, 110, 110, "Hidden", nullptr, CA_Hidden, isSens, 10, 109, 105, 0, nullptr},
    {C_Button, 111, 111, "After the gap", nullptr, 0, notSens, 10, 110, 105, 0, "Insensitive"},
    {C_Frame, 11, 0, "", nullptr, 0, isSens, 0, 10, 80, 0, nullptr},
    {C_Label, 201, 0, " Sta    Lat    Lon     Az   Dist", nullptr, 0, isSens, 11, 0, 0, 0, nullptr},
    {C_List, 202, 0, "", stations, 0, isSens, 11, 0, 201, 5, "Stations"},
    {C_ComboBox, 203, 1, "", angles, 0, isSens, 11, 0, 202, 0, "Angle"},
    {C_Blank, 204, 0, "", nullptr, 0, isSens, 11, 203, 202, 4, nullptr},
    {C_Label, 205, 0, "Multi-line\nlabel", nullptr, 0, isSens, 11, 204, 202, 0, nullptr},
    {C_EndOfList, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr},
};

} // namespace

TEST(VkitGallery, EveryControlTypeWithoutOverlaps)
{
    Harness h;
    RecordingDialog d(nullptr, "vkit gallery");
    d.AddDialogCmds(gallery);
    const std::string path = std::string(VKIT_SCREENSHOT_DIR) + "/vkit_gallery.png";
    // The callback has to be registered before ShowModalDialog, which returns only once the dialog
    // is closed; pressing M_OK in here gives the value expected below.
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(h.overlaps(d), noOverlaps());
        EXPECT_TRUE(dd.isHidden(110));
        EXPECT_FALSE(dd.isSensitive(111));
        // The 1 is the third field of entry 203, which for a combo box is the starting row: "10
        // degrees".
        EXPECT_EQ(dd.value(203), 1);
        EXPECT_EQ(dd.items(202).size(), 3u);
        dd.select(202, 1);
        // the gap of the hidden button stays between its neighbours
        EXPECT_GT(h.geometry(d, 111).left() - h.geometry(d, 109).right(), h.geometry(d, 110).width());
        // ASSERT_TRUE leaves only this lambda, so a failed save also skips the press below it.
        ASSERT_TRUE(dd.screenshot(path));
        dd.press(M_OK);
    });
    ItemVal id;
    EXPECT_EQ(d.ShowModalDialog("Every control type of the toolkit", id), M_OK);
    const QImage shot(QString::fromStdString(path));
    ASSERT_FALSE(shot.isNull());
    EXPECT_GE(shot.width(), d.qwidget()->width());
}
