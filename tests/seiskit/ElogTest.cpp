// The kit's error log: collection, printing, clearing and the fatal exit.
#include <seiskit/seiskit.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using ravtest::StderrCapture;

TEST(Elog, CollectsUntilClearedAndPrintsOnlyWhenAsked)
{
    // The log outlives a single test, so whatever earlier tests left is dropped first; 0 discards
    // without printing.
    elog_clear_register(0);
    elog_log(0, "no field %s in table %s.\n", "xyz", "wfdisc");
    elog_log(0, "count %d\n", 7);
    EXPECT_EQ(elog_count(), 2);
    EXPECT_EQ(elog_text(), "no field xyz in table wfdisc.\ncount 7\n");

    // Capture starts with two messages still pending, so an empty result shows that clearing with
    // 0 prints nothing.
    StderrCapture quiet;
    elog_clear_register(0);
    EXPECT_EQ(quiet.stop(), "");
    EXPECT_EQ(elog_count(), 0);

    elog_log(0, "a\n");
    elog_log(0, "b\n");
    StderrCapture loud;
    elog_clear_register(1);
    EXPECT_EQ(loud.stop(), "a\nb\n");
    EXPECT_EQ(elog_text(), "");
}

TEST(Elog, SystemErrorTextIsAppended)
{
    elog_clear_register(0);
    // Set right before the call because flag 1 adds the text of the current errno, placed ahead of
    // the message's trailing newline.
    errno = ENOENT;
    elog_log(1, "Can't open %s\n", "resp");
    EXPECT_EQ(elog_text(), std::string("Can't open resp: ") + std::strerror(ENOENT) + "\n");
    elog_clear_register(0);
}

TEST(ElogDeathTest, DieWritesCollectedThenOwnMessageAndExitsWithOne)
{
    // This style re-executes the test binary for the child instead of only forking.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is anchored at the start, so nothing may precede the collected message on
    // stderr.
    EXPECT_EXIT(
        {
            elog_clear_register(0);
            elog_log(0, "collected first\n");
            elog_die(0, "Unexpected failure: file %s, line %d\n", "x.cpp", 12);
        },
        ::testing::ExitedWithCode(1), "^collected first\nUnexpected failure: file x.cpp, line 12\n$");
}
