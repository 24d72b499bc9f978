// The main window of the single-orbit build: New through WindowCommand on
// the single-orbit fixture, offscreen.
#include "ListEntries.h"
#include "LockHolder.h"
#include "SingleFixture.h"
#include "TestSupport.h"

#include <ravlin/ListWidths.h>
#include <ravlin/gui/RavlinApp.h>
#include <ravlin/gui/RavlinCmdWindow.h>
#include <ravlin/record.h>

#include <vkit/vkit_test.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace {

using Texts = std::vector<std::string>;

using ravtest::entries;

void scriptFileSelect(Harness &h, const std::string &name)
{
    h.onDialog([name](DialogDriver &fs) {
        fs.type(103, name);
        fs.press(M_OK);
    });
}

// The new-project dialog with its four file selections: project "quake"
// and the fixture's wfdisc, root and origin tables.
void scriptNewProject(Harness &h)
{
    h.onDialog([](DialogDriver &d) {
        d.press(100);
        d.press(110);
        d.press(120);
        d.press(130);
        d.press(M_OK);
    });
    scriptFileSelect(h, "quake");
    scriptFileSelect(h, "quake.wfdisc");
    scriptFileSelect(h, "root.sensor");
    scriptFileSelect(h, "cat.origin");
}

// The application object, the main window and the test driver.
struct Window {
    Window()
    {
        WndCmdDbView = WndCmdDbMap = WndCmdRveCalc = WndCmdResWiew = WndCmdDepthWiew = 0;
        h.setClock(2026, 12, 17, 15, 4, 5);
        win = static_cast<RavlinCmdWindow *>(app.NewAppWin(nullptr, RAVLIN_APP_NAME, 450, 250, nullptr));
    }
    ~Window() { WndCmdDbView = WndCmdDbMap = WndCmdRveCalc = WndCmdResWiew = WndCmdDepthWiew = 0; }
    RavlinApp app{RAVLIN_APP_NAME};
    Harness h;
    RavlinCmdWindow *win = nullptr;
};

} // namespace

TEST(SingleWindow, NewListsEveryStationWithTheSingleOrbitWidths)
{
    EXPECT_EQ(PROJECT_RECORD_WIDTH, 50);
    EXPECT_EQ(PROJECT_PERIOD_WIDTH, 48);

    ravtest::TempDir tmp;
    singlefixture::install(tmp.path());
    ravtest::copyTree(ravtest::dataPath("models/MODELS"), tmp.file("MODELS"));
    WndCmdDbView = WndCmdDbMap = WndCmdRveCalc = WndCmdResWiew = WndCmdDepthWiew = 0;
    RavlinApp app{RAVLIN_APP_NAME};
    Harness h;
    h.setClock(2026, 12, 17, 15, 4, 5);
    auto *win = static_cast<RavlinCmdWindow *>(app.NewAppWin(nullptr, RAVLIN_APP_NAME, 450, 250, nullptr));
    ASSERT_NE(win, nullptr);

    scriptNewProject(h);
    ravtest::StderrCapture err;
    h.press(*win, M_New);
    const std::string stderrText = err.stop();

    EXPECT_NE(stderrText.find("8 Records in quake.wfdisc and 3 stations \n"), std::string::npos) << stderrText;
    EXPECT_EQ(entries(win->Station_List), (Texts{"ABC", "KIV", "KIVA"}));
    const set_sei *t = win->Database->Sei();
    const Texts records{"ABC:bhz " + ListTimeText(t->sei[7]->lddate), "KIV:bhz " + ListTimeText(t->sei[4]->lddate),
                        "KIV:lhT " + ListTimeText(t->sei[3]->lddate), "KIV:lhz " + ListTimeText(t->sei[1]->lddate),
                        "KIVA:lhz" + ListTimeText(t->sei[0]->lddate)};
    EXPECT_EQ(entries(win->Record_List), records);
    EXPECT_EQ(entries(win->RecordInList), records);
    EXPECT_EQ(win->Record_List.width(), 50);
    EXPECT_EQ(win->RecordInList.width(), 50);
    EXPECT_EQ(win->Min_Max_Period_List.width(), 48);
    EXPECT_EQ(win->Min_Max_Discretization_List.width(), 48);
    EXPECT_NE(stderrText.find("Info: Find Reley record doubles\n"), std::string::npos);
    EXPECT_TRUE(h.screenshot(*win, RAVLIN_SCREENSHOT_DIR "/single_after_new.png"));
    WndCmdDbView = WndCmdDbMap = WndCmdRveCalc = WndCmdResWiew = WndCmdDepthWiew = 0;
}

TEST(SingleWindow, OpenOfAMainProgramProjectFindsNoRecord)
{
    // A project whose records carry the main program's orbit part
    // ("KIV:1:lhz"): Open stops at the first record with the notice and
    // leaves the file as it was.
    ravtest::TempDir tmp;
    singlefixture::install(tmp.path());
    ravtest::copyTree(ravtest::dataPath("models/MODELS"), tmp.file("MODELS"));
    {
        Window w;
        scriptNewProject(w.h);
        ravtest::StderrCapture quiet;
        w.h.press(*w.win, M_New);
        w.win->WindowCommand(M_Save, M_Save, C_Button);
        quiet.stop();
    }
    std::string text = ravtest::readFile(tmp.file("quake.rvl"));
    ASSERT_NE(text.find("KIVA:lhz"), std::string::npos);
    for (const char *sta : {"ABC:", "KIV:", "KIVA:"})
        for (size_t at = text.find(sta); at != std::string::npos; at = text.find(sta, at + 1))
            if (at == 0 || text[at - 1] != 'A')
                text.replace(at, std::strlen(sta), std::string(sta) + "1:");
    ASSERT_NE(text.find("KIV:1:lhz"), std::string::npos);
    ravtest::writeFile(tmp.file("quake.rvl"), text);

    Window w;
    scriptFileSelect(w.h, "quake.rvl");
    ravtest::StderrCapture err;
    w.h.press(*w.win, M_Open);
    const std::string log = err.stop();
    // (A notice about a stray file of the models directory may come first.)
    ASSERT_FALSE(w.h.notices().empty()) << log;
    const std::string shown = w.h.notices().back().second;
    EXPECT_EQ(shown, "Fatal Error: Can not find record ABC:1:bhz from Project in Dbase 'quake.wfdisc'. Check Db\n");
    EXPECT_NE(log.find("Fatal Error: Cant find "), std::string::npos) << log;
    EXPECT_EQ(ravtest::readFile(tmp.file("quake.rvl")), text);
}

// The single-orbit window keeps to the project lock as the main program's
// does: while another program holds it, Save shows the refusal and writes
// nothing; once it is free, Save writes the project file.
TEST(SingleWindow, SaveIsRefusedWhileAnotherProgramHoldsTheProject)
{
    ravtest::TempDir tmp;
    singlefixture::install(tmp.path());
    ravtest::copyTree(ravtest::dataPath("models/MODELS"), tmp.file("MODELS"));
    const std::string project = tmp.file("quake.rvl");
    Window w;
    scriptNewProject(w.h);
    ravtest::StderrCapture quiet;
    w.h.press(*w.win, M_New);
    {
        ravtest::Holder holder(tmp.file(".quake.rvl.lock"));
        ASSERT_TRUE(holder.held());
        w.win->WindowCommand(M_Save, M_Save, C_Button);
    }
    ASSERT_FALSE(w.h.notices().empty());
    EXPECT_EQ(w.h.notices().back().second,
              "Error: Project '" + project + "' is in use by another program; try again when it ends.");
    EXPECT_FALSE(ravtest::fileExists(project));

    w.win->WindowCommand(M_Save, M_Save, C_Button);
    quiet.stop();
    EXPECT_TRUE(ravtest::fileExists(project));
}
