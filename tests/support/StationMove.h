// A station of a CSS 3.0 database moved to other coordinates, and the
// distance its records then get: the record loader's ellipsoidal distance,
// as the station line of the inversion input writes it ("%8.1f" km) and in
// degrees on the inversion's sphere (6371 km, pi taken as 3.141592).  Needs
// the geometry routines (ravlin_geometry).
#pragma once

#include "TestSupport.h"

#include <ravlin/geometry.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ravtest {

// Sets the latitude and longitude ("%9.4f" in columns 26-34 and 36-44) of
// every row of station sta in the site table at path; the rows changed.
inline int moveSiteStation(const std::string &path, const std::string &sta, double lat, double lon)
{
    int moved = 0;
    std::string text;
    for (std::string line : readLines(path)) {
        if (line.compare(0, sta.size() + 1, sta + " ") == 0 && line.size() >= 44) {
            char field[32];
            std::snprintf(field, sizeof field, "%9.4f", lat);
            line.replace(25, 9, field);
            std::snprintf(field, sizeof field, "%9.4f", lon);
            line.replace(35, 9, field);
            ++moved;
        }
        text += line + "\n";
    }
    writeFile(path, text);
    return moved;
}

// The distance of a station at (lat, lon) from the event at (elat, elon),
// all in degrees, as its station line holds it: the loader's distance in km
// written "%8.1f" and read back (km), and that in degrees on a sphere of
// 6371 km with pi 3.141592 (degrees).
struct LineDistance {
    double km = 0.0;
    double degrees = 0.0;
};
// The loader's azidmod_ on a station at (lat, lon) and the event at (elat,
// elon), all in degrees: its distance in km and the latitude shift.
struct LoaderGeometry {
    float distkm = 0.0f;
    float shift = 0.0f;
};
inline LoaderGeometry loaderGeometry(double lat, double lon, double elat, double elon)
{
    const float toRadians = 0.017453292f;
    float slat = static_cast<float>(lat) * toRadians, slon = static_cast<float>(lon) * toRadians;
    float eplat = static_cast<float>(elat) * toRadians, eplon = static_cast<float>(elon) * toRadians;
    float dist = 0, az = 0, baz = 0;
    LoaderGeometry g;
    azidmod_(slat, slon, eplat, eplon, dist, g.distkm, az, baz, g.shift);
    return g;
}

inline LineDistance lineDistance(double lat, double lon, double elat, double elon)
{
    const float distkm = loaderGeometry(lat, lon, elat, elon).distkm;
    char text[32];
    std::snprintf(text, sizeof text, "%8.1f", static_cast<double>(distkm));
    LineDistance d;
    d.km = std::strtod(text, nullptr);
    d.degrees = d.km / (6371.0 * 3.141592 / 180.0);
    return d;
}

// The refusal of a station at (lat, lon) whose distance from the event at
// (elat, elon) the record table does not hold for the station's own place,
// or "" for a station the loader places where it is: the loader's distance
// 0 although the positions differ, or a station that azidmod_ reports
// moved (its shift, a station off the poles) whose distance then differs
// by more than 2 % from that of its own place.  The distance named is the
// great-circle one of the positions as the tables hold them (floats), on a
// sphere of 6371 km, computed here from direction vectors.
inline std::string misplacedStationText(const std::string &station, double lat, double lon, double elat,
                                        double elon)
{
    const double rad = 3.14159265358979323846 / 180.0;
    const double p[2][2] = {{static_cast<float>(lat) * rad, static_cast<float>(lon) * rad},
                            {static_cast<float>(elat) * rad, static_cast<float>(elon) * rad}};
    double v[2][3];
    for (int i = 0; i < 2; ++i) {
        v[i][0] = std::cos(p[i][0]) * std::cos(p[i][1]);
        v[i][1] = std::cos(p[i][0]) * std::sin(p[i][1]);
        v[i][2] = std::sin(p[i][0]);
    }
    const double cx = v[0][1] * v[1][2] - v[0][2] * v[1][1], cy = v[0][2] * v[1][0] - v[0][0] * v[1][2],
                 cz = v[0][0] * v[1][1] - v[0][1] * v[1][0];
    const double degrees =
        std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), v[0][0] * v[1][0] + v[0][1] * v[1][1] + v[0][2] * v[1][2]) /
        rad;
    const LoaderGeometry g = loaderGeometry(lat, lon, elat, elon);
    char why[256];
    if (g.distkm == 0.0f && degrees > 0.0)
        std::snprintf(why, sizeof why,
                      "too near for the distance computation, which cannot tell it from the epicentre in single "
                      "precision and gives 0 km");
    else if (g.shift > 0.001f && std::fabs(g.distkm - degrees * 6371.0 * rad) > 0.02 * degrees * 6371.0 * rad)
        std::snprintf(why, sizeof why,
                      "where the distance computation would move it %.2f degree south before its ellipsoidal and "
                      "spherical distances agree, and take the distance and azimuth of that place",
                      static_cast<double>(g.shift));
    else
        return std::string();
    char text[512];
    std::snprintf(text, sizeof text,
                  "Error: Station %s lies %.2f km (%.4f degrees) from the epicentre, %s: the station can be left "
                  "out in the record selection",
                  station.c_str(), degrees * 6371.0 * rad, degrees, why);
    return text;
}

} // namespace ravtest
