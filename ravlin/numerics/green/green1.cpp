// Surface-wave Green's function of one mode.
#include <ravlin/numerics/green.h>

#include <cmath>

namespace {

using cplx = std::complex<float>;

constexpr float kEarthRadius = 6371.0f;
constexpr float kPi = 3.141592f;
// One full turn, 2 pi times 6371 km, in double because whole turns are added to the distance
// before the phase is formed.
constexpr double kCircumference = 40030.173592;
constexpr float kAntipodeGuard = 10.0f;   // degrees

// exp(i x), evaluated in double, stored single.
cplx expi(double x) { return cplx(static_cast<float>(std::cos(x)), static_cast<float>(std::sin(x))); }

} // namespace

float green::guardDegrees(float dist1)
{
    const float delta = dist1 / kEarthRadius;
    return delta * 180.0f / kPi;
}

bool green::nearAntipode(float dist1)
{
    // The guard covers 170 to 190 degrees, about 18903 to 21127 km, where sin(delta) in the
    // divisor geo approaches 0.
    return std::fabs(180.0f - guardDegrees(dist1)) <= kAntipodeGuard;
}

void green::modeGreen(const float &cs1, const float &ugrs1, const float &sum0s, const float &vzs1,
                      const float &vrfs1, const float &dvzs1, const float &dvrfs1, const float &cr1,
                      const float &ugrr1, const float &sum0r, const float &vrr1, const int &lr, const float &w,
                      const float &dist1, const float &fi1, const float &caver, std::complex<float> *gr1,
                      int &ierr, int korb)
{
    ierr = 0;
    const float delta = dist1 / kEarthRadius;
    // On this exit gr1 is left untouched, so callers must look at ierr before using it.
    if (nearAntipode(dist1)) {
        ierr = 2;
        return;
    }

    // Orbit: distance travelled, leaving direction and polar phase shift.
    const int n = korb;
    const double turns = static_cast<double>(n / 2);
    // For dist1 = 5000 km, orbit 1 gives 5000, orbit 2 gives 35030.17 and orbit 3 gives 45030.17
    // km.
    const double r = ((n + 1) % 2 == 0 ? 1.0 : -1.0) * dist1 + turns * kCircumference;
    // Even orbits leave the source the opposite way round, hence the half turn.
    const float phi = (n % 2 == 0) ? fi1 + kPi : fi1;
    // Each passage through the antipode or the source point adds pi/2, so orbit 3 has pi.
    const float p = static_cast<float>(n - 1) * kPi / 2.0f;

    const cplx a0 = static_cast<float>(std::sqrt(1.0 / (8.0 * kPi))) * expi(-kPi / 4.0);
    const float ks = w / cs1;
    const float kr = w / cr1;

    const float src = static_cast<float>(std::sqrt(static_cast<double>(sum0s * ugrs1 * cs1)));
    const float rec = static_cast<float>(std::sqrt(static_cast<double>(sum0r * ugrr1 * cr1)));
    // delta can serve every orbit because |sin| is the same for dist1 and for r.
    const float geo = static_cast<float>(
        std::sqrt(static_cast<double>(kEarthRadius * kr * static_cast<float>(std::fabs(std::sin(delta))))));
    float R = src * rec * geo;
    if (lr == 0)
        R = -R;

    // The travel phase uses caver, while ks and kr come from the local velocities cs1 and cr1.
    cplx a = a0 * expi(-static_cast<double>(w) * r / static_cast<double>(caver)) / R;
    a = a * expi(p);

    const float cf = static_cast<float>(std::cos(static_cast<double>(phi)));
    const float sf = static_cast<float>(std::sin(static_cast<double>(phi)));
    const cplx I(0.0f, 1.0f);

    if (lr == 0) {
        // b is transverse to the direction (cf, sf) and its first element is 0, so elements with j
        // or k equal to 1 vanish. At phi = 0 only j = k = 3 remains, with -a dvrfs1 for l = 1.
        const cplx b[3] = {cplx(0.0f, 0.0f), I * sf, -I * cf};
        const cplx d[3] = {cplx(dvrfs1, 0.0f), I * (ks * vrfs1 * cf), I * (ks * vrfs1 * sf)};
        for (int l = 1; l <= 3; ++l)
            for (int k = 1; k <= 3; ++k)
                for (int j = 1; j <= 3; ++j)
                    greenAt(gr1, j, k, l) = a * b[j - 1] * b[k - 1] * d[l - 1];
        return;
    }

    const cplx e[3] = {cplx(1.0f, 0.0f), I * cf, I * sf};
    const cplx s[3] = {cplx(1.0f, 0.0f), e[1] * vrr1, e[2] * vrr1};
    const float ksH = ks * vrfs1;
    cplx D[3][3];   // D[k-1][l-1]
    D[0][0] = cplx(dvzs1, 0.0f);
    D[0][1] = I * (ks * vzs1 * cf);
    D[0][2] = I * (ks * vzs1 * sf);
    for (int k = 2; k <= 3; ++k) {
        D[k - 1][0] = e[k - 1] * dvrfs1;
        for (int l = 2; l <= 3; ++l)
            D[k - 1][l - 1] = e[k - 1] * ksH * e[l - 1];
    }
    // The sign turns the horizontal receiver components j = 2 and 3 and leaves j = 1 as it is.
    const float sigma[3] = {1.0f, -1.0f, -1.0f};
    for (int l = 1; l <= 3; ++l)
        for (int k = 1; k <= 3; ++k)
            for (int j = 1; j <= 3; ++j)
                greenAt(gr1, j, k, l) = sigma[j - 1] * s[j - 1] * a * D[k - 1][l - 1];
}
