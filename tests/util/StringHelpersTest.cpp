#include <ravlin/util.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

char *newText(const std::string &s, size_t width)
{
    char *b = new char[width];
    std::strcpy(b, s.c_str());
    return b;
}

// A plain string list with each buffer exactly as wide as its text.
char **makeList(const std::vector<std::string> &texts)
{
    char **list = new char *[texts.size()];
    for (size_t i = 0; i < texts.size(); ++i)
        list[i] = newText(texts[i], texts[i].size() + 1);
    return list;
}

std::vector<std::string> texts(char **list, int count)
{
    return std::vector<std::string>(list, list + count);
}

} // namespace

TEST(NumericText, TableOfCases)
{
    struct Case {
        std::string text;
        int digit;
        int zdigit;
    };
    const std::string longNumber = std::string(150, '7') + "." + std::string(49, '1');
    const std::vector<Case> cases = {
        {"12.5", 0, 0},
        {"", 0, 0},
        {"-3", 1, 0},
        {"+5", 1, 0},
        {"abc 7", 0, 0},   // only the part after the last blank counts
        {"7 x", 1, 1},
        {"x 1 7", 0, 0},   // the last blank, not the first
        {"abc ", 0, 0},    // ends with a blank: empty part
        {"1.2.3", 0, 0},   // arrangement is not checked
        {"--", 1, 0},
        {"12a", 1, 1},
        {"1e5", 1, 1},
        {longNumber, 0, 0},
        {longNumber + "x", 1, 1},
        {"x" + longNumber, 1, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Is_Digit(c.text.c_str()), c.digit) << '"' << c.text << '"';
        EXPECT_EQ(Is_ZDigit(c.text.c_str()), c.zdigit) << '"' << c.text << '"';
    }
    ASSERT_EQ(longNumber.size(), 200u);
}

TEST(Sort, SmallLists)
{
    struct Case {
        std::vector<std::string> in, out;
    };
    const std::vector<Case> cases = {
        {{"b", "a", "c"}, {"a", "b", "c"}},
        {{"B", "a"}, {"B", "a"}},                 // upper case sorts first
        {{"a"}, {"a"}},
        {{"abc", "ab", "a"}, {"a", "ab", "abc"}}, // a prefix comes first
        {{"\xe9t\xe9", "zz", "ABC"}, {"ABC", "zz", "\xe9t\xe9"}}, // unsigned bytes
        {{"x", "x", "a", "x"}, {"a", "x", "x", "x"}},
    };
    for (const Case &c : cases) {
        int n = static_cast<int>(c.in.size());
        char **list = makeList(c.in);
        sort(n, list);
        EXPECT_EQ(texts(list, n), c.out);
        Delete2DCharArray(n, list);
    }
}

TEST(Sort, EmptyListIsLeftAlone)
{
    char **list = new char *[1];
    list[0] = reinterpret_cast<char *>(&list); // must not be touched
    sort(0, list);
    EXPECT_EQ(list[0], reinterpret_cast<char *>(&list));
    delete[] list;
    sort(0, nullptr);
}

// Entries of different widths keep their own buffers: nothing is copied
// into a buffer too small for it.
TEST(Sort, EntriesOfDifferentWidthsKeepTheirBuffers)
{
    const std::vector<std::string> in = {"zzzzzzzzzzzzzzzz", "m", "aaaaaaa", "b"};
    char **list = makeList(in);
    std::map<const char *, std::string> owner;
    for (size_t i = 0; i < in.size(); ++i)
        owner[list[i]] = in[i];
    sort(4, list);
    EXPECT_EQ(texts(list, 4),
              (std::vector<std::string>{"aaaaaaa", "b", "m", "zzzzzzzzzzzzzzzz"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(owner.at(list[i]), list[i]);
    Delete2DCharArray(4, list);
}

TEST(Sort, AgreesWithStandardSortOnRandomLists)
{
    std::mt19937 rng(12345);
    // A small alphabet with high bytes, so that ties and prefixes are common.
    const std::string alphabet = "0Bab\x80\xff";
    std::uniform_int_distribution<int> len(0, 4), pick(0, 5), size(2, 60);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::string> in(size(rng));
        for (std::string &s : in)
            for (int k = len(rng); k > 0; --k)
                s += alphabet[pick(rng)];
        std::vector<std::string> expected = in;
        std::sort(expected.begin(), expected.end()); // compares as unsigned char
        int n = static_cast<int>(in.size());
        char **list = makeList(in);
        sort(n, list);
        EXPECT_EQ(texts(list, n), expected);
        Delete2DCharArray(n, list);
    }
}

TEST(Delete2DCharArray, NullListAndCounts)
{
    char **list = nullptr;
    Delete2DCharArray(3, list);
    EXPECT_EQ(list, nullptr);

    list = makeList({"a", "bb"});
    Delete2DCharArray(2, list);
    EXPECT_EQ(list, nullptr);

    list = new char *[4]; // a list of count 0 may still own its array
    Delete2DCharArray(0, list);
    EXPECT_EQ(list, nullptr);
}

TEST(CaseAndBlanks, InPlace)
{
    struct Case {
        void (*fn)(char *);
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {StrToLower, "AbC-Z9\xc4q", "abc-z9\xc4q"}, // ASCII letters only
        {StrToUpper, "aBc-z9\xe4Q", "ABC-Z9\xe4Q"},
        {StrRemoveBlank, " a b  c\t ", "abc\t"},
        {StrRemoveBlank, "", ""},
        {StrRemoveTailBlank, "  a b  ", "  a b"},
        {StrRemoveTailBlank, "   ", ""},
        {StrRemoveLeadingBlank, "  a b  ", "a b  "},
        {StrRemoveLeadingBlank, "   ", ""},
        {StrRemoveLeadingBlank, "ab", "ab"},
    };
    for (const Case &c : cases) {
        std::vector<char> buf(c.in.begin(), c.in.end());
        buf.push_back('\0');
        c.fn(buf.data());
        EXPECT_EQ(std::string(buf.data()), c.out) << '"' << c.in << '"';
    }
}

// Table paths: only the last component's last '.' separates the table name.
TEST(TablePaths, DescriptorAndNameFromTheLastComponent)
{
    struct Case {
        const char *path, *descriptor, *name;
        bool ok;
    } cases[] = {
        {"/d/quake.wfdisc", "/d/quake", "quake", true},
        {"/d/a.b.site", "/d/a.b", "a.b", true},
        {"rel/cat.origin", "rel/cat", "cat", true},
        {"/data.v1/root", "", "", false}, // a '.' only in a directory
        {"plain", "", "", false},
        {"/d/.hidden", "/d/", "", true},
    };
    for (const Case &c : cases) {
        std::string descriptor, name;
        EXPECT_EQ(c.ok, SplitTablePath(c.path, &descriptor, &name)) << c.path;
        if (c.ok) {
            EXPECT_EQ(c.descriptor, descriptor) << c.path;
            EXPECT_EQ(c.name, name) << c.path;
        }
    }
    EXPECT_EQ("quake.wfdisc", PathLastComponent("/d/quake.wfdisc"));
    EXPECT_EQ("x", PathLastComponent("x"));
    EXPECT_EQ("", PathLastComponent("/d/"));
}
