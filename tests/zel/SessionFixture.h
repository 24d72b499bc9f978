// Databases for session tests: one BHZ record per station at the given
// coordinates, and origins at given times and places.
#pragma once

#include "ZelFixture.h"

#include <string>
#include <vector>

namespace zelfixture {

struct Station {
    std::string code;
    double lat, lon;
};

struct Event {
    double time; // epoch seconds
    double lat, lon;
};

// Tables with the given stations (records in this order) and events.
Tables stationTables(const std::vector<Station> &stations, const std::vector<Event> &events);

// Epoch seconds of a UTC calendar time, from the C library.
double epoch(int year, int month, int day, int hour, int minute, double second);

} // namespace zelfixture
