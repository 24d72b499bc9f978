// The new-project dialog: the project file name rules, the rows revealed in
// order, the database names shown and kept, and the OK check; the nested file
// selection dialogs are driven by the toolkit's test driver.
#include <gtest/gtest.h>

#include <ravlin/gui/RvDbNameModalDialog.h>

#include <vkit/vkit_test.h>

#include "DialogTestSupport.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace {

class NewProjectDialog : public TempTreeTest {
protected:
    // A file selection script that types the name and presses OK.
    static void pick(Harness &h, const std::string &title, const std::string &name)
    {
        // The script runs after pick has returned, so title and name are captured by value;
        // references would be dangling by then. Scripts are used in the order in which dialogs
        // open, so the calls of pick must follow the order of the button presses.
        h.onDialog([title, name](DialogDriver &fs) {
            EXPECT_EQ(fs.message(), title);
            fs.type(103, name);
            fs.press(M_OK);
        });
    }
    // s must not be longer than n: the unsigned difference would wrap round and append would
    // throw. For "model.rvl" and 20 it adds 11 blanks.
    static std::string pad(std::string s, std::size_t n) { return s.append(n - s.size(), ' '); }
};

} // namespace

TEST_F(NewProjectDialog, ProjectNameGetsRvlExtension)
{
    const struct {
        // Only what follows the last dot is replaced, so "a.b.c" gives "a.b.rvl"; a name without a
        // dot gets the extension added.
        const char *typed, *file;
    } cases[] = {{"model", "model.rvl"}, {"old.dat", "old.rvl"}, {"a.b.c", "a.b.rvl"}, {"p.rvl", "p.rvl"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Harness h;
        RvDbNameModalDialog d(nullptr, "Kelvo V App   New Project");
        h.onDialog([&](DialogDriver &dd) {
            EXPECT_TRUE(dd.isHidden(501));
            // Opens the file selection inside this script, so the second script registered below
            // runs to its end before the next line does.
            dd.press(100);
            EXPECT_EQ(dd.text(500), pad(c.file, 20));
            EXPECT_FALSE(dd.isHidden(501));
            EXPECT_FALSE(dd.isHidden(110));
            EXPECT_TRUE(dd.isSensitive(1002));
            // Each name reveals only the row after it: the project name shows 501, and 502 waits
            // for the wfdisc name.
            EXPECT_TRUE(dd.isHidden(502));
            dd.press(M_Cancel);
        });
        h.onDialog([&](DialogDriver &fs) {
            EXPECT_EQ(fs.message(), "Enter Project Name.");
            EXPECT_EQ(fs.value(107), 1);  // "*.rvl"
            fs.type(103, c.typed);
            fs.press(M_OK);
        });
        EXPECT_FALSE(d.RvAction("Define Project Directory:"));
        // The name is stored as soon as it is chosen, so it is there even though the dialog was
        // cancelled.
        EXPECT_EQ(std::string(d.ProjectFile), root_ + "/" + c.file);
    }
}

TEST_F(NewProjectDialog, ExistingProjectAnsweredNoChangesNothing)
{
    touch("p.rvl");
    Harness h;
    // The answer 0 means no and must be set before the question comes up.
    h.answerYN(0);
    RvDbNameModalDialog d(nullptr, "New");
    h.onDialog([&](DialogDriver &dd) {
        dd.press(100);
        EXPECT_TRUE(dd.isHidden(501));
        EXPECT_EQ(dd.text(500), std::string(20, ' '));
        dd.press(M_Cancel);
    });
    // The file on disk is p.rvl and the typed name is p.dat, so the question shows that the
    // extension is replaced before the check for an existing file.
    pick(h, "Enter Project Name.", "p.dat");
    EXPECT_FALSE(d.RvAction("Define Project Directory:"));
    EXPECT_EQ(h.questions(),
              (std::vector<std::string>{"File '" + root_ + "/p.rvl' already exists. Do you want to replace it?"}));
    EXPECT_STREQ(d.ProjectFile, "");
}

// The whole road: project, wfdisc, root and origin chosen in order; the
// fields keep the full paths, the dialog shows the base names.
TEST_F(NewProjectDialog, AllFourNamesAndOk)
{
    // "noext" has no extension, which covers a database name that has nothing to cut off when it
    // is shown.
    for (const char *f : {"ev.wfdisc", "ev.site", "ev.origin", "noext"})
        touch(f);
    Harness h;
    RvDbNameModalDialog d(nullptr, "Kelvo V App   New Project");
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(dd.message(), "Define Project Directory:");
        dd.press(100);
        dd.press(110);
        EXPECT_EQ(dd.text(501), pad("ev", 60));
        EXPECT_FALSE(dd.isHidden(502));
        EXPECT_TRUE(dd.isHidden(503));
        // OK with names missing gives a notice and leaves the dialog open, so the script can go on
        // with the last two names.
        dd.press(M_OK);  // two of four names
        EXPECT_TRUE(dd.isOpen());
        dd.press(120);
        EXPECT_FALSE(dd.isHidden(503));
        dd.press(130);
        EXPECT_EQ(dd.text(503), pad("noext", 60));
        // This opens a fifth file selection, which the script registered last cancels.
        dd.press(130);  // cancelled: the name stays
        EXPECT_TRUE(dd.screenshot(RAVLIN_SCREENSHOT_DIR "/NewProjectDialog.png"));
        dd.press(M_OK);
        EXPECT_FALSE(dd.isOpen());
    });
    pick(h, "Enter Project Name.", "model");
    pick(h, "Input WfDisc  File", "ev.wfdisc");
    pick(h, "Input one of RootDb Files", "ev.site");
    pick(h, "Input Origin File", "noext");
    h.onDialog([](DialogDriver &fs) {
        // The list offers only files ending in ".origin", yet "noext" was accepted a moment before
        // because it was typed.
        EXPECT_EQ(fs.items(108), (std::vector<std::string>{"ev.origin"}));
        fs.press(M_Cancel);
    });
    EXPECT_TRUE(d.RvAction("Define Project Directory:"));
    for (const auto &o : h.overlaps(d))
        ADD_FAILURE() << "controls " << o.first << " and " << o.second << " overlap";
    EXPECT_EQ(std::string(d.ProjectFile), root_ + "/model.rvl");
    EXPECT_EQ(std::string(d.WfDiscDb), root_ + "/ev.wfdisc");
    EXPECT_EQ(std::string(d.RootDb), root_ + "/ev.site");
    EXPECT_EQ(std::string(d.OriginDb), root_ + "/noext");
    std::vector<std::string> notices;
    for (const auto &n : h.notices())
        notices.push_back(n.second);
    // The order follows the script: each database choice reports its full path, the early OK comes
    // after the first of them, and the cancelled selection is last. Choosing the project file
    // gives no notice.
    EXPECT_EQ(notices, (std::vector<std::string>{root_ + "/ev.wfdisc", "Input File Db Names is not compleet.",
                                                 root_ + "/ev.site", root_ + "/noext", "No file name input."}));
}
