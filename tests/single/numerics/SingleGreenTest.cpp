// The single-orbit Green's function against the main program's with the
// orbit number 1, and its antipode test.
#include <ravlin-single/numerics.h>
#include <ravlin/numerics/green.h>

#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <string>

namespace {

using cf = std::complex<float>;

// Modal values of one mode at the source and at the station.
struct Mode {
    // Both functions get their arguments from one constant object, so a difference in the results
    // cannot come from the input.
    float cs = 4.02f, us = 3.61f, i0s = 1.27f, vz = 0.83f, vr = 0.51f, dvz = 0.013f, dvr = -0.021f;
    float cr = 3.93f, ur = 3.48f, i0r = 1.12f, vrr = 0.71f;
    float w = 0.052f, fi = 0.61f, caver = 3.97f;
};

// Arc length on a sphere of 6371 km radius: 90 degrees give about 10007.5 km. The product is
// formed in double and rounded to float once.
float distanceKm(double degrees) { return static_cast<float>(degrees * 6371.0 * 3.14159265358979 / 180.0); }

} // namespace

TEST(single_numerics, Green1EqualsTheMastersFirstOrbitBitForBit)
{
    const Mode m;
    for (int lr : {0, 1})
        for (double degrees : {10.0, 90.0, 169.0}) {
            SCOPED_TRACE(std::string(lr == 0 ? "Love" : "Rayleigh") + " at " + std::to_string(degrees) + " degrees");
            const float dist = distanceKm(degrees);
            cf master[27], single[27];
            // The codes start at -1, so a function that leaves its code unset fails the checks for
            // 0.
            int masterErr = -1, singleErr = -1;
            // The last argument is the orbit number. green1_ has no such argument and must match
            // the result for orbit 1.
            green::modeGreen(m.cs, m.us, m.i0s, m.vz, m.vr, m.dvz, m.dvr, m.cr, m.ur, m.i0r, m.vrr, lr, m.w, dist, m.fi,
                             m.caver, master, masterErr, 1);
            green1_(m.cs, m.us, m.i0s, m.vz, m.vr, m.dvz, m.dvr, m.cr, m.ur, m.i0r, m.vrr, lr, m.w, dist, m.fi, m.caver,
                    single, singleErr);
            ASSERT_EQ(masterErr, 0);
            ASSERT_EQ(singleErr, 0);
            // Comparing bytes is stricter than comparing values: 0.0 and -0.0 would count as
            // different.
            EXPECT_EQ(std::memcmp(master, single, sizeof master), 0);
            // Not a zero tensor: the comparison means something.
            EXPECT_GT(std::abs(lr == 0 ? greenAt(single, 2, 2, 1) : greenAt(single, 1, 1, 2)), 0.0f);
        }
}

// At 171 degrees the call must give code 2, while 169 degrees is still computed in the test above,
// so the limit lies between them.
TEST(single_numerics, Green1NearTheAntipodeLeavesTheTensorAlone)
{
    const Mode m;
    for (int lr : {0, 1}) {
        cf g[27];
        // The real parts run from 7 to 33, all different and none zero, so clearing the array or
        // writing part of it would show.
        for (int i = 0; i < 27; ++i)
            g[i] = cf(7.0f + static_cast<float>(i), -3.0f);
        cf before[27];
        std::memcpy(before, g, sizeof g);
        int ierr = -1;
        green1_(m.cs, m.us, m.i0s, m.vz, m.vr, m.dvz, m.dvr, m.cr, m.ur, m.i0r, m.vrr, lr, m.w, distanceKm(171.0), m.fi,
                m.caver, g, ierr);
        EXPECT_EQ(ierr, 2) << lr;
        EXPECT_EQ(std::memcmp(before, g, sizeof g), 0) << lr;
    }
}
