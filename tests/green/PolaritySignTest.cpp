// Predicted P first-motion sign and the full-circle arc tangent.
#include <ravlin/numerics/green.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// pun1 = axis 1 and pun2 = axis 2, so that along rab1 = (p, q, 0) the
// double-couple radiation is 2 p q.
struct SignCase {
    float p, q;            // r1 = p, r2 = q
    float rsin, rcos;
    int variant;
    float minimum;
    float expected;
};

TEST(PolaritySign, DeadZoneVariants)
{
    const float sq = 0.8164965930944731f;   // sqrt(2/3)
    const SignCase cases[] = {
        // variant 0: |f| >= minimum
        {0.5f, 0.1f, 0.0f, 1.0f, 0, 0.2f, 0.0f},     // f = 0.1
        {0.5f, -0.4f, 0.0f, 1.0f, 0, 0.2f, -1.0f},   // f = -0.4
        {0.5f, 0.3f, 0.0f, 1.0f, 0, 0.2f, 1.0f},     // f = 0.3
        {0.5f, 0.2f, 0.0f, 1.0f, 0, 0.2f, 1.0f},     // f = 0.2, on the limit
        {0.0f, 0.7f, 0.0f, 1.0f, 0, 0.0f, 0.0f},     // f = 0 gives no sign
        {0.0f, 0.0f, 0.6f, 0.8f, 0, 0.2f, 1.0f},     // isotropic part alone: f = 0.6 sq
        {0.0f, 0.0f, -0.6f, 0.8f, 0, 0.2f, -1.0f},
        // variant 1: outside [-min (rcos - sq rsin), min (rcos + sq rsin)]
        {0.5f, 0.5f, 0.0f, 1.0f, 1, 0.5f, 0.0f},     // f = 0.5, on the upper end
        {0.5f, 0.51f, 0.0f, 1.0f, 1, 0.5f, 1.0f},    // f = 0.51
        {0.5f, -0.5f, 0.0f, 1.0f, 1, 0.5f, 0.0f},    // f = -0.5
        {0.5f, -0.51f, 0.0f, 1.0f, 1, 0.5f, -1.0f},
        // band [-0.155, 0.645] with rsin 0.6, rcos 0.8: f = 1.6 p q + 0.6 sq
        {0.0f, 0.0f, 0.6f, 0.8f, 1, 0.5f, 0.0f},     // f = 0.49
        {0.5f, 0.2f, 0.6f, 0.8f, 1, 0.5f, 1.0f},     // f = 0.65
        {0.5f, -0.9f, 0.6f, 0.8f, 1, 0.5f, -1.0f},   // f = -0.23
        {0.5f, -0.7f, 0.6f, 0.8f, 1, 0.5f, 0.0f},    // f = -0.07
        // any other variant
        {0.5f, 0.9f, 0.0f, 1.0f, 2, 0.1f, 0.0f},
        {0.5f, -0.9f, 0.0f, 1.0f, -1, 0.1f, 0.0f},
    };
    (void)sq;
    const float pun1[3] = {1.0f, 0.0f, 0.0f};
    const float pun2[3] = {0.0f, 1.0f, 0.0f};
    for (const SignCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "r1 " << c.p << " r2 " << c.q << " rsin " << c.rsin << " variant "
                                        << c.variant << " min " << c.minimum);
        const float ray[3] = {c.p, c.q, 0.0f};
        EXPECT_EQ(c.expected, psgnexdc_(pun1, pun2, ray, c.rsin, c.rcos, c.variant, c.minimum));
        // The order of the two vectors does not matter.
        EXPECT_EQ(c.expected, psgnexdc_(pun2, pun1, ray, c.rsin, c.rcos, c.variant, c.minimum));
    }
}

TEST(PolaritySign, PureDoubleCoupleDeadZone)
{
    const float pun1[3] = {0.0f, 0.0f, 1.0f};
    const float pun2[3] = {0.0f, 1.0f, 0.0f};
    struct Case {
        float r1, r2, expected;
    } cases[] = {{0.5f, 0.1f, 1.0f}, {0.5f, -0.1f, -1.0f}, {0.5f, 0.09f, 0.0f}, {-0.6f, -0.6f, 1.0f}, {0.0f, 1.0f, 0.0f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.r1 << " " << c.r2);
        const float ray[3] = {0.0f, c.r2, c.r1};
        EXPECT_EQ(c.expected, psgn_(pun1, pun2, ray));
    }
}

TEST(PolaritySignArcTangent, QuadrantsAndSmallArguments)
{
    const double pi = 3.14159265358979323846;
    struct Case {
        float s, c;
        double expected;
    } cases[] = {
        {0.5f, 0.8660254f, pi / 6},  {0.8660254f, 0.5f, pi / 3},      {0.8660254f, -0.5f, 2 * pi / 3},
        {0.5f, -0.8660254f, 5 * pi / 6}, {-0.5f, -0.8660254f, 7 * pi / 6}, {-0.8660254f, -0.5f, 4 * pi / 3},
        {-0.8660254f, 0.5f, 5 * pi / 3}, {-0.5f, 0.8660254f, 11 * pi / 6}, {0.0f, 1.0f, 0.0},
        {1.0f, 0.0f, pi / 2},        {0.0f, -1.0f, pi},               {-1.0f, 0.0f, 3 * pi / 2},
        {3.0f, 4.0f, std::atan2(3.0, 4.0)},                          // proportional, not unit
        {9e-7f, -9e-7f, 0.0},                                          // both below 1e-6
        {5e-7f, -1e-6f, pi - std::atan(0.5)},                          // |c| not below 1e-6
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "s " << c.s << " c " << c.c);
        float phase = -1.0f;
        arctan_(c.s, c.c, phase);
        EXPECT_NEAR(c.expected, phase, 2e-6);
    }
    // A tiny negative sine just below the positive axis stays below 2 pi.
    float phase = -1.0f;
    arctan_(-1e-9f, 1.0f, phase);
    EXPECT_GE(phase, 0.0f);
    EXPECT_LT(phase, 6.2831855f);
}

} // namespace
