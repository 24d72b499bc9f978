// Cubic spline: second derivatives, value and derivatives at a point, the
// integral, and the natural-spline table look-up.
#include <ravlin/numerics/spectrum.h>

#include <f2cio/f2cio.h>

namespace {

constexpr int kMaxKnots = 100;

// Working storage shared by spline_, splder_ and splint_.
float gQ[kMaxKnots];
float gH, gR, gHi, gRi, gC, gA, gP;

// The error listing when it is open, the standard error stream otherwise.
int listingUnit()
{
    const f2cio::InquireResult q = f2cio::inquireUnit(2);
    return q.iostat == 0 && q.opened ? 2 : 0;
}

// First interval holding t among the knots i1..i2 (1-based), as the 0-based
// index of its left knot; the last interval when none does.
int intervalOf(int i1, int i2, const float *x, float t)
{
    for (int j = i1 - 1; j < i2 - 1; ++j)
        if ((x[j] - t) * (x[j + 1] - t) <= 0.0f)
            return j;
    return i2 - 2;
}

bool outside(int i1, int i2, const float *x, float t) { return (x[i1 - 1] - t) * (x[i2 - 1] - t) > 0.0f; }

// Integral of the cubic of interval j from x(j) to t.
float partialIntegral(int j, const float *x, const float *y, const float *M, float t)
{
    const float h = x[j + 1] - x[j];
    const float l = (t - x[j]) / h;
    const float r = 1.0f - l;
    const float l2 = l * l, r2 = r * r;
    const float linear = y[j] * (l - l2 / 2.0f) + y[j + 1] * l2 / 2.0f;
    const float cubic = (M[j] * (r2 / 2.0f - r2 * r2 / 4.0f - 0.25f) + M[j + 1] * (l2 * l2 / 4.0f - l2 / 2.0f)) *
                        h * h / 6.0f;
    return (linear + cubic) * h;
}

// Integral from x(i1) to t (t inside the knots).
float integralTo(int i1, int i2, const float *x, const float *y, const float *M, float t)
{
    const int jt = intervalOf(i1, i2, x, t);
    float sum = 0.0f;
    for (int j = i1 - 1; j < jt; ++j) {
        const float g = (x[j + 1] - x[j]) / 2.0f;
        sum += (y[j] + y[j + 1] - (M[j] + M[j + 1]) * g * g / 3.0f) * g;
    }
    return sum + partialIntegral(jt, x, y, M, t);
}

} // namespace

int spline_(const int &n, const float *x, const float *y, float *M, const int &code1, const float &value1,
            const int &coden, const float &valuen)
{
    if ((code1 != 1 && code1 != 2) || (coden != 1 && coden != 2)) {
        (f2cio::WriteFmt(listingUnit(), "(/' !!!!!***stop-spline:ind1=',i5,' ind2=',i5)") << code1 << coden)
            .finish();
        return 1;
    }
    if (n > kMaxKnots) {
        (f2cio::WriteFmt(listingUnit(), "(/' !!!!!***stop-spline: length of array=',i4,'>100')") << n).finish();
        return 2;
    }
    if (n < 2)
        return 3;

    static float a0, ak, d0, dk, hn;
    a0 = static_cast<float>(code1 % 2);
    ak = static_cast<float>(coden % 2);
    gH = x[1] - x[0];
    gR = (y[1] - y[0]) / gH;
    d0 = code1 == 1 ? 6.0f * (gR - value1) / gH : 2.0f * value1;
    hn = x[n - 1] - x[n - 2];
    dk = coden == 1 ? 6.0f * (valuen - (y[n - 1] - y[n - 2]) / hn) / hn : 2.0f * valuen;

    gQ[0] = -a0 / 2.0f;
    M[0] = d0 / 2.0f;
    for (int i = 1; i < n - 1; ++i) {
        gHi = x[i + 1] - x[i];
        gRi = (y[i + 1] - y[i]) / gHi;
        gC = gHi / (gH + gHi);
        gA = 1.0f - gC;
        gP = 1.0f / (gA * gQ[i - 1] + 2.0f);
        gQ[i] = -gC * gP;
        M[i] = (6.0f * (gRi - gR) / (gH + gHi) - gA * M[i - 1]) * gP;
        gH = gHi;
        gR = gRi;
    }
    M[n - 1] = (dk - ak * M[n - 2]) / (ak * gQ[n - 2] + 2.0f);
    for (int j = n - 2; j >= 0; --j)
        M[j] = gQ[j] * M[j + 1] + M[j];
    return 0;
}

int splder_(const int &i1, const int &i2, const float *x, const float *y, const float *M, const float &t,
            float &s, float &s1, float &s2)
{
    if (i2 <= i1 || outside(i1, i2, x, t)) {
        s = s1 = s2 = 0.0f;
        return 1;
    }
    static float h, xr, xl;
    const int j = intervalOf(i1, i2, x, t);
    h = x[j + 1] - x[j];
    xr = (x[j + 1] - t) / h;
    xl = (t - x[j]) / h;
    s = (M[j] * xr * (xr * xr - 1.0f) + M[j + 1] * xl * (xl * xl - 1.0f)) * h * h / 6.0f + y[j] * xr +
        y[j + 1] * xl;
    s1 = (M[j + 1] * xl * xl - M[j] * xr * xr + (M[j] - M[j + 1]) / 3.0f) * h / 2.0f + (y[j + 1] - y[j]) / h;
    s2 = M[j] * xr + M[j + 1] * xl;
    return 0;
}

int splint_(const int &i1, const int &i2, const float *x, const float *y, const float *M, const float &a,
            const float &b, float &result)
{
    if (i2 <= i1 || outside(i1, i2, x, a) || outside(i1, i2, x, b))
        return 1;
    // Both limits measured from x(i1) along the knots; the difference has
    // the sign of b - a against the direction of integration.
    result = integralTo(i1, i2, x, y, M, b) - integralTo(i1, i2, x, y, M, a);
    return 0;
}

void intpol1_(const float *x, const float *y, const int &n, const float &r, float &value, int &ierr)
{
    static float M[kMaxKnots];
    static float q, s, s1, s2;
    static const int natural = 2;
    static const float zero = 0.0f;
    static const int first = 1;
    q = 6.283186f / r;
    ierr = 0;
    if (n <= 1) {
        ierr = 1;
        return;
    }
    if (spline_(n, x, y, M, natural, zero, natural, zero) != 0) {
        ierr = 2;
        return;
    }
    const bool ascending = !(x[0] > x[n - 1]);
    if (ascending ? (q < x[0] || q > x[n - 1]) : (q > x[0] || q < x[n - 1]))
        return;
    if (splder_(first, n, x, y, M, q, s, s1, s2) == 1) {
        ierr = 1;
        return;
    }
    value = s;
}
