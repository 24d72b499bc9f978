// Earth flattening of a spherical layered model.
#include "modal.h"

#include <cmath>

// Each layer of the sphere (radius R = 6371 km) becomes a flat layer under
// z = R ln(R/r).  Velocities take the layer average of R/r, densities the
// average of (r/R)^p over the flattened layer (p = 5 for Love, 2.275 for
// Rayleigh waves); the half-space takes the values at its top radius.  A
// layer of zero thickness takes the values at its radius, the limit of the
// averages.
int flat_(double *d, double *rho, double *a, double *b, int &n, int &ifunc)
{
    const double R = 6371.0;
    const double p = ifunc == 1 ? 5.0 : 2.275;
    const int count = n;
    if (count < 1)
        return 0;

    double rTop = R;   // radius of the top of the current layer
    double zTop = 0.0; // its flattened depth
    for (int i = 0; i < count - 1; ++i) {
        const double rBot = rTop - d[i];
        const double L = std::log(rTop / rBot);
        double f;
        double g;
        if (L != 0.0) {
            f = R * (1.0 / rBot - 1.0 / rTop) / L;
            g = (std::pow(rTop, p) - std::pow(rBot, p)) / (p * L * std::pow(R, p));
        } else {
            f = R / rTop;
            g = std::pow(rTop / R, p);
        }
        a[i] *= f;
        b[i] *= f;
        rho[i] *= g;
        const double zBot = R * std::log(R / rBot);
        d[i] = zBot - zTop;
        zTop = zBot;
        rTop = rBot;
    }
    const double f = R / rTop;
    a[count - 1] *= f;
    b[count - 1] *= f;
    rho[count - 1] *= std::pow(1.0 / f, p);
    d[count - 1] = 0.0;
    return 0;
}
