// The reference structure of the attenuation input.
#include <ravlin/CalcOrbit.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// P velocity, S velocity and density, in the order in which the table prints them as a, b and rho.
struct Values {
    double vp, vs, rho;
};

// Isotropic PREM (Dziewonski and Anderson 1981) at depth z (km).
Values prem(double z)
{
    const double r = 6371.0 - z, x = r / 6371.0;
    // Evaluates a + b x + d x^2 + e x^3 from the inside out, with x the radius divided by 6371.
    // Coefficients that a layer does not need are passed as 0.
    auto c = [x](double a, double b, double d, double e) { return a + x * (b + x * (d + x * e)); };
    // The tests run from the surface inwards and the first match wins, so a radius exactly on a
    // boundary belongs to the layer above it. The order of these tests must not change.
    if (r >= 6368.0)
        return {1.45, 0.0, 1.02};
    if (r >= 6356.0)
        return {5.8, 3.2, 2.6};
    if (r >= 6346.6)
        return {6.8, 3.9, 2.9};
    if (r >= 6151.0)
        return {c(4.1875, 3.9382, 0, 0), c(2.1519, 2.3481, 0, 0), c(2.6910, 0.6924, 0, 0)};
    if (r >= 5971.0)
        return {c(20.3926, -12.2569, 0, 0), c(8.9496, -4.4597, 0, 0), c(7.1089, -3.8045, 0, 0)};
    if (r >= 5771.0)
        return {c(39.7027, -32.6166, 0, 0), c(22.3512, -18.5856, 0, 0), c(11.2494, -8.0298, 0, 0)};
    if (r >= 5701.0)
        return {c(19.0957, -9.8672, 0, 0), c(9.9839, -4.9324, 0, 0), c(5.3197, -1.4836, 0, 0)};
    // Below 670 km the density follows one polynomial, while the velocities still change at a
    // radius of 5600 km, so it is computed before that split.
    const double rho = c(7.9565, -6.4761, 5.5283, -3.0807);
    if (r >= 5600.0)
        return {c(29.2766, -23.6027, 5.5242, -2.5514), c(22.3459, -17.2473, -2.0834, 0.9783), rho};
    return {c(24.9520, -40.4673, 51.4832, -26.6419), c(11.1671, -13.7818, 17.4575, -9.2777), rho};
}

std::vector<std::string> table()
{
    std::vector<std::string> lines;
    // The array has no length of its own; a line holding only "#" ends it and is not included in
    // the result.
    for (int i = 0; std::string(Att_Prem_structure[i]) != "#"; ++i)
        lines.emplace_back(Att_Prem_structure[i]);
    return lines;
}

TEST(PremStructureTest, CountHeadTailAndTheListedLines)
{
    const std::vector<std::string> t = table();
    ASSERT_EQ(t.size(), 71u);
    EXPECT_EQ(t[0], "PREM structure");
    EXPECT_EQ(t[1], "mmax = 65  ndiv =  2");
    EXPECT_EQ(t[2], "      d              a              b             rho     qb=qmu   qa/qk");
    EXPECT_EQ(t[3], "  3.000000       1.450000      0.0000000E+00   1.020000    00.00  57823.00");
    EXPECT_EQ(t[4], "  12.00000       5.800000       3.200000       2.600000    600.00 57823.00");
    EXPECT_EQ(t[5], "  9.400000       6.800000       3.900000       2.900000    600.00 57823.00");
    EXPECT_EQ(t[6], "  27.80000       8.102026       4.485885       3.379240    600.00 57823.00");
    EXPECT_EQ(t[67], "                 12.93697       6.979635       5.172670    312.00 57823.00");
    EXPECT_EQ(t[68], "fact=  4.");
    EXPECT_EQ(t[69], "c1  =  2.0   dc  =  0.01  ");
    EXPECT_EQ(t[70], " ");
}

// Every layer holds PREM at its middle (to the last printed digits), the
// layers reach 2084.3335 km and the quality factors follow the depth.
TEST(PremStructureTest, LayersArePremAtTheirMiddles)
{
    const std::vector<std::string> t = table();
    double top = 0.0;
    for (int i = 3; i <= 67; ++i) {
        SCOPED_TRACE(t[i]);
        EXPECT_EQ(t[i].size(), 74u);
        const bool half = i == 67;
        std::istringstream in(t[i]);
        // The half-space prints no thickness, so this value stays in force for it and sets the
        // depth at which it is compared: 2084.3335 + 36.4815/2, about 2102.57 km. For the other
        // lines it is overwritten.
        double d = 36.4815, a, b, rho, qb, qa;
        if (!half)
            in >> d;
        in >> a >> b >> rho >> qb >> qa;
        ASSERT_FALSE(in.fail());
        // For the fourth layer the top is 3 + 12 + 9.4 = 24.4 km, so its middle is 24.4 + 27.8/2 =
        // 38.3 km, where the P velocity is 8.10202.
        const double mid = top + d / 2.0;
        const Values p = prem(mid);
        EXPECT_NEAR(a, p.vp, 2.5e-5);
        EXPECT_NEAR(b, p.vs, 1e-5);
        EXPECT_NEAR(rho, p.rho, 1e-5);
        const double q = mid < 3 ? 0 : mid < 80 ? 600 : mid < 220 ? 80 : mid < 670 ? 143 : 312;
        EXPECT_EQ(qb, q);
        EXPECT_EQ(qa, 57823.0);
        if (i == 66) {
            EXPECT_NEAR(top + d, 2084.3335, 1e-6);
        }
        top += d;
    }
}

} // namespace
