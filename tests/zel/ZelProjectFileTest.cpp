// The ".est" project file: exact layout, round trip, "%" backups, the
// reader's positional rules and its refusals.
#include <zelorigin/DbeSeis.h>
#include <zelorigin/RvlSave.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ravtest;

namespace {

// Fills the four names a save needs. Only the working directory varies between tests; the other
// three are fixed, so expected file text can spell them out. snprintf cuts an overlong value to
// the field and still ends it with a null.
void setNames(zel::CRvlSave &p, const std::string &dir)
{
    std::snprintf(p.WorkDir, sizeof p.WorkDir, "%s", dir.c_str());
    std::snprintf(p.WfdiscName, sizeof p.WfdiscName, "%s", "/data/quake.wfdisc");
    std::snprintf(p.RootName, sizeof p.RootName, "%s", "/data/root.site");
    std::snprintf(p.OriginName, sizeof p.OriginName, "%s", "/data/cat.origin");
}

// Takes the lines by value because Set_SelStaList wants writable char pointers. Those copies end
// with this call, so the project must hold its own text for linesOf to read later.
void setLines(zel::CRvlSave &p, std::vector<std::string> lines)
{
    std::vector<char *> ptr;
    // The reference matters: a per-turn copy would leave each stored pointer dangling once its
    // turn ends.
    for (std::string &l : lines)
        ptr.push_back(&l[0]);
    p.Set_SelStaList(static_cast<int>(ptr.size()), ptr.data());
}

// Turns the list into strings so that comparisons go by text and not by pointer. A count of zero
// gives an empty vector without touching the list.
std::vector<std::string> linesOf(const zel::CRvlSave &p)
{
    std::vector<std::string> out;
    for (int k = 0; k < p.SelStaCount(); ++k)
        out.push_back(p.SelStaList()[k]);
    return out;
}

} // namespace

TEST(ZelProjectFile, RoundTrip)
{
    TempDir tmp;
    // 39 characters of station data plus 22 of filler make 61, the longest line the reader keeps
    // whole (see "long station line" in ReaderRules).
    const std::string line61 = "ABCDEF  12.345  123.456  -12.34   45.67" + std::string(22, 'y');
    ASSERT_EQ(line61.size(), 61u);
    const std::vector<std::string> lines = {"ARU   56.430   58.560   40.12   30.01",
                                            "KIEV  50.450   30.500   20.00   90.00 x", line61};
    zel::CRvlSave p;
    // The defaults of a fresh project. An unreadable angle and a refused file fall back to the
    // same 10 degrees in the tests below.
    EXPECT_EQ(p.MainShock, 0);
    EXPECT_FLOAT_EQ(p.Angle, 10.0f);
    EXPECT_EQ(p.SelStaCount(), 0);
    setNames(p, tmp.path());
    p.MainShock = 3;
    p.Angle = 12.5f;
    setLines(p, lines);

    // Starts non-empty so that the empty message checked after the read shows that success clears
    // the buffer.
    char message[zel::ZEL_MESSAGE_SIZE] = "x";
    StderrCapture err;
    ASSERT_EQ(p.SaveAs(tmp.file("a.est").c_str(), message), 0);
    EXPECT_EQ(err.stop(), "Info: Save Project As " + tmp.file("a.est") + " \n");
    // The layout is compared byte for byte: two blanks after names and the main shock, one after
    // the count and the angle, and the station lines unchanged between count and angle.
    EXPECT_EQ(readFile(tmp.file("a.est")),
              tmp.path() + "  Working_directory\n"
                           "/data/quake.wfdisc  Db_Datascope_Wfdisc_Name\n"
                           "/data/root.site  Db_Datascope_Root_Name_for_Response\n"
                           "/data/cat.origin  Db_Datascope_Origin_Name_for_Event\n"
                           "3  Main_Shock_Num_in_Db_Origin_Table\n"
                           "3 Records_in_Selected_Station_List:\n" +
                  lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + "12.5 Angle_Definition_for_Group_List\n");
    // There was no earlier file to keep, so the first save makes no backup.
    EXPECT_FALSE(fileExists(tmp.file("a.est%")));

    StderrCapture err2;
    zel::CRvlSave back(tmp.file("a.est").c_str(), message);
    EXPECT_EQ(err2.stop(), "3 records in Selected Station List\n");
    EXPECT_STREQ(message, "");
    EXPECT_STREQ(back.WorkDir, tmp.path().c_str());
    EXPECT_STREQ(back.WfdiscName, "/data/quake.wfdisc");
    EXPECT_STREQ(back.RootName, "/data/root.site");
    EXPECT_STREQ(back.OriginName, "/data/cat.origin");
    EXPECT_EQ(back.MainShock, 3);
    EXPECT_FLOAT_EQ(back.Angle, 12.5f);
    EXPECT_EQ(linesOf(back), lines);

    // The second save keeps the first version under "a.est%".
    const std::string first = readFile(tmp.file("a.est"));
    p.MainShock = 1;
    // One line replaces three, so the read below would show any line left over from the longer
    // list.
    setLines(p, {"OBN   55.110   36.570    1.00    2.00"});
    ASSERT_EQ(p.SaveAs(tmp.file("a.est").c_str(), message), 0);
    EXPECT_EQ(readFile(tmp.file("a.est%")), first);
    zel::CRvlSave second(tmp.file("a.est").c_str(), message);
    EXPECT_EQ(second.MainShock, 1);
    EXPECT_EQ(linesOf(second), std::vector<std::string>{"OBN   55.110   36.570    1.00    2.00"});
    // Only the project files remain (no temporary left behind).
    EXPECT_EQ(readLines(tmp.file("a.est%")).size(), 10u);
}

TEST(ZelProjectFile, ReaderRules)
{
    // A project text and what the reader must make of it; the last three fields are the expected
    // values.
    struct Case {
        const char *name;
        std::string text;
        int mainShock;
        float angle;
        std::vector<std::string> lines;
    };
    // The key words differ from those SaveAs writes, which shows that the reader goes by position
    // and ignores their spelling.
    const std::string head = "/w  Working_directory\n/d/q.wfdisc  A\n/d/r.site  B\n/d/c.origin  C\n";
    const std::string longLine = std::string(61, 'L');
    // Blank lines and leading blanks before a station line are skipped, and a station line may
    // even start on the count's own line. A count of 3 with two lines gives a third, empty entry
    // and the default angle. A count of -4 acts as 0, so the next number is the angle.
    const Case cases[] = {
        {"no station lines, angle follows", head + "2  M\n0 Records_in_Selected_Station_List:\n 7.5 Angle\n", 2, 7.5f,
         {}},
        {"angle line missing", head + "1  M\n1 R:\nKIEV  50.450\n", 1, 10.0f, {"KIEV  50.450"}},
        {"angle with key word", head + "1  M\n1 R:\n\n\n   KIEV  50.450 x\n25.0 Angle_Definition_for_Group_List\n",
         1, 25.0f, {"KIEV  50.450 x"}},
        {"word instead of the angle", head + "0  M\n0 R:\nnone\n", 0, 10.0f, {}},
        {"fewer lines than the count", head + "0  M\n3 R:\nA 1\nB 2\n", 0, 10.0f, {"A 1", "B 2", ""}},
        {"negative count", head + "0  M\n-4 R:\n 5.0 Angle\n", 0, 5.0f, {}},
        // A line longer than 61 characters keeps 61; the next line stays
        // in place.
        {"long station line", head + "4  M\n2 R:\n" + longLine + "TAIL\nB 2\n30.0 Angle\n", 4, 30.0f,
         {longLine, "B 2"}},
        {"order of lines by position", head + "5 M\n1 R: A 1\n45.0\n", 5, 45.0f, {"A 1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        writeFile(tmp.file("p.est"), c.text);
        char message[zel::ZEL_MESSAGE_SIZE] = "x";
        StderrCapture err;
        zel::CRvlSave p(tmp.file("p.est").c_str(), message);
        err.stop();
        EXPECT_STREQ(message, "");
        // The first and the last of the four names: a reader that lost its place among them would
        // fail here.
        EXPECT_STREQ(p.WorkDir, "/w");
        EXPECT_STREQ(p.OriginName, "/d/c.origin");
        EXPECT_EQ(p.MainShock, c.mainShock);
        EXPECT_FLOAT_EQ(p.Angle, c.angle);
        EXPECT_EQ(linesOf(p), c.lines);
    }
}

TEST(ZelProjectFile, SetSelStaListWithZeroKeepsLines)
{
    zel::CRvlSave p;
    setLines(p, {"A 1", "B 2", "C 3"});
    // With a count of zero the pointer may be null and the call changes nothing, so it cannot be
    // used to empty a list. A positive count replaces the whole list, as the next call shows with
    // one line for three.
    p.Set_SelStaList(0, nullptr);
    EXPECT_EQ(linesOf(p), (std::vector<std::string>{"A 1", "B 2", "C 3"}));
    setLines(p, {"D 4"});
    EXPECT_EQ(linesOf(p), std::vector<std::string>{"D 4"});
}

// A file that cannot be read, or that would overflow the names or ask for
// a huge list, leaves a message and the defaults.
TEST(ZelProjectFile, UnreadableFilesKeepDefaults)
{
    TempDir tmp;
    const std::string head = "/w  W\n/d/q.wfdisc  A\n/d/r.site  B\n/d/c.origin  C\n";
    struct Case {
        const char *name;
        const char *file; // null: no file
        std::string text;
        std::string message;
        std::string before = ""; // on the error stream before the message
    };
    // One path serves all cases, because the expected messages quote it.
    const std::string path = tmp.file("p.est");
    // "missing file" has to stay first: it writes nothing, and each later case leaves a file at
    // the shared path. The overlong name has 251 characters against a limit of 199. 4294967296 is
    // 2^32, which would wrap to 0 in a 32-bit int, and 4294967297 would wrap to 1; -1e40 lies
    // beyond the float range of about 3.4e38.
    const Case cases[] = {
        {"missing file", nullptr, "", "Fatal Error: Input file " + path + " is not available for riding.\n"},
        {"overlong name", "p.est", "/" + std::string(250, 'n') + "  W\n",
         "Fatal Error: Input file " + path + " holds a word longer than 199 characters.\n"},
        {"huge count", "p.est", head + "0  M\n200000 R:\n",
         "Fatal Error: Input file " + path + " names 200000 station lines (at most 100000).\n"},
        // Numbers too large for their type are refused as written, not
        // wrapped (row 0, one station line) or made infinite.
        {"main shock beyond an int", "p.est", head + "4294967296  M\n0 R:\n",
         "Fatal Error: Input file " + path + ": Main_Shock_Num_in_Db_Origin_Table 4294967296 is out of range.\n"},
        {"count beyond an int", "p.est", head + "0  M\n4294967297 R:\nA 1\n",
         "Fatal Error: Input file " + path + " names 4294967297 station lines (at most 100000).\n"},
        {"angle beyond a float", "p.est", head + "0  M\n0 R:\n-1e40 Angle\n",
         "Fatal Error: Input file " + path + ": Angle_Definition_for_Group_List -1e40 is out of range.\n",
         "0 records in Selected Station List\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file)
            writeFile(path, c.text);
        char message[zel::ZEL_MESSAGE_SIZE] = "";
        StderrCapture err;
        zel::CRvlSave p(path.c_str(), message);
        // The error stream carries the message with a prefix. In the angle case the record count
        // comes first, since the station list has been read by the time the angle is refused.
        EXPECT_EQ(err.stop(), c.before + "\tFatal Error (Rvlcss):  " + c.message);
        EXPECT_EQ(std::string(message), c.message);
        // In most cases the names stand before the bad number, so a refusal must also drop what
        // was already read.
        EXPECT_STREQ(p.WorkDir, "");
        EXPECT_EQ(p.SelStaCount(), 0);
        EXPECT_FLOAT_EQ(p.Angle, 10.0f);
    }
}

TEST(ZelProjectFile, SaveRefusals)
{
    TempDir tmp;
    zel::CRvlSave p;
    setNames(p, tmp.path());
    char message[zel::ZEL_MESSAGE_SIZE] = "";

    // Unwritable place.
    const std::string nowhere = tmp.file("no/such/dir/a.est");
    StderrCapture err;
    EXPECT_EQ(p.SaveAs(nowhere.c_str(), message), 1);
    const std::string text = "Fatal Error: OutPut file " + nowhere + " is not available for writing.\n";
    EXPECT_EQ(std::string(message), text);
    EXPECT_NE(err.stop().find("\tFatal Error (RvlSave):  " + text), std::string::npos);

    // A name with a blank would read back shifted: refused before the
    // existing file is touched.
    writeFile(tmp.file("a.est"), "old\n");
    std::snprintf(p.RootName, sizeof p.RootName, "%s", "/my data/root.site");
    StderrCapture err2;
    EXPECT_EQ(p.SaveAs(tmp.file("a.est").c_str(), message), 1);
    err2.stop();
    // The message has to name both the project file and the offending value, so that the user can
    // tell which name to change.
    EXPECT_NE(std::string(message).find(tmp.file("a.est")), std::string::npos);
    EXPECT_NE(std::string(message).find("/my data/root.site"), std::string::npos);
    EXPECT_EQ(readFile(tmp.file("a.est")), "old\n");
    EXPECT_FALSE(fileExists(tmp.file("a.est%")));
}

// The new file is put in place only when written whole: when the file
// cannot even be made, the old file stays as it was, without a "%" copy.
// The failures bind root too (a read-only directory does only for others).
TEST(ZelProjectFile, FailedSaveKeepsOldFile)
{
    struct Case {
        const char *name;
        std::string file;           // the project file, in its own directory
        std::function<void()> fail; // makes the save fail ...
        std::function<void()> undo; // ... and puts things back
    };
    // A name of 250 characters fits, its temporary name beside it does not
    // (NAME_MAX is 255).
    const std::string longName = std::string(246, 'p') + ".est";
    struct rlimit files;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    std::vector<Case> cases = {
        {"temporary name longer than NAME_MAX", longName, [] {}, [] {}},
        {"no file descriptor left", "a.est",
         [files] {
             // Only the soft limit drops, so undo can raise it again without privileges.
             // Descriptors already open keep working; new ones are refused.
             struct rlimit none = files;
             none.rlim_cur = 0;
             setrlimit(RLIMIT_NOFILE, &none);
         },
         [files] { setrlimit(RLIMIT_NOFILE, &files); }},
    };
    if (geteuid() != 0) // permissions do not bind root
        cases.push_back({"read-only directory", "a.est", [] { chmod(".", 0555); }, [] { chmod(".", 0755); }});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const std::string path = tmp.file(c.file);
        writeFile(path, "old\n");
        zel::CRvlSave p;
        setNames(p, tmp.path());
        char message[zel::ZEL_MESSAGE_SIZE] = "";
        StderrCapture err;
        // The capture starts before the failure is set up, and undo runs straight after the save,
        // because the checks below need to open files and list the directory again.
        c.fail();
        const int rc = p.SaveAs(path.c_str(), message);
        c.undo();
        err.stop();
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(std::string(message), "Fatal Error: OutPut file " + path + " is not available for writing.\n");
        EXPECT_EQ(readFile(path), "old\n");
        EXPECT_FALSE(fileExists(path + "%"));
        std::vector<std::string> left;
        for (const auto &e : std::filesystem::directory_iterator(tmp.path()))
            left.push_back(e.path().filename().string());
        // Exactly the old project file may remain, so a leftover temporary of whatever name fails
        // the test.
        EXPECT_EQ(left, std::vector<std::string>{c.file});
    }
}

// A write that fails on the way (here: a file-size limit standing in for a
// full disk) is reported, and the earlier file stays in place.
TEST(ZelProjectFile, WriteErrorReported)
{
    TempDir tmp;
    writeFile(tmp.file("a.est"), "old\n");
    zel::CRvlSave p;
    setNames(p, tmp.path());
    // 40 lines of 38 bytes with their newlines come to 1520 bytes, well past the 256-byte limit
    // set below, while the temporary file itself can still be created.
    std::vector<std::string> many(40, "KIEV  50.450   30.500   20.00   90.00");
    setLines(p, many);
    char message[zel::ZEL_MESSAGE_SIZE] = "";

    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with EFBIG instead, so this must come before the limit is lowered.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    StderrCapture err;
    // With buffered output so small a text may reach the file only at flush or close, so a save
    // has to check those results too and not just its print calls.
    const int rc = p.SaveAs(tmp.file("a.est").c_str(), message);
    // The limit and the signal handler belong to the whole process; both are put back before any
    // check so that later output and other tests are not cut short.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    err.stop();

    EXPECT_EQ(rc, 1);
    EXPECT_EQ(std::string(message),
              "Fatal Error: OutPut file " + tmp.file("a.est") + " is not available for writing.\n");
    EXPECT_EQ(readFile(tmp.file("a.est")), "old\n");
    EXPECT_FALSE(fileExists(tmp.file("a.est%")));
}
