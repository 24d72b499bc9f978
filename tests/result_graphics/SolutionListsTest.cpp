/*
 * Tests the numeric helpers behind the result files one by one: the sorting of candidates by
 * residual, the conversion of a normal and slip vector to the angles of two planes, and the
 * rounding to whole degrees. The sort is compared with a simple reference implementation, and the
 * plane angles are checked by going from angles to vectors and back, then by comparing moment
 * tensors. The tests use no record file and no shared state. The helpers with a trailing
 * underscore take their arguments by address.
 */
#include "MapFixture.h"
#include "result_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

using Entry = std::pair<int, int>;  // (node, column)

// Reference order: residual, then node, then column (a stable sort of the
// visiting order).
std::vector<Entry> referenceList(const std::vector<float> &eps, int nnode, int ncol, float limit)
{
    std::vector<std::tuple<float, int, int>> all;
    for (int j = 1; j <= nnode; ++j)
        for (int c = 1; c <= ncol; ++c) {
            // Residuals are stored column by column and nodes count from 1: with 5 nodes, node 3
            // of column 2 is at 1 * 5 + 2 = 7.
            const float r = eps[(c - 1) * nnode + j - 1];
            if (r <= limit)
                all.emplace_back(r, j, c);
        }
    // Only the residual is compared. The stable sort keeps equal residuals in the order of the
    // loops above, which is node first and column second.
    std::stable_sort(all.begin(), all.end(),
                     [](const auto &a, const auto &b) { return std::get<0>(a) < std::get<0>(b); });
    std::vector<Entry> out;
    for (const auto &t : all)
        out.emplace_back(std::get<1>(t), std::get<2>(t));
    return out;
}

struct SortCase {
    int ncol;
    std::vector<float> eps;  // column by column, 5 nodes
    float limit;
};

TEST(SolutionLists, SortedByResidualWithTiesInNodeThenColumnOrder)
{
    const int nnode = 5;
    // In the first case node 5 of column 1, with 99, drops out, and both 0.5 entries stay because
    // the limit is inclusive. The list begins (1,2), (2,1) for 0.1, then (3,2) for 0.2, and has 9
    // entries.
    const std::vector<SortCase> cases = {
        // Ties across nodes and across columns of one node; limit inclusive.
        {2, {0.3f, 0.1f, 0.3f, 0.5f, 99.0f, 0.1f, 0.3f, 0.2f, 0.5f, 0.3f}, 0.5f},
        {4, {0.4f, 0.2f, 0.2f, 0.9f, 0.2f, /**/ 0.2f, 0.1f, 99.f, 0.4f, 0.2f,
             /**/ 0.2f, 0.4f, 0.3f, 0.3f, 0.6f, /**/ 0.1f, 0.2f, 0.2f, 0.4f, 0.45f},
         0.4f},
        // Nothing within the limit.
        {2, std::vector<float>(10, 99.0f), 1.1f},
    };
    for (const auto &tc : cases) {
        std::vector<float> eps = tc.eps;
        // -7 is neither a node nor a column, so a position the sort failed to fill cannot pass as
        // a match. m starts at -1 so that the empty case has to set it to 0.
        std::vector<int> node(nnode * tc.ncol, -7), col(nnode * tc.ncol, -7);
        int m = -1, nn = nnode, ld = nnode;
        float limit = tc.limit;
        // asort2_ handles two columns and asort1_ four; the arguments are the same.
        if (tc.ncol == 2)
            asort2_(eps.data(), node.data(), col.data(), &nn, &limit, &m, &ld);
        else
            asort1_(eps.data(), node.data(), col.data(), &nn, &limit, &m, &ld);
        const auto expected = referenceList(eps, nnode, tc.ncol, tc.limit);
        ASSERT_EQ(m, static_cast<int>(expected.size()));
        for (int i = 0; i < m; ++i)
            EXPECT_EQ(Entry(node[i], col[i]), expected[i]) << "position " << i + 1;
    }
}

// Smallest difference of two angles in degrees, modulo 360.
double angleDiff(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// Moment tensor n u' + u n' of a double couple given by plane angles.
std::array<double, 9> tensor(double strike, double dip, double rake)
{
    // The sum does not change when n and u are swapped or both reversed, so the two nodal planes
    // of one mechanism give the same tensor.
    const auto dc = mapfix::akiRichards(strike, dip, rake);
    std::array<double, 9> m;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            m[i * 3 + k] = dc.n[i] * dc.u[k] + dc.u[i] * dc.n[k];
    return m;
}

TEST(SolutionLists, NodalPlanesRecoverTheMechanismAndItsAuxiliaryPlane)
{
    int checked = 0;
    // The grid has 16 strikes, 7 dips and 17 slips, 1904 combinations. Dips run from 5 to 80,
    // which avoids the horizontal plane, where the strike is undefined.
    for (double strike = 0; strike < 360; strike += 23.5)
        for (double dip = 5; dip < 90; dip += 12.5)
            for (double rake = -175; rake < 180; rake += 21.25) {
                const auto dc = mapfix::akiRichards(strike, dip, rake);
                float w1[3], w2[3];
                for (int i = 0; i < 3; ++i) {
                    w1[i] = static_cast<float>(dc.n[i]);
                    w2[i] = static_cast<float>(dc.u[i]);
                }
                float s1, d1, l1, s2, d2, l2;
                ns_angle__(w1, w2, &s1, &d1, &l1, &s2, &d2, &l2);
                // Strike and slip are compared modulo 360, since a tiny error at 0 may show up
                // just below 360.
                ASSERT_LT(angleDiff(s1, strike), 1e-3) << strike << " " << dip << " " << rake;
                ASSERT_NEAR(d1, dip, 1e-3);
                ASSERT_LT(angleDiff(l1, rake), 1e-3);
                EXPECT_GE(s1, 0.0f);
                EXPECT_LT(s1, 360.0f);
                // The second plane describes the same double couple.
                const auto m1 = tensor(strike, dip, rake);
                const auto m2 = tensor(s2, d2, l2);
                for (int i = 0; i < 9; ++i)
                    ASSERT_NEAR(m1[i], m2[i], 1e-4) << strike << " " << dip << " " << rake;
                EXPECT_GE(d2, 0.0f);
                EXPECT_LE(d2, 90.0f);
                ++checked;
            }
    // Guards against loops that run too few times and would let the test pass without checking
    // anything.
    EXPECT_GT(checked, 1000);
}

TEST(SolutionLists, HorizontalPlaneHasDipAndStrikeZero)
{
    // ns_angle__ expects the vertical component first, so this normal is vertical and the plane
    // horizontal.
    float w1[3] = {1, 0, 0}, w2[3] = {0, 1, 0};
    float s1, d1, l1, s2, d2, l2;
    ns_angle__(w1, w2, &s1, &d1, &l1, &s2, &d2, &l2);
    EXPECT_EQ(s1, 0.0f);
    EXPECT_EQ(d1, 0.0f);

    // planebed_ expects the vertical component last, unlike ns_angle__. The start values of -1
    // make sure that both zeros are written by the call.
    float n[3] = {0, 0, 1}, strike = -1, dip = -1;
    planebed_(n, &strike, &dip);
    EXPECT_EQ(strike, 0.0f);
    EXPECT_EQ(dip, 0.0f);
    // Two arguments as small as 1e-21 count as zero and give 0, where a plain atan2 of equal
    // values would give 45 degrees.
    float tiny = 1e-21f, zero = 0.0f, y = -1e-7f, x = 1.0f;
    EXPECT_EQ(arctang_(&tiny, &tiny), 0.0f);
    EXPECT_EQ(arctang_(&zero, &zero), 0.0f);
    EXPECT_FLOAT_EQ(arctang_(&y, &x), -1e-7f);  // left as it is by arctang_
}

TEST(SolutionLists, StrikeJustBelowZeroStaysUnlessBelowTheThreshold)
{
    // Normal with x = -n2, y = n1: strike = atan2(-n2, n1).
    struct Case {
        float angle;  // strike the normal is built for, radians
        float expected;
    };
    // Angles are in radians. A strike of -1e-5 is raised by a full turn, while -1e-7 is left
    // slightly negative; the threshold lies between them.
    const Case cases[] = {{-1e-7f, -1e-7f}, {-1e-5f, -1e-5f + 6.283186f}, {0.5f, 0.5f}};
    for (const auto &c : cases) {
        // The factor 0.5 cancels in the ratio, so the strike is the angle itself: atan2(0.5 sin,
        // 0.5 cos).
        float n[3] = {std::cos(c.angle) * 0.5f, -std::sin(c.angle) * 0.5f, 0.8f};
        float strike, dip;
        planebed_(n, &strike, &dip);
        // The tolerance allows for float spacing near 6.28 and is still far too small to confuse a
        // strike near 0 with a full turn.
        EXPECT_NEAR(strike, c.expected, 2e-6f) << c.angle;
    }
}

TEST(SolutionLists, AnglesRoundToWholeDegrees)
{
    struct Case {
        float value;
        int strikeOrDip;
        int slip;
    };
    // Strike and dip behave like adding 0.5 and cutting toward zero: -89.5 gives -89 and -0.6
    // gives 0. Slip rounds negative values away from zero at the half, so they give -90 and -1.
    // 359.6 becomes 360 and is not wrapped to 0.
    const Case cases[] = {
        {-89.5f, -89, -90}, {89.5f, 90, 90}, {359.6f, 360, 360}, {44.49f, 44, 44}, {-0.4f, 0, 0}, {-0.6f, 0, -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(resultgraphics::wholeDegrees(c.value), c.strikeOrDip) << c.value;
        EXPECT_EQ(resultgraphics::wholeDegreesSlip(c.value), c.slip) << c.value;
    }
}

} // namespace
