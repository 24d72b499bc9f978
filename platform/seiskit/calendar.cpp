// Calendar conversions: proleptic Gregorian calendar, UTC, no leap seconds.
#include "seiskit/seiskit.h"

#include <cmath>

namespace {

const double kSecondsPerDay = 86400.0;

// Epochs beyond this many seconds (about 1.9 million years) are not split:
// the date year * 1000 + day of year must fit an int.
const double kLargestEpoch = 6e13;

// 0001-01-01 00:00:00 and 10000-01-01 00:00:00.
const double kFirstCalendarEpoch = -62135596800.0;
const double kEndCalendarEpoch = 253402300800.0;

// C++ division truncates toward zero, so a negative quotient with a remainder is lowered by one:
// -1 / 400 gives 0 and becomes -1. That keeps the remainders taken below non-negative for dates
// before year 0.
long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Days from 1970-01-01 to the given date (month 1..12, day from 1).
long long daysFromCivil(long long y, int m, int d)
{
    // Years run from March here, so January and February count with the year before and the leap
    // day falls at a year's end.
    y -= m <= 2;
    const long long era = floorDiv(y, 400);
    const long long yoe = y - era * 400;                                   // 0 .. 399
    // Days before a month counted from March = 0: April gives (153 + 2) / 5 = 31, May (306 + 2) /
    // 5 = 61.
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1; // 0 .. 365
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;           // 0 .. 146096
    return era * 146097 + doe - 719468;
}

// Date of the day that lies the given number of days after 1970-01-01.
void civilFromDays(long long z, long long *year, int *month, int *day)
{
    z += 719468;
    const long long era = floorDiv(z, 146097);
    const long long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters only on an era's final
    // day: for 146096 it turns 146000 / 365 = 400 into 399.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula of daysFromCivil: day 30 gives 152 / 153 = 0 (March 31), day 31
    // gives 157 / 153 = 1 (April 1).
    const long long mp = (5 * doy + 2) / 153;
    *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = yoe + era * 400 + (*month <= 2);
}

long long dayOfYearStart(long long year)
{
    return daysFromCivil(year, 1, 1);
}

} // namespace

bool epoch_in_calendar(double epoch)
{
    return epoch >= kFirstCalendarEpoch && epoch < kEndCalendarEpoch;
}

EpochFields etoh(double epoch)
{
    EpochFields f;
    f.epoch = epoch;
    // Must come before the casts below, which are undefined for values their integer type cannot
    // hold.
    if (!std::isfinite(epoch) || std::fabs(epoch) > kLargestEpoch) {
        f.date = f.year = f.month = f.day = f.doy = f.hour = f.minute = 0;
        f.second = 0.0;
        return f;
    }

    // Rounding down puts -1 s on day -1 with 86399 s left; a plain cast would give day 0.
    long long days = static_cast<long long>(std::floor(epoch / kSecondsPerDay));
    double rest = epoch - static_cast<double>(days) * kSecondsPerDay;
    // The division may round across a day boundary.
    if (rest < 0.0) {
        --days;
        rest += kSecondsPerDay;
    } else if (rest >= kSecondsPerDay) {
        ++days;
        rest -= kSecondsPerDay;
    }

    long long year = 0;
    civilFromDays(days, &year, &f.month, &f.day);
    f.year = static_cast<int>(year);
    f.doy = static_cast<int>(days - dayOfYearStart(year) + 1);
    f.date = f.year * 1000 + f.doy;

    int hour = static_cast<int>(rest / 3600.0);
    // Guards against the quotient rounding up to 24.
    if (hour > 23)
        hour = 23;
    rest -= hour * 3600.0;
    int minute = static_cast<int>(rest / 60.0);
    if (minute > 59)
        minute = 59;
    rest -= minute * 60.0;
    f.hour = hour;
    f.minute = minute;
    f.second = rest < 0.0 ? 0.0 : rest;
    return f;
}

double h2e(const EpochFields &fields)
{
    // Only the day of year places the date: 1970 with day 0 gives day -1, epoch -86400.
    const long long days = dayOfYearStart(fields.year) + fields.doy - 1;
    return static_cast<double>(days) * kSecondsPerDay + fields.hour * 3600.0 + fields.minute * 60.0
           + fields.second;
}

int mday2doy(int year, int month, int day)
{
    const long long m0 = static_cast<long long>(month) - 1;
    const long long y = year + floorDiv(m0, 12);
    const int m = static_cast<int>(m0 - floorDiv(m0, 12) * 12) + 1;
    const long long days = daysFromCivil(y, m, 1) + day - 1;
    // Counted from the start of the given year, not the carried one: month 13, day 1 of 2023 gives
    // 366.
    return static_cast<int>(days - dayOfYearStart(year) + 1);
}

void doy2mday(int doy, int year, int *month, int *day)
{
    long long y = 0;
    int m = 0;
    int d = 0;
    civilFromDays(dayOfYearStart(year) + doy - 1, &y, &m, &d);
    // Either pointer may be null when that part is not wanted.
    if (month)
        *month = m;
    if (day)
        *day = d;
}
