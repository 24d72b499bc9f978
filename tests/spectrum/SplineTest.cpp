// Cubic spline package and the natural-spline table look-up.
#include <ravlin/numerics/spectrum.h>

#include "TestSupport.h"

#include <f2cio/f2cio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks the spline routines spline_, splder_ and splint_ and the look-up intpol1_ against curves
// whose answers are known in closed form. spline_ has to run first: it fills M from the knots and
// two end conditions, and splder_ and splint_ take the same x, y and M to give the value and
// derivatives at a point or the integral between two limits. Refused input is checked by its
// status and by the text that reaches stderr or the listing on unit 2. Many outputs start at
// values such as -1 or 777, so that one left unwritten shows.
struct EndCase {
    const char *label;
    std::function<double(double)> f, df, d2f; // the curve a cubic spline reproduces
    int code1, coden;                         // 1 slope, 2 second derivative given
    bool descending;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EndCase; without it a failing case is not shown by its label.
void PrintTo(const EndCase &c, std::ostream *os) { *os << c.label; }

class SplineEndConditions : public ::testing::TestWithParam<EndCase> {};

// A cubic (or lower) polynomial with its own end derivatives is reproduced
// exactly: value, slope, curvature and integrals follow from the polynomial.
TEST_P(SplineEndConditions, ReproducesPolynomial)
{
    const EndCase &c = GetParam();
    std::vector<float> x = {0, 1, 2, 3};
    // Reversed before y is computed, so each y still belongs to its x. The first end is then x = 3
    // and the last x = 0.
    if (c.descending)
        std::reverse(x.begin(), x.end());
    std::vector<float> y, M(4, -99.0f);
    for (float v : x)
        y.push_back(static_cast<float>(c.f(v)));
    // The end value follows the position of the knot in the array, not its size. For
    // cube_curvature_slope_descending the first end is x = 3 with code 2, giving 6 * 3 = 18, and
    // the last is x = 0 with code 1, giving 0.
    const auto endValue = [&](int code, double at) { return static_cast<float>(code == 1 ? c.df(at) : c.d2f(at)); };
    const int n = 4;
    ASSERT_EQ(spline_(n, x.data(), y.data(), M.data(), c.code1, endValue(c.code1, x[0]), c.coden,
                      endValue(c.coden, x[3])),
              0);

    // An inner interval, the first and last intervals, then both end knots, which count as inside
    // the range.
    for (float t : {1.5f, 0.25f, 2.9f, 0.0f, 3.0f}) {
        float s, s1, s2;
        ASSERT_EQ(splder_(1, n, x.data(), y.data(), M.data(), t, s, s1, s2), 0) << t;
        // The tolerance is absolute near zero and relative for large values: for the cube at t = 3
        // it is 1e-5 * 28 = 2.8e-4, which leaves room for float rounding.
        EXPECT_NEAR(s, c.f(t), 1e-5 * (1 + std::abs(c.f(t)))) << t;
        EXPECT_NEAR(s1, c.df(t), 1e-4 * (1 + std::abs(c.df(t)))) << t;
        EXPECT_NEAR(s2, c.d2f(t), 1e-4 * (1 + std::abs(c.d2f(t)))) << t;
    }

    // Integrals by the antiderivative of the polynomial (Simpson is exact
    // for cubics).
    const auto exact = [&](double a, double b) {
        return (b - a) / 6.0 * (c.f(a) + 4.0 * c.f((a + b) / 2.0) + c.f(b));
    };
    // The whole range, limits inside different intervals, the same limits reversed, both limits in
    // one interval, and an empty range. Reversed limits must change the sign: the cube gives 9.75
    // from 0.5 to 2.5 and -9.75 back. The empty range must give 0.
    const float limits[][2] = {{0.0f, 3.0f}, {0.5f, 2.5f}, {2.5f, 0.5f}, {1.2f, 1.7f}, {3.0f, 3.0f}};
    for (const auto &l : limits) {
        float r = -1.0f;
        ASSERT_EQ(splint_(1, n, x.data(), y.data(), M.data(), l[0], l[1], r), 0);
        EXPECT_NEAR(r, exact(l[0], l[1]), 1e-4 * (1 + std::abs(exact(l[0], l[1])))) << l[0] << " " << l[1];
    }
}

const auto cube = [](double t) { return t * t * t; };
const auto cube1 = [](double t) { return 3 * t * t; };
const auto cube2 = [](double t) { return 6 * t; };
// This is (t - 1)^2. Its second derivative is 2 at both ends, so the curvature cases need the
// given end values to be used; a natural spline with zeros there would not reproduce it.
const auto square = [](double t) { return t * t - 2 * t + 1; };
const auto square1 = [](double t) { return 2 * t - 2; };
const auto square2 = [](double) { return 2.0; };

// The labels become part of the test names, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Spline, SplineEndConditions,
    ::testing::Values(EndCase{"cube_slopes", cube, cube1, cube2, 1, 1, false},
                      EndCase{"cube_slopes_descending", cube, cube1, cube2, 1, 1, true},
                      EndCase{"cube_slope_curvature", cube, cube1, cube2, 1, 2, false},
                      EndCase{"cube_curvature_slope_descending", cube, cube1, cube2, 2, 1, true},
                      EndCase{"square_curvatures", square, square1, square2, 2, 2, false},
                      EndCase{"square_curvatures_descending", square, square1, square2, 2, 2, true}),
    [](const ::testing::TestParamInfo<EndCase> &i) { return std::string(i.param.label); });

TEST(Spline, CubeValuesOfTheReference)
{
    // y = x^3 clamped with slopes 0 and 27: s(1.5) = 3.375, 6.75, 9;
    // integral 0..3 = 20.25, 0.5..2.5 = 9.75.
    const float x[] = {0, 1, 2, 3}, y[] = {0, 1, 8, 27};
    float M[4];
    ASSERT_EQ(spline_(4, x, y, M, 1, 0.0f, 1, 27.0f), 0);
    float s, s1, s2, i1, i2;
    ASSERT_EQ(splder_(1, 4, x, y, M, 1.5f, s, s1, s2), 0);
    EXPECT_NEAR(s, 3.375f, 1e-5);
    EXPECT_NEAR(s1, 6.75f, 1e-5);
    EXPECT_NEAR(s2, 9.0f, 1e-5);
    ASSERT_EQ(splint_(1, 4, x, y, M, 0.0f, 3.0f, i1), 0);
    ASSERT_EQ(splint_(1, 4, x, y, M, 0.5f, 2.5f, i2), 0);
    EXPECT_NEAR(i1, 20.25f, 1e-4);
    EXPECT_NEAR(i2, 9.75f, 1e-4);
}

// The first two arguments of splder_ and splint_ are 1-based knot numbers, both included, while x,
// y and M are still passed from their start.
TEST(Spline, SubrangeOfKnotsAndPointsOutside)
{
    // Knots 2..4 (x = 1, 2, 3) of a line: inside that range the line,
    // outside it status 1 and zero outputs.
    const float x[] = {0, 1, 2, 3, 4}, y[] = {0, 1, 2, 3, 4};
    float M[5];
    ASSERT_EQ(spline_(5, x, y, M, 2, 0.0f, 2, 0.0f), 0);
    float s = 7, s1 = 7, s2 = 7, r = 7;
    ASSERT_EQ(splder_(2, 4, x, y, M, 2.5f, s, s1, s2), 0);
    EXPECT_NEAR(s, 2.5f, 1e-6);
    ASSERT_EQ(splint_(2, 4, x, y, M, 1.0f, 3.0f, r), 0);
    // The integral of y = x from 1 to 3 is (9 - 1)/2 = 4. Limits that lie on the end knots of the
    // subrange are accepted.
    EXPECT_NEAR(r, 4.0f, 1e-6);
    // Both points lie within the full table, 0 to 4, but outside knots 2 to 4, so it is the knot
    // range passed in that decides the status.
    for (float t : {0.5f, 3.5f}) {
        EXPECT_EQ(splder_(2, 4, x, y, M, t, s, s1, s2), 1) << t;
        EXPECT_EQ(s, 0.0f);
        EXPECT_EQ(s1, 0.0f);
        EXPECT_EQ(s2, 0.0f);
    }
    // One limit outside is enough for status 1, whether it is below the first knot or above the
    // last.
    EXPECT_EQ(splint_(2, 4, x, y, M, 0.5f, 2.5f, r), 1);
    EXPECT_EQ(splint_(2, 4, x, y, M, 2.5f, 3.5f, r), 1);
}

TEST(Spline, NaturalSplineOfALineIsTheLine)
{
    const float x[] = {1, 2, 3}, y[] = {1, 2, 3};
    float M[3], s, s1, s2;
    // Code 2 with value 0 at both ends is the natural condition. A line has no curvature anywhere,
    // so it meets the condition exactly.
    ASSERT_EQ(spline_(3, x, y, M, 2, 0.0f, 2, 0.0f), 0);
    ASSERT_EQ(splder_(1, 3, x, y, M, 2.5f, s, s1, s2), 0);
    EXPECT_NEAR(s, 2.5f, 1e-6);
    EXPECT_NEAR(s1, 1.0f, 1e-6);
    EXPECT_NEAR(s2, 0.0f, 1e-6);
}

// Knots 0 to n - 1 on the line y = 2x + 1. The x values are returned and y is resized and filled
// through the reference.
std::vector<float> lineKnots(int n, std::vector<float> &y)
{
    std::vector<float> x(n);
    y.resize(n);
    for (int i = 0; i < n; ++i) {
        x[i] = static_cast<float>(i);
        y[i] = 2.0f * i + 1.0f;
    }
    return x;
}

TEST(Spline, HundredKnotsWork)
{
    std::vector<float> y, M(100);
    std::vector<float> x = lineKnots(100, y);
    ASSERT_EQ(spline_(100, x.data(), y.data(), M.data(), 2, 0.0f, 2, 0.0f), 0);
    float s, s1, s2;
    ASSERT_EQ(splder_(1, 100, x.data(), y.data(), M.data(), 98.5f, s, s1, s2), 0);
    EXPECT_NEAR(s, 198.0f, 1e-3);
}

// Refused input: a status, a line on the error listing (stderr when the
// listing is not open), M untouched, and the process goes on.
struct BadCase {
    const char *label;
    int n, code1, coden, status;
    // The text without the line breaks around it; an empty string means that nothing may be
    // written.
    const char *line;
};

void PrintTo(const BadCase &c, std::ostream *os) { *os << c.label; }

class SplineRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(SplineRefuses, ReportsOnStderrWithoutListing)
{
    const BadCase &c = GetParam();
    ravtest::TempDir dir;
    // Longer than the largest n tried, 101, and checked over its whole length below, so a write at
    // any of the 128 places is noticed.
    std::vector<float> y, M(128, -5.0f);
    // At least two knots are built even for single_knot; spline_ is still told n = 1.
    std::vector<float> x = lineKnots(std::max(c.n, 2), y);
    ravtest::StderrCapture err;
    EXPECT_EQ(spline_(c.n, x.data(), y.data(), M.data(), c.code1, 0.0f, c.coden, 0.0f), c.status);
    // Has to come before the capture stops, so that text still buffered in f2cio is counted.
    f2cio::flush();
    const std::string text = err.stop();
    EXPECT_EQ(text, c.line[0] ? "\n" + std::string(c.line) + "\n" : std::string());
    EXPECT_TRUE(std::all_of(M.begin(), M.end(), [](float v) { return v == -5.0f; }));
    // Fortran's default file names for units 2 and 0: a message to an unopened unit must not
    // create them.
    EXPECT_FALSE(ravtest::fileExists("fort.2"));
    EXPECT_FALSE(ravtest::fileExists("fort.0"));
}

TEST_P(SplineRefuses, ReportsOnOpenListing)
{
    const BadCase &c = GetParam();
    ravtest::TempDir dir;
    ASSERT_EQ(f2cio::open(2, "list.err"), 0);
    std::vector<float> y, M(128);
    std::vector<float> x = lineKnots(std::max(c.n, 2), y);
    ravtest::StderrCapture err;
    EXPECT_EQ(spline_(c.n, x.data(), y.data(), M.data(), c.code1, 0.0f, c.coden, 0.0f), c.status);
    // Closed before list.err is read, so that the whole message is in the file.
    f2cio::close(2);
    EXPECT_EQ(err.stop(), "");
    EXPECT_EQ(ravtest::readFile("list.err"), c.line[0] ? "\n" + std::string(c.line) + "\n" : std::string());
}

// Codes other than 1 and 2 are refused at either end, and the message quotes both codes even when
// one is valid. A single knot gives status 3 without a message.
INSTANTIATE_TEST_SUITE_P(
    Spline, SplineRefuses,
    ::testing::Values(BadCase{"first_code", 4, 3, 2, 1, " !!!!!***stop-spline:ind1=    3 ind2=    2"},
                      BadCase{"last_code", 4, 1, 0, 1, " !!!!!***stop-spline:ind1=    1 ind2=    0"},
                      BadCase{"too_long", 101, 2, 2, 2, " !!!!!***stop-spline: length of array= 101>100"},
                      BadCase{"single_knot", 1, 2, 2, 3, ""}),
    [](const ::testing::TestParamInfo<BadCase> &i) { return std::string(i.param.label); });

// intpol1_ looks the table up at 6.283186/r.
struct LookupCase {
    const char *label;
    std::vector<float> x, y;
    float q;         // the point looked up
    float expected;  // value afterwards (start value 777 when unchanged)
    // Stays 0 for a point outside the table, where only the unchanged value tells; 1 and 2 report
    // too few and too many points.
    int ierr;
};

void PrintTo(const LookupCase &c, std::ostream *os) { *os << c.label; }

class Intpol : public ::testing::TestWithParam<LookupCase> {};

TEST_P(Intpol, LooksUpAtTwoPiOverR)
{
    const LookupCase &c = GetParam();
    const int n = static_cast<int>(c.x.size());
    // Inverts the routine's own formula so that it arrives back at q: for q = 25, r is about
    // 0.2513.
    const float r = 6.283186f / c.q;
    float value = 777.0f;
    int ierr = -1;
    ravtest::StderrCapture err;
    intpol1_(c.x.data(), c.y.data(), n, r, value, ierr);
    err.stop();
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_NEAR(value, c.expected, 1e-4 * (1 + std::abs(c.expected)));
}

std::vector<float> ramp(int n, float a, float b)
{
    std::vector<float> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = a + b * i;
    return v;
}

// Inside the table the result is interpolated: 25 lies midway between knots 30 and 20, giving 2.5,
// and 42.5 on the ramps gives 5 + 2 * 42.5 = 90.
INSTANTIATE_TEST_SUITE_P(
    Spline, Intpol,
    ::testing::Values(LookupCase{"knot_at_one", {0.5f, 1.0f, 2.0f, 4.0f}, {3.0f, -1.5f, 8.0f, 2.0f}, 1.0f, -1.5f, 0},
                      LookupCase{"descending_inside", {40, 30, 20}, {4, 3, 2}, 25.0f, 2.5f, 0},
                      LookupCase{"descending_above", {40, 30, 20}, {4, 3, 2}, 45.0f, 777.0f, 0},
                      LookupCase{"descending_below", {40, 30, 20}, {4, 3, 2}, 15.0f, 777.0f, 0},
                      LookupCase{"ascending_outside", {1, 2, 3}, {1, 2, 3}, 3.5f, 777.0f, 0},
                      LookupCase{"one_point", {1}, {1}, 1.0f, 777.0f, 1},
                      LookupCase{"hundred_points", ramp(100, 0, 1), ramp(100, 5, 2), 42.5f, 90.0f, 0},
                      LookupCase{"too_many_points", ramp(101, 0, 1), ramp(101, 5, 2), 42.5f, 777.0f, 2}),
    [](const ::testing::TestParamInfo<LookupCase> &i) { return std::string(i.param.label); });

} // namespace
