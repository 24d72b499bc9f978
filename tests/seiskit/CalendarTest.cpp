// Calendar conversions against closed-form day counts and the C library.
#include <seiskit/seiskit.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

const double kDay = 86400.0;

// Leap years in [1970, year), counted by the Gregorian rule.
int leapsSince1970(int year)
{
    int n = 0;
    for (int y = 1970; y < year; ++y)
        n += (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return n;
}

// Epoch of 00:00 on day `doy` of `year` (year >= 1970), from day counts.
double dayStart(int year, int doy)
{
    return ((year - 1970) * 365.0 + leapsSince1970(year) + doy - 1) * kDay;
}

struct Case {
    const char *what;
    double epoch;
    int year, month, day, doy, hour, minute;
    double second;
};

} // namespace

TEST(Calendar, KnownInstants)
{
    // 1900 has no February 29th: 17 leap days (1904..1968) lie between it and 1970.
    const double start1900 = -(70 * 365.0 + 17) * kDay;
    const Case cases[] = {
        {"epoch origin", 0.0, 1970, 1, 1, 1, 0, 0, 0.0},
        {"leap day 2000", dayStart(2000, 31 + 29) + 12 * 3600.0, 2000, 2, 29, 60, 12, 0, 0.0},
        {"day after leap day", dayStart(2000, 61), 2000, 3, 1, 61, 0, 0, 0.0},
        {"1900 is not leap", start1900 + 59 * kDay, 1900, 3, 1, 60, 0, 0, 0.0},
        {"last day of 1900", start1900 + 364 * kDay, 1900, 12, 31, 365, 0, 0, 0.0},
        {"day 366 of 2004", dayStart(2004, 366) + 86399.5, 2004, 12, 31, 366, 23, 59, 59.5},
        {"second before the origin", -1.5, 1969, 12, 31, 365, 23, 59, 58.5},
        {"start of 1900", start1900, 1900, 1, 1, 1, 0, 0, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const EpochFields f = etoh(c.epoch);
        EXPECT_EQ(f.year, c.year);
        EXPECT_EQ(f.month, c.month);
        EXPECT_EQ(f.day, c.day);
        EXPECT_EQ(f.doy, c.doy);
        EXPECT_EQ(f.date, c.year * 1000 + c.doy);
        EXPECT_EQ(f.hour, c.hour);
        EXPECT_EQ(f.minute, c.minute);
        EXPECT_DOUBLE_EQ(f.second, c.second);
        EXPECT_DOUBLE_EQ(h2e(f), c.epoch);
        EXPECT_EQ(mday2doy(c.year, c.month, c.day), c.doy);
        int m = 0, d = 0;
        doy2mday(c.doy, c.year, &m, &d);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(d, c.day);
    }
}

TEST(Calendar, OutOfRangeDaysCarryOver)
{
    int m = 0, d = 0;
    doy2mday(0, 2001, &m, &d); // the day before January 1st
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 31);
    EXPECT_EQ(mday2doy(2001, 13, 1), 366); // January of the next year
    EXPECT_EQ(mday2doy(2001, 0, 31), 0);   // December of the previous year
}

TEST(Calendar, UnsplittableEpochGivesZeroFields)
{
    for (double e : {double(NAN), double(INFINITY), -1e300}) {
        const EpochFields f = etoh(e);
        EXPECT_EQ(f.year, 0);
        EXPECT_EQ(f.month, 0);
        EXPECT_EQ(f.doy, 0);
    }
}

// The largest epochs still split give a date that fits an int (year * 1000
// + day of year); beyond them every field is 0.
TEST(Calendar, FarEpochsKeepTheDateInRange)
{
    for (double e : {1e14, -1e14, 1e15}) {
        const EpochFields f = etoh(e);
        EXPECT_EQ(f.date, 0) << e;
        EXPECT_EQ(f.year, 0) << e;
    }
    const EpochFields far = etoh(5.9e13);
    EXPECT_GT(far.year, 1800000);
    EXPECT_EQ(far.date, far.year * 1000 + far.doy);
}

// Years 1 to 9999: 0001-01-01 is -62135596800 s, 10000-01-01 is
// 253402300800 s (days from 1970 by the Gregorian rule, computed here).
TEST(Calendar, CalendarRangeOfTheTimeTexts)
{
    const auto daysTo = [](long y) { // days from 1970-01-01 to y-01-01
        const auto leaps = [](long n) { return n / 4 - n / 100 + n / 400; };
        return (y - 1970) * 365 + leaps(y - 1) - leaps(1969);
    };
    const double first = daysTo(1) * 86400.0, end = daysTo(10000) * 86400.0;
    EXPECT_EQ(first, -62135596800.0);
    EXPECT_TRUE(epoch_in_calendar(first));
    EXPECT_FALSE(epoch_in_calendar(first - 0.5));
    EXPECT_TRUE(epoch_in_calendar(end - 0.5));
    EXPECT_FALSE(epoch_in_calendar(end));
    EXPECT_FALSE(epoch_in_calendar(NAN));
    EXPECT_FALSE(epoch_in_calendar(1e14));
}

// Every 7 h 13 s from 1900 to 2100 (a step that walks through all hours,
// minutes and seconds), half a second into the second, against gmtime_r.
TEST(Calendar, SweepAgainstGmtime)
{
    std::tm startTm{};
    startTm.tm_year = 0; // 1900
    startTm.tm_mday = 1;
    std::tm endTm{};
    endTm.tm_year = 200; // 2100
    endTm.tm_mday = 1;
    const time_t first = timegm(&startTm);
    const time_t last = timegm(&endTm);
    const time_t step = 7 * 3600 + 13;
    int failures = 0;
    for (time_t t = first; t < last && failures < 10; t += step) {
        std::tm tm{};
        ASSERT_NE(gmtime_r(&t, &tm), nullptr);
        const double epoch = static_cast<double>(t) + 0.5;
        const EpochFields f = etoh(epoch);
        const int year = tm.tm_year + 1900;
        const bool ok = f.year == year && f.month == tm.tm_mon + 1 && f.day == tm.tm_mday
                        && f.doy == tm.tm_yday + 1 && f.date == year * 1000 + tm.tm_yday + 1
                        && f.hour == tm.tm_hour && f.minute == tm.tm_min
                        && f.second == tm.tm_sec + 0.5 && h2e(f) == epoch
                        && mday2doy(year, tm.tm_mon + 1, tm.tm_mday) == tm.tm_yday + 1;
        int m = 0, d = 0;
        doy2mday(tm.tm_yday + 1, year, &m, &d);
        if (!ok || m != tm.tm_mon + 1 || d != tm.tm_mday) {
            ++failures;
            ADD_FAILURE() << "epoch " << epoch << ": got " << f.year << "-" << f.month << "-"
                          << f.day << " (" << f.doy << ") " << f.hour << ":" << f.minute << ":"
                          << f.second;
        }
    }
    EXPECT_EQ(failures, 0);
}
