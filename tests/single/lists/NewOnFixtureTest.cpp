// The steps of New (without the window) on the single-orbit fixture: record
// lists named "sta:chan", stations compared as whole names.
#include "RecordTableHelper.h"
#include "ListEntries.h"
#include "SingleFixture.h"
#include "TestSupport.h"

#include <ravlin/Drivers.h>
#include <ravlin/NewProject.h>
#include <ravlin/ProjectState.h>
#include <ravlin/record.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Texts = std::vector<std::string>;

using ravtest::entries;

NewProjectNames names(const std::string &dir)
{
    NewProjectNames n;
    n.projectFile = dir + "/quake.rvl";
    n.wfdisc = singlefixture::wfdisc(dir);
    n.root = singlefixture::root(dir);
    n.origin = singlefixture::origin(dir);
    return n;
}

} // namespace

TEST(SingleNew, RecordListsAndStationsOfTheFixture)
{
    ravtest::TempDir tmp;
    singlefixture::install(tmp.path());
    RavlinProjectState state;
    std::string message;
    ravtest::StderrCapture err;
    ASSERT_EQ(New_Project_Database(state, names(tmp.path()), message), 0) << message;
    ASSERT_EQ(New_Project_Records(state, message), 0) << message;
    err.stop();
    Build_Station_List(state);

    // KIVA after KIV keeps both stations.
    EXPECT_EQ(entries(state.Station_List), (Texts{"ABC", "KIV", "KIVA"}));
    // Each period-list record with the list time of its record (the
    // transverse pair through its north record, row 3).
    const set_sei *t = state.Database->Sei();
    const Texts want{"ABC:bhz " + ListTimeText(t->sei[7]->lddate), "KIV:bhz " + ListTimeText(t->sei[4]->lddate),
                     "KIV:lhT " + ListTimeText(t->sei[3]->lddate), "KIV:lhz " + ListTimeText(t->sei[1]->lddate),
                     "KIVA:lhz" + ListTimeText(t->sei[0]->lddate)};
    EXPECT_EQ(entries(state.Record_List), want);
    EXPECT_EQ(entries(state.RecordInList), want);
}

// The single-orbit build makes its result tree as the main program does,
// so it has the same limit: quake.rvl in a directory of 169 characters
// gets its whole tree; one of 170 is refused before anything is written.
TEST(SingleNew, DeepDirectoryRefusedBeforeAnythingIsWritten)
{
    ravtest::TempDir tmp;
    const std::string base = std::filesystem::canonical(tmp.path()).string();
    const size_t limit = 200 - 1 - std::string("/RESULTS/OBS_CALC.PS").size();
    for (size_t length : {169, 170}) {
        SCOPED_TRACE(length);
        const std::string dir = ravtest::makeDirectoryOfLength(base + "/" + std::to_string(length), length);
        singlefixture::install(dir);
        const auto before = std::distance(std::filesystem::recursive_directory_iterator(dir), {});
        const std::string result = dir + "/quake.RVL";
        RavlinProjectState state;
        std::string message;
        ravtest::StderrCapture err;
        const int rc = New_Project_Paths(state, names(dir), message);
        if (result.size() <= limit) {
            ASSERT_EQ(rc, 0) << message;
            ASSERT_EQ(New_Project_Database(state, names(dir), message), 0) << message;
            ASSERT_EQ(New_Project_Records(state, message), 0) << message;
            ASSERT_EQ(New_Project_Object(state, message), 0) << message;
            EXPECT_EQ(std::string(state.Result_Directory), result);
            char text[DRIVER_MESSAGE_SIZE] = "";
            EXPECT_EQ(Make_Result_Tree(state, text), 0) << text;
            EXPECT_TRUE(std::filesystem::is_directory(result + "/RESULTS/OBS_CALC.PS"));
        } else {
            EXPECT_EQ(rc, 1);
            EXPECT_EQ(message.substr(0, message.find('\n')),
                      "Error: Result directory '" + result + "' is 180 bytes long, more than 179.");
            EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(dir), {}), before);
        }
        err.stop();
        ASSERT_EQ(chdir(tmp.path().c_str()), 0);
    }
}

TEST(SingleNew, UnpairedHorizontalRecordAbandonsNew)
{
    // Without KIV lhn the lhe record is followed by KIV bhz: code 12.
    ravtest::TempDir tmp;
    singlefixture::install(tmp.path());
    recordfixture::Tables t = singlefixture::tables();
    t.wfdisc.erase(t.wfdisc.begin() + 3);
    recordfixture::write(tmp.path(), t);
    RavlinProjectState state;
    std::string message;
    ravtest::StderrCapture err;
    ASSERT_EQ(New_Project_Database(state, names(tmp.path()), message), 0) << message;
    EXPECT_EQ(New_Project_Records(state, message), 3);
    err.stop();
    EXPECT_EQ(message, "Error: Dbase 'quake.wfdisc'. Can't rotate KIV:lhe. Not 2-nd component");
    EXPECT_EQ(state.Record_List.count(), 0);
}

TEST(SingleNew, StationsAreWholeNames)
{
    struct Case {
        std::vector<TestRecord> records;
        Texts stations;
    } cases[] = {
        {{{"KIV", "", "lhz"}, {"ABC", "", "bhz"}, {"KIV", "", "bhz"}}, {"ABC", "KIV"}},
        {{{"KIVA", "", "lhz"}, {"KIV", "", "lhz"}}, {"KIV", "KIVA"}},
        {{{"KIV", "", "lhz"}, {"KIVA", "", "lhz"}, {"KIV", "", "bhz"}}, {"KIV", "KIVA"}},
    };
    for (const Case &c : cases) {
        RavlinProjectState state;
        state.Database = MakeRecordTable("/data/quake.wfdisc", c.records);
        Build_Station_List(state);
        EXPECT_EQ(entries(state.Station_List), c.stations);
    }
}
