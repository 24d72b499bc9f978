// Horizontal principal axes of a trial mechanism and the a-priori
// constraint on the azimuth of its P or T axis.
#include "gridsearch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float kAccuracy = 0.1f;   // horizontal tensor elements below this give no axes

} // namespace

void eig_2dim__(const float &accur, int &ihtp, const float *a, float *eig, float *vec)
{
    const float a11 = a[0];
    const float a12 = a[2];
    const float a22 = a[3];
    ihtp = 1;
    float amax = 0.0f;
    for (int i = 0; i < 4; ++i)
        amax = std::max(amax, std::fabs(a[i]));
    if (accur >= amax) {
        ihtp = 0;
        return;
    }
    // vec(i, j) at vec[(i - 1) + 2 (j - 1)]: eigenvector i in row i.
    if (std::fabs(a12) / amax <= 0.01f) {
        eig[0] = a11;
        eig[1] = a22;
        vec[0] = 1.0f;
        vec[2] = 0.0f;
        vec[1] = 0.0f;
        vec[3] = 1.0f;
    } else {
        const float h = (a11 + a22) * 0.5f;
        const float q = 0.5f * std::sqrt((a11 - a22) * (a11 - a22) + 4.0f * a12 * a12);
        eig[0] = h + q;
        eig[1] = h - q;
        for (int i = 0; i < 2; ++i) {
            const float x = a12;
            const float y = eig[i] - a11;
            const float len = std::sqrt(x * x + y * y);
            vec[i] = x / len;
            vec[i + 2] = y / len;
        }
    }
    const float norm = std::sqrt(eig[0] * eig[0] + eig[1] * eig[1]);
    // Only a non-symmetric input (a21 large, the rest 0) can give norm 0.
    if (norm > 0.0f) {
        eig[0] /= norm;
        eig[1] /= norm;
    }
    if (eig[0] > eig[1]) {
        std::swap(eig[0], eig[1]);
        std::swap(vec[0], vec[1]);
        std::swap(vec[2], vec[3]);
    }
}

namespace inversion {

bool horizontalAxes(const float *m, float &l1, float &l2, float &hp, float &ht)
{
    // Horizontal part in the order (east, north): [[M33, M23], [M23, M22]].
    const float h[4] = {m[5], m[4], m[4], m[3]};
    int ihtp = 0;
    float eig[2], vec[4];
    eig_2dim__(kAccuracy, ihtp, h, eig, vec);
    if (ihtp == 0)
        return false;
    l1 = eig[0];
    l2 = eig[1];
    const float e3 = vec[0];   // first eigenvector: east, north
    const float e2 = vec[2];
    // Radians to degrees as this routine has always converted them: 2 pi
    // written 6.283184 (a node on the edge of the admitted azimuths stays
    // on its side).
    const float twoPi = 6.283184f;
    hp = std::acos(std::min(1.0f, std::max(-1.0f, e2))) * 360.0f / twoPi;
    if (e3 < 0.0f)
        hp = 180.0f - hp;
    if (std::fabs(e3) < 1e-6f)
        hp = 0.0f;
    ht = hp + 90.0f;
    if (ht >= 180.0f)
        ht -= 180.0f;
    return true;
}

bool admittedSigns(const PTConstraint &pt, const float *m, int &i1, int &i2)
{
    i1 = 1;
    i2 = 2;
    if (pt.axes == 0)
        return true;
    float l1, l2, hp, ht;
    if (!horizontalAxes(m, l1, l2, hp, ht))
        return false;

    bool plus, minus;
    if (pt.axes == -1) {
        const float rho1 = l2 > 1e-9f ? std::fabs(l1 / l2) : 1e9f;
        const float rho2 = l1 < -1e-9f ? std::fabs(l2 / l1) : 1e9f;
        plus = std::fabs(hp - pt.azimuth) <= pt.deviation && rho1 >= pt.minimum && l1 < 0.0f;
        minus = std::fabs(ht - pt.azimuth) <= pt.deviation && rho2 >= pt.minimum && l2 > 0.0f;
    } else {
        const float rho1 = l1 < -1e-9f ? std::fabs(l2 / l1) : 1e9f;
        const float rho2 = l2 > 1e-9f ? std::fabs(l1 / l2) : 1e9f;
        plus = std::fabs(ht - pt.azimuth) <= pt.deviation && rho1 >= pt.minimum && l2 > 0.0f;
        minus = std::fabs(hp - pt.azimuth) <= pt.deviation && rho2 >= pt.minimum && l1 < 0.0f;
    }
    if (plus && minus)
        return true;
    if (plus) {
        i2 = 1;
        return true;
    }
    if (minus) {
        i1 = 2;
        return true;
    }
    return false;
}

} // namespace inversion
