// Surface waves of several orbits through the whole main road: records of
// the minor arc, the major arc and the minor arc plus one turn, generated
// each for itself, analysed through the drivers with the amplitude and the
// phase variant, and the source recovered from them.  The even-orbit rules
// of the analysis (the sign of the horizontal samples handed over, the
// azimuth + 180 degrees of the spectrum routine and the azimuth + pi of the
// Green's function) are each reversed in turn through the table of
// numerical routines: the phase variant must then miss the source, the
// amplitude variant, blind to them, must not.  Undoing the damping over
// the minor arc only spoils both.
#include "AnalysisRoad.h"
#include "RoadFixture.h"
#include "SyntheticEvent.h"

#include "TestSupport.h"

#include <ravlin/Drivers.h>
#include <ravlin/NumericRoutines.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The thrust of the single-orbit tests.
constexpr double kStrike = 30, kDip = 45, kSlip = 90, kDepth = 30, kMoment = 1e20;

// Eight stations all around the epicentre (12 N, 140 E), 40 to 120 degrees
// away, where minor and major arc differ by 140 to 280 degrees.
std::vector<synthetic::Station> stations()
{
    synthetic::Event e;
    e.lat = 12.0;
    e.lon = 140.0;
    return inputs::stationsAround(e, "OR", {40, 65, 90, 115, 50, 75, 100, 120},
                                  {10, 55, 100, 145, 190, 235, 280, 325});
}

// What one variant of a run gives.
struct Variant {
    road::BestSolution best;
    std::vector<std::pair<float, float>> depthResiduals;
};

struct Outcome {
    int rc = -1;
    std::string message;
    std::vector<std::string> notices;
    std::set<std::string> pairs;   // station-and-orbit keys of the project
    Variant amplitudes, phases;
};

// Generates the thrust with the orbits into dir and runs the road on it:
// one computation, the results of the amplitude and of the phase variant.
Outcome run(const std::string &dir, const std::vector<int> &orbits)
{
    synthetic::Event e;
    e.lat = 12.0;
    e.lon = 140.0;
    e.time = 1262304000.0;
    e.strike = kStrike;
    e.dip = kDip;
    e.slip = kSlip;
    e.depth = kDepth;
    e.moment = kMoment;
    synthetic::Options o;
    o.orbits = orbits;
    Outcome out;
    std::string error;
    if (!synthetic::generate(dir, e, stations(), synthetic::premStructure(), o, error)) {
        out.message = error;
        return out;
    }

    road::HeadlessState state;
    const road::ProjectSettings p = inputs::projectSettings(dir, 10.0f, 5.0f, 8);   // 10 to 45 km
    ravtest::StderrCapture quiet;
    out.rc = road::CreateProject(state, p, out.message);
    if (out.rc == 0)
        out.rc = road::Compute(state, out.message);
    for (const std::string &key : Station_Orbit_Keys(state.Min_Max_Discretization_List))
        out.pairs.insert(key);
    const std::string kelvo = std::string(state.Result_Directory) + "/KEL_VO";
    std::vector<std::string> commands;
    if (out.rc == 0)
        out.rc = road::Results(state, 1, out.amplitudes.best, commands, out.message);
    out.amplitudes.depthResiduals = inputs::twoColumns(kelvo + "/epsamdpt");
    if (out.rc == 0)
        out.rc = road::Results(state, 3, out.phases.best, commands, out.message);
    out.phases.depthResiduals = inputs::twoColumns(kelvo + "/epsphdpt");
    quiet.stop();
    out.notices = state.notices;
    return out;
}

// The checks of the single-orbit tests: the mechanism (the mechanism file
// rounds angles to whole degrees; the phases also fix the sign and the
// mirror image), the depth of the smallest residual and its contrast with
// every other depth, the moment.  Empty when the source is recovered,
// otherwise what was missed.  (Phases that travelled for hours are
// compared at the observed spectrum's own lattice frequency: at the grid
// frequency of "torvix.inp", rounded to five decimals, the smallest phase
// residual of the major arc was 0.065.)
std::string missed(const Variant &v, bool phases)
{
    const float floor = 0.01f, contrast = 10.0f;
    std::ostringstream why;
    const road::BestSolution &b = v.best;
    const double off = inputs::tensorDistance(kStrike, kDip, kSlip, b.strike, b.dip, b.slip, !phases);
    if (off > 0.05)
        why << "mechanism " << b.strike << "/" << b.dip << "/" << b.slip << " (tensor off by " << off << "); ";
    if (v.depthResiduals.size() != 8u)
        return why.str() + "no residual table";
    const auto smallest = std::min_element(v.depthResiduals.begin(), v.depthResiduals.end(),
                                           [](const auto &x, const auto &y) { return x.second < y.second; });
    if (smallest->first != static_cast<float>(kDepth) || b.depth != static_cast<float>(kDepth))
        why << "depth " << b.depth << " km (smallest residual at " << smallest->first << " km); ";
    if (!(smallest->second < floor))
        why << "smallest residual " << smallest->second << "; ";
    for (const auto &d : v.depthResiduals)
        if (d.first != smallest->first && !(d.second > contrast * smallest->second))
            why << "residual " << d.second << " at " << d.first << " km within " << contrast
                << " times the smallest; ";
    if (!(std::fabs(b.moment - kMoment) <= 0.1 * kMoment))
        why << "moment " << b.moment << " N m; ";
    return why.str();
}

void report(const char *name, const Outcome &o)
{
    for (const auto *v : {&o.amplitudes, &o.phases}) {
        const road::BestSolution &b = v->best;
        std::printf("%s, %s: %g/%g/%g at %g km, M0 %.3g N m; residual against depth:", name,
                    v == &o.amplitudes ? "amplitudes" : "phases", b.strike, b.dip, b.slip, b.depth, b.moment);
        for (const auto &d : v->depthResiduals)
            std::printf(" %g:%.4f", d.first, d.second);
        std::printf("\n");
    }
}

// ---------------------------------------------------------------- recovery

struct OrbitCase {
    const char *name;
    std::vector<int> orbits;
};

void PrintTo(const OrbitCase &c, std::ostream *os) { *os << c.name; }

class EndToEndOrbits : public ::testing::TestWithParam<OrbitCase> {};

TEST_P(EndToEndOrbits, AmplitudeAndPhaseVariantRecoverTheSource)
{
    const OrbitCase &c = GetParam();
    ravtest::TempDir tmp;
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    const Outcome o = run(tmp.file("quake"), c.orbits);
    ASSERT_EQ(o.rc, 0) << o.message;
    EXPECT_TRUE(o.notices.empty()) << o.notices.front();
    report(c.name, o);

    // Every station with every orbit is a pair of its own.
    std::set<std::string> want;
    for (const synthetic::Station &s : stations())
        for (int n : c.orbits)
            want.insert(s.name + ":" + std::to_string(n));
    EXPECT_EQ(o.pairs, want);

    const std::string amplitudes = missed(o.amplitudes, false), phases = missed(o.phases, true);
    EXPECT_EQ(amplitudes, "");
    EXPECT_EQ(phases, "");
}

INSTANTIATE_TEST_SUITE_P(Orbits, EndToEndOrbits,
                         ::testing::Values(OrbitCase{"MinorAndMajorArc", {1, 2}}, OrbitCase{"MajorArcAlone", {2}},
                                           OrbitCase{"MinorArcAndMinorArcPlusOneTurn", {1, 3}}),
                         [](const ::testing::TestParamInfo<OrbitCase> &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- the even-orbit rules reversed

NumericRoutines::Ravlin realRavlin = nullptr;
NumericRoutines::Kelvo realKelvo = nullptr;
NumericRoutines::Qmain realQmain = nullptr;

// The spectrum routine gets the horizontal samples of an even orbit
// without the sign the waveform reader gave them.
void ravlinUnsigned(const int *N, float *x, float *y, float *re, float *im, float *omega, const int *kmax, float *amp,
                    float *phase, const int *nsamp, const float *t0, const float *dt, const int *comp, const char *wave,
                    const float *Tmin, const float *Tmax, const char *name, int *ierr, const float *AMP,
                    const float *dist, const float *az, const int *nzeros, const int *npoles, const float *A0,
                    const std::complex<float> *zeros, const std::complex<float> *poles, const int *orbit,
                    int wave_len, int name_len)
{
    if (*orbit % 2 == 0 && *comp != 1)
        for (int i = 0; i < *nsamp; ++i)
            x[i] = -x[i];
    realRavlin(N, x, y, re, im, omega, kmax, amp, phase, nsamp, t0, dt, comp, wave, Tmin, Tmax, name, ierr, AMP,
               dist, az, nzeros, npoles, A0, zeros, poles, orbit, wave_len, name_len);
}

// The spectrum routine projects an even orbit's horizontal record with
// the plain azimuth (its orbit is the only thing it takes the orbit for).
void ravlinPlainAzimuth(const int *N, float *x, float *y, float *re, float *im, float *omega, const int *kmax,
                        float *amp, float *phase, const int *nsamp, const float *t0, const float *dt, const int *comp,
                        const char *wave, const float *Tmin, const float *Tmax, const char *name, int *ierr,
                        const float *AMP, const float *dist, const float *az, const int *nzeros, const int *npoles,
                        const float *A0, const std::complex<float> *zeros, const std::complex<float> *poles,
                        const int *orbit, int wave_len, int name_len)
{
    const int odd = *orbit % 2 == 0 ? *orbit + 1 : *orbit;
    realRavlin(N, x, y, re, im, omega, kmax, amp, phase, nsamp, t0, dt, comp, wave, Tmin, Tmax, name, ierr, AMP,
               dist, az, nzeros, npoles, A0, zeros, poles, &odd, wave_len, name_len);
}

// The inversion reads every even-orbit station with its azimuth turned by
// pi, so that the Green's function's own turn by pi gives the plain
// azimuth back.  Station lines of "torvix.inp": distance (F8.1), azimuth in
// radians (F8.4), five I5 and the orbit (I6) follow the column head line.
void kelvoPlainAzimuth(int *err, int *station, int *wave, float *period, char *msg, int *PT_axes, float *PT_azimuth,
                       float *PT_deviation, float *PT_minimum, int *polvar, float *polmin, int msg_len)
{
    std::vector<std::string> lines = ravtest::readLines("torvix.inp");
    bool stationLines = false;
    for (std::string &line : lines) {
        if (line.find("   dist      fi   Lmod") == 0) {
            stationLines = true;
            continue;
        }
        float dist = 0, fi = 0;
        int n[5], orbit = 0;
        if (!stationLines || std::sscanf(line.c_str(), "%f%f%d%d%d%d%d%d", &dist, &fi, &n[0], &n[1], &n[2], &n[3],
                                         &n[4], &orbit) != 8) {
            stationLines = false;
            continue;
        }
        if (orbit % 2 == 0) {
            char field[16];
            std::snprintf(field, sizeof field, "%8.4f", std::remainder(fi + kPi, 2.0 * kPi));
            line.replace(8, 8, field);
        }
    }
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    ravtest::writeFile("torvix.inp", text);
    realKelvo(err, station, wave, period, msg, PT_axes, PT_azimuth, PT_deviation, PT_minimum, polvar, polmin,
              msg_len);
}

// The attenuation program undoes the damping of the minor arc whatever
// the orbit.
void qmainMinorArc(int *status, int *)
{
    int minor = 1;
    realQmain(status, &minor);
}

// Puts the program's routines into the table, one of them reversed, and
// the table back as it was on leaving.
class ReversedRule {
public:
    explicit ReversedRule(int rule) : saved_(Numeric_Routines())
    {
        Install_Numeric_Routines();
        NumericRoutines &t = Numeric_Routines();
        realRavlin = t.ravlin;
        realKelvo = t.kelvo;
        realQmain = t.qmain;
        if (rule == 0)
            t.ravlin = ravlinUnsigned;
        else if (rule == 1)
            t.ravlin = ravlinPlainAzimuth;
        else if (rule == 2)
            t.kelvo = kelvoPlainAzimuth;
        else
            t.qmain = qmainMinorArc;
    }
    ~ReversedRule() { Numeric_Routines() = saved_; }
    ReversedRule(const ReversedRule &) = delete;
    ReversedRule &operator=(const ReversedRule &) = delete;

private:
    NumericRoutines saved_;
};

struct Reversal {
    const char *name;
    int rule;
};

void PrintTo(const Reversal &r, std::ostream *os) { *os << r.name; }

class EndToEndOrbitRules : public ::testing::TestWithParam<Reversal> {};

TEST_P(EndToEndOrbitRules, ReversedTheMajorArcPhaseVariantMissesTheSourceAndTheAmplitudeVariantDoesNot)
{
    const Reversal &r = GetParam();
    ravtest::TempDir tmp;
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Outcome o;
    {
        ReversedRule reversed(r.rule);
        o = run(tmp.file("quake"), {2});
    }
    ASSERT_EQ(o.rc, 0) << o.message;
    report(r.name, o);
    EXPECT_EQ(missed(o.amplitudes, false), "");
    EXPECT_NE(missed(o.phases, true), "");
}

INSTANTIATE_TEST_SUITE_P(Rules, EndToEndOrbitRules,
                         ::testing::Values(Reversal{"SignOfHorizontalSamples", 0},
                                           Reversal{"SpectrumAzimuthPlus180", 1},
                                           Reversal{"GreenAzimuthPlusPi", 2}),
                         [](const ::testing::TestParamInfo<Reversal> &i) { return std::string(i.param.name); });

// The distance rule is what the amplitudes check: undamped over the minor
// arc only, the major-arc spectra no longer fit any source.
TEST(EndToEndOrbitRules, DampingUndoneOverTheMinorArcOnlyMakesBothVariantsMissTheSource)
{
    ravtest::TempDir tmp;
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Outcome o;
    {
        ReversedRule reversed(3);
        o = run(tmp.file("quake"), {2});
    }
    ASSERT_EQ(o.rc, 0) << o.message;
    report("AttenuationOverTheMinorArc", o);
    EXPECT_NE(missed(o.amplitudes, false), "");
    EXPECT_NE(missed(o.phases, true), "");
}

} // namespace
