// P first-motion sign and the full-circle arc tangent.
#include <ravlin/numerics/green.h>

#include "arctan_parts.h"

#include <cmath>
#include <cstdint>
#include <cstring>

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

namespace green {

namespace {

// The C library's single-precision arc tangent on [0, 1], four values at
// a time (one SSE register): the argument reduction about 0 (below 0.4375), 0.5 (below
// 0.6875) and 1, and one odd polynomial, each operation a correctly
// rounded float operation in the library's order, so that every result is
// the library's (checked for every float of [0, 1] by the tests).
typedef float Floats4 __attribute__((vector_size(16)));
typedef std::int32_t Ints4 __attribute__((vector_size(16)));

constexpr float kAtanHi0 = 4.6364760399e-01f, kAtanHi1 = 7.8539812565e-01f;
constexpr float kAtanLo0 = 5.0121582440e-09f, kAtanLo1 = 3.7748947079e-08f;
constexpr float kAT[11] = {3.3333334327e-01f,  -2.0000000298e-01f, 1.4285714924e-01f, -1.1111110449e-01f,
                           9.0908870101e-02f,  -7.6918758452e-02f, 6.6610731184e-02f, -5.8335702866e-02f,
                           4.9768779427e-02f,  -3.6531571299e-02f, 1.6285819933e-02f};

Floats4 splat(float v) { return Floats4{v, v, v, v}; }

Floats4 atanUnitInterval(Floats4 x)
{
    Ints4 ix;
    std::memcpy(&ix, &x, sizeof ix);
    const Ints4 tiny = ix < 0x31000000;    // below 2^-29: atan x = x
    const Ints4 near0 = ix < 0x3ee00000;   // below 0.4375: no reduction
    const Ints4 near05 = ix < 0x3f300000;  // below 0.6875: about 0.5, else about 1
    const Floats4 one = splat(1.0f), two = splat(2.0f);
    const Floats4 num = near0 ? x : (near05 ? two * x - one : x - one);
    const Floats4 den = near0 ? one : (near05 ? two + x : x + one);
    const Floats4 t = num / den;
    const Floats4 z = t * t;
    const Floats4 w = z * z;
    const Floats4 s1 =
        z * (kAT[0] + w * (kAT[2] + w * (kAT[4] + w * (kAT[6] + w * (kAT[8] + w * kAT[10])))));
    const Floats4 s2 = w * (kAT[1] + w * (kAT[3] + w * (kAT[5] + w * (kAT[7] + w * kAT[9]))));
    const Floats4 sum = s1 + s2;
    const Floats4 hi = near05 ? splat(kAtanHi0) : splat(kAtanHi1);
    const Floats4 lo = near05 ? splat(kAtanLo0) : splat(kAtanLo1);
    const Floats4 reduced = hi - ((t * sum - lo) - t);
    const Floats4 direct = t - t * sum;
    return tiny ? x : (near0 ? direct : reduced);
}

} // namespace

void atanBatch(const float *x, float *y, int n)
{
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        bool inside = true;
        for (int j = 0; j < 4; ++j)
            inside = inside && x[k + j] >= 0.0f && x[k + j] <= 1.0f;
        if (inside) {
            Floats4 v;
            std::memcpy(&v, x + k, sizeof v);
            const Floats4 r = atanUnitInterval(v);
            std::memcpy(y + k, &r, sizeof r);
        } else {
            for (int j = 0; j < 4; ++j)
                y[k + j] = std::atan(x[k + j]);
        }
    }
    for (; k < n; ++k)
        y[k] = std::atan(x[k]);
}

} // namespace green
