// The record and period lists of the single-orbit build: two-part names,
// 48-character period and discretization entries, the "Reley" notice,
// look-ups by whole key.
#include "RecordTableHelper.h"
#include "ListEntries.h"
#include "SingleFixture.h"
#include "TestSupport.h"

#include <ravlin/ProjectState.h>
#include <ravlin/record.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

using ravtest::entries;

// The fixture's record table in a project state.
void loadFixture(RavlinProjectState &state, const std::string &dir)
{
    // The table files have to be in the directory before CDbeSeis opens them by path.
    singlefixture::install(dir);
    state.Database = std::make_unique<CDbeSeis>(singlefixture::wfdisc(dir).c_str(),
                                                singlefixture::root(dir).c_str(),
                                                singlefixture::origin(dir).c_str());
    char message[SEI_MESSAGE_SIZE] = "";
    ravtest::StderrCapture err;
    // A failed ASSERT in a void helper leaves only the helper. The calling test is marked as
    // failed but goes on with a table that did not open.
    ASSERT_EQ(state.Database->OpenDBase(message), 0) << message;
}

} // namespace

// Runs the whole fixture through Fill_RecPeriodList and checks three results of that one call: the
// period entries, the discretization entries and the notices on stderr.
TEST(SingleLists, PeriodListOfTheFixture)
{
    ravtest::TempDir tmp;
    RavlinProjectState state;
    loadFixture(state, tmp.path());
    char message[256] = "";
    ravtest::StderrCapture err;
    ASSERT_EQ(state.Fill_RecPeriodList(message), 0) << message;
    // The capture ends after the fill and before the checks, so the text holds what the fill
    // printed and nothing from the expectations.
    const std::string stderrText = err.stop();

    // Names padded to the longest (KIVA:lhz, 8); the e/n pair with dfiles
    // kiv.2.lhe.t / kiv.2.lhn.t becomes lhT, the pair with extension r bhR,
    // which gives way to KIV's bhz.
    EXPECT_EQ(entries(state.Min_Max_Period_List),
              (Texts{"ABC:bhz    ???.??   ???.??", "KIV:bhz    ???.??   ???.??", "KIV:lhT    ???.??   ???.??",
                     "KIV:lhz    ???.??   ???.??", "KIVA:lhz   ???.??   ???.??"}));
    EXPECT_EQ(entries(state.Min_Max_Discretization_List),
              (Texts{"ABC:bhz    ???.??  ??  ???.??", "KIV:bhz    ???.??  ??  ???.??",
                     "KIV:lhT    ???.??  ??  ???.??", "KIV:lhz    ???.??  ??  ???.??",
                     "KIVA:lhz   ???.??  ??  ???.??"}));
    // The width is the room for an entry, not the length of its text: the period texts above have
    // 26 characters and the discretization texts 29, yet both lists report 48.
    EXPECT_EQ(state.Min_Max_Period_List.width(), 48);
    EXPECT_EQ(state.Min_Max_Discretization_List.width(), 48);
    EXPECT_EQ(stderrText, "Info: Find Reley record doubles\nInfo: KIV:bhz - KIV:bhR\nInfo: Delete 'KIV:bhR'\n");
}

// A horizontal record needs its partner in the very next row. Code 11 means there is no next row;
// code 12 means the next row is no partner, either because the station differs (KIV lhe, ABC lhn)
// or because the channel does (lhn, bhe).
TEST(SingleLists, UnpairedHorizontalRecords)
{
    struct Case {
        std::vector<TestRecord> records;
        int code;
        const char *message;
    } cases[] = {
        {{{"KIV", "", "lhz"}, {"KIV", "", "lhe"}}, 11,
         "Error: Dbase 'quake.wfdisc'. Can't rotate KIV:lhe. Not 2-nd component"},
        {{{"KIV", "", "lhe"}, {"ABC", "", "lhn"}}, 12,
         "Error: Dbase 'quake.wfdisc'. Can't rotate KIV:lhe. Not 2-nd component"},
        {{{"KIV", "", "lhn"}, {"KIV", "", "bhe"}}, 12,
         "Error: Dbase 'quake.wfdisc'. Can't rotate KIV:lhn. Not 2-nd component"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        RavlinProjectState state;
        state.Database = MakeRecordTable("/data/quake.wfdisc", c.records);
        char message[256] = "";
        ravtest::StderrCapture err;
        EXPECT_EQ(state.Fill_RecPeriodList(message), c.code);
        // The error goes out twice: to stderr with a line end, and to the caller's buffer without
        // one.
        EXPECT_EQ(err.stop(), std::string(c.message) + "\n");
        EXPECT_STREQ(message, c.message);
    }
}

TEST(SingleLists, EntriesFindTheirOwnRecordOnly)
{
    // AKIV before KIV: neither name takes the other's record, and each
    // record is handed out once.
    RavlinProjectState state;
    state.Database = MakeRecordTable("/data/quake.wfdisc", {{"AKIV", "", "lhz"},
                                                            {"KIV", "", "lhz"},
                                                            {"KIV", "", "lhn"},
                                                            {"KIV", "", "lhz"}});
    // The order of the steps matters, since a found row is used up in the shared state. KIV:lhz
    // gets row 1, then kiv:LHZ gets row 3 whatever its case, and the third request finds nothing.
    // KIV:lhT takes the lhn row 2, so KIV:lhR, which needs the same row, fails after it.
    struct Step {
        const char *entry;
        int index;
    } steps[] = {
        {"KIV:lhz     5/17/2004  3:46:12", 1}, {"AKIV:lhz    5/17/2004  3:46:12", 0},
        {"kiv:LHZ", 3},                        {"KIV:lhz", -1},
        {"AKIV:lhz", -1},                      {"KIV:lhT", 2},
        {"KIV:lhR", -1},                       {"KIV:2:lhz", -1},
    };
    for (const Step &s : steps) {
        // A new capture for each step keeps one failed look-up's message out of the next
        // comparison.
        ravtest::StderrCapture err;
        EXPECT_EQ(state.IndexSeisFromRecList(s.entry), s.index) << s.entry;
        const std::string text = err.stop();
        if (s.index < 0) {
            // The message names the key as it was looked up: the entry up to its first blank, or
            // all of it when there is none, in lower case.
            std::string name = std::string(s.entry).substr(0, std::string(s.entry).find(' '));
            for (char &ch : name)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // Rotated components are looked up through their north record, so "KIV:lhR" is
            // reported as "kiv:lhn".
            if (name.back() == 't' || name.back() == 'r')
                name.back() = 'n';
            EXPECT_EQ(text, "Fatal Error: Cant find " + name + " in Dbase 'quake.wfdisc'. Check Db\n");
        }
    }
}

// Chosen list entries, name and time together, are turned back into rows of a temporary wfdisc
// file.
TEST(SingleLists, WfdiscSubsetOfChosenEntries)
{
    ravtest::TempDir tmp;
    RavlinProjectState state;
    loadFixture(state, tmp.path());
    const set_sei *t = state.Database->Sei();
    const std::string transverse = "KIV:lhT" + ListTimeText(t->sei[3]->lddate);
    const std::string vertical = "KIVA:lhz" + ListTimeText(t->sei[0]->lddate);
    const char *chosen[] = {transverse.c_str(), vertical.c_str()};
    char message[256] = "";
    // The message buffer serves both outcomes: after success it holds the name of the written
    // file, after a null result the error text.
    ASSERT_NE(state.GetProjectWfdisc(2, chosen, message), nullptr) << message;
    EXPECT_STREQ(message, "@ZelTemporary.wfdisc");
    const std::vector<std::string> rows = ravtest::readLines(singlefixture::wfdisc(tmp.path()));
    // One transverse entry brings two rows, north (3) before east (2). The rows follow the order
    // of the choice, not of the table, so row 0 comes last.
    EXPECT_EQ(ravtest::readLines(tmp.file("@ZelTemporary.wfdisc")), (Texts{rows[3], rows[2], rows[0]}));

    // A main-program name is not found.
    const std::string withOrbit = "KIV:2:lhz" + ListTimeText(t->sei[1]->lddate);
    const char *other[] = {withOrbit.c_str()};
    EXPECT_EQ(state.GetProjectWfdisc(1, other, message), nullptr);
    // rfind with position 0 tests only how the message begins; what follows the name is left open.
    EXPECT_EQ(std::string(message).rfind("Error: Not found Sei Record  for kiv:2:lhz", 0), 0u) << message;
}

// RecordInList decides what the other lists hold after Change_Lists. Values already entered for a
// chosen record are kept, and a record without an entry gets a placeholder.
TEST(SingleLists, ListsAfterTheSelectionChanged)
{
    RavlinProjectState state;
    state.RecordInList.append("KIV:lhz     5/17/2004  3:46:12");
    state.RecordInList.append("ABC:bhz     5/17/2004  3:46:12");
    state.Min_Max_Period_List.append("KIV:lhz    10.00    50.00");
    state.Min_Max_Discretization_List.append("KIV:lhz    10.000  12    50.000");
    // An over-long old entry (as a project file may hold) is cut to the width.
    const std::string longEntry = "ABC:bhz" + std::string(50, ' ') + "x";
    state.Min_Max_Period_List.append(longEntry.c_str());
    state.Change_Lists();

    // The records went in as KIV, ABC; the stations come out sorted.
    EXPECT_EQ(entries(state.Station_List), (Texts{"ABC", "KIV"}));
    ASSERT_EQ(state.Min_Max_Period_List.count(), 2);
    EXPECT_EQ(state.Min_Max_Period_List.width(), 48);
    EXPECT_EQ(state.Min_Max_Discretization_List.width(), 48);
    // A width of 48 leaves 47 characters of text. The old entry has 7 + 50 + 1 = 58, so the name
    // and 40 blanks remain and the "x" is lost.
    EXPECT_EQ(std::string(state.Min_Max_Period_List.entry(0)), longEntry.substr(0, 47));
    EXPECT_STREQ(state.Min_Max_Period_List.entry(1), "KIV:lhz    10.00    50.00");
    // ABC had no discretization entry and gets question marks with three decimals, in line with
    // the 10.000 of KIV. The fresh lists of Fill_RecPeriodList use two decimals.
    EXPECT_EQ(entries(state.Min_Max_Discretization_List),
              (Texts{"ABC:bhz   ???.???  ??  ???.???", "KIV:lhz    10.000  12    50.000"}));
}

TEST(SingleLists, SharedPeriodListsUnderBothSettings)
{
    // The same records (orbit 1 stored) through the shared builder: the
    // main program's settings name them with the orbit, 53 wide, and say
    // "Rayleigh"; the single-orbit ones leave the orbit out, 48 wide, "Reley".
    struct Case {
        // The policy holds, in order, whether names carry the orbit, the entry width and the word
        // used in the notice.
        RecordListPolicy policy;
        Texts periods;
        int width;
        const char *notice;
    } cases[] = {
        {{true, 53, "Rayleigh"}, {"KIV:1:bhz   ???.??   ???.??"}, 53,
         "Info: Find Rayleigh record doubles\nInfo: KIV:1:bhz - KIV:1:bhR\nInfo: Delete 'KIV:1:bhR'\n"},
        {{false, 48, "Reley"}, {"KIV:bhz   ???.??   ???.??"}, 48,
         "Info: Find Reley record doubles\nInfo: KIV:bhz - KIV:bhR\nInfo: Delete 'KIV:bhR'\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.notice);
        RavlinProjectState state;
        TestRecord z{"KIV", "1", "bhz"}, e{"KIV", "1", "bhe"}, n{"KIV", "1", "bhn"};
        // The suffix "r" makes the bhe/bhn pair the radial bhR. It then doubles the vertical bhz
        // of the same station and is deleted, which is what brings out the notice.
        e.suffix = n.suffix = "r";
        // e and n must stay next to each other in this order to be taken as a pair.
        state.Database = MakeRecordTable("/data/quake.wfdisc", {z, e, n});
        char message[256] = "";
        ravtest::StderrCapture err;
        ASSERT_EQ(state.Period_Lists_From_Records(c.policy, message), 0) << message;
        EXPECT_EQ(err.stop(), c.notice);
        EXPECT_EQ(entries(state.Min_Max_Period_List), c.periods);
        EXPECT_EQ(state.Min_Max_Period_List.width(), c.width);
    }
}
