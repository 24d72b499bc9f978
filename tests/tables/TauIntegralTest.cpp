/*
 * Checks the tau and distance integrals of a single layer against closed forms and numerical
 * quadrature, then the interpolation of slowness in depth and its inverse. Depth is z, the
 * logarithm of normalised radius, so the surface is z = 0 and z falls with depth. The
 * interpolation test fills the shared model arrays by hand instead of reading tables, and its
 * values stay there afterwards. Standard output is captured where a routine reports a bad range or
 * depth.
 */
#include "TablesTestSupport.h"
#include <ravlin/polarity/TauIntegrals.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Simpson quadrature of f over [a, b].
double simpson(const std::function<double(double)> &f, double a, double b, int n = 20000)
{
    // n must be even: inner points alternate weights 4 and 2, and the two ends count once.
    const double h = (b - a) / n;
    double s = f(a) + f(b);
    for (int i = 1; i < n; ++i)
        s += f(a + i * h) * (i % 2 ? 4.0 : 2.0);
    return s * h / 3.0;
}

// Tau from the turning radius, where u = p, up to the radius where the slowness is u. Needs 0 <= p
// <= u with u > 0 and is zero at p = u, so a layer's tau is the difference of its two ends.
double delayUniform(double p, double u) { return std::sqrt(u * u - p * p) - p * std::acos(p / u); }

struct LayerCase {
    const char *name;
    double p, pTop, pBottom, zTop, zBottom, tau, x;
};

} // namespace

// Closed forms: a uniform-velocity layer has u proportional to r = e^z.
TEST(tables_Tauint, ClosedForms)
{
    // With u = r, the slowness 0.8 at the layer bottom lies at z = ln 0.8. The vertical ray then
    // has tau 1.0 - 0.8 = 0.2.
    const double zb = std::log(0.8);
    const LayerCase cases[] = {
        {"uniform velocity", 0.3, 1.0, 0.8, 0.0, zb, delayUniform(0.3, 1.0) - delayUniform(0.3, 0.8),
         std::acos(0.3 / 1.0) - std::acos(0.3 / 0.8)},
        {"uniform velocity, turning at the bottom", 0.8, 1.0, 0.8, 0.0, zb, delayUniform(0.8, 1.0),
         std::acos(0.8 / 1.0)},
        {"uniform velocity, vertical ray", 0.0, 1.0, 0.8, 0.0, zb, 0.2, 0.0},
        {"constant slowness", 0.5, 0.9, 0.9, 0.0, -0.1, 0.1 * std::sqrt(0.81 - 0.25),
         0.1 * 0.5 / std::sqrt(0.81 - 0.25)},
        {"constant slowness, p at the slowness", 0.9, 0.9, 0.9, 0.0, -0.1, 0.0, 0.0},
        {"zero thickness", 0.4, 1.0, 0.7, -0.2, -0.2, 0.0, 0.0},
        {"down to the centre", 0.0, 0.3, 0.0, -1.0, -30.0, 0.3, std::acos(-1.0) / 2},
    };
    for (const LayerCase &c : cases) {
        // No expected value is negative, so an output left at -1 fails the comparison.
        double p = c.p, pj = c.pTop, pi = c.pBottom, zj = c.zTop, zi = c.zBottom, tau = -1, x = -1;
        tauint_(p, pj, pi, zj, zi, tau, x);
        EXPECT_NEAR(tau, c.tau, 1e-12) << c.name;
        EXPECT_NEAR(x, c.x, 1e-12) << c.name;
    }
}

// Layers whose slowness is linear in radius but not proportional to it,
// against quadrature of the defining integrals.
TEST(tables_Tauint, GeneralLayersAgainstQuadrature)
{
    struct Case {
        double p, pj, pi, zj, zi;
    } cases[] = {
        {0.30, 1.00, 0.70, 0.0, -0.05},   // velocity rising fast with depth
        {0.69, 1.00, 0.70, 0.0, -0.05},
        {0.20, 0.50, 0.45, -0.3, -0.31},  // slowly
        {0.30, 0.50, 0.60, -0.3, -0.35},  // slowness rising with depth
        {0.05, 0.40, 0.38, -0.5, -0.6},
    };
    // In each case p lies below both end slownesses, which keeps the distance integrand finite for
    // Simpson's rule.
    for (const Case &c : cases) {
        // u(r) linear in r between (rj, pj) and (ri, pi), r = e^z.
        const double rj = std::exp(c.zj), ri = std::exp(c.zi);
        auto u = [&](double r) { return c.pi + (c.pj - c.pi) * (r - ri) / (rj - ri); };
        // Dividing by r turns the integral over z into one over r, as dz = dr / r.
        const double tauQ = simpson([&](double r) { return std::sqrt(u(r) * u(r) - c.p * c.p) / r; }, ri, rj);
        const double xQ = simpson([&](double r) { return c.p / (r * std::sqrt(u(r) * u(r) - c.p * c.p)); }, ri, rj);
        double p = c.p, pj = c.pj, pi = c.pi, zj = c.zj, zi = c.zi, tau, x;
        tauint_(p, pj, pi, zj, zi, tau, x);
        EXPECT_NEAR(tau, tauQ, 1e-9) << c.p << " " << c.pj << " " << c.pi;
        EXPECT_NEAR(x, xQ, 1e-9) << c.p << " " << c.pj << " " << c.pi;
    }
}

TEST(tables_Tauint, NegativeIntegralsAreReportedAndKept)
{
    // Integrating upwards through a layer gives negative tau and distance.
    double p = 0.3, pj = 0.8, pi = 1.0, zj = std::log(0.8), zi = 0.0, tau, x;
    tablestest::StdoutCapture out;
    tauint_(p, pj, pi, zj, zi, tau, x);
    // The capture ends before the expectations, so their failure messages reach the real output.
    const std::string text = out.stop();
    EXPECT_LT(tau, 0.0);
    EXPECT_LT(x, 0.0);
    EXPECT_EQ(text.rfind(" Bad range: ", 0), 0u) << text;
    EXPECT_NE(text.find("\n Bad tau: "), std::string::npos) << text;
    EXPECT_NE(text.find("3.0000E-01"), std::string::npos) << text;
}

TEST(tables_Umod, InterpolatesLinearlyInRadiusAndTakesTheLowerSideOfAJump)
{
    // Points: surface u = 1, a jump at r = 0.9 (0.95 above, 0.8 below), r = 0.5 with u = 0.4.
    umdc_.mt[0] = 4;
    // The repeated z makes the jump: points 2 and 3 share r = 0.9 with different slownesses.
    const double z[4] = {0.0, std::log(0.9), std::log(0.9), std::log(0.5)};
    const double u[4] = {1.0, 0.95, 0.8, 0.4};
    for (int k = 0; k < 4; ++k) {
        umdc_.zm[0][k] = z[k];
        umdc_.pm[0][k] = u[k];
    }
    integer w = 1, idx = 0, ierr = -1;
    double zs = std::log(0.7);
    // r = 0.7 is halfway between 0.9 and 0.5, giving u = 0.6; the returned index 3 is the
    // one-based upper point of that interval.
    EXPECT_NEAR(umod_(zs, idx, w, ierr), 0.8 + (0.4 - 0.8) * (0.7 - 0.9) / (0.5 - 0.9), 1e-12);
    EXPECT_EQ(idx, 3);
    EXPECT_EQ(ierr, 0);
    zs = std::log(0.9);
    EXPECT_DOUBLE_EQ(umod_(zs, idx, w, ierr), 0.8);
    EXPECT_EQ(idx, 2);

    // zmod_ inverts the interpolation.
    integer j = 3;
    double uu = 0.6;
    // The same interval backwards: u = 0.6 returns r = 0.7.
    EXPECT_NEAR(std::exp(zmod_(uu, j, w)), 0.9 + (0.5 - 0.9) * (0.6 - 0.8) / (0.4 - 0.8), 1e-12);

    tabc_.xn = static_cast<float>(1.0 / 6371.0);
    // r = 0.4 is below the deepest point at 0.5, so the lookup fails; the reported depth is (1 -
    // 0.4) * 6371 = 3822.6.
    zs = std::log(0.4);
    tablestest::StdoutCapture out;
    EXPECT_EQ(umod_(zs, idx, w, ierr), 0.0);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(out.stop(), "Source depth (3822.6) too deep.\n");
}
