// New, Open, Save and Save as of the main window on a synthetic-earthquake
// database: the lists and texts New builds, the commands it makes
// available, a saved project read back in another window, the checks of
// Open, and the file name rules of Save as.
#include "WindowTestSupport.h"

#include "DatabaseEdits.h"
#include "ListEntries.h"
#include "TreeDigest.h"

#include <ravlin/RvlSave.h>
#include <ravlin/record.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

using vkit::test::DialogDriver;
using vkit::test::Harness;
using vkit::test::Where;
using windowtest::MainWindow;
using windowtest::Workspace;

namespace {

const std::string kReady = "Ready";

using ravtest::entries;

std::vector<std::string> trimmed(std::vector<std::string> list)
{
    for (std::string &e : list)
        e.erase(0, e.find_first_not_of(' '));
    return list;
}

// "  %2d/%2d/%4d %2d:%2d:%2d" of an epoch time by the C library.
std::string timeText(double epoch)
{
    const time_t whole = static_cast<time_t>(epoch + 0.5);
    std::tm tm{};
    gmtime_r(&whole, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "  %2d/%2d/%4d %2d:%2d:%2d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

struct Availability {
    ItemVal id;
    bool sensitive;
};

// Sensitivity and resting value of every bar button and menu item listed
// (a disabled toggle rests pressed).
void expectAvailability(MainWindow &m, const std::vector<Availability> &table)
{
    for (const Availability &a : table) {
        SCOPED_TRACE(a.id);
        const bool onBar = a.id != M_SaveAs;
        if (onBar) {
            EXPECT_EQ(m.h->isSensitive(*m.win, a.id), a.sensitive);
            EXPECT_EQ(m.h->value(*m.win, a.id), a.sensitive ? 0 : 1);
        }
        if (a.id != RAVLIN_SET_COMMENT_ID) {
            EXPECT_EQ(m.h->isSensitive(*m.win, a.id, Where::Menu), a.sensitive);
        }
    }
}

void newProject(MainWindow &m, const std::string &name = "quake")
{
    windowtest::scriptNewProject(*m.h, name);
    ravtest::StderrCapture quiet;
    m.h->press(*m.win, M_New);
    quiet.stop();
}

void openProject(MainWindow &m, const std::string &name)
{
    windowtest::scriptFileSelect(*m.h, name);
    ravtest::StderrCapture quiet;
    m.h->press(*m.win, M_Open);
    quiet.stop();
}

// Pairs ABC with 000, ABCD with ZZZ (a model MODELS lacks) and KIEV with
// 3SMAC, sets a depth start of 12.5 km and a comment, and saves.
void editWithAnUnknownModelAndSave(RavlinCmdWindow &w)
{
    w.Model_Equivalence_Station_List.set(0, "000    ABC");
    w.Model_Equivalence_Station_List.set(1, "ZZZ    ABCD");
    w.Model_Equivalence_Station_List.set(2, "3Smac    KIEV");
    w.Initial_Depth = 12.5f;
    std::snprintf(w.Comment, sizeof w.Comment, "first try");
    w.WindowCommand(M_Save, M_Save, C_Button);
}

// The wfdisc table without the lines of a station.
void dropStation(const std::string &wfdisc, const std::string &station)
{
    std::string kept;
    for (const std::string &line : ravtest::readLines(wfdisc))
        if (line.compare(0, station.size() + 1, station + " ") != 0)
            kept += line + "\n";
    ravtest::writeFile(wfdisc, kept);
}

} // namespace

TEST(ProjectCommands, NewOnTheSyntheticDatabase)
{
    Workspace ws;
    MainWindow m;
    windowtest::scriptNewProject(*m.h, "quake");
    ravtest::StderrCapture err;
    m.h->press(*m.win, M_New);
    const std::string log = err.stop();
    RavlinCmdWindow &w = *m.win;

    EXPECT_EQ(w.qwidget()->windowTitle().toStdString(), ws.file("quake.rvl"));
    EXPECT_STREQ(w.Project_File_Path, ws.file("quake.rvl").c_str());
    EXPECT_STREQ(w.Working_directory, ws.dir.path().c_str());
    EXPECT_STREQ(w.Result_Directory, ws.file("quake.RVL").c_str());
    EXPECT_EQ(ravtest::currentDir(), ws.dir.path());

    // Both record lists: every record of the period list, its name padded
    // to the longest name, then its list time.
    ASSERT_NE(w.Database, nullptr);
    const set_sei *sei = w.Database->Sei();
    ASSERT_EQ(sei->nsei, 9);
    ASSERT_EQ(w.Record_List.count(), w.Min_Max_Period_List.count());
    size_t longest = 0;
    for (int i = 0; i < w.Min_Max_Period_List.count(); ++i)
        longest = std::max(longest, EntryName(w.Min_Max_Period_List.entry(i)).size());
    for (int i = 0; i < w.Record_List.count(); ++i) {
        const std::string name = EntryName(w.Min_Max_Period_List.entry(i));
        const std::string entry = w.Record_List.entry(i);
        EXPECT_EQ(entry.substr(0, longest), name + std::string(longest - name.size(), ' '));
        bool timeFound = false;
        for (int k = 0; k < sei->nsei; ++k)
            timeFound = timeFound || entry.substr(longest) == timeText(sei->sei[k]->lddate);
        EXPECT_TRUE(timeFound) << entry;
        EXPECT_LE(entry.size(), static_cast<size_t>(PROJECT_RECORD_WIDTH - 1));
    }
    EXPECT_EQ(entries(w.RecordInList), entries(w.Record_List));
    // Stations compared by whole names: ABCD comes before ABC in the tables.
    EXPECT_EQ(entries(w.Station_List), (std::vector<std::string>{"ABC", "ABCD", "KIEV"}));
    EXPECT_EQ(entries(w.Model_List), std::vector<std::string>{"000"});
    EXPECT_EQ(w.Model_Equivalence_Station_List.count(), 3);
    EXPECT_EQ(w.Double_Records, 0);
    ASSERT_NE(w.Project, nullptr);
    EXPECT_EQ(w.Project->Station_List, &w.Station_List);
    EXPECT_EQ(w.Project->RecordInList, &w.RecordInList);

    // The pane: working directory, the database summary, the event, the
    // stations and the models.
    const std::string stations = "Stations 3:\n'ABC' , 'ABCD' , 'KIEV' \n";
    const std::string pane = m.paneText();
    const std::string head = "Work Directory: " + ws.dir.path() + "\n";
    EXPECT_EQ(pane.compare(0, head.size(), head), 0) << pane;
    EXPECT_NE(pane.find("Event:> 1:1:2010  0:0:0 12 140 30\n"), std::string::npos) << pane;
    const size_t at = pane.find(stations);
    ASSERT_NE(at, std::string::npos) << pane;
    EXPECT_GT(pane.size(), at + stations.size()) << "the models message follows";
    EXPECT_NE(log.find("9 Records in synth.wfdisc and 3 stations \n" + stations), std::string::npos) << log;

    expectAvailability(m, {{M_New, true},
                           {M_Open, true},
                           {M_Save, false},
                           {M_SaveAs, false},
                           {RAVLIN_RECORDS_ID, true},
                           {RAVLIN_MODELS_ID, true},
                           {RAVLIN_RANGE_ID, false},
                           {RAVLIN_PARAMETER_SPACE_ID, false},
                           {RAVLIN_POLARITY_ID, false},
                           {RAVLIN_MOMENT_TENSOR_ID, false},
                           {RAVLIN_PROJECT_INFO_ID, true},
                           {RAVLIN_DB_MAP_ID, true},
                           {RAVLIN_RESULTS_ID, false},
                           {RAVLIN_SET_COMMENT_ID, true}});
    EXPECT_EQ(m.h->statusText(w, STATUS_TEXT_ID), kReady);
    EXPECT_TRUE(m.h->screenshot(w, RAVLIN_SCREENSHOT_DIR "/after_new.png"));
    // The pane text for the comparison of platforms (ravlin_x11_new), with
    // the temporary directory's name taken out.
    std::string kept = pane;
    for (size_t p; (p = kept.find(ws.dir.path())) != std::string::npos;)
        kept.replace(p, ws.dir.path().size(), "WORK");
    ravtest::writeFile(std::string(RAVLIN_SCREENSHOT_DIR "/after_new.") +
                           QGuiApplication::platformName().toStdString() + ".txt",
                       kept);
}

// Two records of one name: one notice, Structural models stays disabled.
TEST(ProjectCommands, DoubleRecordReportedOnce)
{
    Workspace ws;
    const std::vector<std::string> lines = ravtest::readLines(ws.file("synth.wfdisc"));
    std::string table;
    for (const std::string &line : lines)
        table += line + "\n";
    ravtest::writeFile(ws.file("synth.wfdisc"), table + lines.front() + "\n");
    MainWindow m;
    newProject(m);
    const auto notices = windowtest::noticeTexts(*m.h);
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "Double records have found! \n You must remove it"), 1);
    EXPECT_EQ(m.win->Double_Records, 1);
    EXPECT_FALSE(m.h->isSensitive(*m.win, RAVLIN_MODELS_ID));
    EXPECT_TRUE(m.h->isSensitive(*m.win, RAVLIN_RECORDS_ID));
}

TEST(ProjectCommands, NewDialogCancelled)
{
    Workspace ws;
    MainWindow m;
    m.h->onDialog([](DialogDriver &d) { d.press(M_Cancel); });
    m.h->press(*m.win, M_New);
    EXPECT_EQ(windowtest::noticeTexts(*m.h), std::vector<std::string>{"Input File Db Names is not compleet."});
    EXPECT_EQ(m.h->beeps(), 1);
    EXPECT_EQ(m.win->Database, nullptr);
    EXPECT_EQ(m.h->value(*m.win, M_New), 0);
    EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), kReady);
}

// A project path with a line break is refused before the window changes:
// the open project, its title and its working directory stay, and no file
// is written.  The path reaches the workspace through a link whose name
// holds the break.
TEST(ProjectCommands, NewRefusesAPathWithALineBreak)
{
    Workspace ws;
    ASSERT_EQ(symlink(".", ws.file("work\ndir").c_str()), 0);
    MainWindow m;
    newProject(m);
    ASSERT_STREQ(m.win->Project_File_Path, ws.file("quake.rvl").c_str());
    const size_t noticesBefore = m.h->notices().size();

    newProject(m, "work\ndir/second");
    const auto notices = windowtest::noticeTexts(*m.h);
    ASSERT_GT(notices.size(), noticesBefore);
    EXPECT_EQ(notices.back(), "Error: Project file path '" + ws.file("work\\ndir/second.rvl") +
                                  "' holds a line break.\nThe project file keeps each name on one line, so the "
                                  "project could never be opened again.");
    EXPECT_STREQ(m.win->Project_File_Path, ws.file("quake.rvl").c_str());
    EXPECT_EQ(m.win->qwidget()->windowTitle().toStdString(), ws.file("quake.rvl"));
    EXPECT_STREQ(m.win->Working_directory, ws.dir.path().c_str());
    EXPECT_NE(m.win->Database, nullptr);
    EXPECT_FALSE(ravtest::fileExists(ws.file("second.rvl")));
    EXPECT_EQ(m.h->value(*m.win, M_New), 0);
    EXPECT_TRUE(m.h->screenshot(*m.win, RAVLIN_SCREENSHOT_DIR "/new_refused_line_break.png"));
}

// New with quake.rvl in directories of these lengths (the whole path of the
// directory that holds it), chosen through the file selection dialogs that
// start there.  The result tree keeps DIR/quake.RVL/RESULTS/OBS_CALC.PS in
// 200 bytes, so DIR may have at most 200 - 1 - 20 - 10 = 169 characters:
// there New keeps every name whole (as Save writes them); deeper, New is
// refused with the path and its limit, the window keeps no part of it and
// nothing in the directory changes.
TEST(ProjectCommands, NewInDeepDirectories)
{
    Workspace ws;
    const std::string base = std::filesystem::canonical(ws.dir.path()).string();
    const size_t limit = 200 - 1 - std::string("/RESULTS/OBS_CALC.PS").size();
    for (size_t length : {169, 170, 245}) {
        SCOPED_TRACE(length);
        const std::string dir = ravtest::makeDirectoryOfLength(base + "/" + std::to_string(length), length);
        ravtest::copyTree(windowtest::syntheticDatabase(), dir);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        const auto before = ravtest::treeDigest(dir);
        const std::string result = dir + "/quake.RVL";

        MainWindow m;
        newProject(m);
        if (result.size() <= limit) {
            EXPECT_STREQ(m.win->Working_directory, dir.c_str());
            EXPECT_STREQ(m.win->Result_Directory, result.c_str());
            ravtest::StderrCapture quiet;
            m.win->WindowCommand(M_Save, M_Save, C_Button);
            quiet.stop();
            const std::vector<std::string> lines = ravtest::readLines(dir + "/quake.rvl");
            ASSERT_GE(lines.size(), 5u);
            EXPECT_EQ(lines[1], dir + "  Working_directory");
            EXPECT_EQ(lines[2], dir + "/synth.wfdisc  Db_Datascope_Wfdisc_Name");
            EXPECT_EQ(lines[3], dir + "/synth.sensor  Db_Datascope_Root_Name_for_Response");
            EXPECT_EQ(lines[4], dir + "/synth.origin  Db_Datascope_Origin_Name_for_Event");
        } else {
            const auto notices = windowtest::noticeTexts(*m.h);
            ASSERT_FALSE(notices.empty());
            EXPECT_EQ(notices.back(), "Error: Result directory '" + result + "' is " +
                                          std::to_string(result.size()) + " bytes long, more than " +
                                          std::to_string(limit) + ".\nThe computation keeps its deepest directory '" +
                                          result + "/RESULTS/OBS_CALC.PS' in at most 199 bytes.");
            EXPECT_STREQ(m.win->Project_File_Path, "");
            EXPECT_EQ(m.win->Database, nullptr);
            EXPECT_EQ(m.h->value(*m.win, M_New), 0);
            EXPECT_TRUE(ravtest::treeDigest(dir) == before);
            EXPECT_TRUE(m.h->screenshot(*m.win, std::string(RAVLIN_SCREENSHOT_DIR) + "/new_refused_deep_" +
                                                    std::to_string(length) + ".png"));
        }
    }
}

// A project saved by one window and opened in another: the same lists and
// values; Results is available exactly when the inversion has run; model
// names that MODELS does not hold become '?'.
TEST(ProjectCommands, SavedProjectOpensInAnotherWindow)
{
    Workspace ws;
    std::vector<std::string> records, projectRecords, periods, descriptions, lengths, stations;
    {
        MainWindow m;
        newProject(m);
        RavlinCmdWindow &w = *m.win;
        editWithAnUnknownModelAndSave(w);
        ASSERT_TRUE(ravtest::fileExists(ws.file("quake.rvl")));
        w.Enable_Kelvo = 1;
        std::snprintf(w.Project_File_Path, sizeof w.Project_File_Path, "%s", ws.file("done.rvl").c_str());
        w.WindowCommand(M_Save, M_Save, C_Button);
        records = entries(w.Record_List);
        projectRecords = entries(w.RecordInList);
        periods = entries(w.Min_Max_Period_List);
        descriptions = entries(w.Min_Max_Discretization_List);
        lengths = entries(w.N2N_FFT_List);
        stations = entries(w.Station_List);
    }
    for (const char *file : {"quake.rvl", "done.rvl"}) {
        SCOPED_TRACE(file);
        MainWindow m;
        openProject(m, file);
        RavlinCmdWindow &w = *m.win;
        EXPECT_STREQ(w.Project_File_Path, ws.file(file).c_str());
        EXPECT_STREQ(w.Working_directory, ws.dir.path().c_str());
        EXPECT_STREQ(w.Comment, "first try");
        EXPECT_EQ(m.h->text(w, COMMENT_LABEL_ID), "first try");
        EXPECT_FLOAT_EQ(w.Initial_Depth, 12.5f);
        EXPECT_EQ(entries(w.Record_List), records);
        EXPECT_EQ(entries(w.RecordInList), projectRecords);
        EXPECT_EQ(entries(w.Min_Max_Period_List), periods);
        EXPECT_EQ(entries(w.Min_Max_Discretization_List), descriptions);
        EXPECT_EQ(trimmed(entries(w.N2N_FFT_List)), trimmed(lengths));
        EXPECT_EQ(entries(w.Station_List), stations);
        EXPECT_EQ(entries(w.Model_Equivalence_Station_List),
                  (std::vector<std::string>{"000    ABC", "???    ABCD", "3Smac    KIEV"}));
        const bool done = std::string(file) == "done.rvl";
        EXPECT_EQ(w.Enable_Kelvo, done ? 1 : 0);
        EXPECT_EQ(m.h->isSensitive(w, RAVLIN_RESULTS_ID), done);
        for (ItemVal id : std::initializer_list<ItemVal>{RAVLIN_RECORDS_ID, RAVLIN_MODELS_ID, RAVLIN_RANGE_ID, RAVLIN_PARAMETER_SPACE_ID,
                           RAVLIN_POLARITY_ID, RAVLIN_MOMENT_TENSOR_ID, M_Save, RAVLIN_DB_MAP_ID})
            EXPECT_TRUE(m.h->isSensitive(w, id)) << id;
        EXPECT_TRUE(m.h->isSensitive(w, M_SaveAs, Where::Menu));
        const std::string pane = m.paneText();
        EXPECT_EQ(pane.compare(0, 16, "Work Directory: "), 0) << pane;
        EXPECT_NE(pane.find("Stations 3:\n'ABC' , 'ABCD' , 'KIEV' \n"), std::string::npos) << pane;
        EXPECT_EQ(m.h->statusText(w, STATUS_TEXT_ID), kReady);
        EXPECT_EQ(ravtest::currentDir(), ws.dir.path());
    }
}

// A project record the database no longer holds stops Open with its notice.
TEST(ProjectCommands, OpenStopsOnARecordMissingFromTheDatabase)
{
    Workspace ws;
    std::string missing;
    {
        MainWindow m;
        newProject(m);
        m.win->WindowCommand(M_Save, M_Save, C_Button);
        for (const std::string &e : entries(m.win->RecordInList))
            if (missing.empty() && e.compare(0, 5, "KIEV:") == 0)
                missing = EntryName(e.c_str());
    }
    ASSERT_FALSE(missing.empty());
    dropStation(ws.file("synth.wfdisc"), "KIEV");

    MainWindow m;
    windowtest::scriptFileSelect(*m.h, "quake.rvl");
    ravtest::StderrCapture err;
    m.h->press(*m.win, M_Open);
    const std::string log = err.stop();
    const std::string shown =
        "Fatal Error: Can not find record " + missing + " from Project in Dbase 'synth.wfdisc'. Check Db\n";
    EXPECT_EQ(windowtest::noticeTexts(*m.h), std::vector<std::string>{shown});
    EXPECT_EQ(m.paneText(), shown);
    EXPECT_NE(log.find("Fatal Error: Cant find record " + missing + " from Project in Dbase 'synth.wfdisc'. Check Db\n"),
              std::string::npos)
        << log;
    EXPECT_FALSE(m.h->isSensitive(*m.win, RAVLIN_RECORDS_ID));
    EXPECT_EQ(m.h->value(*m.win, M_Open), 0);
    EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), kReady);
}

TEST(ProjectCommands, OpenWithoutAFileName)
{
    Workspace ws;
    MainWindow m;
    m.h->onDialog([](DialogDriver &fs) {
        EXPECT_EQ(fs.title(), "File Select");
        EXPECT_EQ(fs.message(), "Open file");
        fs.press(M_Cancel);
    });
    m.h->press(*m.win, M_Open);
    EXPECT_EQ(windowtest::noticeTexts(*m.h), std::vector<std::string>{"No file name input."});
    EXPECT_EQ(m.win->Project, nullptr);
    EXPECT_EQ(m.h->statusText(*m.win, STATUS_TEXT_ID), kReady);
}

TEST(ProjectCommands, SaveWithoutADatabase)
{
    Workspace ws;
    MainWindow m;
    std::snprintf(m.win->Working_directory, sizeof m.win->Working_directory, "%s", ws.dir.path().c_str());
    m.win->WindowCommand(M_Save, M_Save, C_Button);
    EXPECT_EQ(windowtest::noticeTexts(*m.h), std::vector<std::string>{"No DB Wfdisc input"});
}

// Save on a project without a file name asks for one as Save as does.
TEST(ProjectCommands, SaveOfANamelessProjectRunsSaveAs)
{
    Workspace ws;
    MainWindow m;
    newProject(m);
    m.win->Project_File_Path[0] = '\0';
    m.h->onDialog([](DialogDriver &fs) {
        EXPECT_EQ(fs.message(), "Save As...");
        fs.type(103, "named");
        fs.press(M_OK);
    });
    m.win->WindowCommand(M_Save, M_Save, C_Button);
    EXPECT_STREQ(m.win->Project_File_Path, ws.file("named.rvl").c_str());
    EXPECT_TRUE(ravtest::fileExists(ws.file("named.rvl")));
}

// Save as: the name rule, the cleared polarity angle and inversion mark in
// window and file, Results disabled.
TEST(ProjectCommands, SaveAsNameRule)
{
    const struct {
        const char *typed, *file, *results;
    } cases[] = {{"a.b.c", "a.b.rvl", "a.b.RVL"}, {"name", "name.rvl", "name.RVL"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Workspace ws;
        MainWindow m;
        newProject(m);
        m.win->Enable_Polary = 15;
        m.win->Enable_Kelvo = 1;
        windowtest::scriptFileSelect(*m.h, c.typed);
        m.win->WindowCommand(M_SaveAs, M_SaveAs, C_Menu);
        const std::string path = ws.file(c.file);
        EXPECT_STREQ(m.win->Project_File_Path, path.c_str());
        EXPECT_STREQ(m.win->Result_Directory, ws.file(c.results).c_str());
        EXPECT_EQ(m.win->qwidget()->windowTitle().toStdString(), path);
        EXPECT_EQ(windowtest::noticeTexts(*m.h).back(), path);
        EXPECT_EQ(m.win->Enable_Polary, 0);
        EXPECT_EQ(m.win->Enable_Kelvo, 0);
        EXPECT_FALSE(m.h->isSensitive(*m.win, RAVLIN_RESULTS_ID));
        char message[PROJECT_MESSAGE_SIZE] = "";
        char source[RVL_SOURCE_MODELS_SIZE] = "";
        CRvlSave saved(path.c_str(), message, source, 1, 0.0f);
        ASSERT_STREQ(message, "");
        EXPECT_EQ(saved.Enable_Polary, 0);
        EXPECT_EQ(saved.Enable_Kelvo, 0);
        EXPECT_EQ(ravtest::currentDir(), ws.dir.path());
    }
}

// Refusing to replace an existing file changes nothing.
TEST(ProjectCommands, RefusedOverwriteChangesNothing)
{
    Workspace ws;
    MainWindow m;
    newProject(m);
    ravtest::writeFile(ws.file("old.rvl"), "keep\n");
    m.win->Enable_Polary = 15;
    windowtest::scriptFileSelect(*m.h, "old.dat");
    m.h->answerYN(0);
    m.win->WindowCommand(M_SaveAs, M_SaveAs, C_Menu);
    EXPECT_EQ(m.h->questions(),
              std::vector<std::string>{"File '" + ws.file("old.rvl") + "' already exists. Do you want to replace it?"});
    EXPECT_EQ(ravtest::readFile(ws.file("old.rvl")), "keep\n");
    EXPECT_STREQ(m.win->Project_File_Path, ws.file("quake.rvl").c_str());
    EXPECT_EQ(m.win->Enable_Polary, 15);
    EXPECT_EQ(m.win->qwidget()->windowTitle().toStdString(), ws.file("quake.rvl"));
}

// Save as and Save onto a link that ends at nothing: the notice names the
// file and the missing target, and nothing is made, neither where the link
// points nor a NAME.RVL; the project file saved before keeps its bytes.
// Once the target is a file, Save writes through the link as before.
TEST(ProjectCommands, SaveRefusesALinkToNothing)
{
    Workspace ws;
    MainWindow m;
    newProject(m);
    m.win->WindowCommand(M_Save, M_Save, C_Button);
    ASSERT_TRUE(ravtest::fileExists(ws.file("quake.rvl")));
    ravtest::makeDirs(ws.file("elsewhere"));
    ASSERT_EQ(symlink("elsewhere/victim", ws.file("dang.rvl").c_str()), 0);
    const auto before = ravtest::treeDigest(ws.dir.path());
    const std::string refusal = "Fatal Error: OutPut file " + ws.file("dang.rvl") +
                                " is not available for writing.\n   (symbolic link to " +
                                ws.file("elsewhere/victim") + ", which does not exist)\n";

    windowtest::scriptFileSelect(*m.h, "dang");
    m.win->WindowCommand(M_SaveAs, M_SaveAs, C_Menu);
    EXPECT_TRUE(m.h->questions().empty());
    EXPECT_EQ(windowtest::noticeTexts(*m.h).back(), refusal);
    EXPECT_TRUE(ravtest::treeDigest(ws.dir.path()) == before);

    m.win->WindowCommand(M_Save, M_Save, C_Button);
    EXPECT_EQ(windowtest::noticeTexts(*m.h).back(), refusal);
    EXPECT_NE(m.paneText().find("(symbolic link to " + ws.file("elsewhere/victim")), std::string::npos);
    EXPECT_TRUE(ravtest::treeDigest(ws.dir.path()) == before);
    QGuiApplication::processEvents();
    EXPECT_TRUE(m.h->screenshot(*m.win, std::string(RAVLIN_SCREENSHOT_DIR) + "/save_link_to_nothing.png"));

    ravtest::writeFile(ws.file("elsewhere/victim"), ravtest::readFile(ws.file("quake.rvl")));
    const size_t notices = m.h->notices().size();
    m.win->WindowCommand(M_Save, M_Save, C_Button);
    EXPECT_EQ(m.h->notices().size(), notices);
    EXPECT_EQ(std::filesystem::read_symlink(ws.file("dang.rvl")).string(), "elsewhere/victim");
    char message[PROJECT_MESSAGE_SIZE] = "";
    char source[RVL_SOURCE_MODELS_SIZE] = "";
    CRvlSave saved(ws.file("dang.rvl").c_str(), message, source, 1, 0.0f);
    EXPECT_STREQ(message, "");
    EXPECT_EQ(saved.Enable_Kelvo, 0);
}

namespace {

// A project saved by one window with a pair whose model MODELS lacks (ZZZ
// for ABCD), a depth start of 12.5 km and a comment.
void saveProjectWithAnUnknownModel()
{
    MainWindow m;
    newProject(m);
    editWithAnUnknownModelAndSave(*m.win);
}

// The model name of a station's pair in a list of model-station pairs.
std::string modelOf(const std::vector<std::string> &pairs, const std::string &station)
{
    for (const std::string &p : pairs)
        if (p.size() > station.size() && p.compare(p.size() - station.size() - 1, std::string::npos, " " + station) == 0)
            return EntryName(p.c_str());
    return "(none)";
}

// The model-station pairs a project file holds.
std::vector<std::string> savedPairs(const std::string &path)
{
    char message[PROJECT_MESSAGE_SIZE] = "";
    char source[RVL_SOURCE_MODELS_SIZE] = "";
    CRvlSave saved(path.c_str(), message, source, 1, 0.0f);
    EXPECT_STREQ(message, "");
    return entries(*saved.Model_Equivalence_Station_List);
}

// What a failed Open must leave as it was.
struct OpenProjectView {
    std::string path, title, working, result, comment, label, directory;
    std::vector<std::vector<std::string>> lists;
    std::vector<double> values;
    std::vector<bool> sensitive;
    bool operator==(const OpenProjectView &o) const
    {
        return std::tie(path, title, working, result, comment, label, directory, lists, values, sensitive) ==
               std::tie(o.path, o.title, o.working, o.result, o.comment, o.label, o.directory, o.lists, o.values,
                        o.sensitive);
    }
};

OpenProjectView viewOf(MainWindow &m)
{
    RavlinCmdWindow &w = *m.win;
    OpenProjectView v;
    v.path = w.Project_File_Path;
    v.title = w.qwidget()->windowTitle().toStdString();
    v.working = w.Working_directory;
    v.result = w.Result_Directory;
    v.comment = w.Comment;
    v.label = m.h->text(w, COMMENT_LABEL_ID);
    v.directory = ravtest::currentDir();
    v.lists = {entries(w.Record_List),         entries(w.RecordInList),        entries(w.Station_List),
               entries(w.Model_List),          entries(w.Model_Equivalence_Station_List),
               entries(w.Min_Max_Period_List), entries(w.Min_Max_Discretization_List), entries(w.N2N_FFT_List)};
#define RAVLIN_VIEW(name, stateType, fileType, value, section, line) v.values.push_back(static_cast<double>(w.name));
    RAVLIN_PROJECT_PARAMETERS(RAVLIN_VIEW)
#undef RAVLIN_VIEW
    for (ItemVal id : std::initializer_list<ItemVal>{M_Save, RAVLIN_RECORDS_ID, RAVLIN_MODELS_ID, RAVLIN_RANGE_ID,
                                                     RAVLIN_PARAMETER_SPACE_ID, RAVLIN_POLARITY_ID,
                                                     RAVLIN_MOMENT_TENSOR_ID, RAVLIN_RESULTS_ID, RAVLIN_DB_MAP_ID,
                                                     RAVLIN_PROJECT_INFO_ID, RAVLIN_SET_COMMENT_ID})
        v.sensitive.push_back(m.h->isSensitive(w, id));
    v.sensitive.push_back(m.h->isSensitive(w, M_SaveAs, Where::Menu));
    return v;
}

// The number (from 1) of the first line of text that holds word.
int lineHolding(const std::string &text, const std::string &word)
{
    const size_t at = text.find(word);
    return at == std::string::npos ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

} // namespace

// Open masks a model that MODELS lacks for display (and Build), but the file
// keeps the model's name through Save, Build's save question and a changed
// record selection, until the models dialog pairs the station anew.
TEST(ProjectCommands, MaskedModelsKeepTheirNamesInTheFile)
{
    Workspace ws;
    saveProjectWithAnUnknownModel();
    const std::string file = ws.file("quake.rvl");
    ASSERT_EQ(modelOf(savedPairs(file), "ABCD"), "ZZZ");

    MainWindow m;
    openProject(m, "quake.rvl");
    RavlinCmdWindow &w = *m.win;
    ASSERT_EQ(entries(w.Model_Equivalence_Station_List),
              (std::vector<std::string>{"000    ABC", "???    ABCD", "3Smac    KIEV"}));
    // Every step below saves; the file keeps every pair's model name.
    auto expectKept = [&] {
        const std::vector<std::string> pairs = savedPairs(file);
        EXPECT_EQ(pairs.size(), 3u);
        EXPECT_EQ(modelOf(pairs, "ABC"), "000");
        EXPECT_EQ(modelOf(pairs, "ABCD"), "ZZZ");
        EXPECT_EQ(modelOf(pairs, "KIEV"), "3Smac");
        EXPECT_EQ(modelOf(entries(w.Model_Equivalence_Station_List), "ABCD"), "???");
    };

    // Save.
    w.WindowCommand(M_Save, M_Save, C_Button);
    expectKept();

    // Build > Moment tensor saves on its question, then refuses the project
    // (no spectral range yet, and the masked pair).
    m.h->answerYN(1);
    m.h->press(w, RAVLIN_MOMENT_TENSOR_ID);
    {
        ravtest::StderrCapture quiet;
        m.tick();
    }
    EXPECT_FALSE(m.h->questions().empty());
    expectKept();

    // The record selection confirmed unchanged rebuilds the pairs.
    m.h->onDialog([](DialogDriver &d) { d.press(M_OK); });
    m.h->press(w, RAVLIN_RECORDS_ID);
    w.WindowCommand(M_Save, M_Save, C_Button);
    expectKept();

    // The models dialog cancelled keeps the name; confirmed, its pairs hold.
    m.h->onDialog([](DialogDriver &d) { d.press(M_Cancel); });
    m.h->press(w, RAVLIN_MODELS_ID);
    w.WindowCommand(M_Save, M_Save, C_Button);
    expectKept();
    m.h->onDialog([](DialogDriver &d) {
        d.select(200, 0);   // 000
        d.select(220, 1);   // ABCD
        d.press(M_OK);
    });
    m.h->press(w, RAVLIN_MODELS_ID);
    w.WindowCommand(M_Save, M_Save, C_Button);
    EXPECT_EQ(modelOf(entries(w.Model_Equivalence_Station_List), "ABCD"), "000");
    EXPECT_EQ(savedPairs(file), entries(w.Model_Equivalence_Station_List));
}

// A three-letter model that MODELS lacks shows as "???", which the models
// dialog's OK lets pass: confirmed as shown, once or after pairing another
// station, the pair keeps the file's name through every Save; paired anew,
// it takes the new model.
TEST(ProjectCommands, MaskedModelConfirmedAsShownKeepsItsName)
{
    Workspace ws;
    saveProjectWithAnUnknownModel();
    const std::string file = ws.file("quake.rvl");
    MainWindow m;
    openProject(m, "quake.rvl");
    RavlinCmdWindow &w = *m.win;
    ASSERT_EQ(modelOf(entries(w.Model_Equivalence_Station_List), "ABCD"), "???");

    const struct {
        const char *step;
        int station; // row of list 220 paired with model 000; -1: none
        const char *shown, *saved;
    } steps[] = {
        {"OK as shown", -1, "???", "ZZZ"},
        {"OK as shown again", -1, "???", "ZZZ"},
        {"ABC paired", 0, "???", "ZZZ"},
        {"ABCD paired", 1, "000", "000"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        const int station = s.station;
        m.h->onDialog([station](DialogDriver &d) {
            if (station >= 0) {
                d.select(200, 0); // 000
                d.select(220, station);
            }
            d.press(M_OK);
        });
        m.h->press(w, RAVLIN_MODELS_ID);
        for (int save = 0; save < 2; ++save) {
            w.WindowCommand(M_Save, M_Save, C_Button);
            const std::vector<std::string> pairs = savedPairs(file);
            EXPECT_EQ(modelOf(pairs, "ABCD"), s.saved);
            EXPECT_EQ(modelOf(pairs, "ABC"), "000");
            EXPECT_EQ(modelOf(pairs, "KIEV"), "3Smac");
            EXPECT_EQ(modelOf(entries(w.Model_Equivalence_Station_List), "ABCD"), s.shown);
        }
    }
}

// A project file whose lines end in "\r\n" (as an editor of another system
// writes them) opens as the same file with "\n" line ends: no name, entry or
// text keeps a '\r' (a source model "000\r" is in no MODELS).
TEST(ProjectCommands, ProjectWithCrLfLineEndsOpensAsWithLf)
{
    Workspace ws;
    saveProjectWithAnUnknownModel();
    std::string crlf;
    for (const std::string &line : ravtest::readLines(ws.file("quake.rvl")))
        crlf += line + "\r\n";
    ravtest::writeFile(ws.file("crlf.rvl"), crlf);

    struct Opened {
        std::vector<std::string> texts;
        std::vector<std::vector<std::string>> lists;
    };
    auto open = [](const char *file) {
        MainWindow m;
        openProject(m, file);
        RavlinCmdWindow &w = *m.win;
        EXPECT_EQ(m.h->statusText(w, STATUS_TEXT_ID), kReady);
        Opened o;
        o.texts = {w.Comment, w.Working_directory, w.Source_Models};
        if (w.Project)
            o.texts.insert(o.texts.end(), {w.Project->Db_Datascope_Wfdisc_Name,
                                           w.Project->Db_Datascope_Root_Name_for_Response,
                                           w.Project->Db_Datascope_Origin_Name_for_Event});
        for (const auto &masked : w.Masked_Model_Names)
            o.texts.push_back(masked.first + " " + masked.second);
        for (const StringList *l : {&w.Record_List, &w.RecordInList, &w.Station_List, &w.Model_List,
                                    &w.Model_Equivalence_Station_List, &w.Min_Max_Period_List,
                                    &w.Min_Max_Discretization_List, &w.N2N_FFT_List})
            o.lists.push_back(entries(*l));
        return o;
    };
    const Opened lf = open("quake.rvl");
    const Opened crLf = open("crlf.rvl");
    EXPECT_EQ(crLf.texts, lf.texts);
    EXPECT_EQ(crLf.lists, lf.lists);
    EXPECT_EQ(crLf.texts[2], "000");
    for (const auto &list : crLf.lists)
        for (const std::string &e : list)
            EXPECT_EQ(e.find('\r'), std::string::npos) << e;
}

// An Open that fails, in the reader or later, leaves the open project
// whole: path, title, comment, lists, values, current directory and the
// commands' sensitivity; Save then writes it to its own file and never to
// the one that failed.
TEST(ProjectCommands, FailedOpenKeepsTheOpenProject)
{
    Workspace ws;
    saveProjectWithAnUnknownModel();
    const std::string sound = ravtest::readFile(ws.file("quake.rvl"));
    const int depthLine = lineHolding(sound, "Amount_of_Depth_Step");
    const int startLine = lineHolding(sound, "Initial_Depth");
    ASSERT_GT(depthLine, 0);

    const struct {
        const char *name;
        std::string text;
        std::string notice;   // empty: any notice
    } cases[] = {
        {"cut.rvl", sound.substr(0, sound.rfind('\n', sound.find("Records_in_Station_List")) + 1),
         "Fatal Error: Project file " + ws.file("cut.rvl") + " is damaged at line " +
             std::to_string(lineHolding(sound, "Records_in_Station_List")) + ".\n"},
        {"deep.rvl", replaced(sound, "20  Amount_of_Depth_Step", "150  Amount_of_Depth_Step"),
         "Error: Project file '" + ws.file("deep.rvl") + "' line " + std::to_string(depthLine) +
             ": Amount_of_Depth_Step 150 is outside 1 <= Amount_of_Depth_Step <= 100\n"},
        {"nan.rvl", replaced(sound, "12.500000  Initial_Depth", "nan  Initial_Depth"),
         "Error: Project file '" + ws.file("nan.rvl") + "' line " + std::to_string(startLine) +
             ": Initial_Depth nan is outside 0 <= Initial_Depth\n"},
        // Read, but its database is not there.
        {"nodb.rvl", replaced(sound, "/synth.wfdisc", "/gone.wfdisc"), ""},
    };

    MainWindow m;
    openProject(m, "quake.rvl");
    RavlinCmdWindow &w = *m.win;
    ASSERT_FLOAT_EQ(w.Initial_Depth, 12.5f);
    w.WindowCommand(M_Save, M_Save, C_Button);
    const std::string saved = ravtest::readFile(ws.file("quake.rvl"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ravtest::writeFile(ws.file(c.name), c.text);
        const OpenProjectView before = viewOf(m);
        const size_t notices = m.h->notices().size();
        openProject(m, c.name);
        const std::vector<std::string> shown = windowtest::noticeTexts(*m.h);
        ASSERT_GT(shown.size(), notices);
        if (!c.notice.empty()) {
            EXPECT_EQ(shown.back(), c.notice);
        }
        EXPECT_TRUE(viewOf(m) == before);
        EXPECT_STREQ(w.Project_File_Path, ws.file("quake.rvl").c_str());
        EXPECT_FLOAT_EQ(w.Initial_Depth, 12.5f);
        EXPECT_EQ(m.h->value(w, M_Open), 0);
        EXPECT_EQ(m.h->statusText(w, STATUS_TEXT_ID), kReady);

        w.WindowCommand(M_Save, M_Save, C_Button);
        EXPECT_EQ(ravtest::readFile(ws.file("quake.rvl")), saved);
        EXPECT_EQ(ravtest::readFile(ws.file(c.name)), c.text);
    }
    // The project opened afterwards is the sound one.
    openProject(m, "quake.rvl");
    EXPECT_STREQ(w.Project_File_Path, ws.file("quake.rvl").c_str());
    EXPECT_STREQ(w.Comment, "first try");
}

// Records longer than the largest FFT length (KIEV LHZ made 36000 samples
// long): New builds no FFT length list and the length 65536 that would hold
// them, and Save, Open and New again take that project as it is.  Spectral
// Range says which record must be cut instead of opening its dialog.
TEST(ProjectCommands, RecordsLongerThanTheLargestFftLengthKeepTheProjectUsable)
{
    Workspace ws;
    // nsamp: columns 80 to 87 of a wfdisc row, right-aligned.
    std::string table;
    for (std::string line : ravtest::readLines(ws.file("synth.wfdisc"))) {
        if (line.compare(0, 5, "KIEV ") == 0 && line.find(" LHZ ") != std::string::npos)
            line.replace(79, 8, "   36000");
        table += line + "\n";
    }
    ravtest::writeFile(ws.file("synth.wfdisc"), table);
    ASSERT_TRUE(ravtest::agreeEndtime(ws.dir.path(), "KIEV", "LHZ"));
    const std::string refusal = "Error: Record KIEV:1:LHZ (station KIEV, orbit 1, channel LHZ, file "
                                "'wf/KIEV.LHZ.w'): nsamp 36000 is more than the FFT length 32768; it is the "
                                "longest record of the database: cut the records to 32768 samples or fewer";
    // Every notice after the first n is not an error.
    auto noErrorSince = [](const MainWindow &m, size_t n) {
        const std::vector<std::string> notices = windowtest::noticeTexts(*m.h);
        for (size_t i = n; i < notices.size(); ++i)
            if (notices[i].find("Error") != std::string::npos)
                return false;
        return true;
    };
    {
        MainWindow m;
        newProject(m);
        RavlinCmdWindow &w = *m.win;
        EXPECT_EQ(w.N2N_FFT_List.count(), 0);
        EXPECT_EQ(w.N2N_FFT, 65536);
        EXPECT_TRUE(noErrorSince(m, 0));
        const size_t n = windowtest::noticeTexts(*m.h).size();
        w.WindowCommand(M_Save, M_Save, C_Button);
        EXPECT_EQ(windowtest::noticeTexts(*m.h).size(), n);
    }
    const std::string saved = ravtest::readFile(ws.file("quake.rvl"));
    EXPECT_NE(saved.find("\n65536 N2N_FFT\n"), std::string::npos);
    MainWindow m;
    openProject(m, "quake.rvl");
    EXPECT_TRUE(noErrorSince(m, 0));
    EXPECT_STREQ(m.win->Project_File_Path, ws.file("quake.rvl").c_str());
    EXPECT_EQ(m.win->N2N_FFT, 65536);
    EXPECT_EQ(m.win->N2N_FFT_List.count(), 0);
    const size_t n = windowtest::noticeTexts(*m.h).size();
    ASSERT_TRUE(m.h->isSensitive(*m.win, RAVLIN_RANGE_ID));
    m.h->press(*m.win, RAVLIN_RANGE_ID);
    const std::vector<std::string> notices = windowtest::noticeTexts(*m.h);
    ASSERT_EQ(notices.size(), n + 1);
    EXPECT_EQ(notices.back(), refusal);
    EXPECT_TRUE(m.h->screenshot(*m.win, std::string(RAVLIN_SCREENSHOT_DIR) + "/long_records_range.png"));
    newProject(m, "again");
    EXPECT_TRUE(noErrorSince(m, n + 1));
    m.win->WindowCommand(M_Save, M_Save, C_Button);
    EXPECT_TRUE(noErrorSince(m, n + 1));
    EXPECT_TRUE(ravtest::fileExists(ws.file("again.rvl")));
    EXPECT_EQ(m.win->N2N_FFT, 65536);
}

// Open reads every model of MODELS, used or not: a FIFO, a link to
// /dev/zero or a link to a FIFO named zzz.mod there stops Open at once with
// the model reader's notice and what the file is.  Each Open runs in a
// window of its own in a child, as the ordinary user, ended after a few
// seconds so that an Open that blocks fails the test.
TEST(ProjectCommands, OpenRefusesAModelFileThatIsNoRegularFile)
{
    Workspace ws;
    const ravtest::ChildRun made = ravtest::runInChild(
        [](std::string &report) {
            MainWindow m;
            newProject(m);
            m.win->WindowCommand(M_Save, M_Save, C_Button);
            report = m.paneText();
            return 0;
        },
        120);
    ASSERT_EQ(made.status, 0) << made.report;
    ASSERT_TRUE(ravtest::fileExists(ws.file("quake.rvl"))) << made.report;
    const std::string project = ravtest::readFile(ws.file("quake.rvl"));
    ravtest::handToOrdinaryUser(ws.dir.path());
    ravtest::handToOrdinaryUser(ws.file("MODELS"));
    const std::string model = ws.file("MODELS/zzz.mod");

    for (ravtest::NotRegular kind : ravtest::kNotRegularFiles) {
        SCOPED_TRACE(ravtest::notRegularName(kind));
        std::remove(model.c_str());
        std::remove((model + ".fifo").c_str());
        ravtest::makeNotRegular(kind, model);
        const ravtest::ChildRun run = ravtest::runInChild(
            [](std::string &report) {
                MainWindow m;
                openProject(m, "quake.rvl");
                for (const std::string &n : windowtest::noticeTexts(*m.h))
                    report += n + "|";
                return m.h->statusText(*m.win, STATUS_TEXT_ID) == kReady ? 0 : 1;
            },
            20, true);
        EXPECT_EQ(run.status, 0) << "Open did not return: " << run.report;
        EXPECT_LT(run.seconds, 10.0);
        EXPECT_NE(run.report.find("Error: Read_Model: Cannot open file \n '" + model +
                                  "'\n   (not a regular file)\n   It is a file of MODELS, which every run reads, "
                                  "whether its model is used or not: mend it or move it out of MODELS\n|"),
                  std::string::npos)
            << run.report;
        EXPECT_EQ(ravtest::readFile(ws.file("quake.rvl")), project);
    }
}

namespace {

// After a project quake.rvl made by New and Save in the workspace, spoil
// changes the workspace; then New (project "again") and Open of quake.rvl,
// each in a window of its own, must show a notice holding `refusal` and
// leave every file of the workspace as it was, making none.
void expectNewAndOpenRefuse(const Workspace &ws, const std::function<void()> &spoil,
                            const std::function<std::string()> &refusal)
{
    {
        MainWindow m;
        newProject(m);
        m.win->WindowCommand(M_Save, M_Save, C_Button);
    }
    ASSERT_TRUE(ravtest::fileExists(ws.file("quake.rvl")));
    spoil();
    const std::string expected = refusal();
    const auto before = ravtest::treeDigest(ws.dir.path());
    const auto refused = [&](const MainWindow &m) {
        for (const std::string &n : windowtest::noticeTexts(*m.h))
            if (n.find(expected) != std::string::npos)
                return true;
        return false;
    };
    {
        SCOPED_TRACE("New");
        MainWindow m;
        newProject(m, "again");
        EXPECT_TRUE(refused(m)) << ::testing::PrintToString(windowtest::noticeTexts(*m.h));
        EXPECT_TRUE(ravtest::treeDigest(ws.dir.path()) == before);
    }
    {
        SCOPED_TRACE("Open");
        MainWindow m;
        openProject(m, "quake.rvl");
        EXPECT_TRUE(refused(m)) << ::testing::PrintToString(windowtest::noticeTexts(*m.h));
        EXPECT_TRUE(ravtest::treeDigest(ws.dir.path()) == before);
    }
}

} // namespace

// A station whose waveform files have the orbit form with orbit "00": New
// and Open refuse the database when they load its records, with the
// loader's message in a notice, and write nothing.
TEST(ProjectCommands, NewAndOpenRefuseAnOrbitThatIsNoOrbitNumber)
{
    Workspace ws;
    expectNewAndOpenRefuse(
        ws, [&] { ASSERT_TRUE(ravtest::toOrbitForm(ws.file("synth.wfdisc"), "KIEV", "00")); },
        [] {
            return std::string("Error: Orbit '00' of 'KIEV:LHZ' (dfile 'KIEV.00.x.LHZ') is not an orbit number (1 to "
                               "99, one or two digits). \n");
        });
}

// A user model file whose name without ".mod" is longer than 7 bytes
// (abcdefg1.mod, a copy of 000.mod) is passed over by New, with a notice
// naming it and saying why: beside abcdefg.mod the models dialog offers
// ABCDEFG once, and with abcdefg1.mod and abcdefg2.mod alone it offers
// neither.
TEST(ProjectCommands, ModelsDialogLeavesOutModelNamesLongerThanSevenBytes)
{
    struct Case {
        std::vector<std::string> files, shown;
    };
    const Case cases[] = {
        {{"abcdefg.mod", "abcdefg1.mod"}, {"000", "ABCDEFG"}},
        {{"abcdefg1.mod", "abcdefg2.mod"}, {"000"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.files.back());
        Workspace ws;
        const std::string models = ws.file("MODELS");
        // The long names hold 000's model, the short one another.
        for (const std::string &f : c.files)
            ravtest::writeFile(models + "/" + f, f.rfind('.') > 7 ? ravtest::readFile(models + "/000.mod")
                                                                  : "3\n10 6 3.5 2.7\n25 6.5 3.7 2.9\n8 4.5 3.3\n");
        MainWindow m;
        windowtest::newQuietProject(m);
        ASSERT_TRUE(m.h->isSensitive(*m.win, RAVLIN_MODELS_ID));
        std::vector<std::string> shown;
        m.h->onDialog([&](DialogDriver &d) {
            shown = d.items(200);
            d.press(M_Cancel);
        });
        m.h->press(*m.win, RAVLIN_MODELS_ID);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(entries(m.win->Model_List), c.shown);

        const std::vector<std::string> notices = windowtest::noticeTexts(*m.h);
        for (const std::string &f : c.files) {
            const std::string name = f.substr(0, f.rfind('.'));
            const std::string named = "Warning: MODELS directory contains file " + f + "\n";
            const auto notice = std::find_if(notices.begin(), notices.end(), [&](const std::string &n) {
                return n.rfind(named, 0) == 0;
            });
            if (name.size() <= 7) {
                EXPECT_TRUE(notice == notices.end()) << f;
                continue;
            }
            ASSERT_TRUE(notice != notices.end()) << f;
            EXPECT_NE(notice->find("'" + name + "', has " + std::to_string(name.size()) +
                                   " bytes; a model name has at most 7"),
                      std::string::npos)
                << *notice;
        }
    }
}

// MODELS holding qq.mod (a copy of 000.mod) beside QQ.mod of other layers:
// New and Open refuse it, naming both files in the directory's order, and
// write nothing.
TEST(ProjectCommands, NewAndOpenRefuseModelNamesDifferingOnlyInCase)
{
    Workspace ws;
    const std::string models = ws.file("MODELS");
    expectNewAndOpenRefuse(
        ws,
        [&] {
            ravtest::writeFile(models + "/qq.mod", ravtest::readFile(models + "/000.mod"));
            ravtest::writeFile(models + "/QQ.mod", "3\n10 6 3.5 2.7\n25 6.5 3.7 2.9\n8 4.5 3.3\n");
        },
        [&] {
            std::vector<std::string> pair;
            for (const auto &e : std::filesystem::directory_iterator(models)) {
                const std::string name = e.path().filename().string();
                if (name == "qq.mod" || name == "QQ.mod")
                    pair.push_back(models + "/" + name);
            }
            return "Error: Model files '" + (pair.size() == 2 ? pair[0] + "' and '" + pair[1] : std::string("?")) +
                   "' differ only in the case of their names; a model is named without regard to case, so rename "
                   "or remove one of them\n";
        });
}
