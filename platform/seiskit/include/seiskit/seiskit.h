// The seismic kit: calendar conversions of epoch times, the numeric locale,
// the processors the process may use, and the error log.
//
// Epoch times are seconds since 1970-01-01 00:00:00 UTC as a double.  The
// calendar is the proleptic Gregorian calendar in UTC (no leap seconds), so
// negative epochs and years before 1582 convert as well.
#pragma once

#include <string>

// Calendar fields of one instant.
struct EpochFields {
    double epoch = 0.0;  // seconds since 1970-01-01 00:00:00 UTC
    int date = 0;        // year * 1000 + day of year (yyyyddd)
    int year = 1970;
    int month = 1;       // 1 .. 12
    int day = 1;         // 1 .. 31
    int doy = 1;         // day of year, 1 .. 366
    int hour = 0;        // 0 .. 23
    int minute = 0;      // 0 .. 59
    double second = 0.0; // 0 <= second < 60
};

// Is the epoch within the years 1 to 9999 (the four-digit years of the
// package's time texts)?  False for NaN and infinities.
bool epoch_in_calendar(double epoch);

// Splits an epoch time into calendar fields (every field is set).  Epochs
// that are not finite or lie more than about 1.9 million years from 1970
// give all fields 0.
EpochFields etoh(double epoch);

// The epoch time of year, day of year, hour, minute and second (month, day
// and date are not used).  Fields outside their usual range carry over, so a
// day of year of 0 is the last day of the previous year.
double h2e(const EpochFields &fields);

// Day of year (1 = January 1st) of a calendar date.  Months outside 1..12
// and days outside the month carry over into neighbouring months.
int mday2doy(int year, int month, int day);

// Month and day of a day of year.  A day of year outside the year carries
// over into the neighbouring year (the month and day of that date are given).
void doy2mday(int doy, int year, int *month, int *day);

// ---------------------------------------------------------------------------
// Numeric locale.  Every file of the package is written and read with the
// decimal point '.', so each program pins LC_NUMERIC to "C" at start, and a
// program with a Qt application object again right after building it (the
// object switches the C locale to the environment's).  True on success.
bool seiskit_pin_numeric_locale();

// ---------------------------------------------------------------------------
// Processors.  The number of processors the calling thread may run on (its
// affinity mask, as `taskset` sets it), at least 1; the machine's count
// where the mask cannot be read.  Thread counts that mean "every
// processor" take this, so a run confined to one processor uses one.
int seiskit_usable_processors();

// ---------------------------------------------------------------------------
// Error log.  Messages are collected in order until they are printed and
// cleared.  A non-zero syserr appends the text of the current errno.

#if defined(__GNUC__)
#define SEISKIT_PRINTF(a, b) __attribute__((format(printf, a, b)))
#else
#define SEISKIT_PRINTF(a, b)
#endif

// Adds one formatted message to the log.
void elog_log(int syserr, const char *format, ...) SEISKIT_PRINTF(2, 3);

// Writes the collected messages to the error stream when print is non-zero,
// then empties the log.
void elog_clear_register(int print);

// Writes the collected messages and then its own message to the error
// stream and ends the program with status 1.
[[noreturn]] void elog_die(int syserr, const char *format, ...) SEISKIT_PRINTF(2, 3);

// Number of messages collected and their concatenated text.
int elog_count();
std::string elog_text();
