// The wfdisc subset of the mapped stations and the map script launch.
#include <zelorigin/Session.h>

#include <shell/shell.h>

#include "SessionFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace ravtest;
using zelfixture::Event;

namespace {

zel::StationGeometry lonAsAzimuth(float slat, float slon, float, float)
{
    return {slon, slat, 0.0f};
}

const Event kMain = {1433152800.0, 42.5, -120.25};

// Stations A, B, C far apart (one group each), with a second record of B
// and of A so that "first row of the station" matters.  Records of A are in
// lower case in the table.
zelfixture::Tables mapTables()
{
    zelfixture::Tables t = zelfixture::stationTables({{"a", 1, 10}, {"B", 2, 50}, {"C", 3, 90}}, {kMain});
    t.wfdisc.push_back(zelfixture::wfdisc("B", "BHZ", "1433153000.00000", 9));
    t.wfdisc.insert(t.wfdisc.begin() + 1, zelfixture::wfdisc("a", "BHZ", "1433153000.00000", 8));
    return t;
}

struct MapProject {
    TempDir dir;
    std::string dbDir;
    zel::Session session{lonAsAzimuth};
    zel::FlowResult created;

    // With expectNew false New may refuse the database directory.
    explicit MapProject(const std::string &sub = "db", bool expectNew = true)
    {
        dbDir = dir.file(sub);
        makeDirs(dbDir);
        zelfixture::write(dbDir, mapTables());
        StderrCapture quiet;
        created = session.NewProject(dir.file("a.est").c_str(), (dbDir + "/quake.wfdisc").c_str(),
                                     (dbDir + "/root.sensor").c_str(), (dbDir + "/cat.origin").c_str(), 0);
        quiet.stop();
        if (expectNew) {
            EXPECT_TRUE(created.ok) << created.error;
        }
    }
};

// Records what the seam would run.
struct RunRecorder {
    std::vector<std::vector<std::string>> calls;
    RunRecorder()
    {
        shell::setRunHook([this](const std::vector<std::string> &argv) {
            calls.push_back(argv);
            return 0;
        });
    }
    ~RunRecorder() { shell::setRunHook(nullptr); }
};

} // namespace

// Mode 0 with A (unmarked), B (marked), C: the first table rows of A and C.
TEST(ZelMapLaunch, SubsetOfUnmarkedSelectedStations)
{
    MapProject p;
    ASSERT_EQ(p.session.Mark(1), "");
    const std::vector<std::string> table = readLines(p.dbDir + "/quake.wfdisc");
    char message[zel::ZEL_MESSAGE_SIZE] = "";
    const char *name = p.session.GetProjectWfdisc(0, message);
    ASSERT_NE(name, nullptr) << message;
    EXPECT_STREQ(name, "@ZelTemporary.wfdisc");
    EXPECT_EQ(readFile(p.dir.file("@ZelTemporary.wfdisc")), table[0] + "\n" + table[3] + "\n");

    // Mode 1: the shown group's base, then its members.
    p.session.CreateGroupsCommand(45.0f); // A with B; C alone
    ASSERT_EQ(p.session.shownGroup(), 0);
    ASSERT_NE(p.session.GetProjectWfdisc(1, message), nullptr) << message;
    EXPECT_EQ(readFile(p.dir.file("@ZelTemporary.wfdisc")), table[0] + "\n" + table[2] + "\n");
}

TEST(ZelMapLaunch, SubsetRefusals)
{
    struct Case {
        const char *name;
        std::function<void(MapProject &)> spoil;
        std::string message; // @DB@ stands for the database directory
    };
    const Case cases[] = {
        {"table file missing", [](MapProject &p) { std::remove((p.dbDir + "/quake.wfdisc").c_str()); },
         "Error: Cannot Open Wfdisc file @DB@/quake.wfdisc"},
        {"table file short",
         [](MapProject &p) {
             std::vector<std::string> l = readLines(p.dbDir + "/quake.wfdisc");
             writeFile(p.dbDir + "/quake.wfdisc", l[0] + "\n" + l[1] + "\n");
         },
         "NULL pointer find in '@DB@/quake.wfdisc' raw = 2\n"},
        {"unknown station",
         [](MapProject &p) {
             std::string z = "ZZZ   1.000   10.000   10.00     1.00";
             std::vector<char *> l = {&z[0]};
             p.session.Set_SelStaList(l.data(), 1);
         },
         "Error: Not found Record in Wfdisc for Station zzz!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MapProject p;
        c.spoil(p);
        RunRecorder runs;
        std::string notice = p.session.MapRequest(0);
        std::string want = c.message;
        const std::size_t at = want.find("@DB@");
        if (at != std::string::npos)
            want.replace(at, 4, p.dbDir);
        EXPECT_EQ(notice, want);
        EXPECT_FALSE(fileExists(p.dir.file("@ZelTemporarySystem.sh")));
        EXPECT_TRUE(runs.calls.empty());
    }
    MapProject p;
    p.session.CreateGroupsCommand(1.0f); // no group has members
    EXPECT_EQ(p.session.MapRequest(1), "Station Group List is empty!");
}

// The database's wfdisc table, read again for the map: a FIFO, a link to
// /dev/zero or a link to a FIFO put in its place after New is refused at
// once with what it is.  The subsets are made as the ordinary user in
// children that are ended after a few seconds.
TEST(ZelMapLaunch, WfdiscThatIsNoRegularFileIsRefused)
{
    for (NotRegular kind : kNotRegularFiles) {
        SCOPED_TRACE(notRegularName(kind));
        MapProject p;
        handToOrdinaryUser(p.dir.path());
        handToOrdinaryUser(p.dbDir);
        const std::string table = p.dbDir + "/quake.wfdisc";
        std::remove(table.c_str());
        makeNotRegular(kind, table);
        const ChildRun run = runInChild(
            [&](std::string &report) {
                char message[zel::ZEL_MESSAGE_SIZE] = "";
                const char *name = p.session.GetProjectWfdisc(0, message);
                report = std::string(name ? "made " : "refused ") + message;
                return 0;
            },
            5, true);
        EXPECT_EQ(run.status, 0) << "the subset did not return";
        EXPECT_LT(run.seconds, 1.0);
        EXPECT_EQ(run.report, "refused Error: Cannot Open Wfdisc file " + table + "\n   (not a regular file)");
        EXPECT_FALSE(fileExists(p.dir.file("@ZelTemporary.wfdisc")));
    }
}

// The script and the two commands that run it; a root path with a
// semicolon and a quote is one quoted word.  (A blank never gets here: New
// refuses it, the project file could not store it.)
TEST(ZelMapLaunch, ScriptAndCommands)
{
    MapProject p("my;d'ir");
    RunRecorder runs;
    StderrCapture err;
    EXPECT_EQ(p.session.MapRequest(0), "");
    const std::string trace = err.stop();
    const std::string command = "ZelMapScript @ZelTemporary.wfdisc '" + p.dir.path() + "/my;d'\\''ir/root.site' '" +
                                p.dir.path() + "/my;d'\\''ir/cat.origin' 42.500000 -120.250000 180 EventStaMap &";
    EXPECT_EQ(readFile(p.dir.file("@ZelTemporarySystem.sh")), "# \n" + command + "\n ");
    EXPECT_NE(trace.find("exec:> <" + command + "> \n"), std::string::npos);
    ASSERT_EQ(runs.calls.size(), 2u);
    EXPECT_EQ(runs.calls[0], (std::vector<std::string>{"chmod", "+x", "@ZelTemporarySystem.sh"}));
    EXPECT_EQ(runs.calls[1], (std::vector<std::string>{"csh", "@ZelTemporarySystem.sh"}));
}

// A database path with a line break never reaches the map script: New
// refuses it already (it is white space the project file cannot store).
TEST(ZelMapLaunch, PathWithLineBreakRefused)
{
    RunRecorder runs;
    MapProject p("line\nbreak", false);
    EXPECT_FALSE(p.created.ok);
    EXPECT_EQ(p.created.error.rfind("Error: Wfdisc table '" + p.dbDir + "/quake.wfdisc' holds white space.", 0), 0u)
        << p.created.error;
    EXPECT_EQ(p.session.handle(), nullptr);
    EXPECT_FALSE(fileExists(p.dir.file("@ZelTemporarySystem.sh")));
    EXPECT_TRUE(runs.calls.empty());
}

// csh runs the script; the ZelMapScript stub on PATH records its argv.
TEST(ZelMapLaunch, StubReceivesExactArguments)
{
    MapProject p("my;d'ir!");
    const std::string log = p.dir.file("stub.log");
    ScopedEnv logEnv("STUB_LOG", log);
    ScopedEnv home("HOME", p.dir.path());
    StderrCapture err;
    EXPECT_EQ(p.session.MapRequest(0), "");
    err.stop();
    const std::string db = p.dir.path() + "/my;d'ir!";
    EXPECT_EQ(waitForLines(log), "ZelMapScript [@ZelTemporary.wfdisc] [" + db + "/root.site] [" + db +
                                    "/cat.origin] [42.500000] [-120.250000] [180] [EventStaMap]\n");
}

TEST(ZelMapLaunch, QuotingTable)
{
    const struct {
        const char *value, *quoted;
    } cases[] = {
        {"@ZelTemporary.wfdisc", "@ZelTemporary.wfdisc"},
        {"/d/root.site", "/d/root.site"},
        {"/my dir/x", "'/my dir/x'"},
        {"it's", "'it'\\''s'"},
        {"a!b", "'a'\\!'b'"},
        {"$HOME`x`;*", "'$HOME`x`;*'"},
        {"", "''"},
        {"=1", "'=1'"},
        {"~/x", "'~/x'"},
    };
    for (const auto &c : cases) {
        std::string q;
        EXPECT_TRUE(shell::cshQuoteIfNeeded(c.value, q));
        EXPECT_EQ(q, c.quoted);
    }
    std::string q = "x";
    EXPECT_FALSE(shell::cshQuoteIfNeeded("a\nb", q));
    EXPECT_EQ(q, "");
}
