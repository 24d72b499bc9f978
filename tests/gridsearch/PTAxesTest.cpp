// Eigen-axes of the horizontal tensor part and the P/T-axis constraint.
#include "SearchFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using searchtest::kPi2;

namespace {

// 1 / sqrt(2), both the component of a unit vector at 45 degrees and the scaled size of the
// eigenvalue pair -1, 1.
const float kR = float(std::sqrt(0.5));

// Unit tensor whose horizontal part has eigenvalue l1 along the azimuth
// theta (degrees from north) and l2 across it.
void horizontal(double theta, double l1, double l2, float m[6])
{
    const double t = theta * kPi2 / 360.0;
    const double e[2] = {std::sin(t), std::cos(t)};    // east, north
    // f is e turned by 90 degrees, so the sums below have e and f as eigenvectors. With theta 5,
    // l1 -1 and l2 1, ee is cos 10 = 0.985, nn is -0.985 and en is -sin 10 = -0.174.
    const double f[2] = {std::cos(t), -std::sin(t)};
    const double ee = l1 * e[0] * e[0] + l2 * f[0] * f[0];
    const double en = l1 * e[0] * e[1] + l2 * f[0] * f[1];
    const double nn = l1 * e[1] * e[1] + l2 * f[1] * f[1];
    // M11 cancels the horizontal trace. M12 and M13 are nonzero, yet the expected axes follow from
    // l1 and l2 alone.
    m[0] = float(-(ee + nn));
    m[1] = 0.3f;
    m[2] = -0.2f;
    m[3] = float(nn);
    m[4] = float(en);
    m[5] = float(ee);
}

} // namespace

TEST(GridSearchAxes, EigenAxesOfTheSpecialNodes)
{
    struct Case {
        const char *what;
        float m33, m23, m22;
        float eig[2];
        float vec1[2], vec2[2];
        float hp, ht;
    };
    // Vectors are (east, north), smaller eigenvalue first. In the second case -1 belongs to (kR,
    // -kR), east and south, hence P at 135; 1 belongs to (kR, kR), hence T at 45.
    const Case cases[] = {
        {"diagonal", 1, 0, -1, {-kR, kR}, {0, 1}, {1, 0}, 0, 90},
        {"vertical strike-slip", 0, 1, 0, {-kR, kR}, {kR, -kR}, {kR, kR}, 135, 45},
    };
    for (const Case &c : cases) {
        const float a[4] = {c.m33, c.m23, c.m23, c.m22};
        int ihtp = -1;
        float eig[2], vec[4];
        eig_2dim__(0.1f, ihtp, a, eig, vec);
        EXPECT_EQ(ihtp, 1) << c.what;
        EXPECT_NEAR(eig[0], c.eig[0], 1e-6) << c.what;
        EXPECT_NEAR(eig[1], c.eig[1], 1e-6) << c.what;
        // Eigenvector i occupies vec[i] and vec[i + 2], so the two interleave.
        EXPECT_NEAR(vec[0], c.vec1[0], 1e-6) << c.what;
        EXPECT_NEAR(vec[2], c.vec1[1], 1e-6) << c.what;
        EXPECT_NEAR(vec[1], c.vec2[0], 1e-6) << c.what;
        EXPECT_NEAR(vec[3], c.vec2[1], 1e-6) << c.what;

        const float m[6] = {-(c.m22 + c.m33), 0, 0, c.m22, c.m23, c.m33};
        float l1, l2, hp, ht;
        ASSERT_TRUE(inversion::horizontalAxes(m, l1, l2, hp, ht)) << c.what;
        EXPECT_NEAR(hp, c.hp, 1e-4) << c.what;
        EXPECT_NEAR(ht, c.ht, 1e-4) << c.what;
    }
}

TEST(GridSearchAxes, EigenAxesOfAGeneralMatrix)
{
    // Eigenvalues of mixed sign, both positive, both negative, and a singular matrix with 0 and 2.
    const float cases[][3] = {{0.3f, 0.8f, -0.5f}, {2.0f, -1.0f, 1.0f}, {-0.4f, 0.3f, -0.9f}, {1.0f, 1.0f, 1.0f}};
    for (const auto &c : cases) {
        const double a11 = c[0], a12 = c[1], a22 = c[2];
        const float a[4] = {c[0], c[1], c[1], c[2]};
        int ihtp = 0;
        float eig[2], vec[4];
        eig_2dim__(0.1f, ihtp, a, eig, vec);
        ASSERT_EQ(ihtp, 1);
        // Eigenvalues from the characteristic polynomial.
        const double tr = a11 + a22, det = a11 * a22 - a12 * a12;
        const double lo = (tr - std::sqrt(tr * tr - 4 * det)) / 2, hi = (tr + std::sqrt(tr * tr - 4 * det)) / 2;
        // The routine scales the pair to unit length: for 2, -1, 1 the roots 0.382 and 2.618 have
        // norm 2.646, giving 0.144 and 0.990.
        const double norm = std::sqrt(lo * lo + hi * hi);
        EXPECT_NEAR(eig[0], lo / norm, 1e-6);
        EXPECT_NEAR(eig[1], hi / norm, 1e-6);
        for (int i = 0; i < 2; ++i) {
            const double x = vec[i], y = vec[i + 2];
            // Needed because a zero vector would also satisfy the eigenvalue equation below; the
            // vector's sign stays free.
            EXPECT_NEAR(x * x + y * y, 1.0, 1e-6);
            // A v = lambda v for the unscaled eigenvalue.
            const double lambda = eig[i] * norm;
            EXPECT_NEAR(a11 * x + a12 * y, lambda * x, 1e-5);
            EXPECT_NEAR(a12 * x + a22 * y, lambda * y, 1e-5);
        }
    }
}

TEST(GridSearchAxes, SmallOrNearlyDiagonalMatrices)
{
    int ihtp = -1;
    // Sevens mark the outputs: a matrix reported with ihtp 0 must leave eig[0] as it was.
    float eig[2] = {7, 7}, vec[4] = {7, 7, 7, 7};
    const float small[4] = {0.1f, -0.05f, -0.05f, -0.1f};
    eig_2dim__(0.1f, ihtp, small, eig, vec);
    EXPECT_EQ(ihtp, 0);
    EXPECT_EQ(eig[0], 7.0f);

    // |a12| / amax = 0.005: taken as diagonal, axes along the coordinates.
    const float nearly[4] = {3.0f, 0.015f, 0.015f, -4.0f};
    eig_2dim__(0.1f, ihtp, nearly, eig, vec);
    EXPECT_EQ(ihtp, 1);
    // -4 and 3 over their norm 5. The vectors are compared exactly, since full diagonalisation
    // would tilt them by about 0.015 / 7 = 0.002.
    EXPECT_NEAR(eig[0], -0.8f, 1e-6);
    EXPECT_NEAR(eig[1], 0.6f, 1e-6);
    EXPECT_EQ(vec[0], 0.0f);
    EXPECT_EQ(vec[2], 1.0f);
    EXPECT_EQ(vec[1], 1.0f);
    EXPECT_EQ(vec[3], 0.0f);
}

TEST(GridSearchAxes, ConstraintAdmitsSigns)
{
    struct Case {
        const char *what;
        // 0 for no constraint, -1 for the P axis, 1 for the T axis.
        int axes;
        float azimuth, deviation, minimum;
        double theta, l1, l2;   // horizontal part: l1 along theta
        // Range of admitted signs: 1 is the tensor as given, 2 its reversal, which swaps P and T.
        int i1, i2;             // 0, 0: node refused
    };
    // With l1 = -1 the given tensor has P at 5 and T at 95, so P wanted at 95 fits only the
    // reversal. The ratio puts the wanted axis first: 1 / 0.2 = 5 for P, 0.2 for T.
    const Case cases[] = {
        {"no constraint", 0, 175, 20, 0, 5, -1, 1, 1, 2},
        {"no constraint, no horizontal part", 0, 175, 20, 0, 5, 0.05, -0.05, 1, 2},
        {"P at 175 +- 20, hp 5: plain difference 170", -1, 175, 20, 0, 5, -1, 1, 0, 0},
        {"P at 15, hp 5", -1, 15, 20, 0, 5, -1, 1, 1, 1},
        {"P at 95, ht 95", -1, 95, 20, 0, 5, -1, 1, 2, 2},
        {"P anywhere", -1, 90, 180, 0, 5, -1, 1, 1, 2},
        {"P ratio 5 below 5.5", -1, 15, 20, 5.5f, 5, -1, 0.2, 0, 0},
        {"P ratio 5 above 4.5", -1, 15, 20, 4.5f, 5, -1, 0.2, 1, 1},
        {"P without positive eigenvalue", -1, 15, 20, 1e6f, 5, -1, -0.5, 1, 1},
        {"T at 95, ht 95", 1, 95, 20, 0, 5, -1, 1, 1, 1},
        {"T at 5, hp 5", 1, 5, 20, 0, 5, -1, 1, 2, 2},
        {"T ratio 0.2 below 0.5", 1, 95, 20, 0.5f, 5, -1, 0.2, 0, 0},
        {"no horizontal axes", -1, 90, 180, 0, 5, 0.05, -0.05, 0, 0},
    };
    for (const Case &c : cases) {
        float m[6];
        horizontal(c.theta, c.l1, c.l2, m);
        const inversion::PTConstraint pt{c.axes, c.azimuth, c.deviation, c.minimum};
        int i1 = -1, i2 = -1;
        const bool admitted = inversion::admittedSigns(pt, m, i1, i2);
        EXPECT_EQ(admitted, c.i1 != 0) << c.what;
        if (admitted && c.i1 != 0) {
            EXPECT_EQ(i1, c.i1) << c.what;
            EXPECT_EQ(i2, c.i2) << c.what;
        }
    }
}
