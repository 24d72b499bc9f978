// Project information dialog: the text builders, and the dialog of a new
// project without records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <ravlin/gui/InfoViewMDlg.h>
#include <vkit/vapp.h>
#include <vkit/vkit_test.h>

#include "DialogTestSupport.h"

using vkit::test::DialogDriver;
using vkit::test::Harness;

TEST(InfoDialog, TextBuilders)
{
    using D = InfoViewMDlg;
    // Db_Short_Name drops directory and extension and pads to 40 characters (5 + 35 blanks for
    // quake), but leaves a name of 45 uncut; Right_Align likewise pads to 7 and keeps a text of 8.
    // Fold at width 12 breaks "/data/event1/quake.rvl" behind "/data/", then behind "event1/", and
    // the remaining 9 characters fit. A '/' that opens the line is no break point, so
    // "/abcdefgh/ij" at width 8 is cut after 8 characters.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {D::Db_Short_Name("/data/event1/quake.wfdisc"), "quake" + std::string(35, ' ')},
        {D::Db_Short_Name("quake"), "quake" + std::string(35, ' ')},
        {D::Db_Short_Name("/d/" + std::string(45, 'a') + ".site"), std::string(45, 'a')},
        {D::Right_Align("Enable"), " Enable"},
        {D::Right_Align("12345678"), "12345678"},
        {D::Polary_Text(5), " 5 deg."},
        {D::Polary_Text(25), "25 deg."},
        {D::Polary_Text(0), "Disable"},
        {D::Enable_Text(0), "Disable"},
        {D::Enable_Text(1), " Enable"},
        {D::Polarity_Source_Text(0), "Data Sources: Bulletin"},
        {D::Polarity_Source_Text(1), "Data Sources: Supplementary"},
        {D::Polarity_Source_Text(2), "Data Sources: Bulletin plus supplementary"},
        {D::P_Velocity_Text(0.0f), "P-velocity at source location:> from ak135 model"},
        {D::P_Velocity_Text(6.5f), "P-velocity at source location:> ' 6.500'"},
        {D::PT_Axis_Text(-1), "P axis"},
        {D::PT_Axis_Text(1), "T axis"},
        {D::PT_Axis_Text(0), "Disable "},
        {D::PT_Value_Text(1, 45.0f), "   45.0"},
        {D::PT_Value_Text(0, 45.0f), "       "},
        {D::Min_Amplitude_Text(0, 0.25f),
         " Smoothing of Original Polarities\n Definition of minimum P amplitude\n\n Apmlitude:  0.25"},
        {D::Min_Amplitude_Text(1, 0.5f),
         " Smoothing of Original Polarities\n Definition of minimum P amplitude\n\n Ratio to max amplitude:  0.50"},
        // Folding: after the last '/' within reach, else at the width; lines
        // already short enough and line ends stay.
        {D::Fold("/data/event1/quake.rvl", 12), "/data/\nevent1/\nquake.rvl"},
        {D::Fold("abcdefghij", 4), "abcd\nefgh\nij"},
        {D::Fold("/abcdefgh/ij", 8), "/abcdefg\nh/ij"},
        {D::Fold("ab\n/cd/ef", 3), "ab\n/cd\n/ef"},
        {D::Fold("short", 40), "short"},
        {D::Fold("", 40), ""},
    };
    // The pairs have no names, so the index identifies a failing one; first is the computed text,
    // second the expected one.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
}

TEST(InfoDialog, NewProjectWithoutRecords)
{
    Harness h;
    InfoViewMDlg d(nullptr, "Kelvo V App  Project Info");
    // Members not set here keep their defaults, and the checks rely on that: the untouched P
    // velocity gives the ak135 text, and the untouched lists give empty list boxes.
    d.Project_File_Name = "quake.rvl";
    d.Wfdisc_Name = "/data/event1/quake.wfdisc";
    d.Source_Model_Name = "000";
    d.Amount_of_Depth_Step = 10;
    d.Depth_Step = 5.0f;
    d.InitDialog();
    h.onDialog([&](DialogDriver &dd) {
        // The message line shows the text handed to RvAction below.
        EXPECT_EQ(dd.message(), "Working Directory:  /data/event1");
        EXPECT_EQ(dd.text(501), "");
        EXPECT_EQ(dd.text(500), "quake.rvl");
        EXPECT_EQ(dd.text(502), "quake" + std::string(35, ' '));
        EXPECT_EQ(dd.text(580), "Disable");
        EXPECT_EQ(dd.text(1095), "P-velocity at source location:> from ak135 model");
        // Both number texts are seven characters wide; the step of 5 is shown with two decimals.
        EXPECT_EQ(dd.text(542), "   5.00");
        EXPECT_EQ(dd.text(543), "     10");
        EXPECT_EQ(dd.text(1008), "Source Model Name :> 000 \nModels     Mod     Sta       Stations");
        for (ItemVal id : {130, 140, 100, 110, 120, 150, 160})
            EXPECT_TRUE(dd.items(id).empty()) << id;
        // VersionKelvo is unset, so these two ids have no widget at all; 604 does exist in the
        // next test, where it is 1.
        EXPECT_EQ(vkit::test::widget(dd.dialog(), 1071), nullptr);
        EXPECT_EQ(vkit::test::widget(dd.dialog(), 604), nullptr);
        EXPECT_TRUE(h.overlaps(dd.dialog()).empty());
        EXPECT_TRUE(dd.screenshot(screenshotPath("info_dialog.png")));
        dd.press(M_OK);
    });
    EXPECT_TRUE(d.RvAction("Working Directory:  /data/event1"));
}

TEST(InfoDialog, KelvoBuildWithListsShowsEveryPart)
{
    Harness h;
    // Both lists are declared before the dialog and so outlive it, which matters because the
    // dialog is given their data() and a count.
    TestList db{{"KIEV:1:LHZ        12/ 3/2004  7:15:22", "ARU:1:LHZ         12/ 3/2004  7:15:22"}};
    TestList stations{{"KIEV:1", "ARU:1"}};
    InfoViewMDlg d(nullptr, "Kelvo V App  Project Info");
    d.VersionKelvo = 1;
    d.Event_Text = "04/03/12  (072)  07:05:22.125  43.100   45.200   10   5.10 5.30";
    d.Db_Record_List = {db.size(), db.data()};
    // The same array with a count of 1: the project list must stop after the KIEV record although
    // a second one follows.
    d.Project_Record_List = {1, db.data()};
    d.Station_List = {stations.size(), stations.data()};
    d.PT_axes = 1;
    d.PT_azimuth = 45.0f;
    d.Enable_Polary = 5;
    d.Polarity_Data_Sources = 2;
    d.InitDialog();
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(dd.items(130).size(), 2u);
        EXPECT_EQ(dd.items(140), std::vector<std::string>{"KIEV:1:LHZ        12/ 3/2004  7:15:22"});
        EXPECT_EQ(dd.items(120), (std::vector<std::string>{"KIEV:1", "ARU:1"}));
        EXPECT_EQ(dd.text(580), " 5 deg.");
        EXPECT_EQ(dd.text(1094), "Data Sources: Bulletin plus supplementary");
        EXPECT_EQ(dd.text(1090), "T axis");
        EXPECT_EQ(dd.text(601), "   45.0");
        EXPECT_NE(vkit::test::widget(dd.dialog(), 604), nullptr);
        // Reporting pair by pair names the ids that collide, which a plain check for an empty
        // result would not.
        for (const auto &[a, b] : h.overlaps(dd.dialog()))
            ADD_FAILURE() << "overlap " << a << " " << b;
        EXPECT_TRUE(dd.screenshot(screenshotPath("info_dialog_kelvo.png")));
        dd.press(M_OK);
    });
    EXPECT_TRUE(d.RvAction("Working Directory:  /data/event1"));
}

TEST(InfoDialog, TracesFollowTheMask)
{
    Harness h;
    // DebugState is global, so it is put back after the run; otherwise the mask would stay set for
    // later tests.
    const unsigned int saved = DebugState;
    DebugState = 0x500 | 0x600 | 0x402;
    testing::internal::CaptureStderr();
    {
        // The inner block ends the dialog before the capture is read, so the destructor's trace is
        // in the text as well.
        InfoViewMDlg d(nullptr, "t");
        d.InitDialog();
        h.onDialog([](DialogDriver &dd) { dd.press(M_OK); });
        d.RvAction("t");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    DebugState = saved;
    // The text is searched rather than compared as a whole, so other traces may stand between
    // these. The one press, M_OK, shows up as DialogCommand with 32152 for both id and value.
    EXPECT_NE(err.find("InfoViewMDlg::InfoViewMDlg()\n"), std::string::npos);
    EXPECT_NE(err.find("InfoViewMDlg::DialogCommand(id:32152, val:32152)\n"), std::string::npos);
    EXPECT_NE(err.find("InfoViewMDlg::~InfoViewMDlg() destructor\n"), std::string::npos);
}
