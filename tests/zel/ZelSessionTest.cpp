// The ZelOrigin session without windows: lines, marks, row choices, station
// groups, base changes, the group report and the project flows.
#include <zelorigin/Session.h>

#include "SessionFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace ravtest;
using zelfixture::Event;
using zelfixture::Station;

namespace {

// Azimuth := station longitude, distance := station latitude (degrees), so
// that the group tests choose azimuths directly.
zel::StationGeometry lonAsAzimuth(float slat, float slon, float, float)
{
    return {slon, slat, 0.0f};
}

const Event kMain = {1433152800.0, 42.5, -120.25};

// A session over databases written into a fresh directory, after New.
struct Project {
    TempDir dir;
    zel::Session session;
    zel::FlowResult created;

    Project(const zelfixture::Tables &tables, zel::GeometryFn geometry = lonAsAzimuth, int mainShock = 0,
            zel::Session::Clock clock = nullptr)
        : session(std::move(geometry), std::move(clock))
    {
        zelfixture::write(dir.path(), tables);
        StderrCapture quiet;
        created = session.NewProject(dir.file("a.est").c_str(), dir.file("quake.wfdisc").c_str(),
                                     dir.file("root.sensor").c_str(), dir.file("cat.origin").c_str(), mainShock);
        quiet.stop();
    }
};

std::vector<std::string> members(const zel::StationGroup &g)
{
    std::vector<std::string> out;
    for (char *m : g.members)
        out.emplace_back(m);
    return out;
}

std::string code(const std::string &line)
{
    return line.substr(0, line.find(' '));
}

std::vector<std::string> codes(const std::vector<std::string> &lines)
{
    std::vector<std::string> out;
    for (const std::string &l : lines)
        out.push_back(code(l) + (l.size() > 2 && l.compare(l.size() - 2, 2, " x") == 0 ? " x" : ""));
    return out;
}

} // namespace

TEST(ZelSession, EventLines)
{
    const double leap = zelfixture::epoch(2004, 2, 29, 12, 5, 9.5);
    Project p(zelfixture::stationTables({{"KIEV", 50.45, 30.5}},
                                        {kMain, {kMain.time + 3600.4, 42.6, -120.1}, {leap, -5.0, 100.25},
                                         {kMain.time - 90.0, 42.4, -120.3}}));
    ASSERT_TRUE(p.created.ok) << p.created.error;
    const std::vector<std::string> lines = p.session.events().texts();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "  1: 06/01/115(152)  10:00: 0.000  42.500 -120.250   10 5.00 4.50 Main   0");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 10), "     3600 ");
    EXPECT_EQ(lines[3].substr(lines[3].size() - 10), "      -90 ");
    char expected[128];
    std::snprintf(expected, sizeof expected, "  3: 02/29/104(060)  12:05: 9.500  -5.000  100.250   10 5.00 4.50 % 8.0f ",
                  leap - kMain.time);
    EXPECT_EQ(lines[2], expected);
    EXPECT_EQ(p.session.events().lines()[4], nullptr);
}

// Station lines with the real distance routine: a station due east of a
// main shock on the equator lies at azimuth 90, one due west at -90, one
// due north at 0, each at its angular distance.
TEST(ZelSession, StationLinesFromAzidmod)
{
    TempDir dir;
    zelfixture::write(dir.path(), zelfixture::stationTables({{"east", 0.0, 30.0}, {"W", 0.0, -45.0},
                                                             {"NORTH", 20.0, 0.0}, {"East", 0.0, 31.0}},
                                                            {{1433152800.0, 0.0, 0.0}}));
    zel::Session s;
    StderrCapture err;
    zel::FlowResult r = s.NewProject(dir.file("a.est").c_str(), dir.file("quake.wfdisc").c_str(),
                                     dir.file("root.site").c_str(), dir.file("cat.origin").c_str(), 0);
    const std::string trace = err.stop();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NE(trace.find("4 Records in " + dir.file("quake.wfdisc") + " and 4 stations \n"), std::string::npos);

    const std::vector<std::string> lines = s.stations().texts();
    ASSERT_EQ(lines.size(), 4u);
    // Codes padded to the longest (5), upper-cased, sorted; "east" and
    // "East" are two stations.
    EXPECT_EQ(lines[0].substr(0, 6), "EAST  ");
    EXPECT_EQ(lines[1].substr(0, 6), "EAST  ");
    EXPECT_EQ(lines[2].substr(0, 6), "NORTH ");
    EXPECT_EQ(lines[3].substr(0, 6), "W     ");
    struct Want {
        int row;
        double lat, lon, az, dist;
    };
    const Want wants[] = {{0, 0, 30, 90, 30}, {1, 0, 31, 90, 31}, {2, 20, 0, 0, 20}, {3, 0, -45, -90, 45}};
    for (const Want &w : wants) {
        char name[16];
        float lat, lon, az, dist;
        ASSERT_EQ(std::sscanf(lines[w.row].c_str(), "%15s%f%f%f%f", name, &lat, &lon, &az, &dist), 5);
        EXPECT_NEAR(lat, w.lat, 1e-3);
        EXPECT_NEAR(lon, w.lon, 1e-3);
        EXPECT_NEAR(az, w.az, 0.011);
        // Geocentric and geographic latitude differ by up to 0.19 degree.
        EXPECT_NEAR(dist, w.dist, w.lat == 0 ? 0.011 : 0.2);
    }
    char formatted[64];
    std::snprintf(formatted, sizeof formatted, "%s % 7.3f % 8.3f", "W    ", 0.0, -45.0);
    EXPECT_EQ(lines[3].substr(0, std::strlen(formatted)), formatted);
    // New: the selected lines are the group bases, all unmarked.
    EXPECT_EQ(s.modified(), 1);
}

// Groups by azimuth: bases in station-line order, members later stations
// within the angle (both ends included), no wrap at +-180.
TEST(ZelSession, GroupingTable)
{
    struct Case {
        const char *name;
        std::vector<Station> stations;
        float angle;
        std::vector<std::vector<std::string>> groups; // base code, then member codes
    };
    const Case cases[] = {
        {"10 15 21 40 by 10", {{"A", 1, 10}, {"B", 1, 15}, {"C", 1, 21}, {"D", 1, 40}}, 10.0f,
         {{"A", "B"}, {"C"}, {"D"}}},
        {"exactly 5 by 5", {{"A", 1, 10}, {"B", 1, 15}, {"C", 1, 15.5}}, 5.0f, {{"A", "B"}, {"C"}}},
        {"no wrap at 180", {{"A", 1, -178}, {"B", 1, 179}}, 30.0f, {{"A"}, {"B"}}},
        {"later stations only", {{"A", 1, 30}, {"B", 1, 22}, {"C", 1, 14}}, 10.0f, {{"A", "B"}, {"C"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Project p(zelfixture::stationTables(c.stations, {kMain}));
        ASSERT_TRUE(p.created.ok) << p.created.error;
        StderrCapture err;
        p.session.CreateGroupsCommand(c.angle);
        const std::string trace = err.stop();
        const auto &groups = p.session.groups();
        ASSERT_EQ(groups.size(), c.groups.size());
        std::vector<std::string> bases;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            std::vector<std::string> got = {code(groups[g]->base)};
            for (const std::string &m : members(*groups[g]))
                got.push_back(code(m));
            EXPECT_EQ(got, c.groups[g]);
            EXPECT_EQ(groups[g]->count, static_cast<int>(c.groups[g].size()) - 1);
            bases.push_back(groups[g]->base);
        }
        // Selected lines: sorted copies of the bases; the first group shown.
        EXPECT_EQ(p.session.selected().texts(), bases);
        EXPECT_EQ(p.session.currentGroup(), 0);
        EXPECT_EQ(p.session.groupLines().texts(), members(*groups[0]));
        EXPECT_EQ(p.session.shownGroup(), groups[0]->count > 0 ? 0 : -1);
        char head[64];
        std::snprintf(head, sizeof head, "\nStation Groups % 3d Angle % 3.0f degrees\n\n",
                      static_cast<int>(c.groups.size()), c.angle);
        EXPECT_EQ(trace.substr(0, std::strlen(head)), head);
        EXPECT_NE(trace.find("  1 :> <" + groups[0]->base + "> - Base; "), std::string::npos);
    }
}

// Base A with members B and C; C becomes the base.
TEST(ZelSession, BaseChange)
{
    Project p(zelfixture::stationTables({{"A", 1, 10}, {"B", 1, 12}, {"C", 1, 15}, {"D", 1, 60}}, {kMain}));
    ASSERT_TRUE(p.created.ok) << p.created.error;
    zel::Session &s = p.session;
    const std::string lineA = s.stations().line(0), lineC = s.stations().line(2);
    ASSERT_EQ(codes(s.groupLines().texts()), (std::vector<std::string>{"B", "C"}));
    s.setModified(0);

    zel::Highlights h;
    EXPECT_EQ(s.ChangeBase(1, &h), "");
    const zel::StationGroup &g = *s.groups()[0];
    EXPECT_EQ(g.base, lineC);
    EXPECT_EQ(codes(members(g)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(g.count, 2);
    EXPECT_EQ(s.mainStation(), lineA);
    EXPECT_EQ(codes(s.selected().texts()), (std::vector<std::string>{"C", "D"}));
    EXPECT_EQ(codes(s.groupLines().texts()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(h.groupRow, 0);    // the former base A
    EXPECT_EQ(h.selectedRow, 0); // C
    EXPECT_EQ(h.stationRow, 2);
    EXPECT_EQ(s.modified(), 1);
    // Members point at the station lines themselves.
    EXPECT_EQ(g.members[0], s.stations().line(0));

    // Empty group list, no row chosen.
    EXPECT_EQ(s.ChangeBase(-1, &h), "Nothing Selected Station in Group List");
}

// A base change whose old base has no selected line changes nothing.
TEST(ZelSession, FailedBaseChangeLeavesGroup)
{
    Project p(zelfixture::stationTables({{"A", 1, 10}, {"B", 1, 12}, {"D", 1, 60}}, {kMain}));
    ASSERT_TRUE(p.created.ok);
    zel::Session &s = p.session;
    std::string d = s.stations().line(2);
    std::vector<char *> only = {&d[0]};
    s.Set_SelStaList(only.data(), 1); // A's line is gone from the selection
    const std::string base = s.groups()[0]->base;
    const std::string lineB = s.stations().line(1);
    EXPECT_TRUE(s.ChangeStationGroup(lineB.c_str()));
    EXPECT_EQ(s.groups()[0]->base, base);
    EXPECT_EQ(codes(members(*s.groups()[0])), std::vector<std::string>{"B"});
    EXPECT_EQ(s.mainStation(), "");
    StderrCapture err;
    bool failed = false;
    s.ActionOnGroupList(0, &failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(err.stop(), "Error: no Station Group for '" + lineB + "'\n");
}

TEST(ZelSession, MarkRules)
{
    Project p(zelfixture::stationTables({{"A", 1, 10}, {"B", 1, 50}, {"C", 1, 90}}, {kMain}));
    ASSERT_TRUE(p.created.ok);
    zel::Session &s = p.session;
    const std::vector<std::string> plain = s.selected().texts();
    ASSERT_EQ(plain.size(), 3u);

    EXPECT_EQ(s.Mark(0), "");
    EXPECT_EQ(s.selected().texts()[0], plain[0] + " x");
    EXPECT_EQ(s.Mark(0), "Selected Station has marked already. ");
    EXPECT_EQ(s.Mark(1), "");
    EXPECT_EQ(s.modified(), 1);
    // The third mark is refused and the flag keeps its earlier value.
    EXPECT_EQ(s.Mark(2), "All of Stations in Selected Station List have marked.\nNothing to Draw!");
    EXPECT_EQ(s.selected().texts()[2], plain[2]);
    EXPECT_EQ(s.modified(), 1);
    s.setModified(0);
    EXPECT_NE(s.Mark(2), "");
    EXPECT_EQ(s.modified(), 0);

    EXPECT_EQ(s.Unmark(2), "Selected Station has not marked yet. ");
    EXPECT_EQ(s.modified(), 0);
    EXPECT_EQ(s.Unmark(1), "");
    EXPECT_EQ(s.selected().texts()[1], plain[1]);
    EXPECT_EQ(s.modified(), 1);
    EXPECT_EQ(s.Mark(-1), "");
    EXPECT_EQ(s.Unmark(-1), "");
}

// Two choices of one event row make a double click when the second comes
// within the double-click interval of the first, wherever in a second of the
// clock the first falls.  The clock runs in milliseconds.
TEST(ZelSession, DoubleClickFilter)
{
    using std::chrono::milliseconds;
    milliseconds now{0};
    Project p(zelfixture::stationTables({{"A", 1, 10}}, {kMain, {kMain.time + 10, 1, 1}}), lonAsAzimuth, 0,
              [&now] { return now; });
    zel::Session &s = p.session;
    EXPECT_EQ(s.doubleClickInterval(), milliseconds(400)); // until the window hands in its own

    struct Case {
        int interval; // the platform's double-click interval, ms
        long first;   // time of the first choice, ms
        int gap;      // from the first choice to the second, ms
        int result;   // of the second choice
    };
    const Case cases[] = {
        {400, 10050, 150, 0},  // both in one second
        {400, 10820, 180, 0},  // the second in the next second
        {400, 10950, 250, 0},
        {400, 10999, 2, 0},
        {400, 10100, 0, 0},
        {400, 10100, 400, 0},  // the whole interval
        {400, 10100, 401, 2},  // just past it
        {400, 10000, 999, 2},  // late, yet in the same second
        {400, 10900, 1500, 2}, // two single clicks
        {250, 10500, 250, 0},  // a short platform interval
        {250, 10500, 300, 2},
        {700, 10500, 650, 0},  // a long one
        {700, 10500, 701, 2},
    };
    for (const Case &c : cases) {
        s.setDoubleClickInterval(milliseconds(c.interval));
        int tracker = -1;
        now = milliseconds(c.first);
        EXPECT_EQ(s.filterDblClick(3, tracker), 1);
        EXPECT_EQ(tracker, 3);
        now += milliseconds(c.gap);
        EXPECT_EQ(s.filterDblClick(3, tracker), c.result)
            << "interval " << c.interval << ", first at " << c.first << ", gap " << c.gap;
        EXPECT_EQ(tracker, -1);
    }

    // After a late second choice the next one is a first choice again;
    // another row starts anew.
    s.setDoubleClickInterval(milliseconds(400));
    struct Step {
        int row;
        long at;
        int result;
    };
    const Step steps[] = {{3, 20000, 1}, {3, 21000, 2}, {3, 21100, 1}, {4, 21200, 1},
                          {3, 21300, 1}, {3, 21700, 0}, {3, 21800, 1}};
    int tracker = -1;
    for (const Step &st : steps) {
        now = milliseconds(st.at);
        EXPECT_EQ(s.filterDblClick(st.row, tracker), st.result) << st.row << " at " << st.at;
    }
    // An event row chosen twice within the interval asks for a chart, also
    // across a second of the clock.
    zel::Highlights h;
    now = milliseconds(30900);
    EXPECT_FALSE(s.EventRowChosen(1, &h));
    EXPECT_EQ(h.eventRow, 1);
    now = milliseconds(31100);
    EXPECT_TRUE(s.EventRowChosen(1, &h));
    EXPECT_FALSE(s.EventRowChosen(-1, &h));
}

// Choosing a station row: a base shows its group and its selected row; a
// member shows its group, the base's selected row and its group row.  A
// name never matches a longer name that begins with it.
TEST(ZelSession, RowChoices)
{
    Project p(zelfixture::stationTables({{"AA", 1, 10}, {"AB", 1, 12}, {"ABC", 1, 50}, {"ABD", 1, 55}}, {kMain}));
    ASSERT_TRUE(p.created.ok);
    zel::Session &s = p.session;
    ASSERT_EQ(codes(s.selected().texts()), (std::vector<std::string>{"AA", "ABC"}));
    ASSERT_EQ(s.Mark(0), "");

    zel::Highlights h = s.StationRowChosen(1); // AB, member of AA's group
    EXPECT_EQ(s.shownGroup(), 0);
    EXPECT_EQ(h.selectedRow, 0); // AA's line, marked
    EXPECT_EQ(h.groupRow, 0);
    EXPECT_EQ(codes(s.groupLines().texts()), std::vector<std::string>{"AB"});

    h = s.StationRowChosen(2); // ABC, a base
    EXPECT_EQ(s.currentGroup(), 1);
    EXPECT_EQ(s.shownGroup(), 1);
    EXPECT_EQ(h.selectedRow, 1);
    EXPECT_EQ(codes(s.groupLines().texts()), std::vector<std::string>{"ABD"});

    h = s.SelectedRowChosen(0); // AA
    EXPECT_EQ(h.stationRow, 0);
    EXPECT_EQ(s.currentGroup(), 0);
    EXPECT_EQ(codes(s.groupLines().texts()), std::vector<std::string>{"AB"});

    h = s.StationRowChosen(-1);
    EXPECT_EQ(h.stationRow, -1);
    EXPECT_EQ(h.selectedRow, -1);
    EXPECT_EQ(s.groupLines().count(), 0);
}

TEST(ZelSession, ReportMatchesExpectedFile)
{
    Project p(zelfixture::stationTables({{"A", 1, 10}, {"B", 2, 15}, {"C", 3, 21}, {"D", 4, 40}}, {kMain}));
    ASSERT_TRUE(p.created.ok);
    zel::Session &s = p.session;
    ASSERT_EQ(s.Mark(1), ""); // C's group base
    StderrCapture quiet;
    zel::FlowResult r = s.SaveProject();
    ASSERT_TRUE(r.ok) << r.error;
    r = s.SaveProject();
    quiet.stop();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(s.modified(), 0);
    EXPECT_TRUE(fileExists(p.dir.file("a.est.list%")));
    EXPECT_TRUE(fileExists(p.dir.file("a.est%")));

    std::vector<std::string> got = readLines(p.dir.file("a.est.list"));
    std::vector<std::string> want = readLines(dataPath("zel/a.est.list.expected"));
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(got[0].substr(0, 35), "                     Date:     " + got[0].substr(31, 4));
    EXPECT_EQ(got[0].find("Date:    "), 21u);
    for (std::size_t i = 1; i < got.size(); ++i) {
        std::string w = want[i];
        const std::size_t at = w.find("@DIR@");
        if (at != std::string::npos)
            w.replace(at, 5, p.dir.path());
        EXPECT_EQ(got[i], w) << "line " << i + 1;
    }
    const std::string text = readFile(p.dir.file("a.est.list"));
    EXPECT_EQ(text.substr(text.size() - 4), ">\n\n\n");
}

TEST(ZelSession, ReportUnwritable)
{
    Project p(zelfixture::stationTables({{"A", 1, 10}}, {kMain}));
    ASSERT_TRUE(p.created.ok);
    makeDirs(p.dir.file("a.est.list"));
    makeDirs(p.dir.file("a.est.list%/x"));
    StderrCapture err;
    zel::FlowResult r = p.session.SaveProject();
    const std::string trace = err.stop();
    EXPECT_TRUE(r.ok);
    EXPECT_NE(trace.find("Fatal Error: Output file '" + p.dir.file("a.est.list") +
                         "' is not available for writing.\n"),
              std::string::npos);
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_EQ(r.notices[0].rfind("Fatal Error: Output file '" + p.dir.file("a.est.list") + "'", 0), 0u)
        << r.notices[0];
}

// A report that cannot be written whole (a file-size limit standing in for
// a full disk) leaves the earlier report in place, says so in a notice, and
// the save of the project file still counts.
TEST(ZelSession, FailedReportWriteKeepsEarlierReport)
{
    Project p(zelfixture::stationTables({{"A", 1, 10}, {"B", 2, 15}, {"C", 3, 21}, {"D", 4, 40}}, {kMain}));
    ASSERT_TRUE(p.created.ok);
    zel::Session &s = p.session;
    const std::string est = p.dir.file("a.est"), list = p.dir.file("a.est.list");
    StderrCapture quiet;
    ASSERT_TRUE(s.SaveProject().ok);
    quiet.stop();
    const std::string earlier = readFile(list);
    // Room for the project file with a mark more, not for the report.
    const unsigned long limit = readFile(est).size() + 100;
    ASSERT_LT(limit, earlier.size());

    ASSERT_EQ(s.Mark(0), "");
    StderrCapture err;
    zel::FlowResult r;
    {
        FileSizeLimit full(limit);
        ASSERT_TRUE(full.ok());
        r = s.SaveProject();
    }
    const std::string trace = err.stop();

    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(s.modified(), 0);
    EXPECT_NE(readFile(est).find(" x\n"), std::string::npos) << "the project file holds the mark";
    EXPECT_EQ(readFile(list), earlier);
    EXPECT_FALSE(fileExists(list + "%"));
    EXPECT_EQ(r.notices, std::vector<std::string>{"Fatal Error: Output file '" + list +
                                                  "' is not available for writing (" + std::strerror(EFBIG) +
                                                  ").\nThe project file is saved; the group report is not."});
    EXPECT_NE(trace.find("Fatal Error: Output file '" + list + "' is not available for writing.\n"),
              std::string::npos);
    int temporaries = 0;
    for (const auto &e : std::filesystem::directory_iterator(p.dir.path()))
        temporaries += e.path().filename().string().rfind("a.est.list.", 0) == 0 ? 1 : 0;
    EXPECT_EQ(temporaries, 0);

    // With room again the next save replaces the report, the earlier one
    // kept under "%".
    StderrCapture quiet2;
    r = s.SaveProject();
    quiet2.stop();
    EXPECT_TRUE(r.notices.empty());
    EXPECT_EQ(readFile(list + "%"), earlier);
    EXPECT_NE(readFile(list), earlier);
}

// What a save or open in a child left: its error, or its notices, then
// what it wrote on standard error after kTrace.
const std::string kTrace = "\n-- standard error --\n";

ChildRun flowInChild(const std::function<zel::FlowResult()> &flow)
{
    return runInChild(
        [&](std::string &report) {
            StderrCapture err;
            const zel::FlowResult r = flow();
            report = r.error;
            for (const std::string &n : r.notices)
                report += n;
            report += kTrace + err.stop();
            return r.ok ? 0 : 1;
        },
        5, true);
}

std::string beforeTrace(const ChildRun &run) { return run.report.substr(0, run.report.find(kTrace)); }

bool isFifo(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// An ordinary user's project file or group report made read-only is kept
// as it is: a read-only project file stops the save before anything is
// written, a read-only report is named on standard error and in a notice
// while the project file is saved.  Root may write either.
TEST(ZelSession, SaveKeepsReadOnlyFiles)
{
    Project p(zelfixture::stationTables({{"A", 1, 10}, {"B", 2, 40}}, {kMain}));
    ASSERT_TRUE(p.created.ok);
    zel::Session &s = p.session;
    const std::string est = p.dir.file("a.est"), list = p.dir.file("a.est.list");
    StderrCapture quiet;
    ASSERT_TRUE(s.SaveProject().ok);
    quiet.stop();
    ASSERT_EQ(s.Mark(0), "");   // the next project file differs
    const std::string earlierEst = readFile(est), earlierList = readFile(list);
    for (const std::string &f : {p.dir.path(), est, list})
        handToOrdinaryUser(f);

    ASSERT_EQ(chmod(est.c_str(), 0444), 0);
    ChildRun run = flowInChild([&] { return s.SaveProject(); });
    EXPECT_EQ(run.status, 1) << run.report;
    EXPECT_EQ(beforeTrace(run), "Fatal Error: OutPut file " + est + " is not available for writing.\n");
    EXPECT_EQ(readFile(est), earlierEst);
    EXPECT_EQ(readFile(list), earlierList);
    EXPECT_FALSE(fileExists(est + "%"));
    EXPECT_FALSE(fileExists(list + "%"));

    ASSERT_EQ(chmod(est.c_str(), 0644), 0);
    ASSERT_EQ(chmod(list.c_str(), 0444), 0);
    run = flowInChild([&] { return s.SaveProject(); });
    EXPECT_EQ(run.status, 0) << run.report;
    EXPECT_EQ(beforeTrace(run), "Fatal Error: Output file '" + list +
                                    "' is not available for writing (Permission denied).\nThe project file is "
                                    "saved; the group report is not.");
    EXPECT_NE(run.report.find("Fatal Error: Output file '" + list + "' is not available for writing.\n"),
              std::string::npos)
        << run.report;
    EXPECT_NE(readFile(est).find(" x\n"), std::string::npos) << "the project file holds the mark";
    EXPECT_EQ(readFile(est + "%"), earlierEst);
    EXPECT_EQ(readFile(list), earlierList);
    EXPECT_FALSE(fileExists(list + "%"));

    if (geteuid() == 0) {
        ASSERT_EQ(chmod(est.c_str(), 0444), 0);
        StderrCapture err;
        const zel::FlowResult r = s.SaveProject();
        err.stop();
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.notices.empty());
        EXPECT_NE(readFile(list), earlierList);
    }
}

// A FIFO, a link to /dev/zero and a link to a FIFO: Open refuses each at
// once with the reason, Save as refuses to put the project there, and a
// FIFO in place of the group report is not replaced; nothing they name
// changes.  The children run as the ordinary user and are ended after a
// few seconds, so that a reader that blocks fails the test.
TEST(ZelSession, OpenAndSaveRefuseWhatIsNoRegularFile)
{
    Project p(zelfixture::stationTables({{"A", 1, 10}, {"B", 2, 15}}, {kMain}));
    ASSERT_TRUE(p.created.ok);
    zel::Session &s = p.session;
    handToOrdinaryUser(p.dir.path());
    const std::string fifo = p.dir.file("fifo.est"), zero = p.dir.file("zero.est"), linked = p.dir.file("linked.est");
    const std::string list = p.dir.file("a.est.list");
    for (const std::string &f : {fifo, list}) {
        ASSERT_EQ(mkfifo(f.c_str(), 0666), 0);
        handToOrdinaryUser(f);
    }
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    ASSERT_EQ(symlink("fifo.est", linked.c_str()), 0);
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto &e : std::filesystem::directory_iterator(p.dir.path()))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> before = names();

    for (const std::string &path : {fifo, zero, linked}) {
        SCOPED_TRACE(path);
        const ChildRun open = flowInChild([&] { return s.OpenProject(path.c_str()); });
        EXPECT_EQ(open.status, 1) << open.report;
        EXPECT_LT(open.seconds, 1.0);
        EXPECT_EQ(beforeTrace(open),
                  "Fatal Error: Input file " + path + " is not available for riding.\n   (not a regular file)\n");

        const ChildRun save = flowInChild([&] { return s.SaveProjectAs(path.c_str()); });
        EXPECT_EQ(save.status, 1) << save.report;
        EXPECT_LT(save.seconds, 1.0);
        EXPECT_EQ(beforeTrace(save), "Fatal Error: OutPut file " + path + " is not available for writing.\n");
        EXPECT_TRUE(isFifo(fifo));
        std::error_code ec;
        EXPECT_EQ(std::filesystem::read_symlink(zero, ec).string(), "/dev/zero");
        EXPECT_EQ(std::filesystem::read_symlink(linked, ec).string(), "fifo.est");
        EXPECT_EQ(names(), before);
    }

    const ChildRun save = flowInChild([&] { return s.SaveProjectAs(p.dir.file("a.est").c_str()); });
    EXPECT_EQ(save.status, 0) << save.report;
    EXPECT_LT(save.seconds, 1.0);
    EXPECT_EQ(beforeTrace(save), "Fatal Error: Output file '" + list +
                                     "' is not available for writing (not a regular file).\nThe project file is "
                                     "saved; the group report is not.");
    EXPECT_TRUE(isFifo(list));
    EXPECT_FALSE(fileExists(list + "%"));
}

TEST(ZelSession, ComboEntryAndProjectName)
{
    const struct {
        float angle;
        int index;
    } combos[] = {{10.0f, 9}, {22.5f, 20}, {45.0f, 21}, {1.0f, 0}, {0.9995f, 0}, {20.0f, 19}, {25.0f, 20}};
    for (const auto &c : combos)
        EXPECT_EQ(zel::Session::ComboIndexForAngle(c.angle), c.index) << c.angle;
    EXPECT_FLOAT_EQ(zel::Session::ComboAngle(9), 10.0f);
    EXPECT_FLOAT_EQ(zel::Session::ComboAngle(21), 30.0f);

    const struct {
        const char *chosen, *path;
    } names[] = {{"/data/run.txt", "/data/run.est"}, {"/data/run", "/data/run.est"},
                 {"/data/set.old/run", "/data/set.old/run.est"}, {"run.a.b", "run.a.est"}};
    for (const auto &n : names)
        EXPECT_EQ(zel::Session::EstPath(n.chosen), n.path);
}

// A latitude the distance routine had to reduce is reported on standard
// error, the station still listed and grouped.
TEST(ZelSession, LatitudeReductionInfoLines)
{
    auto reduced = [](float slat, float slon, float, float) { return zel::StationGeometry{slon, slat, 0.02f}; };
    Project p(zelfixture::stationTables({{"A", 1, 10}, {"B", 2, 15}}, {kMain}), reduced);
    ASSERT_TRUE(p.created.ok);
    StderrCapture err;
    p.session.Get_StaList();
    p.session.CreateGroups(10.0f);
    const std::string trace = err.stop();
    char first[160], later[160];
    std::snprintf(first, sizeof first,
                  "Info: ZelEcmdw: distance calculation: \n % 6.2f latitude is reduced by  % 6.2f degree for station "
                  "A\n",
                  1.0f * 0.017453292f, 0.02f);
    std::snprintf(later, sizeof later,
                  "Info:  ZelEcmdw: distance calculation: \n % 6.2f latitude is reduced by  % 6.2f degree for "
                  "station B\n",
                  2.0f * 0.017453292f, 0.02f);
    EXPECT_EQ(trace.find(first), 0u);
    EXPECT_NE(trace.find(later), std::string::npos);
    EXPECT_NE(trace.find("Info: ZelGrStation (a):  distance calculation: \n(A) <-> Main Shock\nlatitude is reduced "
                         "by    0.02 degree.\n"),
              std::string::npos);
    EXPECT_NE(trace.find("Info: ZelGrStation (b): distance calculation: \n(B) <-> Main Shock \nlatitude is reduced "
                         "by    0.02 degree.\n"),
              std::string::npos);
    EXPECT_EQ(p.session.stations().count(), 2);
    EXPECT_EQ(p.session.groups().size(), 1u);
}
