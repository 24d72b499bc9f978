// Runs floats through the grid search's batched arc tangent and counts
// the results that differ from the C library's std::atan, bit for bit.
#pragma once

#include "arctan_parts.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace arctantest {

inline std::uint32_t bitsOf(float x)
{
    std::uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

inline float fromBits(std::uint32_t u)
{
    float x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

// Runs the floats whose bit patterns are first, first + step, ... up to
// last through atanBatch in blocks; the number of results that differ
// from std::atan.
inline long differences(std::uint32_t first, std::uint32_t last, std::uint32_t step)
{
    constexpr int kBlock = 4096;
    std::vector<float> x(kBlock), y(kBlock);
    long bad = 0;
    std::uint64_t u = first;
    while (u <= last) {
        int n = 0;
        for (; n < kBlock && u <= last; ++n, u += step)
            x[n] = fromBits(static_cast<std::uint32_t>(u));
        green::atanBatch(x.data(), y.data(), n);
        for (int k = 0; k < n; ++k)
            if (bitsOf(y[k]) != bitsOf(std::atan(x[k])))
                ++bad;
    }
    return bad;
}

constexpr std::uint32_t kOne = 0x3f800000;   // the bit pattern of 1.0f

} // namespace arctantest
