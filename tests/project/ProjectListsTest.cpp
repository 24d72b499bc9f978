/*
 * Checks how a project state turns its record table into the lists a user picks from, and how the
 * picked entries lead back to records and to rows of the wfdisc file. Most tests build a table in
 * memory with MakeRecordTable, call one method of the state and compare the resulting list text
 * exactly, padding included. The entry text is what ties the steps together: a name such as
 * KIEV:1:BHR plus the text of ListTimeText is what IndexSeisFromRecList and GetProjectWfdisc take
 * to find records again. The last test runs that chain over a database on disk.
 */
#include <ravlin/ProjectState.h>
#include <ravlin/record.h>

#include "RecordTableHelper.h"
#include "ListEntries.h"
#include "RecordingState.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ravtest;

namespace {

using Texts = std::vector<std::string>;

using ravtest::entries;

// Replaces the list's content and keeps the order of texts, so a list filled by an earlier step
// leaves nothing behind.
void setList(StringList &list, const Texts &texts)
{
    list.clear();
    for (const std::string &t : texts)
        list.append(t.c_str());
}

// What follows the padded name while no values are known yet: two period columns here, and a third
// column of two characters between them in DESCRIPTION. Change_Lists writes its discretization
// placeholders with three decimals, so its test spells them out instead of using DESCRIPTION.
const char *const PERIODS = "   ???.??   ???.??";
const char *const DESCRIPTION = "   ???.??  ??  ???.??";

} // namespace

// The list text has whole seconds, so 1084765571.5 and 1084765572.49 both give 3:46:12. Epoch 0
// gives midnight of 1/1/1970, which shows that no local time offset is applied. Numbers below ten
// are padded with a space, not a zero.
TEST(ProjectLists, ListTimeTextIsTheLddateRoundedHalfUp)
{
    struct Case {
        double epoch;
        const char *text;
    };
    const Case cases[] = {
        {1084765572.0, "   5/17/2004  3:46:12"},
        {1084765572.49, "   5/17/2004  3:46:12"},
        {1084765571.5, "   5/17/2004  3:46:12"},
        {0.0, "   1/ 1/1970  0: 0: 0"},
        {1101423599.0, "  11/25/2004 22:59:59"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ListTimeText(c.epoch), c.text) << c.epoch;
}

// An east and a north record that are neighbours in the table, in either order, become one entry
// whose last letter is R or T after the file suffix. A component without its partner stops the
// filling: code 11 when it is the last record, 12 when a record that does not match follows.
TEST(ProjectLists, PeriodListFromTheRecordTable)
{
    struct Case {
        const char *what;
        std::initializer_list<TestRecord> records;
        int code;
        Texts names; // period entries without their placeholders
        const char *message;
    };
    // AKIEV contains KIEV, and orbit 2 shares its station with orbit 1: these cases show that a
    // vertical record removes a radial pair only when station and orbit are both equal. The
    // padding follows the longest name left in the list, so ARU:2:BHZ gets one space beside
    // KIEV:1:BHZ but KIEV:1:BHR gets one beside AKIEV:1:BHZ.
    const Case cases[] = {
        {"e/n pair with an r file suffix", {{"KIEV", "1", "BHE", "r01"}, {"KIEV", "1", "BHN", "r01"}},
         0, {"KIEV:1:BHR"}, ""},
        {"e/n pair with an R file suffix", {{"KIEV", "1", "BHN", "R"}, {"KIEV", "1", "BHE", "R"}},
         0, {"KIEV:1:BHR"}, ""},
        {"e/n pair with a t file suffix", {{"KIEV", "1", "BHE", "t01"}, {"KIEV", "1", "BHN", "t01"}},
         0, {"KIEV:1:BHT"}, ""},
        {"names padded to the longest and sorted",
         {{"KIEV", "1", "BHZ"}, {"ARU", "2", "BHZ"}, {"OBN", "1", "LHZ"}},
         0, {"ARU:2:BHZ ", "KIEV:1:BHZ", "OBN:1:LHZ "}, ""},
        {"e record last in the table", {{"KIEV", "1", "BHZ"}, {"KIEV", "1", "BHE", "r"}}, 11,
         {"KIEV:1:BHZ"}, "Error: Dbase 'quake.wfdisc'. Can't rotate KIEV:BHE. Not 2-nd component"},
        {"e record followed by another station", {{"KIEV", "1", "BHE", "r"}, {"ARU", "1", "BHN", "r"}},
         12, {}, "Error: Dbase 'quake.wfdisc'. Can't rotate KIEV:BHE. Not 2-nd component"},
        {"n record followed by another band", {{"KIEV", "1", "BHN", "r"}, {"KIEV", "1", "LHE", "r"}},
         12, {}, "Error: Dbase 'quake.wfdisc'. Can't rotate KIEV:BHN. Not 2-nd component"},
        {"radial pair gives way to the vertical record",
         {{"KIEV", "1", "BHE", "r"}, {"KIEV", "1", "BHN", "r"}, {"KIEV", "1", "BHZ"}},
         0, {"KIEV:1:BHZ"}, ""},
        {"transverse pair stays beside the vertical record",
         {{"KIEV", "1", "BHE", "t"}, {"KIEV", "1", "BHN", "t"}, {"KIEV", "1", "BHZ"}},
         0, {"KIEV:1:BHT", "KIEV:1:BHZ"}, ""},
        {"another station's vertical record removes nothing",
         {{"AKIEV", "1", "BHZ"}, {"KIEV", "1", "BHE", "r"}, {"KIEV", "1", "BHN", "r"}},
         0, {"AKIEV:1:BHZ", "KIEV:1:BHR "}, ""},
        {"another orbit's vertical record removes nothing",
         {{"KIEV", "2", "BHZ"}, {"KIEV", "1", "BHE", "r"}, {"KIEV", "1", "BHN", "r"}},
         0, {"KIEV:1:BHR", "KIEV:2:BHZ"}, ""},
        {"double records are both listed", {{"KIEV", "1", "BHZ"}, {"KIEV", "1", "BHZ"}}, 0,
         {"KIEV:1:BHZ", "KIEV:1:BHZ"}, ""},
        {"empty table", {}, 0, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingState s;
        s.Database = MakeRecordTable("/db/quake.wfdisc", c.records);
        // Seeded so that a failed call can be told from one that rewrote the list.
        setList(s.Min_Max_Discretization_List, {"old entry"});
        char message[PROJECT_MESSAGE_SIZE] = "";
        StderrCapture err;
        int rc = s.Fill_RecPeriodList(message);
        err.stop();
        EXPECT_EQ(rc, c.code);
        EXPECT_EQ(std::string(message), c.message);
        Texts periods, descriptions;
        for (const std::string &n : c.names) {
            periods.push_back(n + PERIODS);
            descriptions.push_back(n + DESCRIPTION);
        }
        EXPECT_EQ(entries(s.Min_Max_Period_List), periods);
        // After an error the two lists differ: the period list holds the entries gathered before
        // the failing record, as KIEV:1:BHZ in the code 11 case, while the discretization list
        // still has its former content.
        EXPECT_EQ(entries(s.Min_Max_Discretization_List),
                  c.code ? Texts{"old entry"} : descriptions);
    }
}

// Two equal vertical records stand around a radial pair. The doubles are only reported and both
// stay listed; the pair is dropped in favour of the vertical record.
TEST(ProjectLists, DoublesAndRayleighRemovalsAreReported)
{
    RecordingState s;
    s.Database = MakeRecordTable("/db/quake.wfdisc",
                                 {{"KIEV", "1", "BHZ", "BHZ", 1084765572.0, "a.BHZ"},
                                  {"KIEV", "1", "BHE", "r", 1084765572.0, "b.r"},
                                  {"KIEV", "1", "BHN", "r", 1084765572.0, "c.r"},
                                  {"KIEV", "1", "BHZ", "BHZ", 1084765572.0, "d.BHZ"}});
    char message[PROJECT_MESSAGE_SIZE] = "";
    StderrCapture err;
    ASSERT_EQ(s.Fill_RecPeriodList(message), 0);
    std::string log = err.stop();
    EXPECT_NE(log.find("Double Rec:>   1 KIEV:1:BHZ(a.BHZ) -   KIEV:1:BHZ(d.BHZ)\n"),
              std::string::npos)
        << log;
    const std::string removal =
        "Info: Find Rayleigh record doubles\nInfo: KIEV:1:BHZ - KIEV:1:BHR\nInfo: Delete 'KIEV:1:BHR'\n";
    EXPECT_NE(log.find(removal), std::string::npos) << log;
    // Finding the same position from both ends proves that the removal is logged once, although
    // two vertical records match the radial entry.
    EXPECT_EQ(log.find(removal), log.rfind(removal));
    EXPECT_EQ(entries(s.Min_Max_Period_List),
              (Texts{std::string("KIEV:1:BHZ") + PERIODS, std::string("KIEV:1:BHZ") + PERIODS}));
}

// The list starts at the smallest power of two that is not below the largest sample count and ends
// at 32768, and N2N_FFT takes that starting value. For 5000 samples it is 8192, while 4096 is its
// own start. For 40000 the list is empty but N2N_FFT still becomes 65536, so the chosen length
// need not be in the list.
TEST(ProjectLists, FftLengthsFromTheLargestSampleCount)
{
    struct Case {
        int largest;
        Texts lengths;
        int first;
    };
    const Case cases[] = {
        {5000, {"    8192", "   16384", "   32768"}, 8192},
        {4096, {"    4096", "    8192", "   16384", "   32768"}, 4096},
        {32768, {"   32768"}, 32768},
        {40000, {}, 65536},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.largest);
        RecordingState s;
        // The first record has only 10 samples, so the result is right only if the whole table is
        // searched for the largest count.
        s.Database = MakeRecordTable("/db/quake.wfdisc", {{"KIEV", "1", "BHZ", "BHZ", 0, "", 10},
                                                          {"ARU", "1", "BHZ", "BHZ", 0, "", c.largest}});
        s.Fill_CombN2NList();
        EXPECT_EQ(entries(s.N2N_FFT_List), c.lengths);
        EXPECT_EQ(s.N2N_FFT, c.first);
    }

    // From 4 up to 32768: fourteen powers of two.
    RecordingState s;
    s.Database = MakeRecordTable("/db/quake.wfdisc", {{"KIEV", "1", "BHZ", "BHZ", 0, "", 3}});
    s.Fill_CombN2NList();
    ASSERT_EQ(s.N2N_FFT_List.count(), 14);
    EXPECT_STREQ(s.N2N_FFT_List.entry(0), "       4");
    EXPECT_STREQ(s.N2N_FFT_List.entry(13), "   32768");
    for (int i = 1; i < 14; ++i)
        EXPECT_EQ(std::stol(s.N2N_FFT_List.entry(i)), 2 * std::stol(s.N2N_FFT_List.entry(i - 1)));
    EXPECT_EQ(s.N2N_FFT, 4);
}

// A station is paired with the model of exactly the same name, otherwise with question marks: AB
// does not take the model ABC. The first column is as wide as the longest name, at least four,
// plus four spaces, hence 8 with KIEV and 11 with OBNINSK.
TEST(ProjectLists, ModelStationPairs)
{
    struct Case {
        Texts stations, models, pairs;
    };
    const Case cases[] = {
        {{"ARU", "KIEV"}, {"ARU"}, {"ARU     ARU", "????    KIEV"}},
        {{"ARU", "OBNINSK"}, {"OBNINSK", "KIEV"}, {"????       ARU", "OBNINSK    OBNINSK"}},
        {{"AB", "ABC"}, {"ABC"}, {"????    AB", "ABC     ABC"}},
        {{}, {"ARU"}, {}},
    };
    for (const Case &c : cases) {
        RecordingState s;
        setList(s.Station_List, c.stations);
        setList(s.Model_List, c.models);
        // The pair list already has one empty entry for each station when Fill_ModStaList is
        // called.
        setList(s.Model_Equivalence_Station_List, Texts(c.stations.size(), ""));
        s.Fill_ModStaList();
        EXPECT_EQ(entries(s.Model_Equivalence_Station_List), c.pairs);
    }
}

TEST(ProjectLists, IndexOfAListEntry)
{
    RecordingState s;
    s.Database = MakeRecordTable("/db/quake.wfdisc", {{"AKIEV", "1", "BHZ"},
                                                      {"KIEV", "1", "BHZ"},
                                                      {"KIEV", "1", "BHE", "r"},
                                                      {"KIEV", "1", "BHN", "r"},
                                                      {"KIEV", "1", "BHZ"},
                                                      {"KIEV", "2", "BHN", "t"}});
    // One mark for each record of the table, all cleared; a lookup skips the records already
    // marked, so the marks must match the table in number and order.
    s.Record_Used.assign(6, 0);
    struct Step {
        const char *entry;
        int index;
    };
    // The order of the steps matters, since each hit uses up a record. The first KIEV:1:BHZ takes
    // record 1, the lower-case one takes its double at 4, and the third finds none left. BHR
    // resolves to the north record 3, which leaves nothing for the later KIEV:1:BHT.
    const Step steps[] = {
        {"KIEV:1:BHZ   5/17/2004  3:46:12", 1},
        {"kiev:1:bhz", 4},
        {"KIEV:1:BHZ   5/17/2004  3:46:12", -1},
        {"KIEV:1:BHR   5/17/2004  3:46:12", 3},
        {"KIEV:1:BHT", -1},
        {"KIEV:2:BHT   5/17/2004  3:46:12", 5},
        {"AKIEV:1:BHZ", 0},
        {"KIEV:1:BHE", 2},
        {"IEV:1:BHZ", -1},
    };
    for (const Step &st : steps) {
        SCOPED_TRACE(st.entry);
        StderrCapture err;
        EXPECT_EQ(s.IndexSeisFromRecList(st.entry), st.index);
        std::string log = err.stop();
        if (st.index < 0) {
            // The log names what was searched for, not what was asked: in lower case, and with the
            // north component in place of a transverse pair, so KIEV:1:BHT is reported as
            // kiev:1:bhn. None of the failing steps ends in R, so only t is translated here.
            std::string name = EntryName(st.entry);
            for (char &ch : name)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (name.back() == 't')
                name.back() = 'n';
            EXPECT_EQ(log, "Fatal Error: Cant find " + name + " in Dbase 'quake.wfdisc'. Check Db\n");
        }
    }
    // Six steps succeed, each on a different record, and the failed ones mark nothing.
    EXPECT_EQ(s.Record_Used, (std::vector<int>{1, 1, 1, 1, 1, 1}));
}

TEST(ProjectLists, ChangeListsKeepsWhatIsKnown)
{
    RecordingState s;
    std::strcpy(s.Source_Models, "000");
    // Change_Lists also sets the list pointers of the project object, as checked below, so the
    // object has to exist before the call.
    s.Project.reset(new CRvlSave);
    setList(s.Model_List, {"ARU", "OBN"});
    // The station is the second column. KIEV is still selected and keeps its model 3Smac; OBN is
    // not among the records below, so its pair goes, as do its period and discretization entries.
    setList(s.Model_Equivalence_Station_List, {"3Smac    KIEV", "KIEV    OBN"});
    setList(s.Min_Max_Period_List, {"KIEV:1:BHZ    25.00    80.00", "OBN:1:LHZ     30.00    90.00"});
    setList(s.Min_Max_Discretization_List,
            {"KIEV:1:BHZ    25.000  32   80.000", "OBN:1:LHZ     30.000  16   90.000"});
    // Three of the four records belong to KIEV, yet the station list gets it once.
    setList(s.RecordInList, {"ARU:2:BHZ    5/17/2004  3:46:12", "KIEV:1:BHR   5/17/2004  3:46:12",
                             "KIEV:1:BHZ   5/17/2004  3:46:12", "KIEV:2:BHZ   5/17/2004  3:46:12"});

    s.Change_Lists();

    EXPECT_EQ(entries(s.Station_List), (Texts{"ARU", "KIEV"}));
    EXPECT_EQ(entries(s.Model_Equivalence_Station_List), (Texts{"3Smac    KIEV", "ARU      ARU"}));
    EXPECT_EQ(entries(s.Min_Max_Period_List),
              (Texts{"ARU:2:BHZ    ???.??   ???.??", "KIEV:1:BHR   ???.??   ???.??",
                     "KIEV:1:BHZ    25.00    80.00", "KIEV:2:BHZ   ???.??   ???.??"}));
    EXPECT_EQ(entries(s.Min_Max_Discretization_List),
              (Texts{"ARU:2:BHZ    ???.???  ??  ???.???", "KIEV:1:BHR   ???.???  ??  ???.???",
                     "KIEV:1:BHZ    25.000  32   80.000", "KIEV:2:BHZ   ???.???  ??  ???.???"}));

    // New records are padded to the longest name of the old lists.
    // The project object saves the new lists.
    EXPECT_EQ(s.Project->Station_List, &s.Station_List);
    EXPECT_EQ(s.Project->Model_Equivalence_Station_List, &s.Model_Equivalence_Station_List);
    EXPECT_EQ(s.Project->Min_Max_Period_List, &s.Min_Max_Period_List);
    EXPECT_EQ(s.Project->Min_Max_Discretization_List, &s.Min_Max_Discretization_List);

    // An empty selection empties the derived lists.
    s.RecordInList.clear();
    s.Change_Lists();
    EXPECT_EQ(s.Station_List.count(), 0);
    EXPECT_EQ(s.Model_Equivalence_Station_List.count(), 0);
    EXPECT_EQ(s.Min_Max_Period_List.count(), 0);
    EXPECT_EQ(s.Min_Max_Discretization_List.count(), 0);
}

TEST(ProjectLists, WfdiscSubsetOfTheChosenRecords)
{
    TempDir dir;
    const double t0 = 1084765572.0;
    // Line i of the file belongs to record i of the table below, and the subset copies whole lines
    // by that index. The bare name here and dir.file below must reach the same file.
    writeFile("quake.wfdisc", "row 0 ARU BHZ\nrow 1 KIEV BHN\nrow 2 KIEV BHE early\n"
                              "row 3 KIEV BHE late\nrow 4 KIEV BHZ\nrow 5 KIEV BHN later\n");
    RecordingState s;
    // Two east records compete for the north record at t0: the late one is 40 seconds away, the
    // early one 50. For the north record an hour later the late one is nearer too, so row 3 is the
    // partner of both.
    s.Database = MakeRecordTable(dir.file("quake.wfdisc"),
                                 {{"ARU", "2", "BHZ", "BHZ", t0},
                                  {"KIEV", "1", "BHN", "r", t0},
                                  {"KIEV", "1", "BHE", "r", t0 - 50},
                                  {"KIEV", "1", "BHE", "r", t0 + 40},
                                  {"KIEV", "1", "BHZ", "BHZ", t0},
                                  {"KIEV", "1", "BHN", "r", t0 + 3600}});
    // The time text tells records of equal name apart: 4:46:12 is t0 + 3600 and selects the north
    // record in row 5, 3:46:12 the one in row 1.
    const char *chosen[] = {"KIEV:1:BHZ   5/17/2004  3:46:12", "KIEV:1:BHR   5/17/2004  4:46:12",
                            "ARU:2:BHZ    5/17/2004  3:46:12", "KIEV:1:BHR   5/17/2004  3:46:12"};
    char message[PROJECT_MESSAGE_SIZE] = "";
    // On success the result is the message buffer itself, holding the name of the subset file. On
    // failure it is null and the same buffer holds the reason.
    EXPECT_EQ(s.GetProjectWfdisc(4, chosen, message), message);
    EXPECT_STREQ(message, "@ZelTemporary.wfdisc");
    // Rows follow the order of the chosen entries, not of the table, with north before east in a
    // pair. Row 3 appears twice because a shared partner is written for each pair.
    EXPECT_EQ(readLines("@ZelTemporary.wfdisc"),
              (Texts{"row 4 KIEV BHZ", "row 5 KIEV BHN later", "row 3 KIEV BHE late",
                     "row 0 ARU BHZ", "row 1 KIEV BHN", "row 3 KIEV BHE late"}));

    struct Case {
        const char *entry;
        const char *message;
    };
    // A wrong day, an unknown station and a radial entry for a station with only a vertical
    // record. The message gives the name searched for, here aru:2:bhn for BHR, and then the entry
    // as it was passed.
    const Case failures[] = {
        {"KIEV:1:BHZ   5/18/2004  3:46:12",
         "Error: Not found Sei Record  for kiev:1:bhz (sei KIEV:1:BHZ   5/18/2004  3:46:12) !"},
        {"AKIEV:1:BHZ   5/17/2004  3:46:12",
         "Error: Not found Sei Record  for akiev:1:bhz (sei AKIEV:1:BHZ   5/17/2004  3:46:12) !"},
        {"ARU:2:BHR    5/17/2004  3:46:12",
         "Error: Not found Sei Record  for aru:2:bhn (sei ARU:2:BHR    5/17/2004  3:46:12) !"},
    };
    for (const Case &c : failures) {
        const char *one[] = {c.entry};
        EXPECT_EQ(s.GetProjectWfdisc(1, one, message), nullptr);
        EXPECT_STREQ(message, c.message);
    }

    // A north record without an east partner.
    RecordingState lone;
    // The north record is found, so the message names the east component, unlike the failure for
    // ARU above.
    lone.Database = MakeRecordTable(dir.file("quake.wfdisc"), {{"KIEV", "1", "BHN", "r", t0}});
    const char *pair[] = {"KIEV:1:BHR   5/17/2004  3:46:12"};
    EXPECT_EQ(lone.GetProjectWfdisc(1, pair, message), nullptr);
    EXPECT_STREQ(message,
                 "Error: Not found Sei Record  for kiev:1:bhe (sei KIEV:1:BHR   5/17/2004  3:46:12) !");

    RecordingState missing;
    // The record itself matches the entry; only the file behind the table is absent.
    missing.Database = MakeRecordTable(dir.file("none.wfdisc"), {{"KIEV", "1", "BHZ", "BHZ", t0}});
    EXPECT_EQ(missing.GetProjectWfdisc(1, chosen, message), nullptr);
    EXPECT_EQ(std::string(message), "Error: Cannot Open Wfdisc file " + dir.file("none.wfdisc"));
}

// The wfdisc table read for the station map: a FIFO, a link to /dev/zero
// or a link to a FIFO in its place is refused at once with what it is.  The
// subsets are made as the ordinary user in children that are ended after a
// few seconds.
TEST(ProjectLists, WfdiscSubsetRefusesWhatIsNoRegularFile)
{
    TempDir dir;
    // The child must be able to create a file here, otherwise the absence of the subset at the end
    // would prove nothing.
    handToOrdinaryUser(dir.path());
    const char *chosen[] = {"KIEV:1:BHZ   5/17/2004  3:46:12"};
    int n = 0;
    for (NotRegular kind : kNotRegularFiles) {
        SCOPED_TRACE(notRegularName(kind));
        const std::string table = dir.file("quake" + std::to_string(++n) + ".wfdisc");
        makeNotRegular(kind, table);
        RecordingState s;
        s.Database = MakeRecordTable(table, {{"KIEV", "1", "BHZ", "BHZ", 1084765572.0}});
        const ChildRun run = runInChild(
            [&](std::string &report) {
                char message[PROJECT_MESSAGE_SIZE] = "";
                const char *name = s.GetProjectWfdisc(1, chosen, message);
                // The child hands back only text and a status, so the first word carries whether
                // the returned name was null.
                report = std::string(name ? "made " : "refused ") + message;
                return 0;
            },
            5, true);
        EXPECT_EQ(run.status, 0) << "the subset did not return";
        // Well under the limit of five seconds, so a refusal at once differs from a child that was
        // ended while it waited.
        EXPECT_LT(run.seconds, 1.0);
        EXPECT_EQ(run.report, "refused Error: Cannot Open Wfdisc file " + table + "\n   (not a regular file)");
        EXPECT_FALSE(fileExists(dir.file("@ZelTemporary.wfdisc")));
    }
}

TEST(ProjectLists, ListsOfTheQuakeDatabase)
{
    TempDir dir;
    const std::string base = dataPath("css");
    RecordingState s;
    s.Database.reset(new CDbeSeis((base + "/quake.wfdisc").c_str(), (base + "/root.site").c_str(),
                                  (base + "/cat.origin").c_str()));
    char message[PROJECT_MESSAGE_SIZE] = "";
    StderrCapture err;
    ASSERT_EQ(s.Database->OpenDBase(message), 0) << message;
    ASSERT_EQ(s.Fill_RecPeriodList(message), 0) << message;
    err.stop();

    // KIEV's north record comes first and its file suffix is BHN: a
    // transverse pair.  ARU keeps its stored channel bhz.
    EXPECT_EQ(entries(s.Min_Max_Period_List),
              (Texts{std::string("ARU:2:bhz ") + PERIODS, std::string("KIEV:1:BHT") + PERIODS,
                     std::string("KIEV:1:BHZ") + PERIODS, std::string("OBN:1:LHZ ") + PERIODS}));

    // The record list as the New command builds it.
    s.Record_Used.assign(static_cast<size_t>(s.Database->Sei()->nsei), 0);
    // Each list name goes back through IndexSeisFromRecList, which needs the cleared marks set
    // just above. For KIEV:1:BHT it returns the north record, so the entry carries that record's
    // time.
    Texts records;
    for (int i = 0; i < s.Min_Max_Period_List.count(); ++i) {
        std::string name = EntryName(s.Min_Max_Period_List.entry(i));
        int k = s.IndexSeisFromRecList(name.c_str());
        ASSERT_GE(k, 0) << name;
        // Ten is the length of the longest name here, KIEV:1:BHZ, so the times line up.
        records.push_back(PadRight(name, 10) + ListTimeText(s.Database->Sei()->sei[k]->lddate));
    }
    EXPECT_EQ(records, (Texts{"ARU:2:bhz   11/20/2007 23: 6:44", "KIEV:1:BHT  11/20/2007 23: 6:42",
                              "KIEV:1:BHZ  11/20/2007 23: 6:41", "OBN:1:LHZ   11/20/2007 23: 6:45"}));

    // The database view of the transverse pair: its north and east rows.
    const char *chosen[] = {records[1].c_str()};
    // The entry just built is passed on unchanged: its time must be the text ListTimeText gives
    // for the record, or no row is found.
    ASSERT_NE(s.GetProjectWfdisc(1, chosen, message), nullptr) << message;
    Texts rows = readLines(base + "/quake.wfdisc");
    EXPECT_EQ(readLines("@ZelTemporary.wfdisc"), (Texts{rows[1], rows[2]}));
}
