#include <ravlin/polarity/TauSpline.h>

#include <cmath>

namespace {

// Sliding window of five offsets from the branch end, with their square
// roots, inverse square roots and the differences of neighbours.
struct Window {
    double del[6], sdel[6], deli[6];   // entries 1..5
    double d3h[5], d1h[5], dih[5];     // differences 1..4

    void set(int k, double d)
    {
        del[k] = d;
        sdel[k] = std::sqrt(std::fabs(d));
        deli[k] = sdel[k] > 0.0 ? 1.0 / sdel[k] : 0.0;
    }
    void difference(int k)
    {
        d3h[k] = del[k + 1] * sdel[k + 1] - del[k] * sdel[k];
        d1h[k] = sdel[k + 1] - sdel[k];
        dih[k] = deli[k + 1] - deli[k];
    }
    void shift()
    {
        for (int m = 1; m <= 4; ++m) {
            del[m] = del[m + 1];
            sdel[m] = sdel[m + 1];
            deli[m] = deli[m + 1];
        }
        for (int m = 1; m <= 3; ++m) {
            d3h[m] = d3h[m + 1];
            d1h[m] = d1h[m + 1];
            dih[m] = dih[m + 1];
        }
    }
    double Q(int u, int v) const
    {
        return 0.125 * del[u] * sdel[u] - (0.75 * sdel[u] + 0.375 * deli[u] * del[v] - sdel[v]) * del[v];
    }
    double R(int k, int v) const
    {
        return 0.125 * d3h[k] - (0.75 * d1h[k] + 0.375 * dih[k] * del[v]) * del[v];
    }
    double G(int u, int v) const { return sdel[u] + deli[u] * del[v] - 2.0 * sdel[v]; }
    double H(int k, int v) const { return d1h[k] + dih[k] * del[v]; }
};

} // namespace

void tauspl_(integer &first, integer &last, const doublereal *pt, doublereal (*cc)[5])
{
    const int n = last - first + 1;
    if (n < 2)
        return;
    // Renumbered samples p(1..n) and coefficients c(m, 1..n).
    const int base = first - 1;
    struct Samples {
        const doublereal *pt;
        int base;
        double operator[](int k) const { return pt[base + k - 1]; }
    } p{pt, base};
    auto C = [&](int m, int k) -> doublereal & { return cc[base + k - 1][m - 1]; };

    const double pe = p[n];
    const double h = p[2] - p[1];
    Window w{};
    w.set(2, pe - p[1] + 3.0 * h);
    w.set(3, pe - p[1] + 2.0 * h);
    w.set(4, pe - p[1] + h);
    w.set(5, pe - p[1]);
    for (int k = 2; k <= 4; ++k)
        w.difference(k);

    for (int i = 1; i <= n - 2; ++i) {
        w.shift();
        w.set(5, pe - p[i + 1]);
        w.difference(4);
        const double ali = 1.0 / w.R(1, 3);
        const double alr = ali * w.Q(2, 3);
        const double b3 = w.d3h[2] + alr * w.d3h[1];
        const double b1 = w.d1h[2] + alr * w.d1h[1];
        const double bi = w.dih[2] + alr * w.dih[1];
        const double t0 = w.d1h[1] * b3 - w.d3h[1] * b1;
        const double t2 = w.d1h[3] * b3 - w.d3h[3] * b1;
        const double t3 = w.d1h[4] * b3 - w.d3h[4] * b1;
        const double tm = w.dih[3] * b3 - w.d3h[3] * bi;
        const double d4 = ali * ((w.dih[1] * b3 - w.d3h[1] * bi) * t2 - tm * t0)
                          / ((w.dih[4] * b3 - w.d3h[4] * bi) * t2 - tm * t3);
        const double d3 = (ali * t0 - d4 * t3) / t2;
        const double d2 = (ali * w.d3h[1] - d3 * w.d3h[3] - d4 * w.d3h[4]) / b3;
        const double d1 = alr * d2 - ali;
        C(1, i) = w.Q(5, 4) * d4;
        C(3, i) = -0.75 * w.G(5, 4) * d4;
        if (i >= 2)
            C(4, i - 1) = -0.75 * (w.G(2, 3) * d2 - w.H(1, 3) * d1);
        if (i >= 3) {
            C(2, i - 2) = w.Q(1, 2) * d1;
            C(5, i - 2) = -0.75 * w.G(1, 2) * d1;
        }
    }

    double d1 = 0.0, d2 = 0.0, d3 = 0.0;
    for (int j = 1; j <= 4; ++j) {
        const int l = n - 2 + j;
        w.shift();
        w.del[5] = w.sdel[5] = w.deli[5] = 0.0;
        w.difference(4);
        if (j <= 3) {
            const double alr = w.G(2, 3) / w.H(1, 3);
            d2 = 1.0 / (w.Q(2, 3) - w.R(1, 3) * alr);
            d1 = alr * d2;
            if (j == 1) {
                d3 = -((w.d3h[2] - w.d1h[2] * w.del[4]) * d2 + (w.d3h[1] - w.d1h[1] * w.del[4]) * d1)
                     / (w.d3h[3] - w.d1h[3] * w.del[4]);
            } else if (j == 2) {
                d3 = (w.d3h[1] * d1 + w.d3h[2] * d2 + 2.0) / (w.del[3] * w.sdel[3]);
            }
        } else {
            d1 = 2.0 / (w.del[1] * w.sdel[1]);
        }
        if (j <= 2) {
            C(1, l) = w.Q(3, 4) * d3 - w.R(2, 4) * d2 - w.R(1, 4) * d1;
            C(3, l) = -0.75 * (w.G(3, 4) * d3 - w.H(2, 4) * d2 - w.H(1, 4) * d1);
        }
        if (j <= 3 && l > 1)
            C(4, l - 1) = 0.0;
        if (l > 2) {
            C(2, l - 2) = w.Q(1, 2) * d1;
            C(5, l - 2) = -0.75 * w.G(1, 2) * d1;
        }
    }
}

void fitspl_(integer &first, integer &last, doublereal (*tau)[4], doublereal &x0, doublereal &x1,
             const doublereal (*cc)[5])
{
    static double a[kMaxSamples + 1], b[kMaxSamples + 1], r[kMaxSamples + 1];
    const int n = last - first + 1;
    if (n <= 0 || n > kMaxSamples)
        return;
    const int base = first - 1;
    auto C = [&](int m, int k) { return cc[base + k - 1][m - 1]; };
    auto T = [&](int m, int k) -> doublereal & { return tau[base + k - 1][m - 1]; };

    if (n == 1) {
        T(2, 1) = x0;
        return;
    }
    for (int k = 1; k <= n; ++k) {
        r[k] = T(1, k);
        a[k] = C(1, k);
        b[k] = C(2, k);
    }
    double f = a[1] / C(3, 1);
    a[1] = 1.0 - C(4, 1) * f;
    b[1] = b[1] - C(5, 1) * f;
    r[1] = r[1] - x0 * f;
    for (int k = 2; k <= n; ++k) {
        f = a[k] / a[k - 1];
        a[k] = 1.0 - b[k - 1] * f;
        r[k] = r[k] - r[k - 1] * f;
    }
    const double e3 = C(3, n);
    double e4 = C(4, n);
    const double e5 = C(5, n);
    f = e3 / a[n - 1];
    e4 = e4 - b[n - 1] * f;
    double g = x1 - r[n - 1] * f;
    f = e4 / a[n];
    g = (g - r[n] * f) / (e5 - b[n] * f);
    r[n] = (r[n] - b[n] * g) / a[n];
    for (int k = n - 1; k >= 1; --k)
        r[k] = (r[k] - r[k + 1] * b[k]) / a[k];

    T(2, 1) = x0;
    for (int k = 2; k <= n - 1; ++k)
        T(2, k) = C(3, k) * r[k - 1] + C(4, k) * r[k] + C(5, k) * r[k + 1];
    T(2, n) = x1;
}
