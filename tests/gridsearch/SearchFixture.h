// Hand-sized equation systems and grids for the grid-search tests.
#pragma once

#include "equation_system.h"
#include "gridsearch.h"

#include <memory>
#include <string>
#include <vector>

namespace searchtest {

constexpr double kPi2 = 6.283184;   // the search's 2 pi
constexpr double kPi = kPi2 / 2.0;
constexpr float kNoPhase = 7.283184f;

// One equation pair: synthetic coefficients (re, im) of one moment column,
// the observed amplitude and phase.
struct Pair {
    float re, im;
    float y;
    float yph = kNoPhase;
};

// A system whose pairs respond only to column `column` (1 M12, 2 M13,
// 3 M22', 4 M23, 5 M33'); nph counts the pairs with a phase.
std::unique_ptr<inversion::EquationSystem> makeSystem(const std::vector<Pair> &pairs, int column = 4);

// One depth, one angle (0), one node: dip 90, strike 0, given slip 0 (a
// vertical strike-slip fault, unit tensor M23 = 1).
inversion::SearchGrid oneNodeGrid();
// Full 6 x 12 x 12 grid: dips 0..75 by 15, strikes and given slips 0..330
// by 30, one angle 0, one depth.
inversion::SearchGrid fullGrid();

// Moment tensor (M11, M12, M13, M22, M23, M33), axis 1 down, 2 north,
// 3 east, of a unit double couple (Aki and Richards, Box 4.4).
void akiRichards(double strike, double dip, double slip, double m[6]);

// Unit ray leaving the source at take-off angle i (from down) and azimuth
// a, degrees.
void ray(double takeoff, double azimuth, float r[3]);

// Node number (1-based) of dip, strike and slip indices.
inline int node(int dip, int strike, int slip) { return slip + 12 * (strike - 1) + 144 * (dip - 1); }

// Captures what the process writes to standard output (file descriptor 1):
// into a file, or with terminal set into a pseudo-terminal in raw mode (so
// that the bytes arrive as written).
class StdoutCapture {
public:
    explicit StdoutCapture(bool terminal = false);
    ~StdoutCapture();
    std::string stop();

private:
    int saved_ = -1;
    int master_ = -1;
    std::string tmp_;
};

} // namespace searchtest
