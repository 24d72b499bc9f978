// Love-mode eigenfunctions, energy integrals, group velocity and the
// partial derivatives of the phase velocity with respect to the S
// velocities.
//
// The SH displacement u and stress tau = mu du/dz are propagated exactly
// from the top of the effective half-space up through each layer in four
// quarter steps; the layer integrals use Boole's rule over the five points.
#include "modal.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kLiquid = 1e-10f;

// Kept from the first call of a structure for its later modes.
float zmid[kModalLayers];   // middle depth of each layer (top of the half-space)
float mu[kModalLayers];

// Boole's rule over four equal steps h.
double boole(const double f[5], double h)
{
    return (7.0 * f[0] + 32.0 * f[1] + 12.0 * f[2] + 32.0 * f[3] + 7.0 * f[4]) * h / 22.5;
}

} // namespace

int leigen_(int &numbel, int &k, int &jmode)
{
    if (numbel < 1) {
        const int n = modal::subdivideModel(c_.mmax);
        rar_.nnode = n;
        float depth = 0.0f;
        for (int i = 0; i < n && i < kModalLayers; ++i) {
            depth += d_.d[i];
            zmid[i] = depth - d_.d[i] / 2.0f;
            mu[i] = d_.b[i] * d_.b[i] * d_.rho[i];
        }
    }

    modal::clearModeRecords(false);

    const float T = o_.t[k - 1];
    const float c = o_.ctab[jmode - 1][k - 1];
    rco_.c = c;
    if (c_.fact <= 0.0f)
        c_.fact = 7.0f;
    const int K = modal::depthLimit(c_.m, c, c_.fact * c * T, false);
    rar_.nnode = K;
    const float wvno = kTwoPi / (T * c);
    rco_.wvno = wvno;

    // The propagation runs in double precision: u grows like exp(nu z) from
    // the half-space up, and its square enters the integrals before the
    // normalisation.
    double sumi0 = 0.0;
    double sumi1 = 0.0;
    double sumi2 = 0.0;
    double dcdb[kModalLayers];
    double ur[kModalLayers];
    double tr[kModalLayers];
    // Adds a layer's integrals of u^2 (dm) and (tau/mu)^2 (sm).
    auto addLayer = [&](int i, double dm, double sm) {
        const double dldm = -(sm + dm * wvno * wvno);
        dcdb[i] = dldm * c * d_.b[i] * 2.0 * d_.rho[i] / wvno;
        sumi0 += dm * d_.rho[i];
        sumi1 += dm * mu[i];
        sumi2 += sm * mu[i];
    };

    // Effective half-space: u = exp(-nu s) below its top.
    const int h = K - 1;
    const double ch = static_cast<double>(c) / d_.b[h];
    const double nuh = wvno * std::sqrt(std::fabs(ch * ch - 1.0));
    double u = 1.0;
    double tau = -nuh * mu[h];
    ur[h] = u;
    tr[h] = tau;
    if (nuh == 0.0)
        addLayer(h, 1e25, 0.0);
    else
        addLayer(h, 1.0 / (2.0 * nuh), nuh / 2.0);

    for (int m = K - 2; m >= 0; --m) {
        const float bm = d_.b[m];
        if (bm == 0.0f)
            continue;
        const double cm = static_cast<double>(c) / bm;
        const double nu = wvno * std::sqrt(std::fabs(cm * cm - 1.0));
        const double step = d_.d[m] / 4.0;
        double uu[5];
        double tt[5];
        uu[0] = u * u;
        tt[0] = (tau / mu[m]) * (tau / mu[m]);
        double uj = u;
        double tj = tau;
        for (int j = 1; j <= 4; ++j) {
            const double s = j * step;
            const double q = s * nu;
            double y;
            double z;
            double cq;
            if (c == bm || nu == 0.0) {
                y = s;
                z = 0.0;
                cq = 1.0;
            } else if (c < bm) {
                const double e = std::exp(q);
                y = (e - 1.0 / e) / (2.0 * nu);
                z = nu * nu * y;
                cq = (e + 1.0 / e) / 2.0;
            } else {
                const double sq = std::sin(q);
                y = sq / nu;
                z = -nu * sq;
                cq = std::cos(q);
            }
            uj = u * cq - tau * y / mu[m];
            tj = tau * cq - u * z * mu[m];
            uu[j] = uj * uj;
            tt[j] = (tj / mu[m]) * (tj / mu[m]);
            if (j == 2) {
                ur[m] = uj;
                tr[m] = tj;
            }
        }
        u = uj;
        tau = tj;
        addLayer(m, boole(uu, step), boole(tt, step));
    }

    // Normalise to u = 1 at the top of the solid stack.
    const double us = u;
    const double dldk = -2.0 * wvno * sumi1;
    const float bK = d_.b[h];
    for (int l = 0; l < K; ++l) {
        if (!(d_.b[l] > kLiquid))
            continue;
        const double v = ur[l] / us;
        if (d_.b[l] >= bK && std::fabs(v) < 1e-20)
            continue;   // stays 0
        rar_.ur[l] = static_cast<float>(v);
        rar_.tr[l] = static_cast<float>(tr[l] / us);
        rar1_.dcdb[l] = dcdb[l] / dldk;
    }
    const double us2 = us * us;
    rco1_.sumi0 = static_cast<float>(sumi0 / us2);
    rco1_.sumi1 = static_cast<float>(sumi1 / us2);
    rco1_.sumi2 = static_cast<float>(sumi2 / us2);
    rco_.u = static_cast<float>(sumi1 / (sumi0 * c));

    // Node layout: node 1 is the top of the solid stack.
    const bool liquidTop = !(d_.b[0] > kLiquid);
    if (liquidTop) {
        for (int l = 0; l < K; ++l)
            rar_.z[l] = zmid[l];
        rar_.nnode = K;
        rar_.z[0] = d_.d[0];
    } else {
        for (int l = K - 1; l >= 0; --l) {
            rar_.z[l + 1] = zmid[l];
            rar_.ur[l + 1] = rar_.ur[l];
            rar_.tr[l + 1] = rar_.tr[l];
        }
        rar_.nnode = K + 1;
        rar_.z[0] = 0.0f;
    }
    rar_.ur[0] = 1.0f;
    rar_.tr[0] = 0.0f;

    if (c_.isrc == 2)
        modal::sourceValues(1, mu);
    return 0;
}
