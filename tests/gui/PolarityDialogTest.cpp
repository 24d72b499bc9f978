// Polarity settings dialog: data sources, smoothing angle, P velocity checks
// and the result directory tree made on OK.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <ravlin/gui/PolaryModalDialog.h>
#include <vkit/vkit_test.h>

#include "DialogTestSupport.h"

using vkit::test::DialogDriver;
using vkit::test::Harness;
namespace fs = std::filesystem;

namespace {

// A fresh directory for the result tree; the current directory is restored
// afterwards (OK leaves it inside the tree).
struct TempTree {
    // saved is filled before the constructor body runs, so it holds the directory the test started
    // in.
    fs::path base, saved = fs::current_path();
    TempTree()
    {
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/polary_dialog_XXXXXX";
        base = mkdtemp(pattern);
    }
    ~TempTree()
    {
        // The process leaves the tree before it is removed, since OK may have made a directory
        // inside it the current one.
        fs::current_path(saved);
        // With an error code remove_all reports a failure without throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    // Only the path is formed here; the directory does not exist until the dialog or a test makes
    // it.
    std::string result() const { return (base / "EV.RVL").string(); }
};

// Paths below the result directory, with the empty string standing for that directory itself.
// Parents come before the directories inside them.
const std::vector<std::string> kTree = {"",
                                        "/KEL_VO",
                                        "/RESULTS",
                                        "/RESULTS/MAPS.PS",
                                        "/RESULTS/MECHA.PS",
                                        "/RESULTS/DEPTH.PS",
                                        "/RESULTS/OBS_CALC.PS",
                                        "/RESULTS/POLARITY.PS"};

// The dialog on a fresh result tree, driven by the toolkit's test driver.
class PolarityDialog : public ::testing::Test {
protected:
    PolarityDialog() { d.Result_Directory = root.c_str(); }
    // The order of these members matters: root is made from tree, and d is given root's text, so
    // both must be built before d and destroyed after it.
    TempTree tree;
    const std::string root = tree.result();
    Harness h;
    PolaryModalDialog d{nullptr, "Kelvo V App Polary Setting Dialog"};
};

} // namespace

TEST_F(PolarityDialog, OkMakesTheResultTreeWithBothFiles)
{
    // The fields are the dialog's input and have to be set before InitDialog, which builds the
    // controls from them.
    d.Supplementary_Present = d.Bulletin_Present = 1;
    d.Polarity_Data_Sources = 2;
    d.Enable_Polary = 25;
    d.P_Wave_Velocity_Value = 6.5f;
    d.InitDialog();
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(dd.message(), "Selection of Original Polarities");
        EXPECT_EQ(dd.items(300).size(), 22u);
        EXPECT_EQ(dd.text(300), "25 degrees");
        EXPECT_EQ(dd.value(220), 1);
        EXPECT_EQ(dd.value(260), 1);
        EXPECT_EQ(dd.text(360), " 6.500");
        EXPECT_FALSE(dd.isHidden(200));
        // In this build control 350 does not exist at all, so the test looks for a null widget;
        // isHidden is for controls that exist.
        EXPECT_EQ(vkit::test::widget(dd.dialog(), 350), nullptr);
        EXPECT_TRUE(h.overlaps(dd.dialog()).empty());
        EXPECT_TRUE(dd.screenshot(screenshotPath("polarity_dialog.png")));
        // Row 21 is the last of the 22 angles and stands for 30 degrees, the value expected in
        // Enable_Polary below.
        dd.choose(300, 21);
        dd.press(210);
        dd.press(M_OK);
    });
    EXPECT_TRUE(d.PolaryDialogAction("Selection of Original Polarities"));
    EXPECT_EQ(d.Enable_Polary, 30);
    EXPECT_EQ(d.Polarity_Data_Sources, 1);
    EXPECT_FLOAT_EQ(d.P_Wave_Velocity_Value, 6.5f);
    for (const std::string &dir : kTree)
        EXPECT_TRUE(fs::is_directory(root + dir)) << dir;
    EXPECT_FALSE(fs::exists(root + "/RESULTS/ANG_DC.PS"));
    // OK leaves the process in the last directory of the tree.
    EXPECT_EQ(fs::current_path(), fs::path(root + "/RESULTS/POLARITY.PS"));
}

TEST_F(PolarityDialog, OnlyTheBulletin)
{
    d.Bulletin_Present = 1;
    // Source 2 is asked for although only the bulletin is present; the choice buttons are hidden,
    // and OK stores 0, the bulletin.
    d.Polarity_Data_Sources = 2;
    d.Enable_Polary = 7;
    d.InitDialog();
    h.onDialog([&](DialogDriver &dd) {
        for (ItemVal id : {200, 210, 220})
            EXPECT_TRUE(dd.isHidden(id));
        EXPECT_EQ(dd.text(120), "       Data sources\n\n       Bulletin");
        EXPECT_EQ(dd.text(300), "7 degrees");
        // With a velocity of zero button 250 is on and the velocity field is hidden, though it
        // still holds a text.
        EXPECT_EQ(dd.value(250), 1);
        EXPECT_TRUE(dd.isHidden(360));
        EXPECT_EQ(dd.text(360), "0.0");
        EXPECT_TRUE(h.overlaps(dd.dialog()).empty());
        EXPECT_TRUE(dd.screenshot(screenshotPath("polarity_dialog_bulletin.png")));
        dd.press(M_OK);
    });
    EXPECT_TRUE(d.PolaryDialogAction("p"));
    EXPECT_EQ(d.Polarity_Data_Sources, 0);
    EXPECT_EQ(d.Enable_Polary, 7);
    EXPECT_FLOAT_EQ(d.P_Wave_Velocity_Value, 0.0f);
}

TEST_F(PolarityDialog, OnlyTheSupplementaryFileAndAnUnlistedAngle)
{
    d.Supplementary_Present = 1;
    // 22 is not in the list of angles, so the dialog falls back to 1 degree, and OK stores that 1
    // in place of the 22.
    d.Enable_Polary = 22;
    d.InitDialog();
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(dd.text(120), "       Data sources\n\n       Supplementary");
        EXPECT_EQ(dd.text(300), "1 degrees");
        dd.press(M_OK);
    });
    EXPECT_TRUE(d.PolaryDialogAction("p"));
    EXPECT_EQ(d.Polarity_Data_Sources, 1);
    EXPECT_EQ(d.Enable_Polary, 1);
}

// One text typed as the velocity and what OK makes of it. An empty notice means that none may
// appear, and velocity is the field's value after the dialog has closed.
struct VelocityCase {
    const char *typed;
    bool closes;
    std::string notice;
    bool beep;
    float velocity;
};

// GoogleTest finds this function through the namespace of VelocityCase and so shows the typed
// text, not the bytes of the struct.
void PrintTo(const VelocityCase &c, std::ostream *os) { *os << "'" << c.typed << "'"; }

class PolarityDialogVelocity : public PolarityDialog, public ::testing::WithParamInterface<VelocityCase> {};

TEST_P(PolarityDialogVelocity, Checks)
{
    const VelocityCase &c = GetParam();
    d.Bulletin_Present = 1;
    // A start value that no row types, so a result of 4.5 shows that the field was left alone.
    d.P_Wave_Velocity_Value = 4.5f;
    d.InitDialog();
    h.onDialog([&](DialogDriver &dd) {
        dd.type(360, c.typed);
        dd.press(M_OK);
        EXPECT_EQ(dd.isOpen(), !c.closes);
        if (dd.isOpen())
            dd.press(M_Cancel);
    });
    EXPECT_EQ(d.PolaryDialogAction("p"), c.closes);
    if (c.notice.empty())
        EXPECT_TRUE(h.notices().empty());
    else
        EXPECT_EQ(h.notices().at(0).second, c.notice);
    EXPECT_EQ(h.beeps(), c.beep ? 1 : 0);
    EXPECT_FLOAT_EQ(d.P_Wave_Velocity_Value, c.velocity);
    // The directories are made only when the value is accepted; a refused OK followed by Cancel
    // leaves nothing on disk.
    EXPECT_EQ(fs::is_directory(root + "/KEL_VO"), c.closes);
}

// The upper limit 20 itself is accepted and 20.5 is not. A number out of range gives a notice
// without a beep, while a text that is no number, such as "6,5" or a lone dot, gives both.
INSTANTIATE_TEST_SUITE_P(
    Typed, PolarityDialogVelocity,
    ::testing::Values(
        VelocityCase{"20", true, "", false, 20.0f}, VelocityCase{"0", true, "", false, 0.0f},
        VelocityCase{"", true, "", false, 4.5f}, // empty: unchanged
        VelocityCase{"20.5", false,
                     "  Sorry. Minimum Polary Value is not range (0.0 - 20.0): '20.500000'\n  Try again.", false, 4.5f},
        VelocityCase{"6,5", false, "  Sorry. P-Wave Velocity Value is not digital: '6,5'\n  Try again.", true, 4.5f},
        VelocityCase{".", false, "  Sorry. P-Wave Velocity Value is not digital: '.'\n  Try again.", true, 4.5f}));

TEST_F(PolarityDialog, Ak135GivesZeroWhateverTheText)
{
    d.Bulletin_Present = 1;
    d.P_Wave_Velocity_Value = 6.0f;
    d.InitDialog();
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_FALSE(dd.isHidden(360));
        // "abc" would be refused if it were read. Button 250 hides the field, and OK then stores
        // zero without checking the text.
        dd.type(360, "abc");
        dd.press(250);
        EXPECT_TRUE(dd.isHidden(360));
        dd.press(M_OK);
    });
    EXPECT_TRUE(d.PolaryDialogAction("p"));
    EXPECT_FLOAT_EQ(d.P_Wave_Velocity_Value, 0.0f);
}

TEST_F(PolarityDialog, TreeWalkStopsAtADirectoryThatCannotBeMade)
{
    fs::create_directories(root + "/RESULTS");
    // A plain file stands where the walk needs a directory. MAPS.PS comes before it and is made,
    // the walk returns 1 at MECHA.PS, and DEPTH.PS is not reached.
    std::ofstream(root + "/RESULTS/MECHA.PS") << "a file in the way\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(d.CreateDirectoriesStructure(), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("System Error: Cannot create directory\n   " + root + "/RESULTS/MECHA.PS"),
              std::string::npos);
    EXPECT_TRUE(fs::is_directory(root + "/RESULTS/MAPS.PS"));
    EXPECT_FALSE(fs::exists(root + "/RESULTS/DEPTH.PS"));
}

TEST_F(PolarityDialog, KelvoBuildAddsTheMinimumAmplitudeAndAngDc)
{
    // Must be set before InitDialog, as it decides whether control 350 is created; it also adds
    // ANG_DC.PS to the tree.
    d.VersionKelvo = 1;
    d.Bulletin_Present = 1;
    d.Definition_Polary_Variant = 1;
    d.Value_Polary_Minimum = 0.25f;
    d.InitDialog();
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(dd.value(240), 1);
        EXPECT_EQ(dd.text(350), "0.25");
        EXPECT_TRUE(h.overlaps(dd.dialog()).empty());
        // 1.5 is above the limit of 1.0, so the first OK only gives the notice and the same dialog
        // is used for the second try.
        dd.type(350, "1.5");
        dd.press(M_OK);
        EXPECT_TRUE(dd.isOpen());
        dd.type(350, "0.5");
        // Button 230 switches the variant from 1 to 0, yet the 0.5 typed before it is still stored
        // on OK.
        dd.press(230);
        dd.press(M_OK);
    });
    EXPECT_TRUE(d.PolaryDialogAction("p"));
    ASSERT_EQ(h.notices().size(), 1u);
    EXPECT_EQ(h.notices()[0].second,
              "  Sorry. Minimum Polary Value is not range (0.0 - 1.0): '1.500000'\n  Try again.");
    EXPECT_EQ(d.Definition_Polary_Variant, 0);
    EXPECT_FLOAT_EQ(d.Value_Polary_Minimum, 0.5f);
    EXPECT_TRUE(fs::is_directory(root + "/RESULTS/ANG_DC.PS"));
}
