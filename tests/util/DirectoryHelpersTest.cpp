#include <ravlin/util.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

using ravtest::TempDir;

namespace {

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
    char message[512] = "untouched";
    EXPECT_EQ(CheckDirAndEnter("KEL_VO", message), 0);
    EXPECT_EQ(ravtest::currentDir(), tmp.file("KEL_VO"));
    EXPECT_STREQ(message, "untouched");
}

TEST(CheckDirAndEnter, CreatesAMissingDirectoryWithMode0777)
{
    TempDir tmp;
    ScopedUmask mask(0);
    char message[512] = "untouched";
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
    char message[512] = "";
    EXPECT_EQ(CheckDirAndEnter("plain/RESULTS", message), 1);
    EXPECT_STREQ(message, "System Error: Cannot create directory\n   plain/RESULTS");
    EXPECT_EQ(ravtest::currentDir(), tmp.path());
}

TEST(DirectoryCounts, UserModelsAndEmptiness)
{
    struct Case {
        std::vector<std::string> files;
        std::string suffix;
        int userModels; // DirectoryIsUserDefinedModels
        int entries;    // DirectoryIsEmpty
    };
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
        char message[512] = "untouched";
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
    char message[512];
    EXPECT_EQ(DirectoryIsUserDefinedModels(message, "MODELS", "mod"), 1);
}

TEST(DirectoryCounts, MissingPathAndPlainFile)
{
    TempDir tmp;
    char message[512] = "";
    EXPECT_EQ(DirectoryIsUserDefinedModels(message, "MODELS", "mod"), -1);
    EXPECT_STREQ(message, "System error. 'MODELS' Directory. \n    Try again or Quit\n");
    message[0] = '\0';
    EXPECT_EQ(DirectoryIsEmpty(message, "MODELS", ""), -1);
    EXPECT_STREQ(message, "System error. 'MODELS' Directory. \n    Try again or Quit\n");

    ravtest::writeFile("MODELS", "not a directory\n");
    char untouched[512] = "untouched";
    EXPECT_EQ(DirectoryIsUserDefinedModels(untouched, "MODELS", "mod"), 0);
    EXPECT_EQ(DirectoryIsEmpty(untouched, "MODELS", "mod"), 0);
    EXPECT_STREQ(untouched, "untouched");
}

TEST(IsDirectory, Cases)
{
    TempDir tmp;
    ravtest::makeDirs("dir");
    ravtest::writeFile("file", "x");
    EXPECT_EQ(IsDirectory("missing"), 1);
    EXPECT_EQ(IsDirectory("dir"), 0);
    EXPECT_EQ(IsDirectory("file"), 0);
}
