// Byte-order reversal of the 4-byte waveform samples.
#include <ravlin/util.h>

#include <cstdint>
#include <cstring>

namespace {

std::uint32_t reverseBytes(std::uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0x0000ff00u) | ((v << 8) & 0x00ff0000u) | (v << 24);
}

} // namespace

int DecoderPcUnix(int value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = reverseBytes(bits);
    std::memcpy(&value, &bits, sizeof bits);
    return value;
}

float DecoderPcUnix(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = reverseBytes(bits);
    std::memcpy(&value, &bits, sizeof bits);
    return value;
}

// Works on the bit patterns directly: a reversed sample may look like a
// signalling NaN, which must not pass through a floating-point register.
void TransformFloatArray(float *values, long count)
{
    static_assert(sizeof(float) == 4, "samples are 4-byte floats");
    for (long i = 0; i < count; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, values + i, sizeof bits);
        bits = reverseBytes(bits);
        std::memcpy(values + i, &bits, sizeof bits);
    }
}
