// The ZelOrigin test databases: a waveform database "quake", a root
// database "root" (sensor, instrument, site) and an origin database "cat".
// Tests edit a copy of these rows to make the failing variants.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zelfixture {

using Row = std::map<std::string, std::string>;

struct Tables {
    std::vector<Row> wfdisc, sensor, instrument, site, origin;
};

// The good databases (the ones stored under tests/data/zel).
Tables quake();

Row wfdisc(const std::string &sta, const std::string &chan, const std::string &time, int wfid);
Row sensor(const std::string &sta, const std::string &chan, const std::string &time, const std::string &endtime,
           int inid);
Row instrument(int inid, const std::string &rsptype, const std::string &dfile);
Row site(const std::string &sta, const std::string &on, const std::string &off, const std::string &lat,
         const std::string &lon, const std::string &elev);
Row origin(const std::string &time, const std::string &lat, const std::string &lon, const std::string &depth,
           const std::string &mb, const std::string &ms, const std::string &ml);

// One table file's text (one formatted record per line).
std::string tableText(const std::string &table, const std::vector<Row> &rows);

// Writes quake (descriptor), quake.wfdisc, root.sensor, root.instrument,
// root.site and cat.origin into dir; a table with no rows is written as an
// empty file.
void write(const std::string &dir, const Tables &tables);

} // namespace zelfixture
