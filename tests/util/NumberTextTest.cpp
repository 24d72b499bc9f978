#include <ravlin/NumberText.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// One text read as type T: the result, the value (the starting value 7
// where nothing was read) and the text taken, as written.
template <typename T>
struct Reading {
    NumberRead result;
    T value = 7;
    std::string written;
    explicit Reading(const char *text)
    {
        const char *end = nullptr;
        result = Read_Number(text, value, &end);
        written = Number_As_Written(text, end);
    }
};

} // namespace

// The edges of each type: the largest numbers are read, the next ones are
// too large and stand as the type's largest number of their sign.
TEST(NumberText, WholeNumbersAtTheEdgesOfTheirType)
{
    struct Case {
        const char *text;
        NumberRead result;
        long long value;
    };
    const Case ints[] = {
        {"2147483647", NumberRead::Read, INT_MAX},
        {"-2147483648", NumberRead::Read, INT_MIN},
        {"2147483648", NumberRead::OutOfRange, INT_MAX},
        {"-2147483649", NumberRead::OutOfRange, INT_MIN},
        {"4294967298", NumberRead::OutOfRange, INT_MAX}, // would wrap to 2
        {"99999999999999999999", NumberRead::OutOfRange, INT_MAX},
        {"-99999999999999999999", NumberRead::OutOfRange, INT_MIN},
        {"  +12abc", NumberRead::Read, 12},
        {"", NumberRead::None, 7},
        {"x12", NumberRead::None, 7},
        {"-", NumberRead::None, 7},
        {"2.5", NumberRead::Read, 2},
    };
    for (const Case &c : ints) {
        SCOPED_TRACE(c.text);
        Reading<int> r(c.text);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.value, c.value);
    }
    const Case longs[] = {
        {"9223372036854775807", NumberRead::Read, LONG_MAX},
        {"-9223372036854775808", NumberRead::Read, LONG_MIN},
        {"9223372036854775808", NumberRead::OutOfRange, LONG_MAX},
        {"-9223372036854775809", NumberRead::OutOfRange, LONG_MIN},
        {"4294967298", NumberRead::Read, 4294967298LL},
    };
    for (const Case &c : longs) {
        SCOPED_TRACE(c.text);
        Reading<long> r(c.text);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.value, c.value);
    }
}

TEST(NumberText, RealsTooLargeForTheirTypeAreToldApart)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char *text;
        NumberRead result;
        double value; // compared after conversion to float
    };
    const Case floats[] = {
        {"3.4028234e38", NumberRead::Read, FLT_MAX},
        {"3.5e38", NumberRead::OutOfRange, inf},
        {"-1e40", NumberRead::OutOfRange, -inf},
        {"1e-50", NumberRead::Read, 0.0}, // too small: 0, as "%f" reads it
        {"inf", NumberRead::Read, inf},
        {"-infinity", NumberRead::Read, -inf},
        {" 25.5 Key", NumberRead::Read, 25.5},
        {"Key", NumberRead::None, 7.0},
    };
    for (const Case &c : floats) {
        SCOPED_TRACE(c.text);
        Reading<float> r(c.text);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.value, static_cast<float>(c.value));
    }
    Reading<float> nan("nan");
    EXPECT_EQ(nan.result, NumberRead::Read);
    EXPECT_TRUE(std::isnan(nan.value));

    EXPECT_EQ(Reading<double>("1e308").result, NumberRead::Read);
    EXPECT_EQ(Reading<double>("3.5e38").value, 3.5e38);
    Reading<double> huge("-1e309");
    EXPECT_EQ(huge.result, NumberRead::OutOfRange);
    EXPECT_EQ(huge.value, -std::numeric_limits<double>::infinity());
}

// What a message quotes: the number's own characters, without the white
// space before it and the text after it.
TEST(NumberText, TheNumberAsWritten)
{
    EXPECT_EQ(Reading<int>("  +99999999999999999999  Amount_of_Depth_Step").written, "+99999999999999999999");
    EXPECT_EQ(Reading<float>("\t1e40 Key").written, "1e40");
    EXPECT_EQ(Reading<long>("12abc").written, "12");
    EXPECT_EQ(Reading<int>("  abc").written, "");
}

// From a file: the characters "%d" takes, the next one left in the file.
TEST(NumberText, WholeNumberTextFromAFile)
{
    std::FILE *f = std::tmpfile();
    ASSERT_TRUE(f);
    std::fputs(" \n -99999999999999999999Key  12 x", f);
    std::rewind(f);
    EXPECT_EQ(Take_Whole_Number_Text(f), "-99999999999999999999");
    EXPECT_EQ(std::fgetc(f), 'K');
    char word[8];
    ASSERT_EQ(std::fscanf(f, "%7s", word), 1);
    EXPECT_EQ(Take_Whole_Number_Text(f), "12");
    EXPECT_EQ(Take_Whole_Number_Text(f), "");
    EXPECT_EQ(std::fgetc(f), 'x');
    EXPECT_EQ(Take_Whole_Number_Text(f), "");
    std::fclose(f);
}
