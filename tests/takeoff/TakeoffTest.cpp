// The take-off computation: emergence angle, the velocity table, the
// velocity rules of the take-off steps and the failure paths.
#include "TakeoffTestSupport.h"

#include <ravlin/polarity/takeoff.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

using namespace takeofftest;
using ravtest::writeFile;

namespace {

constexpr float kPiF = 3.1415927f;

// Slowness (s/degree) whose sine c = p*v*180/pi/(6371-h) has the value c.
float slownessFor(float c, float v, float h) { return c * (6371.0f - h) * kPiF / (180.0f * v); }

std::string messageOf(const char *m) { return f2cio::messageText(m); }

// The velocity goes in as the caller's value and comes back as the one takeoff_ settled on.
struct TakeoffResult {
    int error;
    float angle, velocity;
    std::string message;
};

// Runs takeoff_ once from recognisable start values: error and angle are -1, so a test can tell an
// output that was left alone from one that was set. The message is read only when an error is
// returned.
TakeoffResult runTakeoff(float depth, float distance, float velocity)
{
    TakeoffResult r{-1, -1.0f, velocity, ""};
    char message[80];
    // Filler text keeps a message that was never written from passing for the expected one.
    std::memset(message, 'x', sizeof message);
    takeoff_(depth, distance, r.velocity, r.angle, r.error, message);
    if (r.error != 0)
        r.message = messageOf(message);
    return r;
}

} // namespace

TEST(takeoff_Emerge, AnglesRetriesAndFailures)
{
    struct Case {
        const char *name;
        float v, h, c, dtdh;
        int error;
        float angle, vAfter;
        const char *message;
    };
    // The slowness is fixed, so the value c scales with the velocity: 1.1 at 10 km/s becomes 1.1 *
    // 8.04 / 10 = 0.884 at 8.04 km/s, whose arc cosine is about 27.8 degrees.
    const float retried = std::acos(1.1f * 8.04f / 10.0f) * 180.0f / kPiF;
    // The angle is the arc cosine of c, so 0.5 gives 60 degrees, positive only when dT/dh is below
    // zero. Values just beyond one on either side give 0 degrees. Further out, the source at 100
    // km fails at once, while those at 10 km are tried again with 8.04; from 6 km/s that makes 1.5
    // * 8.04 / 6 = 2.01, still too large. A failure sets the angle to 999 and keeps the velocity
    // tried last.
    const Case cases[] = {
        {"down-going ray", 6.0f, 33.0f, 0.5f, -0.1f, 0, 60.0f, 6.0f, nullptr},
        {"up-going ray is negative", 6.0f, 33.0f, 0.5f, 0.1f, 0, -60.0f, 6.0f, nullptr},
        {"dT/dh zero counts as up-going", 6.0f, 33.0f, 0.5f, 0.0f, 0, -60.0f, 6.0f, nullptr},
        {"sine just above one is one", 6.0f, 33.0f, 1.0005f, -0.1f, 0, 0.0f, 6.0f, nullptr},
        {"negative sine just beyond one", 6.0f, 33.0f, -1.0005f, -0.1f, 0, 0.0f, 6.0f, nullptr},
        {"deep source beyond one fails", 8.0f, 100.0f, 1.5f, -0.1f, 2, 999.0f, 8.0f,
         "Vp =   8.00    h = 100.00    cos(emergency angle) =   1.50"},
        {"shallow source retries with 8.04", 10.0f, 10.0f, 1.1f, -0.1f, 0, retried, 8.04f, nullptr},
        {"retry that still fails", 6.0f, 10.0f, 1.5f, -0.1f, 2, 999.0f, 8.04f,
         "Vp =   8.04    h =  10.00    cos(emergency angle) =   2.01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The slowness is worked out from the starting velocity, before emerge_ can replace v with
        // 8.04.
        float v = c.v, h = c.h, p = slownessFor(c.c, c.v, c.h), dtdh = c.dtdh, angle = -5.0f;
        int error = 0;
        char message[80];
        emerge_(v, h, p, dtdh, angle, error, message);
        EXPECT_EQ(error, c.error);
        EXPECT_NEAR(angle, c.angle, 1e-3);
        EXPECT_FLOAT_EQ(v, c.vAfter);
        if (c.message) {
            EXPECT_EQ(messageOf(message), c.message);
            // The rest of the 80-character field must be blank, so no stray characters may follow
            // the text.
            EXPECT_EQ(std::string(message, 80).find_first_not_of(' ', std::strlen(c.message) + 1), std::string::npos);
        }
    }
}

TEST(takeoff_Vploc, InterpolatesAndReportsShortFiles)
{
    ravtest::TempDir tmp;
    struct Case {
        const char *name, *file;
        float depth;
        int error;
        float velocity;
    };
    // Between two lines the value is linear: at 15 km, 6 + (8 - 6) * 5 / 10 = 7. Above the first
    // line the first pair is extended upwards, so -5 km gives 5 - 0.5 = 4.5. With two lines at 10
    // km, a deeper source uses the lower value, hence 7.5. A single line is an error even at its
    // own depth, and an unreadable line ends the search although a good one follows.
    const Case cases[] = {
        {"between lines", "0 5\n10 6\n20 8\n", 15.0f, 0, 7.0f},
        {"on a line", "0 5\n10 6\n20 8\n", 10.0f, 0, 6.0f},
        {"last line", "0 5\n10 6\n20 8\n", 20.0f, 0, 8.0f},
        {"above the first line", "0 5\n10 6\n20 8\n", -5.0f, 0, 4.5f},
        {"below a discontinuity", "0 5\n10 6\n10 7\n20 8\n", 15.0f, 0, 7.5f},
        {"below the last line", "0 5\n10 6\n20 8\n", 25.0f, 1, -1.0f},
        {"a line that is no pair", "0 5\n10 x\n20 8\n", 15.0f, 1, -1.0f},
        {"one line", "0 5\n", 0.0f, 1, -1.0f},
        {"empty", "", 0.0f, 1, -1.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("ak135.loc", c.file);
        // The start value -1 is also what the failing cases expect, which shows that vploc_ leaves
        // the velocity alone on error.
        float depth = c.depth, v = -1.0f;
        int error = -1;
        vploc_(depth, v, error);
        EXPECT_EQ(error, c.error);
        EXPECT_FLOAT_EQ(v, c.velocity);
    }
    // The last check needs the file to be absent, which is a different case from the empty file
    // above.
    std::remove("ak135.loc");
    float depth = 10.0f, v = -1.0f;
    // Starts at 0 so that the 1 expected below can only come from the call.
    int error = 0;
    vploc_(depth, v, error);
    EXPECT_EQ(error, 1);
}

TEST(takeoff_Takeoff, AbsentVelocityComesFromTheTable)
{
    TableCopy tables(AK135_TABLES);
    // A velocity of 0 stands for "not given", so takeoff_ looks it up for 33 km and hands it back.
    const TakeoffResult r = runTakeoff(33.0f, 50.0f, 0.0f);
    ASSERT_EQ(r.error, 0);
    EXPECT_FLOAT_EQ(r.velocity, 6.5f);
    // Angles are measured from the downward vertical, so a value below 90 degrees is a ray that
    // leaves downwards.
    EXPECT_LT(r.angle, 90.0f);
    EXPECT_NEAR(r.angle, 26.5f, 0.1f);
}

// A source at 50 km in the uniform sphere sees the station at 4 degrees
// along an up-going chord (dT/dh > 0): the given velocity decides between
// the table velocity, the given one and the mirrored angle.
TEST(takeoff_Takeoff, GivenVelocityRulesForAnUpGoingRay)
{
    TableCopy tables(UNIFORM_TABLES);
    const double h = 50.0, delta = 4.0 * kPi / 180.0, rs = kRadius - h;
    // The law of cosines gives the chord length, about 446 km, and the law of sines then gives the
    // angle at the source. The arc sine yields only the acute angle, about 85.6 degrees, so its
    // supplement, about 94.4, is taken for the up-going ray.
    const double len = std::sqrt(kRadius * kRadius + rs * rs - 2.0 * kRadius * rs * std::cos(delta));
    const double sine = kRadius * std::sin(delta) / len;            // of the angle from the vertical
    const double chordAngle = 180.0 - std::asin(sine) * 180.0 / kPi;  // up-going
    ASSERT_GT(chordAngle, 90.0);
    // The emergence angle that a velocity v gives to this ray's slowness.
    auto emergence = [&](double v) { return std::acos(sine * v / 8.0) * 180.0 / kPi; };
    struct Case {
        const char *name;
        float depth, given;
        double angle;
        float vAfter;
    };
    // With 0 or 9.0 the table's 8.0 is used and the true chord angle results. At 7.5 the given
    // value stays and the angle is 90 + 20.8 = 110.8 degrees. At 7.0 it also stays, but the
    // emergence angle is subtracted, giving 60.7 degrees although the ray goes up.
    const Case cases[] = {
        {"absent velocity", 50.0f, 0.0f, chordAngle, 8.0f},
        {"fast velocity is replaced", 50.0f, 9.0f, chordAngle, 8.0f},
        {"exactly 7.5 is kept", 50.0f, 7.5f, 90.0 + emergence(7.5), 7.5f},
        {"slow velocity mirrors the angle", 50.0f, 7.0f, 90.0 - emergence(7.0), 7.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TakeoffResult r = runTakeoff(c.depth, 4.0f, c.given);
        ASSERT_EQ(r.error, 0) << r.message;
        EXPECT_NEAR(r.angle, c.angle, 0.05);
        EXPECT_FLOAT_EQ(r.velocity, c.vAfter);
    }
}

TEST(takeoff_Takeoff, DeepSourceReplacesAGivenVelocity)
{
    TableCopy tables(UNIFORM_TABLES);
    // The given 7.0 is kept for the up-going ray from 50 km in the test above; here, at 100 km,
    // the table's 8.0 must take its place.
    const TakeoffResult r = runTakeoff(100.0f, 45.0f, 7.0f);
    ASSERT_EQ(r.error, 0);
    EXPECT_FLOAT_EQ(r.velocity, 8.0f);
}

TEST(takeoff_Takeoff, FailuresReturnErrorOneAndLeaveTheProcessRunning)
{
    TableCopy tables(AK135_TABLES);
    // A depth of 7000 km exceeds the Earth's radius of 6371 km, so no table can hold it.
    const TakeoffResult deep = runTakeoff(7000.0f, 50.0f, 0.0f);
    EXPECT_EQ(deep.error, 1);
    EXPECT_EQ(deep.message, " Source depth (7000.0) too deep.");
    // A good request straight after the failure must still give the usual angle, so the failed
    // call may not leave the tables open or half set up for the next one.
    const TakeoffResult after = runTakeoff(33.0f, 50.0f, 0.0f);
    EXPECT_EQ(after.error, 0);
    EXPECT_NEAR(after.angle, 26.5f, 0.1f);

    const TakeoffResult shadow = runTakeoff(33.0f, 170.0f, 0.0f);
    EXPECT_EQ(shadow.error, 1);
    EXPECT_EQ(shadow.message, " No P arrivals for depth =  33.00,    delta = 170.00");
    // The angle still has the -1 set by runTakeoff: without an arrival it is not written.
    EXPECT_FLOAT_EQ(shadow.angle, -1.0f);
}

TEST(takeoff_Takeoff, RepeatedCallsGiveIdenticalResults)
{
    TableCopy tables(AK135_TABLES);
    const TakeoffResult a = runTakeoff(100.0f, 70.0f, 0.0f);
    // A call at another depth and distance comes between the two equal ones, so anything it leaves
    // behind in shared state would show up as a difference.
    const TakeoffResult other = runTakeoff(600.0f, 30.0f, 0.0f);
    const TakeoffResult b = runTakeoff(100.0f, 70.0f, 0.0f);
    ASSERT_EQ(a.error, 0);
    ASSERT_EQ(other.error, 0);
    // Compared exactly, without a tolerance, because equal input must take the same path through
    // the arithmetic.
    EXPECT_EQ(a.angle, b.angle);
    EXPECT_EQ(a.velocity, b.velocity);
}

// The tables treat a source above the surface as one at the surface.
TEST(takeoff_Takeoff, NegativeDepthIsTheSurface)
{
    TableCopy tables(AK135_TABLES);
    integer s1 = -1, s2 = -1;
    // The depth is passed on unchanged here, so the clamping to the surface is done by the
    // travel-time routines and not by takeoff_. Exact equality is expected because both requests
    // then use the same depth.
    const std::vector<Arrival> above = arrivals(-5.0f, 50.0f, s1);
    const std::vector<Arrival> surface = arrivals(0.0f, 50.0f, s2);
    ASSERT_EQ(s1, 0);
    ASSERT_EQ(s2, 0);
    ASSERT_EQ(above.size(), surface.size());
    for (std::size_t i = 0; i < above.size(); ++i) {
        EXPECT_EQ(above[i].tt, surface[i].tt);
        EXPECT_EQ(above[i].dtdd, surface[i].dtdd);
        EXPECT_EQ(above[i].dtdh, surface[i].dtdh);
    }
    const TakeoffResult r = runTakeoff(-5.0f, 50.0f, 0.0f);
    EXPECT_EQ(r.error, 0);
    EXPECT_FLOAT_EQ(r.velocity, 5.8f);
}

TEST(takeoff_Takeoff, BadTableDirectories)
{
    const std::string hed = ravtest::readFile(std::string(AK135_TABLES) + "/ak135.hed");
    const std::string tbl = ravtest::readFile(std::string(AK135_TABLES) + "/ak135.tbl");
    const std::string loc = ravtest::readFile(std::string(AK135_TABLES) + "/ak135.loc");
    struct Case {
        const char *name;
        std::string hed, tbl, loc;
        const char *message;
    };
    // An empty string means the file is not written at all. The last case has a well-formed
    // velocity file that stops at 20 km, above the source at 33 km, and it must be reported just
    // like a missing file.
    const Case cases[] = {
        {"no tables", "", "", loc, " Travel-time tables cannot be read"},
        {"short header", hed.substr(0, 5000), tbl, loc, " Travel-time tables cannot be read"},
        {"short table file", hed, tbl.substr(0, 1000), loc, " Travel-time tables cannot be read"},
        {"no velocity file", hed, tbl, "", " Velocity table ak135.loc cannot be read"},
        {"velocity file ends above the source", hed, tbl, "0 5.8\n20 5.8\n", " Velocity table ak135.loc cannot be read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case keeps files written for one from filling the gaps of the
        // next.
        ravtest::TempDir tmp;
        if (!c.hed.empty())
            writeFile("ak135.hed", c.hed);
        if (!c.tbl.empty())
            writeFile("ak135.tbl", c.tbl);
        if (!c.loc.empty())
            writeFile("ak135.loc", c.loc);
        // The velocity is left at 0 so that ak135.loc is needed; the two velocity-file cases
        // depend on that.
        const TakeoffResult r = runTakeoff(33.0f, 50.0f, 0.0f);
        EXPECT_EQ(r.error, 1);
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(takeoff_Takeoff, ListingThatCannotBeAttachedIsIgnored)
{
    TableCopy tables(AK135_TABLES);
    // A directory with the listing's name cannot be opened as a file for writing. The relative
    // path works because the table copy is the current directory.
    ASSERT_EQ(::mkdir("ttim1.lis", 0755), 0);
    const TakeoffResult r = runTakeoff(33.0f, 50.0f, 0.0f);
    EXPECT_EQ(r.error, 0);
    EXPECT_NEAR(r.angle, 26.5f, 0.1f);
}

// Reproducers found by fuzzing the table reader (tests/fuzz/fuzz_tau_tables):
// a few bytes of a table set replaced.  A damaged table gives
// error 1 and a message, never an angle (before: 176.7 or 180 degrees with
// error 0, through an undefined conversion of an infinite travel time,
// which the sanitizer pass reports).
TEST(takeoff_Takeoff, DamagedTablesGiveAnErrorNotAnAngle)
{
    struct Patch {
        int file;          // 0 ak135.hed, 1 ak135.tbl, 2 ak135.loc
        uint32_t offset;   // taken modulo the file size
        std::string bytes;
        bool refused;      // the tables must be refused
        const char *dir;   // the table set patched
    };
    // The first patch may end in an error or in a plausible angle. The second must make at least
    // one of the requests below fail.
    const Patch patches[] = {
        {0, 0x5d4b1000u, std::string("\xce\xbb\xfd", 3), false, UNIFORM_TABLES},
        // Every value of the ak135 table records about 1.4e306 (bytes 0x7f).
        {1, 0, std::string(1u << 22, '\x7f'), true, AK135_TABLES},
    };
    const char *const names[3] = {"ak135.hed", "ak135.tbl", "ak135.loc"};
    for (const Patch &p : patches) {
        SCOPED_TRACE(p.offset);
        ravtest::TempDir tmp;
        for (int k = 0; k < 3; ++k) {
            std::string bytes = ravtest::readFile(std::string(p.dir) + "/" + names[k]);
            if (k == p.file) {
                // The bytes overwrite in place and stop at the end of the file, so its size never
                // changes. The 4 MiB of the second patch therefore replace the whole table when it
                // is no longer than that.
                size_t at = p.offset % bytes.size();
                for (char c : p.bytes)
                    if (at < bytes.size())
                        bytes[at++] = c;
            }
            writeFile(names[k], bytes);
        }
        // Keeps whatever the calls print to standard error out of the test output.
        ravtest::StderrCapture quiet;
        int refusedCalls = 0;
        // Shallow and deeper sources at several distances, so that different parts of the tables
        // are read.
        for (const auto &c : {std::make_pair(10.0f, 30.0f), std::make_pair(100.0f, 60.0f), std::make_pair(33.0f, 89.0f)}) {
            const TakeoffResult r = runTakeoff(c.first, c.second, 0.0f);
            refusedCalls += r.error == 1;
            // Either result is accepted for a single call, but a success must come with an angle
            // from 0 to 180 degrees. A NaN fails both comparisons, so it cannot slip through.
            if (r.error == 0) {
                EXPECT_GE(r.angle, 0.0f);
                EXPECT_LE(r.angle, 180.0f);
            } else {
                EXPECT_EQ(r.error, 1);
                EXPECT_FALSE(r.message.empty());
            }
        }
        quiet.stop();
        // A source below the crust reads the damaged records.
        if (p.refused) {
            EXPECT_GE(refusedCalls, 1);
        }
    }
}
