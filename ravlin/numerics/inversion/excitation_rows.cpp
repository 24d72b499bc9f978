// Rows of one equation pair, normalisation and reduction of the system.
#include "excitation.h"

#include <ravlin/numerics/green.h>

#include <cmath>

namespace inversion {

namespace {

using cplx = std::complex<float>;

// z / (i x) for real x.
cplx overI(cplx z, float x) { return cplx(z.imag() / x, -z.real() / x); }

} // namespace

void setPairRows(EquationSystem &eqs, const cplx *G, const cplx *Gex, int c, float omega, bool rayleigh)
{
    static const int pairs[6][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 3}};
    // nequ is not advanced here, so the caller must add 2 afterwards, or the next pair overwrites
    // these rows.
    const int r = eqs.nequ + 1;
    for (int col = 1; col <= 6; ++col) {
        const int l = pairs[col - 1][0];
        const int k = pairs[col - 1][1];
        // Truncation gives kappa because l <= k in the table: (2,2) gives 2.1, so 2; (2,3), the
        // largest ratio off the diagonal, gives 1.77, so 1.
        const int kappa = static_cast<int>(static_cast<float>(l) / static_cast<float>(k) + 1.1f);
        // On the diagonal both terms are the same element, and kappa 2 undoes the doubling; off
        // it, one column serves both M(k, l) and M(l, k).
        const cplx v = overI(greenAt(G, c, k, l) + greenAt(G, c, l, k), static_cast<float>(kappa) * omega);
        eqs.amatr(r, col) = v.real();
        eqs.amatr(r + 1, col) = v.imag();
    }
    eqs.vect_ex(r) = 0.0f;
    eqs.vect_ex(r + 1) = 0.0f;
    if (rayleigh) {
        const cplx trace = greenAt(Gex, c, 1, 1) + greenAt(Gex, c, 2, 2) + greenAt(Gex, c, 3, 3);
        const cplx v = overI(0.8164966f * trace, omega);
        eqs.vect_ex(r) = v.real();
        eqs.vect_ex(r + 1) = v.imag();
    }
}

void normaliseEquations(EquationSystem &eqs)
{
    int rows[kMaxStations];
    for (int wave = 1; wave <= kWaves; ++wave)
        for (int iw = 1; iw <= kMaxFrequencies; ++iw)
            for (int m = 1; m <= kMaxModes; ++m) {
                int n = 0;
                float sum = 0.0f;
                for (int j = 1; j <= kMaxStations; ++j) {
                    const int r = eqs.numeq(wave, iw, m, j);
                    if (r == kNoEquation)
                        continue;
                    rows[n++] = r;
                    // A pair's first row is 2p - 1, so row 7 belongs to pair 4.
                    const float y = eqs.y((r + 1) / 2);
                    sum += y * y;
                }
                if (n == 0)
                    continue;
                // Amplitudes 3 and 4 give sqrt(25 / 2), about 3.54.
                const float a = std::sqrt(sum / static_cast<float>(n));
                for (int i = 0; i < n; ++i) {
                    const int r = rows[i];
                    const int p = (r + 1) / 2;
                    // Both sides of the equations are divided by the same a, so the moment tensor
                    // that fits them keeps its scale.
                    if (a > 0.0f) {
                        eqs.y(p) /= a;
                        for (int col = 1; col <= kMatrixColumns; ++col) {
                            eqs.amatr(r, col) /= a;
                            eqs.amatr(r + 1, col) /= a;
                        }
                        eqs.vect_ex(r) /= a;
                        eqs.vect_ex(r + 1) /= a;
                        continue;
                    }
                    // No observation in the whole group: the pair adds nothing.
                    eqs.y(p) = 0.0f;
                    for (int col = 1; col <= kMatrixColumns; ++col) {
                        eqs.amatr(r, col) = 0.0f;
                        eqs.amatr(r + 1, col) = 0.0f;
                    }
                    eqs.vect_ex(r) = 0.0f;
                    eqs.vect_ex(r + 1) = 0.0f;
                    // Pairs already marked kNoPhase lie above kTwoPi and were not in nph, so they
                    // must not be subtracted again.
                    if (eqs.yph(p) <= kTwoPi)
                        --eqs.nph;
                    eqs.yph(p) = kNoPhase;
                }
            }
}

// With zero trace, M11 = -M22 - M33, so the M11 coefficient moves into the M22 and M33 columns.
// Run it once, after normalisation: a second call would subtract and shift again.
void reduceToDeviatoric(EquationSystem &eqs)
{
    for (int r = 1; r <= eqs.nequ; ++r) {
        const float m11 = eqs.amatr(r, 1);
        eqs.amatr(r, 4) -= m11;
        eqs.amatr(r, 6) -= m11;
        // Ascending order reads each column before it is overwritten: 1 2 3 4 5 6 becomes 2 3 3 5
        // 5, and column 6 keeps a leftover.
        for (int col = 1; col <= kReducedColumns; ++col)
            eqs.amatr(r, col) = eqs.amatr(r, col + 1);
    }
}

} // namespace inversion
