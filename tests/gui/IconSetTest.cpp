// Every icon of the set: array length, colour indices, colour count and
// size as the bars and dialogs expect them.
#include <gtest/gtest.h>

#include <ravlin/gui/icons.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

struct Expected {
    int height, width, colours;   // colours: the most the picture may use
};

// Sizes (height x width) and colour counts of the icons the controls name.
const std::map<std::string, Expected> kExpected = {
    {"colorIcon", {32, 32, 7}},        {"RecordListIcon", {26, 28, 4}}, {"ModStaIcon", {26, 29, 4}},
    {"btnDcru", {26, 28, 6}},          {"btnDepth", {26, 28, 7}},       {"IbtnPolari", {26, 28, 5}},
    {"IbtnKelvo", {26, 28, 10}},       {"IbtnNewFile", {26, 26, 6}},    {"IbtnOpenFile", {26, 26, 7}},
    {"IbtnSaveFile", {26, 26, 5}},     {"IbtnExit", {26, 29, 6}},       {"IbtnViewInfo", {35, 53, 7}},
    {"IbtnViewDbMap", {35, 53, 7}},    {"IbtnViewResults", {35, 53, 7}}, {"btnOk", {26, 64, 7}},
    {"btnCancel", {26, 64, 6}},        {"IbtnAddSel", {26, 76, 5}},     {"IbtnAddAll", {26, 76, 5}},
    {"IbtnDelSel", {26, 76, 5}},       {"IbtnDelAll", {26, 76, 5}},     {"IbtnAddProject", {26, 76, 5}},
    {"IbtnInWfDisk", {26, 76, 5}},     {"Ibtn3SmacModel", {26, 64, 9}}, {"IbtnHome", {26, 32, 7}},
    {"IbtnSelDir", {26, 32, 5}},       {"IbtnMakeDir", {26, 32, 7}},    {"IbtnRmDir", {26, 32, 7}},
    // ZelOrigin's bars (no colour count given).
    {"IbtnVelVeiw", {32, 32, 256}},    {"IbtnMakeGroup", {32, 32, 256}}, {"IbtnNext", {26, 35, 256}},
    {"IbtnPrev", {26, 35, 256}},       {"IbtnA1Add", {26, 26, 256}},    {"IbtnA1Del", {26, 26, 256}},
    {"IbtnB2Undo", {26, 26, 256}},     {"IbtnPrint", {26, 26, 256}},
};

} // namespace

TEST(RavlinIconSet, EveryIconIsAWellFormedColourMappedPicture)
{
    std::map<std::string, int> seen;
    for (const IconSetEntry *e = IconSet; e->name; ++e) {
        SCOPED_TRACE(e->name);
        ++seen[e->name];
        const auto it = kExpected.find(e->name);
        ASSERT_NE(it, kExpected.end()) << "icon not expected";
        const vIcon &icon = *e->icon;
        EXPECT_EQ(icon.height, it->second.height);
        EXPECT_EQ(icon.width, it->second.width);
        EXPECT_EQ(icon.depth, 8);
        EXPECT_EQ(icon.iType, Normal);
        const int n = icon.icon[0] + 1;
        EXPECT_LE(n, it->second.colours);
        ASSERT_EQ(e->bytes, static_cast<std::size_t>(1 + 3 * n + icon.height * icon.width));
        const unsigned char *pixels = icon.icon + 1 + 3 * n;
        int largest = 0;
        for (int i = 0; i < icon.height * icon.width; ++i)
            largest = std::max(largest, static_cast<int>(pixels[i]));
        EXPECT_LT(largest, n);
        // A picture, not an empty button face.
        EXPECT_GT(largest, 0);
    }
    for (const auto &x : kExpected)
        EXPECT_EQ(seen[x.first], 1) << x.first;
}

TEST(RavlinIconSet, ExitColourIsTheMessagePaneBackground)
{
    EXPECT_EQ(BtExitColor, vColor(255, 245, 238));
}
