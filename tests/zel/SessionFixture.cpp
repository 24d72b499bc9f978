/*
 * Turns plain lists of stations and events into the text rows of a small waveform database, and
 * calendar times into epoch seconds for those events. Each station adds one row to three of the
 * tables, while a single instrument row serves the whole set.
 */
#include "SessionFixture.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace zelfixture {

namespace {

std::string fmt(const char *format, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

} // namespace

Tables stationTables(const std::vector<Station> &stations, const std::vector<Event> &events)
{
    Tables t;
    int wfid = 1;
    for (const Station &s : stations) {
        // Record ids count up from 1 in the order of the stations, so a test can tell records
        // apart by position.
        t.wfdisc.push_back(wfdisc(s.code, "BHZ", "1433152900.00000", wfid++));
        t.sensor.push_back(sensor(s.code, "BHZ", "1420070400.00000", "-1", 1));
        t.site.push_back(site(s.code, "2000001", "-1", fmt("%.4f", s.lat), fmt("%.4f", s.lon), "0.1000"));
    }
    t.instrument.push_back(instrument(1, "paz", "sts2.resp"));
    for (const Event &e : events)
        t.origin.push_back(origin(fmt("%.5f", e.time), fmt("%.4f", e.lat), fmt("%.4f", e.lon), "10.0000", "5.00",
                                  "4.50", "4.00"));
    return t;
}

double epoch(int year, int month, int day, int hour, int minute, double second)
{
    std::tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // timegm counts whole seconds, so 45.25 is split: 45 goes into tm_sec and 0.25 is added to the
    // result.
    const double whole = std::floor(second);
    tm.tm_sec = static_cast<int>(whole);
    return static_cast<double>(timegm(&tm)) + (second - whole);
}

} // namespace zelfixture
