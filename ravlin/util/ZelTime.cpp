// Epoch-time helpers over the seismic kit's calendar conversions.
#include <ravlin/util.h>

#include <seiskit/seiskit.h>

// Every output pointer is written, so none may be null. The seconds are narrowed to float, whose
// steps near 60 are about 4 microseconds.
void zeletoh(double epoch, int *year, int *month, int *day, int *day_of_year,
             int *hour, int *minute, float *second)
{
    const EpochFields t = etoh(epoch);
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
    EpochFields f;
    f.year = year;
    f.month = month;
    f.day = day;
    // The day of the year is derived from the date, so both forms in f agree.
    f.doy = mday2doy(year, month, day);
    f.hour = hour;
    f.minute = minute;
    f.second = static_cast<double>(second);
    return h2e(f);
}

// The year matters: day 60 is 29 February in a leap year, otherwise 1 March.
void zeldoy2mday(int day_of_year, int year, int *month, int *day)
{
    doy2mday(day_of_year, year, month, day);
}
