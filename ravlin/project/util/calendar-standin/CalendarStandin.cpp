// TEMPORARY STAND-IN for the seiskit calendar conversions (see the header).
// UTC, proleptic Gregorian calendar.
#include <seiskit/seiskit.h>

#include <cmath>

namespace {

bool leap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Row 1 is for leap years. Entry m - 1 holds the days before month m, so the month index must lie
// in 1 to 12; nothing checks it.
const int kCumulative[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

// Days since 1970-01-01 of 1 January of year y.
long daysBeforeYear(long y)
{
    long p = y - 1;
    // The difference of the two leap-year counts adds the leap days since 1970: for 1973 it is 478
    // - 477 = 1, giving 3 * 365 + 1 = 1096.
    return 365 * (y - 1970) + (p / 4 - p / 100 + p / 400) - (1969 / 4 - 1969 / 100 + 1969 / 400);
}

long floorDiv(long a, long b)
{
    long q = a / b;
    // Division truncates towards zero, so -1 / 86400 gives 0; the correction makes it -1, the day
    // before 1970.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

} // namespace

int mday2doy(int year, int month, int day)
{
    return kCumulative[leap(year)][month - 1] + day;
}

void doy2mday(int doy, int year, int *month, int *day)
{
    const int *c = kCumulative[leap(year)];
    int m = 1;
    while (m < 12 && doy > c[m])
        ++m;
    *month = m;
    *day = doy - c[m - 1];
}

double h2e(const EpochFields &f)
{
    double days = static_cast<double>(daysBeforeYear(f.year) + f.doy - 1);
    return days * 86400.0 + f.hour * 3600.0 + f.minute * 60.0 + f.second;
}

EpochFields etoh(double epoch)
{
    EpochFields t;
    t.epoch = epoch;
    double whole = std::floor(epoch);
    long secs = static_cast<long>(whole);
    long days = floorDiv(secs, 86400);
    long rest = secs - days * 86400;
    // A first guess from 366-day years, which the loops correct: upwards for later dates,
    // downwards before 1970. Day -366 starts at 1969 and steps back to 1968.
    long y = 1970 + floorDiv(days, 366);
    while (daysBeforeYear(y + 1) <= days)
        ++y;
    while (daysBeforeYear(y) > days)
        --y;
    t.year = static_cast<int>(y);
    t.doy = static_cast<int>(days - daysBeforeYear(y) + 1);
    doy2mday(t.doy, t.year, &t.month, &t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    // The fraction is taken from the floor, so it is not negative before 1970 either: -0.5 gives
    // 59.5 seconds.
    t.second = static_cast<double>(rest % 60) + (epoch - whole);
    t.date = t.year * 1000 + t.doy;
    return t;
}
