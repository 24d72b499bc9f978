// The spectral grid that Get fits to the FFT lattice, worked out in whole
// lattice units for the tests' expected texts: for an FFT of n samples of
// 1 s, k stands for the angular frequency 2 pi k / n.  The bottom is the
// first lattice value not below n / tmax, the step the whole number of
// lattice steps in the step asked for; points are dropped from or added at
// the top so that the grid ends at or below n / tmin.
#pragma once

#include <cmath>

namespace ravtest {

// The bottom, the lattice steps between points, the points, and the first
// point past the top.
struct RangeLattice {
    long bottom, step;
    int points;
    long beyond;
};

inline RangeLattice rangeLattice(double n, double tmin, double tmax, int nw)
{
    const double lo = n / tmax, hi = n / tmin;
    const long step = static_cast<long>((hi - lo) / (nw - 1));
    long bottom = std::lround(lo);
    if (bottom < lo)
        ++bottom;
    const long top = bottom + (nw - 1) * step;
    if (top > hi)
        return {bottom, step, nw - 1, top};
    const int more = static_cast<int>((hi - top) / step);
    return {bottom, step, nw + more, top + (more + 1) * step};
}

} // namespace ravtest
