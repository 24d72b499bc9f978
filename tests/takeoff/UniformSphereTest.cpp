// Travel times, derivatives and take-off angles in a uniform sphere, where
// every ray is straight: against the closed forms of the chord geometry.
#include "TakeoffTestSupport.h"

#include <ravlin/polarity/takeoff.h>

#include <gtest/gtest.h>

using namespace takeofftest;

TEST(takeoff_UniformSphere, ArrivalsAndTakeoffMatchTheChord)
{
    TableCopy tables(UNIFORM_TABLES);
    for (float depth : {0.0f, 10.0f, 100.0f, 1000.0f}) {
        for (float delta : {20.0f, 45.0f, 70.0f, 89.0f}) {
            SCOPED_TRACE("depth " + std::to_string(depth) + " delta " + std::to_string(delta));
            const Chord c = chord(depth, delta);
            integer status = 0;
            std::vector<Arrival> a = arrivals(depth, delta, status);
            ASSERT_EQ(status, 0);
            ASSERT_FALSE(a.empty());
            EXPECT_NEAR(a[0].tt, c.tt, 0.05);
            EXPECT_NEAR(a[0].dtdd, c.dtdd, 0.01);
            EXPECT_NEAR(a[0].dtdh, c.dtdh, 0.01);

            float h = depth, d = delta, v = 0.0f, angle = -1.0f;
            int error = -1;
            char message[80];
            takeoff_(h, d, v, angle, error, message);
            ASSERT_EQ(error, 0);
            EXPECT_FLOAT_EQ(v, 8.0f);
            EXPECT_NEAR(angle, c.takeoff, 0.05);
        }
    }
}

// Up-going rays to stations inside the tangent distance: from 50 km, and
// from 0.5 km where the corrected up-going branch is sampled at the
// near-surface slownesses.  The 0.5 km ray leaves almost horizontally,
// where the angle follows the slowness too steeply to be compared.
TEST(takeoff_UniformSphere, UpGoingRaysFromShallowSources)
{
    TableCopy tables(UNIFORM_TABLES);
    const struct {
        float depth, delta;
        bool angle;
    } cases[] = {{50.0f, 4.0f, true}, {0.5f, 0.1f, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE("depth " + std::to_string(c.depth) + " delta " + std::to_string(c.delta));
        const Chord expected = chord(c.depth, c.delta);
        ASSERT_GT(expected.takeoff, 90.0);
        integer status = 0;
        std::vector<Arrival> a = arrivals(c.depth, c.delta, status);
        ASSERT_EQ(status, 0);
        ASSERT_FALSE(a.empty());
        EXPECT_NEAR(a[0].tt, expected.tt, 0.005);
        EXPECT_NEAR(a[0].dtdd, expected.dtdd, 0.01);
        EXPECT_NEAR(a[0].dtdh, expected.dtdh, 0.01);
        float h = c.depth, d = c.delta, v = 0.0f, angle = -1.0f;
        int error = -1;
        char message[80];
        takeoff_(h, d, v, angle, error, message);
        ASSERT_EQ(error, 0);
        EXPECT_GT(angle, 90.0f);
        if (c.angle) {
            EXPECT_NEAR(angle, expected.takeoff, 0.05);
        }
    }
}
