// Far-field surface-wave Green's function of one mode, the predicted sign
// of the P first motion, and the full-circle arc tangent.
//
// Numerical-routine convention: every argument by reference, static
// working storage, not re-entrant.
#pragma once

#include <complex>

// Green's function G(j, k, l) of one mode at one frequency: 27 complex
// values, j (ground-motion component) varying fastest, then k, then l (the
// moment tensor index pair).  Axes: 1 vertical (down), 2 the horizontal
// axis with the share cos(fi1) of the propagation direction (north when
// fi1 is the azimuth from north), 3 the one with the share sin(fi1) (east).
// The displacement of component j is sum over k, l of G(j, k, l) M(k, l).
//   cs1, ugrs1, sum0s    phase and group velocity, energy integral at the source
//   vzs1, vrfs1          vertical and horizontal eigenfunction at the source depth
//   dvzs1, dvrfs1        their depth derivatives
//   cr1, ugrr1, sum0r    the same three in the station structure
//   vrr1                 station horizontal-to-vertical ratio (Rayleigh)
//   lr                   0 Love, any other value Rayleigh
//   w, dist1, fi1        rad/s; minor-arc distance (km); azimuth (radians)
//   caver                path-average phase velocity
//   ierr                 0, or 2 within 10 degrees of the antipode (gr1 untouched)
//   korb                 orbit number (1 minor arc, 2 major arc, 3 minor arc + one turn, ...)
void green1_(const float &cs1, const float &ugrs1, const float &sum0s, const float &vzs1, const float &vrfs1,
             const float &dvzs1, const float &dvrfs1, const float &cr1, const float &ugrr1, const float &sum0r,
             const float &vrr1, const int &lr, const float &w, const float &dist1, const float &fi1,
             const float &caver, std::complex<float> *gr1, int &ierr, const int &korb);

namespace green {

// The computation behind green1_ with the orbit number korb as a plain
// value: what both builds' green1_ and the excitation equations call.
// Arguments and results as green1_'s.
void modeGreen(const float &cs1, const float &ugrs1, const float &sum0s, const float &vzs1, const float &vrfs1,
               const float &dvzs1, const float &dvrfs1, const float &cr1, const float &ugrr1, const float &sum0r,
               const float &vrr1, const int &lr, const float &w, const float &dist1, const float &fi1,
               const float &caver, std::complex<float> *gr1, int &ierr, int korb);

// The epicentral distance in degrees that the antipode guard of
// modeGreen takes for the minor-arc distance dist1 (km): dist1 / 6371 *
// 180 / 3.141592, in single precision.
float guardDegrees(float dist1);

// Whether modeGreen refuses a station at the minor-arc distance dist1 (km)
// with ierr 2: |180 - guardDegrees(dist1)| <= 10, within 10 degrees of the
// antipode, whatever the orbit.
bool nearAntipode(float dist1);

} // namespace green

// Element G(j, k, l) (1-based) of a Green's function array.
inline std::complex<float> &greenAt(std::complex<float> *g, int j, int k, int l)
{
    return g[(j - 1) + 3 * (k - 1) + 9 * (l - 1)];
}
inline const std::complex<float> &greenAt(const std::complex<float> *g, int j, int k, int l)
{
    return g[(j - 1) + 3 * (k - 1) + 9 * (l - 1)];
}

// Predicted P sign (+1, -1, or 0 inside the dead zone) for a double couple
// of the unit vectors pun1, pun2 weighted by rcos plus an isotropic part
// weighted by rsin, along the unit ray rab1 (three components each).
// variant 0: a sign when |f| >= minimum; variant 1: a sign outside
// [-minimum (rcos - sqrt(2/3) rsin), minimum (rcos + sqrt(2/3) rsin)];
// any other variant: 0.
float psgnexdc_(const float *pun1, const float *pun2, const float *rab1, const float &rsin, const float &rcos,
                const int &variant, const float &minimum);

// Pure double couple with the dead zone |f| < 0.1.
float psgn_(const float *pun1, const float *pun2, const float *rab1);

// Angle in [0, 2 pi) whose sine and cosine are proportional to s and c;
// 0 when both |s| and |c| are below 1e-6.
void arctan_(const float &s, const float &c, float &phase);
