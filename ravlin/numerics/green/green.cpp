// P first-motion sign and the full-circle arc tangent.
#include <ravlin/numerics/green.h>

#include "arctan_parts.h"

#include <cmath>

namespace {

constexpr double kSqrtTwoThirds = 0.8164965930944731;

float dot3(const float *a, const float *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Sign of f as +1 / -1, 0 for f = 0.
float signOf(float f) { return f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f); }

} // namespace

float psgnexdc_(const float *pun1, const float *pun2, const float *rab1, const float &rsin, const float &rcos,
                const int &variant, const float &minimum)
{
    const float r1 = dot3(rab1, pun1);
    const float r2 = dot3(rab1, pun2);
    const float f = static_cast<float>(2.0f * rcos * r1 * r2 + kSqrtTwoThirds * rsin);
    const float sign = signOf(f);
    if (variant == 0)
        return std::fabs(f) >= minimum ? sign : 0.0f;
    if (variant == 1) {
        const float lower = static_cast<float>(-minimum * (rcos - kSqrtTwoThirds * rsin));
        const float upper = static_cast<float>(minimum * (rcos + kSqrtTwoThirds * rsin));
        return (f < lower || f > upper) ? sign : 0.0f;
    }
    return 0.0f;
}

float psgn_(const float *pun1, const float *pun2, const float *rab1)
{
    const float f = 2.0f * dot3(rab1, pun1) * dot3(rab1, pun2);
    return std::fabs(f) >= 0.1f ? signOf(f) : 0.0f;
}

void arctan_(const float &s, const float &c, float &phase)
{
    if (green::tinyPair(s, c)) {
        phase = 0.0f;
        return;
    }
    phase = green::quadrantAngle(green::smallerRatioAngle(std::fabs(s), std::fabs(c)), s, c);
}
