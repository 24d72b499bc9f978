// The residual tables and the map input record left by a search.
#include "SearchFixture.h"

#include "TestSupport.h"
#include <ravlin/numerics/inversion.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace searchtest;
using inversion::SearchGrid;
using inversion::SearchResults;
using inversion::SearchSettings;

namespace {

// Column stride of the record's flat tables: 0-based node j of 0-based column c is element c * kN
// + j.
constexpr int kN = MapInputRecord::kNodes;

// Splits on any white space, so the checks built on it don't depend on column widths. Blank text
// gives an empty vector, which is why callers test the size before indexing where the layout is in
// question.
std::vector<std::string> tokens(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string t;
    while (in >> t)
        out.push_back(t);
    return out;
}

// Searches every depth of the grid over the same system and writes the files.
int searchAndWrite(SearchResults &res, const SearchGrid &g, const SearchSettings &settings,
                   const inversion::EquationSystem &eqs, char *msg)
{
    // Has to come before the depth loop: it resets the tables, so a results object already used by
    // another run can be passed in again.
    inversion::beginSearch(res, g, settings);
    for (int d = 1; d <= g.nz; ++d)
        inversion::searchDepth(res, eqs, d, g, settings);
    // Hands on the writer's status: 0 when the files are written, 4 when one cannot be, with msg
    // then holding the text.
    return inversion::writeInversionResults(res, g, msg);
}

std::unique_ptr<MapInputRecord> readBack()
{
    auto rec = std::make_unique<MapInputRecord>();
    // EXPECT and not ASSERT, because ASSERT macros return without a value and so can't be used in
    // a function that returns one. After a failed read the caller still gets the record.
    EXPECT_EQ(readMapInput(*rec, 1, "map_gmt.inp"), 0);
    return rec;
}

// The second pair gives no phase, so the system counts two phases for three pairs.
std::vector<Pair> phasedPairs() { return {{5, 0, 10, 0.5f}, {0, 2, 4}, {1, 1, 1, 1.0f}}; }

// The phased pairs with every moment column excited, so that every node
// of the grid has a synthetic signal.
std::unique_ptr<inversion::EquationSystem> allColumns()
{
    auto eqs = makeSystem(phasedPairs());
    // Both indices start at 1. The square of c keeps the columns from being multiples of one
    // another: row 1 becomes -0.03, 1.08, 2.93, 5.52, 8.85. The observations from makeSystem stay
    // as they were.
    for (int r = 1; r <= eqs->nequ; ++r)
        for (int c = 1; c <= 5; ++c)
            eqs->amatr(r, c) = 0.1f * float(r) + 0.37f * float(c * c) - 0.5f;
    return eqs;
}

} // namespace

TEST(InversionResults, TablesOverAnglesAndDepths)
{
    ravtest::TempDir dir;
    auto res = std::make_unique<SearchResults>();
    SearchGrid g = oneNodeGrid();
    g.nz = 3;   // depths 10, 15, 20
    auto eqs = makeSystem(phasedPairs());
    char msg[80];
    ASSERT_EQ(searchAndWrite(*res, g, SearchSettings(), *eqs, msg), 0);

    // These tables hold one line per angle, and this grid has the single angle 0, however many
    // depths are searched.
    for (const char *name : {"epsamang", "epsphang", "epspang"}) {
        const auto lines = ravtest::readLines(name);
        ASSERT_EQ(lines.size(), 1u) << name;
        const auto t = tokens(lines[0]);
        ASSERT_EQ(t.size(), 2u) << name;
        EXPECT_EQ(t[0], "0.") << name;
    }
    // The two arrays run in parallel: entry k of the first names the file that holds entry k of
    // the second.
    const char *depthTables[] = {"epsamdpt", "epsphdpt", "epspdpt"};
    const float *depthValues[] = {res->epsamdpt, res->epsphdpt, res->epspdpt};
    for (int k = 0; k < 3; ++k) {
        const auto lines = ravtest::readLines(depthTables[k]);
        ASSERT_EQ(lines.size(), 3u) << depthTables[k];
        for (int d = 0; d < 3; ++d) {
            const auto t = tokens(lines[d]);
            ASSERT_EQ(t.size(), 2u) << lines[d];
            EXPECT_EQ(std::atof(t[0].c_str()), 10.0 + 5.0 * d) << lines[d];
            // Compares the number in the text with the float in memory to within a few units in
            // the last place, so a format with fewer digits would fail here.
            EXPECT_FLOAT_EQ(float(std::atof(t[1].c_str())), depthValues[k][d]) << lines[d];
        }
    }
    // Amplitudes and phases were fitted, polarities there were none.
    EXPECT_LT(res->epsamdpt[0], 1.0f);
    EXPECT_LT(res->epsphdpt[0], 1.0f);
    // Whole lines are compared here, which pins the spacing and the bare trailing point as well as
    // the 99 mark of a table that was never filled.
    EXPECT_EQ(ravtest::readLines("epspdpt")[2], "  20.  99.");
    EXPECT_EQ(ravtest::readLines("epspang")[0], "  0.  99.");
}

TEST(InversionResults, AnglesAreWrittenInDegrees)
{
    ravtest::TempDir dir;
    auto res = std::make_unique<SearchResults>();
    SearchGrid g = oneNodeGrid();
    g.ang_dc_0 = 0;
    // The grid takes its angles in radians, here 0, 10, 20 and 30 degrees, while the table is
    // expected in degrees.
    g.d_ang_dc = float(10 * kPi2 / 360);
    g.n_ang_dc = 4;
    // Synthetics |cos a + sin a| and |cos a - sin a| against the values of
    // a = 10 degrees: only the second angle fits.
    const double c = std::cos(10 * kPi2 / 360), s = std::sin(10 * kPi2 / 360);
    // The moment scales both synthetics alike, so only their ratio can tell the angles apart. The
    // observations are 1.158 and 0.811, ratio 0.700; the synthetics have ratio 1 at 0 degrees,
    // 0.700 at 10 and 0.466 at 20.
    auto eqs = makeSystem({{1, 0, float(c + s)}, {1, 0, float(c - s)}});
    // Rows 1 and 3 are the real parts of the two pairs. Opposite signs make the isotropic part add
    // to one and subtract from the other.
    eqs->vect_ex(1) = 1;
    eqs->vect_ex(3) = -1;
    char msg[80];
    ASSERT_EQ(searchAndWrite(*res, g, SearchSettings(), *eqs, msg), 0);
    const auto lines = ravtest::readLines("epsamang");
    ASSERT_EQ(lines.size(), 4u);
    for (int a = 0; a < 4; ++a) {
        const auto t = tokens(lines[a]);
        EXPECT_NEAR(std::atof(t[0].c_str()), 10.0 * a, 1e-4) << lines[a];
        // The misfit grows as the sine of the distance from 10 degrees, so the neighbours at 0 and
        // 20 lie near 0.17, far above this limit.
        if (a != 1) {
            EXPECT_GT(std::atof(t[1].c_str()), 0.01) << lines[a];
        }
    }
    EXPECT_LT(std::atof(tokens(lines[1])[1].c_str()), 1e-5);
    // The best angle of the run is kept in radians.
    EXPECT_NEAR(readBack()->ang_min, 10 * kPi2 / 360, 1e-6);
}

// A 3 x 5 x 4 grid still fills the whole record; the nodes outside the
// block keep the mark.
TEST(InversionResults, MapRecordOfAPartialGrid)
{
    ravtest::TempDir dir;
    auto res = std::make_unique<SearchResults>();
    SearchGrid g = fullGrid();
    g.ndip = 3;
    g.nstrik = 5;
    g.nslip = 4;
    // A node without synthetic signal would keep the mark even inside the block and break the
    // comparison with inside below, hence the system with all columns filled.
    auto eqs = allColumns();
    char msg[80];
    ASSERT_EQ(searchAndWrite(*res, g, SearchSettings(), *eqs, msg), 0);

    // The count belongs to the full record, although only 3 * 5 * 4 = 60 nodes are searched.
    EXPECT_EQ(tokens(ravtest::readFile("map_gmt.inp")).size(), 22468u);
    for (const std::string &line : ravtest::readLines("map_gmt.inp"))
        ASSERT_LT(line.size(), 80u);
    auto rec = readBack();
    for (int id = 1; id <= 6; ++id)
        for (int is = 1; is <= 12; ++is)
            for (int il = 1; il <= 12; ++il) {
                // node() counts from 1 and uses the strides of the full 6 x 12 x 12 layout, not
                // those of the smaller grid.
                const int j = node(id, is, il) - 1;
                const bool inside = id <= 3 && is <= 5 && il <= 4;
                for (int c = 0; c < 2; ++c)
                    ASSERT_EQ(rec->epsamp[c * kN + j] < 99.0f, inside) << id << " " << is << " " << il;
                // Phase residuals follow the block in all four variants. Polarity residuals stay
                // at the mark inside it too, since the settings carry no polarities.
                for (int c = 0; c < 4; ++c) {
                    ASSERT_EQ(rec->epsph[c * kN + j] < 99.0f, inside) << id << " " << is << " " << il;
                    ASSERT_EQ(rec->epsp[c * kN + j], 99.0f);
                }
            }
    EXPECT_EQ(rec->nph, 2);
    EXPECT_EQ(rec->npsg, 0);
    // The full grid steps by 15 degrees in dip and 30 in strike and slip; the record keeps the
    // smallest.
    EXPECT_EQ(rec->angmin, 15.0f);
}

TEST(InversionResults, SmallestGridStep)
{
    // Each row is the dip, strike and slip step, then the expected result. Steps count by absolute
    // value, so 10, -5, 20 gives 5, and a zero step is not skipped: 0, 5, 5 gives 0.
    const float cases[][4] = {{10, -5, 20, 5}, {-3, 3, 4, 3}, {6, 8, -2, 2}, {30, 30, 30, 30}, {0, 5, 5, 0}};
    for (const auto &c : cases) {
        SearchGrid g = oneNodeGrid();
        g.ddip = c[0];
        g.dstrik = c[1];
        g.dslip = c[2];
        EXPECT_EQ(inversion::smallestStep(g), c[3]) << c[0] << " " << c[1] << " " << c[2];
    }
    ravtest::TempDir dir;
    auto res = std::make_unique<SearchResults>();
    SearchGrid g = oneNodeGrid();
    // With one node per axis no step is ever taken, so these values matter only for the angmin
    // written to the record.
    g.ddip = 10;
    g.dstrik = -5;
    g.dslip = 20;
    auto eqs = makeSystem(phasedPairs());
    char msg[80];
    ASSERT_EQ(searchAndWrite(*res, g, SearchSettings(), *eqs, msg), 0);
    EXPECT_EQ(readBack()->angmin, 5.0f);
}

// A run without polarities after one with them: nothing of the first run
// survives in the record, which equals that of a fresh run.
TEST(InversionResults, EachRunStartsAfresh)
{
    ravtest::TempDir dir;
    auto eqs = makeSystem(phasedPairs());
    char msg[80];
    float rays[6];
    ray(90, 45, rays);
    ray(60, 200, rays + 3);
    const float signs[2] = {1.0f, -1.0f};
    SearchSettings withPolarities;
    withPolarities.polarities = {2, rays, signs};

    auto fresh = std::make_unique<SearchResults>();
    // The reference comes from a results object that has seen no other run.
    ASSERT_EQ(searchAndWrite(*fresh, oneNodeGrid(), SearchSettings(), *eqs, msg), 0);
    const std::string expected = ravtest::readFile("map_gmt.inp");

    auto res = std::make_unique<SearchResults>();
    // The full grid with polarities fills nodes and tables that the one-node run below doesn't
    // touch, so anything left over would show up in the comparison.
    ASSERT_EQ(searchAndWrite(*res, fullGrid(), withPolarities, *eqs, msg), 0);
    // Makes sure the first run really filled the polarity table; otherwise the checks for the mark
    // below would prove nothing.
    ASSERT_LT(res->epspdpt[0], 99.0f);
    EXPECT_EQ(readBack()->npsg, 2);

    ASSERT_EQ(searchAndWrite(*res, oneNodeGrid(), SearchSettings(), *eqs, msg), 0);
    // Compares the files as text, so a difference in any field or in the layout counts.
    EXPECT_EQ(ravtest::readFile("map_gmt.inp"), expected);
    auto rec = readBack();
    for (int k = 0; k < 4 * kN; ++k)
        ASSERT_EQ(rec->epsp[k], 99.0f) << k;
    EXPECT_EQ(rec->npsg, 0);
    // The first run left files of the same names in this directory, so these must have been
    // replaced too.
    for (const char *name : {"epspang", "epspdpt"})
        for (const std::string &line : ravtest::readLines(name))
            EXPECT_EQ(tokens(line)[1], "99.") << name;
}

TEST(InversionResults, UnwritableFileIsReported)
{
    // One angle table, two depth tables and the map record are blocked in turn.
    for (const char *name : {"epsamang", "epsphdpt", "epspdpt", "map_gmt.inp"}) {
        ravtest::TempDir dir;
        // A directory in the file's place can't be opened for writing, whatever the user's
        // permissions.
        ASSERT_EQ(mkdir(name, 0755), 0);
        auto res = std::make_unique<SearchResults>();
        auto eqs = makeSystem(phasedPairs());
        char msg[80];
        EXPECT_EQ(searchAndWrite(*res, oneNodeGrid(), SearchSettings(), *eqs, msg), 4) << name;
        // The message is read as 80 characters without relying on a terminating null. The prefix
        // is 18 long and the @ adds one, so 27 characters are compared for epsamang.
        EXPECT_EQ(std::string(msg, 80).substr(0, 18 + std::string(name).size() + 1),
                  std::string("Cannot write file ") + name + "@")
            << name;
        // Nothing is left open: a later run writes every file.
        ASSERT_EQ(rmdir(name), 0);
        EXPECT_EQ(searchAndWrite(*res, oneNodeGrid(), SearchSettings(), *eqs, msg), 0) << name;
        EXPECT_TRUE(ravtest::fileExists("map_gmt.inp")) << name;
    }
}
