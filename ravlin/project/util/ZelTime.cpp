// Epoch-time helpers over the seismic kit's calendar conversions.
#include <ravlin/util.h>

#include <seiskit/seiskit.h>

// Gives the UTC calendar fields of an epoch; the seconds keep their fraction but only to float
// precision, about seven significant digits.
void zeletoh(double epoch, int *year, int *month, int *day, int *day_of_year,
             int *hour, int *minute, float *second)
{
    const auto t = etoh(epoch);
    *year = t.year;
    *month = t.month;
    *day = t.day;
    *day_of_year = t.doy;
    *hour = t.hour;
    *minute = t.minute;
    *second = static_cast<float>(t.second);
}

double zelepoph(int year, int month, int day, int hour, int minute, float second)
{
    // The conversion to an epoch takes a day of the year, so 1 March 2024 becomes 61 first.
    const int doy = mday2doy(year, month, day);
    return h2e(year, doy, hour, minute, static_cast<double>(second));
}

void zeldoy2mday(int day_of_year, int year, int *month, int *day)
{
    doy2mday(day_of_year, year, month, day);
}
