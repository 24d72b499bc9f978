// The test plumbing itself: temporary directories, environment and the
// argument-recording stub that stands in for outside scripts.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace ravtest;

TEST(Harness, TempDirIsCurrentAndRemovedAfterwards)
{
    const std::string before = currentDir();
    // Declared outside the block so that the path outlives t and can still be checked once its
    // destructor has run.
    std::string inside;
    {
        TempDir t;
        inside = t.path();
        EXPECT_EQ(currentDir(), inside);
        writeFile("a/b.txt", "x");
        EXPECT_TRUE(fileExists(t.file("a/b.txt")));
    }
    EXPECT_EQ(currentDir(), before);
    EXPECT_FALSE(fileExists(inside));
}

TEST(Harness, ScopedEnvRestores)
{
    setenv("RAVLIN_HARNESS_X", "old", 1);
    {
        ScopedEnv e("RAVLIN_HARNESS_X", "new");
        EXPECT_STREQ(getenv("RAVLIN_HARNESS_X"), "new");
        // The third argument unsets the variable instead of giving it a value. u is destroyed
        // before e, so e's restore comes last and "old" is what remains.
        ScopedEnv u("RAVLIN_HARNESS_X", "", true);
        EXPECT_EQ(getenv("RAVLIN_HARNESS_X"), nullptr);
    }
    EXPECT_STREQ(getenv("RAVLIN_HARNESS_X"), "old");
    unsetenv("RAVLIN_HARNESS_X");
}

TEST(Harness, RecordingStubLogsNameAndArguments)
{
    TempDir t;
    ScopedEnv log("STUB_LOG", t.file("stub.log"));
    // The shell strips the quotes and passes a b as one argument. The brackets in the log keep
    // that boundary visible, which a plain join with blanks would lose.
    ASSERT_EQ(std::system("record-args 'a b' c"), 0);
    EXPECT_EQ(readFile(t.file("stub.log")), "record-args [a b] [c]\n");
}

TEST(Harness, StderrCaptureSeesCStdio)
{
    StderrCapture cap;
    fprintf(stderr, "Error: %d\n", 7);
    EXPECT_EQ(cap.stop(), "Error: 7\n");
}

TEST(Harness, FixtureRootIsSet)
{
    EXPECT_TRUE(isDir(dataPath("")));
}
