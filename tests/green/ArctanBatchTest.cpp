// The batched arc tangent of the grid search against the C library's
// std::atan, bit for bit.
#include "ArctanBatchCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace arctantest;


TEST(ArctanBatch, SampledFloatsAndValuesOutsideTheUnitInterval)
{
    // Every 997th float of [0, 1], and the borders of the reductions.
    EXPECT_EQ(differences(0, kOne, 997), 0);
    for (float border : {0.4375f, 0.6875f, 1.0f, 1.0f / (1 << 29)})
        EXPECT_EQ(differences(bitsOf(border) - 64, bitsOf(border) + 64, 1), 0) << border;
    // A block with one value outside [0, 1] (negative, above 1, infinite,
    // not a number): every value is still the library's.
    const float odd[] = {-0.5f, 1.5f, 1e30f, std::numeric_limits<float>::infinity(), -0.0f,
                         std::numeric_limits<float>::quiet_NaN()};
    for (float v : odd) {
        SCOPED_TRACE(v);
        float x[11] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 0.05f};
        x[3] = v;
        float y[11];
        green::atanBatch(x, y, 11);
        for (int k = 0; k < 11; ++k) {
            if (std::isnan(x[k]))
                EXPECT_TRUE(std::isnan(y[k]));
            else
                EXPECT_EQ(bitsOf(y[k]), bitsOf(std::atan(x[k]))) << k;
        }
    }
}
