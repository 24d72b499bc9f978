// Samples of the waveform files of a CSS 3.0 database named "synth" in a
// directory, edited as a user's tools would leave them, and the refusal of
// a sample that no spectrum takes, worked out here from the file's bytes.
#pragma once

#include "DatabaseEdits.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace ravtest {

// A field of the wfdisc row of sta and chan without the blanks around it.
inline std::string wfdiscValue(const std::string &dir, const std::string &sta, const std::string &chan, int column,
                               int width)
{
    std::string v = fieldValue(wfdiscField(dir, sta, chan, column, width));
    v.erase(v.find_last_not_of(' ') + 1);
    return v;
}

// The waveform file of a record as its row names it (dir/dfile, relative to
// the database), and the byte offset of its first sample (foff).
inline std::string waveformFile(const std::string &dir, const std::string &sta, const std::string &chan)
{
    return wfdiscValue(dir, sta, chan, 149, 64) + "/" + wfdiscValue(dir, sta, chan, 214, 32);
}

inline long firstSampleByte(const std::string &dir, const std::string &sta, const std::string &chan)
{
    return std::stol(wfdiscValue(dir, sta, chan, 247, 10));
}

// Sample index of the record set to value, a big-endian 4-byte float as
// datatype t4 stores it.
inline void writeSample(const std::string &dir, const std::string &sta, const std::string &chan, long index,
                        float value)
{
    const std::string path = dir + "/" + waveformFile(dir, sta, chan);
    std::uint32_t word;
    std::memcpy(&word, &value, 4);
    unsigned char b[4];
    for (int k = 0; k < 4; ++k)
        b[k] = static_cast<unsigned char>(word >> (24 - 8 * k));
    std::FILE *f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr) << path;
    EXPECT_EQ(std::fseek(f, firstSampleByte(dir, sta, chan) + 4 * index, SEEK_SET), 0);
    EXPECT_EQ(std::fwrite(b, 1, 4, f), 4u);
    std::fclose(f);
}

// The bytes of every sample of the record reversed: little-endian floats
// under its datatype t4.
inline void swapSampleBytes(const std::string &dir, const std::string &sta, const std::string &chan)
{
    const std::string path = dir + "/" + waveformFile(dir, sta, chan);
    std::string bytes = readFile(path);
    const size_t first = static_cast<size_t>(firstSampleByte(dir, sta, chan));
    const size_t count = static_cast<size_t>(std::stoi(wfdiscValue(dir, sta, chan, 80, 8)));
    ASSERT_LE(first + 4 * count, bytes.size());
    for (size_t k = 0; k < count; ++k)
        for (size_t j = 0; j < 2; ++j)
            std::swap(bytes[first + 4 * k + j], bytes[first + 4 * k + 3 - j]);
    writeFile(path, bytes);
}

// The refusal of the record's first sample that is not finite or larger in
// magnitude than 1e30 (the largest a spectrum takes), its samples read from
// the file big-endian or in the other order: "Error: Record <name>
// (station ..., file '...'): sample ...", orbit the record's orbit ("" in
// the single-orbit build, whose records have none), arch the value of
// ZEL_ARCHITECTURE_ the program ran with.
inline std::string unusableSampleText(const std::string &dir, const std::string &sta, const std::string &chan,
                                      const std::string &orbit, bool bigEndian, const std::string &arch)
{
    const std::string file = waveformFile(dir, sta, chan);
    const long first = firstSampleByte(dir, sta, chan);
    const int count = std::stoi(wfdiscValue(dir, sta, chan, 80, 8));
    const std::string bytes = readFile(dir + "/" + file);
    long k = 0;
    double v = 0.0;
    for (; k < count; ++k) {
        std::uint32_t word = 0;
        for (int j = 0; j < 4; ++j)
            word |= std::uint32_t(static_cast<unsigned char>(bytes.at(static_cast<size_t>(first + 4 * k + j))))
                    << (bigEndian ? 24 - 8 * j : 8 * j);
        float f;
        std::memcpy(&f, &word, 4);
        v = f;
        if (!std::isfinite(f) || std::fabs(f) > 1e30f)
            break;
    }
    EXPECT_LT(k, count) << "every sample of " << file << " is usable";
    char value[200];
    if (std::isfinite(v))
        std::snprintf(value, sizeof value,
                      "%g, larger in magnitude than 1e+30, which the spectrum's sums would overflow", v);
    else
        std::snprintf(value, sizeof value, "%g, not a finite number", v);
    const std::string name = orbit.empty() ? sta + ":" + chan : sta + ":" + orbit + ":" + chan;
    return "Error: Record " + name + " (station " + sta + (orbit.empty() ? "" : ", orbit " + orbit) + ", channel " +
           chan + ", file '" + file + "'): sample " + std::to_string(k) + " (from 0; byte " +
           std::to_string(first + 4 * k) + " of the file) is " + value +
           "; check the wfdisc datatype and the byte order of the file (ZEL_ARCHITECTURE_): the row's datatype is '" +
           wfdiscValue(dir, sta, chan, 144, 2) + "', ZEL_ARCHITECTURE_ is '" + arch + "'";
}

} // namespace ravtest
