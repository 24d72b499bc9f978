// Range checks of the layered structures read by the numerical routines.
#pragma once

#include <string>

namespace structure_checks {

// The layers 0 .. count-1 of a structure (the last one the half-space,
// whose thickness is not used).  Empty when every value is finite and
// physical: thickness 0 to 6371 km, P velocity above 0 and at most 20 km/s,
// S velocity 0 (water) to 15 km/s and below the P velocity, density above 0
// and at most 20 g/cm3, quality factors 0 to 1e6.  Otherwise the first
// problem, "layer <n>: <what>".
std::string layerProblem(int count, const float *thickness, const float *vp, const float *vs, const float *rho,
                         const float *qs, const float *qp);

} // namespace structure_checks
