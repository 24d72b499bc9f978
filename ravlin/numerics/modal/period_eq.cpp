// Period equations of Love and Rayleigh modes (single precision).
//
// Both work on layers 1..c_.mmax of d_, layer c_.mmax being the half-space
// chosen by the depth cut of the search.
#include "modal.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;

// sqrt|x|, negative when x > 0 (the wave is evanescent in the layer).
float signedRoot(float x)
{
    // The sign tells later code which branch to take: x = 0.75 gives -0.866 (exponentials), x = -3
    // gives 1.732 (sines), and 0 stays 0.
    const float r = std::sqrt(std::fabs(x));
    return x > 0.0f ? -r : r;
}

} // namespace

// SH propagator from the half-space up to the top of the solid stack;
// liquid layers take no part.
float dltar1_(float &c, ModalSearch &rec, int &flag)
{
    // Starts with unit displacement and the matching stress at the half-space, then carries the
    // pair (u, tau) upward layer by layer.
    const int n = c_.mmax;
    const float wvno = kTwoPi / (rec.tcur * c);

    const float bn = d_.b[n - 1];
    float rb = std::sqrt(std::fabs((c / bn) * (c / bn) - 1.0f));
    float u = 1.0f;
    float tau = rb * bn * bn * d_.rho[n - 1];

    for (int m = n - 2; m >= 0; --m) {
        const float bm = d_.b[m];
        if (bm == 0.0f)
            continue;
        const float mu = bm * bm * d_.rho[m];
        rb = std::sqrt(std::fabs((c / bm) * (c / bm) - 1.0f));
        // Negative because the step goes up through the layer, against the depth axis.
        const float q = -wvno * rb * d_.d[m];
        float y;
        float z;
        float cq;
        // The limit of sin(q) / rb as rb goes to 0 is q / rb = -wvno * d, which avoids dividing
        // zero by zero.
        if (rb < 1e-21f || c == bm) {
            y = -wvno * d_.d[m];
            z = 0.0f;
            cq = 1.0f;
        } else if (c < bm) {
            // y is sinh(q) / rb, z is -rb * sinh(q) and cq is cosh(q). In each of the three
            // branches cq * cq + y * z equals 1, so the layer matrix keeps a unit determinant; a
            // change to one of these terms must preserve that.
            const float e = std::exp(q);
            y = (e - 1.0f / e) / (2.0f * rb);
            z = -rb * rb * y;
            cq = (e + 1.0f / e) / 2.0f;
        } else {
            const float s = std::sin(q);
            y = s / rb;
            z = rb * s;
            cq = std::cos(q);
        }
        // Both new values need the old u and tau, so neither may be stored before the other is
        // computed.
        const float un = u * cq - tau * y / mu;
        const float tn = tau * cq + u * z * mu;
        u = un;
        tau = tn;
    }
    // Flag 2 asks for the displacement at the top of the solid stack; any other flag gets the
    // negated stress, which vanishes there for a mode.
    return flag == 2 ? u : -tau;
}

// Reduced delta-matrix form of the P-SV propagator.
float dltar4_(float &c, ModalSearch &rec, int &flag)
{
    // The flag picks the start vector and how liquid layers are treated; the layer recursion
    // itself is the same for each flag.
    const int n = c_.mmax;
    const float wvno = kTwoPi / (rec.tcur * c);
    const float c2 = c * c;

    // One pass from the surface vector b down to the half-space; returns D.
    auto pass = [&](float b1, float b2, float b3, float b4, float b5, bool liquidMatrix) {
        // These four live outside the loop because the half-space formulas after it use the values
        // left by the last layer.
        float ra = 0.0f;
        float rb = 0.0f;
        float g = 0.0f;
        float g1 = 0.0f;
        for (int m = 0; m < n; ++m) {
            const float am = d_.a[m];
            const float bm = d_.b[m];
            const float dm = d_.d[m];
            ra = signedRoot(1.0f - c2 / (am * am));
            const float rhoc = c2 * d_.rho[m];
            const float pm = dm * ra * wvno;
            if (std::fabs(bm) > 1e-8f) {
                rb = signedRoot(1.0f - c2 / (bm * bm));
                g = 2.0f * bm * bm / c2;
                g1 = g - 1.0f;
                // The half-space has no propagator. Leaving here, after ra, rb, g and g1 are set,
                // hands its values to the closing formulas.
                if (m == n - 1)
                    break;
                const float qm = dm * rb * wvno;

                float rsinp;
                float sinpr;
                float cosp;
                // In each branch rsinp stands for ra * sin(pm), sinpr for sin(pm) / ra and cosp
                // for cos(pm), or their hyperbolic forms. With ra negative, pm is negative too, so
                // sinpr = sinh(pm) / ra comes out positive and tends to wvno * dm as ra goes to 0,
                // the value used in the middle branch.
                if (ra < 0.0f) {
                    const float ep = std::exp(pm);
                    const float em = std::exp(-pm);
                    rsinp = -ra * (ep - em) / 2.0f;
                    sinpr = -rsinp / (ra * ra);
                    cosp = (ep + em) / 2.0f;
                } else if (ra == 0.0f) {
                    rsinp = 0.0f;
                    sinpr = wvno * dm;
                    cosp = 1.0f;
                } else {
                    rsinp = ra * std::sin(pm);
                    sinpr = rsinp / (ra * ra);
                    cosp = std::cos(pm);
                }

                float rsinq;
                float sinqr;
                float cosq;
                // The S terms follow the same scheme, but the near-zero case is tested first so
                // that a tiny root never reaches the division by rb * rb.
                if (std::fabs(rb) < 1e-8f) {
                    rsinq = 0.0f;
                    sinqr = wvno * dm;
                    cosq = 1.0f;
                } else if (rb > 0.0f) {
                    rsinq = rb * std::sin(qm);
                    sinqr = rsinq / (rb * rb);
                    cosq = std::cos(qm);
                } else {
                    const float eq = std::exp(qm);
                    const float emq = std::exp(-qm);
                    rsinq = -rb * (eq - emq) / 2.0f;
                    sinqr = -rsinq / (rb * rb);
                    cosq = (eq + emq) / 2.0f;
                }

                const float rr = rsinq * rsinp;
                const float ss = sinqr * sinpr;
                const float cc = cosq * cosp;
                const float rs1 = cosq * rsinp;
                const float rs2 = cosp * sinqr;
                const float rs3 = cosq * sinpr;
                const float rs4 = cosp * rsinq;
                // Equal to g + g1, since g1 = g - 1.
                const float gm = 2.0f * g - 1.0f;
                const float gs = g * g;
                const float g1s = g1 * g1;
                const float ccm = 1.0f - cc;
                const float gg1 = g1 * g;
                const float rhocs = rhoc * rhoc;
                // Shared by a11 and a33, so the two stay consistent.
                const float suu = ss * g1s + rr * gs;

                // Only 15 of the 25 matrix elements are computed. The rest are multiples of these:
                // a11 serves for element 55, a22 for 44, -a14 for 25, and half of a13 for 35.
                const float a11 = -2.0f * gg1 + cc * (2.0f * gs - gm) - suu;
                const float a12 = -(rs2 + rs1) / rhoc;
                const float a13 = -2.0f * (rr * g + ss * g1 + ccm * gm) / rhoc;
                const float a14 = (rs4 + rs3) / rhoc;
                const float a15 = (ss + rr + 2.0f * ccm) / rhocs;
                const float a21 = rhoc * (rs4 * gs + rs3 * g1s);
                const float a22 = cc;
                const float a23 = 2.0f * (rs3 * g1 + rs4 * g);
                const float a24 = rsinq * sinpr;
                const float a31 = rhoc * (rr * g * gs + ss * g1 * g1s + ccm * gm * gg1);
                const float a32 = rs1 * g + rs2 * g1;
                const float a33 = 2.0f * (suu + 2.0f * ccm * gg1) + 1.0f;
                const float a41 = -rhoc * (rs1 * gs + rs2 * g1s);
                const float a42 = sinqr * rsinp;
                const float a51 = rhocs * (ss * g1s * g1s + rr * gs * gs + 2.0f * ccm * g1s * gs);

                // All five sums read the old vector, so the results wait in n1..n5 until the last
                // is done. The factors 0.5 and 2 around b3 belong to the reduced form and must
                // change together with the 2 in the closing sum.
                const float n1 = b5 * a15 + b4 * a14 + b3 * a13 + b2 * a12 + b1 * a11;
                const float n2 = b4 * a24 + b3 * a23 + b2 * a22 + b1 * a21 - b5 * a14;
                const float n3 = 0.5f * b5 * a13 - 0.5f * b4 * a23 + b3 * a33 + b2 * a32 + b1 * a31;
                const float n4 = b4 * a22 - 2.0f * b3 * a32 + b2 * a42 + b1 * a41 - b5 * a12;
                const float n5 = b5 * a11 + 2.0f * b3 * a31 + b1 * a51 - b2 * a41 - b4 * a21;
                b1 = n1;
                b2 = n2;
                b3 = n3;
                b4 = n4;
                b5 = n5;
            } else {
                if (m == n - 1)
                    break;
                // Without the liquid matrix the start vector refers to the top of the solid, so a
                // liquid layer leaves it unchanged.
                if (!liquidMatrix)
                    continue;
                float sinpr;
                float cosp;
                // Same limit as in the solid case: sin(pm) / ra tends to wvno * dm.
                if (std::fabs(ra) < 1e-8f) {
                    sinpr = wvno * dm;
                    cosp = 1.0f;
                } else if (ra < 0.0f) {
                    sinpr = std::sinh(pm) / ra;
                    cosp = std::cosh(pm);
                } else {
                    sinpr = std::sin(pm) / ra;
                    cosp = std::cos(pm);
                }
                // The solid update with a11 = cosp, a21 = sinpr * rhoc and
                // every other element 0.
                const float a11 = cosp;
                const float a21 = sinpr * rhoc;
                // From the surface vector (1, 0, 0, 0, 0) one liquid layer gives b1 = cosp, b2 =
                // sinpr * rhoc and b5 = 0, which then enters the solid below.
                const float n1 = b1 * a11;
                const float n2 = b1 * a21;
                const float n5 = b5 * a11 - b4 * a21;
                b1 = n1;
                b2 = n2;
                b3 = 0.0f;
                b4 = 0.0f;
                b5 = n5;
            }
        }

        // Closes the recursion with the half-space: h11..h15 form a row whose product with the
        // vector is the period function. ra, rb, g and g1 must still be those of layer n, and rb
        // and ra are negative when c lies below both of its velocities.
        const float an = d_.a[n - 1];
        const float bn = d_.b[n - 1];
        const float rhon = d_.rho[n - 1];
        const float A = an * an * rhon;
        const float rhp = an * rhon;
        const float gra = ra * g;
        const float h11 = (g1 * g1 * c2 / (an * an)) / gra - 2.0f * bn * bn * rb / (an * an);
        const float h12 = -1.0f / (g * A);
        const float h13 = (g1 / A) / gra - rb / A;
        const float h14 = (rb / A) / gra;
        const float h15 = (rb - 1.0f / ra) / (rhp * rhp * c2 * g);
        return b5 * h15 + b4 * h14 + 2.0f * b3 * h13 + b2 * h12 + b1 * h11;
    };

    // Two passes from unit vectors in the second and third positions; half the ratio of their
    // results is returned. Liquid layers are skipped in both.
    if (flag == 2) {
        const float d2 = pass(0.0f, 1.0f, 0.0f, 0.0f, 0.0f, false);
        const float d3 = pass(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, false);
        return 0.5f * d3 / d2;
    }
    if (flag == 3) {
        const float D = pass(0.0f, 1.0f, 0.0f, 0.0f, 0.0f, false);
        if (std::fabs(d_.b[0]) <= 1e-8f) {
            const float ca = c / d_.a[0];
            return std::fabs(std::cos(wvno * d_.d[0] * std::sqrt(std::fabs(ca * ca - 1.0f))) * D);
        }
        return std::fabs(D);
    }
    // The period function proper: it starts from the first unit vector at the surface and takes
    // liquid layers into account. Its sign matters to a caller that brackets roots, unlike the
    // absolute value returned for flag 3.
    return -pass(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, true);
}
