// Results view dialog: the checks of OK on the residual range and the number
// of best solutions, the radio buttons and the traces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <ravlin/gui/RvResViewMdlg.h>
#include <vkit/vapp.h>
#include <vkit/vkit_test.h>

#include "DialogTestSupport.h"

using vkit::test::DialogDriver;
using vkit::test::Harness;

// Each row gets its own harness and dialog. The script types both fields, presses OK and looks at
// the dialog at once, because a refused OK leaves it open with the rejected field overwritten by a
// marker.
TEST(ResultsDialog, OkChecksTheTwoFields)
{
    struct Case {
        const char *range, *best;
        bool closes;
        const char *notice; // "" for none
        const char *text400, *text410;
    };
    // Both range limits are accepted, 1.0 and 0.1. A number outside them, such as 1.5, brings a
    // notice, while text that is no plain number, such as "0,5" or ".", brings only the beep and
    // the marker. With both fields empty just the range is marked, so the count stays "".
    const std::vector<Case> cases = {
        {"1.0", "5", true, "", "1.0", "5"},
        {"0.1", "10", true, "", "0.1", "10"},
        {"1.5", "10", false, "Maximum visible - Minimum residual Difference > 1", "??.?", "10"},
        {"0.05", "10", false, "Maximum visible - Minimum residual Difference < 0.1", "??.?", "10"},
        {"0.5", "-3", false, "", "0.5", "??"},
        {"0,5", "10", false, "", "??.?", "10"},
        {"", "", false, "", "??.?", ""},
        {"0.5", "", false, "", "0.5", "??"},
        {".", "10", false, "", "??.?", "10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.range) + " / " + c.best);
        Harness h;
        RvResViewMdlg d(nullptr, "/data/ev.rvl");
        h.onDialog([&](DialogDriver &dd) {
            dd.type(400, c.range);
            dd.type(410, c.best);
            dd.press(M_OK);
            EXPECT_EQ(dd.isOpen(), !c.closes);
            EXPECT_EQ(dd.text(400), c.text400);
            EXPECT_EQ(dd.text(410), c.text410);
            if (dd.isOpen())
                dd.press(M_Cancel);
        });
        // Runs the script above and returns true only for the rows that OK closes; the cancelled
        // rows return false.
        EXPECT_EQ(d.RvlDepthAction("View of Results"), c.closes);
        EXPECT_EQ(h.beeps(), c.closes ? 0 : 1);
        if (*c.notice) {
            ASSERT_EQ(h.notices().size(), 1u);
            EXPECT_EQ(h.notices()[0].second, c.notice);
        } else {
            EXPECT_TRUE(h.notices().empty());
        }
        // Refused rows must stay out of here: std::stof throws on texts such as "" and ".".
        if (c.closes) {
            EXPECT_FLOAT_EQ(d.ResidualDifference(), std::stof(c.range));
            EXPECT_EQ(d.BestSolutions(), std::stol(c.best));
        }
    }
}

// The check stops at the first bad field, so two empty fields take two refused OKs, with one beep
// each.
TEST(ResultsDialog, EmptyFieldsAreMarkedOneAtATime)
{
    Harness h;
    RvResViewMdlg d(nullptr, "t");
    h.onDialog([&](DialogDriver &dd) {
        dd.type(400, "");
        dd.type(410, "");
        dd.press(M_OK);
        EXPECT_EQ(dd.text(400), "??.?");
        EXPECT_EQ(dd.text(410), "");
        dd.type(400, "0.5");
        dd.press(M_OK);
        EXPECT_EQ(dd.text(410), "??");
        dd.press(M_Cancel);
    });
    EXPECT_FALSE(d.RvlDepthAction("t"));
    EXPECT_EQ(h.beeps(), 2);
}

// The values are read after the dialog has closed, so they must outlive it: 220 gives variant 3,
// 240 gives colour 1, and the untouched fields keep 0.5 and 10.
TEST(ResultsDialog, RadiosGiveVariantAndColourAndFieldsStartFromTheTable)
{
    Harness h;
    RvResViewMdlg d(nullptr, "/data/ev.rvl");
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(dd.title(), "/data/ev.rvl");
        EXPECT_EQ(dd.message(), "View of Results");
        EXPECT_EQ(dd.text(400), "0.5");
        EXPECT_EQ(dd.text(410), "10");
        EXPECT_EQ(dd.value(200), 1);
        EXPECT_EQ(dd.value(230), 1);
        EXPECT_TRUE(h.overlaps(dd.dialog()).empty());
        EXPECT_TRUE(dd.screenshot(screenshotPath("results_dialog.png")));
        dd.press(220);
        dd.press(240);
        EXPECT_EQ(dd.value(200), 0);
        dd.press(M_OK);
    });
    EXPECT_TRUE(d.RvlDepthAction("View of Results"));
    const ResultViewValues v = d.Values();
    EXPECT_EQ(v.Variant, 3);
    EXPECT_EQ(v.Colour, 1);
    EXPECT_FLOAT_EQ(v.Residual_Range, 0.5f);
    EXPECT_EQ(v.Best_Solutions, 10);
}

TEST(ResultsDialog, TracesFollowTheMask)
{
    Harness h;
    const unsigned int saved = DebugState;
    // The three masks combine to 0x702.
    DebugState = 0x500 | 0x600 | 0x402;
    testing::internal::CaptureStderr();
    {
        // The inner block destroys the dialog while stderr is still captured; otherwise the
        // destructor's trace would be missing below.
        RvResViewMdlg d(nullptr, "t");
        h.onDialog([](DialogDriver &dd) { dd.press(M_Cancel); });
        d.RvlDepthAction("t");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // DebugState is global, so it is put back before the checks and later tests run with the old
    // mask.
    DebugState = saved;
    EXPECT_NE(err.find("RvResViewMdlg::RvResViewMdlg()\n"), std::string::npos);
    EXPECT_NE(err.find("RvResViewMdlg::DialogCommand(id:32150, val:32150)\n"), std::string::npos);
    EXPECT_NE(err.find("RvResViewMdlg::~RvResViewMdlg() destructor\n"), std::string::npos);
}
