/*
 * Turns the text lines of an origin table into numbered catalog rows. SetEventList reads the whole
 * file and hands each line, with its number counted from 1, to OriginCatalogRow, which splits it
 * into words, converts six of them and formats the row. The caller's rows are replaced only after
 * the whole list is made.
 */
#include <zelorigin/OriginCatalog.h>

#include "Message.h"

#include <ravlin/TextLines.h>
#include <ravlin/util.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zel {

namespace {

// Number of the longest numeric prefix of text; 0 when there is none.
double numericPrefix(const char *text)
{
    char *end = nullptr;
    double v = std::strtod(text, &end);
    // strtod also accepts "inf" and "nan"; they count as 0, while "12.5abc" gives 12.5.
    if (end == text || !std::isfinite(v))
        return 0.0;
    return v;
}

} // namespace

std::string OriginCatalogRow(int row, const std::string &line)
{
    // The scan widths of the origin table's columns; only latitude,
    // longitude, depth, time, mb and ms are kept.
    char f[19][18] = {};
    // The widths are upper limits, not fixed columns, since %s skips blanks. A short line leaves
    // the remaining fields empty, and they read as 0. The widest field, 17 characters plus
    // terminator, fills its 18 bytes.
    std::sscanf(line.c_str(), "%9s%9s%9s%17s%8s%8s%8s%4s%4s%4s%8s%8s%2s%4s%9s%1s%7s%8s%7s", f[0], f[1], f[2],
                f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13], f[14], f[15], f[16], f[17],
                f[18]);
    const double lat = numericPrefix(f[0]);
    const double lon = numericPrefix(f[1]);
    const double depth = numericPrefix(f[2]);
    const double time = numericPrefix(f[3]);
    double mb = numericPrefix(f[16]);
    double ms = numericPrefix(f[18]);
    if (mb < 0.0)
        mb = 0.0;
    if (ms < 0.0)
        ms = 0.0;

    int year, month, day, doy, hour, minute;
    float second;
    zeletoh(time, &year, &month, &day, &doy, &hour, &minute, &second);
    char text[256];
    std::snprintf(text, sizeof text,
                  "% 3d: %2.2d/%2.2d/%2.2d(%3.3d)  %2.2d:%2.2d:%6.3f % 7.3f % 8.3f %4.0f  %4.2f %4.2f", row, month,
                  day, year - 1900, doy, hour, minute, second, lat, lon, depth, mb, ms);
    return text;
}

int SetEventList(const char *path, std::vector<std::string> &rows, char *message)
{
    std::vector<std::string> lines;
    if (!ReadTextLines(path, lines)) {
        SetMessage(message, "Cant open file %s\n", PathLastComponent(path).c_str());
        return 1;
    }
    std::vector<std::string> made;
    made.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        made.push_back(OriginCatalogRow(static_cast<int>(i) + 1, lines[i]));
    rows.swap(made);
    return 0;
}

} // namespace zel
