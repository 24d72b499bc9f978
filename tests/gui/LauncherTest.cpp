// The station-map and database-view launchers: their exact command lines,
// the script files, quoting of awkward paths through Debian's csh, and the
// refusals (no records, script file not writable).
#include <gtest/gtest.h>

#include <ravlin/gui/RavlinApp.h>
#include <ravlin/gui/RavlinCmdWindow.h>
#include <ravlin/record.h>

#include <shell/shell.h>
#include <vkit/vkit_test.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"

using ravtest::fileExists;
using ravtest::readFile;
using ravtest::ScopedEnv;
using ravtest::StderrCapture;
using ravtest::TempDir;
using ravtest::waitForLines;

namespace {

// A database handle whose record table holds one record of an event at the
// given epicentre.
std::unique_ptr<CDbeSeis> OneRecordDatabase(const std::string &root, const std::string &origin, float lat,
                                            float lon)
{
    auto db = std::make_unique<CDbeSeis>("/d/w.wfdisc", root.c_str(), origin.c_str());
    set_sei *s = db->Sei();
    // The table is filled by hand instead of from files: an array of one record, with nsei set to
    // match. DrawMap refuses a table without records.
    s->sei = new SeiRecord *[1];
    s->sei[0] = new SeiRecord();
    s->sei[0]->ev_lat = lat;
    s->sei[0]->ev_lon = lon;
    s->nsei = 1;
    return db;
}

struct ShellRecorder {
    std::vector<std::string> lines;
    ShellRecorder()
    {
        // The hook captures this, so the recorder must stay in place while the hook is set, and
        // the destructor removes it. Returning 0 reports success, so the launchers go on from
        // chmod to csh without a process being started.
        shell::setShellHook([this](const std::string &line) {
            lines.push_back(line);
            return 0;
        });
    }
    ~ShellRecorder() { shell::setShellHook(nullptr); }
};

// Members are built in this order and destroyed in reverse; the application object comes first
// because the window is made through it. win is a plain pointer, as the application owns the
// window.
struct Window {
    RavlinApp app{RAVLIN_APP_NAME};
    vkit::test::Harness h;
    RavlinCmdWindow *win = static_cast<RavlinCmdWindow *>(app.NewAppWin(nullptr, "", 450, 250, nullptr));
};

std::string Fixed(const char *format, double a, double b)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

} // namespace

TEST(RavlinLaunchers, CommandLinesAndScriptFiles)
{
    struct Case {
        const char *root, *origin, *wfdisc;
        float lat, lon;
        std::string mapLine, dbeLine;
    };
    // The map line puts .site on the root even where it was given as .sensor, while the database
    // line drops the extension of all three paths. The coordinates are exact in float, so their %f
    // text equals that of the doubles used here: 42.5 gives 42.500000 either way.
    const Case cases[] = {
        {"/d/root.site", "/d/org.origin", "@ZelTemporary.wfdisc", 42.5f, -120.25f,
         "ZelMapScript @ZelTemporary.wfdisc /d/root.site /d/org.origin " + Fixed(" %f %f", 42.5, -120.25) +
             " 180 DbMapInProjSta &",
         "ZelDbeScript @ZelTemporary  /d/root /d/org &"},
        // Several dots: only the last extension goes.
        {"/d/a.b.site", "/d/o.c.origin", "@x.y.wfdisc", -3.25f, 150.5f,
         "ZelMapScript @x.y.wfdisc /d/a.b.site /d/o.c.origin " + Fixed(" %f %f", -3.25, 150.5) +
             " 180 DbMapInProjSta &",
         "ZelDbeScript @x.y  /d/a.b /d/o.c &"},
        // A wfdisc path that is not the temporary file: the other mode word.
        {"/d/root.sensor", "/d/org.origin", "/d/all.wfdisc", 1.0f, 2.0f,
         "ZelMapScript /d/all.wfdisc /d/root.site /d/org.origin " + Fixed(" %f %f", 1.0, 2.0) +
             " 180  DbMapAllSta &",
         "ZelDbeScript /d/all  /d/root /d/org &"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.root);
        // The scripts are written under bare names and read back through dir, so dir has to be in
        // place before the launchers run.
        TempDir dir;
        Window w;
        w.win->Database = OneRecordDatabase(c.root, c.origin, c.lat, c.lon);
        std::string wfdisc = c.wfdisc;
        ShellRecorder rec;
        StderrCapture err;
        w.win->DrawMap(&wfdisc[0]);
        w.win->DbeView(&wfdisc[0]);
        const std::string stderrText = err.stop();
        EXPECT_EQ(readFile(dir.file("@ZelTemporarySysMap.sh")), "# \n" + c.mapLine + "\n ");
        EXPECT_EQ(readFile(dir.file("@ZelTemporarySysDb.sh")), "# \n" + c.dbeLine + "\n ");
        // Both scripts are made executable before csh starts them; the order of the pairs follows
        // the two calls above.
        EXPECT_EQ(rec.lines, (std::vector<std::string>{"chmod +x @ZelTemporarySysMap.sh",
                                                       "csh @ZelTemporarySysMap.sh",
                                                       "chmod +x @ZelTemporarySysDb.sh",
                                                       "csh @ZelTemporarySysDb.sh"}));
        EXPECT_EQ(stderrText, "exec:> " + c.dbeLine + "\n");
    }
}

// Paths with a blank, a quote, '!' and '$' arrive unchanged, each as one
// argument, at the script started by Debian's csh.
TEST(RavlinLaunchers, AwkwardPathsReachTheScriptUnchanged)
{
    TempDir dir;
    // There is no recorder here: the real csh runs the script, and the stub programs write their
    // arguments to STUB_LOG, each in brackets.
    ScopedEnv log("STUB_LOG", dir.file("stub.log"));
    const std::string root = dir.file("my data/it's!$HOME.site");
    const std::string origin = dir.file("my data/org $x.origin");
    Window w;
    w.win->Database = OneRecordDatabase(root, origin, 10.5f, -20.25f);
    std::string wfdisc = "@ZelTemporary.wfdisc";
    w.win->DrawMap(&wfdisc[0]);
    // The command ends in '&', so csh may return before the stub has written; the wait bridges
    // that. Without quoting, the blank in "my data" would split the path into two brackets and
    // $HOME would be replaced by its value.
    EXPECT_EQ(waitForLines(dir.file("stub.log")),
              "ZelMapScript [@ZelTemporary.wfdisc] [" + root + "] [" + origin + "] [" + Fixed("%f] [%f", 10.5, -20.25) +
                  "] [180] [DbMapInProjSta]\n");

    // A second log keeps the map line out of this comparison.
    ScopedEnv log2("STUB_LOG", dir.file("stub2.log"));
    w.win->DbeView(&wfdisc[0]);
    EXPECT_EQ(waitForLines(dir.file("stub2.log")), "ZelDbeScript [@ZelTemporary] [" + dir.file("my data/it's!$HOME") +
                                                     "] [" + dir.file("my data/org $x") + "]\n");
}

TEST(RavlinLaunchers, NoRecordsRunsNothing)
{
    TempDir dir;
    Window w;
    std::string wfdisc = "@ZelTemporary.wfdisc";
    ShellRecorder rec;
    {
        StderrCapture err;
        w.win->DrawMap(&wfdisc[0]);   // no database
        EXPECT_EQ(err.stop(), "Error: no records in the database\n");
    }
    // A handle alone is not enough: its record table is still empty, and DrawMap refuses that with
    // the same message as a missing database.
    w.win->Database = std::make_unique<CDbeSeis>("/d/w.wfdisc", "/d/r.site", "/d/o.origin");
    {
        StderrCapture err;
        w.win->DrawMap(&wfdisc[0]);   // empty record table
        EXPECT_EQ(err.stop(), "Error: no records in the database\n");
    }
    EXPECT_TRUE(rec.lines.empty());
    EXPECT_FALSE(fileExists(dir.file("@ZelTemporarySysMap.sh")));
}

// A directory in the way of the script files: nothing is run.
TEST(RavlinLaunchers, UnwritableScriptFileRunsNothing)
{
    TempDir dir;
    // A directory of that name makes opening the file for writing fail even for a user whom file
    // permissions would not stop.
    ravtest::makeDirs(dir.file("@ZelTemporarySysMap.sh"));
    ravtest::makeDirs(dir.file("@ZelTemporarySysDb.sh"));
    Window w;
    w.win->Database = OneRecordDatabase("/d/r.site", "/d/o.origin", 1, 2);
    std::string wfdisc = "@ZelTemporary.wfdisc";
    ShellRecorder rec;
    StderrCapture err;
    w.win->DrawMap(&wfdisc[0]);
    w.win->DbeView(&wfdisc[0]);
    const std::string text = err.stop();
    // DbeView writes its exec line before it tries the script file, so that line follows directly
    // on DrawMap's message, which has no line end of its own.
    EXPECT_EQ(text, "\tFatal Error (WriteScript for DBMAP):  exec:> ZelDbeScript @ZelTemporary  /d/r /d/o &\n"
                    "\tFatal Error (WriteScript for DBMAP):  ");
    EXPECT_TRUE(rec.lines.empty());
}
