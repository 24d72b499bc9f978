// Inversion input whose observed spectra and polarities come from a known
// double couple: an Aki-Richards moment tensor contracted with the Green's
// function of each station, wave and frequency.
#pragma once

#include "TorvixFixture.h"

#include <string>
#include <vector>

namespace roundtrip {

constexpr double kPi2 = 6.283184;

struct Source {
    double strike = 30, dip = 60, slip = 90;   // degrees
    double depth = 15;                         // km
    double M0 = 2.5;
};

// Six stations around the azimuth circle on the source structure, one
// Love and one Rayleigh mode at five frequencies, five depths 5..25 km
// (the source at index 3), the full 6 x 12 x 12 grid with dips 15..90, one
// angle 0.
torvix::Input sixStations();

// Writes "torvix.inp", the mode spectra files of every station and wave
// observed from the source, and, with polarities, a "polari" of the first
// motions the source predicts.
void write(const torvix::Input &in, const Source &src, bool polarities);

// Observed spectrum of station j (1-based), wave (1 Love, 2 Rayleigh),
// frequency iw as written by write(): complex value and path velocity.
struct Observed {
    double re, im, c;
};
std::vector<std::vector<std::vector<Observed>>> observed(const torvix::Input &in, const Source &src);

// Aki-Richards moment tensor of unit moment, axes 1 down, 2 north, 3 east.
void tensor(double strike, double dip, double slip, double M[3][3]);

} // namespace roundtrip
