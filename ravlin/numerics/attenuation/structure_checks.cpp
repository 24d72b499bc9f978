// Range checks of the layered structures read by the numerical routines.
#include "structure_checks.h"

#include <cmath>
#include <cstdio>

namespace structure_checks {

// Layers are tested from the top down, each one against the table in its written order and then
// for S velocity against P velocity. The search stops at the first failure, so the text names one
// problem even when several exist. A count of 0 or less enters no loop and gives the empty result.
std::string layerProblem(int count, const float *thickness, const float *vp, const float *vs, const float *rho,
                         const float *qs, const float *qp)
{
    struct Check {
        const char *name;
        const float *values;
        float low;
        bool lowIncluded;
        float high;
    };
    const Check checks[] = {
        {"thickness", thickness, 0.0f, true, 6371.0f}, {"P velocity", vp, 0.0f, false, 20.0f},
        {"S velocity", vs, 0.0f, true, 15.0f},        {"density", rho, 0.0f, false, 20.0f},
        {"Qs", qs, 0.0f, true, 1.0e6f},               {"Qp", qp, 0.0f, true, 1.0e6f},
    };
    char text[160];
    for (int i = 0; i < count; ++i) {
        for (const Check &c : checks) {
            // The thickness row is recognised by its array pointer, so the half-space skips this
            // one check and still goes through the other five.
            if (c.values == thickness && i == count - 1)
                continue;
            const float v = c.values[i];
            // An S velocity of 0 passes because its lower bound is included, while a density of 0
            // fails.
            const bool above = c.lowIncluded ? v >= c.low : v > c.low;
            if (!std::isfinite(v) || !above || v > c.high) {
                std::snprintf(text, sizeof text, "layer %d: %s %g is outside its range (%s%g to %g)", i + 1, c.name,
                              static_cast<double>(v), c.lowIncluded ? "" : "above ", static_cast<double>(c.low),
                              static_cast<double>(c.high));
                return text;
            }
        }
        // Equal velocities fail too: 5 and 5 are reported, 0 and 1.5 pass.
        if (!(vs[i] < vp[i])) {
            std::snprintf(text, sizeof text, "layer %d: S velocity %g is not below the P velocity %g", i + 1,
                          static_cast<double>(vs[i]), static_cast<double>(vp[i]));
            return text;
        }
    }
    return std::string();
}

} // namespace structure_checks
