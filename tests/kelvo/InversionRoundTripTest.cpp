// The inversion recovers a known double couple, its depth and moment from
// spectra and polarities made with it; the observed and calculated spectra
// of that solution agree.
#include "RoundTrip.h"

#include "TestSupport.h"
#include <ravlin/numerics/inversion.h>
#include "map_input.h"

#include <f2cio/f2cio.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace roundtrip;

namespace {

// Besides bounding the node loop, this is the stride between the sign or variant blocks of the
// residual arrays.
constexpr int kN = MapInputRecord::kNodes;

// The start values are out of the way of real results, so a value that was not set can be
// recognised.
struct Outcome {
    int err = -1, station = -5, wave = -5;
    float period = -5.0f;
    char msg[80];
};

Outcome kelvo()
{
    Outcome r;
    int axes = 0, polvar = 0;
    float azimuth = 0, deviation = 0, minimum = 0, polmin = 0.1f;
    // Arguments go by address; the final 80 is the length of the message field and must agree with
    // Outcome::msg.
    kelvo_(&r.err, &r.station, &r.wave, &r.period, r.msg, &axes, &azimuth, &deviation, &minimum, &polvar, &polmin,
           80);
    return r;
}

// Reading stops at the first word that is not a number, so callers check the size to notice a
// damaged line.
std::vector<double> numbers(const std::string &line)
{
    std::istringstream in(line);
    std::vector<double> v;
    double x;
    while (in >> x)
        v.push_back(x);
    return v;
}

// Largest difference between the elements of a and of b times sign; with sign -1 it is zero when
// the tensors are opposite.
double maxDiff(const double a[3][3], const double b[3][3], double sign)
{
    double d = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            d = std::max(d, std::fabs(a[i][j] - sign * b[i][j]));
    return d;
}

// One pass of the round trip, shared by the tests of this file.
class InversionRoundTrip : public ::testing::Test {
protected:
    // Runs once for the suite, and the order matters: the directory, then the input files, then
    // the inversion that reads them, then its result file. Failures are stored here and reported
    // by SetUp().
    static void SetUpTestSuite()
    {
        dir_ = new ravtest::TempDir;
        roundtrip::write(sixStations(), Source(), true);
        run_ = new Outcome(kelvo());
        map_ = new MapInputRecord;
        readOk_ = readMapInput(*map_, 1, "map_gmt.inp") == 0;
    }
    // The directory goes last, since the tests still read and write files in it.
    static void TearDownTestSuite()
    {
        delete map_;
        delete run_;
        delete dir_;
    }
    // Repeated before each test, so that after a failed inversion none of them judges arrays
    // without a result.
    void SetUp() override
    {
        ASSERT_EQ(run_->err, 0) << f2cio::messageText(run_->msg);
        ASSERT_TRUE(readOk_);
    }
    // Node of dip 60 (index 4 of 15..90), strike 30 (index 2), slip 90 (index 4).
    static int trueNode() { return 4 + 12 * (2 - 1) + 144 * (4 - 1); }

    static ravtest::TempDir *dir_;
    static Outcome *run_;
    static MapInputRecord *map_;
    static bool readOk_;
};

ravtest::TempDir *InversionRoundTrip::dir_ = nullptr;
Outcome *InversionRoundTrip::run_ = nullptr;
MapInputRecord *InversionRoundTrip::map_ = nullptr;
bool InversionRoundTrip::readOk_ = false;

} // namespace

// Amplitude spectra alone cannot tell M from -M, nor from M turned by 180
// degrees about the vertical: exactly those tensors fit.
TEST_F(InversionRoundTrip, AmplitudesFitOnlyTheTrueTensorAndItsTwins)
{
    const Source src;
    double M[3][3], R[3][3];
    tensor(src.strike, src.dip, src.slip, M);
    tensor(src.strike + 180, src.dip, src.slip, R);
    int fits = 0;
    bool trueFits = false;
    for (int j = 1; j <= kN; ++j)
        for (int s = 1; s <= 2; ++s) {
            // Written as a negated comparison so that a residual that is not a number is skipped
            // as well.
            if (!(map_->epsamp[(s - 1) * kN + j - 1] < 1e-3f))
                continue;
            ++fits;
            const double n[3] = {map_->au1z[j - 1], map_->au1x[j - 1], map_->au1y[j - 1]};
            const double u[3] = {map_->au2z[j - 1], map_->au2x[j - 1], map_->au2y[j - 1]};
            double T[3][3];
            // The tensor is n u + u n, with the components in the order z, x, y. It stays the same
            // when the two vectors change places, so both nodal planes of a source give one tensor
            // and more than one node can fit it.
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    T[a][b] = (s == 1 ? 1 : -1) * (n[a] * u[b] + n[b] * u[a]);
            const double d = std::min({maxDiff(T, M, 1), maxDiff(T, M, -1), maxDiff(T, R, 1), maxDiff(T, R, -1)});
            EXPECT_LT(d, 1e-4) << "node " << j << " sign " << s << " residual "
                               << map_->epsamp[(s - 1) * kN + j - 1];
            trueFits = trueFits || (j == trueNode() && s == 1);
        }
    EXPECT_TRUE(trueFits);
    // One fit for each of M, -M, R and -R at least; without this the loop would also pass if
    // nothing fitted.
    EXPECT_GE(fits, 4);
}

TEST_F(InversionRoundTrip, MomentAndDepthOfTheTrueSource)
{
    const int j = trueNode() - 1;
    EXPECT_NEAR(map_->am0[j], Source().M0 * 1e20, Source().M0 * 1e20 * 1e-3);

    // The depth viewer's table: nz lines of depth and residual.
    const auto lines = ravtest::readLines("epsamdpt");
    ASSERT_EQ(lines.size(), 5u);
    int best = -1;
    double bestValue = 1e30;
    for (int d = 0; d < 5; ++d) {
        const auto v = numbers(lines[d]);
        ASSERT_EQ(v.size(), 2u) << lines[d];
        EXPECT_DOUBLE_EQ(v[0], 5.0 + 5.0 * d);
        if (v[1] < bestValue) {
            bestValue = v[1];
            best = d;
        }
    }
    // Index 2 is the depth 5 + 5 * 2 = 15. The other depths must be more than ten times worse, so
    // the minimum is a clear one.
    EXPECT_EQ(best, 2);
    EXPECT_LT(bestValue, 1e-3);
    for (int d : {0, 1, 3, 4})
        EXPECT_GT(numbers(lines[d])[1], 10 * bestValue) << lines[d];
}

TEST_F(InversionRoundTrip, PhasesTellTheSignAndTheMirror)
{
    const int j = trueNode() - 1;
    EXPECT_LT(map_->epsph[j], 1e-3);
    // The phase residuals lie in four blocks of kN nodes, one per variant, and the first belongs
    // to the true source.
    for (int v = 2; v <= 4; ++v)
        EXPECT_GT(map_->epsph[(v - 1) * kN + j], 0.05) << "variant " << v;
    EXPECT_NEAR(map_->am0_ph[j], Source().M0 * 1e20, Source().M0 * 1e20 * 1e-3);
    // Six stations, two waves and five frequencies give 60 phases.
    EXPECT_EQ(map_->nph, 60);
}

TEST_F(InversionRoundTrip, PolaritiesOfTheTrueVariantAreAllRight)
{
    const int j = trueNode() - 1;
    EXPECT_GT(map_->npsg, 20);
    // With no wrong first motion the polarities add nothing, and the combined residual equals that
    // of the amplitudes.
    EXPECT_NEAR(map_->epsp[j], map_->epsamp[j], 1e-6);
    EXPECT_NEAR(map_->am0_p[j], Source().M0 * 1e20, Source().M0 * 1e20 * 1e-3);
    // The opposite sign gets every first motion wrong.
    EXPECT_FLOAT_EQ(map_->epsp[2 * kN + j], 1.0f);
}

// The observed and calculated spectra of the true solution coincide.
TEST_F(InversionRoundTrip, ObservedAndCalculatedSpectraOfTheSolution)
{
    const Source src;
    // obscal_ changes its arguments in place, so they are copies and src stays available for the
    // checks at the end. The moment goes in as M0 times 1e13 and comes back as M0.
    float depth = float(src.depth), m0 = float(src.M0 * 1e13), strike = float(src.strike), dip = float(src.dip),
          slip = float(src.slip), angle = 0.0f;
    obscal_(&depth, &m0, &strike, &dip, &slip, &angle);

    for (char w : {'l', 'r'})
        for (int j = 1; j <= 6; ++j) {
            char obsName[16], calName[16];
            std::snprintf(obsName, sizeof obsName, "%c%02d_obs", w, j);
            std::snprintf(calName, sizeof calName, "%c%02d_cal", w, j);
            const auto obs = ravtest::readLines(obsName);
            const auto cal = ravtest::readLines(calName);
            ASSERT_EQ(obs.size(), 5u) << obsName;
            ASSERT_EQ(cal.size(), 5u) << calName;
            double lastPeriod = 0;
            for (size_t k = 0; k < obs.size(); ++k) {
                const auto o = numbers(obs[k]), c = numbers(cal[k]);
                ASSERT_EQ(o.size(), 2u) << obs[k];
                ASSERT_EQ(c.size(), 2u) << cal[k];
                // The viewer's contract: one period column, ascending.
                EXPECT_EQ(o[0], c[0]);
                EXPECT_GT(o[0], lastPeriod);
                lastPeriod = o[0];
                EXPECT_NEAR(c[1] / o[1], 1.0, 1e-3) << obsName << " line " << k + 1;
            }
            // The first line belongs to the highest frequency, 0.3 rad/s, or about 20.94 s;
            // periods then rise as the frequency falls.
            EXPECT_NEAR(numbers(obs[0])[0], kPi2 / 0.3, 1e-4);
        }
    // The arguments as the formulas used them.
    EXPECT_FLOAT_EQ(m0, float(src.M0));
    // The slip is reversed before it becomes radians, as in the input reader; dip and strike are
    // converted directly.
    EXPECT_FLOAT_EQ(slip, float((180 - src.slip) * kPi2 / 360));
    EXPECT_FLOAT_EQ(dip, float(src.dip * kPi2 / 360));
    EXPECT_FLOAT_EQ(strike, float(src.strike * kPi2 / 360));
    EXPECT_FLOAT_EQ(depth, float(src.depth));
}
