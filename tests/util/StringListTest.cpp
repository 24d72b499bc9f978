/*
 * Exercises StringList, a growing list of C strings whose entries hold at most width - 1
 * characters. The tests write entries with set and append, then check what sorting, copying,
 * moving and clearing do to the texts, the count and the pointer array.
 */
#include <ravlin/StringList.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

TEST(StringList, SetterCutsToWidthMinusOne)
{
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"ARU", "ARU"},
        {"ABCDEFG", "ABCDEFG"},   // exactly width - 1
        {"ABCDEFGH", "ABCDEFG"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFG"},
    };
    // Starts with one empty entry of width 8, so set(0, ...) works at once; the constructor with a
    // single argument takes the width and starts with no entries.
    StringList list(1, 8);
    for (const Case &c : cases) {
        ASSERT_TRUE(list.set(0, c.in.c_str()));
        EXPECT_EQ(std::string(list.entry(0)), c.out);
        list.append(c.in.c_str());
        EXPECT_EQ(std::string(list.entry(list.count() - 1)), c.out);
    }
    EXPECT_FALSE(list.set(-1, "x"));
    // Valid indexes end at count() - 1. After five appends the count is 6, so index 6 is refused.
    EXPECT_FALSE(list.set(list.count(), "x"));
}

TEST(StringList, SetFromItsOwnEntry)
{
    StringList list(1, 8);
    list.set(0, "  KIEV");
    // Source and destination overlap here: the new text begins two characters into the entry being
    // overwritten.
    list.set(0, list.entry(0) + 2);
    EXPECT_STREQ(list.entry(0), "KIEV");
}

TEST(StringList, NullTerminatedCopyForListControls)
{
    StringList list(24);
    auto empty = list.nullTerminatedCopy();
    EXPECT_EQ(empty[0], nullptr);

    list.append("KIEV");
    list.append("ARU");
    list.append("OBN");
    auto copy = list.nullTerminatedCopy();
    // The array holds the list's own pointers, not copies of the texts, so it is of use only while
    // those entries live.
    for (int i = 0; i < list.count(); ++i)
        EXPECT_EQ(copy[i], list.entries()[i]);
    EXPECT_EQ(copy[3], nullptr);
}

TEST(StringList, SortCopyAndMove)
{
    StringList list(8);
    for (const char *s : {"OBN", "ARU", "KIEV"})
        list.append(s);
    list.sort();
    EXPECT_STREQ(list.entry(0), "ARU");
    EXPECT_STREQ(list.entry(2), "OBN");

    StringList copy(list);
    // Writing to the copy shows that it has buffers of its own: the original still reads "ARU".
    copy.set(0, "XXX");
    EXPECT_STREQ(list.entry(0), "ARU");
    EXPECT_NE(copy.entries(), list.entries());

    StringList moved(std::move(copy));
    EXPECT_EQ(moved.count(), 3);
    EXPECT_EQ(moved.width(), 8);
    EXPECT_STREQ(moved.entry(0), "XXX");
    // A move leaves its source empty, with a null pointer array.
    EXPECT_EQ(copy.count(), 0);
    EXPECT_EQ(copy.entries(), nullptr);

    list = moved;
    EXPECT_STREQ(list.entry(0), "XXX");
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.entries(), nullptr);
}

// The pointer array grows ahead of the entries: every entry stays where it
// was appended through the growth, a copy, a move and a clear.
TEST(StringList, ManyAppendsKeepEveryEntry)
{
    auto text = [](int i) { return "E" + std::to_string(i); };
    StringList list(8);
    for (int i = 0; i < 1000; ++i) {
        list.append(text(i).c_str());
        ASSERT_EQ(list.count(), i + 1);
        ASSERT_STREQ(list.entry(i), text(i).c_str());
        // Looking back at entry i / 2 finds an older entry lost or altered when the pointer array
        // grew.
        ASSERT_STREQ(list.entry(i / 2), text(i / 2).c_str());
    }
    StringList copy(list);
    copy.append("X");
    StringList moved(std::move(copy));
    moved.append("Y");
    // 1000 copied entries, "X" added before the move and "Y" after it.
    ASSERT_EQ(moved.count(), 1002);
    for (int i = 0; i < 1000; ++i)
        ASSERT_STREQ(moved.entry(i), text(i).c_str());
    EXPECT_STREQ(moved.entry(1000), "X");
    EXPECT_STREQ(moved.entry(1001), "Y");
    EXPECT_EQ(list.count(), 1000);

    list.clear();
    list.append("A");
    EXPECT_EQ(list.count(), 1);
    EXPECT_STREQ(list.entry(0), "A");
    copy.append("B"); // a moved-from list takes entries again
    EXPECT_EQ(copy.count(), 1);
    EXPECT_STREQ(copy.entry(0), "B");
}
