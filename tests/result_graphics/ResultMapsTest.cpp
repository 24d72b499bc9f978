/*
 * Checks the palette writer on its own and then whole runs of the plotting routine: the map
 * points, the command lines handed back, the error messages and the copied depth curve.
 * ResultMapsFlow supplies a record with one solution in each of three tables; a test changes it or
 * builds its own, saves it with writeRecord, calls runGmtgraph and reads the written files by
 * relative name. Variants 0 and 5 work on the amplitude solutions, 1 on the polarity and 2 on the
 * phase solutions. Cases within a test share one directory, so some of them delete old output
 * before the run.
 */
#include "MapFixture.h"
#include "TestSupport.h"
#include "result_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

namespace {

using mapfix::Table;

std::string blank90() { return std::string(90, ' '); }

// Text fields come back with a fixed width, 70 for titles, 80 for messages and 90 for command
// lines, so expected text is filled with blanks before comparing. A longer text would be cut to n.
std::string padded(const std::string &s, std::size_t n)
{
    std::string t = s;
    t.resize(n, ' ');
    return t;
}

// Collects names only, so comparing two of these sets shows files that were added or removed but
// not changed contents. The set sorts them, which makes the directory's own order irrelevant.
std::set<std::string> filesHere()
{
    std::set<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator("."))
        names.insert(e.path().filename().string());
    return names;
}

// Longitudes are compared around the circle: 180 and -180 differ by 360, which fmod turns into 0,
// and 359 against 0 gives min(359, 1) = 1.
double lonDiff(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// want.value is ignored; the expected residual comes in as the third argument, so one point can
// serve several solutions.
void expectPoint(const mapfix::MapPoint &got, const mapfix::MapPoint &want, double value)
{
    EXPECT_NEAR(got.lat, want.lat, 1e-3);
    // Near the vertical the longitude is badly determined, so it is not compared for points below
    // -89.9 degrees.
    if (want.lat > -89.9) {
        EXPECT_LT(lonDiff(got.lon, want.lon), 1e-3) << got.lon << " vs " << want.lon;
    }
    EXPECT_NEAR(got.value, value, 1e-6);
}

// The same direction with both horizontal components reversed.
std::array<double, 3> mirrored(std::array<double, 3> v)
{
    // The components are down, north and east. Changing the last two is a half turn about the
    // vertical: azimuth 135 becomes 315 and the plunge stays.
    v[1] = -v[1];
    v[2] = -v[2];
    return v;
}

// ------------------------------------------------------------- palette

TEST(ResultMaps, PaletteStartsAtTheCutResidualInStepsOfARoundedTenthOfTheRange)
{
    ravtest::TempDir dir;
    struct Case {
        float resmin, range;
        int colour;
        double first, step;
        std::vector<std::pair<int, std::string>> lines;  // line number, text
    };
    // The start is cut to two decimals, not rounded, so 0.437 gives 0.43. The step is a tenth of
    // the range rounded to two decimals: 0.1 gives 0.01, 0.05 gives 0.005 and so 0.01, 0.3 gives
    // 0.03. colour 0 selects the coloured scale and 1 the grey one.
    const Case cases[] = {
        {0.437f, 0.1f, 0, 0.43, 0.01,
         {{1, " 0.43   255     0   255    0.44   255   100   100"},
          {6, " 0.48   255   255   150    0.49   150   255   150"},
          {11, " 0.53   230   255   255    0.54   230   255   255"}}},
        {0.437f, 0.05f, 0, 0.43, 0.01, {{2, " 0.44   255   100   100    0.45   255   150   150"}}},
        {0.2f, 0.3f, 1, 0.2, 0.03,
         {{1, " 0.20     0     0     0    0.23    25    25    25"},
          {11, " 0.50   240   240   240    0.53   255   255   255"}}},
    };
    for (const auto &c : cases) {
        // The name is padded with blanks and has no terminating null; its length 12 goes in as the
        // last argument. The blanks must not become part of the file name p.cpt.
        char name[12] = {'p', '.', 'c', 'p', 't', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        int unit = 1, colour = c.colour;
        float resmin = c.resmin, range = c.range;
        cpt_(name, &unit, &resmin, &range, &colour, 12);
        const auto lines = ravtest::readLines("p.cpt");
        ASSERT_EQ(lines.size(), 11u);
        for (int i = 0; i < 11; ++i) {
            double low = 0, high = 0;
            // The three colour values are read but not stored, and sscanf does not count them, so
            // 2 means that both interval ends were found.
            ASSERT_EQ(std::sscanf(lines[i].c_str(), "%lf %*d %*d %*d %lf", &low, &high), 2) << lines[i];
            // The upper end of one line is the lower end of the next. Eleven steps reach one step
            // past the range: from 0.20 with step 0.03 the last line runs from 0.50 to 0.53.
            EXPECT_NEAR(low, c.first + c.step * i, 1e-9);
            EXPECT_NEAR(high, c.first + c.step * (i + 1), 1e-9);
        }
        for (const auto &l : c.lines)
            EXPECT_EQ(lines[l.first - 1], l.second);
    }
}

// ------------------------------------------------------------- maps

class ResultMapsFlow : public ::testing::Test {
protected:
    ravtest::TempDir dir;
    std::unique_ptr<MapInputRecord> rec = mapfix::blankRecord();
    mapfix::DoubleCouple normalFault = mapfix::akiRichards(45, 60, -90);

    // Each of the three tables gets a solution at node 100, so variants 0, 1 and 2 all find
    // something to plot. The counts must be nonzero for variants 1 and 2.
    void SetUp() override
    {
        mapfix::setNode(*rec, 100, normalFault);
        mapfix::setSolution(*rec, Table::Amplitude, 100, 1, 0.123f, 1.234e25f);
        mapfix::setSolution(*rec, Table::Polarity, 100, 1, 0.2f, 1e25f);
        mapfix::setSolution(*rec, Table::Phase, 100, 1, 0.3f, 1e25f);
        rec->npsg = 10;
        rec->nph = 40;
    }
};

TEST_F(ResultMapsFlow, AmplitudeMapsOneOrTwo)
{
    struct Case {
        float angMin;
        int ptAxes;
        int maps;
    };
    // A second map needs ptAxes set or ang_min above 1e-6. At exactly 1e-6 there is still one map,
    // although equimech already switches to two mechanisms at that value.
    const Case cases[] = {{0.0f, 0, 1}, {1e-6f, 0, 1}, {0.2f, 0, 2}, {0.0f, 1, 2}};
    // Normal fault 45/60/-90: T plunges 15 degrees towards 135, P 75 degrees towards 315.
    const mapfix::MapPoint t{-15, 135, 0}, tm{-15, -45, 0}, p{-75, -45, 0}, pm{-75, 135, 0};
    for (const auto &c : cases) {
        // A compression map left by an earlier case would defeat the check that a run with one map
        // writes none.
        std::filesystem::remove("am__co.map");
        rec->ang_min = c.angMin;
        mapfix::writeRecord(*rec);
        const auto r = mapfix::runGmtgraph(0, 0.1f, 0, 10, c.ptAxes);
        ASSERT_EQ(r.err, 0);
        const auto te = mapfix::lines("am__te.map");
        ASSERT_GE(te.size(), 2u);
        EXPECT_EQ(te[1], "tMinimal residual 0.123");
        const auto tp = mapfix::mapPoints("am__te.map");
        // An amplitude solution gives two points, the axis itself and its half turn about the
        // vertical.
        ASSERT_EQ(tp.size(), 2u);
        expectPoint(tp[0], t, 0.123);
        expectPoint(tp[1], tm, 0.123);
        if (c.maps == 1) {
            EXPECT_EQ(te[0], padded("tSW amplitude spectra residual map for main stress axes", 70));
            // Title, minimal residual and two points. With two maps a heading for the tension axis
            // follows the residual line.
            EXPECT_EQ(te.size(), 4u);
            EXPECT_FALSE(ravtest::fileExists("am__co.map"));
            EXPECT_EQ(r.s[0], padded("maps.com am__ax.cpt   ../RESULTS/MAPS.PS/am_map.ps am__te.map   &@", 90));
        } else {
            EXPECT_EQ(te[0], padded("tSW amplitude spectra residual maps for main stress axes", 70));
            EXPECT_EQ(te[2], "tMain tension axis");
            const auto co = mapfix::lines("am__co.map");
            // The compression map carries its heading and two points but no title or residual
            // line; those stand in the tension map.
            ASSERT_EQ(co.size(), 3u);
            EXPECT_EQ(co[0], "tMain compression axis");
            const auto cp = mapfix::mapPoints("am__co.map");
            expectPoint(cp[0], p, 0.123);
            expectPoint(cp[1], pm, 0.123);
            EXPECT_EQ(r.s[0], padded("maps.com am__ax.cpt   ../RESULTS/MAPS.PS/am_map.ps am__te.map   am__co.map   &@",
                                     90));
        }
        EXPECT_EQ(r.s[1], padded("mech.com equimech     ../RESULTS/MECHA.PS/equi_mech.ps &@", 90));
        // The amplitude variant fills two of the four command lines; the others must come back
        // blank, not with old contents.
        EXPECT_EQ(r.s[2], blank90());
        EXPECT_EQ(r.s[3], blank90());
        EXPECT_EQ(ravtest::readLines("am__ax.cpt").size(), 11u);
    }
}

TEST_F(ResultMapsFlow, SolutionCloseToAKeptAxisIsLeftOffThatMapOnly)
{
    // The same tension axis, the compression axis turned by 40 degrees about it.
    const auto tAxis = mapfix::tensionAxis(normalFault);
    // Turning about the tension axis leaves that axis where it was, so node 200 repeats T within
    // the kept cone while its P axis is 40 degrees away.
    const auto turned = mapfix::rotated(normalFault, tAxis, 40);
    mapfix::setNode(*rec, 200, turned);
    // The residual 0.15 lies within 0.123 + 0.1 = 0.223, so the node can reach the maps; the 0.5
    // given to node 300 below cannot.
    mapfix::setSolution(*rec, Table::Amplitude, 200, 1, 0.15f, 1e25f);
    // Far outside the residual range: on no map.
    mapfix::setNode(*rec, 300, mapfix::akiRichards(100, 30, 20));
    mapfix::setSolution(*rec, Table::Amplitude, 300, 1, 0.5f, 1e25f);
    mapfix::writeRecord(*rec);
    ASSERT_EQ(mapfix::runGmtgraph(0, 0.1f, 0, 10, 1).err, 0);

    EXPECT_EQ(mapfix::mapPoints("am__te.map").size(), 2u);
    const auto cp = mapfix::mapPoints("am__co.map");
    // Points follow ascending residual: the pair of node 100 with 0.123 comes first, then the pair
    // of node 200.
    ASSERT_EQ(cp.size(), 4u);
    const auto p2 = mapfix::compressionAxis(turned);
    expectPoint(cp[2], mapfix::lowerPoint(p2), 0.15);
    expectPoint(cp[3], mapfix::lowerPoint(mirrored(p2)), 0.15);
}

TEST_F(ResultMapsFlow, PolarityMapsCompareAxesAsLines)
{
    // A: T east, P north; B: T west (the same line as A's T), P vertical.
    auto r = mapfix::blankRecord();
    r->npsg = 5;
    // fromAxes takes the tension axis first and the compression axis second, both as down, north,
    // east.
    mapfix::setNode(*r, 1, mapfix::fromAxes({0, 0, 1}, {0, 1, 0}));
    mapfix::setNode(*r, 2, mapfix::fromAxes({0, 0, -1}, {1, 0, 0}));
    mapfix::setSolution(*r, Table::Polarity, 1, 1, 0.2f, 1e25f);
    mapfix::setSolution(*r, Table::Polarity, 2, 1, 0.25f, 1e25f);
    mapfix::writeRecord(*r);
    const auto g = mapfix::runGmtgraph(1, 0.1f, 0, 10, 0);
    ASSERT_EQ(g.err, 0);
    const auto te = mapfix::lines("am_po_te.map");
    ASSERT_GE(te.size(), 3u);
    EXPECT_EQ(te[0], padded("tSW amplitudes - P polarities residual maps for main stress axes", 70));
    EXPECT_EQ(te[1], "tMinimal residual 0.200");
    EXPECT_EQ(te[2], "tMain tension axis");
    EXPECT_EQ(mapfix::lines("am_po_co.map")[0], "tMain compression axis");
    const auto tp = mapfix::mapPoints("am_po_te.map");
    // Polarity solutions give one point, without the half turn added for amplitudes. B's T axis is
    // opposite to A's and so the same line, which leaves one point on this map.
    ASSERT_EQ(tp.size(), 1u);
    expectPoint(tp[0], {0, 90, 0}, 0.2);
    const auto cp = mapfix::mapPoints("am_po_co.map");
    ASSERT_EQ(cp.size(), 2u);
    expectPoint(cp[0], {0, 0, 0}, 0.2);
    // A vertical axis: the sine of the latitude is held to 0.999999.
    expectPoint(cp[1], {-std::asin(0.999999) * 180 / M_PI, 0, 0}, 0.25);
    // The solution limit is 2: both distinct solutions reach "n_p_mec".
    EXPECT_EQ(mapfix::lines("n_p_mec").size(), 3u);
}

TEST_F(ResultMapsFlow, AxesPointingUpAreTurnedDownAndHorizontalOnesKeptAsTheyAre)
{
    struct Case {
        std::array<double, 3> t;  // down, north, east
        mapfix::MapPoint first, second;
    };
    // east completes a unit vector: 0.3 squared plus 0.91 is 1.
    const double up = -0.3, east = std::sqrt(1 - 0.09);
    const double lat = -std::asin(0.3) * 180 / M_PI;
    // The first axis has down = -0.3 and points up to the east. Turned over, it points down to the
    // west, latitude -17.46 and longitude -90, and its half turn lands at 90. The horizontal axis
    // is not turned, so its points come in the opposite order.
    const Case cases[] = {
        {{up, 0, east}, {lat, -90, 0}, {lat, 90, 0}},  // h3 = 0.3: negated
        {{0, 0, 1}, {0, 90, 0}, {0, -90, 0}},          // h3 = 0: kept
    };
    for (const auto &c : cases) {
        auto r = mapfix::blankRecord();
        // The north-pointing P axis is perpendicular to both tension axes of the table, as the
        // axes of a double couple must be.
        mapfix::setNode(*r, 5, mapfix::fromAxes(c.t, {0, 1, 0}));
        mapfix::setSolution(*r, Table::Amplitude, 5, 1, 0.4f, 1e25f);
        mapfix::writeRecord(*r);
        ASSERT_EQ(mapfix::runGmtgraph(0, 0.1f, 0, 10, 0).err, 0);
        const auto tp = mapfix::mapPoints("am__te.map");
        ASSERT_EQ(tp.size(), 2u);
        expectPoint(tp[0], c.first, 0.4);
        expectPoint(tp[1], c.second, 0.4);
    }
}

// ------------------------------------------------------------- flow

TEST_F(ResultMapsFlow, CommandLinesOfEachVariant)
{
    rec->ang_min = 0.5f;
    mapfix::writeRecord(*rec);
    struct Case {
        int variant, nbest, nbestBack;
        std::array<std::string, 4> s;
        const char *curve;
    };
    // Variant 5 uses the amplitude files and leaves nbest at 2000. Variants 1 and 2 hand it back
    // limited to 864, while a smaller value such as 3 is kept. The last case checks that value
    // alone and therefore has no command lines.
    const Case cases[] = {
        {5, 2000, 2000,
         {"maps.com am__ax.cpt   ../RESULTS/MAPS.PS/am_map.ps am__te.map   am__co.map   &@",
          "mech.com equimech     ../RESULTS/MECHA.PS/equi_mech.ps &@", "", ""},
         "epsamdpt"},
        {1, 2000, 864,
         {"maps.com am_po_ax.cpt ../RESULTS/MAPS.PS/am_po_map.ps am_po_te.map am_po_co.map &@",
          "mech.com 1_p_mec      ../RESULTS/MECHA.PS/am_po_1_sol.ps & ",
          "fmech_pol.com pol_proj ../RESULTS/MECHA.PS/sol_1_pol.ps 1_p_mec &@",
          "mech.com n_p_mec      ../RESULTS/MECHA.PS/am_po_n_sol.ps &@"},
         "epspdpt"},
        {2, 2000, 864,
         {"maps.com am_ph_ax.cpt ../RESULTS/MAPS.PS/am_ph_map.ps am_ph_te.map am_ph_co.map &@",
          "mech.com 1_ph_mec     ../RESULTS/MECHA.PS/am_ph_1_sol.ps &@",
          "mech.com n_ph_mec     ../RESULTS/MECHA.PS/am_ph_n_sol.ps &@", ""},
         "epsphdpt"},
        {2, 3, 3, {}, "epsphdpt"},
    };
    for (const auto &c : cases) {
        ravtest::writeFile(c.curve, std::string(" 10. .25\n 20. .5\n"));
        // With the old copy gone, eps_dpt can hold the expected lines only if this run wrote it.
        std::filesystem::remove("eps_dpt");
        // The last argument carries an old command text. Since all four returned lines are
        // compared over their full 90 characters, none of it may remain.
        const auto r = mapfix::runGmtgraph(c.variant, 0.1f, 0, c.nbest, 0, "ch.com n_p_mec old &@");
        ASSERT_EQ(r.err, 0);
        EXPECT_EQ(r.nbest, c.nbestBack);
        if (c.s[0].empty())
            continue;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r.s[i], padded(c.s[i], 90)) << "variant " << c.variant << " line " << i + 1;
        // The pairs are copied as text: .25 stays .25 instead of becoming 0.25, and two blanks go
        // before each item.
        EXPECT_EQ(ravtest::readLines("eps_dpt"), (std::vector<std::string>{"  10.  .25", "  20.  .5"}));
    }
}

TEST_F(ResultMapsFlow, MissingDataEndsWithAMessageAndNothingWritten)
{
    struct Case {
        const char *what;
        int variant;
        const char *message;
    };
    // The text in what is more than a label: the code below compares it to decide which input is
    // left out or damaged, so both places must change together.
    const Case cases[] = {
        {"no polarities", 1, "There is no any P-wave polarity information in data@"},
        {"no phases", 2, "There is no any reference on the phase information in data@"},
        {"no record", 0, "Cannot read map_gmt.inp@"},
        {"cut record", 1, "Cannot read map_gmt.inp@"},
        {"nothing in range", 0, "No solution within the residual range@"},
        {"nothing in range", 2, "No solution within the residual range@"},
    };
    for (const auto &c : cases) {
        // filesHere returns a finished set, so deleting does not disturb a directory scan in
        // progress. Without this step a record from the case before would still be there for the
        // no record case.
        for (const auto &f : filesHere())
            std::filesystem::remove(f);
        const std::string what = c.what;
        auto r = mapfix::blankRecord();
        // A count of 3 lets the other cases get past the polarity and phase checks, so that they
        // end for the reason they are named after.
        r->npsg = what == "no polarities" ? 0 : 3;
        r->nph = what == "no phases" ? 0 : 3;
        if (what != "nothing in range")
            for (int cc = 1; cc <= 4; ++cc) {
                mapfix::setSolution(*r, Table::Polarity, 7, cc, 0.2f, 1e25f);
                mapfix::setSolution(*r, Table::Phase, 7, cc, 0.2f, 1e25f);
            }
        if (what != "no record")
            mapfix::writeRecord(*r);
        if (what == "cut record") {
            const std::string text = ravtest::readFile("map_gmt.inp");
            // Half of the text leaves a file that can be opened but ends too early; it must give
            // the same message as a missing file.
            ravtest::writeFile("map_gmt.inp", text.substr(0, text.size() / 2));
        }
        // Curves exist for every variant, so a copy to eps_dpt would be possible and would show up
        // as a new file name.
        ravtest::writeFile("epsamdpt", " 10. .25\n");
        ravtest::writeFile("epspdpt", " 10. .25\n");
        ravtest::writeFile("epsphdpt", " 10. .25\n");
        // The snapshot is taken after the inputs are in place, so any difference later comes from
        // the run.
        const auto before = filesHere();
        const auto g = mapfix::runGmtgraph(c.variant, 0.1f, 0, 2000, 1,
                                           "ch.com n_p_mec ../RESULTS/MECHA.PS/am_po_n_sol.ps &@");
        EXPECT_EQ(g.err, 1) << what;
        EXPECT_EQ(g.msg, padded(c.message, 80)) << what;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(g.s[i], blank90()) << what;
        EXPECT_EQ(filesHere(), before) << what;
    }
}

TEST_F(ResultMapsFlow, DepthCurveCopyStopsAfter1000PairsAndIsEmptyWithoutACurve)
{
    mapfix::writeRecord(*rec);
    std::string curve;
    // 1200 pairs exceed the limit of 1000 by 200, so the copy must end with pair 1000.
    for (int i = 1; i <= 1200; ++i)
        curve += " " + std::to_string(i) + ". .5\n";
    ravtest::writeFile("epsamdpt", curve);
    ASSERT_EQ(mapfix::runGmtgraph(0, 0.1f, 0, 10, 0).err, 0);
    const auto copy = ravtest::readLines("eps_dpt");
    ASSERT_EQ(copy.size(), 1000u);
    EXPECT_EQ(copy.front(), "  1.  .5");
    EXPECT_EQ(copy.back(), "  1000.  .5");

    // eps_dpt still holds 1000 lines from the first run. A missing curve is not an error, but the
    // old copy must be replaced by an empty file.
    std::filesystem::remove("epsamdpt");
    ASSERT_EQ(mapfix::runGmtgraph(0, 0.1f, 0, 10, 0).err, 0);
    EXPECT_TRUE(ravtest::fileExists("eps_dpt"));
    EXPECT_EQ(ravtest::readFile("eps_dpt"), "");
}

} // namespace
