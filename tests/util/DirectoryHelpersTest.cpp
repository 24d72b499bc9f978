/*
 * Runs the directory helpers of util.h on real files: entering or creating a directory, counting
 * its entries by suffix and looking a path up. The tests use relative names, so a TempDir has to
 * come first: it makes its own directory the current one, and makeDirs and writeFile then build
 * inside it. A message buffer that starts as "untouched" shows that a call without an error writes
 * no message; error messages are compared whole.
 */
#include <ravlin/util.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

using ravtest::TempDir;

namespace {

// Sets the umask of the whole process for one scope. umask() returns the mask it replaces, which
// is what the destructor puts back, even when a failed ASSERT leaves the test early.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t m) : old_(umask(m)) {}
    ~ScopedUmask() { umask(old_); }

private:
    mode_t old_;
};

} // namespace

TEST(CheckDirAndEnter, EntersAnExistingDirectory)
{
    TempDir tmp;
    ravtest::makeDirs("KEL_VO");
    char message[UTIL_MESSAGE_SIZE] = "untouched";
    EXPECT_EQ(CheckDirAndEnter("KEL_VO", message), 0);
    EXPECT_EQ(ravtest::currentDir(), tmp.file("KEL_VO"));
    EXPECT_STREQ(message, "untouched");
}

TEST(CheckDirAndEnter, CreatesAMissingDirectoryWithMode0777)
{
    TempDir tmp;
    // With a mask of 022 the new directory would get mode 0755 and the comparison with 0777 below
    // would fail.
    ScopedUmask mask(0);
    char message[UTIL_MESSAGE_SIZE] = "untouched";
    EXPECT_EQ(CheckDirAndEnter(tmp.file("NAME.RVL").c_str(), message), 0);
    EXPECT_EQ(ravtest::currentDir(), tmp.file("NAME.RVL"));
    struct stat st;
    ASSERT_EQ(stat(tmp.file("NAME.RVL").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0777u);
    EXPECT_STREQ(message, "untouched");
}

TEST(CheckDirAndEnter, FailsBelowAPlainFile)
{
    TempDir tmp;
    ravtest::writeFile("plain", "x\n");
    char message[UTIL_MESSAGE_SIZE] = "";
    // A path component that is a plain file stops the creation even for root, which a directory
    // without write permission would not.
    EXPECT_EQ(CheckDirAndEnter("plain/RESULTS", message), 1);
    EXPECT_STREQ(message, "System Error: Cannot create directory\n   plain/RESULTS");
    EXPECT_EQ(ravtest::currentDir(), tmp.path());
}

TEST(DirectoryCounts, UserModelsAndEmptiness)
{
    struct Case {
        std::vector<std::string> files;
        std::string suffix;
        // names that end in the suffix and have no '@': "ARU.mod" counts, "ARU@.mod" does not
        int userModels; // DirectoryIsUserDefinedModels
        // names that end in the suffix, with or without '@'; 0 means that none was found
        int entries;    // DirectoryIsEmpty
    };
    // The suffix is compared with the end of the name and needs no dot before it. In the last row
    // "mod" and "KIEV.mod" match, while "od" is too short and "x.mod~" ends otherwise. The 3 for
    // the empty suffix shows that "." and ".." are not counted.
    const std::vector<Case> cases = {
        {{"ARU.mod", "ARU@.mod", "notes"}, "mod", 1, 2},
        {{"ARU.mod", "ARU@.mod", "notes"}, "", 2, 3}, // empty suffix: every entry
        {{}, "mod", 0, 0},
        {{"od", "mod", "KIEV.mod", "x.mod~", "@"}, "mod", 2, 2},
    };
    for (const Case &c : cases) {
        TempDir tmp;
        ravtest::makeDirs("MODELS");
        for (const std::string &f : c.files)
            ravtest::writeFile("MODELS/" + f, "");
        char message[UTIL_MESSAGE_SIZE] = "untouched";
        EXPECT_EQ(DirectoryIsUserDefinedModels(message, "MODELS", c.suffix.c_str()), c.userModels)
            << c.files.size() << " files, suffix " << c.suffix;
        EXPECT_EQ(DirectoryIsEmpty(message, "MODELS", c.suffix.c_str()), c.entries)
            << c.files.size() << " files, suffix " << c.suffix;
        EXPECT_STREQ(message, "untouched");
    }
}

TEST(DirectoryCounts, SubdirectoriesCountLikeFiles)
{
    TempDir tmp;
    ravtest::makeDirs("MODELS/old.mod");
    char message[UTIL_MESSAGE_SIZE];
    EXPECT_EQ(DirectoryIsUserDefinedModels(message, "MODELS", "mod"), 1);
}

TEST(DirectoryCounts, MissingPathAndPlainFile)
{
    TempDir tmp;
    char message[UTIL_MESSAGE_SIZE] = "";
    EXPECT_EQ(DirectoryIsUserDefinedModels(message, "MODELS", "mod"), -1);
    EXPECT_STREQ(message, "System error. 'MODELS' Directory. \n    Try again or Quit\n");
    // Emptied so that the text checked next can only come from the second call.
    message[0] = '\0';
    EXPECT_EQ(DirectoryIsEmpty(message, "MODELS", ""), -1);
    EXPECT_STREQ(message, "System error. 'MODELS' Directory. \n    Try again or Quit\n");

    // A plain file named MODELS gives 0 and no message, the same as a directory without matches;
    // -1 is kept for a path that is missing or cannot be opened.
    ravtest::writeFile("MODELS", "not a directory\n");
    char untouched[UTIL_MESSAGE_SIZE] = "untouched";
    EXPECT_EQ(DirectoryIsUserDefinedModels(untouched, "MODELS", "mod"), 0);
    EXPECT_EQ(DirectoryIsEmpty(untouched, "MODELS", "mod"), 0);
    EXPECT_STREQ(untouched, "untouched");
}

// A path longer than the message buffer: the message is cut to
// UTIL_MESSAGE_SIZE characters, terminator included, and nothing after them
// is written.
TEST(DirectoryMessages, LongPathsAreCutToTheBufferSize)
{
    TempDir tmp;
    ravtest::writeFile("plain", "x\n");
    // Nested names of 200 characters: a path of more than 1200 characters
    // that the system still takes.
    std::string deep = "MODELS";
    // The length comes to 6 + 6 * 201 = 1212 characters, each name staying below the usual limit
    // of 255 for one component.
    for (int i = 0; i < 6; ++i)
        deep += "/" + std::string(200, static_cast<char>('a' + i));
    const std::string blocked = "plain/" + deep;
    ASSERT_GT(blocked.size(), static_cast<size_t>(UTIL_MESSAGE_SIZE));
    // The third case needs this directory to exist, so that the call gets past the lookup and
    // fails at opening.
    ravtest::makeDirs(deep);

    struct Case {
        const char *what;
        std::function<int(char *)> call;
        int code;
        std::string text; // the whole message
    };
    const Case cases[] = {
        {"directory cannot be created", [&](char *m) { return CheckDirAndEnter(blocked.c_str(), m); }, 1,
         "System Error: Cannot create directory\n   " + blocked},
        {"path missing", [&](char *m) { return DirectoryIsUserDefinedModels(m, blocked.c_str(), "mod"); }, -1,
         "System error. '" + blocked + "' Directory. \n    Try again or Quit\n"},
        {"directory cannot be opened (no descriptor left)",
         [&](char *m) {
             rlimit saved;
             getrlimit(RLIMIT_NOFILE, &saved);
             rlimit none = saved;
             // Only the soft limit drops to 0: new descriptors are refused, those already open
             // keep working, and the unchanged hard limit lets the old value be set again. That
             // must happen before the lambda returns, since later steps may open files.
             none.rlim_cur = 0;
             setrlimit(RLIMIT_NOFILE, &none);
             const int rc = DirectoryIsEmpty(m, deep.c_str(), "");
             setrlimit(RLIMIT_NOFILE, &saved);
             return rc;
         },
         -1, "Error: Can't open " + deep + " Directory "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The room beyond UTIL_MESSAGE_SIZE catches an overrun inside the vector, where it shows
        // as a changed '#'.
        std::vector<char> buffer(4 * UTIL_MESSAGE_SIZE, '#');
        EXPECT_EQ(c.call(buffer.data()), c.code);
        EXPECT_EQ(std::string(buffer.data()), c.text.substr(0, UTIL_MESSAGE_SIZE - 1));
        EXPECT_EQ(std::string(buffer.begin() + UTIL_MESSAGE_SIZE, buffer.end()),
                  std::string(buffer.size() - UTIL_MESSAGE_SIZE, '#'));
        EXPECT_EQ(ravtest::currentDir(), tmp.path());
    }
}

TEST(IsDirectory, Cases)
{
    TempDir tmp;
    ravtest::makeDirs("dir");
    ravtest::writeFile("file", "x");
    // The result is 1 for a missing path and 0 for one that exists, be it a directory or a plain
    // file.
    EXPECT_EQ(IsDirectory("missing"), 1);
    EXPECT_EQ(IsDirectory("dir"), 0);
    EXPECT_EQ(IsDirectory("file"), 0);
}
