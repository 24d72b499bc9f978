// New without its dialog: the steps on a database, the station rule and
// the model pairs.
#include <ravlin/NewProject.h>
#include <ravlin/ProjectState.h>

#include "RecordTableHelper.h"
#include "QuakeProject.h"
#include "ListEntries.h"
#include "RecordingState.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

using ravtest::entries;

TEST(NewProject, StationsAreComparedByTheirWholeNames)
{
    struct Case {
        std::vector<const char *> table;   // stations in record-table order
        Texts stations;
    };
    const Case cases[] = {
        {{"ABCD", "ABC", "ABCD"}, {"ABC", "ABCD"}},
        {{"ABC", "ABCD", "ABC"}, {"ABC", "ABCD"}},
        {{"KIEV", "ARU", "KIEV", "KIEV", "ARU"}, {"ARU", "KIEV"}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        std::vector<TestRecord> records;
        for (const char *sta : c.table)
            records.push_back({sta, "1", "BHZ"});
        RecordingState s;
        s.Database = MakeRecordTable("new.wfdisc", records);
        Build_Station_List(s);
        EXPECT_EQ(entries(s.Station_List), c.stations);
    }
}

TEST(NewProject, EveryStationIsPairedWithTheModel)
{
    RecordingState s;
    s.Station_List.append("KIEV");
    s.Station_List.append("ARU");
    Pair_Stations_With_Model(s, "000");
    EXPECT_EQ(entries(s.Model_Equivalence_Station_List), (Texts{"000    ARU", "000    KIEV"}));
}

TEST(NewProject, WorkingDirectoryOfTheProjectFile)
{
    EXPECT_EQ(ProjectDirectory("/data/kiev/quake.rvl"), "/data/kiev");
    EXPECT_EQ(ProjectDirectory("/quake.rvl"), "/");
    EXPECT_EQ(ProjectDirectory("quake.rvl"), ".");
}

TEST(NewProject, NewOnTheQuakeDatabase)
{
    ravtest::TempDir dir;
    RecordingState s;
    std::string message;
    ASSERT_EQ(NewOnTheQuakeDatabase(s, dir, message), 0) << message;

    EXPECT_EQ(std::string(s.Working_directory), dir.path());
    EXPECT_EQ(ravtest::currentDir(), dir.path());
    EXPECT_EQ(std::string(s.Result_Directory), dir.file("kiev.RVL"));
    EXPECT_EQ(entries(s.Record_List), (Texts{"ARU:2:bhz   11/20/2007 23: 6:44", "KIEV:1:BHT  11/20/2007 23: 6:42",
                                              "KIEV:1:BHZ  11/20/2007 23: 6:41", "OBN:1:LHZ   11/20/2007 23: 6:45"}));
    EXPECT_EQ(entries(s.RecordInList), entries(s.Record_List));
    // The main program's widths (ravlin/project/lists/ListWidths.cpp).
    EXPECT_EQ(s.Record_List.width(), 53);
    EXPECT_EQ(s.Min_Max_Period_List.width(), 53);
    EXPECT_EQ(entries(s.Station_List), (Texts{"ARU", "KIEV", "OBN"}));
    EXPECT_EQ(entries(s.Model_Equivalence_Station_List), (Texts{"ARU    ARU", "ARU    KIEV", "ARU    OBN"}));
    ASSERT_TRUE(s.Project);

    // A database that cannot be loaded stops New at its step.
    NewProjectNames names = QuakeProjectNames(dir);
    names.wfdisc = dir.file("none.wfdisc");
    ravtest::StderrCapture quiet2;
    EXPECT_EQ(New_Project_Without_Dialog(s, names, "ARU", message), 2);
    quiet2.stop();
    EXPECT_FALSE(message.empty());
}

// A line break in any of the four names stops New before the state or the
// current directory changes; blanks are names' own characters.
TEST(NewProject, NamesWithLineBreaksAreRefusedBlanksKept)
{
    ravtest::TempDir dir;
    ravtest::makeDirs(dir.file("with blank"));
    RecordingState s;
    std::snprintf(s.Project_File_Path, sizeof s.Project_File_Path, "%s", "open.rvl");
    const NewProjectNames plain = {dir.file("with blank/quake.rvl"), dir.file("q.wfdisc"), dir.file("q.sensor"),
                                   dir.file("q.origin")};
    const struct {
        std::string NewProjectNames::*name;
        const char *what;
    } fields[] = {{&NewProjectNames::projectFile, "Project file path"},
                  {&NewProjectNames::wfdisc, "Wfdisc table"},
                  {&NewProjectNames::root, "Root table"},
                  {&NewProjectNames::origin, "Origin table"}};
    for (const auto &f : fields) {
        const std::pair<const char *, const char *> breaks[] = {{"\n", "\\n"}, {"\r", "\\r"}};
        for (const auto &b : breaks) {
            SCOPED_TRACE(std::string(f.what) + " " + b.second);
            NewProjectNames names = plain;
            const std::string rest = (names.*f.name).substr(dir.path().size() + 1);
            names.*f.name = dir.file("line") + b.first + rest;
            std::string message;
            EXPECT_EQ(New_Project_Paths(s, names, message), 1);
            EXPECT_EQ(message, std::string("Error: ") + f.what + " '" + dir.file("line") + b.second + rest +
                                   "' holds a line break.\nThe project file keeps each name on one line, so the "
                                   "project could never be opened again.");
            EXPECT_STREQ(s.Project_File_Path, "open.rvl");
            EXPECT_EQ(ravtest::currentDir(), dir.path());
        }
    }
    std::string message;
    EXPECT_EQ(New_Project_Paths(s, plain, message), 0) << message;
    EXPECT_STREQ(s.Working_directory, dir.file("with blank").c_str());
    EXPECT_EQ(ravtest::currentDir(), dir.file("with blank"));
}

} // namespace

// The stations text of the message pane: quoted names, a line break after
// every eighth, cut before the last comma.
TEST(NewProjectTexts, StationsText)
{
    const struct {
        std::vector<const char *> stations;
        const char *text;
    } cases[] = {
        {{}, "Stations 0:\n'\n"},
        {{"KIEV"}, "Stations 1:\n'KIEV' \n"},
        {{"A", "B"}, "Stations 2:\n'A' , 'B' \n"},
        {{"A", "B", "C", "D", "E", "F", "G", "H"}, "Stations 8:\n'A' , 'B' , 'C' , 'D' , 'E' , 'F' , 'G' , 'H' \n"},
        {{"A", "B", "C", "D", "E", "F", "G", "H", "I"},
         "Stations 9:\n'A' , 'B' , 'C' , 'D' , 'E' , 'F' , 'G' , 'H' , \n'I' \n"},
    };
    for (const auto &c : cases) {
        StringList list(PROJECT_STATION_WIDTH);
        for (const char *s : c.stations)
            list.append(s);
        EXPECT_EQ(Stations_Text(list), c.text);
    }
}

TEST(NewProjectTexts, EventText)
{
    SeiRecord r{};
    r.ev_day = 7;
    r.ev_month = 3;
    r.ev_year = 2008;
    r.ev_hour = 4;
    r.ev_minute = 5;
    r.ev_second = 6.5f;
    r.ev_lat = -12.25f;
    r.ev_lon = 140.0f;
    r.ev_depth = 33.0f;
    EXPECT_EQ(Event_Text(r), "Event:> 7:3:2008  4:5:6.5 -12.25 140 33\n");
}
