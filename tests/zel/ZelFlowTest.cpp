// Project flows: New, Open, Save; all or nothing.
#include <zelorigin/Session.h>

#include "SessionFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ravtest;
using zelfixture::Event;
using zelfixture::Station;

namespace {

// Puts the station's longitude in the first field and its latitude in the second and ignores the
// event position. Grouping in these tests therefore follows from the longitudes in the station
// list, and the expected groups can be worked out by hand.
zel::StationGeometry lonAsAzimuth(float slat, float slon, float, float)
{
    return {slon, slat, 0.0f};
}

// 2015-06-01 10:00:00 UTC. Most tests here write it as the one origin row, so main shock row 0 is
// valid and row 1 is already out of range.
const Event kMain = {1433152800.0, 42.5, -120.25};

// Creates dir/a.est from the databases that zelfixture::write put into dir, so write has to run
// first. Messages on stderr are captured and dropped; the caller judges by the returned result.
zel::FlowResult newProject(zel::Session &s, const TempDir &dir, int mainShock = 0)
{
    StderrCapture quiet;
    zel::FlowResult r = s.NewProject(dir.file("a.est").c_str(), dir.file("quake.wfdisc").c_str(),
                                     dir.file("root.site").c_str(), dir.file("cat.origin").c_str(), mainShock);
    quiet.stop();
    return r;
}

// Opens a project with stderr captured, so that expected failures do not clutter the test output.
zel::FlowResult open(zel::Session &s, const std::string &path)
{
    StderrCapture quiet;
    zel::FlowResult r = s.OpenProject(path.c_str());
    quiet.stop();
    return r;
}

// The visible state of a session at one moment. The list texts are held as copies, while handle
// and project are bare addresses: comparing them shows that the session still holds the very same
// objects, not equal ones loaded again.
struct Snapshot {
    std::string path, workDir;
    const zel::CDbeSeis *handle;
    const zel::CRvlSave *project;
    std::vector<std::string> events, stations, selected, saved, groupLines;
    int modified, mainShock, groups;

    explicit Snapshot(const zel::Session &s)
        : path(s.projectPath()), workDir(s.workDir()), handle(s.handle()), project(s.project()),
          events(s.events().texts()), stations(s.stations().texts()), selected(s.selected().texts()),
          saved(s.saved().texts()), groupLines(s.groupLines().texts()), modified(s.modified()),
          mainShock(s.mainShock()), groups(static_cast<int>(s.groups().size()))
    {
    }
    // Uses EXPECT throughout, so one run reports each field that changed rather than only the
    // first. Groups are compared by number; their content shows through the selected and group
    // lines.
    void expectSame(const zel::Session &s) const
    {
        EXPECT_EQ(s.projectPath(), path);
        EXPECT_EQ(s.workDir(), workDir);
        EXPECT_EQ(s.handle(), handle);
        EXPECT_EQ(s.project(), project);
        EXPECT_EQ(s.events().texts(), events);
        EXPECT_EQ(s.stations().texts(), stations);
        EXPECT_EQ(s.selected().texts(), selected);
        EXPECT_EQ(s.saved().texts(), saved);
        EXPECT_EQ(s.groupLines().texts(), groupLines);
        EXPECT_EQ(s.modified(), modified);
        EXPECT_EQ(s.mainShock(), mainShock);
        EXPECT_EQ(static_cast<int>(s.groups().size()), groups);
    }
};

} // namespace

// One session goes through a row of failing calls and is compared with the same snapshot after
// each. This works only while no failure leaves a trace, so a later mismatch may stem from an
// earlier step.
TEST(ZelSession, FailedOpenLeavesPreviousProject)
{
    TempDir dir;
    zelfixture::write(dir.path(), zelfixture::stationTables({{"A", 1, 10}, {"B", 1, 15}, {"C", 1, 40}}, {kMain}));
    zel::Session s(lonAsAzimuth);
    ASSERT_TRUE(newProject(s, dir).ok);
    // The mark makes the state differ from that of a newly built project. Without it, a failed
    // open that rebuilt the same project from its databases would look unchanged in the lists.
    ASSERT_EQ(s.Mark(0), "");
    const Snapshot before(s);
    const std::string cwd = currentDir();

    // Unreadable project file.
    zel::FlowResult r = open(s, dir.file("missing.est"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Fatal Error: Input file " + dir.file("missing.est") + " is not available for riding.\n");
    before.expectSame(s);

    // A project whose databases do not load.
    makeDirs(dir.file("other"));
    // Each of the first lines of a project file is a value followed by a label: working directory,
    // wfdisc, root and origin table, then the main shock row. Here only none.wfdisc is absent; the
    // directory and the other two tables exist, so the open gets as far as loading.
    writeFile(dir.file("other/b.est"), dir.file("other") + "  W\n" + dir.file("other/none.wfdisc") + "  A\n" +
                                           dir.file("root.site") + "  B\n" + dir.file("cat.origin") +
                                           "  C\n0  M\n0 R:\n10.0 Angle\n");
    r = open(s, dir.file("other/b.est"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Db Err:> Something wrong!");
    before.expectSame(s);
    // The refused project names "other", an existing directory, as its working directory. The
    // process must be back where it was, so a directory change made on the way has to be undone
    // when the load fails.
    EXPECT_EQ(currentDir(), cwd);

    // A main shock row that the origin table does not hold.
    writeFile(dir.file("other/c.est"), dir.path() + "  W\n" + dir.file("quake.wfdisc") + "  A\n" +
                                           dir.file("root.site") + "  B\n" + dir.file("cat.origin") +
                                           "  C\n1  M\n0 R:\n10.0 Angle\n");
    r = open(s, dir.file("other/c.est"));
    EXPECT_FALSE(r.ok);
    // Rows count from 0, so row 1 would be the second row, and the table has one. The databases
    // themselves load; the refusal comes from comparing the stored row with the row count.
    EXPECT_EQ(r.error, "Error: Main shock row 1 is not in the origin table '" + dir.file("cat.origin") +
                           "' (1 rows)");
    before.expectSame(s);

    // A working directory that cannot be entered: noted at step 4, fatal
    // once the databases are loaded.
    writeFile(dir.file("other/d.est"), dir.file("gone") + "  W\n" + dir.file("quake.wfdisc") + "  A\n" +
                                           dir.file("root.site") + "  B\n" + dir.file("cat.origin") +
                                           "  C\n0  M\n0 R:\n10.0 Angle\n");
    r = open(s, dir.file("other/d.est"));
    EXPECT_FALSE(r.ok);
    // The same text is expected twice: once as a notice from the first attempt, once as the error
    // that ends the open.
    EXPECT_EQ(r.notices, std::vector<std::string>{"Can't change directory " + dir.file("gone")});
    EXPECT_EQ(r.error, "Can't change directory " + dir.file("gone"));
    before.expectSame(s);

    // New with a database that does not load, or a row out of range.
    r = newProject(s, dir, 5);
    // Row 5 of a table with one row. Here the wfdisc, root and origin tables are the good ones, so
    // the row is the only reason to refuse.
    EXPECT_FALSE(r.ok);
    before.expectSame(s);
    // A session that never held a project shows the other half of the rule: after a failed New it
    // is still empty, with no handle and no station lines.
    zel::Session fresh(lonAsAzimuth);
    StderrCapture quiet;
    r = fresh.NewProject(dir.file("n.est").c_str(), dir.file("none.wfdisc").c_str(), dir.file("root.site").c_str(),
                         dir.file("cat.origin").c_str(), 0);
    quiet.stop();
    EXPECT_FALSE(r.ok);
    // The message holds the bare database name, without directory and extension, and ends in a
    // blank and a newline that belong to the text.
    EXPECT_EQ(r.error, "Error:> Name 'none' isn't RootDBase Name \n");
    EXPECT_EQ(fresh.handle(), nullptr);
    EXPECT_EQ(fresh.stations().count(), 0);
}

// The project file stores the working directory and the database names as
// single words: New refuses a name with white space before it does
// anything, or the project could never be saved.  A blank in the file name
// itself is stored nowhere and is fine.
TEST(ZelSession, NewRefusesNamesWithWhiteSpace)
{
    TempDir dir;
    const zelfixture::Tables tables = zelfixture::stationTables({{"A", 1, 10}, {"B", 1, 40}}, {kMain});
    zelfixture::write(dir.path(), tables);
    // These directories hold complete, good databases. The refusals below can then only come from
    // the white space in the name, not from a table that cannot be read.
    for (const char *sub : {"my db", "tab\tdb"}) {
        makeDirs(dir.file(sub));
        zelfixture::write(dir.file(sub), tables);
    }
    makeDirs(dir.file("my dir"));

    // Common tail of the messages. Each case puts the label and the quoted name in front of it.
    const std::string blank = " holds white space.\nThe project file cannot store this name, so the project could "
                              "never be saved.\nUse a path without blanks.";
    struct Case {
        const char *name;
        std::string project, wfdisc, root, origin;
        std::string error; // empty: accepted
    };
    const std::string wf = dir.file("quake.wfdisc"), root = dir.file("root.site"), ori = dir.file("cat.origin");
    // Each refused case spoils exactly one of the four names. For the project the message quotes
    // the directory, not the file, because the directory is what gets stored; the last case has
    // its blank in the file name and passes.
    const Case cases[] = {
        {"project directory", dir.file("my dir/a.est"), wf, root, ori,
         "Error: Project directory '" + dir.file("my dir") + "'" + blank},
        {"wfdisc table", dir.file("b.est"), dir.file("my db/quake.wfdisc"), root, ori,
         "Error: Wfdisc table '" + dir.file("my db/quake.wfdisc") + "'" + blank},
        {"root table with a tab", dir.file("b.est"), wf, dir.file("tab\tdb/root.site"), ori,
         "Error: Root table '" + dir.file("tab\tdb/root.site") + "'" + blank},
        {"origin table", dir.file("b.est"), wf, root, dir.file("my db/cat.origin"),
         "Error: Origin table '" + dir.file("my db/cat.origin") + "'" + blank},
        {"blank in the file name only", dir.file("my a.est"), wf, root, ori, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A known starting point for each case: if New had entered the project's directory before
        // refusing, currentDir() would no longer be "/". The paths in the cases are absolute, so
        // the change does not affect them.
        ASSERT_EQ(chdir("/"), 0);
        zel::Session t(lonAsAzimuth);
        StderrCapture err;
        const zel::FlowResult r =
            t.NewProject(c.project.c_str(), c.wfdisc.c_str(), c.root.c_str(), c.origin.c_str(), 0);
        err.stop();
        EXPECT_EQ(r.error, c.error);
        // NewRefusal called by itself must give the same answer as the full New, including the
        // empty text for names that are accepted.
        EXPECT_EQ(zel::Session::NewRefusal(c.project.c_str(), c.wfdisc.c_str(), c.root.c_str(), c.origin.c_str()),
                  c.error);
        if (!c.error.empty()) {
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.notices.empty());
            EXPECT_EQ(currentDir(), "/") << "nothing done";
            EXPECT_EQ(t.handle(), nullptr);
            continue;
        }
        // The accepted name has to survive a save as well, since the rule exists so that a project
        // can be saved. The list file gets its name by adding ".list" to the whole project path,
        // blank included.
        ASSERT_TRUE(r.ok);
        StderrCapture err2;
        const zel::FlowResult saved = t.SaveProject();
        err2.stop();
        EXPECT_TRUE(saved.ok) << saved.error;
        EXPECT_TRUE(fileExists(c.project + ".list"));
    }
}

// Open refuses only the names that Save writes back: the four stored in the
// file.  A project file kept in a directory with a blank, its stored names
// without one, opens and saves; a file that stores an empty name (cut
// short) is refused right after reading, before anything changes.
TEST(ZelSession, OpenRefusesOnlyNamesSaveWouldWrite)
{
    TempDir dir;
    zelfixture::write(dir.path(), zelfixture::stationTables({{"A", 1, 10}, {"B", 1, 40}}, {kMain}));
    makeDirs(dir.file("my dir"));
    zel::Session s(lonAsAzimuth);
    ASSERT_TRUE(newProject(s, dir).ok);
    StderrCapture quiet;
    ASSERT_TRUE(s.SaveProject().ok);
    quiet.stop();
    // The text that Save wrote serves twice: as the reference for saving again, and as the source
    // of the shortened files below.
    const std::string stored = readFile(dir.file("a.est"));
    // Only the place of the project file changes. The four names inside still point to dir, which
    // has no blank.
    copyTree(dir.file("a.est"), dir.file("my dir/a.est"));

    zel::Session t(lonAsAzimuth);
    const zel::FlowResult r = open(t, dir.file("my dir/a.est"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.notices.empty());
    // The working directory is the one stored in the file, not the directory the file was opened
    // from.
    EXPECT_EQ(t.workDir(), dir.path());
    EXPECT_EQ(currentDir(), dir.path());
    EXPECT_EQ(zel::Session::OpenRefusal(*t.project()), "");
    StderrCapture quiet2;
    const zel::FlowResult saved = t.SaveProject();
    quiet2.stop();
    EXPECT_TRUE(saved.ok) << saved.error;
    // Nothing was changed between Open and Save, so the new file must equal the old one byte for
    // byte, and the companion file with "%" added must hold the same text.
    EXPECT_EQ(readFile(dir.file("my dir/a.est")), stored);
    EXPECT_EQ(readFile(dir.file("my dir/a.est%")), stored);
    EXPECT_TRUE(fileExists(dir.file("my dir/a.est.list")));

    // Files cut short after k of the four name lines.
    const std::string empty = "' is empty.\nThe project file cannot store this name, so the project could never "
                              "be saved.";
    // In the order of the lines in the project file: labels[k] is the first name missing when k
    // lines are left.
    const char *const labels[] = {"Working directory", "Wfdisc table", "Root table", "Origin table"};
    // Taken once, after the save; all four refused opens below must leave session t in this state.
    const Snapshot before(t);
    std::size_t at = 0;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const std::string path = dir.file("my dir/short.est");
        // at is the offset just behind the k-th newline. For k = 0 the file is empty and the
        // working directory is missing; for k = 2 it holds the working directory and wfdisc lines,
        // so the root table is the first name found empty.
        writeFile(path, stored.substr(0, at));
        ASSERT_EQ(chdir("/"), 0);
        const zel::FlowResult c = open(t, path);
        EXPECT_FALSE(c.ok);
        // The label, the opening quote and the tail join to, for example, "Error: Root table '' is
        // empty.", with nothing between the quotes.
        EXPECT_EQ(c.error, std::string("Error: ") + labels[k] + " '" + empty);
        EXPECT_TRUE(c.notices.empty());
        EXPECT_EQ(currentDir(), "/") << "nothing done";
        before.expectSame(t);
        // Moves behind the next newline, so the following pass keeps one line more. This must stay
        // the last step, as the file of this pass is cut at the old offset.
        at = stored.find('\n', at) + 1;
    }
}

// Save, then Open in another session: the stored bases and marks come back.
TEST(ZelSession, OpenRestoresBasesAndMarks)
{
    TempDir dir;
    // A, B and C lie within 5 degrees of longitude and D is 45 degrees beyond C, so the first
    // three share a group and D stands alone.
    zelfixture::write(dir.path(),
                      zelfixture::stationTables({{"A", 1, 10}, {"B", 1, 12}, {"C", 1, 15}, {"D", 1, 60}}, {kMain}));
    zel::Session s(lonAsAzimuth);
    ASSERT_TRUE(newProject(s, dir).ok);
    // A new project counts as modified until it is first saved, which sets the flag back to 0
    // below.
    EXPECT_EQ(s.modified(), 1);
    zel::Highlights h;
    ASSERT_EQ(s.ChangeBase(1, &h), ""); // C becomes the base of A's group
    ASSERT_EQ(s.Mark(1), "");           // D marked
    // Read after both changes: these lines carry the chosen base and the mark, and are what the
    // second session has to reproduce.
    const std::vector<std::string> selected = s.selected().texts();
    StderrCapture quiet;
    ASSERT_TRUE(s.SaveProject().ok);
    quiet.stop();
    EXPECT_EQ(s.modified(), 0);

    // A separate session, so whatever it shows must have come from the file and not from memory
    // left by s.
    zel::Session t(lonAsAzimuth);
    zel::FlowResult r = open(t, dir.file("a.est"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.notices.empty());
    EXPECT_EQ(t.selected().texts(), selected);
    EXPECT_EQ(t.groups()[0]->base, selected[0]);
    EXPECT_EQ(t.modified(), 0);
    EXPECT_EQ(t.workDir(), dir.path());
    EXPECT_EQ(r.highlights.stationRow, 0);
    EXPECT_EQ(r.highlights.selectedRow, 0);
    EXPECT_EQ(currentDir(), dir.path());

    // A stored base that no group holds any more: the notice, and the
    // remaining bases are not restored.
    std::string text = readFile(dir.file("a.est"));
    // The selected line is stored in the file as displayed. Replacing its first character turns
    // station C into Q at the same length, so the layout stays intact and only the name matches
    // nothing.
    const std::size_t at = text.find(selected[0]);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 1, "Q");
    writeFile(dir.file("a.est"), text);
    zel::Session u(lonAsAzimuth);
    r = open(u, dir.file("a.est"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.notices, std::vector<std::string>{"Error: Not correct input projectfile '" + dir.file("a.est") + "'"});
    // The open still succeeds, but A's group has its original base again instead of the stored C.
    EXPECT_EQ(u.groups()[0]->base.substr(0, 2), "A ");
}

TEST(ZelSession, SaveRules)
{
    // Without a project there is nothing to save: the call returns an error.
    zel::Session none;
    StderrCapture quiet;
    zel::FlowResult r = none.SaveProject();
    EXPECT_EQ(r.error, "No DB Wfdisc input");

    TempDir dir;
    zelfixture::write(dir.path(), zelfixture::stationTables({{"A", 1, 10}}, {kMain}));
    zel::Session s(lonAsAzimuth);
    ASSERT_TRUE(newProject(s, dir).ok);
    // Saving under another name also moves the session to it; projectPath() is checked against
    // b.est further down.
    r = s.SaveProjectAs(dir.file("b.est").c_str());
    ASSERT_TRUE(r.ok) << r.error;
    // Save goes on when the working directory cannot be entered.
    makeDirs(dir.file("sub"));
    // The session is created while the process stands in sub, and sub is removed afterwards. rmdir
    // only removes an empty directory, so its success also shows that New wrote no file there.
    ASSERT_EQ(chdir(dir.file("sub").c_str()), 0);
    zel::Session moved(lonAsAzimuth);
    ASSERT_TRUE(moved.NewProject(dir.file("sub/c.est").c_str(), dir.file("quake.wfdisc").c_str(),
                                 dir.file("root.site").c_str(), dir.file("cat.origin").c_str(), 0)
                    .ok);
    ASSERT_EQ(rmdir(dir.file("sub").c_str()), 0);
    r = moved.SaveProject();
    quiet.stop();
    // Two separate failures are expected. Entering sub fails and gives just a notice; the save
    // goes on and then fails for good, because the output file would lie in the directory that is
    // gone.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.notices, std::vector<std::string>{"Can't change directory " + dir.file("sub")});
    EXPECT_EQ(r.error, "Fatal Error: OutPut file " + dir.file("sub/c.est") + " is not available for writing.\n");
    // The current directory belongs to the whole process. It has to be one that exists again, or
    // later tests would start in a removed directory.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    EXPECT_EQ(s.projectPath(), dir.file("b.est"));
    EXPECT_TRUE(fileExists(dir.file("b.est.list")));
    // Reads the saved file back without a session. The temporary message buffer lives until the
    // constructor has returned, no longer.
    zel::CRvlSave back(dir.file("b.est").c_str(), std::vector<char>(zel::ZEL_MESSAGE_SIZE).data());
    EXPECT_EQ(back.SelStaCount(), 1);
    EXPECT_FLOAT_EQ(back.Angle, 10.0f);
}

// A project file that a Windows editor saved again ("\r\n" line ends) opens
// as the file ZelOrigin wrote: the chosen group base and the exclusion
// marks come back, and no notice is shown.
TEST(ZelSession, OpenTakesCrLfLineEndsAsTheSavedFile)
{
    TempDir dir;
    // The database of the README's ZelOrigin walk-through: the event, then
    // the main shock at 0 N 0 E as origin row 1.
    std::string cmd = std::string(SYNTHETIC_EVENT_EXE) +
                      " --out db --name synth --samples 512 --event 12,140,30 --mechanism 30,45,90,1e20"
                      " --origin 0,0,10,1262350800";
    for (const char *s : {"ST01,46.3,148.3", "ST02,33.8,-172.9", "ST03,-3.0,-159.5", "ST04,-46.1,-167.0",
                          "ST05,-72.8,104.0", "ST06,-11.6,107.5", "ST07,15.0,83.4", "ST08,55.5,67.9"})
        cmd += std::string(" --station ") + s;
    // The output directory and the log are relative names, while the test reads them through dir.
    // The process therefore has to stand in dir when the command runs.
    cmd += " >synthetic.log 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(dir.file("synthetic.log"));

    // Groups at 30 degrees, ST08 made the base of ST01's group, one station
    // marked, saved.
    zel::Session s;
    // Unlike the tests above, this session is given no geometry function and works with its
    // default one.
    StderrCapture quiet;
    zel::FlowResult r = s.NewProject(dir.file("quake.est").c_str(), dir.file("db/synth.wfdisc").c_str(),
                                     dir.file("db/synth.site").c_str(), dir.file("db/synth.origin").c_str(), 1);
    ASSERT_TRUE(r.ok) << r.error;
    s.CreateGroupsCommand(30.0f);
    // The group lines list the members other than the base, so a single line beginning with ST08
    // means the group consists of ST01 and ST08.
    ASSERT_EQ(s.groupLines().count(), 1);
    ASSERT_EQ(std::string(s.groupLines().line(0)).substr(0, 5), "ST08 ");
    zel::Highlights h;
    ASSERT_EQ(s.ChangeBase(0, &h), "");
    ASSERT_EQ(s.Mark(2), "");
    ASSERT_TRUE(s.SaveProject().ok);
    quiet.stop();
    const std::vector<std::string> selected = s.selected().texts();
    // The change of base swaps the two: ST08 now stands among the selected stations and ST01 no
    // longer does. The blank in the prefix keeps a longer station name from matching.
    ASSERT_GE(s.selected().findPrefix("ST08 "), 0);
    ASSERT_LT(s.selected().findPrefix("ST01 "), 0);
    // A mark is the last thing on its line. With "\r\n" a carriage return follows the x, which is
    // exactly where a reader could lose the mark.
    ASSERT_EQ(selected[2].substr(selected[2].size() - 2), " x");

    std::string crlf;
    for (char c : readFile(dir.file("quake.est")))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Makes sure the converted text really contains a marked line with the new line end; otherwise
    // the comparison would prove nothing about marks.
    ASSERT_NE(crlf.find(" x\r\n"), std::string::npos);
    writeFile(dir.file("windows.est"), crlf);

    // The unchanged file is opened beside the converted one as a control, so a difference can be
    // put down to the line ends alone.
    zel::Session lf, dos;
    const zel::FlowResult lfOpen = open(lf, dir.file("quake.est"));
    const zel::FlowResult dosOpen = open(dos, dir.file("windows.est"));
    ASSERT_TRUE(lfOpen.ok) << lfOpen.error;
    ASSERT_TRUE(dosOpen.ok) << dosOpen.error;
    EXPECT_TRUE(lfOpen.notices.empty());
    EXPECT_EQ(dosOpen.notices, lfOpen.notices);
    EXPECT_EQ(lf.selected().texts(), selected);
    EXPECT_EQ(dos.selected().texts(), selected);
    EXPECT_EQ(dos.saved().texts(), lf.saved().texts());
    EXPECT_EQ(dos.groupLines().texts(), lf.groupLines().texts());
    // Must hold before the loop, which indexes both group lists with the size of one.
    ASSERT_EQ(dos.groups().size(), lf.groups().size());
    for (std::size_t g = 0; g < lf.groups().size(); ++g)
        EXPECT_EQ(dos.groups()[g]->base, lf.groups()[g]->base);
    EXPECT_EQ(dos.angle(), lf.angle());
    EXPECT_EQ(dos.mainShock(), lf.mainShock());
    EXPECT_EQ(dos.workDir(), lf.workDir());
}
