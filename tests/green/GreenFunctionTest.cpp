// Green's function of one surface-wave mode: antipode guard, hand-evaluated
// elements, orbit relations and the radiation pattern.
#include <ravlin/numerics/green.h>

#include "AkiRichards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

namespace {

using cf = std::complex<float>;
using cd = std::complex<double>;

// Checks green1_ against forms evaluated in double precision and against relations between its own
// results. The tests fill a Mode, call it through green and read the 27 elements by 1-based
// indices j, k, l, singly or summed with a moment tensor by displacement. The element tests rest
// on firstOrbitFactor; the orbit, radiation and rotation tests take their reference from other
// calls of the routine, so an error common to both calls shows only in the element tests.
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadius = 6371.0;
// One full turn round the sphere in km, 2 pi times kRadius; change the two together.
constexpr double kCirc = 40030.173592;

// Arc length on the sphere: 90 degrees give 10007.5 km.
double kmForDegrees(double deg) { return deg * kPi / 180.0 * kRadius; }

// Modal values of one mode, all distinct so that a swapped argument or index
// shows.
struct Mode {
    // The cs, us, i0s group and its cr, ur, i0r counterpart stand under square roots in
    // firstOrbitFactor and must stay positive.
    float cs = 4.1f, us = 3.7f, i0s = 2.3f;
    float V = 0.83f, H = -0.47f, dV = 0.019f, dH = -0.031f;
    float cr = 3.9f, ur = 3.5f, i0r = 1.7f, vrr = 0.68f;
    float w = 0.05f, caver = 4.02f;
};

struct Result {
    cf g[27];
    // Neither 0 nor 2, so a call that leaves ierr unset fails the tests on it.
    int ierr = -1;
    cf operator()(int j, int k, int l) const { return greenAt(g, j, k, l); }
};

// lr is 1 for Rayleigh and 0 for Love; dist is in km and fi in radians.
Result green(const Mode &m, int lr, float dist, float fi, int orbit)
{
    Result r;
    // A marker in each element lets the guard test tell what the routine has not written.
    for (cf &v : r.g)
        v = cf(123.0f, -321.0f);
    green1_(m.cs, m.us, m.i0s, m.V, m.H, m.dV, m.dH, m.cr, m.ur, m.i0r, m.vrr, lr, m.w, dist, fi, m.caver, r.g,
            r.ierr, orbit);
    return r;
}

void expectNear(cd expected, cf got, double rel)
{
    // The bound scales with the modulus of the complex number, so a real or imaginary part near
    // zero is not held to a relative error of its own. The 1e-30 keeps it above zero when the
    // expected value is 0.
    const double tol = rel * std::abs(expected) + 1e-30;
    EXPECT_NEAR(expected.real(), got.real(), tol);
    EXPECT_NEAR(expected.imag(), got.imag(), tol);
}

// The common factor a of the first orbit for a station at dist km, written
// out from the definition: sqrt(1/(8 pi)) exp(-i pi/4) exp(-i w dist / c)
// over R = sqrt(I0s Us Cs) sqrt(I0r Ur Cr) sqrt(r0 kr |sin D|), R < 0 for Love.
cd firstOrbitFactor(const Mode &m, double dist, bool love)
{
    const double kr = double(m.w) / m.cr;
    double R = std::sqrt(double(m.i0s) * m.us * m.cs) * std::sqrt(double(m.i0r) * m.ur * m.cr) *
               std::sqrt(kRadius * kr * std::fabs(std::sin(dist / kRadius)));
    if (love)
        R = -R;
    // The phase uses caver, not cs or cr: at 3000 km it is 37.3 rad, against 36.6 with cs, so a
    // mix-up shows.
    return std::sqrt(1.0 / (8.0 * kPi)) * std::polar(1.0, -kPi / 4.0) * std::polar(1.0, -double(m.w) * dist / m.caver) /
           R;
}

TEST(GreenFunction, AntipodeGuardLeavesTheArrayUntouched)
{
    const Mode m;
    // The limit itself is refused: 170 degrees gives 2, 169 gives 0.
    struct Case {
        double degrees;
        int ierr;
    } cases[] = {{171.0, 2}, {170.0, 2}, {180.0, 2}, {169.0, 0}, {10.0, 0}, {90.0, 0}};
    for (const Case &c : cases) {
        for (int lr : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.degrees << " degrees, lr " << lr);
            const Result r = green(m, lr, float(kmForDegrees(c.degrees)), 0.3f, 1);
            EXPECT_EQ(c.ierr, r.ierr);
            int untouched = 0;
            for (const cf &v : r.g)
                untouched += v == cf(123.0f, -321.0f);
            // A refused call must keep all 27 markers, while an accepted one must overwrite each
            // of them, even where the element is zero.
            EXPECT_EQ(c.ierr == 2 ? 27 : 0, untouched);
        }
    }
}

TEST(GreenFunction, RayleighElementsByHand)
{
    const Mode m;
    const double dist = 3000.0;
    const double phi = 60.0 * kPi / 180.0;
    const Result r = green(m, 1, float(dist), float(phi), 1);
    ASSERT_EQ(0, r.ierr);
    const cd a = firstOrbitFactor(m, dist, false);
    const cd I(0.0, 1.0);
    // Source terms take the wavenumber from cs, while kr in the common factor takes it from cr.
    const double ks = double(m.w) / m.cs;
    const double c = std::cos(phi), s = std::sin(phi);
    // Vertical source dipole seen on the north component: -(i cos phi vrr) a V'.
    expectNear(-(I * c * double(m.vrr)) * a * double(m.dV), r(2, 1, 1), 1e-5);
    // North-vertical couple seen on the vertical component: a i cos phi H'.
    expectNear(a * I * c * double(m.dH), r(1, 2, 1), 1e-5);
    // Vertical-north couple: a i ks V cos phi.
    expectNear(a * I * ks * double(m.V) * c, r(1, 1, 2), 1e-5);
    // North-east couple seen on the east component: -(i sin phi vrr) a (-ks H cos phi sin phi).
    expectNear(-(I * s * double(m.vrr)) * a * (-ks * double(m.H) * c * s), r(3, 2, 3), 1e-5);
    // Vertical dipole on the vertical component: no azimuth factor remains, only a and V'.
    expectNear(a * double(m.dV), r(1, 1, 1), 1e-5);
}

TEST(GreenFunction, LoveElementsByHandAndZeroVerticalRowAndColumn)
{
    const Mode m;
    const double dist = 5200.0;
    const double phi = 200.0 * kPi / 180.0;
    const Result r = green(m, 0, float(dist), float(phi), 1);
    ASSERT_EQ(0, r.ierr);
    const cd a = firstOrbitFactor(m, dist, true);
    const cd I(0.0, 1.0);
    const double ks = double(m.w) / m.cs;
    const double c = std::cos(phi), s = std::sin(phi);
    // b serves both the receiver component j and the force direction k. It is at right angles to
    // the path direction (cos phi, sin phi); d holds the derivative along l.
    const cd b[3] = {0.0, I * s, -I * c};
    const cd d[3] = {double(m.dH), I * ks * double(m.H) * c, I * ks * double(m.H) * s};
    for (int l = 1; l <= 3; ++l)
        for (int k = 1; k <= 3; ++k)
            for (int j = 1; j <= 3; ++j) {
                SCOPED_TRACE(testing::Message() << "G(" << j << "," << k << "," << l << ")");
                if (j == 1 || k == 1) {
                    // Exact zeros are required, since Love motion has no vertical part at either
                    // end.
                    EXPECT_EQ(cf(0.0f, 0.0f), r(j, k, l));
                } else {
                    expectNear(a * b[j - 1] * b[k - 1] * d[l - 1], r(j, k, l), 1e-5);
                }
            }
}

TEST(GreenFunction, OrbitRelations)
{
    const Mode m;
    const float dist = 4321.0f;
    const float phi = 0.7f;
    const cd I(0.0, 1.0);
    for (int lr : {0, 1}) {
        SCOPED_TRACE(lr);
        const Result o1 = green(m, lr, dist, phi, 1);
        // Even orbits leave the source the opposite way, so their reference is the first orbit at
        // phi + pi.
        const Result o1turned = green(m, lr, dist, phi + 3.141592f, 1);
        const Result o2 = green(m, lr, dist, phi, 2);
        const Result o3 = green(m, lr, dist, phi, 3);
        const Result o4 = green(m, lr, dist, phi, 4);
        // A third orbit travels one full turn more than the first: 0.05 * 40030.17 / 4.02 = 497.9
        // rad of extra phase.
        const cd turn = std::polar(1.0, -double(m.w) * kCirc / m.caver);
        // The second orbit runs kCirc - dist = 35709.2 km. o1turned already holds the phase of
        // dist, so only the remaining 31388.2 km are applied.
        const cd major = std::polar(1.0, -double(m.w) * (kCirc - 2.0 * dist) / m.caver);
        for (int i = 0; i < 27; ++i) {
            const double mag = std::abs(o1.g[i]);
            // The orbits share |sin D| and nothing here damps them, so only the phase may differ.
            EXPECT_NEAR(mag, std::abs(o2.g[i]), 1e-5 * mag + 1e-30);
            EXPECT_NEAR(mag, std::abs(o3.g[i]), 1e-5 * mag + 1e-30);
            EXPECT_NEAR(mag, std::abs(o4.g[i]), 1e-5 * mag + 1e-30);
            // Each passage through the antipode or the source point contributes a factor i: two
            // for the third orbit give -1, one for the second gives i.
            expectNear(cd(o1.g[i]) * turn * -1.0, o3.g[i], 1e-5);
            expectNear(cd(o1turned.g[i]) * major * I, o2.g[i], 1e-5);
        }
    }
}

// Displacement u(j) = sum over k, l of G(j, k, l) M(k, l).
void displacement(const Result &r, const double M[3][3], cd u[3])
{
    for (int j = 1; j <= 3; ++j) {
        // Cleared on each call, because callers reuse one u for several sums.
        u[j - 1] = 0.0;
        for (int k = 1; k <= 3; ++k)
            for (int l = 1; l <= 3; ++l)
                u[j - 1] += cd(r(j, k, l)) * M[k - 1][l - 1];
    }
}

TEST(GreenFunction, NorthEastCoupleRadiationPattern)
{
    const Mode m;
    // Indices run vertical, north, east, so the two ones are the north-east couple and its mirror.
    const double M[3][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    // Reference amplitudes at 45 degrees, where |sin 2 phi| = 1, and 0.
    cd u[3];
    displacement(green(m, 1, 3000.0f, float(kPi / 4), 1), M, u);
    const double rayleigh = std::abs(u[0]);
    displacement(green(m, 0, 3000.0f, 0.0f, 1), M, u);
    // Love motion is shared between north and east according to azimuth; the hypotenuse gives its
    // whole horizontal size.
    const double love = std::hypot(std::abs(u[1]), std::abs(u[2]));
    ASSERT_GT(rayleigh, 0.0);
    ASSERT_GT(love, 0.0);
    for (int deg = 0; deg < 360; deg += 15) {
        SCOPED_TRACE(deg);
        const double phi = deg * kPi / 180.0;
        displacement(green(m, 1, 3000.0f, float(phi), 1), M, u);
        // The tolerance is a share of the reference, so the nodes can pass. At 15 degrees the
        // Rayleigh amplitude is 0.5 of its reference and the Love amplitude 0.866.
        EXPECT_NEAR(rayleigh * std::fabs(std::sin(2 * phi)), std::abs(u[0]), 1e-5 * rayleigh);
        displacement(green(m, 0, 3000.0f, float(phi), 1), M, u);
        EXPECT_NEAR(love * std::fabs(std::cos(2 * phi)), std::hypot(std::abs(u[1]), std::abs(u[2])), 1e-5 * love);
        EXPECT_EQ(0.0, std::abs(u[0]));
    }
}

using ravtest::akiRichards;

TEST(GreenFunction, TurningStrikeAndStationTogetherKeepsTheAmplitudes)
{
    const Mode m;
    // A fixed seed repeats the same trials on each run with a given library.
    std::mt19937 gen(20240611);
    std::uniform_real_distribution<double> angle(0.0, 2 * kPi);
    std::uniform_real_distribution<double> dipAngle(0.1, kPi / 2);
    for (int trial = 0; trial < 5; ++trial) {
        const double strike = angle(gen), dip = dipAngle(gen), rake = angle(gen) - kPi;
        const double az = angle(gen);
        double M0[3][3];
        akiRichards(strike, dip, rake, M0);
        for (int lr : {0, 1}) {
            cd u0[3];
            displacement(green(m, lr, 6000.0f, float(az), 1), M0, u0);
            const double v0 = std::abs(u0[0]);
            const double h0 = std::hypot(std::abs(u0[1]), std::abs(u0[2]));
            // Only the horizontal part is required to be nonzero, as the vertical one vanishes for
            // Love.
            ASSERT_GT(h0, 0.0);
            for (double turn : {0.4, 1.9, 3.3, 5.0}) {
                SCOPED_TRACE(testing::Message() << "trial " << trial << " lr " << lr << " turn " << turn);
                double M[3][3];
                akiRichards(strike + turn, dip, rake, M);
                cd u[3];
                // The azimuth turns by the same angle as the strike, so the station keeps its
                // place in the radiation pattern.
                displacement(green(m, lr, 6000.0f, float(az + turn), 1), M, u);
                // Scaled by v0 + h0, because v0 alone would leave no tolerance for Love.
                EXPECT_NEAR(v0, std::abs(u[0]), 1e-4 * (v0 + h0));
                EXPECT_NEAR(h0, std::hypot(std::abs(u[1]), std::abs(u[2])), 1e-4 * (v0 + h0));
            }
        }
    }
}

} // namespace
