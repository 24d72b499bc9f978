// Excitation equations of one source depth.
#include "excitation.h"
#include <ravlin/numerics/green.h>
#include <ravlin/numerics/structure_pass.h>
#include "pass_count.h"

#include "TorvixFixture.h"

#include "TestSupport.h"

#include <f2cio/f2cio.h>
#include "AkiRichards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <memory>

using namespace inversion;

namespace {

using cf = std::complex<float>;
using cd = std::complex<double>;
// Double precision, so the expected angles and distances are rounded to float only where they are
// stored or compared.
constexpr double kPi = 3.14159265358979323846;

// Three crustal layers over a half-space.
void crust(Structure &s, float c1)
{
    // Each row fills d1, a1, b1 and rho1 in that order. The zero thickness in the last row stands
    // for the half-space.
    const float L[4][4] = {{10, 5.5f, 3.2f, 2.6f}, {20, 6.5f, 3.7f, 2.9f}, {15, 7.2f, 4.0f, 3.1f}, {0, 8.1f, 4.6f, 3.35f}};
    s.mmax1 = 4;
    s.ndiv1 = 2;
    for (int i = 0; i < 4; ++i) {
        s.d1[i] = L[i][0];
        s.a1[i] = L[i][1];
        s.b1[i] = L[i][2];
        s.rho1[i] = L[i][3];
    }
    s.fact1 = 4.0f;
    // Start velocity for the root search. It has to stay below the b1 values of the layers: 2.6
    // works here, while the error tests use 6.0, above even the 4.6 of the half-space, to make the
    // search fail.
    s.c11 = c1;
    s.dc1 = 0.01f;
}

// An input of nstations stations on structure 1 with one mode of each wave
// type inside the source windows, all frequencies observed with spectrum
// (1 + 0.1 j) + i (0.5 + 0.2 iw) and path-average velocity 4.
struct Scene {
    std::unique_ptr<InversionInput> in{new InversionInput()};
    std::unique_ptr<EquationSystem> eqs{new EquationSystem()};
    BuildError err;
    BuildStats stats;
    ravtest::TempDir dir;

    Scene(int nstations, int iwmax = 3, float wmax = 0.15f, float dw = 0.02f)
    {
        InversionInput &d = *in;
        d.kstr = 2;
        d.iwmax = iwmax;
        d.wmax = wmax;
        d.dw = dw;
        for (int w = 0; w < kWaves; ++w) {
            d.mode0[w] = 1;
            for (int m = 0; m < kMaxModes; ++m) {
                // The window limits lie half a step outside the frequency grid, so rounding can't
                // drop an end point. With the defaults the grid is 0.15, 0.13, 0.11 and the window
                // runs from 0.16 down to 0.10.
                d.wmxsor[w][m] = wmax + dw / 2;
                d.wmnsor[w][m] = wmax - dw * (iwmax - 0.5f);
            }
        }
        crust(d.str[0], 2.6f);
        crust(d.str[1], 2.6f);
        d.str[1].b1[0] = 3.3f;   // a station structure that differs from the source region
        d.str[1].c11 = 0.81f * 3.3f;
        d.krec = nstations;
        for (int j = 0; j < nstations; ++j) {
            d.dist[j] = 2000.0f + 150.0f * j;
            d.fi[j] = 0.3f + 0.1f * j;
            // All stations start on the source structure, where the source's modal values can be
            // reused. A test that wants a separate station search sets nstr to 2.
            d.nstr[j] = 1;
            d.norb[j] = 1;
            for (int w = 0; w < kWaves; ++w) {
                // mode1_in is the requested number of modes and mode1 the working one, which a
                // build may lower. Tests that change the request therefore write to mode1_in.
                d.mode1_in[w][j] = d.mode1[w][j] = 1;
                d.ncomp[w][j] = w == 0 ? 3 : 1;
                for (int m = 0; m < kMaxModes; ++m) {
                    d.wmxrec[w][j][m] = d.wmxsor[w][m];
                    d.wmnrec[w][j][m] = d.wmnsor[w][m];
                    for (int iw = 0; iw < kMaxFrequencies; ++iw) {
                        d.com_spe[w][m][j][iw] = cf(1.0f + 0.1f * j, 0.5f + 0.2f * iw);
                        d.caver0[w][m][j][iw] = 4.0f;
                    }
                }
            }
        }
        // A recognisable filling lets the error test tell an untouched message buffer from one
        // that was written.
        std::memset(err.msg, '#', sizeof err.msg);
        // The build writes its notes on left-out pairs to unit 2. A test that reads list.err
        // closes the unit first.
        f2cio::open(2, "list.err");
    }
    // Runs before the members are destroyed, so the unit is closed while dir still exists. Some
    // tests have already closed it by then.
    ~Scene() { f2cio::close(2); }

    // The options come first because most tests vary them or nothing. The default depth of 15 lies
    // in the second layer, which spans 10 to 30.
    int build(BuildOptions options = BuildOptions(), float z0 = 15.0f)
    {
        return buildEquations(*in, z0, options, *eqs, err, &stats);
    }
    // Takes 1-based wave, station and mode, like numeq, and shifts them to the 0-based arrays.
    // Setting both limits to 0 shuts the mode out at all grid frequencies.
    void window(int wave, int j, int m, float hi, float lo)
    {
        in->wmxrec[wave - 1][j - 1][m - 1] = hi;
        in->wmnrec[wave - 1][j - 1][m - 1] = lo;
    }
    // Frequencies are numbered from 1 and fall with the index: omega(1) is wmax, omega(3) is wmax
    // - 2 dw.
    float omega(int iw) const { return in->wmax - in->dw * (iw - 1); }
};

// A pair takes two consecutive rows and numeq gives the first, so pair n starts at row 2n - 1.
// Numbers run over wave, then frequency, and within a frequency over the stations. A pair that
// isn't observed takes no number, so the next one moves up.
TEST(ExcitationEquations, PairsAreNumberedByWaveFrequencyStationMode)
{
    Scene s(2);
    // Station 2 has no Love observation at frequency 2.
    s.window(1, 2, 1, s.omega(1) + 0.001f, s.omega(1) - 0.001f);
    s.in->mode1_in[0][1] = 1;
    s.window(1, 2, 2, 0, 0);
    // ... and a second Love mode at station 1 outside every frequency.
    ASSERT_EQ(0, s.build()) << f2cio::messageText(s.err.msg);
    const EquationSystem &e = *s.eqs;
    // The last three cases ask for a mode outside its window, a frequency beyond iwmax and a
    // station beyond krec. All must give kNoEquation.
    struct Case {
        int wave, iw, m, j, row;
    } cases[] = {
        {1, 1, 1, 1, 1},  {1, 1, 1, 2, 3},  {1, 2, 1, 1, 5},           {1, 2, 1, 2, kNoEquation},
        {1, 3, 1, 1, 7},  {1, 3, 1, 2, kNoEquation}, {2, 1, 1, 1, 9},   {2, 1, 1, 2, 11},
        {2, 2, 1, 1, 13}, {2, 2, 1, 2, 15}, {2, 3, 1, 1, 17},          {2, 3, 1, 2, 19},
        {1, 1, 2, 1, kNoEquation}, {1, 4, 1, 1, kNoEquation}, {2, 1, 1, 3, kNoEquation},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.row, e.numeq(c.wave, c.iw, c.m, c.j)) << c.wave << " " << c.iw << " " << c.m << " " << c.j;
    // Love gives 2 + 1 + 1 = 4 pairs because station 2 sees only frequency 1, and Rayleigh gives 3
    // x 2 = 6. Ten pairs make 20 rows, with Love in rows 1 to 8.
    EXPECT_EQ(20, e.nequ);
    EXPECT_EQ(10, e.nph);
    // Love rows have no isotropic part, Rayleigh rows have one.
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(0.0f, e.vect_ex(r)) << r;
    // Absolute values are summed so that parts of opposite sign can't cancel and a single zero row
    // doesn't fail the test.
    double rayleighIso = 0;
    for (int r = 9; r <= 20; ++r)
        rayleighIso += std::fabs(e.vect_ex(r));
    EXPECT_GT(rayleighIso, 0.0);
}

TEST(ExcitationEquations, PhasesAndTheirMarks)
{
    // One frequency, two waves and two stations give four pairs: Love in pairs 1 and 2, Rayleigh
    // in 3 and 4.
    Scene s(2, 1);
    // Love, frequency 1: station 1 without amplitude, station 2 without
    // path-average velocity.
    s.in->com_spe[0][0][0][0] = cf(0.0f, 0.0f);
    s.in->com_spe[0][0][1][0] = cf(-1.0f, 1.0f);
    s.in->caver0[0][0][1][0] = 0.0f;
    // Rayleigh, station 1: a phase in the third quadrant.
    s.in->com_spe[1][0][0][0] = cf(-3.0f, -4.0f);
    ASSERT_EQ(0, s.build());
    const EquationSystem &e = *s.eqs;
    ASSERT_EQ(8, e.nequ);
    EXPECT_EQ(0.0f, e.yph(1));
    // The mark for a missing phase is about 2 pi + 1. Phases are brought into the range 0 to 2 pi,
    // so no real one can equal it.
    EXPECT_FLOAT_EQ(7.283184f, e.yph(2));
    // atan2 gives about -2.214 here; adding 2 pi makes it 4.069.
    EXPECT_NEAR(std::atan2(-4.0, -3.0) + 2 * kPi, e.yph(3), 1e-5);
    // Only pair 2 is uncounted. Pair 1 has no amplitude, yet its phase of 0 still counts because
    // its group as a whole has amplitude.
    EXPECT_EQ(3, e.nph);
    // The group (Love, frequency 1, mode 1) has amplitudes 0 and sqrt 2.
    EXPECT_FLOAT_EQ(0.0f, e.y(1));
    // The zero amplitude takes part in the mean: (0 + 2) / 2 = 1, so the divisor is 1 and sqrt 2
    // is unchanged. Leaving the zero out would give 1 instead.
    EXPECT_FLOAT_EQ(std::sqrt(2.0f), e.y(2));
}

// Fills the system by hand and calls normaliseEquations alone, so the divisors can be worked out
// without any Green's functions. The rows hold r + c and -r, which makes a row scaled by the wrong
// divisor show up.
TEST(ExcitationEquations, NormalisationPerWaveFrequencyMode)
{
    std::unique_ptr<EquationSystem> e(new EquationSystem());
    e->clearIndex();
    e->nequ = 14;
    e->nph = 7;
    for (int r = 1; r <= 14; ++r) {
        for (int c = 1; c <= 6; ++c)
            e->amatr(r, c) = float(r + c);
        e->vect_ex(r) = float(-r);
    }
    const float amp[7] = {1, 2, 2, 3, 0, 0, 5};
    for (int p = 1; p <= 7; ++p) {
        e->y(p) = amp[p - 1];
        e->yph(p) = 1.0f;
    }
    // Pairs 1-3: one group; 4: another mode; 5-6: a group without amplitude;
    // 7: in no group.
    e->numeq(1, 4, 2, 3) = 1;
    e->numeq(1, 4, 2, 7) = 3;
    e->numeq(1, 4, 2, 9) = 5;
    e->numeq(1, 4, 3, 3) = 7;
    // The higher station number gets the lower row here, so grouping must rely on the index and
    // not on row order.
    e->numeq(2, 18, 1, 45) = 9;
    e->numeq(2, 18, 1, 1) = 11;
    normaliseEquations(*e);
    // The divisor is the root mean square amplitude of the group: (1 + 4 + 4) / 3 = 3 gives sqrt
    // 3, and the single amplitude 3 gives 3. Zero stands for the group without amplitude, and 1
    // for the pair in no group, which stays as it was.
    const float divisor[7] = {std::sqrt(3.0f), std::sqrt(3.0f), std::sqrt(3.0f), 3.0f, 0, 0, 1};
    for (int p = 1; p <= 7; ++p) {
        SCOPED_TRACE(p);
        for (int r = 2 * p - 1; r <= 2 * p; ++r) {
            // A group without amplitude has its rows set to zero, not divided by zero.
            const float expect = divisor[p - 1] == 0 ? 0.0f : 1.0f / divisor[p - 1];
            EXPECT_FLOAT_EQ(-r * expect, e->vect_ex(r));
            for (int c = 1; c <= 6; ++c)
                EXPECT_FLOAT_EQ((r + c) * expect, e->amatr(r, c));
        }
        EXPECT_FLOAT_EQ(divisor[p - 1] == 0 ? 0.0f : amp[p - 1] / divisor[p - 1], e->y(p));
        // Pairs 5 and 6 lose their phase of 1 and get the missing-phase mark, which is why nph
        // drops from 7 to 5 below.
        EXPECT_FLOAT_EQ(divisor[p - 1] == 0 ? 7.283184f : 1.0f, e->yph(p));
    }
    EXPECT_EQ(5, e->nph);
}

using ravtest::akiRichards;

// Checks the matrix rows against an independent calculation: the full contraction of the Green's
// function with a double-couple moment tensor. Both must agree for each wave type, component and
// mechanism.
TEST(ExcitationEquations, ReducedRowsContractWithTheDoubleCouple)
{
    const float w = 0.07f;
    const double mech[][3] = {{30, 60, 90}, {200, 45, -30}, {95, 80, 170}, {310, 20, -100}};
    for (int lr : {0, 1}) {
        // 27 values are 3 components by 3 x 3 tensor elements, read through greenAt with 1-based
        // indices.
        cf G[27], Gex[27];
        int ierr = 0;
        const int orbit = 2;
        green1_(3.9f, 3.6f, 1.3f, 0.7f, -0.4f, 0.02f, -0.015f, 4.1f, 3.7f, 2.1f, 0.6f, lr, w, 5432.0f, 1.1f, 4.0f, G,
                ierr, orbit);
        ASSERT_EQ(0, ierr);
        // Gex gets other source values than G, so a mix-up of the two in setPairRows would show in
        // the isotropic column.
        green1_(3.9f, 3.6f, 1.3f, 0.9f, -0.2f, 0.01f, -0.025f, 4.1f, 3.7f, 2.1f, 0.6f, lr, w, 5432.0f, 1.1f, 4.0f, Gex,
                ierr, orbit);
        for (int c = 1; c <= 3; ++c) {
            std::unique_ptr<EquationSystem> e(new EquationSystem());
            // nequ is set by hand around the call: 0 puts the pair in rows 1 and 2, and 2 lets the
            // reduction cover both.
            e->nequ = 0;
            setPairRows(*e, G, Gex, c, w, lr != 0);
            e->nequ = 2;
            // The isotropic column: sqrt(2/3) trace / (i w).
            const cd iso = std::sqrt(2.0 / 3.0) *
                           (cd(greenAt(Gex, c, 1, 1)) + cd(greenAt(Gex, c, 2, 2)) + cd(greenAt(Gex, c, 3, 3))) /
                           cd(0.0, w);
            // The first row of a pair holds the real part, the second the imaginary part.
            const cd isoRow(e->vect_ex(1), e->vect_ex(2));
            EXPECT_NEAR(0.0, std::abs(isoRow - (lr ? iso : 0.0)), 1e-4 * std::abs(iso));
            reduceToDeviatoric(*e);
            for (const auto &m : mech) {
                SCOPED_TRACE(testing::Message() << "lr " << lr << " c " << c << " mech " << m[0] << "/" << m[1]);
                double M[3][3];
                akiRichards(m[0] * kPi / 180, m[1] * kPi / 180, m[2] * kPi / 180, M);
                cd direct = 0;
                for (int k = 1; k <= 3; ++k)
                    for (int l = 1; l <= 3; ++l)
                        direct += cd(greenAt(G, c, k, l)) * M[k - 1][l - 1];
                direct /= cd(0.0, w);
                // Five elements suffice: a double couple has no trace, so M11 = -(M22 + M33), and
                // the reduction folds the first diagonal column into the other two.
                const double g[5] = {M[0][1], M[0][2], M[1][1], M[1][2], M[2][2]};
                cd rows = 0;
                for (int col = 1; col <= 5; ++col)
                    rows += g[col - 1] * cd(e->amatr(1, col), e->amatr(2, col));
                double scale = 0;
                for (const cf &v : G)
                    scale += std::abs(v);
                scale /= w;
                // The tolerance is relative to the direct value, with a floor taken from the
                // overall size of G. Near a node of the radiation pattern the terms cancel and a
                // purely relative bound would only measure float rounding.
                EXPECT_NEAR(0.0, std::abs(rows - direct), 1e-4 * std::max(std::abs(direct), 1e-3 * scale));
            }
        }
    }
}

TEST(ExcitationEquations, StationModalValuesAreReused)
{
    // Two consecutive stations on structure 2 with the same windows: one
    // root search per frequency.
    {
        Scene s(2);
        // Without Rayleigh modes only Love is left, so each count below is one per frequency.
        s.in->mode0[1] = 0;
        s.in->nstr[0] = s.in->nstr[1] = 2;
        // The counter is a running total for the process, so only its increase during the build
        // means anything.
        const long before = structure_pass::rootSearchCount();
        ASSERT_EQ(0, s.build());
        EXPECT_EQ(3, s.stats.station);
        EXPECT_EQ(3, s.stats.source);
        EXPECT_EQ(0, s.stats.isotropic);
        // Three source searches and three for station 1; station 2 adds none.
        EXPECT_EQ(before + 6, structure_pass::rootSearchCount());
    }
    // Station 1 on the source structure inside the source windows: none;
    // Rayleigh adds the isotropic passes only.
    {
        Scene s(3);
        ASSERT_EQ(0, s.build());
        EXPECT_EQ(0, s.stats.station);
        // Three frequencies for each of the two waves. The isotropic pass is needed for Rayleigh
        // only, hence 3 below.
        EXPECT_EQ(6, s.stats.source);
        EXPECT_EQ(3, s.stats.isotropic);
    }
    // Station 2 has a different structure: searched; station 3 follows it.
    {
        Scene s(3);
        s.in->mode0[1] = 0;
        s.in->nstr[1] = s.in->nstr[2] = 2;
        ASSERT_EQ(0, s.build());
        EXPECT_EQ(3, s.stats.station);
    }
}

TEST(ExcitationEquations, DifferingSecondModeWindowForcesARecompute)
{
    // Periods of about 8 to 10 s, where the crust carries a second Love mode.
    Scene s(2, 4, 0.75f, 0.04f);
    s.in->mode0[0] = 2;
    s.in->mode0[1] = 0;
    for (int j = 1; j <= 2; ++j) {
        s.in->nstr[j - 1] = 2;
        s.in->mode1_in[0][j - 1] = 2;
    }
    // Station 1 observes mode 2 at frequencies 1 and 2 only, station 2 at
    // frequencies 1 to 3: at frequency 3 station 2 is searched again.
    s.window(1, 1, 2, s.omega(1) + 0.01f, s.omega(2) - 0.01f);
    s.window(1, 2, 2, s.omega(1) + 0.01f, s.omega(3) - 0.01f);
    ASSERT_EQ(0, s.build()) << f2cio::messageText(s.err.msg);
    // Station 1 is searched at all four frequencies. At frequency 3 its values hold mode 1 only,
    // so station 2 needs one more search; at frequency 4 neither station observes mode 2.
    EXPECT_EQ(4 + 1, s.stats.station);
    EXPECT_EQ(2, s.in->mode0[0]);
    EXPECT_NE(kNoEquation, s.eqs->numeq(1, 3, 2, 2));
    EXPECT_EQ(kNoEquation, s.eqs->numeq(1, 3, 2, 1));
}

TEST(ExcitationEquations, LostSourceModesStayLostAtLaterDepths)
{
    // At periods of 8 to 10 s the crust has two Love modes, not three.
    Scene s(1, 2, 0.75f, 0.04f);
    s.in->mode0[0] = 3;
    s.in->mode0[1] = 0;
    s.in->nstr[0] = 2;
    s.in->mode1_in[0][0] = 3;
    ASSERT_EQ(0, s.build(BuildOptions(), 10.0f));
    // The build lowers mode0 in the input itself, so a later depth starts from the reduced number.
    EXPECT_EQ(2, s.in->mode0[0]);
    EXPECT_EQ(2, s.in->mode1[0][0]);
    // Two frequencies with two modes each make four pairs of two rows.
    EXPECT_EQ(4 * 2, s.eqs->nequ);
    ASSERT_EQ(0, s.build(BuildOptions(), 20.0f));
    EXPECT_EQ(2, s.in->mode0[0]);
    // The request stays at 3 although the working count fell to 2.
    EXPECT_EQ(3, s.in->mode1_in[0][0]);
    EXPECT_EQ(4 * 2, s.eqs->nequ);
}

TEST(ExcitationEquations, Errors)
{
    const std::string antipode = "Cut off from the list - too close to the epicenter antipode@";
    struct Case {
        const char *name;
        // Changes a valid scene in one respect. The lambdas capture nothing, so they convert to
        // plain function pointers.
        void (*spoil)(InversionInput &);
        // Expected code, station and wave. Station 0 means that the source structure failed; wave
        // 1 is reported because Love is built first.
        int code, station, wave;
        bool period;
        std::string msg;   // "" : the message buffer is left alone
    } cases[] = {
        {"source start velocity too high", [](InversionInput &in) { in.str[0].c11 = 6.0f; }, 3, 0, 1, false, ""},
        {"station start velocity too high",
         [](InversionInput &in) {
             in.nstr[1] = 2;
             in.str[1].c11 = 6.0f;
         },
         3, 2, 1, false, ""},
        {"station near the antipode", [](InversionInput &in) { in.dist[1] = float(175.0 * kPi / 180.0 * 6371.0); }, 2,
         2, -7, false, antipode},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Scene s(2);
        c.spoil(*s.in);
        // Impossible values, so a field the build doesn't set can be told from one it does.
        s.err.wave = -7;
        s.err.period = -7.0f;
        EXPECT_EQ(c.code, s.build());
        EXPECT_EQ(c.code, s.err.code);
        EXPECT_EQ(c.station, s.err.station);
        EXPECT_EQ(c.wave, s.err.wave);
        EXPECT_EQ(-7.0f, s.err.period);
        if (c.msg.empty()) {
            EXPECT_EQ(std::string(80, '#'), std::string(s.err.msg, 80));
        } else {
            // The message is padded with blanks to 80 characters and has no terminating null, so
            // it is compared by length.
            EXPECT_EQ(c.msg + std::string(80 - c.msg.size(), ' '), std::string(s.err.msg, 80));
        }
    }
}

TEST(ExcitationEquations, NoSecondErrorChecksWithoutThem)
{
    // The spectra routine goes on past an antipodal station, leaving out
    // its pairs (their Green's function would be that of the pair before).
    Scene s(2);
    s.in->dist[0] = float(175.0 * kPi / 180.0 * 6371.0);
    BuildOptions options;
    options.checkErrors = false;
    options.phases = false;
    options.normalise = false;
    EXPECT_EQ(0, s.build(options));
    // Only station 2 is left: two waves, three frequencies and two rows per pair.
    EXPECT_EQ(12, s.eqs->nequ);
    EXPECT_EQ(0, s.eqs->nph);
    for (int wave = 1; wave <= 2; ++wave)
        for (int iw = 1; iw <= 3; ++iw) {
            EXPECT_EQ(kNoEquation, s.eqs->numeq(wave, iw, 1, 1));
            EXPECT_NE(kNoEquation, s.eqs->numeq(wave, iw, 1, 2));
        }
    // Without normalisation the observed amplitude keeps its scale.
    EXPECT_FLOAT_EQ(std::abs(cf(1.1f, 0.5f)), s.eqs->y(1));
    // The unit must be closed before reading, so that all notes are in the file. There is one for
    // each left-out pair, 2 x 3 = 6.
    f2cio::close(2);
    const auto notes = ravtest::readLines("list.err");
    ASSERT_EQ(6u, notes.size());
    EXPECT_NE(std::string::npos, notes[0].find("Love waves, station  1, mode 1"));
    EXPECT_NE(std::string::npos, notes[0].find("too close to the epicenter antipode - left out"));
}

TEST(ExcitationEquations, FailedRootSearchesLeaveOutTheirPairsWithoutChecks)
{
    // A station structure whose root search fails: its pairs, and those of
    // the next station reusing its values, are left out; the source-region
    // station keeps its pairs.
    Scene s(3);
    s.in->nstr[0] = 2;
    s.in->nstr[1] = 2;
    s.in->str[1].c11 = 6.0f;
    BuildOptions options;
    options.checkErrors = false;
    options.phases = false;
    options.normalise = false;
    EXPECT_EQ(0, s.build(options));
    for (int wave = 1; wave <= 2; ++wave)
        for (int iw = 1; iw <= 3; ++iw) {
            EXPECT_EQ(kNoEquation, s.eqs->numeq(wave, iw, 1, 1));
            EXPECT_EQ(kNoEquation, s.eqs->numeq(wave, iw, 1, 2));
            EXPECT_NE(kNoEquation, s.eqs->numeq(wave, iw, 1, 3));
        }
    // Station 3 alone supplies these rows: 2 x 3 pairs of two.
    EXPECT_EQ(12, s.eqs->nequ);
    f2cio::close(2);
    int notes = 0;
    for (const std::string &l : ravtest::readLines("list.err"))
        notes += l.find("root search of the station structure failed - left out") != std::string::npos;
    // Two stations, two waves and three frequencies. Station 2 gets its own notes although it only
    // reuses the failed values of station 1.
    EXPECT_EQ(12, notes);

    // A failed source search leaves out every pair of the frequency.
    Scene t(2);
    t.in->str[0].c11 = 6.0f;
    EXPECT_EQ(0, t.build(options));
    EXPECT_EQ(0, t.eqs->nequ);
}

TEST(ExcitationEquations, MoreThan900PairsAreRefused)
{
    // 45 stations x 10 frequencies x 2 waves = 900 pairs fit; 11 frequencies do not.
    for (int iwmax : {10, 11}) {
        // The step of 0.01 keeps the lowest of 11 frequencies at 0.05, and the farthest station is
        // at 8600, well away from the antipode. The pair limit is thus the only thing that can
        // stop the build.
        Scene s(45, iwmax, 0.15f, 0.01f);
        const int rc = s.build();
        if (iwmax == 10) {
            EXPECT_EQ(0, rc);
            EXPECT_EQ(1800, s.eqs->nequ);
        } else {
            EXPECT_EQ(kInputError, rc);
            EXPECT_NE(std::string::npos, f2cio::messageText(s.err.msg).find("more than 900 equation pairs"));
        }
    }
}

// Runs the whole path from written files through loadInversionInput to buildEquations, where the
// other tests fill the input directly.
TEST(ExcitationEquations, FromWrittenInputFiles)
{
    ravtest::TempDir dir;
    torvix::Input t;
    t.kmax = 3;
    t.models = {torvix::simpleModel(), torvix::simpleModel("Station KIEV")};
    t.models[1].layers[0].b = 3.4;
    t.models[1].c1 = 0.81 * 3.4;
    torvix::Station a;
    for (int w = 0; w < 2; ++w) {
        // Station b is copied from a further down and so shares these windows; both must be set
        // before the copy.
        a.wmax[w][0] = 0.1312;
        a.wmin[w][0] = 0.0981;   // the three grid frequencies
    }
    torvix::Station b = a;
    b.dist = 6100.0;
    b.azDeg = 250.0;
    b.nstr = 2;
    b.orbit = "2";
    t.stations = {a, b};
    torvix::write(t);
    for (const char *name : {"l01mod1", "r01mod1", "l02mod1", "r02mod1"})
        torvix::writeSpectra(name, {{1.0, 2.0, 4.1}, {-0.5, 0.25, 4.0}, {3.0, -1.0, 0.0}});
    std::unique_ptr<InversionInput> in(new InversionInput());
    std::unique_ptr<EquationSystem> eqs(new EquationSystem());
    char msg[80];
    ASSERT_EQ(0, loadInversionInput(*in, *eqs, ReadOptions(), msg)) << f2cio::messageText(msg);
    BuildError err;
    BuildStats stats;
    const int rc = buildEquations(*in, in->grid.z00, BuildOptions(), *eqs, err, &stats);
    f2cio::close(2);
    ASSERT_EQ(0, rc) << err.code << " " << f2cio::messageText(err.msg);
    // Waves x frequencies x stations x rows per pair, 24 in all.
    EXPECT_EQ(2 * 3 * 2 * 2, eqs->nequ);
    EXPECT_EQ(3 * 2, stats.station);   // station 2 on its own structure, both waves
    // Each (wave, frequency) group of two stations has mean square amplitude 1.
    for (int wave = 1; wave <= 2; ++wave)
        for (int iw = 1; iw <= 3; ++iw) {
            double sum = 0;
            for (int j = 1; j <= 2; ++j) {
                const int r = eqs->numeq(wave, iw, 1, j);
                ASSERT_NE(kNoEquation, r);
                // (r + 1) / 2 turns the first row of a pair into its pair number, which indexes y
                // and yph: row 23 belongs to pair 12.
                sum += double(eqs->y((r + 1) / 2)) * eqs->y((r + 1) / 2);
            }
            EXPECT_NEAR(2.0, sum, 1e-5);
        }
    // Frequency 3 has no path-average velocity: no phase there.
    EXPECT_EQ(2 * 2 * 2, eqs->nph);
    EXPECT_FLOAT_EQ(7.283184f, eqs->yph((eqs->numeq(2, 3, 1, 2) + 1) / 2));
}

} // namespace
