// Parameter-space grid dialog: the checks of OK in their order, the markers
// of refused texts, and the P/T-axis section of the Kelvo build.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <ravlin/gui/RvlDepthModalDialog.h>
#include <vkit/vkit_test.h>

#include "DialogTestSupport.h"

using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace {

// A project grid that OK accepts as it stands.
void fillValid(RvlDepthModalDialog &d)
{
    // The dip range ends exactly on its limit, 10 + 20*(5 - 1) = 90, so one more step is refused,
    // and the strike and slip counts of 12 are the largest that OK takes. The tests type over
    // single fields and rely on all the others passing.
    d.Initial_Depth = 5.0f, d.Depth_Step = 5.0f, d.Amount_of_Depth_Step = 10;
    d.Initial_Dip = 10.0f, d.Dip_Step = 20.0f, d.Amount_of_Dip_Step = 5;
    d.Initial_Strik = 0.0f, d.Strik_Step = 30.0f, d.Amount_of_Strik_Step = 12;
    d.Initial_Slip = -180.0f, d.Slip_Step = 30.0f, d.Amount_of_Slip_Step = 12;
    d.Initial_Angle = 0.0f, d.Angle_Step = 0.0f, d.Amount_of_Angle_Step = 1;
}

} // namespace

TEST(GridDialog, InitialTextsAndLayout)
{
    Harness h;
    RvlDepthModalDialog d(nullptr, "Kelvo V App Depth");
    fillValid(d);
    d.PT_axes = 1; // the switch of a project saved by a Kelvo build
    // InitDialog comes after the values, since the fields take their first texts from them: a
    // depth of 5 is shown as 5.0, padded to five characters.
    d.InitDialog();
    // The callback is registered before RvlDepthAction and works the dialog while that modal call
    // is running; the call returns once the callback has closed the dialog.
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(dd.text(4001), "  5.0");
        EXPECT_EQ(dd.text(4003), "  10");
        EXPECT_EQ(dd.text(7001), "-180.0");
        EXPECT_EQ(dd.text(1400), "Slip Range Input");
        // The angle frame and all after it are not part of this build.
        EXPECT_EQ(vkit::test::widget(dd.dialog(), 14), nullptr);
        EXPECT_EQ(vkit::test::widget(dd.dialog(), 8001), nullptr);
        EXPECT_EQ(vkit::test::widget(dd.dialog(), 9001), nullptr);
        EXPECT_TRUE(h.overlaps(dd.dialog()).empty());
        EXPECT_TRUE(dd.screenshot(screenshotPath("grid_dialog.png")));
        dd.press(M_OK);
    });
    EXPECT_TRUE(d.RvlDepthAction("Grid of Source Parameters"));
    // VersionKelvo was not set, so OK clears the axis switch that came in as 1. The angle count,
    // which has no field here, passes through unchanged.
    EXPECT_EQ(d.PT_axes, 0);
    EXPECT_EQ(d.Amount_of_Angle_Step, 1);
}

TEST(GridDialog, OkChecksInOrder)
{
    // An id left out of typed keeps its valid text from fillValid. The notice and the marks are
    // separate because unreadable text is marked without a notice.
    struct Case {
        const char *name;
        std::map<ItemVal, std::string> typed;
        bool closes;
        std::string notice;                   // "" for none
        std::map<ItemVal, std::string> marks; // texts after the refusal
    };
    const std::vector<Case> cases = {
        {"dip 10/20/5 reaches 90", {{5001, "10"}, {5002, "20"}, {5003, "5"}}, true, "", {}},
        {"dip 10/20/6 exceeds 90", {{5001, "10"}, {5002, "20"}, {5003, "6"}}, false,
         "dip0 + ddip*(ndip - 1) > 90", {{5001, "???.?"}, {5002, "???.?"}, {5003, "???"}}},
        {"largest counts", {{4003, "100"}, {5001, "0"}, {5002, "15"}, {5003, "6"}, {6003, "12"}, {7003, "12"}},
         true, "", {}},
        {"depth count 101", {{4003, "101"}}, false, "N Point of Depth > 100", {{4003, "???"}}},
        {"dip count 7", {{5001, "0"}, {5002, "10"}, {5003, "7"}}, false, "N Point of Dip > 6", {{5003, "???"}}},
        {"strike count 13", {{6003, "13"}}, false, "N Point of Strike > 12", {{6003, "???"}}},
        {"slip count 13", {{7003, "13"}}, false, "N Point of Slip > 12", {{7003, "???"}}},
        {"depth count 0", {{4003, "0"}}, false, "N Point of Depth < 1", {{4003, "???"}}},
        {"dip count 0", {{5003, "0"}}, false, "N Point of Dip < 1", {{5003, "???"}}},
        {"strike count 0", {{6003, "0"}}, false, "N Point of Strike < 1", {{6003, "???"}}},
        {"slip count 0", {{7003, "0"}}, false, "N Point of Slip < 1", {{7003, "???"}}},
        {"smallest counts", {{4003, "1"}, {5003, "1"}, {6003, "1"}, {7003, "1"}}, true, "", {}},
        {"negative strike start", {{6001, "-30"}}, true, "", {}},
        {"negative dip start", {{5001, "-10"}}, false, "", {{5001, "???.?"}}},
        {"comma in the depth", {{4001, "2,5"}}, false, "", {{4001, "???.?"}}},
        {"fraction in a count", {{4003, "-1"}}, false, "", {{4003, "???"}}},
        {"point alone", {{4002, "."}}, false, "", {{4002, "???.?"}}},
        {"count beyond int", {{4003, "999999999999"}}, false, "", {{4003, "???"}}},
        {"empty text keeps the value", {{4001, ""}}, true, "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness per case starts the notices and beeps at zero, so the totals below belong
        // to this case alone.
        Harness h;
        RvlDepthModalDialog d(nullptr, "grid");
        fillValid(d);
        d.InitDialog();
        h.onDialog([&](DialogDriver &dd) {
            for (const auto &[id, text] : c.typed)
                dd.type(id, text);
            dd.press(M_OK);
            EXPECT_EQ(dd.isOpen(), !c.closes);
            for (const auto &[id, text] : c.marks)
                EXPECT_EQ(dd.text(id), text) << id;
            // A refused OK leaves the dialog open. Without this Cancel the modal call would not
            // return.
            if (dd.isOpen())
                dd.press(M_Cancel);
        });
        EXPECT_EQ(d.RvlDepthAction("grid"), c.closes);
        if (c.notice.empty()) {
            EXPECT_TRUE(h.notices().empty());
        } else {
            // ASSERT, because the two lines below index the first notice and must not run on an
            // empty list. A failure here ends the whole test, not just this case.
            ASSERT_EQ(h.notices().size(), 1u);
            EXPECT_EQ(h.notices()[0].first, "Notice");
            EXPECT_EQ(h.notices()[0].second, c.notice);
        }
        // Every refusal in this table beeps once, with or without a notice.
        EXPECT_EQ(h.beeps(), c.closes ? 0 : 1);
        if (c.closes && c.typed.count(4001)) {
            EXPECT_FLOAT_EQ(d.Initial_Depth, 5.0f); // the empty text left it
        }
    }
}

TEST(GridDialog, RefusedOkKeepsTheValuesReadBeforeTheFailingField)
{
    Harness h;
    RvlDepthModalDialog d(nullptr, "grid");
    fillValid(d);
    d.InitDialog();
    h.onDialog([&](DialogDriver &dd) {
        // The depth is read before the strike, so 33 is already stored when the x in the strike
        // start stops the reading.
        dd.type(4001, "33");
        dd.type(6001, "x");
        dd.press(M_OK);
        EXPECT_EQ(dd.text(6001), "???.?");
        dd.press(M_Cancel);
    });
    // Cancel: the caller copies nothing back, whatever the dialog read.
    EXPECT_FALSE(d.RvlDepthAction("grid"));
    EXPECT_FLOAT_EQ(d.Initial_Depth, 33.0f);
    EXPECT_FLOAT_EQ(d.Initial_Strik, 0.0f);
}

TEST(GridDialog, KelvoBuildAxisSection)
{
    // A marked of 0 means that no field is checked. The beep is listed apart from the notice, as
    // the axis range checks give a notice without a beep while the angle check gives both.
    struct Case {
        const char *name;
        std::map<ItemVal, std::string> typed;
        bool closes;
        std::string notice;
        ItemVal marked;
        bool beep;
    };
    // The azimuth starts empty and is refused as such, so the cases aimed at other fields type 45
    // there first. The angle case ends at 30 + 20*(5 - 1) = 110, past 90. Deviation and ratio
    // start with accepted values, which lets the last case pass with the azimuth alone.
    const std::vector<Case> cases = {
        {"empty azimuth", {{9003, ""}}, false, " Azimuth box is empty.", 9003, false},
        {"azimuth below 0", {{9003, "-5"}}, false, "Azimuth < 0", 9003, false},
        {"azimuth above 360", {{9003, "361"}}, false, "Azimuth > 360", 9003, false},
        {"deviation below 0", {{9003, "45"}, {9004, "-1"}}, false, "Admitted deviation < 0", 9004, false},
        {"deviation above 90", {{9003, "45"}, {9004, "91"}}, false, "Admitted deviation > 90", 9004, false},
        {"negative ratio", {{9003, "45"}, {9005, "-0.5"}}, false, "Minimum value tension : compression < 0", 9005,
         false},
        {"letters in the azimuth", {{9003, "4x"}}, false, "", 9003, true},
        {"angle range", {{9003, "45"}, {8001, "30"}, {8002, "20"}, {8003, "5"}}, false,
         "angl0 + dangl*(nangl - 1) > 90", 8001, true},
        {"accepted", {{9003, "45"}}, true, "", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        RvlDepthModalDialog d(nullptr, "grid");
        // This must be set before InitDialog, which then builds the angle and axis fields; without
        // it ids 8001 and 9001 have no widget.
        d.VersionKelvo = 1;
        fillValid(d);
        d.InitDialog();
        h.onDialog([&](DialogDriver &dd) {
            EXPECT_TRUE(dd.isHidden(9003));
            // The axis fields stay hidden while neither box is on. Pressing 9002 shows them and
            // turns the ratio label to T/P.
            dd.press(9002);
            EXPECT_FALSE(dd.isHidden(9003));
            EXPECT_EQ(dd.text(1630), "Minimum T/P ");
            EXPECT_EQ(dd.text(9003), ""); // azimuth not given
            EXPECT_EQ(dd.text(9004), "  20.0");
            for (const auto &[id, text] : c.typed)
                dd.type(id, text);
            dd.press(M_OK);
            EXPECT_EQ(dd.isOpen(), !c.closes);
            if (c.marked) {
                EXPECT_EQ(dd.text(c.marked), "???.?");
            }
            if (dd.isOpen())
                dd.press(M_Cancel);
        });
        EXPECT_EQ(d.RvlDepthAction("grid"), c.closes);
        if (c.notice.empty())
            EXPECT_TRUE(h.notices().empty());
        else
            EXPECT_EQ(h.notices().at(0).second, c.notice);
        EXPECT_EQ(h.beeps(), c.beep ? 1 : 0);
        if (c.closes) {
            // Box 9002 is stored as 1; box 9001 goes with -1, as the next test shows.
            EXPECT_EQ(d.PT_axes, 1);
            EXPECT_FLOAT_EQ(d.PT_azimuth, 45.0f);
        }
    }
}

TEST(GridDialog, AxisBoxesExcludeEachOther)
{
    Harness h;
    RvlDepthModalDialog d(nullptr, "grid");
    d.VersionKelvo = 1;
    fillValid(d);
    // With -1 the dialog opens with box 9001 on, so the axis fields are visible from the start and
    // show the stored azimuth.
    d.PT_axes = -1;
    d.PT_azimuth = 120.0f;
    d.InitDialog();
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(dd.value(9001), 1);
        EXPECT_FALSE(dd.isHidden(16));
        EXPECT_EQ(dd.text(1630), "Minimum P/T ");
        EXPECT_EQ(dd.text(9003), " 120.0");
        EXPECT_TRUE(h.overlaps(dd.dialog()).empty());
        EXPECT_TRUE(dd.screenshot(screenshotPath("grid_dialog_kelvo.png")));
        dd.press(9002);
        EXPECT_EQ(dd.value(9001), 0);
        EXPECT_EQ(dd.text(1630), "Minimum T/P ");
        // A second press takes box 9002 off again. With both boxes off the fields hide, the label
        // falls back to P/T and OK stores 0.
        dd.press(9002);
        EXPECT_TRUE(dd.isHidden(16));
        EXPECT_TRUE(dd.isHidden(9005));
        EXPECT_EQ(dd.text(1630), "Minimum P/T ");
        EXPECT_TRUE(h.overlaps(dd.dialog()).empty());
        dd.press(M_OK);
    });
    EXPECT_TRUE(d.RvlDepthAction("grid"));
    EXPECT_EQ(d.PT_axes, 0);
}
