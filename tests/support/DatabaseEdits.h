// Edits of the text tables of a CSS 3.0 database named "synth" (the
// synthetic earthquake's) in a directory, made as a user makes them with an
// editor: fixed columns of the CSS 3.0 layout, every other byte kept.
#pragma once

#include "TestSupport.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace ravtest {

// Renames the channel of a station in the wfdisc, sitechan and sensor
// tables of dir (the channel in columns 8 to 15 of each); the number of
// rows renamed.
inline int renameChannel(const std::string &dir, const std::string &sta, const std::string &from,
                         const std::string &to)
{
    int renamed = 0;
    for (const char *table : {"synth.wfdisc", "synth.sitechan", "synth.sensor"}) {
        const std::string path = dir + "/" + table;
        std::string text;
        for (std::string line : readLines(path)) {
            if (line.compare(0, sta.size() + 1, sta + " ") == 0 && line.compare(7, from.size() + 1, from + " ") == 0) {
                line.replace(7, from.size(), to);
                ++renamed;
            }
            text += line + "\n";
        }
        writeFile(path, text);
    }
    return renamed;
}

// Puts a row of another origin before the rows of dir/synth.origin: the
// first row with its latitude, longitude, depth (degrees, km) and time
// (epoch), columns 1 to 47, replaced.
inline void putOriginFirst(const std::string &dir, double lat, double lon, double depth, double time)
{
    const std::string path = dir + "/synth.origin";
    const std::vector<std::string> rows = readLines(path);
    char head[80];
    std::snprintf(head, sizeof head, "%9.4f %9.4f %9.4f %17.5f", lat, lon, depth, time);
    std::string text = std::string(head) + (rows.empty() || rows[0].size() < 47 ? "" : rows[0].substr(47)) + "\n";
    for (const std::string &row : rows)
        text += row + "\n";
    writeFile(path, text);
}

// A field of the row of sta and chan (columns 1 and 8) in dir/synth.TABLE,
// by its 1-based first column and width (blanks kept); empty without such
// a row.
inline std::string tableField(const std::string &dir, const std::string &table, const std::string &sta,
                              const std::string &chan, int column, int width)
{
    for (const std::string &line : readLines(dir + "/synth." + table))
        if (line.compare(0, sta.size() + 1, sta + " ") == 0 && line.compare(7, chan.size() + 1, chan + " ") == 0)
            return line.substr(static_cast<size_t>(column - 1), static_cast<size_t>(width));
    return std::string();
}

inline std::string wfdiscField(const std::string &dir, const std::string &sta, const std::string &chan, int column,
                               int width)
{
    return tableField(dir, "wfdisc", sta, chan, column, width);
}

// Sets that field of the first such row to value, right-aligned in its
// columns; false without such a row.
inline bool setTableField(const std::string &dir, const std::string &table, const std::string &sta,
                          const std::string &chan, int column, int width, const std::string &value)
{
    const std::string path = dir + "/synth." + table;
    std::string text;
    bool set = false;
    for (std::string line : readLines(path)) {
        if (!set && line.compare(0, sta.size() + 1, sta + " ") == 0 &&
            line.compare(7, chan.size() + 1, chan + " ") == 0) {
            line.replace(static_cast<size_t>(column - 1), static_cast<size_t>(width),
                         std::string(static_cast<size_t>(width) - value.size(), ' ') + value);
            set = true;
        }
        text += line + "\n";
    }
    if (set)
        writeFile(path, text);
    return set;
}

// Sets the endtime of the row of sta and chan in dir/synth.wfdisc to the
// time of its last sample, time + (nsamp - 1)/samprate, as CSS 3.0 defines
// it: after an edit of nsamp or samprate, a row that agrees with itself.
// False without such a row.
inline bool agreeEndtime(const std::string &dir, const std::string &sta, const std::string &chan)
{
    const std::string time = tableField(dir, "wfdisc", sta, chan, 17, 17);
    if (time.empty())
        return false;
    const double last = std::stod(time) + (std::stol(tableField(dir, "wfdisc", sta, chan, 80, 8)) - 1) /
                                              std::stod(tableField(dir, "wfdisc", sta, chan, 89, 11));
    char endtime[32];
    std::snprintf(endtime, sizeof endtime, "%.5f", last);
    return setTableField(dir, "wfdisc", sta, chan, 62, 17, endtime);
}

// Moves the wfdisc row of sta and chan in dir so that its last sample
// comes at the epoch last: time, jdate and endtime (columns 17, 53 and 62)
// follow, nsamp and samprate kept.
inline void endBeforeOrigin(const std::string &dir, const std::string &sta, const std::string &chan, double last)
{
    const int nsamp = std::stoi(tableField(dir, "wfdisc", sta, chan, 80, 8));
    const double samprate = std::stod(tableField(dir, "wfdisc", sta, chan, 89, 11));
    const double start = last - (nsamp - 1) / samprate;
    char field[32];
    std::snprintf(field, sizeof field, "%17.5f", start);
    setTableField(dir, "wfdisc", sta, chan, 17, 17, field);
    const std::time_t whole = static_cast<std::time_t>(std::floor(start));
    std::tm day{};
    gmtime_r(&whole, &day);
    std::snprintf(field, sizeof field, "%d", (day.tm_year + 1900) * 1000 + day.tm_yday + 1);
    setTableField(dir, "wfdisc", sta, chan, 53, 8, field);
    std::snprintf(field, sizeof field, "%17.5f", last);
    setTableField(dir, "wfdisc", sta, chan, 62, 17, field);
}

// A field's value: its text without the blanks that align it.
inline std::string fieldValue(std::string text)
{
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// A time of the tables (epoch seconds) as the messages quote it:
// "2010-01-01 13:00:00.000", UTC, to the millisecond.
inline std::string tableTimeText(double epoch)
{
    const long long ms = std::llround(epoch * 1000.0);
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
    return text;
}

// The time of the last sample of the wfdisc row of sta and chan in dir, as
// the messages quote it (tableTimeText).
inline std::string lastSampleText(const std::string &dir, const std::string &sta, const std::string &chan)
{
    const double start = std::stod(tableField(dir, "wfdisc", sta, chan, 17, 17));
    const int nsamp = std::stoi(tableField(dir, "wfdisc", sta, chan, 80, 8));
    const double samprate = std::stod(tableField(dir, "wfdisc", sta, chan, 89, 11));
    return tableTimeText(start + (nsamp - 1) / samprate);
}

} // namespace ravtest
