// The batched arc tangent of the grid search against the C library's
// std::atan over its whole input domain (about 15 s; label "slow").
#include "ArctanBatchCheck.h"

#include <gtest/gtest.h>

using namespace arctantest;

// The grid search gives the batch only ratios in [0, 1]: every one of the
// 1065353217 floats there.
TEST(ArctanBatch, EveryFloatFromZeroToOneAsTheLibrary)
{
    EXPECT_EQ(differences(0, kOne, 1), 0);
}
