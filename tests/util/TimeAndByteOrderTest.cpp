/*
 * Checks the conversions between epoch seconds and calendar fields, and the byte reversal used for
 * waveform samples. Calendar fields are compared with gmtime_r before they are converted back, so
 * an error that cancels out in the round trip still shows. Floats are compared by their bits in
 * the byte order tests, because a reversed pattern may be a NaN, which equals nothing.
 */
#include <ravlin/util.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

TEST(EpochTime, ZeroIsTheEpoch)
{
    int y, mo, d, doy, h, mi;
    float s = -1;
    zeletoh(0.0, &y, &mo, &d, &doy, &h, &mi, &s);
    EXPECT_EQ(y, 1970);
    EXPECT_EQ(mo, 1);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(doy, 1);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(mi, 0);
    EXPECT_EQ(s, 0.0f);
}

// Calendar fields against the C library's UTC conversion, and back.
TEST(EpochTime, AgreesWithGmtime)
{
    // A quarter is exact in binary, so adding it to these whole seconds loses nothing.
    const double fraction = 0.25;
    const std::time_t instants[] = {
        -1,           // 1969-12-31 23:59:59
        -2208988800,  // 1900-01-01
        951827696,    // 2000-02-29 12:34:56
        1104537599,   // 2004-12-31 23:59:59, day 366
        4102444800,   // 2100-01-01
    };
    for (std::time_t t : instants) {
        std::tm tm{};
        ASSERT_NE(gmtime_r(&t, &tm), nullptr);
        int y, mo, d, doy, h, mi;
        float s;
        // For t = -1 the argument is -0.75, which must round down to 23:59:59.25 of the day
        // before; cutting toward zero would land in 1970.
        zeletoh(static_cast<double>(t) + fraction, &y, &mo, &d, &doy, &h, &mi, &s);
        // struct tm counts years from 1900, and months and days of the year from 0.
        EXPECT_EQ(y, tm.tm_year + 1900) << t;
        EXPECT_EQ(mo, tm.tm_mon + 1) << t;
        EXPECT_EQ(d, tm.tm_mday) << t;
        EXPECT_EQ(doy, tm.tm_yday + 1) << t;
        EXPECT_EQ(h, tm.tm_hour) << t;
        EXPECT_EQ(mi, tm.tm_min) << t;
        EXPECT_FLOAT_EQ(s, static_cast<float>(tm.tm_sec + fraction)) << t;

        EXPECT_DOUBLE_EQ(zelepoph(y, mo, d, h, mi, s), static_cast<double>(t) + fraction) << t;
    }
}

TEST(EpochTime, DayOfYearToMonthDay)
{
    struct Case {
        int doy, year, month, day;
    };
    // Day 60 tells the leap years apart: January and February have 31 + 29 = 60 days in 2000, but
    // 59 in 1900 and 2001, where day 60 is March 1.
    const Case cases[] = {
        {1, 1999, 1, 1},  {59, 2001, 2, 28}, {60, 2000, 2, 29}, {60, 1900, 3, 1},
        {60, 2001, 3, 1}, {365, 2001, 12, 31}, {366, 2004, 12, 31},
    };
    for (const Case &c : cases) {
        int m = 0, d = 0;
        zeldoy2mday(c.doy, c.year, &m, &d);
        EXPECT_EQ(m, c.month) << c.doy << " " << c.year;
        EXPECT_EQ(d, c.day) << c.doy << " " << c.year;
    }
}

namespace {

std::uint32_t bitsOf(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

} // namespace

TEST(ByteOrder, DecoderReversesTheBytes)
{
    EXPECT_EQ(DecoderPcUnix(0x01020304), 0x04030201);
    // A negative number has its top bit set, so a sign carried along by a right shift would spoil
    // the result.
    EXPECT_EQ(DecoderPcUnix(DecoderPcUnix(-123456789)), -123456789);
    EXPECT_EQ(bitsOf(DecoderPcUnix(1.0f)), 0x0000803fu); // 1.0f is 0x3f800000
}

// The waveform files hold big-endian samples.  On a little-endian linux
// host (ZEL_ARCHITECTURE_ containing "linux") the samples read as stored are
// turned into their values by TransformFloatArray.
TEST(ByteOrder, BigEndianSamplesBecomeHostValues)
{
    // The value 1 has its low byte first in memory only on a little-endian host.
    std::uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    if (first != 1)
        GTEST_SKIP() << "host is big-endian: samples are taken as stored";

    // Includes a value whose byte-reversed form is a signalling NaN.
    std::vector<float> values = {1.0f, -2.5f, 0.0f, 3.0e-7f, 1.0e30f};
    float denormal;
    // Reversed, this is 0x7fa00000: exponent bits all ones, quiet bit clear. Handling that pattern
    // as a float may set the quiet bit and so change the sample.
    const std::uint32_t denormalBits = 0x0000a07fu;
    std::memcpy(&denormal, &denormalBits, 4);
    values.push_back(denormal);

    std::vector<unsigned char> file; // big-endian bytes, most significant first
    // Shifts of 24, 16, 8 and 0 store 1.0f as 3f 80 00 00 on any host.
    for (float v : values)
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(static_cast<unsigned char>(bitsOf(v) >> shift));

    std::vector<float> samples(values.size());
    std::memcpy(samples.data(), file.data(), file.size());
    TransformFloatArray(samples.data(), static_cast<long>(samples.size()));
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(bitsOf(samples[i]), bitsOf(values[i])) << i;

    // With a count of 0 the first sample must stay as it is; one more reversal would make its bits
    // 0x0000803f.
    TransformFloatArray(samples.data(), 0); // nothing to do
    EXPECT_EQ(bitsOf(samples[0]), bitsOf(1.0f));
}
