/*
 * Checks the text form of a map input record and its way back: a filled record is written, its
 * tokens are counted, and it is read into a zeroed record and compared value by value. A second
 * test covers reads that must fail, and a good read after them.
 */
#include "MapFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

// Every value of the record in storage order, as float (integers converted).
std::vector<float> values(const MapInputRecord &r)
{
    std::vector<float> v;
    auto add = [&v](const float *p, int n) { v.insert(v.end(), p, p + n); };
    // The sizes add up to the file's value count: 2 x 1728 + 4 x 3456 + 6 x 864 + 4 = 22468.
    add(r.epsamp, 1728);
    add(r.epsph, 3456);
    add(r.epsp, 3456);
    add(r.am0, 1728);
    add(r.am0_p, 3456);
    add(r.am0_ph, 3456);
    for (const float *a : {r.au1z, r.au1x, r.au1y, r.au2z, r.au2x, r.au2y})
        add(a, 864);
    v.push_back(r.angmin);
    v.push_back(static_cast<float>(r.nph));
    v.push_back(static_cast<float>(r.npsg));
    v.push_back(r.ang_min);
    return v;
}

TEST(MapInput, RoundTripKeepsEveryValueInItsPlaceAndWritesFortranForms)
{
    ravtest::TempDir dir;
    auto rec = mapfix::blankRecord();
    // Distinct values in every array so that a shifted or swapped item shows.
    for (int i = 0; i < 1728; ++i) {
        rec->epsamp[i] = i % 3 == 0 ? 99.0f : 0.5f + i * 1e-4f;
        // The step of 1e20 is well above the float spacing near 1.2e25, about 1e18, so
        // neighbouring moments stay distinct.
        rec->am0[i] = 1.234e25f + i * 1e20f;
    }
    for (int i = 0; i < 3456; ++i) {
        rec->epsph[i] = 0.25f + i * 1e-5f;
        rec->epsp[i] = -0.125f - i * 1e-5f;
        rec->am0_p[i] = 3.0e-3f * (i + 1);
        rec->am0_ph[i] = 7.0e22f / (i + 1);
    }
    for (int i = 0; i < 864; ++i) {
        rec->au1z[i] = 0.1f * (i % 10);
        rec->au2y[i] = -1.0f + i / 864.0f;
    }
    // Exactly 0.5 in place of 0.5001, so that the token .5 must appear in the text.
    rec->epsamp[1] = 0.5f;
    rec->angmin = 5.0f;
    rec->nph = 37;
    rec->npsg = 123;
    rec->ang_min = 99.0f;
    mapfix::writeRecord(*rec);

    const std::string text = ravtest::readFile("map_gmt.inp");
    std::istringstream tokens(text);
    std::string tok;
    int count = 0;
    bool has99 = false, hasHalf = false;
    // Splitting at blanks would take a repeat form such as 864*1. as one token, so the count also
    // shows that runs of equal values are written out one by one.
    while (tokens >> tok) {
        ++count;
        has99 = has99 || tok == "99.";
        hasHalf = hasHalf || tok == ".5";
    }
    EXPECT_EQ(count, 22468);
    EXPECT_EQ(count, MapInputRecord::kValueCount);
    EXPECT_TRUE(has99);
    EXPECT_TRUE(hasHalf);
    for (const auto &line : ravtest::readLines("map_gmt.inp"))
        ASSERT_LT(line.size(), 80u);

    auto back = std::make_unique<MapInputRecord>();
    // A value the read leaves out stays 0 and differs from the nonzero one in rec.
    std::memset(back.get(), 0, sizeof(MapInputRecord));
    ASSERT_EQ(readMapInput(*back, 3, "map_gmt.inp"), 0);
    // Compared without tolerance, so the text must carry enough digits to restore each float
    // exactly.
    EXPECT_EQ(values(*back), values(*rec));
    EXPECT_EQ(back->nph, 37);
    EXPECT_EQ(back->npsg, 123);
}

TEST(MapInput, IncompleteOrMissingFileIsAReadError)
{
    ravtest::TempDir dir;
    auto rec = mapfix::blankRecord();
    mapfix::writeRecord(*rec);
    const std::string text = ravtest::readFile("map_gmt.inp");
    // Cut inside the last items: the record ends before ang_min.
    ravtest::writeFile("map_gmt.inp", text.substr(0, text.size() - 12));
    // The read may already have overwritten part of rec, which does no harm here: the later checks
    // look only at return codes.
    EXPECT_NE(readMapInput(*rec, 3, "map_gmt.inp"), 0);
    EXPECT_NE(readMapInput(*rec, 3, "no_such_file"), 0);
    // The unit is free again after a failed read.
    mapfix::writeRecord(*rec);
    EXPECT_EQ(readMapInput(*rec, 3, "map_gmt.inp"), 0);
}

} // namespace
