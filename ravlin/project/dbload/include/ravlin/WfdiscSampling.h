// The sampling of a wfdisc row, as the record loaders of Ravlin and
// ZelOrigin refuse it before the row becomes a record: a samprate that is
// not positive, and an endtime that contradicts time, nsamp and samprate.
#pragma once

#include <ravlin_db/dbl.h>

#include <string>

// CSS 3.0's empty value of endtime (not known).
constexpr double WFDISC_ENDTIME_NONE = 9999999999.999;

// How far endtime may lie from time + (nsamp - 1)/samprate, in seconds:
// one sampling interval, plus what the stored texts lose (time and endtime
// kept to 0.00001 s, samprate to 0.0000001 Hz and read in single
// precision).
double Wfdisc_Endtime_Slack(int nsamp, float samprate);

// The refusal of a samprate that is not positive; `where` names the row
// ("<table file> line <n>"), sta and chan the record as the loader names
// it.  Ends in " \n".
std::string Wfdisc_Samprate_Text(const std::string &where, const char *sta, const char *chan, float samprate);

// Row `row` of the wfdisc table of db, read as sta, chan, time, endtime,
// nsamp and samprate: an empty text when samprate is above 0 and endtime
// is CSS's empty value or lies within Wfdisc_Endtime_Slack of
// time + (nsamp - 1)/samprate; else the refusal: Wfdisc_Samprate_Text, or
// the endtime's, naming the row, the four values and what to change.
std::string Wfdisc_Sampling_Problem(Dbptr *db, int row, const char *sta, const char *chan, double time,
                                    double endtime, int nsamp, float samprate);
