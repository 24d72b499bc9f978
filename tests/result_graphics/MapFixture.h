// Map input records for the result graphics tests: residuals 99.0 (not
// evaluated) everywhere, with chosen mechanisms, residuals and moments on a
// few nodes.
#pragma once

#include "map_input.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace mapfix {

// A double couple in the frame of the record: components 1 down, 2 north,
// 3 east.  n is the fault normal, u the slip vector.
struct DoubleCouple {
    std::array<double, 3> n;
    std::array<double, 3> u;
};

// Aki-Richards fault normal and slip vector of (strike, dip, rake) in
// degrees, converted to the down-north-east frame.
DoubleCouple akiRichards(double strike, double dip, double rake);

// A double couple from its tension and compression axes (down-north-east,
// orthonormal): n = (T + P)/sqrt 2, u = (T - P)/sqrt 2.
DoubleCouple fromAxes(const std::array<double, 3> &t, const std::array<double, 3> &p);

// Rotation of both vectors by `angle` degrees about the unit axis a.
DoubleCouple rotated(const DoubleCouple &dc, const std::array<double, 3> &a, double angle);

// Tension axis (n + u)/sqrt 2 and compression axis (n - u)/sqrt 2.
std::array<double, 3> tensionAxis(const DoubleCouple &dc);
std::array<double, 3> compressionAxis(const DoubleCouple &dc);

// Record with 99.0 residuals, unit moments, every node the double couple
// 0/45/0, angmin 10, no phases, no polarities, ang_min 0.
std::unique_ptr<MapInputRecord> blankRecord();

// Sets the vectors of node j (1-based).
void setNode(MapInputRecord &r, int j, const DoubleCouple &dc);

// Residual / moment of (node j, column c) in the amplitude (2 columns),
// phase or polarity (4 columns) tables.
enum class Table { Amplitude, Phase, Polarity };
void setSolution(MapInputRecord &r, Table t, int j, int c, float residual, float moment);

// Writes the record as "map_gmt.inp" in the current directory.
void writeRecord(const MapInputRecord &r);

// Lines of a file; an empty vector when it does not exist.
std::vector<std::string> lines(const std::string &file);

// Map point lines (after the title lines) parsed as latitude, longitude, value.
struct MapPoint {
    double lat, lon, value;
};
std::vector<MapPoint> mapPoints(const std::string &file);

// Latitude and longitude (degrees) of a down-north-east direction on the
// lower half of the sphere: latitude = -plunge, longitude = azimuth in
// (-180, 180].
MapPoint lowerPoint(std::array<double, 3> v);

// One call of gmtgraph_ with the four command lines pre-filled with `prefill`.
struct GraphResult {
    int err;
    int nbest;
    std::string msg;         // 80 characters
    std::array<std::string, 4> s;  // 90 characters each
};
GraphResult runGmtgraph(int variant, float range, int colour, int nbest, int ptAxes,
                        const std::string &prefill = "");

} // namespace mapfix
