/*
 * Runs the plotting routine, or the writers beneath it, on small hand-made records and compares
 * the lines of the mechanism files with expected text. Tests built on MechanismFiles fill a
 * record, save it with writeRecord, call runGmtgraph and read the result back with mapfix::lines,
 * so the record must be saved after its last change and before the run. The n_mech__ test passes
 * plain arrays instead, and MechanismFilesScan hands a ready-sorted candidate list in memory to
 * bestMechanisms. Cases of one test share the output files, so a later run replaces an earlier
 * result.
 */
#include "MapFixture.h"
#include "TestSupport.h"
#include "result_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

using mapfix::Table;

const int kBestNode = 100;

// The title field is 70 characters wide and stands behind a leading t, hence 71. resize pads with
// blanks but also cuts, so a title over 70 characters would be compared without its tail.
std::string titleLine(const std::string &title)
{
    std::string t = "t" + title;
    t.resize(71, ' ');
    return t;
}

// "P1: 45\312,60\312, -90\312, P2:225\312,30\312, -90\312"
std::string planeText(int s1, int d1, int l1, int s2, int d2, int l2)
{
    char buf[128];
    // The doubled backslash puts a literal \312 of four characters into the text, not one octal
    // byte. The widths 3, 2 and 4 keep the columns fixed, so strike 45 and slip -90 both get one
    // leading blank.
    std::snprintf(buf, sizeof buf, "P1:%3d\\312,%2d\\312,%4d\\312, P2:%3d\\312,%2d\\312,%4d\\312", s1, d1, l1, s2, d2,
                  l2);
    return buf;
}

class MechanismFiles : public ::testing::Test {
protected:
    ravtest::TempDir dir;
    std::unique_ptr<MapInputRecord> rec = mapfix::blankRecord();

    void SetUp() override
    {
        mapfix::setNode(*rec, kBestNode, mapfix::akiRichards(45, 60, -90));
        // Variants 1 and 2 need these counts to be nonzero: variant 1 ends with an error when npsg
        // is 0, variant 2 when nph is 0.
        rec->npsg = 12;
        rec->nph = 30;
    }
};

TEST_F(MechanismFiles, EquimechHasTwoOrFourMechanismsOfTheBestAmplitudeSolution)
{
    struct Case {
        float angMin;
        int ptAxes;
        int mechanisms;
    };
    // Four mechanisms are expected when ptAxes is 0 and ang_min is below 1e-6, otherwise two. The
    // first case sits exactly on that limit, the last just under it.
    const Case cases[] = {{1e-6f, 0, 2}, {0.2f, 0, 2}, {0.0f, 1, 2}, {0.0f, 0, 4}, {9e-7f, 0, 4}};
    mapfix::setSolution(*rec, Table::Amplitude, kBestNode, 1, 0.123f, 1.234e25f);
    for (const auto &c : cases) {
        // runGmtgraph takes ang_min from the saved file, not from rec, so the record has to be
        // written again for every case.
        rec->ang_min = c.angMin;
        mapfix::writeRecord(*rec);
        const auto r = mapfix::runGmtgraph(0, 0.1f, 0, 10, c.ptAxes);
        ASSERT_EQ(r.err, 0);
        const auto lines = mapfix::lines("equimech");
        ASSERT_EQ(lines.size(), 2u + c.mechanisms) << c.angMin << " " << c.ptAxes;
        EXPECT_EQ(lines[0], titleLine("The best solutions for the SW amplitude spectra inversion"));
        // The stored moment is scaled by 1e-7: 1.234e25 becomes 1.234e18, printed with a mantissa
        // below one as .12E+19.
        EXPECT_EQ(lines[1], "tResidual=0.123  Mo=.12E+19N\\264m");
        if (c.mechanisms == 2) {
            // In the form with two mechanisms a line starts directly with the position; in the
            // form with four it starts with a blank.
            EXPECT_EQ(lines[2], "2.7 8.5 0   45   60  -90 3 0 0 P1: 45\\312,60\\312, -90\\312, P2:225\\312,30\\312, -90\\312");
            // Both horizontal components reversed: the mechanism turned by 180 degrees about the vertical.
            EXPECT_EQ(lines[3], "5.7 8.5 0  225   60  -90 3 0 0 " + planeText(225, 60, -90, 45, 30, -90));
        } else {
            // The second vector reversed turns the normal fault into a reverse fault on the same planes.
            EXPECT_EQ(lines[2], " 2.7 8.5 0   45   60  -90 3 0 0 " + planeText(45, 60, -90, 225, 30, -90));
            EXPECT_EQ(lines[3], " 5.7 8.5 0   45   60   90 3 0 0 " + planeText(45, 60, 90, 225, 30, 90));
            // The last two lines repeat the first two after a half turn about the vertical: strike
            // 45 becomes 225 and the auxiliary strike 225 becomes 45, while dip and slip stay.
            EXPECT_EQ(lines[4], " 2.7 6.5 0  225   60  -90 3 0 0 " + planeText(225, 60, -90, 45, 30, -90));
            EXPECT_EQ(lines[5], " 5.7 6.5 0  225   60   90 3 0 0 " + planeText(225, 60, 90, 45, 30, 90));
        }
    }
}

// In the amplitude table column 2 keeps the normal and reverses the slip vector, so slip -90 comes
// out as 90 on both planes and the strikes remain 45 and 225.
TEST_F(MechanismFiles, EquimechUsesTheSecondSignIndexWithReversedSlip)
{
    mapfix::setSolution(*rec, Table::Amplitude, kBestNode, 2, 0.25f, 3.0e24f);
    // 0.5 is above the 1e-6 limit, which selects the form with two mechanisms and so four lines in
    // the file.
    rec->ang_min = 0.5f;
    mapfix::writeRecord(*rec);
    ASSERT_EQ(mapfix::runGmtgraph(0, 0.1f, 0, 10, 0).err, 0);
    const auto lines = mapfix::lines("equimech");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "tResidual=0.250  Mo=.30E+18N\\264m");
    EXPECT_EQ(lines[2], "2.7 8.5 0   45   60   90 3 0 0 " + planeText(45, 60, 90, 225, 30, 90));
}

TEST_F(MechanismFiles, BestSolutionFileOfEachMechanismVariant)
{
    struct Case {
        int variant;
        int column;
        const char *file;
        const char *title;
        int strike, rake, strike2;
    };
    // Here the column picks one of four sign choices: 1 keeps the mechanism, 2 turns it by 180
    // degrees about the vertical, 3 reverses the slip, 4 does both. Column 2 therefore differs in
    // meaning from column 2 of the amplitude table.
    const Case cases[] = {
        {1, 1, "1_p_mec", "The best solution from SW amplitudes - P polarities inversion", 45, -90, 225},
        {1, 2, "1_p_mec", "The best solution from SW amplitudes - P polarities inversion", 225, -90, 45},
        {2, 3, "1_ph_mec", "The best solution from SW amplitudes - phases inversion", 45, 90, 225},
        {2, 4, "1_ph_mec", "The best solution from SW amplitudes - phases inversion", 225, 90, 45},
    };
    for (const auto &c : cases) {
        // A fresh record per case is needed because a solution left from the case before, with the
        // same residual 0.123, would compete for the best place.
        auto r = mapfix::blankRecord();
        mapfix::setNode(*r, kBestNode, mapfix::akiRichards(45, 60, -90));
        r->npsg = 12;
        r->nph = 30;
        mapfix::setSolution(*r, c.variant == 1 ? Table::Polarity : Table::Phase, kBestNode, c.column, 0.123f,
                            1.234e25f);
        mapfix::writeRecord(*r);
        ASSERT_EQ(mapfix::runGmtgraph(c.variant, 0.1f, 0, 10, 0).err, 0);
        const auto lines = mapfix::lines(c.file);
        ASSERT_EQ(lines.size(), 4u) << c.file << " " << c.column;
        EXPECT_EQ(lines[0], titleLine(c.title));
        EXPECT_EQ(lines[1], "tResidual=0.123  Mo=.12E+19N\\264m");
        // The auxiliary plane of a pure dip-slip fault dips 90 - 60 = 30 degrees the opposite way
        // with the same slip angle, which is why 30 is fixed and c.rake is used twice.
        EXPECT_EQ(lines[2], "t" + planeText(c.strike, 60, c.rake, c.strike2, 30, c.rake));
        char pos[64];
        std::snprintf(pos, sizeof pos, "4.2 7.5 0%5d%5d%5d 4 0 0", c.strike, 60, c.rake);
        EXPECT_EQ(lines[3], pos);
    }
    // The example of the file layout, literally.
    const auto lines = mapfix::lines("1_p_mec");
    // The phase cases wrote to another file, so 1_p_mec still holds the second case, column 2 with
    // strike 225.
    EXPECT_EQ(lines[2], "tP1:225\\312,60\\312, -90\\312, P2: 45\\312,30\\312, -90\\312");
}

// The lines are spelled out instead of built with planeText, so a mistake in that helper's format
// cannot slip into both sides of the comparison.
TEST_F(MechanismFiles, BestPolaritySolutionLinesAreWhatTheResultsDriverParses)
{
    mapfix::setSolution(*rec, Table::Polarity, kBestNode, 1, 0.123f, 1.234e25f);
    mapfix::writeRecord(*rec);
    ASSERT_EQ(mapfix::runGmtgraph(1, 0.1f, 0, 10, 0).err, 0);
    const auto lines = mapfix::lines("1_p_mec");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "tResidual=0.123  Mo=.12E+19N\\264m");
    EXPECT_EQ(lines[2], "tP1: 45\\312,60\\312, -90\\312, P2:225\\312,30\\312, -90\\312");
    EXPECT_EQ(lines[3], "4.2 7.5 0   45   60  -90 4 0 0");
}

TEST_F(MechanismFiles, NSolutionsCycleThroughEightPlaces)
{
    const int n = 10;
    std::vector<float> w1(3 * n), w2(3 * n), moments(n), residuals(n);
    for (int s = 0; s < n; ++s) {
        const auto dc = mapfix::akiRichards(10.0 * (s + 1), 60, -90);
        for (int i = 0; i < 3; ++i) {
            // Component i of solution s sits at i * n + s, the layout of a Fortran array with
            // leading dimension n: the second component of the third solution is at 1 * 10 + 2 =
            // 12.
            w1[i * n + s] = static_cast<float>(dc.n[i]);
            w2[i * n + s] = static_cast<float>(dc.u[i]);
        }
        // n_mech__ gets the moment already scaled: 1.234e18 prints as the same .12E+19 that
        // 1.234e25 in the record gives through runGmtgraph.
        moments[s] = 1.234e18f;
        residuals[s] = 0.1f + 0.01f * s;
    }
    // The new text is far shorter than 5000 characters, so writing over the old file without
    // emptying it would leave a tail of x and break the count of 11 lines.
    ravtest::writeFile("n_p_mec", std::string(5000, 'x') + "\n");  // an old, longer file
    int ld = n, count = n, unit = 1;
    // Text arguments follow the Fortran convention: padded with blanks, no terminating null, and
    // their lengths 12 and 70 passed at the end of the call.
    char name[12] = {'n', '_', 'p', '_', 'm', 'e', 'c', ' ', ' ', ' ', ' ', ' '};
    std::string title = "Best solutions from SW amplitudes - P polarities inversion";
    title.resize(70, ' ');
    n_mech__(w1.data(), w2.data(), moments.data(), residuals.data(), &ld, &count, &unit, name, &title[0], 12, 70);

    const auto lines = mapfix::lines("n_p_mec");
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], titleLine("Best solutions from SW amplitudes - P polarities inversion"));
    const double places[8][2] = {{2.7, 8.5}, {5.7, 8.5}, {2.7, 6.5}, {5.7, 6.5},
                                 {2.7, 4.5}, {5.7, 4.5}, {2.7, 2.5}, {5.7, 2.5}};
    for (int s = 1; s <= n; ++s) {
        const int strike = 10 * s;
        const double *xy = places[(s - 1) % 8];
        char expected[256];
        // The four percent signs leave two in the file. For s = 9 the place is (9 - 1) % 8 = 0,
        // the strike 90 and the residual 0.1 + 0.08 = 0.180.
        std::snprintf(expected, sizeof expected,
                      "%3.1f %3.1f 0%5d%5d%5d 3 0 0%3d. @~e@%%%%=%5.3f  Mo=.12E+19N\\264m P1:%3d\\312,%2d\\312,%4d\\312",
                      xy[0], xy[1], strike, 60, -90, s, 0.1 + 0.01 * (s - 1), strike, 60, -90);
        EXPECT_EQ(lines[s], expected) << "solution " << s;
    }
    EXPECT_EQ(lines[9].substr(0, 7), "2.7 8.5");
    EXPECT_EQ(lines[10].substr(0, 7), "5.7 8.5");
}

// Strike of plane 1 on each solution line of "n_p_mec".
std::vector<int> strikesOf(const std::string &file)
{
    std::vector<int> s;
    const auto lines = mapfix::lines(file);
    for (std::size_t i = 1; i < lines.size(); ++i)
        s.push_back(std::stoi(lines[i].substr(9, 5)));
    return s;
}

class MechanismFilesScan : public MechanismFiles {
protected:
    std::vector<int> node, col;

    // List positions 1..k are nodes 1..k, column 1, with ascending residuals.
    void listOf(const std::vector<mapfix::DoubleCouple> &dcs)
    {
        // Nodes and columns count from 1, so the 0 filled in past the end of the list names no
        // candidate.
        node.assign(resultgraphics::kCandidates, 0);
        col.assign(resultgraphics::kCandidates, 0);
        for (std::size_t i = 0; i < dcs.size(); ++i) {
            mapfix::setNode(*rec, static_cast<int>(i) + 1, dcs[i]);
            mapfix::setSolution(*rec, Table::Polarity, static_cast<int>(i) + 1, 1, 0.1f + 0.01f * i, 1e18f);
            node[i] = static_cast<int>(i) + 1;
            col[i] = 1;
        }
    }

    // nsolu is the number of mechanisms wanted, bound the number of list positions the scan may
    // visit. The returned names carry no null, so they are compared over their full twelve
    // characters.
    void scan(int nsolu, int bound)
    {
        char one[12], many[12];
        resultgraphics::bestMechanisms(1, rec->am0_p, rec->epsp, rec->au1z, rec->au1x, rec->au1y, rec->au2z,
                                       rec->au2x, rec->au2y, rec->angmin, node.data(), col.data(), nsolu, bound,
                                       864, resultgraphics::kCandidates, one, many, 12, 12);
        EXPECT_EQ(std::string(one, 12), "1_p_mec     ");
        EXPECT_EQ(std::string(many, 12), "n_p_mec     ");
    }
};

TEST_F(MechanismFilesScan, ScanEndsByTheSolutionLimitOrByTheNumberWanted)
{
    // A, A' (A turned by 1 degree: both axes inside the 5 degree cone), B .. F.
    listOf({mapfix::akiRichards(45, 60, -90), mapfix::akiRichards(46, 60, -90), mapfix::akiRichards(100, 60, -90),
            mapfix::akiRichards(150, 60, -90), mapfix::akiRichards(200, 60, -90),
            mapfix::akiRichards(250, 60, -90), mapfix::akiRichards(300, 60, -90)});
    struct Case {
        int nsolu, bound;
        std::vector<int> strikes;
    };
    // The second position, strike 46, is dropped as a near copy of the first. With 5 wanted and
    // bound 7 the scan stops at 250 before it reaches 300; with bound 5 it sees 45, 46, 100, 150
    // and 200 and keeps four.
    const Case cases[] = {
        {5, 7, {45, 100, 150, 200, 250}},  // scan bound = solution limit 7
        {5, 5, {45, 100, 150, 200}},       // scan bound = number wanted
        {1, 7, {45}},
        {3, 7, {45, 100, 150}},
    };
    for (const auto &c : cases) {
        scan(c.nsolu, c.bound);
        EXPECT_EQ(strikesOf("n_p_mec"), c.strikes) << c.nsolu << " " << c.bound;
    }
    // The multi-orbit routine passes its bound through.
    int nsolu = 5, nmax = 7, nnode = 864, nvar4 = resultgraphics::kCandidates;
    char one[12], many[12];
    ball2_(rec->am0_p, rec->epsp, rec->au1z, rec->au1x, rec->au1y, rec->au2z, rec->au2x, rec->au2y, &rec->angmin,
           node.data(), col.data(), &nsolu, &nmax, &nnode, &nvar4, one, many, 12, 12);
    // The last scan left three solutions in the file, so finding five shows that ball2_ wrote it
    // anew.
    EXPECT_EQ(strikesOf("n_p_mec"), (std::vector<int>{45, 100, 150, 200, 250}));
}

TEST_F(MechanismFilesScan, NoneWantedStillStoresAtMost864)
{
    // The fixed seed repeats the engine's sequence from run to run. The check counts lines and
    // does not depend on particular angles.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> s(0, 360), d(5, 85), l(-180, 180);
    std::vector<mapfix::DoubleCouple> dcs;
    for (int j = 0; j < 864; ++j)
        dcs.push_back(mapfix::akiRichards(s(gen), d(gen), l(gen)));
    listOf(dcs);
    // Every node in all four variants.
    for (int c = 1; c <= 4; ++c)
        for (int j = 1; j <= 864; ++j) {
            // The list is filled in blocks of 864 per column: node 1 of column 2 goes to index 1 *
            // 864 + 0 = 864.
            node[(c - 1) * 864 + j - 1] = j;
            col[(c - 1) * 864 + j - 1] = c;
            // This also replaces the ascending residuals that listOf put in column 1. With 0.5
            // everywhere, any order of the list is a sorted one.
            mapfix::setSolution(*rec, Table::Polarity, j, c, 0.5f, 1e18f);
        }
    // angmin governs how close two kept mechanisms may be and is a different field from ang_min,
    // which chooses the form of equimech. The small value lets enough random mechanisms count as
    // distinct to reach the cap.
    rec->angmin = 0.01f;
    // With 0 wanted, nsolu sets no limit. The list offers 4 * 864 = 3456 candidates, of which 864
    // are stored; the title makes it 865 lines.
    scan(0, resultgraphics::kCandidates);
    EXPECT_EQ(mapfix::lines("n_p_mec").size(), 865u);
}

} // namespace
