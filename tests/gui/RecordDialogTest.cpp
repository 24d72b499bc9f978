// Record selection dialog: adding, removing, restoring, the checks of OK and
// the bounded 50-character entries.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <ravlin/gui/CRecordDialog.h>
#include <ravlin/util.h>
#include <vkit/vkit_test.h>

#include "DialogTestSupport.h"

using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace {

// Record list entries as the main window writes them: the record name padded
// to 16, then the list time.
const std::vector<std::string> kDatabase = {
    "KIEV:1:LHZ        12/ 3/2004  7:15:22",
    "ARU:1:LHZ         12/ 3/2004  7:15:22",
    "OBN:1:LHR         12/ 3/2004  7:15:22",
};

// Members are constructed in this order and destroyed in reverse, so the harness and both lists,
// whose pointers the constructor hands to the dialog, exist before the dialog and outlive it.
struct Fixture {
    Harness h;
    TestList db{kDatabase};
    TestList project{{"OBN:1:LHR         12/ 3/2004  7:15:22"}};
    CRecordDialog d{nullptr, "Kelvo V App   Edit Record List"};
    Fixture()
    {
        d.Set_ERecList(db.data(), db.size());
        d.Set_ERecInList(project.data(), project.size());
        // The stored list gets the same entries as the project list, so the opening state and a
        // restore both show the single OBN record.
        d.Set_StoredList(project.data(), project.size());
    }
};

} // namespace

TEST(RecordDialog, ListsSortedInByteOrderAndLaidOutCleanly)
{
    Fixture f;
    // The lambda is a script that runs while RecordDialogAction below shows the dialog, which is
    // why the message it checks is the text passed to that call. The button that closes the dialog
    // decides the call's result: true for OK, false for Cancel.
    f.h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(dd.message(), " WFdisc: ev.wfdisc \n Project: ev.rvl");
        const std::vector<std::string> items = dd.items(50);
        // Guards the indexing below; a failure here leaves only the lambda, and the test body goes
        // on after it.
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].substr(0, 3), "ARU");
        EXPECT_EQ(items[1].substr(0, 4), "KIEV");
        EXPECT_EQ(items[2].substr(0, 3), "OBN");
        EXPECT_EQ(dd.items(60), std::vector<std::string>{kDatabase[2]});
        EXPECT_TRUE(f.h.overlaps(dd.dialog()).empty());
        EXPECT_TRUE(dd.screenshot(screenshotPath("record_dialog.png")));
        dd.press(M_Cancel);
    });
    EXPECT_FALSE(f.d.RecordDialogAction(" WFdisc: ev.wfdisc \n Project: ev.rvl"));
}

TEST(RecordDialog, AddingTheSameRecordTwiceGivesANoticeAndNoSecondEntry)
{
    Fixture f;
    f.h.onDialog([&](DialogDriver &dd) {
        dd.select(50, 0); // ARU
        // Button 100 adds the entry selected in list 50. The selection survives the first press,
        // so the second offers ARU again and the list stays at ARU and OBN.
        dd.press(100);
        dd.press(100);
        EXPECT_EQ(dd.items(60).size(), 2u);
        EXPECT_EQ(dd.items(60)[0], kDatabase[1]);
        dd.press(M_OK);
    });
    EXPECT_TRUE(f.d.RecordDialogAction("t"));
    ASSERT_GE(f.h.notices().size(), 1u);
    EXPECT_EQ(f.h.notices()[0].first, "Notice");
    EXPECT_EQ(f.h.notices()[0].second, kDatabase[1] + " is already in Project List");
    // The returned array belongs to the caller and is freed with the count written to n.
    int n = 0;
    char **list = f.d.Get_ERecInList(n);
    ASSERT_EQ(n, 2);
    EXPECT_STREQ(list[0], kDatabase[1].c_str());
    EXPECT_STREQ(list[1], kDatabase[2].c_str());
    Delete2DCharArray(n, list);
}

TEST(RecordDialog, DoublesAreRefusedAndTheFirstOfThePairSelected)
{
    Fixture f;
    // Same record name, different text after the first blank.
    TestList twins{{"ARU:1:LHZ         12/ 3/2004  7:15:22", "ARU:1:LHZ         13/ 3/2004  7:15:22"}};
    // Replaces the fixture's database list before the dialog is shown; the project list still
    // holds OBN.
    f.d.Set_ERecList(twins.data(), twins.size());
    f.h.onDialog([&](DialogDriver &dd) {
        dd.select(50, 0);
        dd.press(100);
        dd.select(50, 1);
        dd.press(100);
        // Add lets both in because the full texts differ, while OK compares only the names before
        // the first blank.
        ASSERT_EQ(dd.items(60).size(), 3u); // both accepted by Add
        dd.press(M_OK);
        EXPECT_TRUE(dd.isOpen());
        // The sorted list has the twins at 0 and 1 and OBN at 2, so the first twin is entry 0.
        EXPECT_EQ(dd.value(60), 0);
        dd.press(M_Cancel);
    });
    EXPECT_FALSE(f.d.RecordDialogAction("t"));
    ASSERT_EQ(f.h.notices().size(), 1u);
    EXPECT_EQ(f.h.notices()[0].second, "Double records have found! \n Remove it");
    EXPECT_EQ(f.h.beeps(), 1);
}

// The double test on any list (the project list of the records and of the
// PostScript dialogs, the records of an opened project) against comparing
// every entry with every later one: lists drawn at random (fixed seeds) from
// names that repeat, differ in case or only in what follows the blank.
TEST(RecordDialog, DoublesFoundAsComparingEveryPairFindsThem)
{
    static const char *const entries[] = {"ARU:1:LHZ         12/ 3/2004  7:15:22",
                                          "ARU:1:LHZ         13/ 3/2004  7:15:22",
                                          "aru:1:lhz         12/ 3/2004  7:15:22",
                                          "KIEV:1:LHZ        12/ 3/2004  7:15:22",
                                          "KIEV:1:LHZ",
                                          "OBN:1:LHR         12/ 3/2004  7:15:22",
                                          "OBN:1:LHRX        12/ 3/2004  7:15:22",
                                          "",
                                          " KIEV:1:LHZ"};
    auto pairwise = [](const std::vector<std::string> &list) {
        // Without a blank, find gives npos and the whole entry is the name, so the bare KIEV entry
        // equals the padded one. The empty entry and the one starting with a blank both have an
        // empty name and count as doubles.
        auto name = [](const std::string &e) { return e.substr(0, e.find(' ')); };
        // The lowest i with a match wins, then its lowest j, and the result is j - 1, not i. For
        // ARU, KIEV, ARU that is 1; only when the pair is adjacent, as in a sorted list, is it the
        // first of the two.
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j)
                if (name(list[i]) == name(list[j]))
                    return static_cast<int>(j) - 1;
        return -1;
    };
    int found = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 rng(seed);
        // Lengths 0 and 1 cover lists that cannot hold a pair and must give -1.
        std::vector<std::string> list(std::uniform_int_distribution<size_t>(0, 12)(rng));
        for (std::string &e : list)
            e = entries[std::uniform_int_distribution<size_t>(0, std::size(entries) - 1)(rng)];
        const int expected = pairwise(list);
        found += expected >= 0;
        EXPECT_EQ(CRecordDialog::FindDoubles(list), expected) << "seed " << seed;
    }
    // Keeps the comparison from passing on -1 alone. The nine entries have six distinct names, so
    // a list of seven or more is certain to hold a pair.
    EXPECT_GT(found, 100); // most lists hold a pair
}

TEST(RecordDialog, DeletingTheOnlyEntryLeavesAnEmptyListThatOkRefuses)
{
    Fixture f;
    f.h.onDialog([&](DialogDriver &dd) {
        dd.select(60, 0);
        dd.press(120);
        EXPECT_TRUE(dd.items(60).empty());
        // OK on the empty list beeps, gives the notice and stays open, so the script needs Cancel
        // to finish.
        dd.press(M_OK);
        EXPECT_TRUE(dd.isOpen());
        dd.press(M_Cancel);
    });
    EXPECT_FALSE(f.d.RecordDialogAction("t"));
    ASSERT_EQ(f.h.notices().size(), 1u);
    EXPECT_EQ(f.h.notices()[0].second, "List of Records in Project is empty!");
    EXPECT_EQ(f.h.beeps(), 1);
}

TEST(RecordDialog, RestoreAfterDeleteAllBringsBackTheRecordsOfTheProject)
{
    Fixture f;
    f.h.onDialog([&](DialogDriver &dd) {
        // Button 110 adds the whole database list; OBN is already present and is skipped without a
        // notice, giving three entries, not four.
        dd.press(110);
        EXPECT_EQ(dd.items(60).size(), 3u);
        dd.press(130);
        EXPECT_TRUE(dd.items(60).empty());
        dd.press(520);
        EXPECT_EQ(dd.items(60), std::vector<std::string>{kDatabase[2]});
        dd.press(M_OK);
    });
    EXPECT_TRUE(f.d.RecordDialogAction("t"));
    EXPECT_EQ(f.d.ProjectList(), std::vector<std::string>{kDatabase[2]});
    EXPECT_TRUE(f.h.notices().empty());
}

TEST(RecordDialog, EntriesLongerThan49CharactersAreCut)
{
    Harness h;
    // The prefix has 11 characters, so the entry has 91 and the cut keeps the prefix and 38 of the
    // x's. With the terminating null, 49 characters fill 50 bytes.
    const std::string longEntry = "KIEV:1:LHZ " + std::string(80, 'x');
    TestList list{{longEntry}};
    CRecordDialog d(nullptr, "t");
    d.Set_ERecList(list.data(), list.size());
    d.Set_ERecInList(list.data(), list.size());
    // The cut shows without the dialog ever being opened.
    ASSERT_EQ(d.ProjectList().size(), 1u);
    EXPECT_EQ(d.ProjectList()[0], longEntry.substr(0, 49));
    int n = 0;
    char **copy = d.Get_ERecInList(n);
    EXPECT_EQ(std::string(copy[0]), longEntry.substr(0, 49));
    Delete2DCharArray(n, copy);
}
