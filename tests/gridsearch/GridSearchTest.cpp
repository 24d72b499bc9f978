// The grid search over hand-sized equation systems: moment and residuals
// by hand, phase wrapping, polarity counting, ties, node vectors, progress.
#include "SearchFixture.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sys/stat.h>
#include <memory>
#include <sstream>
#include <string>

using namespace searchtest;
using inversion::SearchGrid;
using inversion::SearchResults;
using inversion::SearchSettings;

namespace {

constexpr int kN = MapInputRecord::kNodes;

struct Search {
    std::unique_ptr<SearchResults> res = std::make_unique<SearchResults>();
    SearchGrid grid;
    SearchSettings settings;

    explicit Search(const SearchGrid &g) : grid(g) {}
    void begin() { inversion::beginSearch(*res, grid, settings); }
    void depth(const inversion::EquationSystem &eqs, int d) { inversion::searchDepth(*res, eqs, d, grid, settings); }
    const MapInputRecord &map() const { return res->map; }
    // Residual of node j in column c (sign or variant).
    float epsamp(int j, int c) const { return map().epsamp[(c - 1) * kN + j - 1]; }
    float am0(int j, int c) const { return map().am0[(c - 1) * kN + j - 1]; }
    float epsph(int j, int v) const { return map().epsph[(v - 1) * kN + j - 1]; }
    float am0_ph(int j, int v) const { return map().am0_ph[(v - 1) * kN + j - 1]; }
    float epsp(int j, int v) const { return map().epsp[(v - 1) * kN + j - 1]; }
    float am0_p(int j, int v) const { return map().am0_p[(v - 1) * kN + j - 1]; }
};

// Three pairs with synthetic amplitudes 5, 2 and 0 against observations
// 10, 4 and 1: m0 = (10*5 + 4*2) / (25 + 4) = 2 and the misfit leaves
// only the third pair, r_amp = sqrt(1 / (100 + 16 + 1)).
std::vector<Pair> basePairs() { return {{5, 0, 10}, {0, 2, 4}, {0, 0, 1}}; }
const double kBaseRamp = 1.0 / std::sqrt(117.0);

double combined(double r, double ramp) { return 1.0 - (1.0 - r) * (1.0 - ramp); }

// |observed - synthetic| phase, taken the short way round as the search does.
double phaseTerm(double yph, double ph)
{
    double e = std::fabs(yph - ph);
    if (e > kPi)
        e -= kPi2;
    return e * e;
}

} // namespace

TEST(GridSearch, MomentAndAmplitudeResidualOfBothSigns)
{
    Search s(oneNodeGrid());
    s.begin();
    auto eqs = makeSystem(basePairs());
    s.depth(*eqs, 1);

    const int j = node(1, 1, 1);
    for (int sign = 1; sign <= 2; ++sign) {
        EXPECT_NEAR(s.epsamp(j, sign), kBaseRamp, 1e-6) << sign;
        EXPECT_NEAR(s.am0(j, sign), 2e20, 2e20 * 1e-6) << sign;
    }
    EXPECT_NEAR(s.res->epsamang[0], kBaseRamp, 1e-6);
    EXPECT_NEAR(s.res->epsamdpt[0], kBaseRamp, 1e-6);
    EXPECT_NEAR(s.res->eps0, kBaseRamp, 1e-6);
    EXPECT_FLOAT_EQ(s.map().ang_min, 0.0f);
    // Untouched nodes and the second depth of the tables keep the mark.
    EXPECT_EQ(s.epsamp(node(1, 1, 2), 1), 99.0f);
    EXPECT_EQ(s.res->epsamdpt[1], 99.0f);
    // No phases, no polarities: those tables are never written.
    EXPECT_EQ(s.epsph(j, 1), 99.0f);
    EXPECT_EQ(s.epsp(j, 1), 99.0f);
    EXPECT_EQ(s.res->epsphdpt[0], 99.0f);
    EXPECT_EQ(s.res->epspdpt[0], 99.0f);
}

TEST(GridSearch, NodeVectorsGiveTheAkiRichardsDoubleCouple)
{
    Search s(fullGrid());
    s.grid.strik0 = 10;     // strikes 10..340
    s.grid.slip0 = 180 - 5; // given slips 5..335
    s.begin();
    auto eqs = makeSystem(basePairs());
    s.depth(*eqs, 1);

    const MapInputRecord &m = s.map();
    for (int id = 1; id <= 6; ++id)
        for (int is = 1; is <= 12; ++is)
            for (int il = 1; il <= 12; ++il) {
                const int j = node(id, is, il) - 1;
                const double n[3] = {m.au1z[j], m.au1x[j], m.au1y[j]};
                const double u[3] = {m.au2z[j], m.au2x[j], m.au2y[j]};
                double ar[6];
                akiRichards(10 + 30 * (is - 1), 15 * (id - 1), 5 + 30 * (il - 1), ar);
                const int ix[6][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}};
                for (int c = 0; c < 6; ++c) {
                    const int a = ix[c][0], b = ix[c][1];
                    EXPECT_NEAR(u[a] * n[b] + u[b] * n[a], ar[c], 2e-6)
                        << "dip " << id << " strike " << is << " slip " << il << " component " << c + 1;
                }
                EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-6);
                EXPECT_NEAR(n[0] * u[0] + n[1] * u[1] + n[2] * u[2], 0.0, 1e-6);
            }
}

TEST(GridSearch, VerticalStrikeSlipNode)
{
    Search s(oneNodeGrid());
    s.begin();
    auto eqs = makeSystem(basePairs());
    s.depth(*eqs, 1);
    const MapInputRecord &m = s.map();
    EXPECT_NEAR(m.au1z[0], 0.0f, 1e-6);
    EXPECT_NEAR(m.au1x[0], 0.0f, 1e-6);
    EXPECT_NEAR(m.au1y[0], -1.0f, 1e-6);
    EXPECT_NEAR(m.au2z[0], 0.0f, 1e-6);
    EXPECT_NEAR(m.au2x[0], -1.0f, 1e-6);
    EXPECT_NEAR(m.au2y[0], 0.0f, 1e-6);
}

// Synthetic phases of the base pairs: 0 (5 + 0i), pi/2 (0 + 2i) and, for
// the vanishing third spectrum, 0; sign - adds pi to the first two.
TEST(GridSearch, PhaseResidualWrapsAroundTheCircle)
{
    struct Case {
        const char *what;
        float yph[3];
        double sum1;   // phase sum of variant 1 by hand
    };
    const float none = kNoPhase;
    const float halfPi = float(kPi / 2);
    const Case cases[] = {
        {"3.5 rad counts as (3.5 - 2pi)^2", {3.5f, none, none}, (3.5 - kPi2) * (3.5 - kPi2)},
        {"3.0 rad counts as 9", {none, halfPi + 3.0f, none}, 9.0},
        {"both", {3.5f, halfPi + 3.0f, none}, (3.5 - kPi2) * (3.5 - kPi2) + 9.0},
        {"across zero", {float(kPi2) - 0.5f, halfPi - 0.25f, none}, 0.25 + 0.0625},
        {"vanishing synthetic has phase 0", {none, none, 1.0f}, 1.0},
    };
    for (const Case &c : cases) {
        std::vector<Pair> pairs = basePairs();
        for (int p = 0; p < 3; ++p)
            pairs[p].yph = c.yph[p];
        Search s(oneNodeGrid());
        s.begin();
        auto eqs = makeSystem(pairs);
        s.depth(*eqs, 1);
        const int j = node(1, 1, 1);
        const int nph = eqs->nph;

        const double e1 = combined(std::sqrt(c.sum1 / nph) / kPi, kBaseRamp);
        // The mirror flips M12 and M13 only: a pure M23 node looks the same.
        EXPECT_NEAR(s.epsph(j, 1), e1, 1e-5) << c.what;
        EXPECT_NEAR(s.epsph(j, 2), e1, 1e-5) << c.what;
        EXPECT_NEAR(s.am0_ph(j, 1), 2e20, 2e14) << c.what;

        const double synth3[3] = {kPi, 3 * kPi / 2, 0.0};
        double sum3 = 0;
        for (int p = 0; p < 3; ++p)
            if (c.yph[p] <= kPi2)
                sum3 += phaseTerm(c.yph[p], synth3[p]);
        EXPECT_NEAR(s.epsph(j, 3), combined(std::sqrt(sum3 / nph) / kPi, kBaseRamp), 1e-5) << c.what;
        EXPECT_NEAR(s.res->epsphdpt[0], std::min(e1, double(s.epsph(j, 3))), 1e-6) << c.what;
    }
}

TEST(GridSearch, WithoutPhasesThePhaseTablesKeepTheMark)
{
    Search s(fullGrid());
    s.begin();
    auto eqs = makeSystem(basePairs());
    ASSERT_EQ(eqs->nph, 0);
    s.depth(*eqs, 1);
    for (int k = 0; k < 4 * kN; ++k)
        ASSERT_EQ(s.map().epsph[k], 99.0f) << k;
    EXPECT_EQ(s.res->epsphang[0], 99.0f);
    EXPECT_EQ(s.res->epsphdpt[0], 99.0f);
    EXPECT_LT(s.res->epsamdpt[0], 99.0f);
}

// The vertical strike-slip node predicts compression towards azimuths 45 and
// 225 and dilatation towards 135 and 315 (f = 2 x2 x3 for a horizontal ray);
// sign - reverses it; azimuth 0 lies on a nodal plane (no prediction).
TEST(GridSearch, PolarityCounting)
{
    struct Pol {
        double azimuth;
        float sign;
    };
    struct Case {
        const char *what;
        std::vector<Pol> pols;
        double rpol1, rpol3;   // wrong / used for variants 1 and 3
    };
    const Case cases[] = {
        {"observed 0.4 is no reading", {{45, -0.4f}}, 0, 0},
        {"observed -0.4 is no reading", {{45, 0.4f}}, 0, 0},
        {"observed 0.5 rounds to +1", {{45, 0.5f}}, 0, 1},
        {"observed -0.5 rounds to -1", {{45, -0.5f}}, 1, 0},
        {"one right, one wrong", {{45, 1.0f}, {45, -1.0f}}, 0.5, 0.5},
        {"two right, one wrong, one unused", {{45, 1.0f}, {225, 1.0f}, {135, 1.0f}, {0, 1.0f}}, 1.0 / 3, 2.0 / 3},
        {"prediction on the nodal plane", {{0, 1.0f}, {90, -1.0f}}, 0, 0},
    };
    for (const Case &c : cases) {
        std::vector<float> rays(3 * c.pols.size()), signs;
        for (size_t k = 0; k < c.pols.size(); ++k) {
            ray(90, c.pols[k].azimuth, &rays[3 * k]);
            signs.push_back(c.pols[k].sign);
        }
        Search s(oneNodeGrid());
        s.settings.polarities = {int(c.pols.size()), rays.data(), signs.data()};
        s.settings.polvar = 0;
        s.settings.polmin = 0.1f;
        s.begin();
        auto eqs = makeSystem(basePairs());
        s.depth(*eqs, 1);
        const int j = node(1, 1, 1);
        EXPECT_NEAR(s.epsp(j, 1), combined(c.rpol1, kBaseRamp), 1e-6) << c.what;
        EXPECT_NEAR(s.epsp(j, 2), combined(c.rpol1, kBaseRamp), 1e-6) << c.what;
        EXPECT_NEAR(s.epsp(j, 3), combined(c.rpol3, kBaseRamp), 1e-6) << c.what;
        EXPECT_NEAR(s.epsp(j, 4), combined(c.rpol3, kBaseRamp), 1e-6) << c.what;
        EXPECT_NEAR(s.am0_p(j, 3), 2e20, 2e14) << c.what;
        EXPECT_NEAR(s.res->epspdpt[0], combined(std::min(c.rpol1, c.rpol3), kBaseRamp), 1e-6) << c.what;
        EXPECT_EQ(s.map().npsg, int(c.pols.size()));
    }
}

// A dipping thrust has M13 != 0, so the mirrored variants (M12 and M13
// negated) predict other first motions: each variant is scored against
// the sign of x^T M x of its own tensor.
TEST(GridSearch, PolaritiesOfTheMirroredVariants)
{
    SearchGrid g = oneNodeGrid();
    g.dip0 = 30;
    g.slip0 = 180 - 90;
    const double rays[][2] = {{45, 90}, {45, 270}, {20, 0}, {50, 180}, {60, 45}, {30, 120}, {80, 300}};
    const int nray = 7;
    std::vector<float> rv(3 * nray), signs(nray, 1.0f);
    for (int k = 0; k < nray; ++k)
        ray(rays[k][0], rays[k][1], &rv[3 * k]);

    double m[6];
    akiRichards(0, 30, 90, m);
    ASSERT_GT(std::fabs(m[2]), 0.1);
    Search s(g);
    s.settings.polarities = {nray, rv.data(), signs.data()};
    s.settings.polmin = 0.1f;
    s.begin();
    auto eqs = makeSystem(basePairs());
    for (int r = 1; r <= eqs->nequ; ++r)
        for (int c = 1; c <= 5; ++c)
            eqs->amatr(r, c) = 0.3f * float(r) - 0.2f * float(c);
    s.depth(*eqs, 1);

    for (int v = 1; v <= 4; ++v) {
        const double sv = v <= 2 ? 1 : -1, tv = v % 2 == 1 ? 1 : -1;
        const double mv[3][3] = {{sv * m[0], sv * tv * m[1], sv * tv * m[2]},
                                 {sv * tv * m[1], sv * m[3], sv * m[4]},
                                 {sv * tv * m[2], sv * m[4], sv * m[5]}};
        int used = 0, wrong = 0;
        for (int k = 0; k < nray; ++k) {
            const float *x = &rv[3 * k];
            double f = 0;
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    f += x[a] * mv[a][b] * x[b];
            ASSERT_GT(std::fabs(f), 0.11) << "ray " << k;
            ++used;
            wrong += f < 0;
        }
        const double ramp = s.epsamp(1, v <= 2 ? 1 : 2);
        EXPECT_NEAR(s.epsp(1, v), combined(double(wrong) / used, ramp), 1e-6) << "variant " << v;
    }
    EXPECT_NE(s.epsp(1, 1), s.epsp(1, 2));
}

// A second depth with every observation doubled fits equally well with
// twice the moment: the first depth's moments stay.  A third depth that
// fits better replaces them.
TEST(GridSearch, EqualResidualsKeepTheFirst)
{
    Search s(oneNodeGrid());
    s.grid.nz = 3;
    float rays[3];
    ray(90, 45, rays);
    const float sign = 1.0f;
    s.settings.polarities = {1, rays, &sign};
    s.begin();
    std::vector<Pair> pairs = basePairs();
    pairs[0].yph = 3.5f;
    auto first = makeSystem(pairs);
    for (Pair &p : pairs)
        p.y *= 2;
    auto second = makeSystem(pairs);
    pairs = {{5, 0, 15, 0.0f}, {0, 2, 6}, {0, 0, 0}};
    auto third = makeSystem(pairs);

    const int j = node(1, 1, 1);
    s.depth(*first, 1);
    s.depth(*second, 2);
    EXPECT_NEAR(s.am0(j, 1), 2e20, 2e14);
    EXPECT_NEAR(s.am0(j, 2), 2e20, 2e14);
    EXPECT_NEAR(s.am0_ph(j, 1), 2e20, 2e14);
    EXPECT_NEAR(s.am0_p(j, 1), 2e20, 2e14);
    EXPECT_EQ(s.res->epsamdpt[0], s.res->epsamdpt[1]);

    s.depth(*third, 3);
    EXPECT_NEAR(s.epsamp(j, 1), 0.0, 1e-6);
    EXPECT_NEAR(s.am0(j, 1), 3e20, 3e14);
    EXPECT_NEAR(s.am0_ph(j, 1), 3e20, 3e14);
    EXPECT_NEAR(s.am0_p(j, 1), 3e20, 3e14);
    EXPECT_NEAR(s.res->epsamdpt[0], kBaseRamp, 1e-6);
    EXPECT_NEAR(s.res->epsamdpt[2], 0.0, 1e-6);
}

TEST(GridSearch, NothingIsKeptForADepthWithoutSignal)
{
    struct Case {
        const char *what;
        std::vector<Pair> pairs;
    };
    const Case cases[] = {
        {"no equations", {}},
        {"all observations zero", {{5, 0, 0}, {0, 2, 0}}},
        {"no synthetic signal", {{0, 0, 1}, {0, 0, 2}}},
    };
    for (const Case &c : cases) {
        Search s(fullGrid());
        s.begin();
        auto eqs = makeSystem(c.pairs);
        s.depth(*eqs, 1);
        for (int k = 0; k < 2 * kN; ++k)
            ASSERT_EQ(s.map().epsamp[k], 99.0f) << c.what << " " << k;
        EXPECT_EQ(s.res->epsamdpt[0], 99.0f) << c.what;
        EXPECT_EQ(s.res->eps0, 99.0f) << c.what;
        EXPECT_EQ(s.map().ang_min, 99.0f) << c.what;
        EXPECT_EQ(s.res->nvar, 864) << c.what;
    }
}

// A horizontal fault plane (dip 0) has no horizontal tensor part, hence no
// horizontal axes: a P/T constraint skips it, the plain search does not.
TEST(GridSearch, DipZeroNodeUnderAConstraint)
{
    SearchGrid g = oneNodeGrid();
    g.dip0 = 0;
    g.slip0 = 180 - 90;
    for (int axes : {0, -1, 1}) {
        Search s(g);
        s.settings.pt = {axes, 0.0f, 180.0f, 0.0f};
        s.begin();
        auto eqs = makeSystem(basePairs(), 2);   // M13 column
        s.depth(*eqs, 1);
        if (axes == 0)
            EXPECT_LT(s.epsamp(1, 1), 99.0f);
        else
            EXPECT_EQ(s.epsamp(1, 1), 99.0f) << axes;
        EXPECT_EQ(s.res->nvar, 1);
    }
}

namespace {

struct ProgressRun {
    std::string out;
    int clears = 0;
    int nvar = 0;
    int kvar = 0;
};

// What the "clear" of the test writes: a terminal's home and erase.
const char kClearBytes[] = "\033[H\033[2J";

// The search of the grid over the given number of depths, its standard
// output a file or, with terminal set, a terminal.
ProgressRun runProgress(const SearchGrid &g, int depths, bool terminal)
{
    ravtest::TempDir dir;
    ravtest::ScopedEnv log("STUB_LOG", dir.file("stub.log"));
    // A "clear" first on PATH that notes each start and writes kClearBytes.
    ravtest::makeDirs(dir.file("bin"));
    ravtest::writeFile(dir.file("bin/clear"),
                       "#!/bin/sh\necho clear >> \"$STUB_LOG\"\nprintf '\\033[H\\033[2J'\n");
    chmod(dir.file("bin/clear").c_str(), 0755);
    const char *path = std::getenv("PATH");
    ravtest::ScopedEnv searchPath("PATH", dir.file("bin") + ":" + (path ? path : ""));
    SearchResults *res = new SearchResults;
    SearchSettings settings;
    inversion::beginSearch(*res, g, settings);
    auto eqs = makeSystem(basePairs());
    StdoutCapture cap(terminal);
    for (int d = 1; d <= depths; ++d)
        inversion::searchDepth(*res, *eqs, d, g, settings);
    ProgressRun run;
    run.out = cap.stop();
    if (ravtest::fileExists(dir.file("stub.log")))
        for (const std::string &l : ravtest::readLines(dir.file("stub.log")))
            run.clears += l == "clear";
    run.nvar = res->nvar;
    run.kvar = res->kvar;
    delete res;
    return run;
}

} // namespace

TEST(GridSearch, ProgressEveryHundredNodes)
{
    // "clear" runs once; what it wrote comes before every line on a
    // terminal, and never into a file.
    for (const bool terminal : {true, false}) {
        SCOPED_TRACE(terminal ? "terminal" : "file");
        const ProgressRun run = runProgress(fullGrid(), 1, terminal);
        std::string expected;
        for (int k = 1; k <= 801; k += 100) {
            char line[64];
            std::snprintf(line, sizeof line, "%7d     variant of    %7d\n", k, 864);
            expected += (terminal ? kClearBytes : "") + std::string(line);
        }
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.clears, 1);
        EXPECT_EQ(run.nvar, 864);
    }
}

// An isotropic angle (cos alpha below 1e-6) is searched at the first depth
// and the first dip only; the skipped parts advance the counters in jumps.
TEST(GridSearch, IsotropicAngleIsSearchedOnce)
{
    SearchGrid g = fullGrid();
    g.ndip = 2;                        // 288 nodes per depth
    g.ang_dc_0 = float(kPi2 / 4);      // 90 degrees
    g.nz = 2;
    const ProgressRun run = runProgress(g, 2, true);
    // Depth 1: dip 1 evaluated (nodes 1..144: lines at 1 and 101), dip 2
    // jumps by 144 (kvar 201 -> 401); depth 2 jumps by 288 (kvar -> 701).
    EXPECT_EQ(run.out, std::string(kClearBytes) + "      1     variant of        576\n" + kClearBytes +
                           "    101     variant of        576\n");
    EXPECT_EQ(run.clears, 1);
    EXPECT_EQ(run.nvar, 576);
    EXPECT_EQ(run.kvar, 701);
}
