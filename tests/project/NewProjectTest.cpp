// New without its dialog: the steps on a database, the station rule and
// the model pairs.
#include <ravlin/NewProject.h>
#include <ravlin/ProjectState.h>
#include <ravlin/ProjectCopies.h>
#include <ravlin/ProjectLock.h>

#include "RecordTableHelper.h"
#include "QuakeProject.h"
#include "ListEntries.h"
#include "RecordingState.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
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

// A new project named through symbolic links: the project file, its lock
// and NAME.RVL are those of the file the links end at; the working
// directory is the directory of the name given.  A link that leads
// nowhere is kept as it is named, for the save to refuse.
TEST(NewProject, ProjectFileAndResultDirectoryFollowTheLinks)
{
    ravtest::TempDir tmp;
    const std::string base = std::filesystem::canonical(tmp.path()).string();
    ravtest::makeDirs(base + "/data");
    ravtest::makeDirs(base + "/links");
    ravtest::writeFile(base + "/data/quake.rvl", "");
    ASSERT_EQ(symlink("../data/quake.rvl", (base + "/links/alias.rvl").c_str()), 0);
    ASSERT_EQ(symlink("alias.rvl", (base + "/links/second.rvl").c_str()), 0);
    ASSERT_EQ(symlink((base + "/data/quake.rvl").c_str(), (base + "/data/beside.rvl").c_str()), 0);
    ASSERT_EQ(symlink("gone.rvl", (base + "/links/dangling.rvl").c_str()), 0);
    const std::string quake = base + "/data/quake.rvl", quakeLock = base + "/data/.quake.rvl.lock",
                      quakeResults = base + "/data/quake.RVL";
    const struct {
        const char *name;
        std::string projectFile;   // the file the links end at
        std::string working, lock, results;
    } cases[] = {
        {"data/quake.rvl", quake, base + "/data", quakeLock, quakeResults},
        {"data/beside.rvl", quake, base + "/data", quakeLock, quakeResults},
        {"links/alias.rvl", base + "/links/../data/quake.rvl", base + "/links", quakeLock, quakeResults},
        {"links/second.rvl", base + "/links/../data/quake.rvl", base + "/links", quakeLock, quakeResults},
        {"links/dangling.rvl", base + "/links/dangling.rvl", base + "/links", base + "/links/.dangling.rvl.lock",
         base + "/links/dangling.RVL"},
    };
    auto normal = [](const std::string &path) { return std::filesystem::path(path).lexically_normal().string(); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        NewProjectNames names = QuakeProjectNames(tmp);
        names.projectFile = base + "/" + c.name;
        RecordingState s;
        std::string message;
        ASSERT_EQ(New_Project_Paths(s, names, message), 0) << message;
        EXPECT_EQ(s.Project_File_Path, c.projectFile);
        EXPECT_EQ(s.Working_directory, c.working);
        ASSERT_EQ(New_Project_Object(s, message), 0) << message;
        EXPECT_EQ(normal(s.Result_Directory), c.results);
        EXPECT_EQ(normal(ProjectLock::Lock_File(s.Project_File_Path)), c.lock);
        ASSERT_EQ(chdir(tmp.path().c_str()), 0);
    }
}

// Every path a new project keeps at the limit of its field and one
// character beyond it.  The limits are those of the fields: the result tree
// keeps NAME.RVL/RESULTS/OBS_CALC.PS in 200 bytes, the project file each
// table path in 200 bytes.  A refusal names the whole path and its limit
// and leaves the state and the current directory as they were.
TEST(NewProject, PathsAtTheLimitsOfTheirFields)
{
    const size_t field = 200;
    const std::string deepest = "/RESULTS/OBS_CALC.PS";
    const size_t resultLimit = field - 1 - deepest.size(), tableLimit = field - 1;
    ravtest::TempDir tmp;
    const std::string base = std::filesystem::canonical(tmp.path()).string();
    const std::string why =
        "The computation keeps its deepest directory '%s' in at most " + std::to_string(field - 1) + " bytes.";
    auto refusal = [&](const std::string &what, const std::string &path, size_t limit, const std::string &reason) {
        return "Error: " + what + " '" + path + "' is " + std::to_string(path.size()) +
               " bytes long, more than " + std::to_string(limit) + ".\n" + reason;
    };

    // The result directory: kiev.RVL beside kiev.rvl.
    for (size_t length : {resultLimit, resultLimit + 1}) {
        SCOPED_TRACE(length);
        const std::string dir = ravtest::makeDirectoryOfLength(base + "/r" + std::to_string(length),
                                                               length - std::string("/kiev.RVL").size());
        NewProjectNames names = QuakeProjectNames(tmp);
        names.projectFile = dir + "/kiev.rvl";
        RecordingState s;
        std::snprintf(s.Project_File_Path, sizeof s.Project_File_Path, "%s", "open.rvl");
        std::string message;
        const int rc = New_Project_Paths(s, names, message);
        if (length <= resultLimit) {
            EXPECT_EQ(rc, 0) << message;
            EXPECT_EQ(ravtest::currentDir(), dir);
        } else {
            const std::string result = dir + "/kiev.RVL";
            std::string reason = why;
            reason.replace(reason.find("%s"), 2, result + deepest);
            EXPECT_EQ(rc, 1);
            EXPECT_EQ(message, refusal("Result directory", result, resultLimit, reason));
            EXPECT_STREQ(s.Project_File_Path, "open.rvl");
            EXPECT_EQ(ravtest::currentDir(), tmp.path());
        }
        ASSERT_EQ(chdir(tmp.path().c_str()), 0);
    }

    // Each table path.
    const struct {
        std::string NewProjectNames::*name;
        const char *what;
    } tables[] = {{&NewProjectNames::wfdisc, "Wfdisc table"},
                  {&NewProjectNames::root, "Root table"},
                  {&NewProjectNames::origin, "Origin table"}};
    for (const auto &t : tables) {
        for (size_t length : {tableLimit, tableLimit + 1}) {
            SCOPED_TRACE(std::string(t.what) + " " + std::to_string(length));
            NewProjectNames names = QuakeProjectNames(tmp);
            names.*t.name = base + "/" + std::string(length - base.size() - 1, 't');
            std::string message;
            const int rc = Check_New_Project_Names(names, message);
            if (length <= tableLimit) {
                EXPECT_EQ(rc, 0) << message;
            } else {
                EXPECT_EQ(rc, 1);
                EXPECT_EQ(message, refusal(t.what, names.*t.name, tableLimit,
                                           "The project file keeps it in at most " + std::to_string(tableLimit) +
                                               " bytes."));
            }
        }
    }

    // A name relative to wherever the program happens to be.
    NewProjectNames relative = QuakeProjectNames(tmp);
    relative.projectFile = "kiev.rvl";
    std::string message;
    EXPECT_EQ(Check_New_Project_Names(relative, message), 1);
    EXPECT_EQ(message, "Error: Project file path 'kiev.rvl' is not an absolute path.");
}

// New at the limits: the result directory of 179 characters and the tables
// in a directory that makes the wfdisc path 199 characters long; the
// project file written afterwards keeps every name whole.
TEST(NewProject, NamesAtTheLimitsAreStoredWhole)
{
    ravtest::TempDir tmp;
    const std::string base = std::filesystem::canonical(tmp.path()).string();
    const std::string dir = ravtest::makeDirectoryOfLength(base + "/p", 179 - std::string("/kiev.RVL").size());
    const std::string db = ravtest::makeDirectoryOfLength(base + "/d", 199 - std::string("/quake.wfdisc").size());
    ravtest::copyTree(ravtest::dataPath("css"), db);
    ravtest::copyTree(ravtest::dataPath("models/MODELS"), dir + "/MODELS");
    const NewProjectNames names = {dir + "/kiev.rvl", db + "/quake.wfdisc", db + "/root.site", db + "/cat.origin"};
    ASSERT_EQ(names.wfdisc.size(), 199u);

    RecordingState s;
    std::string message;
    {
        ravtest::StderrCapture quiet;
        ASSERT_EQ(New_Project_Without_Dialog(s, names, "ARU", message), 0) << message;
    }
    EXPECT_EQ(std::string(s.Result_Directory), dir + "/kiev.RVL");
    // What Save hands the project object, written as it is.
    CopyStateToProject(s, *s.Project);
    char text[PROJECT_MESSAGE_SIZE] = "";
    ASSERT_EQ(s.Project->SaveAs(names.projectFile.c_str(), text), 0) << text;
    const std::vector<std::string> lines = ravtest::readLines(names.projectFile);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], dir + "  Working_directory");
    EXPECT_EQ(lines[2], names.wfdisc + "  Db_Datascope_Wfdisc_Name");
    EXPECT_EQ(lines[3], names.root + "  Db_Datascope_Root_Name_for_Response");
    EXPECT_EQ(lines[4], names.origin + "  Db_Datascope_Origin_Name_for_Event");
}

// A record's response directory (the instrument row's dir below the
// directory of the root tables) must fit the record's 200-byte field whole:
// one character beyond it New stops at the database, naming the whole
// directory and the limit.
TEST(NewProject, ResponseDirectoryAtTheLimitOfItsField)
{
    ravtest::TempDir tmp;
    const std::string base = std::filesystem::canonical(tmp.path()).string();
    const size_t limit = 199;
    for (size_t length : {limit, limit + 1}) {
        SCOPED_TRACE(length);
        const std::string db = ravtest::makeDirectoryOfLength(base + "/" + std::to_string(length), 150);
        ravtest::copyTree(ravtest::dataPath("css"), db);
        // The instrument rows' dir (columns 118 to 181): "./" repeated, then
        // "resp" or "resp/", making db/dir length characters long.
        const size_t dirLength = length - db.size() - 1;
        const std::string tail = dirLength % 2 ? "resp/" : "resp";
        std::string dir;
        while (dir.size() + tail.size() < dirLength)
            dir += "./";
        dir += tail;
        ASSERT_EQ(dir.size(), dirLength);
        std::string table;
        for (std::string line : ravtest::readLines(db + "/root.instrument"))
            table += line.replace(117, 64, dir + std::string(64 - dir.size(), ' ')) + "\n";
        ravtest::writeFile(db + "/root.instrument", table);
        const NewProjectNames names = {tmp.file("kiev.rvl"), db + "/quake.wfdisc", db + "/root.site",
                                       db + "/cat.origin"};
        RecordingState s;
        std::string message;
        ASSERT_EQ(New_Project_Paths(s, names, message), 0) << message;
        ravtest::StderrCapture quiet;
        const int rc = New_Project_Database(s, names, message);
        quiet.stop();
        if (length <= limit) {
            EXPECT_EQ(rc, 0) << message;
        } else {
            EXPECT_EQ(rc, 2);
            EXPECT_NE(message.find("Error: Response directory '" + db + "/" + dir + "' of '"), std::string::npos)
                << message;
            EXPECT_NE(message.find("' is 200 bytes long, more than 199"), std::string::npos) << message;
        }
    }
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
