#include <ravlin/polarity/TauIntegrals.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

doublereal umod_(doublereal &zs, integer &sourceIndex, integer &waveType, integer &ierr)
{
    ierr = 0;
    const int w = waveType - 1;
    const int n = umdc_.mt[w];
    const doublereal *u = umdc_.pm[w];
    const doublereal *z = umdc_.zm[w];
    // Model point i (1-based) is u[i - 1], z[i - 1].
    for (int i = 2; i <= n; ++i) {
        if (zs < z[i - 1])
            continue;
        if (std::fabs(zs - z[i - 1]) <= 1e-6 && i < n && std::fabs(z[i - 1] - z[i]) <= 1e-6) {
            // A source on a discontinuity takes the slowness below it.
            sourceIndex = i;
            return u[i];
        }
        const int j = i - 1;
        sourceIndex = j;
        return u[j - 1] + (u[i - 1] - u[j - 1]) * (std::exp(zs - z[j - 1]) - 1.0)
                              / (std::exp(z[i - 1] - z[j - 1]) - 1.0);
    }
    const double depth = (1.0 - std::exp(zs)) / static_cast<double>(tabc_.xn);
    std::printf("Source depth (%6.1f) too deep.\n", depth);
    std::fflush(stdout);
    ierr = 1;
    return 0.0;
}

doublereal zmod_(doublereal &u, integer &j, integer &waveType)
{
    const int w = waveType - 1;
    const doublereal *pm = umdc_.pm[w];
    const doublereal *zm = umdc_.zm[w];
    const doublereal uj = pm[j - 1], uj1 = pm[j];
    const doublereal zj = zm[j - 1], zj1 = zm[j];
    return zj + std::log(std::max((std::exp(zj1 - zj) - 1.0) * (u - uj) / (uj1 - uj) + 1.0, 1e-30));
}

namespace {

constexpr double kEqual = 1e-9;
constexpr double kHalfPi = 1.5707963267948966;

void warnLayer(const char *what, double p, double pj, double pi, double tau, double x)
{
    char line[80];
    std::memset(line, ' ', sizeof line);
    f2cio::WriteInternal(line, static_cast<ftnlen>(sizeof line), "(a,1p5e12.4)")
        << f2cio::text(what) << p << pj << pi << tau << x;
    ftnlen n = static_cast<ftnlen>(sizeof line);
    while (n > 0 && line[n - 1] == ' ')
        --n;
    warn_(line, n);
}

} // namespace

void tauint_(doublereal &p, doublereal &pTop, doublereal &pBottom, doublereal &zTop, doublereal &zBottom,
             doublereal &tau, doublereal &x)
{
    const double pj = pTop, pi = pBottom, zj = zTop, zi = zBottom;

    if (std::fabs(zj - zi) <= kEqual) {
        tau = 0.0;
        x = 0.0;
    } else if (std::fabs(pj - pi) <= kEqual) {
        // Constant slowness: dz is the whole story.
        if (std::fabs(p - pi) <= kEqual) {
            tau = 0.0;
            x = 0.0;
        } else {
            const double h = std::fabs(zj - zi);
            const double s = std::sqrt(std::fabs(pj * pj - p * p));
            tau = h * s;
            x = h * p / s;
        }
    } else {
        // u(z) = b + (pj - b) e^(z - zj): linear in radius.  With dz = du/(u - b)
        // tau = int sqrt(u^2 - p^2)/(u - b) du and x = p int du/((u - b) sqrt(u^2 - p^2))
        // between pi and pj.
        const double b = pj - (pi - pj) / (std::exp(zi - zj) - 1.0);
        if (p <= kEqual && pi <= kEqual) {
            // Down to the centre of the sphere.
            tau = pj;
            x = kHalfPi;
        } else if (p <= kEqual) {
            x = 0.0;
            tau = -((pi - pj) + b * std::log(pi / pj)
                    - b * std::log(std::max(pi * (pj - b) / (pj * (pi - b)), 1e-30)));
        } else {
            const double k = p * p;
            const double si = std::sqrt(std::fabs(pi * pi - k));
            const double sj = std::sqrt(std::fabs(pj * pj - k));
            const double c = b * b - k;
            const double sb = std::sqrt(std::fabs(c));
            // J = int du/((u - b) sqrt(u^2 - k)) from pi to pj.
            double jd;
            if (sb <= 1e-30) {
                jd = (std::sqrt(std::fabs((b + pi) / (pi - b))) - std::sqrt(std::fabs((b + pj) / (pj - b)))) / b;
            } else if (c < 0.0) {
                // (1/sb) asin((b u - k)/(p |u - b|)); at a turning end the
                // argument is exactly -1 or +1.
                auto arc = [&](double u, double s) {
                    if (s <= kEqual)
                        return (b * u - k) < 0.0 ? -kHalfPi : kHalfPi;
                    const double a = (b * u - k) / (p * std::fabs(u - b));
                    return std::asin(std::min(std::max(a, -1.0), 1.0));
                };
                jd = (arc(pj, sj) - arc(pi, si)) / sb;
            } else {
                // -(1/sb) ln|(b u - k + sb s)/(u - b)|.
                auto lg = [&](double u, double s) {
                    return std::log(std::max(std::fabs((b * u - k + sb * s) / (u - b)), 1e-30));
                };
                jd = -(lg(pj, sj) - lg(pi, si)) / sb;
            }
            tau = -((si - sj) + b * std::log((si + pi) / (sj + pj)) - c * jd);
            x = p * jd;
        }
    }

    if (x < -1e-10)
        warnLayer("Bad range: ", p, pj, pi, tau, x);
    if (tau < -1e-10)
        warnLayer("Bad tau: ", p, pj, pi, tau, x);
}
