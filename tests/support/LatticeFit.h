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
    // A range narrower than nw - 1 lattice steps has no whole step: its
    // points fall on one value, a grid no input takes.
    if (step < 1)
        return {bottom, step, nw, top};
    if (top > hi)
        return {bottom, step, nw - 1, top};
    const int more = static_cast<int>((hi - top) / step);
    return {bottom, step, nw + more, top + (more + 1) * step};
}

// Whether the computation inputs take a fitted grid: two points or more,
// a step of at least one lattice step, and its lowest line, half a step
// below its bottom, above 0 (its highest line stays far below 1 rad/s for
// the periods of the tests).
inline bool takenByTheInputs(const RangeLattice &l)
{
    return l.points >= 2 && l.step >= 1 && l.step < 2 * l.bottom;
}

// The largest Nw up to 18 whose grid, fitted to the lattice of an FFT of n
// samples, has at most 18 points and is one the inputs take; 0 when none.
inline int largestNwWithinLimit(double n, double tmin, double tmax)
{
    for (int nw = 18; nw >= 2; --nw) {
        const RangeLattice l = rangeLattice(n, tmin, tmax, nw);
        if (l.points <= 18 && takenByTheInputs(l))
            return nw;
    }
    return 0;
}

} // namespace ravtest
