/*
 * Runs the preparation of polarity.ori in a throw-away directory tree and compares the files,
 * return code, message and stderr text it leaves. The fixture builds the tree, enters KEL_VO and
 * fills the context, with a fake take-off routine that notes how it was called; run() then starts
 * the preparation. The data goes from POLAR/bulletin, POLAR/polarity.sup or both into
 * POLAR/polarity.ori, with progress in POLAR/bulletin.protocol. The current directory is shared
 * state: the preparation reaches POLAR through relative paths and a bulletin run ends in WORK, so
 * a test that runs twice must go back to KEL_VO first.
 */
#include <ravlin/polarity/PolarityPreparation.h>

#include "FixtureBulletin.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using polarity::PolarityContext;
using ravtest::readFile;
using ravtest::StderrCapture;
using ravtest::TempDir;
using ravtest::writeFile;

namespace {

// The two paths as the protocol prints them. They lead to WORK/POLAR only from a directory two
// levels below WORK, which is why the fixture enters NAME.RVL/KEL_VO.
const std::string kJob = "'../../POLAR/bulletin' -> '../../POLAR/polarity.ori'";

// Polarity lines of the fixture with the fake's take-off of half the
// distance.
const std::string kFixtureLines = " 45.300  10.000  1.0\n"
                                  "120.700  25.000 -1.0\n"
                                  "310.200  44.500  1.0\n";

// The spacing and the number of decimals differ between the two lines on purpose of comparison: a
// copy that parsed and reformatted them would not match.
const std::string kSupplementary = "12.5 33 1\n  200.0   120.25  -1.0\n";

// WORK/POLAR beside WORK/NAME.RVL/KEL_VO (the current directory) and a
// table directory WORK/tables holding the three table files.
class polarity_Preparation : public ::testing::Test {
protected:
    void SetUp() override { makeTree(tmp.path()); }

    // Can be called again with another root: it moves work and tables to the new tree, refills the
    // context and enters the new KEL_VO. It does not clear calls or message, so a test that loops
    // over trees has to empty calls itself.
    void makeTree(const std::string &root)
    {
        work = root + "/WORK";
        ravtest::makeDirs(work + "/POLAR");
        ravtest::makeDirs(work + "/NAME.RVL/KEL_VO");
        tables = root + "/tables";
        ravtest::makeDirs(tables);
        // The fake take-off routine reads none of these, but they must exist: the preparation
        // checks the table files itself and fails when one is gone, as the "table file missing"
        // case of Failures shows.
        for (const char *name : {"ak135.hed", "ak135.tbl", "ak135.loc"})
            writeFile(tables + "/" + name, "table\n");
        polarity::SetTableDirectory(tables);
        ASSERT_EQ(chdir((work + "/NAME.RVL/KEL_VO").c_str()), 0);

        context.source = polarity::kSourceBulletin;
        context.velocity = 0.0f;
        context.workingDirectory = work;
        context.haveSourceDepth = true;
        context.sourceDepth = 33.0f;
        // Stands in for the travel-time computation with a result that is easy to check: a
        // distance of 50 gives 25, the second fixture line. It also notes the current directory at
        // the moment of the call, because that can't be seen once the run is over.
        context.takeoff = [this](float &depth, float &distance, float &, float &takeoff, int &error, char *) {
            calls.push_back({depth, ravtest::currentDir()});
            takeoff = distance / 2;
            error = 0;
        };
    }
    // The table directory is set by a free function and not held in the context, so without this
    // reset the next test would start with the directory of this one.
    void TearDown() override { polarity::SetTableDirectory(polarity::kDefaultTableDirectory); }

    std::string polar(const std::string &name) const { return work + "/POLAR/" + name; }
    // Uses the absolute path from polar(), so it works whatever the current directory is, and
    // writes into the tree of the latest makeTree.
    void putBulletin(const std::string &fixture = "polarity/bulletin")
    {
        writeFile(polar("bulletin"), readFile(ravtest::dataPath(fixture)));
    }
    // Stderr is captured for the length of the call, and err holds the text of the latest run
    // alone. The current directory is not restored afterwards.
    int run()
    {
        StderrCapture cap;
        int rc = polarity::OnCreatePolarityData(context, message);
        err = cap.stop();
        return rc;
    }

    // One call of the fake take-off routine: the source depth it was given and the directory it
    // was called in.
    struct Call {
        float depth;
        std::string dir;
    };
    TempDir tmp;
    std::string work, tables;
    PolarityContext context;
    // Grows over all runs of a test until the test clears it.
    std::vector<Call> calls;
    char message[polarity::kPolarityMessageSize] = "";
    std::string err;
};

} // namespace

TEST_F(polarity_Preparation, BulletinSource)
{
    putBulletin();
    EXPECT_EQ(run(), 0) << message;
    // The statistics count five records used, but the eP and ePC ones carry no first motion. That
    // leaves two '+' and one '-', hence three lines here and three take-off calls below.
    EXPECT_EQ(readFile(polar("polarity.ori")), kFixtureLines);
    EXPECT_EQ(readFile(polar("bulletin.protocol")), "Info: Job " + kJob + " started.\n"
                                                    "Info: Epicentre was read.\n"
                                                    "Info: Stations Information was read.\n" +
                                                        kFixtureStatistics + "Info: Job " + kJob + " finished.\n" +
                                                        "Info: Bulletin transformation was completed.\n");
    // Take-off angles are computed inside the table directory, at the
    // source depth of the context.
    ASSERT_EQ(calls.size(), 3u);
    for (const Call &c : calls) {
        EXPECT_EQ(c.depth, 33.0f);
        EXPECT_EQ(c.dir, tables);
    }
    // The run ends in the context's working directory, neither in the table directory it entered
    // for the angles nor in KEL_VO where it began.
    EXPECT_EQ(ravtest::currentDir(), work);
    // Stderr is searched for pieces, not compared whole. Its texts differ a little from the
    // protocol: the job line has two spaces before "started." here and one there.
    for (const char *text : {"Data polarity source is bulletin.\n", "\nInfo: Job '../../POLAR/bulletin' -> "
                                                                     "'../../POLAR/polarity.ori'  started.\n",
                             "Info: Epicentre Information is read.\n", "Info: Stations Information is read.\n",
                             "Info: Bulletin transformation was completed.\n"})
        EXPECT_NE(err.find(text), std::string::npos) << text;
}

TEST_F(polarity_Preparation, SupplementarySourcesAndOtherValues)
{
    // One run: the source number, whether a bulletin is put in place, the text of polarity.sup,
    // the text polarity.ori must hold afterwards, and whether a protocol must exist.
    struct Case {
        int source;
        bool bulletin;
        std::string supplementary;
        std::string expected;
        bool protocol;
    } cases[] = {
        {polarity::kSourceSupplementary, true, kSupplementary, kSupplementary, false},
        // A byte copy: no trailing newline, odd spacing, any sign value.
        {polarity::kSourceSupplementary, false, "1 2 3\n4\t5 0.5", "1 2 3\n4\t5 0.5", false},
        {polarity::kSourceBulletinAndSupplementary, true, kSupplementary, kFixtureLines + kSupplementary, true},
        {polarity::kSourceBulletinAndSupplementary, true, "", kFixtureLines, true},
        // Nothing is touched for an unknown source.
        {3, true, kSupplementary, "previous\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        // The run of the case before may have ended in WORK, from where ../../POLAR would miss the
        // tree.
        ASSERT_EQ(chdir((work + "/NAME.RVL/KEL_VO").c_str()), 0);
        // Removed so that a protocol found after the run was written by this run, and a bulletin
        // by this case.
        std::remove(polar("bulletin.protocol").c_str());
        std::remove(polar("bulletin").c_str());
        // A known starting text tells an untouched file from a rewritten one: source 3 must leave
        // "previous" standing, while the other cases must replace it and not append to it.
        writeFile(polar("polarity.ori"), "previous\n");
        if (c.bulletin)
            putBulletin();
        writeFile(polar("polarity.sup"), c.supplementary);
        context.source = c.source;
        // An unknown source also returns 0, so the return code alone does not show that a result
        // was made.
        EXPECT_EQ(run(), 0) << message;
        EXPECT_EQ(readFile(polar("polarity.ori")), c.expected);
        EXPECT_EQ(ravtest::fileExists(polar("bulletin.protocol")), c.protocol);
    }
}

// A bulletin or a supplementary file that is a FIFO, a link to /dev/zero
// or a link to a FIFO is refused at once with what it is, for each source
// that reads it.  The preparations run as the ordinary user in children
// that are ended after a few seconds.
TEST_F(polarity_Preparation, FileThatIsNoRegularFileIsRefused)
{
    // The child has to create polarity.ori and the protocol as the ordinary user, so that user
    // needs these directories.
    for (const std::string &d : {tmp.path(), work, work + "/POLAR", work + "/NAME.RVL", work + "/NAME.RVL/KEL_VO",
                                 tables})
        ravtest::handToOrdinaryUser(d);
    struct Case {
        int source;
        const char *file;     // in POLAR, made no regular file
        std::string message;  // of the run
        std::string protocol; // a line of bulletin.protocol, or ""
    };
    // Where the reason appears depends on the source. With a bulletin run the message is the
    // general one and the protocol names the file; the supplementary copy alone keeps no protocol,
    // so its message names the file itself.
    const Case cases[] = {
        {polarity::kSourceBulletin, "bulletin", "Fatal Error: Bulletin transformation was not completed.",
         "Fatal Error: The file '../../POLAR/bulletin' was not opened\n   (not a regular file)\n"},
        {polarity::kSourceSupplementary, "polarity.sup",
         "Fatal Error: The file '../../POLAR/polarity.sup' was not opened\n   (not a regular file)", ""},
        {polarity::kSourceBulletinAndSupplementary, "polarity.sup",
         "Fatal Error: Bulletin transformation was not completed.",
         "Fatal Error: The file '" + polar("polarity.sup") + "' was not opened\n   (not a regular file)\n"},
    };
    for (const Case &c : cases)
        for (ravtest::NotRegular kind : ravtest::kNotRegularFiles) {
            SCOPED_TRACE(std::string(c.file) + " for source " + std::to_string(c.source) + ", " +
                         ravtest::notRegularName(kind));
            for (const char *name : {"bulletin", "polarity.sup", "polarity.sup.fifo", "bulletin.fifo",
                                     "bulletin.protocol", "polarity.ori"})
                std::remove(polar(name).c_str());
            // The combined source needs a good bulletin, so that the failure can come from
            // polarity.sup alone. When the bulletin is the file under test it is taken away again
            // to free the name.
            putBulletin();
            if (std::string(c.file) == "bulletin")
                std::remove(polar("bulletin").c_str());
            ravtest::makeNotRegular(kind, polar(c.file));
            context.source = c.source;
            // The child inherits the context set above, but its message and its change of
            // directory stay in its own process. The result therefore comes back through report,
            // as in "1 Fatal Error: ...", and the parent remains in KEL_VO for the next pass
            // without a chdir.
            const ravtest::ChildRun child = ravtest::runInChild(
                [&](std::string &report) {
                    const int rc = run();
                    report = std::to_string(rc) + " " + message;
                    return 0;
                },
                5, true);
            EXPECT_EQ(child.status, 0) << "the preparation did not return";
            // A refusal takes no noticeable time; a run that waited for a writer on the FIFO, or
            // read on through /dev/zero, would not be done this soon.
            EXPECT_LT(child.seconds, 1.0);
            EXPECT_EQ(child.report, "1 " + c.message);
            if (!c.protocol.empty()) {
                EXPECT_NE(readFile(polar("bulletin.protocol")).find(c.protocol), std::string::npos)
                    << readFile(polar("bulletin.protocol"));
            }
        }
}

TEST_F(polarity_Preparation, BulletinWithoutEpicentre)
{
    // No E line: the bulletin alone fails, the supplementary lines still
    // make a result.
    writeFile(polar("bulletin"), "HY20110311 054624.12 38.297N 142.372E 019.7 X\n"
                                 "P ST050iPc      05:52:11.3       50.00 120.7   1.2\n");
    writeFile(polar("polarity.sup"), kSupplementary);
    // Both runs share this beginning: the job is reported as finished even though the epicentre
    // was not found. Only the closing line tells failure from success.
    const std::string head = "Info: Job " + kJob + " started.\n" +
                             "Fatal Error: EndOfFile found when Epicentre read.\n" + "Info: Job " + kJob +
                             " finished.\n";

    context.source = polarity::kSourceBulletin;
    EXPECT_EQ(run(), 1);
    EXPECT_STREQ(message, "Fatal Error: Bulletin transformation was not completed.");
    EXPECT_EQ(readFile(polar("polarity.ori")), "");
    EXPECT_EQ(readFile(polar("bulletin.protocol")),
              head + "Fatal Error: Bulletin transformation was not completed.\n");
    // The run stops at the epicentre, before a take-off angle is asked for.
    EXPECT_TRUE(calls.empty());

    ASSERT_EQ(chdir((work + "/NAME.RVL/KEL_VO").c_str()), 0);
    context.source = polarity::kSourceBulletinAndSupplementary;
    // The same bulletin error no longer fails the run: it returns 0 and the protocol closes with
    // "completed", although the Fatal Error line still stands in it.
    EXPECT_EQ(run(), 0) << message;
    EXPECT_EQ(readFile(polar("polarity.ori")), kSupplementary);
    EXPECT_EQ(readFile(polar("bulletin.protocol")), head + "Info: Bulletin transformation was completed.\n");
}

TEST_F(polarity_Preparation, Failures)
{
    const std::string notCompleted = "Fatal Error: Bulletin transformation was not completed.";
    struct Case {
        const char *name;
        int source;
        // Spoils one thing after the tree and the input files are in place. The lambdas capture by
        // reference, so polar() and tables give the paths of the current case and not those at the
        // time the array was built.
        std::function<void()> arrange;
        std::string message;
        std::string protocolLine; // expected in the protocol ("" = no protocol; @T the table directory)
    } cases[] = {
        {"missing bulletin", 0, [&] { std::remove(polar("bulletin").c_str()); }, notCompleted,
         "Fatal Error: The file '../../POLAR/bulletin' was not opened\n"},
        {"output cannot be written", 0,
         [&] {
             std::remove(polar("polarity.ori").c_str());
             ravtest::makeDirs(polar("polarity.ori"));
         },
         notCompleted, "Fatal Error: The file '../../POLAR/polarity.ori' was not opened\n"},
        {"protocol cannot be written", 0, [&] { ravtest::makeDirs(polar("bulletin.protocol")); },
         "Fatal Error: The protocol file '../../POLAR/bulletin.protocol' was not opened", ""},
        {"supplementary file missing", 2, [&] { std::remove(polar("polarity.sup").c_str()); }, notCompleted,
         "Info: Job " + kJob + " finished.\n" + notCompleted + "\n"},
        {"table directory missing", 0, [&] { polarity::SetTableDirectory(tables + "/none"); }, notCompleted,
         "Fatal Error: The travel-time table directory '@T/none' cannot be entered\n"},
        {"table file missing", 0, [&] { std::remove((tables + "/ak135.loc").c_str()); }, notCompleted,
         "Fatal Error: The travel-time table '@T/ak135.loc' is not readable\n"},
        {"empty record table", 0, [&] { context.haveSourceDepth = false; },
         "Fatal Error: No records, the source depth is not known.", ""},
        {"supplementary copy without file", 1, [&] { std::remove(polar("polarity.sup").c_str()); },
         "Fatal Error: The file '../../POLAR/polarity.sup' was not opened", ""},
    };
    // Numbers the trees case1, case2 and so on in the order of the array; the check after the loop
    // depends on it.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case keeps the damage of one from reaching the next. It also
        // restores haveSourceDepth, the table directory and the current directory.
        makeTree(tmp.file("case" + std::to_string(++n)));
        putBulletin();
        writeFile(polar("polarity.sup"), kSupplementary);
        writeFile(polar("polarity.ori"), "stale\n");
        c.arrange();
        context.source = c.source;
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(std::string(message), c.message);
        // In the "protocol cannot be written" case the name exists, but as the directory that
        // arrange made. Only a protocol that is no directory counts as written.
        if (c.protocolLine.empty()) {
            EXPECT_FALSE(ravtest::fileExists(polar("bulletin.protocol")) &&
                         !ravtest::isDir(polar("bulletin.protocol")));
        } else {
            // The array was built while tables still named the tree of SetUp, so the directory is
            // filled in here: '@T/none' becomes the path of this case's tables followed by /none.
            std::string line = c.protocolLine;
            if (line.find("@T") != std::string::npos)
                line.replace(line.find("@T"), 2, tables);
            const std::string protocol = readFile(polar("bulletin.protocol"));
            EXPECT_NE(protocol.find(line), std::string::npos) << protocol;
            EXPECT_NE(protocol.find(notCompleted + "\n"), std::string::npos) << protocol;
        }
        // With polarity.sup missing, the bulletin part has already asked for its angles when the
        // run fails. The other cases must fail before the first take-off call.
        EXPECT_TRUE(calls.empty() || std::string(c.name) == "supplementary file missing");
        calls.clear();
        polarity::SetTableDirectory(tables);
    }
    // The table directory is never created.
    EXPECT_FALSE(ravtest::isDir(tmp.file("case5/tables/none")));
}

// With the generated ak135 tables and no velocity given, the fixture's
// three first motions get the take-off angles of the earliest P rays.
TEST_F(polarity_Preparation, BulletinWithTheTravelTimeTables)
{
    // Overwrites the dummy tables of makeTree, which the real routine set below could not use.
    for (const char *name : {"ak135.hed", "ak135.tbl", "ak135.loc"})
        writeFile(tables + "/" + name, readFile(std::string(AK135_TABLES) + "/" + name));
    context.takeoff = polarity::DefaultTakeoffRoutine();
    context.velocity = 0.0f;
    context.sourceDepth = 33.0f;
    putBulletin();
    ASSERT_EQ(run(), 0) << message;

    std::vector<std::vector<double>> lines;
    // Each line must give three numbers. ASSERT ends the test at the first that does not, before
    // its unset values are used.
    for (const std::string &line : ravtest::readLines(polar("polarity.ori"))) {
        std::istringstream ls(line);
        double azimuth, takeoff, sign;
        ASSERT_TRUE(static_cast<bool>(ls >> azimuth >> takeoff >> sign)) << line;
        lines.push_back({azimuth, takeoff, sign});
    }
    ASSERT_EQ(lines.size(), 3u);
    const double azimuths[3] = {45.3, 120.7, 310.2}, signs[3] = {1.0, -1.0, 1.0};
    // The numbers are read back from decimal text, so 45.300 gives the same double as 45.3 and can
    // be compared closely.
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(lines[i][0], azimuths[i]);
        EXPECT_DOUBLE_EQ(lines[i][2], signs[i]);
    }
    // 20 degrees lies past the upper-mantle triplications, steeper than 50.
    EXPECT_GT(lines[0][1], 30.0);
    EXPECT_LT(lines[0][1], 50.0);
    // The fixture's distances are 20, 50 and 89 degrees, twice the angles in kFixtureLines. The
    // take-off angle falls as the distance grows: between 30 and 50, then about 26.5, then about
    // 16.
    EXPECT_NEAR(lines[1][1], 26.5, 0.5);
    EXPECT_NEAR(lines[2][1], 16.0, 0.5);
}

// A working directory that cannot be entered again, with a path longer than
// the message buffer: the message is cut to the buffer, nothing beyond it
// is written.
TEST_F(polarity_Preparation, LongWorkingDirectoryMessageIsCut)
{
    putBulletin();
    // A regular file in the middle of the path makes it impossible to enter or create the
    // directory, whatever rights the test runs with.
    writeFile(work + "/plain", "x\n");
    const std::string gone = work + "/plain/" + std::string(400, 'd');
    context.workingDirectory = gone;
    // Both members are char arrays, so guard starts right behind text and a write past the end of
    // the message lands in it.
    struct {
        char text[polarity::kPolarityMessageSize];
        char guard[2048];
    } buffer;
    std::fill(std::begin(buffer.guard), std::end(buffer.guard), '#');
    FILE *protocol = std::tmpfile();
    ASSERT_NE(protocol, nullptr);
    StderrCapture cap;
    // Called directly and not through run(), so that the message goes to the guarded buffer. The
    // file paths are absolute here.
    EXPECT_EQ(polarity::TransformFunction(context, protocol, polar("bulletin").c_str(),
                                          polar("polarity.ori").c_str(), 33.0f, buffer.text),
              1);
    cap.stop();
    std::fclose(protocol);
    // One byte of the buffer is kept for the terminating null, so the text is cut to
    // kPolarityMessageSize - 1 characters.
    EXPECT_EQ(std::string(buffer.text),
              ("System Error: Cannot create directory\n   " + gone).substr(0, polarity::kPolarityMessageSize - 1));
    // The guard has no terminating null; giving its length compares all 2048 bytes.
    EXPECT_EQ(std::string(buffer.guard, sizeof buffer.guard), std::string(sizeof buffer.guard, '#'));
}
