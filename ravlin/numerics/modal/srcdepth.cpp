// Eigenfunction values at the source depth.
//
// Within a homogeneous layer each wave type is the sum of a decaying and a
// growing (or of two oscillating) terms; the values at the node of the
// layer that holds the source fix both, and the eigenfunction and its depth
// derivatives follow analytically at any depth of that layer.
#include "modal.h"

#include <cmath>

namespace modal {

namespace {

constexpr float kLiquid = 1e-10f;
constexpr float kPi = 3.1415925f;
constexpr float kSnap = 1e-5f;

float snap(float x)
{
    // Turns rounding residue into an exact 0 so that the sign tests below can pick the degenerate
    // case: 3e-6 becomes 0, 2e-5 stays.
    return std::fabs(x) < kSnap ? 0.0f : x;
}

// (-1)^n
float alt(int n)
{
    return n % 2 ? -1.0f : 1.0f;
}

void loveValues(int j, int i, float s, bool halfSpace, int nder, const float *mu)
{
    // j is the node and i the layer, both 0-based here. s is the depth below the node and is
    // negative when the source lies above it.
    const float A = rar_.ur[j];
    const float tau = rar_.tr[j];
    const float m = mu[i];
    const float c = rco_.c;
    const float b = d_.b[i];
    const float wvno = rco_.wvno;
    const float cb = c / b;
    const float nu = wvno * std::sqrt(std::fabs(cb * cb - 1.0f));
    for (int n = 0; n <= nder; ++n) {
        float v;
        // With no vertical wavenumber the solution is a straight line through A with slope tau /
        // m, so derivatives from the second on are 0.
        if (c == b || nu == 0.0f) {
            if (n == 0)
                v = A + s * tau / m;
            else if (n == 1)
                v = tau / m;
            else
                v = 0.0f;
        } else if (c < b) {
            // At s = 0 and n = 0 the growing and decaying parts add up to A again, as the two tau
            // terms cancel. In the half-space the growing part is dropped, since the mode must die
            // out with depth.
            const float E = std::exp(nu * s);
            const float nun = std::pow(nu, static_cast<float>(n));
            const float grow = A + tau / (nu * m);
            float up = grow * E * nun / 2.0f;
            // R = grow / A below 1e-5: the mode has no growing part here.
            if (std::fabs(grow) < kSnap * std::fabs(A) || halfSpace)
                up = 0.0f;
            const float down = (A / 2.0f - tau / (2.0f * nu * m)) * nun * alt(n) / E;
            v = up + down;
        } else {
            // Each derivative of a sine or cosine shifts the phase by a quarter turn. For n = 1
            // and s = 0 this leaves nu * tau / (nu * m) = tau / m, the slope at the node.
            const float q = nu * s + n * kPi / 2.0f;
            v = std::pow(nu, static_cast<float>(n)) * (A * std::cos(q) + tau * std::sin(q) / (nu * m));
        }
        if (n == 0)
            deriv_.vr = v;
        else
            deriv_.dvr[n - 1] = v;
    }
}

void rayleighValues(int j, int i, float s, bool halfSpace, int nder, const float *mu)
{
    const float Ur = rar_.ur[j];
    const float Uz = rar_.uz[j];
    const float Tz = rar_.tz[j];
    const float Tr = rar_.tr[j];
    const float m = mu[i];
    const float rho = d_.rho[i];
    const float a = d_.a[i];
    const float b = d_.b[i];
    const float c = rco_.c;
    const float k = rco_.wvno;
    const float ca = c / a;
    const float cb = c / b;
    const float na = k * std::sqrt(std::fabs(ca * ca - 1.0f));
    const float nb = k * std::sqrt(std::fabs(cb * cb - 1.0f));
    const float delta = 2.0f * b * b - c * c;
    const float c2 = c * c;

    float H[5] = {0, 0, 0, 0, 0};
    float V[5] = {0, 0, 0, 0, 0};

    // P part.
    const float rp = snap((c - a) / c);
    if (rp < 0.0f) {
        const float E = std::exp(na * s);
        const float p2 = Ur * na * k * 2.0f * m;
        const float p3 = Uz * k * k * delta * rho;
        const float p4 = k * na * c2 * 2.0f * rho;
        // C1 belongs to the wave growing with depth, C2 to the decaying one. Their sum is (Ur * k
        // * 2m - Tz) / (k * c2 * rho), the same horizontal amplitude that the oscillating branch
        // starts from.
        float C1 = (Tr * k + p2 - p3 - Tz * na) / p4;
        if (std::fabs(C1) < kSnap * std::fabs(Ur) || halfSpace)
            C1 = 0.0f;
        const float C2 = (p3 + p2 - Tr * k - Tz * na) / p4;
        for (int n = 0; n <= nder; ++n) {
            const float nan = std::pow(na, static_cast<float>(n));
            const float up = E * C1 * nan;
            const float down = C2 * nan * alt(n) / E;
            H[n] = up + down;
            // The vertical P motion is the depth derivative of the horizontal one divided by k,
            // hence the minus sign on the decaying part.
            V[n] = (up - down) * na / k;
        }
    } else if (rp == 0.0f) {
        const float P2 = (Ur * k * 2.0f * m - Tz) / (k * c2 * rho);
        const float P3 = (Uz * k * delta * rho - Tr) / (c2 * rho);
        H[0] = P2 - s * P3;
        V[0] = -P3 / k;
        // Higher derivatives of a linear term vanish and keep the zeros set at the start.
        if (nder > 0) {
            H[1] = -P3;
            V[1] = 0.0f;
        }
    } else {
        const float C1 = (Ur * k * 2.0f * m - Tz) / (k * c2 * rho);
        const float C2 = (Uz * k * delta * rho - Tr) / (k * c2 * rho);
        for (int n = 0; n <= nder; ++n) {
            const float q = n * kPi / 2.0f + s * na;
            const float nan = std::pow(na, static_cast<float>(n));
            H[n] = nan * (C1 * std::cos(q) - C2 * std::sin(q) * k / na);
            V[n] = -nan * (C2 * std::cos(q) + C1 * std::sin(q) * na / k);
        }
    }

    // S part, added.
    const float rs = snap((c - b) / c);
    // The P part assigns H and V while this part adds to them, so it has to run second.
    if (rs < 0.0f) {
        const float E = std::exp(nb * s);
        const float w2 = Uz * nb * k * 2.0f * m;
        const float w3 = Ur * k * k * delta * rho;
        const float w4 = k * k * c2 * 2.0f * rho;
        float C3 = (Tz * k + w2 - w3 - Tr * nb) / w4;
        if (std::fabs(C3) < kSnap * std::fabs(Uz) || halfSpace)
            C3 = 0.0f;
        const float C4 = (Tr * nb + Tz * k - w2 - w3) / w4;
        for (int n = 0; n <= nder; ++n) {
            const float nbn = std::pow(nb, static_cast<float>(n));
            const float up = E * C3 * nbn;
            const float down = C4 * nbn * alt(n) / E;
            H[n] += up + down;
            // For S waves the roles swap: here H is the depth derivative of V divided by k.
            V[n] += k * (up - down) / nb;
        }
    } else if (rs == 0.0f) {
        const float S2 = (Uz * k * 2.0f * m - Tr) / (k * c2 * rho);
        const float S3 = (Ur * k * delta * rho - Tz) / (c2 * rho);
        V[0] += S2 - s * S3;
        H[0] -= S3 / k;
        if (nder > 0)
            V[1] -= S3;
    } else {
        const float C3 = (Uz * k * 2.0f * m - Tr) / (k * c2 * rho);
        const float C4 = (Ur * k * delta * rho - Tz) / (k * c2 * rho);
        for (int n = 0; n <= nder; ++n) {
            const float q = n * kPi / 2.0f + s * nb;
            const float nbn = std::pow(nb, static_cast<float>(n));
            V[n] += nbn * (C3 * std::cos(q) - C4 * std::sin(q) * k / nb);
            H[n] -= nbn * (C4 * std::cos(q) + C3 * std::sin(q) * nb / k);
        }
    }

    deriv_.vr = H[0];
    deriv_.vz = V[0];
    // Entry n - 1 holds the nth derivative; the value itself is kept in vr and vz.
    for (int n = 1; n <= nder; ++n) {
        deriv_.dvr[n - 1] = H[n];
        deriv_.dvz[n - 1] = V[n];
    }
}

} // namespace

void sourceValues(int ifunc, const float *mu)
{
    // Cleared first so that an early return leaves zeros and not the values of the previous mode.
    // The node table and rco_ must already be filled for the current mode.
    deriv_.vr = 0.0f;
    deriv_.vz = 0.0f;
    for (int n = 0; n < 4; ++n) {
        deriv_.dvr[n] = 0.0f;
        deriv_.dvz[n] = 0.0f;
    }
    const int nnode = rar_.nnode;
    const float zs = deriv_.zsrc;
    if (nnode < 2 || !(zs >= rar_.z[0]))
        return;
    // H and V have five entries, the value and four derivatives, so the order must stay within
    // 0..4.
    int nder = deriv_.nder;
    if (nder > 4)
        nder = 4;
    if (nder < 0)
        nder = 0;

    // Layer of node ii (both 1-based): ii-1, or ii under a liquid top.
    const int shift = d_.b[0] > kLiquid ? 1 : 0;
    // Stands if no node lies deeper than the source, which then falls in the half-space.
    int j = nnode;           // node, 1-based
    int i = nnode - shift;   // layer, 1-based
    for (int ii = 2; ii <= nnode; ++ii) {
        const float r = snap(rar_.z[ii - 1] - zs);
        if (r > 0.0f) {
            j = ii;
            i = ii - shift;
            // Nodes after the first sit at mid-layer, so a gap above half the thickness puts the
            // source in the layer above. With the node at 10 and a thickness of 4, a source at 7
            // gives 3 - 2 = 1 and moves up one layer; a source at 9 gives -1 and stays.
            const float r2 = snap(r - d_.d[i - 1] / 2.0f);
            if (r2 > 0.0f && ii > 2) {
                j = ii - 1;
                i = i - 1;
            }
            break;
        }
    }
    // The node of the effective half-space holds the values at the top of
    // its layer, half a layer above its depth.
    const bool halfSpace = j == nnode;
    const float z0 = halfSpace ? rar_.z[j - 1] - d_.d[i - 1] / 2.0f : rar_.z[j - 1];
    // For a node at 10 in a layer 4 thick, a source at 9 gives s = -1, but s = 1 if that node is
    // the half-space, whose values refer to depth 8.
    const float s = zs - z0;

    if (ifunc == 2)
        rayleighValues(j - 1, i - 1, s, halfSpace, nder, mu);
    else
        loveValues(j - 1, i - 1, s, halfSpace, nder, mu);
}

} // namespace modal
