// The PostScript viewing dialog: the plots found for the selected record's
// station, the double click within the platform's double-click interval, and
// the viewer's shell line (recorded through the shell seam's hook).
#include <gtest/gtest.h>

#include <ravlin/gui/ViewPsDialog.h>
#include <shell/shell.h>

#include <vkit/vkit_test.h>

#include <QGuiApplication>
#include <QStyleHints>

#include "DialogTestSupport.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace {

class PsViewDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/psviewXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        shell::setShellHook([this](const std::string &line) {
            lines_.push_back(line);
            return 0;
        });
    }
    void TearDown() override
    {
        shell::setShellHook({});
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    void touch(const std::string &name) { std::ofstream(dir_ + "/" + name) << "%!PS\n"; }
    void setUp(ViewPsDialog &d, TestList &records)
    {
        d.Set_ERecList(records.data(), records.size());
        d.Set_ERecInList(records.data(), records.size());
        d.Set_StoredList(records.data(), records.size());
        d.Set_PsViewList_Empty();
        d.Set_PlotDirectory(dir_.c_str());
    }
    std::string dir_;
    std::vector<std::string> lines_;
};

const std::string kEmpty = "Empty" + std::string(18, ' ');

} // namespace

// wf and g present, a matched by two files: two entries in kind order.
TEST_F(PsViewDialog, KindsWithExactlyOneFileAreListedInOrder)
{
    for (const char *f : {"ftan_ABC_g.ps", "ftan_ABC_wf.ps", "ftan_ABC_a.ps", "old_ftan_ABC_a.ps", "ftan_XYZ_p.ps"})
        touch(f);
    TestList records({"XYZ:BHZ:1 record", "ABC:BHZ:1 record", "QQQ:BHN:2 record"});
    Harness h;
    ViewPsDialog d(nullptr, "Kelvo V App Viewing of Filtering Data Post Script");
    setUp(d, records);
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(dd.items(50), (std::vector<std::string>{kEmpty}));
        EXPECT_EQ(dd.items(60)[0], "ABC:BHZ:1 record");
        dd.select(60, 0);
        EXPECT_STREQ(Station_Name_Ps, "ABC");
        EXPECT_EQ(dd.items(50), (std::vector<std::string>{"wave forms", "group velocities"}));
        EXPECT_EQ(dd.value(50), -1);
        EXPECT_TRUE(dd.screenshot(RAVLIN_SCREENSHOT_DIR "/PsViewDialog.png"));
        dd.select(60, 1);
        EXPECT_EQ(dd.items(50), (std::vector<std::string>{kEmpty}));
        dd.press(M_OK);  // nothing selected: nothing happens
        dd.select(50, 0);
        dd.press(M_OK);  // "Empty": beep and notice, stays open
        EXPECT_TRUE(dd.isOpen());
        dd.select(60, 2);
        EXPECT_EQ(dd.items(50), (std::vector<std::string>{"polarization"}));
        dd.press(M_Cancel);
    });
    EXPECT_FALSE(d.RecordDialogAction(" WFdisc: w \n Project: p"));
    for (const auto &o : h.overlaps(d))
        ADD_FAILURE() << "controls " << o.first << " and " << o.second << " overlap";
    EXPECT_EQ(h.beeps(), 1);
    ASSERT_EQ(h.notices().size(), 1u);
    EXPECT_EQ(h.notices()[0].second, "No Post Script File Names at List for Show.");
    EXPECT_TRUE(lines_.empty());
}

// A second click on the same plot entry opens the plot when it comes within
// the platform's double-click interval of the first, also across a second of
// the clock; a later one only resets the click state.
TEST_F(PsViewDialog, DoubleClickWithinTheIntervalOpensThePlot)
{
    touch("ftan_ABC_wf.ps");
    touch("ftan_O'K_g.ps");
    TestList records({"ABC:BHZ:1 r", "O'K:BHZ:1 r"});
    struct Case {
        int interval;    // the platform's double-click interval, ms
        int gap;         // between the two clicks, ms
        bool nextSecond; // the clock's second changes in between
        bool opens;
    };
    const Case cases[] = {
        {400, 150, true, true},   {400, 0, false, true},    {400, 400, true, true},
        {400, 401, false, false}, {400, 999, false, false}, {250, 250, true, true},
        {250, 300, false, false}, {700, 650, true, true},   {700, 701, false, false},
    };
    Harness h;
    QStyleHints *hints = QGuiApplication::styleHints();
    const int platform = hints->mouseDoubleClickInterval();
    ViewPsDialog d(nullptr, "ps");
    setUp(d, records);
    h.onDialog([&](DialogDriver &dd) {
        dd.select(60, 0);
        for (const Case &c : cases) {
            hints->setMouseDoubleClickInterval(c.interval);
            h.setClock(2026, 12, 17, 10, 0, 5);
            const std::size_t before = lines_.size();
            dd.select(50, 0);
            h.advanceSteadyClock(c.gap);
            if (c.nextSecond)
                h.setClock(2026, 12, 17, 10, 0, 6);
            dd.select(50, 0);
            EXPECT_EQ(lines_.size() - before, c.opens ? 1u : 0u)
                << "interval " << c.interval << ", gap " << c.gap;
            h.advanceSteadyClock(5000);
        }
        hints->setMouseDoubleClickInterval(400);
        lines_.clear();
        dd.select(50, 0);
        h.advanceSteadyClock(1000);
        dd.select(50, 0);  // too late: the next click is a first one
        dd.select(50, 0);
        EXPECT_TRUE(lines_.empty());
        dd.select(50, 0);
        ASSERT_EQ(lines_.size(), 1u);
        dd.select(60, 1);
        dd.select(50, 0);
        dd.press(M_OK);  // OK opens the selected plot and keeps the dialog
        EXPECT_TRUE(dd.isOpen());
        dd.press(M_Cancel);
    });
    d.RecordDialogAction("t");
    hints->setMouseDoubleClickInterval(platform);
    EXPECT_EQ(lines_, (std::vector<std::string>{"ghostview -landscape 'ftan_ABC_wf.ps' &",
                                                "ghostview -landscape 'ftan_O'\\''K_g.ps' &"}));
}

TEST_F(PsViewDialog, UnreadableDirectoryAndListButtons)
{
    TestList all({"B:1 r", "A:1 r", "C:1 r"});
    TestList project({"C:1 r"});
    Harness h;
    ViewPsDialog d(nullptr, "ps");
    d.Set_ERecList(all.data(), all.size());
    d.Set_ERecInList(project.data(), project.size());
    d.Set_StoredList(project.data(), project.size());
    d.Set_PsViewList_Empty();
    d.Set_PlotDirectory((dir_ + "/missing").c_str());
    h.onDialog([&](DialogDriver &dd) {
        dd.select(60, 0);
        EXPECT_TRUE(dd.items(50).empty());
        dd.press(140);
        EXPECT_EQ(dd.items(60), (std::vector<std::string>{"A:1 r", "B:1 r", "C:1 r"}));
        dd.press(520);
        EXPECT_EQ(dd.items(60), (std::vector<std::string>{"C:1 r"}));
        dd.press(M_Cancel);
    });
    d.RecordDialogAction("t");
    ASSERT_EQ(h.notices().size(), 1u);
    EXPECT_EQ(h.notices()[0].second, "System error. '" + dir_ + "/missing' Directory. \n    Try again or Quit\n");
}
