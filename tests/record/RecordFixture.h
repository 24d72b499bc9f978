// The "quake" test databases: a waveform database, a root database with
// sensor, instrument, site and sitechan tables, an origin database and the
// response files the instruments name.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace recordfixture {

using Row = std::map<std::string, std::string>;

struct Tables {
    std::vector<Row> wfdisc, sensor, instrument, site, sitechan, origin;
    std::map<std::string, std::string> responses; // file name in resp/ -> text
};

// The good database (the one stored under tests/data/css).
Tables quake();

// Writes quake (descriptor), quake.wfdisc, root.sensor, root.instrument,
// root.site, root.sitechan, cat.origin and resp/*.resp into dir; a table
// with no rows is not written at all.
void write(const std::string &dir, const Tables &tables);

} // namespace recordfixture
