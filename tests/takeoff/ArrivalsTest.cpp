// Arrival search pieces: the copy-out of sorted arrivals, the index sort,
// the branch selection by keyword, and the distance images at 0 degrees.
#include "TakeoffTestSupport.h"

#include "../tables/TablesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

using namespace takeofftest;

namespace {

// Fills an 8-character, blank-padded name field with no terminating null, so readers must take
// exactly 8 characters. The name may have at most 8 characters, or the copy runs past the field.
void setName(char *dest, const char *name)
{
    std::memset(dest, ' ', 8);
    std::memcpy(dest, name, std::strlen(name));
}

} // namespace

TEST(takeoff_Arrivals, NearDuplicatesOfOnePhaseAreDropped)
{
    struct Case {
        const char *name;
        const char *second;
        float gap;
        int kept;
    };
    // The pairs bracket the time limit between 0.004 and 0.006 s, and the third shows that
    // closeness alone is not enough: the phase code must match too. Floats near 100 are about
    // 0.000008 apart, so the gaps survive being added to 100.
    const Case cases[] = {
        {"same phase 0.004 s later", "P", 0.004f, 1},
        {"same phase 0.006 s later", "P", 0.006f, 2},
        {"another phase 0.004 s later", "PKiKP", 0.004f, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Three arrivals out of order: the sort index puts them in time order.
        const real tt[3] = {100.0f + c.gap, 50.0f, 100.0f};
        const real dtdd[3] = {2, 1, 3}, dtdh[3] = {-2, -1, -3}, dddp[3] = {0.2f, 0.1f, 0.3f};
        char names[3][8];
        setName(names[0], c.second);
        setName(names[1], "Pn");
        setName(names[2], "P");
        // The index is 1-based: 2, 3, 1 visits 50 s, then 100 s, then 100 s plus the gap. The
        // arrival that may be dropped therefore comes last in time although it is stored first.
        const integer index[3] = {2, 3, 1};
        real t[3], d[3], h[3], dd[3];
        char out[3][8];
        const integer n = keepArrivals(3, index, tt, dtdd, dtdh, dddp, names, t, d, h, dd, out);
        // The Pn at 50 s is kept in every case, so the count is one more than the number kept of
        // the close pair.
        ASSERT_EQ(n, c.kept + 1);
        EXPECT_EQ(t[0], 50.0f);
        EXPECT_EQ(t[1], 100.0f);
        EXPECT_EQ(d[1], 3.0f);   // the earlier of the two is kept
        EXPECT_EQ(std::string(out[1], 8), "P       ");
        if (c.kept == 2) {
            EXPECT_EQ(t[2], 100.0f + c.gap);
            EXPECT_EQ(h[2], -2.0f);
            EXPECT_EQ(std::string(out[2], 8).substr(0, std::strlen(c.second)), c.second);
        }
    }
}

TEST(takeoff_Arrivals, IndexSortOrdersLikeStdSort)
{
    std::mt19937 gen(12345);
    std::uniform_real_distribution<float> uniform(-1000.0f, 1000.0f);
    for (integer n = 1; n <= 60; ++n) {
        for (int round = 0; round < 5; ++round) {
            std::vector<real> keys(static_cast<std::size_t>(n));
            for (real &k : keys)
                k = round == 4 ? static_cast<real>(gen() % 5) : uniform(gen);   // the last round has ties
            // Filled with zeros, which are no valid 1-based index, so the sort itself has to write
            // every entry.
            std::vector<integer> index(static_cast<std::size_t>(n), 0);
            r4sort_(n, keys.data(), index.data());
            std::vector<real> sorted = keys;
            std::sort(sorted.begin(), sorted.end());
            // Sorting a copy of the index must give 1 to n, which proves that no entry is missing
            // or repeated. The key comparison alone would not notice one of two equal keys being
            // listed twice.
            std::vector<integer> perm = index;
            std::sort(perm.begin(), perm.end());
            for (integer i = 0; i < n; ++i) {
                ASSERT_EQ(perm[static_cast<std::size_t>(i)], i + 1) << "n " << n;
                // Compares key values instead of index entries, because tied keys may come out in
                // either order.
                ASSERT_EQ(keys[static_cast<std::size_t>(index[static_cast<std::size_t>(i)] - 1)],
                          sorted[static_cast<std::size_t>(i)])
                    << "n " << n;
            }
        }
    }
}

// Six segments with one or two branches each; selection by keyword, by
// generic code, and an unknown entry.
TEST(takeoff_Arrivals, BranchSelectionByKeywordAndGenericCode)
{
    const char *codes[7] = {"Pg", "Pn", "PKiKP", "pP", "S", "PKPab", "PKPdf"};
    const int segmentOf[7] = {1, 1, 2, 3, 4, 5, 5};
    brkc_.nseg = 6;
    brkc_.nbrn = 7;
    for (int b = 0; b < 7; ++b) {
        setName(pcdc_.phcd[b], codes[b]);
        // Each branch gets its own 1-based sample range: branch 0 has 1 to 9, branch 1 has 11 to
        // 19, and so on up to 61 to 69.
        tabc_.jndx[0][b] = 10 * b + 1;
        tabc_.jndx[1][b] = 10 * b + 9;
    }
    // A segment runs from the first sample of its first branch to the last sample of its last one:
    // segment 1 covers 1 to 19 and segment 5 covers 51 to 69. Zero can stand for "no branch found"
    // because sample numbers start at 1.
    for (int s = 0; s < 6; ++s) {
        int first = 0, last = 0;
        for (int b = 0; b < 7; ++b)
            if (segmentOf[b] == s + 1) {
                if (first == 0)
                    first = tabc_.jndx[0][b];
                last = tabc_.jndx[1][b];
            }
        // Segment 6 holds samples but no branch.
        brkc_.indx[0][s] = first ? first : 200;
        brkc_.indx[1][s] = first ? last : 209;
    }
    struct Case {
        const char *name;
        std::vector<std::string> entries;
        std::vector<int> selected;
        std::string output;
    };
    // By the codes above, "query" takes Pg, Pn and PKiKP, and "P+" adds pP. "PKP" reaches PKPab
    // and PKPdf in segment 5 but not PKiKP in segment 2. In the last case the unknown PcS is
    // reported and the S after it is still selected.
    const Case cases[] = {
        {"query is keyword P", {"query"}, {1, 2}, ""},
        {"keyword P+", {"P+"}, {1, 2, 3}, ""},
        {"keyword S+", {"S+"}, {4}, ""},
        {"generic code cut at ab", {"PKP"}, {5}, ""},
        {"unknown phase", {"PcS", "S"}, {4}, " Brnset:  phase PcS      not found.\n"},
    };
    const logical flags[3] = {0, 0, 1};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char list[30][8];
        for (std::size_t i = 0; i < c.entries.size(); ++i)
            setName(list[i], c.entries[i].c_str());
        integer count = static_cast<integer>(c.entries.size());
        tablestest::StdoutCapture out;
        // The segment mask is shared and is not cleared between the cases, so the expected sets
        // also require each call to drop the selection of the call before it.
        brnsetp_(count, list, flags);
        EXPECT_EQ(out.stop(), c.output);
        for (int s = 1; s <= 6; ++s)
            EXPECT_EQ(prtflc_.segmsk[s - 1] != 0,
                      std::find(c.selected.begin(), c.selected.end(), s) != c.selected.end())
                << "segment " << s;
    }
    // "all" keeps every segment selected; a selected segment without
    // branches is reported.
    for (logical &m : prtflc_.segmsk)
        m = 1;
    char all[1][8];
    setName(all[0], "all");
    integer one = 1;
    tablestest::StdoutCapture out;
    brnsetp_(one, all, flags);
    // Segment 6 spans samples 200 to 209, which no branch range touches, so it is the one
    // reported.
    EXPECT_EQ(out.stop(), " Brnset:  Segment pointer ( 6) missing?\n");
}

// At 0 degrees (and 360) the uniform sphere's only ray is the vertical one
// up from the source; more arrivals than asked for stop with a warning.
TEST(takeoff_Arrivals, VerticalRayAndArrivalLimit)
{
    {
        // The inner block ends this copy's lifetime before the ak135 copy below becomes the
        // current directory.
        TableCopy tables(UNIFORM_TABLES);
        for (float delta : {0.0f, 360.0f}) {
            SCOPED_TRACE(delta);
            integer status = 0;
            std::vector<Arrival> a = arrivals(100.0f, delta, status);
            ASSERT_EQ(status, 0);
            ASSERT_EQ(a.size(), 1u);
            // The ray climbs 100 km at 8 km/s, which takes 12.5 s. The time grows with source
            // depth, so dT/dh is positive, 0.125 s/km.
            EXPECT_NEAR(a[0].tt, 100.0 / 8.0, 1e-3);
            EXPECT_NEAR(a[0].dtdh, 1.0 / 8.0, 1e-3);
        }
    }
    TableCopy tables(AK135_TABLES);
    integer status = 0;
    ASSERT_EQ(arrivals(300.0f, 30.0f, status).size(), 2u);   // P and the core reflection
    integer st = 0;
    // The helper has already closed the tables, so they are opened again here. The depth must be
    // set before the search, since trtm_ is given only a distance.
    ttimes_on__(st);
    ASSERT_EQ(st, 0);
    real depth = 300.0f, usrc[2];
    depset_(depth, usrc, st);
    ASSERT_EQ(st, 0);
    real delta = 30.0f, tt[2], dtdd[2], dtdh[2], dddp[2];
    char names[2][8];
    // One less than the two arrivals just counted, so the search has to stop at the limit and
    // warn.
    integer max = 1, n = 0;
    tablestest::StdoutCapture out;
    trtm_(delta, max, n, tt, dtdd, dtdh, dddp, names);
    EXPECT_EQ(out.stop(), " More than 1 arrivals found.\n");
    ttimes_off__();
    EXPECT_EQ(n, 1);
}
