// Structures and independent references for the mode tests.
#pragma once

#include <string>
#include <vector>

namespace modaltest {

// A layered model; the last entry is the half-space (thickness ignored).
struct LayeredModel {
    std::vector<double> d, a, b, rho;
    int count() const { return static_cast<int>(d.size()); }
};

// Reads a ".mod" fixture from tests/data/numerics.
LayeredModel readModel(const std::string &name);

// What a caller does before the root search: copies the layers into double
// arrays, flattens them when asked, stores them in d_ and sets c_, o_, new_
// and deriv_ for one period.
void SetupStructure(const LayeredModel &model, int ifunc, float T, int nmode, int ndiv, float fact, float c1,
                    float dc, bool flatten, int isrc, float zsrc);

// Love modes of one layer (thickness h) over a half-space: root of
// mu1 s1 sin(k h s1) = mu2 s2 cos(k h s1) on the branch of mode `mode`, by
// bisection; a negative value when the mode does not exist at period T.
double loveLayerRoot(double h, double b1, double r1, double b2, double r2, double T, int mode);

// Rayleigh reference by shooting: the motion-stress equations integrated
// in double precision through the stack (an optional liquid top layer
// included).  surface() is the free-surface condition, zero at a mode;
// ratio() the horizontal-to-vertical displacement ratio at the top of the
// solid stack; topStress the normal stress tz there for uz = 1 (uz, tz as
// the eigenfunction routines count them).
struct Shooting {
    double surface;
    double ratio;
    double topStress;
};
Shooting rayleighShoot(const LayeredModel &model, double T, double c);
// The lowest root above cStart (scan in steps of 0.002 km/s, then bisection).
double rayleighRoot(const LayeredModel &model, double T, double cStart);

// Opens "list.err" on unit 2 in the current directory / closes it and
// returns its text.
void openListErr();
std::string closeListErr();

} // namespace modaltest
