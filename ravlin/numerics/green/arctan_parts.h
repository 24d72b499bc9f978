// The two halves of the full-circle arc tangent arctan_, for callers that
// need the phases of a value and of its negative: the arc tangent of the
// smaller of |s| / |c| and |c| / |s| depends on the magnitudes only, the
// quadrant on the signs.  arctan_(s, c) is
//   tinyPair(s, c) ? 0 : quadrantAngle(smallerRatioAngle(|s|, |c|), s, c).
#pragma once

#include <cmath>

namespace green {

constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

// Both magnitudes below 1e-6: the phase is 0.
inline bool tinyPair(float s, float c) { return std::fabs(s) < 1e-6f && std::fabs(c) < 1e-6f; }

// The angle in [0, pi/2] from the c axis of the point (ac, as) of the first
// quadrant: atan(as / ac) when as <= ac, else pi/2 - atan(ac / as).
inline float smallerRatioAngle(float as, float ac)
{
    return as <= ac ? std::atan(as / ac) : kHalfPi - std::atan(ac / as);
}

// The angle of (c, s) in [0, 2 pi) from a = smallerRatioAngle(|s|, |c|);
// a zero of either sign counts as positive.
inline float quadrantAngle(float a, float s, float c)
{
    float angle;
    if (c >= 0.0f)
        angle = s >= 0.0f ? a : kTwoPi - a;
    else
        angle = s >= 0.0f ? 2.0f * kHalfPi - a : 2.0f * kHalfPi + a;
    // angle lies in [0, 2 pi] here (a in [0, pi/2]), so the remainder
    // modulo 2 pi is the exact subtraction at 2 pi itself.
    return angle >= kTwoPi ? angle - kTwoPi : angle;
}

// y[k] = std::atan(x[k]) for k = 0 .. n-1, bit for bit as the C library
// computes it.  Runs of four values that all lie in [0, 1] (the ratios of
// smallerRatioAngle) are evaluated together by the library's own
// polynomial, in one vector register; any other value goes to std::atan.
void atanBatch(const float *x, float *y, int n);

} // namespace green
