#include "TablesTestSupport.h"
#include <ravlin/polarity/TauSpline.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Surface-focus tau and distance of a uniform sphere with surface slowness us.
double sphereTau(double p, double us) { return 2.0 * (std::sqrt(us * us - p * p) - p * std::acos(p / us)); }
double sphereX(double p, double us) { return 2.0 * std::acos(p / us); }

} // namespace

// The basis built from the samples alone and fitted to tau with the two end
// distances reproduces the distance inside the branch.
TEST(tables_Spline, FitReproducesSphereDistancesOnAnyGrid)
{
    const double us = 1.0;
    for (int n : {3, 12, 60}) {
        // Samples refined toward the end slowness, placed at an offset to
        // check that the indices address the arrays directly.
        const int first = 5, last = first + n - 1;
        std::vector<double> p(last + 1);
        static double c[kMaxSamples][5];
        static double tau[kMaxSamples][4];
        for (int k = first; k <= last; ++k) {
            const double s = double(k - first) / (n - 1);
            p[k - 1] = us - (us - 0.1) * (1 - s) * (1 - s);
            tau[k - 1][0] = sphereTau(p[k - 1], us);
        }
        integer i1 = first, i2 = last;
        tauspl_(i1, i2, p.data(), c);
        double x0 = sphereX(p[first - 1], us), x1 = 0.0;
        fitspl_(i1, i2, tau, x0, x1, c);
        const double tol = n == 3 ? 2e-2 : (n == 12 ? 1e-3 : 1e-5);
        for (int k = first; k <= last; ++k)
            EXPECT_NEAR(tau[k - 1][1], sphereX(p[k - 1], us), tol) << "n " << n << " k " << k;
    }
}

// The stored basis of the uniform-sphere tables with their surface-focus tau
// and end distances gives x = 2 arccos(p/u_surface) at every sample.
TEST(tables_Spline, UniformSphereTablesBasis)
{
    ASSERT_EQ(tablestest::readTables(UNIFORM_TABLES), 0);
    const double us = 5.8f / 8.0;   // pn (r/R)/v at the surface
    int checked = 0;
    for (int s = 0; s < brkc_.nseg; ++s) {
        if (brkc_.nafl[0][s] >= 0)
            continue;
        for (int b = 0; b < brkc_.nbrn; ++b) {
            integer i1 = tabc_.jndx[0][b], i2 = tabc_.jndx[1][b];
            if (i1 < brkc_.indx[0][s] || i2 > brkc_.indx[1][s])
                continue;
            static double tau[kMaxSamples][4];
            for (int k = i1; k <= i2; ++k)
                tau[k - 1][0] = brkc_.taut[k - 1];
            double x0 = brkc_.xt[0][b], x1 = brkc_.xt[1][b];
            fitspl_(i1, i2, tau, x0, x1, brkc_.coef);
            for (int k = i1 + 1; k < i2; ++k, ++checked)
                EXPECT_NEAR(tau[k - 1][1], sphereX(tabc_.pt[k - 1], us), 1e-6) << k;
        }
    }
    EXPECT_GT(checked, 50);
    integer unit = 7;
    retrns_(unit);
}
