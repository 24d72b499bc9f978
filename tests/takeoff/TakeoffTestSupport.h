// Helpers of the take-off and arrival tests.
#pragma once

#include "TestSupport.h"

#include <ravlin/polarity/PolarityPreparation.h>
#include <ravlin/polarity/TauArrivals.h>
#include <ravlin/polarity/TauDepth.h>
#include <ravlin/polarity/TravelTimes.h>

#include <cmath>
#include <string>
#include <vector>

namespace takeofftest {

// A private copy of a table set (the routines attach their listing in the
// table directory), made the current directory for the test's lifetime.
class TableCopy {
public:
    explicit TableCopy(const std::string &dir)
    {
        for (const char *name : {"ak135.hed", "ak135.tbl", "ak135.loc"})
            ravtest::writeFile(tmp_.file(name), ravtest::readFile(dir + "/" + name));
    }
    const std::string &path() const { return tmp_.path(); }

private:
    ravtest::TempDir tmp_;
};

// A private copy of a table set made the polarity code's table directory
// (the one the take-off angles are read from) for the object's lifetime.
class PreparationTables {
public:
    explicit PreparationTables(const std::string &dir) : copy_(dir) { polarity::SetTableDirectory(copy_.path()); }
    ~PreparationTables() { polarity::SetTableDirectory(polarity::kDefaultTableDirectory); }
    const std::string &path() const { return copy_.path(); }

private:
    TableCopy copy_;
};

struct Arrival {
    std::string code;
    float tt, dtdd, dtdh;
};

// The P arrivals at one depth and distance through the travel-time entry
// points; status gets ttimes_'s error.
inline std::vector<Arrival> arrivals(float depth, float distance, integer &status)
{
    integer st = 0;
    ttimes_on__(st);
    std::vector<Arrival> out;
    status = st == 0 ? 0 : -1;
    if (st == 0) {
        char codes[kMaxArrivals][8];
        real tt[kMaxArrivals], secs[kMaxArrivals], dtdd[kMaxArrivals], dtdh[kMaxArrivals];
        integer minutes[kMaxArrivals], n = 0;
        ttimes_(depth, distance, status, n, codes, tt, minutes, secs, dtdd, dtdh);
        for (integer i = 0; i < n; ++i) {
            std::string c(codes[i], 8);
            c.erase(c.find_last_not_of(' ') + 1);
            out.push_back({c, tt[i], dtdd[i], dtdh[i]});
        }
    }
    ttimes_off__();
    return out;
}

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadius = 6371.0;
constexpr double kVelocity = 8.0;   // km/s, the uniform model of UNIFORM_TABLES

struct Chord {
    double tt, dtdd, dtdh, takeoff;
};

// Straight ray of the uniform model from radius rs to the surface at
// distance delta (degrees).
inline Chord chord(double depth, double delta)
{
    const double rs = kRadius - depth;
    const double d = delta * kPi / 180.0;
    const double len = std::sqrt(kRadius * kRadius + rs * rs - 2.0 * kRadius * rs * std::cos(d));
    Chord c;
    c.tt = len / kVelocity;
    c.dtdd = (kPi / 180.0) * kRadius * rs * std::sin(d) / (kVelocity * len);
    c.dtdh = -(rs - kRadius * std::cos(d)) / (kVelocity * len);
    double angle = std::asin(kRadius * std::sin(d) / len) * 180.0 / kPi;
    if (rs < kRadius * std::cos(d))
        angle = 180.0 - angle;
    c.takeoff = angle;
    return c;
}

} // namespace takeofftest
