// Rayleigh-mode eigenfunctions, energy integrals, group velocity and the
// partial derivatives of the phase velocity with respect to the P and S
// velocities.
//
// Two independent solutions of the motion-stress equations start at the top
// of the effective half-space (its decaying P and S waves) and are carried
// up through the solid layers by Runge-Kutta steps; their combination with
// the surface ratio ur/uz of the mode gives the eigenfunction.  The
// half-space below contributes its integrals in closed form, a liquid top
// layer its analytic ones.
#include "modal.h"

#include <cmath>
#include <complex>

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kLiquid = 1e-10f;

// Kept from the first call of a structure for its later modes.
float zmid[kModalLayers];
float mu[kModalLayers];
float lam[kModalLayers];

// (ur, uz, tz, tr) at the five points of each layer: point 0 its top,
// 1..3 the quarter depths, 4 its bottom.
enum { UR, UZ, TZ, TR };
double Y[kModalLayers][5][4];
double Z[kModalLayers][5][4];

struct Layer {
    float lam, mu, rho, wvno, rw2;
};

void slope(const Layer &L, const float v[4], float out[4])
{
    const float l2m = L.lam + 2.0f * L.mu;
    out[UR] = v[TR] / L.mu - L.wvno * v[UZ];
    out[UZ] = (L.lam * L.wvno * v[UR] + v[TZ]) / l2m;
    out[TZ] = -L.rw2 * v[UZ] + L.wvno * v[TR];
    out[TR] = (-L.rw2 + 4.0f * L.wvno * L.wvno * L.mu * (L.lam + L.mu) / l2m) * v[UR]
              - (L.lam * L.wvno / l2m) * v[TZ];
}

// Carries start (the values at the top of the half-space, layer K) up
// through the solid layers K-1 .. 1 in four Runge-Kutta steps each, filling
// the table; top receives the values at the top of the solid stack.
void integrate(int K, float wvno, float w2, const float start[4], double table[][5][4], float top[4])
{
    float v[4] = {start[0], start[1], start[2], start[3]};
    for (int m = K - 2; m >= 0; --m) {
        if (!(d_.b[m] > 0.0f))
            continue;
        const Layer L{lam[m], mu[m], d_.rho[m], wvno, d_.rho[m] * w2};
        const float h = -d_.d[m] / 4.0f;
        for (int i = 0; i < 4; ++i)
            table[m][4][i] = v[i];
        for (int step = 1; step <= 4; ++step) {
            float k1[4], k2[4], k3[4], k4[4], t[4];
            slope(L, v, k1);
            for (int i = 0; i < 4; ++i)
                t[i] = v[i] + 0.5f * h * k1[i];
            slope(L, t, k2);
            for (int i = 0; i < 4; ++i)
                t[i] = v[i] + 0.5f * h * k2[i];
            slope(L, t, k3);
            for (int i = 0; i < 4; ++i)
                t[i] = v[i] + h * k3[i];
            slope(L, t, k4);
            for (int i = 0; i < 4; ++i) {
                v[i] = v[i] + h * (k1[i] / 6.0f + k2[i] / 3.0f + k3[i] / 3.0f + k4[i] / 6.0f);
                table[m][4 - step][i] = v[i];
            }
        }
    }
    for (int i = 0; i < 4; ++i)
        top[i] = v[i];
}

float clampAway(float x)
{
    if (std::fabs(x) < 1e-10f)
        return x < 0.0f ? -1e-10f : 1e-10f;
    return x;
}

double boole(const double f[5], double h)
{
    return (7.0 * f[0] + 32.0 * f[1] + 12.0 * f[2] + 32.0 * f[3] + 7.0 * f[4]) * h / 22.5;
}

} // namespace

int reigen_(int &number, int &k, int &jmode)
{
    if (number < 1) {
        if (c_.fact <= 0.0f)
            c_.fact = 4.0f;
        if (number != -1)
            modal::subdivideModel(c_.m);
        float depth = 0.0f;
        for (int i = 0; i < c_.m && i < kModalLayers; ++i) {
            depth += d_.d[i];
            zmid[i] = depth - d_.d[i] / 2.0f;
            mu[i] = d_.b[i] * d_.b[i] * d_.rho[i];
            lam[i] = (d_.a[i] * d_.a[i] - 2.0f * d_.b[i] * d_.b[i]) * d_.rho[i];
        }
        rar_.nnode = c_.m;
    }

    modal::clearModeRecords(true);

    const float T = o_.t[k - 1];
    const float c = o_.ctab[jmode - 1][k - 1];
    const float e = o_.etab[jmode - 1][k - 1];
    rco_.c = c;
    rco_.ell = e;
    const int K = modal::depthLimit(c_.m, c, c_.fact * c * T, true);
    rar_.nnode = K;

    double sumi0 = 0.0, sumi1 = 0.0, sumi2 = 0.0, sumi3 = 0.0;
    const float wvno = kTwoPi / (T * c);
    rco_.wvno = wvno;
    const float omega = kTwoPi / T;
    const float w2 = omega * omega;

    // Liquid top layer: uz = cos(nu z)/cos(nu h), 1 at the sea floor.
    const bool liquidTop = !(d_.b[0] > kLiquid);
    float tsf = 0.0f;
    if (liquidTop) {
        const float ca = c / d_.a[0];
        const std::complex<float> nu = wvno * std::sqrt(std::complex<float>(ca * ca - 1.0f, 0.0f));
        const float h = d_.d[0];
        const float rho1 = d_.rho[0];
        const float lam1 = d_.a[0] * d_.a[0] * rho1;
        if (std::abs(nu) <= 1e-35f) {
            sumi0 = h * rho1;
        } else {
            const float S2 = (std::sin(2.0f * nu * h) / (4.0f * nu)).real();
            const float C = std::cos(nu * h).real();
            const float w = 1.0f / (C * C);
            const float f1 = w * (S2 + h / 2.0f);
            const float f3 = w * (h / 2.0f - S2) * wvno;
            const float R2 = (nu * nu).real();
            const float f2 = f3 * wvno / R2;
            const float f4 = f3 * R2 / wvno;
            sumi0 = (f1 + f2) * rho1;
            sumi1 = f2 * lam1;
            sumi2 = f3 * lam1;
            sumi3 = f4 * lam1;
            tsf = -(std::sin(nu * h) / nu).real() * w2 * rho1 / C;
        }
    }

    // Effective half-space K: decaying P (Y) and S (Z) solutions at its top.
    const int hs = K - 1;
    const float ca = c / d_.a[hs];
    const float cb = c / d_.b[hs];
    const float nua = wvno * std::sqrt(std::fabs(ca * ca - 1.0f));
    const float nub = wvno * std::sqrt(std::fabs(cb * cb - 1.0f));
    const float gam = 2.0f * d_.b[hs] * d_.b[hs] / (c * c);
    const float det = wvno * wvno - nua * nub;
    const float H = w2 * d_.rho[hs];
    const float B = nua * nub * gam / wvno - wvno * (gam - 1.0f);
    const float Y0[4] = {1.0f, 0.0f, -B * H / det, -nua * H / det};
    float Z0[4] = {0.0f, 1.0f, -nub * H / det, -B * H / det};

    float ytop[4];
    float ztop[4];
    integrate(K, wvno, w2, Y0, Y, ytop);
    integrate(K, wvno, w2, Z0, Z, ztop);
    float x = (ztop[UR] - e * ztop[UZ]) / clampAway(e * ytop[UZ] - ytop[UR]);
    float n = clampAway(ztop[UZ] + x * ytop[UZ]);
    const float miss = (ztop[UR] + x * ytop[UR]) / n;
    if (e != 0.0f ? std::fabs(miss / e - 1.0f) >= 1e-5f : std::fabs(miss) >= 1e-5f) {
        for (int i = 0; i < 4; ++i)
            Z0[i] += x * Y0[i];
        integrate(K, wvno, w2, Z0, Z, ztop);
        x = (ztop[UR] - e * ztop[UZ]) / clampAway(e * ytop[UZ] - ytop[UR]);
        n = clampAway(ztop[UZ] + x * ytop[UZ]);
    }
    auto combined = [&](double z, double y) { return (z + x * y) / n; };

    // Half-space integrals below node m from its top values v, with the
    // density and moduli of layer m.
    bool tail = false;
    auto halfSpace = [&](int m, const double v[4]) {
        for (int i = 0; i < 4; ++i) {
            const float f = static_cast<float>(v[i]);
            (i == UR ? rar_.ur : i == UZ ? rar_.uz : i == TZ ? rar_.tz : rar_.tr)[m] = f;
        }
        const double rho = d_.rho[m];
        if (nub == 0.0f) {
            tail = true;
            sumi0 = rho * 1e25;
            sumi1 = mu[m] * 1e25;
            sumi2 = 0.0;
            sumi3 = 0.0;
            rar1_.dcdb[m] = -2.0 * wvno * 1e25;
            return;
        }
        const double ur = v[UR], uz = v[UZ];
        const double na = nua, nb = nub, kw = wvno;
        const double P = -rho * (uz * nb + ur * kw) / det;
        const double Q = -rho * (-ur * na / kw - uz) / det;
        const double a1 = -P * kw / rho, a2 = -Q * nb * kw / rho, a3 = P * na / rho, a4 = Q * kw * kw / rho;
        const double sab = na + nb;
        const double Irr = a2 * a2 / (2 * nb) + 2 * a1 * a2 / sab + a1 * a1 / (2 * na);
        const double Izz = a4 * a4 / (2 * nb) + 2 * a3 * a4 / sab + a3 * a3 / (2 * na);
        const double Szz = a4 * a4 * nb / 2 + 2 * a3 * a4 * na * nb / sab + a3 * a3 * na / 2;
        const double Srr = a2 * a2 * nb / 2 + 2 * a1 * a2 * na * nb / sab + a1 * a1 * na / 2;
        const double Drz = -a2 * a4 / 2 - a1 * a3 / 2 - (na * a2 * a3 + nb * a1 * a4) / sab;
        const double Dzr = -a2 * a4 / 2 - a1 * a3 / 2 - (nb * a2 * a3 + na * a1 * a4) / sab;
        const double l = lam[m], u = mu[m];
        sumi0 += (Izz + Irr) * rho;
        sumi1 += Izz * u + Irr * (l + 2 * u);
        sumi2 += Dzr * u - Drz * l;
        sumi3 += Srr * u + Szz * (l + 2 * u);
        const double dldl = 2 * kw * Drz - kw * kw * Irr - Szz;
        const double dldm = -2 * kw * Dzr - kw * kw * (Izz + 2 * Irr) - (Srr + 2 * Szz);
        rar1_.dcda[m] += dldl * c * d_.a[m] * 2 * rho / kw;
        rar1_.dcdb[m] += (dldm - 2 * dldl) * c * d_.b[m] * 2 * rho / kw;
    };

    // Layers of the solid stack above the half-space.
    int last = hs;   // the node that takes the half-space integrals
    double hsTop[4];
    for (int i = 0; i < 4; ++i)
        hsTop[i] = combined(Z0[i], Y0[i]);
    if (liquidTop && K == 2) {
        hsTop[UR] = e;
        hsTop[UZ] = 1.0;
        hsTop[TZ] = tsf;
        hsTop[TR] = 0.0;
    }
    for (int m = 0; m < K - 1; ++m) {
        if (!(d_.b[m] > kLiquid))
            continue;
        const double l = lam[m], u = mu[m], rho = d_.rho[m], kw = wvno;
        const double l2m = l + 2 * u;
        double ur[5], uz[5], rr[5], zz[5], srr[5], szz[5], drz[5], dzr[5];
        double v[5][4];
        for (int p = 0; p < 5; ++p) {
            for (int i = 0; i < 4; ++i)
                v[p][i] = combined(Z[m][p][i], Y[m][p][i]);
            ur[p] = v[p][UR];
            uz[p] = v[p][UZ];
            const double dur = v[p][TR] / u - kw * uz[p];
            const double duz = (v[p][TZ] + l * kw * ur[p]) / l2m;
            rr[p] = ur[p] * ur[p];
            zz[p] = uz[p] * uz[p];
            srr[p] = dur * dur;
            szz[p] = duz * duz;
            drz[p] = ur[p] * duz;
            dzr[p] = uz[p] * dur;
        }
        rar_.ur[m] = static_cast<float>(v[2][UR]);
        rar_.uz[m] = static_cast<float>(v[2][UZ]);
        rar_.tz[m] = static_cast<float>(v[2][TZ]);
        rar_.tr[m] = static_cast<float>(v[2][TR]);
        const double h = d_.d[m] / 4.0;
        const double Irr = boole(rr, h), Izz = boole(zz, h), Srr = boole(srr, h), Szz = boole(szz, h);
        const double Drz = boole(drz, h), Dzr = boole(dzr, h);
        sumi0 += (Izz + Irr) * rho;
        sumi1 += Izz * u + Irr * l2m;
        sumi2 += Dzr * u - Drz * l;
        sumi3 += Srr * u + Szz * l2m;
        const double dldl = 2 * kw * Drz - kw * kw * Irr - Szz;
        const double dldm = -2 * kw * Dzr - kw * kw * (Izz + 2 * Irr) - (Srr + 2 * Szz);
        rar1_.dcda[m] = dldl * c * d_.a[m] * 2 * rho / kw;
        rar1_.dcdb[m] = (dldm - 2 * dldl) * c * d_.b[m] * 2 * rho / kw;
        if (std::fabs(uz[4]) + std::fabs(ur[4]) <= 1e-15) {
            // The mode has died out: this layer ends the stack.
            last = m;
            for (int i = 0; i < 4; ++i)
                hsTop[i] = v[4][i];
            break;
        }
    }
    halfSpace(last, hsTop);

    if (tail)
        rco_.u = d_.b[last];
    else
        rco_.u = static_cast<float>((sumi2 + wvno * sumi1) / (omega * sumi0));
    const double dldk = -2.0 * (sumi2 + wvno * sumi1);
    for (int m = liquidTop ? 1 : 0; m < K; ++m) {
        rar1_.dcda[m] /= dldk;
        rar1_.dcdb[m] /= dldk;
    }
    rco1_.sumi0 = static_cast<float>(sumi0);
    rco1_.sumi1 = static_cast<float>(sumi1);
    rco1_.sumi2 = static_cast<float>(sumi2);
    rco1_.sumi3 = static_cast<float>(sumi3);

    // Node layout: node 1 is the top of the solid stack.
    if (liquidTop) {
        for (int l = 0; l < K; ++l)
            rar_.z[l] = zmid[l];
        rar_.nnode = K;
        rar_.z[0] = d_.d[0];
    } else {
        for (int l = K - 1; l >= 0; --l) {
            rar_.z[l + 1] = zmid[l];
            rar_.ur[l + 1] = rar_.ur[l];
            rar_.uz[l + 1] = rar_.uz[l];
            rar_.tz[l + 1] = rar_.tz[l];
            rar_.tr[l + 1] = rar_.tr[l];
        }
        rar_.nnode = K + 1;
        rar_.z[0] = 0.0f;
    }
    rar_.ur[0] = e;
    rar_.uz[0] = 1.0f;
    rar_.tz[0] = liquidTop ? tsf : 0.0f;
    rar_.tr[0] = 0.0f;

    if (c_.isrc == 2)
        modal::sourceValues(2, mu);
    return 0;
}
