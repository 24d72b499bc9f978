// Station-event geometry against closed forms, a geodesic reference table
// and the symmetries of the problem.
#include <ravlin/geometry.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;
const double kRad = kPi / 180.0;

struct Result {
    float dist, distkm, az, baz, shift;
};

Result run(double slatDeg, double slonDeg, double elatDeg, double elonDeg)
{
    float slat = static_cast<float>(slatDeg * kRad), slon = static_cast<float>(slonDeg * kRad);
    float elat = static_cast<float>(elatDeg * kRad), elon = static_cast<float>(elonDeg * kRad);
    Result r{};
    azidmod_(slat, slon, elat, elon, r.dist, r.distkm, r.az, r.baz, r.shift);
    return r;
}

// Difference of two angles (radians) folded into -pi .. pi.
double angleDiff(double a, double b)
{
    double d = std::fmod(a - b, 2.0 * kPi);
    if (d > kPi)
        d -= 2.0 * kPi;
    if (d < -kPi)
        d += 2.0 * kPi;
    return d;
}

// Great-circle angle on the sphere (independent of the routines' forms).
double sphereAngle(double lat1, double lon1, double lat2, double lon2)
{
    double x1 = std::cos(lat1) * std::cos(lon1), y1 = std::cos(lat1) * std::sin(lon1), z1 = std::sin(lat1);
    double x2 = std::cos(lat2) * std::cos(lon2), y2 = std::cos(lat2) * std::sin(lon2), z2 = std::sin(lat2);
    double cx = y1 * z2 - z1 * y2, cy = z1 * x2 - x1 * z2, cz = x1 * y2 - y1 * x2;
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), x1 * x2 + y1 * y2 + z1 * z2);
}

// Initial bearing on the sphere from point 1 towards point 2.
double sphereAzimuth(double lat1, double lon1, double lat2, double lon2)
{
    double dl = lon2 - lon1;
    return std::atan2(std::sin(dl) * std::cos(lat2),
                      std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dl));
}

} // namespace

TEST(Geometry, QuarterOfTheEquator)
{
    Result r = run(0.0, 0.0, 0.0, 90.0);
    EXPECT_NEAR(r.dist, kPi / 2.0, 1e-6);
    EXPECT_NEAR(r.distkm, 6378.2065 * kPi / 2.0, 0.01); // 10018.86 km
    EXPECT_NEAR(r.az, kPi / 2.0, 1e-6);                 // east, seen from the station
    EXPECT_NEAR(r.baz, -kPi / 2.0, 1e-6);               // west, seen from the epicentre
    EXPECT_EQ(r.shift, 0.0f);
}

TEST(Geometry, PointsNearAPoleAreMovedOffIt)
{
    // After the guard the moved point lies 0.01 degree from the pole on the
    // other point's meridian; the geocentric angle then follows from the
    // geocentric latitude of 89.99 degrees.
    const double moved = 89.99 * kRad;
    const double geocentric = std::atan(0.993277 * std::tan(moved));
    struct Case {
        const char *name;
        double slat, slon, elat, elon;
        double dist, az, baz, shift;
    } cases[] = {
        {"north station", 90.0, 123.0, 0.0, 40.0, geocentric, kPi, 0.0, -0.01},
        {"south station", -90.0, -77.0, 0.0, 40.0, geocentric, 0.0, kPi, 0.01},
        {"north epicentre", 0.0, 40.0, 90.0, -10.0, geocentric, 0.0, kPi, 0.0},
        {"both at the pole", 90.0, 10.0, 89.995, 70.0, 0.0, 0.0, 0.0, -0.01},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Result r = run(c.slat, c.slon, c.elat, c.elon);
        EXPECT_FLOAT_EQ(r.shift, static_cast<float>(c.shift));
        EXPECT_NEAR(r.dist, c.dist, 2e-5);
        if (c.dist > 0.0) {
            EXPECT_NEAR(angleDiff(r.az, c.az), 0.0, 1e-4);
            EXPECT_NEAR(angleDiff(r.baz, c.baz), 0.0, 1e-4);
        }
    }
}

TEST(Geometry, CoincidentPointsHaveNoDistance)
{
    Result r = run(50.45, 30.5, 50.45, 30.5);
    EXPECT_EQ(r.dist, 0.0f);
    EXPECT_EQ(r.distkm, 0.0f);
    EXPECT_EQ(r.shift, 0.0f);
}

// Geodesics on the Clarke 1866 ellipsoid, from
// GeodSolve -i -e 6378206.4 1/294.9786982 (station first): forward azimuth
// at the station, forward azimuth at the epicentre, length in metres.
TEST(Geometry, AgreesWithClarke1866Geodesics)
{
    struct Case {
        double slat, slon, elat, elon;
        double azi1, azi2, metres;
    } cases[] = {
        {50.45, 30.5, 38.3, 142.4, 49.53181244, 141.85080028, 8144368.485},
        {0.0, 0.0, 10.0, 10.0, 44.75403069, 45.63115771, 1565068.872},
        {-33.9, 18.4, 35.7, 139.7, 70.40509243, 74.32082373, 14731508.417},
        {60.0, -150.0, -20.0, -70.0, 108.49762187, 149.62317423, 11369989.738},
        {10.0, 20.0, -5.0, -120.0, -85.72210183, -99.63613703, 15590114.043},
        {45.0, 7.0, 46.0, 8.0, 34.76140072, 35.47468731, 135869.794},
        {-60.0, -70.0, -75.0, 100.0, 176.34431209, 7.07099673, 5005316.362},
        {5.0, -80.0, -10.0, 80.0, 105.61090728, 76.94991473, 17760295.296},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.slat << "," << c.slon << " -> " << c.elat << "," << c.elon);
        Result r = run(c.slat, c.slon, c.elat, c.elon);
        EXPECT_EQ(r.shift, 0.0f);
        EXPECT_NEAR(r.distkm, c.metres / 1000.0, 2.0);
        // Azimuths are taken on the geocentric sphere: close to the
        // geodesic's (within a few tenths of a degree, most near the
        // antipode), not equal to them.
        EXPECT_NEAR(angleDiff(r.az, c.azi1 * kRad), 0.0, 0.5 * kRad);
        // At the epicentre the geodesic travels on; the azimuth towards the
        // station points back along it.
        EXPECT_NEAR(angleDiff(r.baz, (c.azi2 + 180.0) * kRad), 0.0, 0.5 * kRad);
        EXPECT_GE(r.az, -kPi);
        EXPECT_LE(r.az, kPi);
        EXPECT_GE(r.baz, -kPi);
        EXPECT_LE(r.baz, kPi);
    }
}

TEST(Geometry, SymmetriesOfThePair)
{
    struct Pair {
        double slat, slon, elat, elon;
    } pairs[] = {{50.45, 30.5, 38.3, 142.4}, {-12.0, 100.0, 40.0, -30.0}, {3.0, -60.0, -41.0, -10.0}};
    for (const Pair &p : pairs) {
        SCOPED_TRACE(testing::Message() << p.slat << "," << p.slon << " -> " << p.elat << "," << p.elon);
        Result r = run(p.slat, p.slon, p.elat, p.elon);
        ASSERT_EQ(r.shift, 0.0f);
        // Exchanging station and epicentre exchanges the azimuths.
        Result swapped = run(p.elat, p.elon, p.slat, p.slon);
        EXPECT_NEAR(swapped.distkm, r.distkm, 0.01);
        EXPECT_NEAR(swapped.dist, r.dist, 1e-6);
        EXPECT_NEAR(angleDiff(swapped.az, r.baz), 0.0, 1e-5);
        EXPECT_NEAR(angleDiff(swapped.baz, r.az), 0.0, 1e-5);
        // Turning both points about the axis changes nothing.
        Result turned = run(p.slat, p.slon + 77.0, p.elat, p.elon + 77.0);
        EXPECT_NEAR(turned.distkm, r.distkm, 0.05);
        EXPECT_NEAR(angleDiff(turned.az, r.az), 0.0, 2e-5);
        // Mirroring both points in the equator mirrors north and south.
        Result mirrored = run(-p.slat, p.slon, -p.elat, p.elon);
        EXPECT_NEAR(mirrored.distkm, r.distkm, 0.05);
        EXPECT_NEAR(angleDiff(mirrored.az, kPi - r.az), 0.0, 2e-5);
        EXPECT_NEAR(angleDiff(mirrored.baz, kPi - r.baz), 0.0, 2e-5);
    }
}

// Near a distance of 90 degrees the ellipsoidal series blows up; the
// station is then moved until both computations agree again.
TEST(Geometry, SingularBandGivesUsableDistances)
{
    // For 30N 0E and 30S the distance is 90 degrees where cos(elon) = 1/3.
    // Around there the series even turns negative: sweep across the band,
    // then finely through its middle.
    const double centre = std::acos(1.0 / 3.0) / kRad;
    std::vector<double> longitudes;
    for (int i = 0; i <= 60; ++i)
        longitudes.push_back(70.50 + 0.001 * i);
    for (int i = -60; i <= 60; ++i)
        longitudes.push_back(centre + 0.000005 * i);
    for (double elon : longitudes) {
        SCOPED_TRACE(testing::Message() << "epicentre longitude " << elon);
        Result r = run(30.0, 0.0, -30.0, elon);
        double sphereKm = 6371.0 * sphereAngle(30.0 * kRad, 0.0, -30.0 * kRad, elon * kRad);
        ASSERT_TRUE(std::isfinite(r.distkm));
        EXPECT_GT(r.distkm, 0.0f);
        EXPECT_LE(std::fabs(r.distkm - sphereKm) / sphereKm, 0.02);
        EXPECT_GE(r.shift, 0.0f);
        EXPECT_LE(r.shift, 1.0f);
    }
}

TEST(Geometry, HaversineDistanceAndAzimuth)
{
    struct Case {
        double lat1, lon1, lat2, lon2;
    } cases[] = {{0, 0, 0, 90}, {0, 0, 0, -90}, {10, 10, -20, 5}, {-45, 170, 30, -160}, {60, 0, 61, 0}, {60, 0, 10, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat1 << "," << c.lon1 << " -> " << c.lat2 << "," << c.lon2);
        float lat1 = static_cast<float>(c.lat1 * kRad), lon1 = static_cast<float>(c.lon1 * kRad);
        float lat2 = static_cast<float>(c.lat2 * kRad), lon2 = static_cast<float>(c.lon2 * kRad);
        float delta = -1, azimuth = -1;
        delaz_(lat1, lon1, lat2, lon2, delta, azimuth);
        EXPECT_NEAR(delta, sphereAngle(c.lat1 * kRad, c.lon1 * kRad, c.lat2 * kRad, c.lon2 * kRad), 2e-6);
        double expected = sphereAzimuth(c.lat1 * kRad, c.lon1 * kRad, c.lat2 * kRad, c.lon2 * kRad);
        EXPECT_NEAR(angleDiff(azimuth, expected), 0.0, 1e-5);
        EXPECT_GE(azimuth, 0.0f);
        EXPECT_LT(azimuth, 2.0 * kPi);
    }
}

// The stations azidmod_ moves, told by the routine's own test applied here:
// at the station's own place the ellipsoidal angle and distance (azidel_)
// and the spherical angle from the station (delaz_) must agree within 2 %
// (points that the ellipsoidal computation takes for one are not moved).
// A moved station is misplaced when the distance azidmod_ then gives
// differs by more than 2 % from the great-circle distance of its own place
// on a sphere of 6371 km.  Swept outwards from the epicentre across the
// near edge, where single precision gives out and moves are misplacing,
// and across the band around 90 degrees, where a station is moved but its
// distance kept.
TEST(Geometry, MovedAndMisplacedStationsFollowTheTwoPerCentRule)
{
    const double elat = 12.0, elon = 140.0;
    struct Sweep {
        const char *what;
        double from, to, step; // degrees from the epicentre, at azimuth 55
        bool misplacing;       // whether the sweep holds misplaced stations
    } sweeps[] = {{"near the epicentre", 0.0005, 0.4, 0.0005, true},
                  {"around 90 degrees", 89.95, 90.05, 0.0005, false}};
    for (const Sweep &s : sweeps) {
        SCOPED_TRACE(s.what);
        int moved = 0, kept = 0, misplaced = 0;
        for (double d = s.from; d <= s.to; d += s.step) {
            // The point d degrees from the epicentre at azimuth 55 on the sphere.
            const double a = 55.0 * kRad, la = elat * kRad, dd = d * kRad;
            const double slat = std::asin(std::sin(la) * std::cos(dd) + std::cos(la) * std::sin(dd) * std::cos(a));
            const double slon = elon * kRad + std::atan2(std::sin(a) * std::sin(dd) * std::cos(la),
                                                         std::cos(dd) - std::sin(la) * std::sin(slat));
            float sla = static_cast<float>(slat), slo = static_cast<float>(slon);
            float ela = static_cast<float>(elat * kRad), elo = static_cast<float>(elon * kRad);
            float dist, distkm, az, baz, ds, as;
            azidel_(sla, slo, ela, elo, dist, distkm, az, baz);
            delaz_(sla, slo, ela, elo, ds, as);
            const bool coincident = dist == 0.0f && distkm == 0.0f;
            const bool agree = std::isfinite(distkm) && distkm > 0.0f && std::fabs(ds - dist) / dist <= 0.02f &&
                               std::fabs(6371.0f * ds - distkm) / distkm <= 0.02f;
            const bool moves = !coincident && !agree;
            SCOPED_TRACE(testing::Message() << d << " degrees");
            const int n = azidmod_moves(sla, slo, ela, elo);
            EXPECT_EQ(n > 0, moves);
            // The routine itself reports the same moves as its shift.
            float shift = -1.0f;
            azidmod_(sla, slo, ela, elo, dist, distkm, az, baz, shift);
            EXPECT_NEAR(shift, 0.01 * n, 1e-4);
            const double own = 6371.0 * sphereAngle(sla, slo, ela, elo);
            const bool wrong = moves && std::fabs(distkm - own) > 0.02 * own;
            EXPECT_EQ(azidmod_misplaces(sla, slo, ela, elo), wrong);
            ++(moves ? moved : kept);
            misplaced += wrong;
        }
        EXPECT_GT(moved, 0);
        EXPECT_GT(kept, 0);
        EXPECT_EQ(misplaced > 0, s.misplacing);
    }
}

TEST(Geometry, GreatCircleDegreesOnTheSphere)
{
    struct Case {
        double lat1, lon1, lat2, lon2;
    } cases[] = {{12, 140, 12.0229, 140.0335}, {12, 140, 12.0172, 140.0251}, {0, 0, 0, 90},
                 {50.45, 30.5, 38.3, 142.4},  {10, 10, -10, -170},        {12, 140, 12, 140}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat1 << "," << c.lon1 << " -> " << c.lat2 << "," << c.lon2);
        EXPECT_NEAR(greatCircleDegrees(c.lat1, c.lon1, c.lat2, c.lon2),
                    sphereAngle(c.lat1 * kRad, c.lon1 * kRad, c.lat2 * kRad, c.lon2 * kRad) / kRad, 1e-7);
    }
    // ST02 of the example moved 4.45 km from the epicentre.
    EXPECT_NEAR(greatCircleDegrees(12, 140, 12.0229, 140.0335) * 6371.0 * kRad, 4.45, 0.005);
}
