// The project editing commands of the main window on a new project of the
// synthetic database: a cancelled dialog changes nothing but the button and
// the status; the chain records -> models -> spectral -> grid opens the
// next steps; the comment, the empty-list and P/T rules; the polarity
// preparation with real POLAR files.
#include "WindowTestSupport.h"

#include "ListEntries.h"
#include "SpectralScript.h"

#include <ravlin/RvlSave.h>
#include <shell/shell.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vkit::test::DialogDriver;
using vkit::test::Harness;
using vkit::test::Where;
using windowtest::MainWindow;
using windowtest::Workspace;

namespace {

using ravtest::entries;


// The window's lists and the sensitivity of the project steps.
struct Snapshot {
    std::vector<std::vector<std::string>> lists;
    std::vector<bool> sensitive;
    float depth, tmin;
    bool operator==(const Snapshot &o) const
    {
        return lists == o.lists && sensitive == o.sensitive && depth == o.depth && tmin == o.tmin;
    }
};

const ItemVal kSteps[] = {RAVLIN_RECORDS_ID, RAVLIN_MODELS_ID,        RAVLIN_RANGE_ID, RAVLIN_PARAMETER_SPACE_ID,
                          RAVLIN_POLARITY_ID, RAVLIN_MOMENT_TENSOR_ID, M_Save,          RAVLIN_RESULTS_ID};

Snapshot snapshot(MainWindow &m)
{
    RavlinCmdWindow &w = *m.win;
    Snapshot s;
    s.lists = {entries(w.RecordInList), entries(w.Model_Equivalence_Station_List), entries(w.Min_Max_Period_List),
               entries(w.Min_Max_Discretization_List), entries(w.Station_List)};
    for (ItemVal id : kSteps)
        s.sensitive.push_back(m.h->isSensitive(w, id));
    s.depth = w.Initial_Depth;
    s.tmin = w.Common_Minimum_Period;
    return s;
}

// Scripts that confirm each dialog with a change.
void recordsOk(DialogDriver &d)
{
    d.select(60, 0);
    d.press(120);   // delete the selected record
    d.press(M_OK);
}

void modelsOk(DialogDriver &d)
{
    for (int i = 0; i < 3; ++i) {
        d.select(200, 0);
        d.select(220, i);
    }
    d.press(M_OK);
}

void spectralOk(DialogDriver &d)
{
    ravtest::fillSpectralRange(d);
    d.press(M_OK);
}

void gridOk(DialogDriver &d)
{
    d.type(4001, "10");
    d.press(M_OK);
}

} // namespace

// Each command's dialog cancelled: lists, values and the sensitivity stay,
// the button is released and the status is "Ready".
TEST(ProjectEditing, CancelledDialogsChangeNothing)
{
    const struct {
        ItemVal id;
        const char *status;
    } cases[] = {
        {RAVLIN_RECORDS_ID, "Selection of records to be used for inversion"},
        {RAVLIN_MODELS_ID, "Station and related structural models"},
        {RAVLIN_RANGE_ID, "Spectral Range Discretization"},
        {RAVLIN_PARAMETER_SPACE_ID, "Definition of grid in Parametric Space"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        Workspace ws;
        MainWindow m;
        windowtest::newQuietProject(m);
        const Snapshot before = snapshot(m);
        std::string status;
        m.h->onDialog([&](DialogDriver &d) {
            status = m.h->statusText(*m.win, STATUS_TEXT_ID);
            EXPECT_EQ(m.h->value(*m.win, c.id), 1);
            if (c.id == RAVLIN_RECORDS_ID)
                d.press(130);   // delete all, then cancel
            d.press(M_Cancel);
        });
        m.win->WindowCommand(c.id, 1, C_ToggleIconButton);
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(snapshot(m) == before);
        EXPECT_EQ(m.h->value(*m.win, c.id), 0);
        EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), "Ready");
    }
}

// Confirmed in the order of the analysis, each step opens the next.
TEST(ProjectEditing, ChainOfConfirmedDialogs)
{
    Workspace ws;
    MainWindow m;
    windowtest::newQuietProject(m);
    RavlinCmdWindow &w = *m.win;
    const int records = w.RecordInList.count();

    m.h->onDialog([](DialogDriver &d) {
        EXPECT_EQ(d.title(), "Kelvo V App   Edit Record List");
        EXPECT_EQ(d.text(1003), "Records in Project :");
        EXPECT_EQ(d.message(), " WFdisc: synth.wfdisc \n Project: quake.rvl");
        recordsOk(d);
    });
    m.h->press(w, RAVLIN_RECORDS_ID);
    EXPECT_EQ(w.RecordInList.count(), records - 1);
    EXPECT_EQ(w.Project->RecordInList, &w.RecordInList);
    EXPECT_EQ(w.Min_Max_Period_List.count(), records - 1);
    EXPECT_TRUE(m.h->isSensitive(w, RAVLIN_MODELS_ID));
    for (ItemVal id : std::initializer_list<ItemVal>{RAVLIN_RANGE_ID, RAVLIN_PARAMETER_SPACE_ID, RAVLIN_MOMENT_TENSOR_ID, RAVLIN_RESULTS_ID})
        EXPECT_FALSE(m.h->isSensitive(w, id)) << id;

    m.h->onDialog([](DialogDriver &d) {
        EXPECT_EQ(d.message(), "The Equivalence Models and Stations Dialog.");
        modelsOk(d);
    });
    m.h->press(w, RAVLIN_MODELS_ID);
    for (const std::string &pair : entries(w.Model_Equivalence_Station_List))
        EXPECT_EQ(pair.compare(0, 3, "000"), 0) << pair;
    EXPECT_TRUE(m.h->isSensitive(w, RAVLIN_RANGE_ID));
    EXPECT_FALSE(m.h->isSensitive(w, RAVLIN_MOMENT_TENSOR_ID));

    m.h->onDialog(spectralOk);
    m.h->press(w, RAVLIN_RANGE_ID);
    EXPECT_FLOAT_EQ(w.Common_Minimum_Period, 40.0f);
    EXPECT_EQ(w.Number_Points_for_every_Record, 13);
    EXPECT_EQ(w.Number_Records_for_Spectra_Preparation, records - 1);
    EXPECT_EQ(static_cast<int>(w.Record_Number_Points.size()), records - 1);
    EXPECT_EQ(w.Project->Number_Records_for_Spectra_Preparation, records - 1);
    EXPECT_TRUE(m.h->isSensitive(w, RAVLIN_PARAMETER_SPACE_ID));

    m.h->onDialog(gridOk);
    m.h->press(w, RAVLIN_PARAMETER_SPACE_ID);
    EXPECT_FLOAT_EQ(w.Initial_Depth, 10.0f);
    EXPECT_FLOAT_EQ(w.Project->Initial_Depth, 10.0f);
    for (ItemVal id : std::initializer_list<ItemVal>{RAVLIN_POLARITY_ID, RAVLIN_MOMENT_TENSOR_ID, M_Save})
        EXPECT_TRUE(m.h->isSensitive(w, id)) << id;
    EXPECT_TRUE(m.h->isSensitive(w, M_SaveAs, Where::Menu));
    EXPECT_EQ(m.h->statusText(w, STATUS_TEXT_ID), "Ready");
}

// A comment of 60 characters is kept as its first 49; an empty one only
// gives its notice.
TEST(ProjectEditing, Comment)
{
    const std::string sixty(60, 'c');
    const struct {
        std::string typed, stored, notice;
    } cases[] = {{sixty, sixty.substr(0, 49), ""}, {"short one", "short one", ""}, {"", "", "No Comments  input."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        MainWindow m;
        m.h->onDialog([&](DialogDriver &d) {
            EXPECT_EQ(d.title(), "");
            EXPECT_EQ(d.message(), "Input Comments < 48 Characters ");
            EXPECT_EQ(d.text(M_OK), " OK ");
            d.type(2, c.typed);
            d.press(M_OK);
        });
        m.win->WindowCommand(RAVLIN_SET_COMMENT_ID, 1, C_ToggleButton);
        EXPECT_EQ(std::string(m.win->Comment), c.stored);
        EXPECT_EQ(m.h->text(*m.win, COMMENT_LABEL_ID), c.stored);
        EXPECT_EQ(windowtest::noticeTexts(*m.h),
                  c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice});
        EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), "Ready");
    }
}

// The models dialog confirmed with an empty model-station list enables
// nothing; the spectral dialog confirmed with an empty period list (every
// record of the project without its period range) enables the grid and
// copies nothing.
TEST(ProjectEditing, EmptyModelStationListOnOk)
{
    MainWindow m;
    m.h->onDialog([](DialogDriver &d) { d.press(M_OK); });
    m.win->WindowCommand(RAVLIN_MODELS_ID, 1, C_ToggleIconButton);
    EXPECT_FALSE(m.h->isSensitive(*m.win, RAVLIN_RANGE_ID));
    EXPECT_EQ(m.win->Model_Equivalence_Station_List.count(), 0);
}

TEST(ProjectEditing, EmptyPeriodListOnOk)
{
    Workspace ws;
    MainWindow m;
    windowtest::newQuietProject(m);
    // A project whose period list is empty (the record dialog itself
    // refuses an empty selection).
    m.win->Min_Max_Period_List.clear();
    m.win->Min_Max_Discretization_List.clear();
    const float tmin = m.win->Common_Minimum_Period;
    m.h->onDialog([](DialogDriver &d) {
        d.type(4012, "40");
        d.type(4014, "150");
        d.type(4020, "13");
        d.press(3001);
        d.press(M_OK);
    });
    m.win->WindowCommand(RAVLIN_RANGE_ID, 1, C_ToggleIconButton);
    EXPECT_TRUE(m.h->isSensitive(*m.win, RAVLIN_PARAMETER_SPACE_ID));
    EXPECT_EQ(m.win->Min_Max_Period_List.count(), 0);
    EXPECT_FLOAT_EQ(m.win->Common_Minimum_Period, tmin);
    EXPECT_EQ(m.win->Number_Records_for_Spectra_Preparation, 0);
}

// With the P/T constraint off the grid stores -1, 20 and 1 whatever it held.
TEST(ProjectEditing, GridWithoutPTAxisStoresTheDefaults)
{
    MainWindow m;
    m.win->PT_axes = 0;
    m.win->PT_azimuth = 45.0f;
    m.win->PT_deviation = 5.0f;
    m.win->PT_minimum_Tension_Compression = 3.0f;
    m.h->onDialog([](DialogDriver &d) {
        EXPECT_EQ(d.message(), "");
        d.press(M_OK);
    });
    m.win->WindowCommand(RAVLIN_PARAMETER_SPACE_ID, 1, C_ToggleIconButton);
    EXPECT_FLOAT_EQ(m.win->PT_azimuth, -1.0f);
    EXPECT_FLOAT_EQ(m.win->PT_deviation, 20.0f);
    EXPECT_FLOAT_EQ(m.win->PT_minimum_Tension_Compression, 1.0f);
}

// A grid without a depth or a dip is refused at OK like one with too many:
// beep, notice, "???" in the count; after Cancel the window keeps its grid
// and offers no Build it did not offer before.
TEST(ProjectEditing, GridCountBelowOneIsRefused)
{
    const struct {
        ItemVal id;
        const char *notice;
    } cases[] = {{4003, "N Point of Depth < 1"}, {5003, "N Point of Dip < 1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.notice);
        Workspace ws;
        MainWindow m;
        windowtest::newQuietProject(m);
        const int depths = m.win->Amount_of_Depth_Step, dips = m.win->Amount_of_Dip_Step;
        const bool build = m.h->isSensitive(*m.win, RAVLIN_MOMENT_TENSOR_ID);
        const size_t notices = m.h->notices().size();
        const int beeps = m.h->beeps();
        m.h->onDialog([&](DialogDriver &d) {
            d.type(c.id, "0");
            d.press(M_OK);
            EXPECT_TRUE(d.isOpen());
            EXPECT_EQ(d.text(c.id), "???");
            EXPECT_TRUE(d.screenshot(std::string(RAVLIN_SCREENSHOT_DIR) + "/grid_count_" + std::to_string(c.id) + ".png"));
            d.press(M_Cancel);
        });
        m.win->WindowCommand(RAVLIN_PARAMETER_SPACE_ID, 1, C_ToggleIconButton);
        ASSERT_EQ(m.h->notices().size(), notices + 1);
        EXPECT_EQ(m.h->notices().back().second, c.notice);
        EXPECT_EQ(m.h->beeps(), beeps + 1);
        EXPECT_EQ(m.win->Amount_of_Depth_Step, depths);
        EXPECT_EQ(m.win->Amount_of_Dip_Step, dips);
        EXPECT_EQ(m.h->isSensitive(*m.win, RAVLIN_MOMENT_TENSOR_ID), build);
    }
}

// Polarities without POLAR files: the notice only.  Answered no: nothing
// saved, no dialog.
TEST(ProjectEditing, PolaritiesWithoutFilesOrWithoutSaving)
{
    Workspace ws;
    MainWindow m;
    windowtest::newQuietProject(m);
    const size_t before = m.h->notices().size();
    m.win->WindowCommand(RAVLIN_POLARITY_ID, 1, C_ToggleIconButton);
    ASSERT_EQ(m.h->notices().size(), before + 1);
    EXPECT_EQ(m.h->notices().back().second, "Polary Files ('polarity.sup' and/or 'bulletin') do not exist\n"
                                             "You Results will not have Polarities Information");
    EXPECT_TRUE(m.h->questions().empty());

    ravtest::makeDirs(ws.file("POLAR"));
    ravtest::writeFile(ws.file("POLAR/bulletin"), "x\n");
    m.h->answerYN(0);
    m.win->WindowCommand(RAVLIN_POLARITY_ID, 1, C_ToggleIconButton);
    EXPECT_EQ(m.h->questions(), std::vector<std::string>{"Save your Project File " + ws.file("quake.rvl") + " ?"});
    EXPECT_FALSE(ravtest::fileExists(ws.file("quake.rvl")));
    EXPECT_EQ(m.h->value(*m.win, RAVLIN_POLARITY_ID), 0);
    EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), "Ready");
}

// A bulletin that is no bulletin: the preparation fails, the source and
// velocity come back, polarity.ori holds its earlier lines again, the
// message is shown and reported with the line that the earlier results
// were kept.
TEST(ProjectEditing, PolaritiesFromABadBulletin)
{
    Workspace ws;
    MainWindow m;
    windowtest::newQuietProject(m);
    ravtest::makeDirs(ws.file("POLAR"));
    ravtest::writeFile(ws.file("POLAR/bulletin"), "this is not a bulletin\n");
    const std::string earlier = " 45.300  10.000  1.0\n";
    ravtest::writeFile(ws.file("POLAR/polarity.ori"), earlier);
    m.win->Polarity_Data_Sources = 1;
    m.win->P_Wave_Velocity_Value = 6.5f;
    m.h->answerYN(1);
    m.h->onDialog([](DialogDriver &d) {
        EXPECT_EQ(d.title(), "Kelvo V App Polary Setting Dialog");
        EXPECT_EQ(d.message(), "Selection of Original Polarities");
        d.press(M_OK);
    });
    {
        ravtest::StderrCapture quiet;
        m.win->WindowCommand(RAVLIN_POLARITY_ID, 1, C_ToggleIconButton);
    }
    const std::string message =
        "Fatal Error: Bulletin transformation was not completed.\nInfo: The earlier results were kept.";
    EXPECT_EQ(m.h->notices().back().second, message);
    EXPECT_EQ(m.paneText().substr(m.paneText().size() - message.size()), message);
    EXPECT_EQ(m.win->Polarity_Data_Sources, 1);
    EXPECT_FLOAT_EQ(m.win->P_Wave_Velocity_Value, 6.5f);
    EXPECT_EQ(m.win->Enable_Polary, 0);
    // The earlier polarities are back; the protocol tells what failed.
    EXPECT_EQ(ravtest::readFile(ws.file("POLAR/polarity.ori")), earlier);
    EXPECT_TRUE(ravtest::fileExists(ws.file("POLAR/bulletin.protocol")));
    EXPECT_FALSE(ravtest::fileExists(ws.file("quake.RVL/KEPT")));
    EXPECT_EQ(ravtest::currentDir(), ws.dir.path());
    EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), "Ready");
}

// Supplementary polarities: copied, smoothed with the chosen angle in
// KEL_VO, and the angle saved in the project file.
TEST(ProjectEditing, PolaritiesFromTheSupplementaryFile)
{
    Workspace ws;
    MainWindow m;
    windowtest::newQuietProject(m);
    ravtest::makeDirs(ws.file("POLAR"));
    ravtest::writeFile(ws.file("POLAR/polarity.sup"), " 45.300  10.000  1.0\n120.700  25.000 -1.0\n310.200  44.500  1.0\n");
    std::vector<std::string> lines;
    shell::setShellHook([&lines](const std::string &line) {
        lines.push_back(line);
        return 0;
    });
    m.h->answerYN(1);
    m.h->onDialog([](DialogDriver &d) {
        d.choose(300, 21);
        d.press(M_OK);
    });
    {
        ravtest::StderrCapture quiet;
        m.win->WindowCommand(RAVLIN_POLARITY_ID, 1, C_ToggleIconButton);
    }
    shell::setShellHook({});
    EXPECT_EQ(m.win->Enable_Polary, 30);
    EXPECT_EQ(m.win->Polarity_Data_Sources, 1);
    EXPECT_EQ(ravtest::readFile(ws.file("POLAR/polarity.ori")), ravtest::readFile(ws.file("POLAR/polarity.sup")));
    EXPECT_TRUE(ravtest::fileExists(ws.file("quake.RVL/KEL_VO/polari")));
    char message[PROJECT_MESSAGE_SIZE] = "";
    char source[RVL_SOURCE_MODELS_SIZE] = "";
    CRvlSave saved(ws.file("quake.rvl").c_str(), message, source, 0, 0.0f);
    ASSERT_STREQ(message, "");
    EXPECT_EQ(saved.Enable_Polary, 30);
    EXPECT_EQ(saved.Polarity_Data_Sources, 1);
    EXPECT_EQ(ravtest::currentDir(), ws.dir.path());
}
