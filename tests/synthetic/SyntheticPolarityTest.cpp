// The P first motions of the synthetic earthquake: the sign of the double
// couple's P radiation, the take-off angles from the travel-time tables and
// the supplementary polarity file they are written to.
#include "SyntheticEvent.h"

#include "../takeoff/TakeoffTestSupport.h"

#include <ravlin/numerics/green.h>
#include <ravlin/polarity/PolarityPreparation.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kDeg = takeofftest::kPi / 180.0;

struct Mechanism {
    double strike, dip, slip;
};

const Mechanism kMechanisms[] = {{30, 45, 90}, {120, 90, 0}, {0, 30, -60}, {250, 70, 150}, {75, 10, -170}};

// Fault normal n and slip vector u of a double couple (Aki and Richards,
// eqs. 4.80 and 4.81, x north, y east, z down), in the frame 1 down, 2
// north, 3 east of the polarity sign routine.
void faultVectors(const Mechanism &m, float n[3], float u[3])
{
    const double f = m.strike * kDeg, d = m.dip * kDeg, l = m.slip * kDeg;
    n[0] = static_cast<float>(-std::cos(d));
    n[1] = static_cast<float>(-std::sin(d) * std::sin(f));
    n[2] = static_cast<float>(std::sin(d) * std::cos(f));
    u[0] = static_cast<float>(-std::sin(l) * std::sin(d));
    u[1] = static_cast<float>(std::cos(l) * std::cos(f) + std::sin(l) * std::cos(d) * std::sin(f));
    u[2] = static_cast<float>(std::cos(l) * std::sin(f) - std::sin(l) * std::cos(d) * std::cos(f));
}

// The ray at azimuth a and take-off angle i (degrees from the downward
// vertical) in the frame 1 down, 2 north, 3 east.
std::array<double, 3> ray(double a, double i)
{
    return {std::cos(i * kDeg), std::sin(i * kDeg) * std::cos(a * kDeg), std::sin(i * kDeg) * std::sin(a * kDeg)};
}

// Azimuth of the station at the epicentre on a sphere, degrees from north.
double sphereAzimuth(const synthetic::Event &e, const synthetic::Station &s)
{
    const double p1 = e.lat * kDeg, p2 = s.lat * kDeg, dl = (s.lon - e.lon) * kDeg;
    const double a = std::atan2(std::sin(dl) * std::cos(p2),
                                std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl));
    return std::fmod(a / kDeg + 360.0, 360.0);
}

double sphereDistance(const synthetic::Event &e, const synthetic::Station &s)
{
    const double p1 = e.lat * kDeg, p2 = s.lat * kDeg, dl = (s.lon - e.lon) * kDeg;
    return std::acos(std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl)) / kDeg;
}

} // namespace

// The radiation's sign is the package's polarity sign of the double couple
// of the fault normal and the slip vector, and its value the radiation
// x.M.x of the generator's moment tensor along the ray, for rays in every
// direction of the focal sphere, down- and up-going.
TEST(SyntheticPolarity, RadiationSignIsThatOfThePolaritySignRoutine)
{
    int compared = 0;
    for (const Mechanism &m : kMechanisms) {
        float n[3], u[3];
        faultVectors(m, n, u);
        const auto M = synthetic::momentTensor(m.strike, m.dip, m.slip, 1.0);
        for (double a = 5.0; a < 360.0; a += 30.0) {
            for (double i : {3.0, 25.0, 45.0, 65.0, 89.0, 120.0, 170.0}) {
                SCOPED_TRACE(std::to_string(m.strike) + "/" + std::to_string(m.dip) + "/" + std::to_string(m.slip) +
                             " azimuth " + std::to_string(a) + " take-off " + std::to_string(i));
                const double p = synthetic::pRadiation(m.strike, m.dip, m.slip, a, i);
                const auto x = ray(a, i);
                double xMx = 0.0;
                for (int j = 0; j < 3; ++j)
                    for (int k = 0; k < 3; ++k)
                        xMx += x[j] * M[j][k] * x[k];
                EXPECT_NEAR(p, xMx, 1e-9);
                if (std::fabs(p) < 1e-3)
                    continue;   // too near a nodal plane for single precision
                const float r[3] = {static_cast<float>(x[0]), static_cast<float>(x[1]), static_cast<float>(x[2])};
                EXPECT_EQ(psgnexdc_(n, u, r, 0.0f, 1.0f, 0, 0.0f), p > 0 ? 1.0f : -1.0f);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 350);
}

// In the uniform sphere of the test tables every ray is a chord: the
// take-off angle at the event's depth and each station's distance is the
// chord's, the azimuth the one at the epicentre, the sign that of the
// radiation along that ray; the file holds one polarity line each.
TEST(SyntheticPolarity, FirstMotionsLeaveOnTheChordsOfAUniformSphere)
{
    const takeofftest::PreparationTables tables(UNIFORM_TABLES);
    ravtest::TempDir tmp;
    const synthetic::Event e = synthetic::referenceThrust();
    const std::vector<synthetic::Station> stations = synthetic::readmeStations();
    std::vector<synthetic::FirstMotion> motions;
    std::string error;
    ASSERT_TRUE(synthetic::firstMotions(e, stations, motions, error)) << error;
    EXPECT_EQ(ravtest::currentDir(), tmp.path());
    ASSERT_EQ(motions.size(), stations.size());
    const auto M = synthetic::momentTensor(e.strike, e.dip, e.slip, 1.0);
    std::string expected;
    int signs[2] = {0, 0};
    for (size_t k = 0; k < stations.size(); ++k) {
        SCOPED_TRACE(stations[k].name);
        const synthetic::FirstMotion &m = motions[k];
        EXPECT_EQ(m.station, stations[k].name);
        // The ellipsoid's azimuth differs from the sphere's by a few tenths.
        EXPECT_NEAR(m.azimuth, sphereAzimuth(e, stations[k]), 0.5);
        EXPECT_NEAR(m.takeoff, takeofftest::chord(e.depth, sphereDistance(e, stations[k])).takeoff, 0.05);
        const auto x = ray(m.azimuth, m.takeoff);
        double xMx = 0.0;
        for (int j = 0; j < 3; ++j)
            for (int l = 0; l < 3; ++l)
                xMx += x[j] * M[j][l] * x[l];
        EXPECT_EQ(m.sign, xMx > 0 ? 1 : -1);
        ++signs[m.sign > 0];
        char line[64];
        std::snprintf(line, sizeof line, "%7.3f %7.3f %4.1f\n", static_cast<float>(m.azimuth),
                      static_cast<float>(m.takeoff), m.sign > 0 ? 1.0 : -1.0);
        expected += line;
    }
    // Both kinds of first motion occur among these stations.
    EXPECT_GT(signs[0], 0);
    EXPECT_GT(signs[1], 0);
    ASSERT_TRUE(synthetic::writePolarities(tmp.file("quake"), motions, error)) << error;
    EXPECT_EQ(ravtest::readFile(tmp.file("quake/POLAR/polarity.sup")), expected);
}

// Without readable tables there are no take-off angles: the reason names
// the table directory, and synthetic-event --polarities writes nothing.
TEST(SyntheticPolarity, NoTablesNoFirstMotions)
{
    ravtest::TempDir tmp;
    polarity::SetTableDirectory(tmp.file("none"));
    std::vector<synthetic::FirstMotion> motions;
    std::string error;
    EXPECT_FALSE(synthetic::firstMotions(synthetic::referenceThrust(), synthetic::readmeStations(), motions, error));
    polarity::SetTableDirectory(polarity::kDefaultTableDirectory);
    EXPECT_NE(error.find(tmp.file("none")), std::string::npos) << error;
    EXPECT_EQ(ravtest::currentDir(), tmp.path());
    // The program reads the installed tables, where they are.
    const std::string installed = std::string(polarity::kDefaultTableDirectory) + "/ak135.hed";
    const std::string request = std::string(SYNTHETIC_EVENT_EXE) +
                                " --out out --event 12,140,30 --mechanism 30,45,90,1e20 --station ST01,46.3,148.3"
                                " --samples 1024 --polarities > out.txt 2> err.txt";
    const int status = std::system(request.c_str());
    if (ravtest::fileExists(installed)) {
        EXPECT_EQ(status, 0) << ravtest::readFile(tmp.file("err.txt"));
        EXPECT_EQ(ravtest::readLines(tmp.file("out/POLAR/polarity.sup")).size(), 1u);
    } else {
        EXPECT_NE(status, 0);
        EXPECT_NE(ravtest::readFile(tmp.file("err.txt")).find(polarity::kDefaultTableDirectory), std::string::npos);
        EXPECT_FALSE(ravtest::fileExists(tmp.file("out")));
    }
}
