// The stations and models dialog: pairing, the source model, the OK checks
// and the 3SMAC generation through stub tools on PATH (form_eos records its
// call, 3sma2mod also writes "<name>.mod" for every requested name).
#include <gtest/gtest.h>

#include <ravlin/gui/RavlinModalDialog.h>
#include <ravlin/record.h>

#include <vkit/vkit_test.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"

using ravtest::fileExists;
using ravtest::readFile;
using ravtest::ScopedEnv;
using ravtest::TempDir;
using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace {

struct Station {
    const char *name;
    float lat, lon;
};

// A record table with one record per station of an event at 10 N 20 E.
std::unique_ptr<CDbeSeis> Database(const std::vector<Station> &stations)
{
    // The three names are only labels for the table; no test here puts files at these paths.
    auto db = std::make_unique<CDbeSeis>("/d/w.wfdisc", "/d/r.site", "/d/o.origin");
    set_sei *s = db->Sei();
    s->sei = new SeiRecord *[stations.size()];
    for (std::size_t i = 0; i < stations.size(); ++i) {
        s->sei[i] = new SeiRecord();
        // strcpy does not check the length, so a station name with its terminating zero has to fit
        // in sta; the tests use names of four letters.
        std::strcpy(s->sei[i]->sta, stations[i].name);
        s->sei[i]->st_lat = stations[i].lat;
        s->sei[i]->st_lon = stations[i].lon;
        // Every record carries the same event. ThreeSmacGeneration relies on these two numbers:
        // they come back as the coordinates of the "000@" entry in list_sta.
        s->sei[i]->ev_lat = 10.0f;
        s->sei[i]->ev_lon = 20.0f;
    }
    s->nsei = int(stations.size());
    return db;
}

// Gives an empty string when getcwd fails, for instance when the path does not fit in the buffer.
// Tests that reach the 3SMAC button keep the result, because the dialog changes the current
// directory of the whole test process.
std::string cwd()
{
    char buf[4096];
    return getcwd(buf, sizeof buf) ? buf : "";
}

// Owns the texts handed to one dialog.
struct Fixture {
    // load hands out raw pointers into these strings. Each test therefore declares its Fixture
    // before the dialog, so that it is destroyed after it, and leaves the lists alone once load
    // has run.
    std::vector<std::string> modSta, sta, mod;
    // The dialog also writes here: a source model chosen with button 310 is read back from this
    // buffer after the dialog has closed.
    char source[32] = "";
    std::unique_ptr<CDbeSeis> db;
    std::string workDir;

    // The pointers lead into the strings of v itself, so they hold only until v or one of its
    // strings is changed. Taking v by non-const reference is what allows the writable char
    // pointers the setters want.
    static std::vector<char *> ptrs(std::vector<std::string> &v)
    {
        std::vector<char *> p;
        for (std::string &s : v)
            p.push_back(&s[0]);
        return p;
    }
    void load(RavlinModalDialog &d)
    {
        // The pointer arrays are locals and end with load, so the setters have to be finished with
        // the arrays themselves by then; only the texts they point to live on in the fixture.
        auto a = ptrs(modSta), b = ptrs(sta), c = ptrs(mod);
        d.Set_SourceModel(source, sizeof source);
        d.Set_ModStaList(a.data(), int(a.size()));
        d.Set_StaList(b.data(), int(b.size()));
        d.Set_ModList(c.data(), int(c.size()));
        // db is null in the tests that do not reach the 3SMAC controls, and workDir is then the
        // empty string.
        d.Set_Database(db.get());
        d.Set_WorkDir(workDir.c_str());
    }
};

// Names run upwards from S100, so Stations(45) gives S100 to S144. Up to 900 of them have four
// characters and their text order is their number order.
std::vector<std::string> Stations(int n)
{
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i)
        v.push_back("S" + std::to_string(100 + i));
    return v;
}

} // namespace

TEST(ModelsDialog, PairingSortsSelectsAndLayoutHasNoOverlap)
{
    Harness h;
    Fixture f;
    // The lists go in unsorted on purpose: the row numbers used in the script below are those of
    // the sorted lists, where ABC stands before KIEV and iasp91 before prem.
    f.modSta = {"????    KIEV", "????    ABC"};
    f.sta = {"KIEV", "ABC"};
    f.mod = {"prem", "iasp91"};
    std::strcpy(f.source, "prem");
    RavlinModalDialog d(nullptr, "Models");
    f.load(d);
    EXPECT_TRUE(h.overlaps(d).empty());
    // The script is only stored here and runs once RavlinAction has opened the dialog, so it must
    // be registered before that call and must end by closing the dialog.
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(dd.text(130), "prem     ");
        EXPECT_EQ(dd.items(210), (std::vector<std::string>{"????    ABC", "????    KIEV"}));
        dd.select(200, 0);  // iasp91
        dd.select(220, 1);  // KIEV
        EXPECT_EQ(dd.items(210), (std::vector<std::string>{"????      ABC", "iasp91    KIEV"}));
        EXPECT_EQ(dd.value(210), 1);
        // A finished pair clears both selections, so the next pair needs a model and a station
        // selected again.
        EXPECT_EQ(dd.value(200), -1);
        EXPECT_EQ(dd.value(220), -1);
        dd.select(200, 1);  // prem
        dd.select(220, 0);  // ABC
        // The list is sorted anew by its whole text after each pair: "iasp91" comes before "prem",
        // so KIEV moves from row 1 to row 0.
        EXPECT_EQ(dd.items(210), (std::vector<std::string>{"iasp91    KIEV", "prem      ABC"}));
        EXPECT_TRUE(dd.screenshot(RAVLIN_SCREENSHOT_DIR "/ModelsDialog.png"));
        dd.press(M_OK);
    });
    ASSERT_TRUE(d.RavlinAction("The Equivalence Models and Stations Dialog."));
    EXPECT_EQ(d.ModStaList(), (std::vector<std::string>{"iasp91    KIEV", "prem      ABC"}));
    EXPECT_TRUE(h.notices().empty());
}

TEST(ModelsDialog, WithoutUserModelsListsAreInsensitive)
{
    Harness h;
    Fixture f;
    f.modSta = {"????    ABC"};
    f.sta = {"ABC"};
    RavlinModalDialog d(nullptr, "Models");
    f.load(d);
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_FALSE(dd.isSensitive(200));
        EXPECT_FALSE(dd.isSensitive(220));
        // An empty source model is shown as four question marks, filled with blanks to the same
        // nine characters as "prem     ".
        EXPECT_EQ(dd.text(130), "????     ");
        dd.press(M_Cancel);
    });
    EXPECT_FALSE(d.RavlinAction("t"));
}

TEST(ModelsDialog, OkChecks)
{
    struct Case {
        int stations;
        bool unpaired;
        const char *source;
        bool ok;
        const char *notice;  // empty: none
        int beeps;
    } cases[] = {
        {45, false, "prem", true, "", 0},
        {46, false, "prem", false, " Number of Stations > 45\n Edit Record Project List!", 1},
        {3, true, "prem", false, "", 1},
        {3, false, "", false, " Source Model is not defined.", 1},
        {3, false, "?", false, " Source Model is not defined.", 1},
    };
    for (const Case &c : cases) {
        // The trace shows only the number of stations, so the three rows with 3 stations look
        // alike in a failure message.
        SCOPED_TRACE(c.stations);
        Harness h;
        Fixture f;
        for (const std::string &s : Stations(c.stations)) {
            f.sta.push_back(s);
            f.modSta.push_back("prem    " + s);
        }
        // One unpaired station among three is enough for OK to be refused.
        if (c.unpaired)
            f.modSta[0] = "????    " + f.sta[0];
        f.mod = {"prem"};
        std::strcpy(f.source, c.source);
        RavlinModalDialog d(nullptr, "Models");
        f.load(d);
        h.onDialog([&](DialogDriver &dd) {
            dd.press(M_OK);
            // A refused OK leaves the dialog open. The script then has to cancel, or RavlinAction
            // would not return.
            EXPECT_EQ(dd.isOpen(), !c.ok);
            if (dd.isOpen()) {
                if (std::string(c.notice) == " Source Model is not defined.") {
                    // Both "" and "?" count as undefined, and after the refusal both are shown as
                    // the same four question marks.
                    EXPECT_EQ(dd.text(130), "????     ");
                }
                dd.press(M_Cancel);
            }
        });
        EXPECT_EQ(d.RavlinAction("t"), c.ok);
        EXPECT_EQ(h.beeps(), c.beeps);
        if (*c.notice) {
            ASSERT_EQ(h.notices().size(), 1u);
            EXPECT_EQ(h.notices()[0].second, c.notice);
        } else {
            EXPECT_TRUE(h.notices().empty());
        }
    }
}

TEST(ModelsDialog, SourceFromListStaysAfterCancelWhichRestoresPairs)
{
    Harness h;
    Fixture f;
    f.modSta = {"????    ABC"};
    f.sta = {"ABC"};
    f.mod = {"iasp91", "prem"};
    RavlinModalDialog d(nullptr, "Models");
    f.load(d);
    h.onDialog([&](DialogDriver &dd) {
        // This press changes nothing but gives the one notice checked at the end of the test.
        dd.press(310);  // nothing selected
        dd.select(200, 1);
        // Taking prem as the source model leaves it selected in list 200, so selecting the station
        // alone completes the pair below.
        dd.press(310);
        EXPECT_EQ(dd.text(130), "prem     ");
        dd.select(220, 0);
        EXPECT_EQ(dd.items(210), (std::vector<std::string>{"prem    ABC"}));
        dd.press(M_Cancel);
    });
    EXPECT_FALSE(d.RavlinAction("t"));
    // Cancel treats the two results differently: the source model was written to the caller's
    // buffer when 310 was pressed and stays, while the pairs go back to those given to load.
    EXPECT_STREQ(f.source, "prem");
    EXPECT_EQ(d.ModStaList(), (std::vector<std::string>{"????    ABC"}));
    ASSERT_EQ(h.notices().size(), 1u);
    EXPECT_EQ(h.notices()[0].second, "Select Source Model from Model List!");
}

// The whole generation with the stub tools: an awkward ZEL path, a station
// at the pole, the files left behind, the second run that has nothing to do.
TEST(ModelsDialog, ThreeSmacGeneration)
{
    Harness h;
    TempDir work, zel;
    // The blank, the quote and the dollar sign would each break a shell command that used the path
    // without proper quoting.
    const std::string zelRoot = zel.file("z el'$x");
    ASSERT_EQ(mkdir(zelRoot.c_str(), 0777), 0);
    ASSERT_EQ(mkdir((zelRoot + "/3smac").c_str(), 0777), 0);
    FILE *prm = std::fopen((zelRoot + "/3smac/prm4smac").c_str(), "w");
    ASSERT_NE(prm, nullptr);
    std::fputs("parameters\n", prm);
    std::fclose(prm);
    ScopedEnv zelEnv("ZEL", zelRoot);
    ScopedEnv log("STUB_LOG", work.file("stub.log"));
    // The dialog leaves the process in the work directory, which is temporary, so the starting
    // directory is kept here and restored at the end.
    const std::string before = cwd();
    Fixture f;
    f.workDir = work.path();
    f.sta = {"POLE", "KIEV"};
    f.modSta = {"????    POLE", "????    KIEV"};
    f.db = Database({{"KIEV", 50.45f, 30.52f}, {"POLE", 90.0f, 0.0f}});
    // This is a global that outlives a dialog, so it is cleared first; the 1 expected later must
    // then come from this run.
    indCalculate3SmacModel = 0;
    RavlinModalDialog d(nullptr, "Models");
    f.load(d);
    h.onDialog([&](DialogDriver &dd) {
        // Button 300 computes the models and pairs every station with 3Smac. The files it makes
        // remain although the dialog is cancelled afterwards.
        dd.press(300);
        EXPECT_EQ(dd.items(210), (std::vector<std::string>{"3Smac   KIEV", "3Smac   POLE"}));
        dd.press(M_Cancel);
    });
    d.RavlinAction("t");
    EXPECT_TRUE(h.notices().empty());
    EXPECT_EQ(cwd(), work.path());
    EXPECT_EQ(indCalculate3SmacModel, 1);
    const std::string models = work.file("MODELS");
    // The "@" marks the generated files: one per station, and 000@.mod for the source at the
    // event's coordinates.
    for (const char *m : {"KIEV@.mod", "POLE@.mod", "000@.mod"})
        EXPECT_TRUE(fileExists(models + "/" + m)) << m;
    // These two are only input for the tools and are gone once the models have been made.
    for (const char *gone : {"prm4smac", "list_sta"})
        EXPECT_FALSE(fileExists(models + "/" + gone)) << gone;

    // form_eos then 3sma2mod, prm4smac copied from the quoted ZEL path, and
    // list_sta: name line then coordinates, the pole moved to 89.9999.
    std::string text = readFile(work.file("stub.log"));
    char name[3][16];
    float lat[3], lon[3];
    // White space in the format also matches the line breaks of the log, and %15s leaves room for
    // the terminating zero in 16 bytes. The result 9 means that three names and six coordinates
    // were all read.
    ASSERT_EQ(std::sscanf(text.c_str(), "form_eos 3sma2mod prm4smac present %15s %f %f %15s %f %f %15s %f %f",
                          name[0], &lat[0], &lon[0], name[1], &lat[1], &lon[1], name[2], &lat[2], &lon[2]),
              9) << text;
    EXPECT_STREQ(name[0], "KIEV@");
    EXPECT_NEAR(lat[0], 50.45, 1e-5);
    EXPECT_STREQ(name[1], "POLE@");
    EXPECT_NEAR(lat[1], 89.9999, 1e-5);
    EXPECT_STREQ(name[2], "000@");
    EXPECT_NEAR(lat[2], 10.0, 1e-6);
    EXPECT_NEAR(lon[2], 20.0, 1e-6);
    EXPECT_NE(text.find("POLE@\n    89.999901      0.000000\n"), std::string::npos) << "%13.6f";
    EXPECT_NE(text.find("000@\n  10.000000   20.000000\n"), std::string::npos) << "%11.6f";

    // Second run: every model present, nothing written, nothing run.
    RavlinModalDialog d2(nullptr, "Models");
    f.load(d2);
    h.onDialog([&](DialogDriver &dd) {
        dd.press(300);
        EXPECT_EQ(dd.items(210), (std::vector<std::string>{"3Smac   KIEV", "3Smac   POLE"}));
        // After 610 is pressed, 310 takes 3Smac as the source, where it would otherwise ask for a
        // selection in the model list.
        dd.press(610);
        dd.press(310);  // 3Smac source: 000@.mod exists, no tool
        EXPECT_EQ(dd.text(130), "3Smac    ");
        dd.press(M_OK);
    });
    EXPECT_TRUE(d2.RavlinAction("t"));
    // form_eos records each call in this log, so an unchanged log shows that the tools were not
    // started again.
    EXPECT_EQ(readFile(work.file("stub.log")), text);
    EXPECT_FALSE(fileExists(models + "/list_sta"));
    EXPECT_STREQ(f.source, "3Smac");
    ASSERT_EQ(chdir(before.c_str()), 0);
}

// A 3SMAC source model 000@.mod that is a FIFO, a link to /dev/zero or a
// link to a FIFO is refused at once with what it is: neither taken as
// computed nor generated over.  Each dialog runs in a child as the ordinary
// user, ended after a few seconds so that a dialog that blocks fails the
// test.
TEST(ModelsDialog, ThreeSmacSourceModelThatIsNoRegularFileIsRefused)
{
    for (ravtest::NotRegular kind : ravtest::kNotRegularFiles) {
        SCOPED_TRACE(ravtest::notRegularName(kind));
        TempDir work;
        const std::string models = work.file("MODELS");
        ASSERT_EQ(mkdir(models.c_str(), 0777), 0);
        // The child gives up its special rights, so it could not work in these directories unless
        // they belonged to the ordinary user.
        ravtest::handToOrdinaryUser(work.path());
        ravtest::handToOrdinaryUser(models);
        ravtest::makeNotRegular(kind, models + "/000@.mod");
        ScopedEnv log("STUB_LOG", work.file("stub.log"));
        // The child is a separate process, so its findings come back only through the report text
        // and the exit status; the expectations are checked in the parent.
        const ravtest::ChildRun run = ravtest::runInChild(
            [&](std::string &report) {
                Harness h;
                Fixture f;
                f.workDir = work.path();
                f.sta = {"KIEV"};
                f.modSta = {"????    KIEV"};
                f.db = Database({{"KIEV", 50.45f, 30.52f}});
                RavlinModalDialog d(nullptr, "Models");
                f.load(d);
                h.onDialog([&](DialogDriver &dd) {
                    dd.press(610);
                    dd.press(310);
                    // The source text comes first and each notice follows, all closed by "|". The
                    // parent can so tell a source "3Smac    |" from words inside a notice.
                    report = dd.text(130) + "|";
                    dd.press(M_Cancel);
                });
                d.RavlinAction("t");
                for (const auto &n : h.notices())
                    report += n.second + "|";
                return 0;
            },
            10, true);
        EXPECT_EQ(run.status, 0) << "the dialog did not return: " << run.report;
        // The child is ended after 10 seconds, so a run of less than 5 was not cut short by that
        // limit.
        EXPECT_LT(run.seconds, 5.0);
        EXPECT_NE(run.report.find("|Error: Read_Model: Cannot open file \n '" + models +
                                  "/000@.mod'\n   (not a regular file)|"),
                  std::string::npos)
            << run.report;
        EXPECT_EQ(run.report.find("3Smac    |"), std::string::npos) << run.report;
        EXPECT_FALSE(fileExists(work.file("stub.log"))) << "a 3SMAC tool ran";
    }
}

TEST(ModelsDialog, ThreeSmacWithoutZel)
{
    Harness h;
    TempDir work;
    ScopedEnv zelEnv("ZEL", "", true);
    ScopedEnv log("STUB_LOG", work.file("stub.log"));
    const std::string before = cwd();
    Fixture f;
    f.workDir = work.path();
    f.sta = {"KIEV"};
    f.modSta = {"????    KIEV"};
    f.db = Database({{"KIEV", 50.45f, 30.52f}});
    RavlinModalDialog d(nullptr, "Models");
    f.load(d);
    h.onDialog([&](DialogDriver &dd) {
        dd.press(300);
        dd.press(M_Cancel);
    });
    d.RavlinAction("t");
    ASSERT_EQ(h.notices().size(), 1u);
    // The notice is compared character by character, so a change of wording in the dialog has to
    // be made here as well.
    EXPECT_EQ(h.notices()[0].second, "ZEL Eviroment variable not define\nPossible ZEL Package was not installed");
    EXPECT_FALSE(fileExists(work.file("stub.log")));
    // The dialog has moved to the work directory even though nothing was generated, so this test
    // too has to go back.
    EXPECT_EQ(cwd(), work.path());
    ASSERT_EQ(chdir(before.c_str()), 0);
}
