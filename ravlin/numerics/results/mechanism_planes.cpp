// Nodal planes of a double couple and the vector products they use.
#include "result_parts.h"

#include <cmath>

using f2cio::real;

namespace {
constexpr real kPi = 3.141593f;
constexpr real kTwoPi = 2.0f * kPi;
} // namespace

real arctang_(real *y, real *x)
{
    // With both arguments practically zero the direction is undefined, and 0 is returned by
    // convention.
    if (std::fabs(*y) + std::fabs(*x) <= 1e-20f)
        return 0.0f;
    return std::atan2(*y, *x);
}

void vect_pro__(real *a, real *b, real *c)
{
    // The temporaries let c share storage with a or b.
    const real c1 = a[1] * b[2] - a[2] * b[1];
    const real c2 = a[2] * b[0] - a[0] * b[2];
    const real c3 = a[0] * b[1] - a[1] * b[0];
    c[0] = c1;
    c[1] = c2;
    c[2] = c3;
}

real scal_pro__(real *a, real *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

real rmix_pro__(real *a, real *b, real *c)
{
    real bc[3];
    vect_pro__(b, c, bc);
    return scal_pro__(a, bc);
}

// Takes a normal as east, north, up and turns a copy upward if needed. A normal of (0.707, 0,
// 0.707) gives strike 0 and dip 45 degrees, so the plane dips to the right of its strike.
void planebed_(real *n, real *strike, real *dip)
{
    real x = -n[1];
    real y = n[0];
    real z = n[2];
    if (z < 0.0f) {
        x = -x;
        y = -y;
        z = -z;
    }
    *strike = arctang_(&x, &y);
    // Brings the strike into the range from 0 to a full turn.
    if (*strike < -1e-6f)
        *strike += kTwoPi;
    real h = std::sqrt(x * x + y * y);
    *dip = arctang_(&h, &z);
}

// The slip angle is measured in the plane from the horizontal strike direction t. planebed_ turns
// only its own copy, so n must already point upward for the sign to fit the strike.
void dcnstoan_(real *n, real *s, real *strike, real *dip, real *slip)
{
    planebed_(n, strike, dip);
    real t[3] = {std::sin(*strike), std::cos(*strike), 0.0f};
    real y = rmix_pro__(n, t, s);
    real x = scal_pro__(t, s);
    *slip = arctang_(&y, &x);
}

void ns_angle__(real *w1, real *w2, real *strike1, real *dip1, real *slip1, real *strike2, real *dip2,
                real *slip2)
{
    // Into the frame east, north, up, with the normal pointing up.
    real r = w1[0] >= 0.0f ? -1.0f : 1.0f;
    // Both vectors take the same sign r, which leaves the double couple unchanged. With w1[0] =
    // 0.5 r is -1, and the normal's upward part becomes 0.5.
    real nrm[3] = {r * w1[2], r * w1[1], -r * w1[0]};
    real slp[3] = {r * w2[2], r * w2[1], -r * w2[0]};
    real s, d, l;
    dcnstoan_(nrm, slp, &s, &d, &l);
    *strike1 = s / kPi * 180.0f;
    *dip1 = d / kPi * 180.0f;
    *slip1 = l / kPi * 180.0f;

    // For the second plane the slip vector serves as the normal, so the pair is turned again until
    // that one points upward.
    r = slp[2] >= 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < 3; ++i) {
        nrm[i] *= r;
        slp[i] *= r;
    }
    dcnstoan_(slp, nrm, &s, &d, &l);
    *strike2 = s / kPi * 180.0f;
    *dip2 = d / kPi * 180.0f;
    *slip2 = l / kPi * 180.0f;
}
