// The synthetic earthquake generator: its moment tensor, the database it
// writes as the record loader and the project lists see it, and its traces
// as the spectrum routine and the attenuation program take them back.
#include "SyntheticEvent.h"

#include <f2cio/f2cio.h>
#include <ravlin/numerics/spectrum.h>
#include <ravlin/CalcOrbit.h>
#include <ravlin/ProjectState.h>
#include <ravlin/record.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <cstdio>
#include <complex>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
using Tensor = std::array<std::array<double, 3>, 3>;

// ---------------------------------------------------------------- moment tensor

struct TensorCase {
    const char *name;
    double strike, dip, slip;
    // Non-zero elements of the unit tensor (axis 1 down, 2 north, 3 east),
    // worked out by hand from the fault normal n and the slip vector d of
    // the hanging wall: M = n d + d n.
    Tensor expected;
};

void PrintTo(const TensorCase &c, std::ostream *os) { *os << c.name; }

class MomentTensorCases : public ::testing::TestWithParam<TensorCase> {};

TEST_P(MomentTensorCases, MatchesTheFaultNormalAndSlipOfSimpleFaults)
{
    const TensorCase &c = GetParam();
    const Tensor m = synthetic::momentTensor(c.strike, c.dip, c.slip, 3.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m[i][j], 3.0 * c.expected[i][j], 1e-12) << "element " << i + 1 << j + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MomentTensorCases,
    ::testing::Values(
        // Vertical fault striking north, left-lateral: n east, d north.
        TensorCase{"LeftLateral", 0, 90, 0, {{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}}},
        // Thrust striking north, dipping 45 to the east: n = (-1, 0, 1)/sqrt2
        // (down, north, east), d = (-1, 0, -1)/sqrt2: vertical tension,
        // east-west pressure.
        TensorCase{"ThrustDippingEast", 0, 45, 90, {{{1, 0, 0}, {0, 0, 0}, {0, 0, -1}}}},
        // The same thrust striking east (dipping south): north-south pressure.
        TensorCase{"ThrustDippingSouth", 90, 45, 90, {{{1, 0, 0}, {0, -1, 0}, {0, 0, 0}}}},
        // Vertical fault striking north, east block up: n east, d up.
        TensorCase{"EastBlockUp", 0, 90, 90, {{{0, 0, -1}, {0, 0, 0}, {-1, 0, 0}}}}),
    [](const ::testing::TestParamInfo<TensorCase> &i) { return std::string(i.param.name); });

// The grid node of the inversion: unit vectors n and u of (dip, strike,
// slip) with the slip held as 180 - slip, frame 1 vertical, 2 north, 3 east,
// and the unit double couple u n + n u.
Tensor nodeTensor(double strike, double dip, double slip)
{
    const double d = dip * kDeg, f = strike * kDeg, l = (180.0 - slip) * kDeg;
    const double n[3] = {std::cos(d), std::sin(f) * std::sin(d), -std::cos(f) * std::sin(d)};
    const double u[3] = {std::sin(d) * std::sin(l), std::cos(f) * std::cos(l) - std::cos(d) * std::sin(f) * std::sin(l),
                         std::cos(d) * std::cos(f) * std::sin(l) + std::sin(f) * std::cos(l)};
    Tensor m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = u[i] * n[j] + u[j] * n[i];
    return m;
}

TEST(MomentTensor, IsTheInversionsGridNodeTensorInItsFrame)
{
    const double cases[][3] = {{30, 45, 90}, {120, 60, -30}, {345, 15, 150}, {200, 75, 10}, {75, 90, -90}};
    for (const auto &c : cases) {
        const Tensor m = synthetic::momentTensor(c[0], c[1], c[2], 1.0);
        const Tensor node = nodeTensor(c[0], c[1], c[2]);
        double norm2 = 0.0, trace = 0.0;
        for (int i = 0; i < 3; ++i) {
            trace += m[i][i];
            for (int j = 0; j < 3; ++j) {
                EXPECT_NEAR(m[i][j], node[i][j], 1e-12) << c[0] << "/" << c[1] << "/" << c[2];
                norm2 += m[i][j] * m[i][j];
            }
        }
        EXPECT_NEAR(trace, 0.0, 1e-12);
        EXPECT_NEAR(norm2, 2.0, 1e-12);   // eigenvalues 1, 0, -1
    }
}

// ---------------------------------------------------------------- a small event

// The grid of the tests lies on the FFT lattice of 4096 samples of 1 s:
// bins 100 down to 40 in steps of 5 (40.96 s to 102.4 s, 13 points).
const int kSamples = 4096;
const int kTopBin = 100, kBinStep = 5, kPoints = 13;
const float kTmin = 4096.0f / 100.0f, kTmax = 4096.0f / 40.0f;

synthetic::Event testEvent()
{
    synthetic::Event e;
    e.lat = -5.0;
    e.lon = 120.0;
    e.depth = 33.0;
    e.time = 1262304000.0;
    e.strike = 40.0;
    e.dip = 60.0;
    e.slip = 70.0;
    e.moment = 2e20;
    return e;
}

// North-east of the epicentre at 40 degrees, south at 60 degrees.
std::vector<synthetic::Station> testStations()
{
    return {{"NEAST", 25.0, 145.0}, {"SOUTH", -65.0, 118.0}};
}

synthetic::Options testOptions()
{
    synthetic::Options o;
    o.samples = kSamples;
    o.band = {{30.0, 38.0, 120.0, 150.0}};
    return o;
}

// Computes and writes the event into dir (unit 2 on a scratch file).
void makeEvent(const std::string &dir, synthetic::Synthetic &syn)
{
    std::string error;
    f2cio::open(2, "scratch.err");
    const bool ok = synthetic::compute(testEvent(), testStations(), synthetic::premStructure(), testOptions(), syn, error);
    f2cio::close(2, true);
    ASSERT_TRUE(ok) << error;
    ASSERT_TRUE(synthetic::write(dir, testEvent(), testStations(), synthetic::premStructure(), testOptions(), syn, error))
        << error;
}

const synthetic::FrequencyLine *lineOfBin(const synthetic::Synthetic &syn, int bin)
{
    for (const auto &l : syn.lines)
        if (l.bin == bin)
            return &l;
    return nullptr;
}

// A project state on the generated database with its period list and the
// project record list in the New command's form.
std::unique_ptr<RavlinProjectState> loadProject(const std::string &dir)
{
    auto state = std::make_unique<RavlinProjectState>();
    const std::string base = dir + "/synth";
    state->Database = std::make_unique<CDbeSeis>((base + ".wfdisc").c_str(), (base + ".sensor").c_str(),
                                                 (base + ".origin").c_str());
    char message[SEI_MESSAGE_SIZE] = {};
    EXPECT_EQ(state->Database->OpenDBase(message), 0) << message;
    char listMessage[PROJECT_MESSAGE_SIZE] = {};
    EXPECT_EQ(state->Fill_RecPeriodList(listMessage), 0) << listMessage;
    const set_sei *sei = state->Database->Sei();
    for (int i = 0; i < state->Min_Max_Period_List.count(); ++i) {
        const std::string name = EntryName(state->Min_Max_Period_List.entry(i));
        state->RecordInList.append((PadRight(name, 9) + ListTimeText(sei->sei[0]->lddate)).c_str());
    }
    return state;
}

// Difference of two azimuths in degrees, in [0, 180].
double angleBetween(double a, double b)
{
    const double d = std::fabs(std::fmod(a - b, 360.0));
    return d > 180.0 ? 360.0 - d : d;
}

// Distance (km) and the two azimuths on a sphere of radius 6371 km.
struct Sphere {
    double distance, azimuth, backAzimuth;
};
Sphere onSphere(const synthetic::Event &e, const synthetic::Station &s)
{
    const double p1 = e.lat * kDeg, p2 = s.lat * kDeg, dl = (s.lon - e.lon) * kDeg;
    const double delta = std::acos(std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl));
    const double az = std::atan2(std::sin(dl) * std::cos(p2), std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl));
    const double baz = std::atan2(-std::sin(dl) * std::cos(p1), std::cos(p2) * std::sin(p1) - std::sin(p2) * std::cos(p1) * std::cos(dl));
    return {6371.0 * delta, az / kDeg, baz / kDeg};
}

// A station placed at a distance and azimuth lies there by the spherical
// relations above, also across the date line and over the pole.
TEST(StationAt, LiesAtItsDistanceAndAzimuthFromTheEpicentre)
{
    const synthetic::Event e = synthetic::referenceThrust();
    synthetic::Event north = e;
    north.lat = 80.0;
    north.lon = -170.0;
    const struct {
        const synthetic::Event &event;
        double distance, azimuth;
    } cases[] = {{e, 35, 10}, {e, 88, 190}, {e, 150, 273}, {e, 60, 90}, {north, 30, 0}, {north, 40, 270}};
    for (const auto &c : cases) {
        const synthetic::Station s = synthetic::stationAt("X", c.event, c.distance, c.azimuth);
        SCOPED_TRACE(testing::Message() << c.event.lat << " " << c.distance << " " << c.azimuth);
        EXPECT_EQ(s.name, "X");
        EXPECT_LE(std::fabs(s.lon), 180.0);
        const Sphere g = onSphere(c.event, s);
        EXPECT_NEAR(g.distance / 6371.0 / kDeg, c.distance, 1e-9);
        EXPECT_NEAR(angleBetween(g.azimuth, c.azimuth), 0.0, 1e-9);
    }
}

TEST(SyntheticDatabase, LoadsIntoTheRecordTableWithItsGeometryResponseAndLists)
{
    ravtest::TempDir tmp;
    synthetic::Synthetic syn;
    makeEvent(tmp.file("db"), syn);
    auto state = loadProject(tmp.file("db"));
    const set_sei *sei = state->Database->Sei();
    ASSERT_EQ(sei->nsei, 6);
    const std::vector<synthetic::Station> stations = testStations();
    const char comps[3] = {'Z', 'N', 'E'};
    const synthetic::Instrument ins;
    for (int i = 0; i < 6; ++i) {
        const SeiRecord &r = *sei->sei[i];
        const synthetic::Station &st = stations[static_cast<size_t>(i / 3)];
        const synthetic::Geometry &g = syn.geometry[static_cast<size_t>(i / 3)];
        SCOPED_TRACE(RecordName(r));
        EXPECT_EQ(std::string(r.sta), st.name);
        EXPECT_EQ(r.comp[0], comps[i % 3]);
        EXPECT_STREQ(r.orbit, "1");
        EXPECT_FLOAT_EQ(r.ev_depth, 33.0f);
        EXPECT_FLOAT_EQ(r.st_lat, static_cast<float>(st.lat));
        EXPECT_FLOAT_EQ(r.rel_start, 0.0f);
        EXPECT_FLOAT_EQ(r.dt, 1.0f);
        EXPECT_EQ(r.nsample, kSamples);
        // The generator's geometry is the loader's; both agree with the
        // sphere to the flattening.
        EXPECT_FLOAT_EQ(r.distance, static_cast<float>(g.distanceKm()));
        EXPECT_NEAR(angleBetween(r.azimuth, g.azimuth), 0.0, 1e-3);
        EXPECT_NEAR(angleBetween(r.back_azimuth, g.backAzimuth), 0.0, 1e-3);
        const Sphere sphere = onSphere(testEvent(), st);
        EXPECT_NEAR(r.distance, sphere.distance, 0.005 * sphere.distance);
        EXPECT_NEAR(angleBetween(r.azimuth, sphere.azimuth), 0.0, 0.5);
        EXPECT_NEAR(angleBetween(r.back_azimuth, sphere.backAzimuth), 0.0, 0.5);
        // Velocity response of two zeros: the loader adds the third.
        ASSERT_EQ(r.nzeros, 3);
        ASSERT_EQ(r.npoles, 2);
        EXPECT_FLOAT_EQ(r.zeros[2].r, 0.0f);
        EXPECT_NEAR(r.poles[0].r, ins.pole(0).real(), 1e-6);
        EXPECT_NEAR(std::fabs(r.poles[0].i), std::fabs(ins.pole(0).imag()), 1e-6);
        EXPECT_NEAR(r.a0, ins.a0(), 1e-6);
        EXPECT_FLOAT_EQ(r.norm, static_cast<float>(ins.calib * 1e-9));
    }
    // Z and a transverse record per station.
    ASSERT_EQ(state->Min_Max_Period_List.count(), 4);
    EXPECT_EQ(EntryName(state->Min_Max_Period_List.entry(0)), "NEAST:1:LHT");
    EXPECT_EQ(EntryName(state->Min_Max_Period_List.entry(1)), "NEAST:1:LHZ");
    EXPECT_EQ(EntryName(state->Min_Max_Period_List.entry(3)), "SOUTH:1:LHZ");
}

// The att1 lines re, im of a spectrum file.
std::vector<std::complex<double>> readSpectrum(const std::string &path)
{
    std::vector<std::string> lines = ravtest::readLines(path);
    std::vector<std::complex<double>> out;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        double re = 0, im = 0;
        if (in >> re >> im)
            out.emplace_back(re, im);
    }
    return out;
}

// The third number of every line after the first.
std::vector<double> readVelocities(const std::string &path)
{
    std::vector<std::string> lines = ravtest::readLines(path);
    std::vector<double> out;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        double re, im, c;
        if (in >> re >> im >> c)
            out.push_back(c);
    }
    return out;
}

double largest(const std::vector<std::complex<double>> &v)
{
    double m = 0.0;
    for (const auto &x : v)
        m = std::max(m, std::abs(x));
    return m;
}

TEST(SyntheticTraces, GiveBackTheirSpectraThroughTheReaderTheSpectrumRoutineAndTheAttenuationProgram)
{
    ravtest::TempDir tmp;
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    synthetic::Synthetic syn;
    makeEvent(tmp.file("db"), syn);
    auto state = loadProject(tmp.file("db"));
    const set_sei *sei = state->Database->Sei();

    for (int s = 0; s < 2; ++s) {
        std::vector<AttRecord> att;
        std::vector<std::vector<std::complex<double>>> expected(2);
        for (int w = 0; w < 2; ++w) {
            // List position: LHT before LHZ of each station.
            const int position = 2 * s + (w == 0 ? 0 : 1);
            const std::string name = EntryName(state->Min_Max_Period_List.entry(position));
            SCOPED_TRACE(name);
            ASSERT_EQ(chdir(tmp.file("db").c_str()), 0);
            int index = -1;
            char message[CALC_MESSAGE_SIZE] = {};
            ASSERT_EQ(Read_Seismogram(*state, index, position, name.c_str(), message), 0) << message;
            ASSERT_EQ(chdir(tmp.path().c_str()), 0);
            SeiRecord &r = *sei->sei[index];

            const char wave = w == 0 ? 'l' : 'r';
            float az = r.azimuth < 0 ? r.azimuth + 360.0f : r.azimuth;
            const bool northSouth = az < 45 || az > 315 || (az > 135 && az < 225);
            const int comp = w == 1 ? 1 : (northSouth ? 3 : 2);
            // The transverse record projected on the axis of component comp
            // is the Love motion along that axis; the vertical one is the
            // Rayleigh motion down.
            const int axis = comp - 1;
            const int n = kSamples, kmax = kPoints, nsamp = r.nsample, orbit = 1;
            std::vector<float> x(n, 0.0f), y(n), re(kmax), im(kmax), om(kmax), amp(kmax), ph(kmax);
            for (int i = 0; i < nsamp; ++i)
                x[static_cast<size_t>(i)] = r.samples[i];
            delete[] r.samples;
            r.samples = nullptr;
            const float t0 = r.rel_start, dt = r.dt, tmin = kTmin, tmax = kTmax;
            char file[8];
            std::snprintf(file, sizeof file, "%c%02datt1", wave, s + 1);
            int ierr = 0;
            ravlin_(&n, x.data(), y.data(), re.data(), im.data(), om.data(), &kmax, amp.data(), ph.data(), &nsamp,
                    &t0, &dt, &comp, &wave, &tmin, &tmax, file, &ierr, &r.norm, &r.distance, &r.azimuth, &r.nzeros,
                    &r.npoles, &r.a0, reinterpret_cast<const std::complex<float> *>(r.zeros),
                    reinterpret_cast<const std::complex<float> *>(r.poles), &orbit, 1, 7);
            ASSERT_EQ(ierr, 0);
            const std::vector<std::complex<double>> got = readSpectrum(file);
            ASSERT_EQ(got.size(), static_cast<size_t>(kmax));
            std::vector<std::complex<double>> &want = expected[static_cast<size_t>(w)];
            for (int i = 0; i < kmax; ++i) {
                const synthetic::FrequencyLine *line = lineOfBin(syn, kTopBin - kBinStep * i);
                ASSERT_NE(line, nullptr);
                const synthetic::StationSpectrum &sp = line->stations[static_cast<size_t>(s)];
                want.push_back(w == 0 ? sp.love[static_cast<size_t>(axis)] : sp.rayleigh[0]);
            }
            // Complex values: the time origin, the transform's sign, the
            // byte order, the response, the calibration and the rotation
            // with the back azimuth all show in them.
            const double scale = largest(want);
            ASSERT_GT(scale, 0.0);
            for (int i = 0; i < kmax; ++i)
                EXPECT_LT(std::abs(got[static_cast<size_t>(i)] - want[static_cast<size_t>(i)]), 2e-3 * scale)
                    << "point " << i << ": " << got[static_cast<size_t>(i)] << " against " << want[static_cast<size_t>(i)];
            AttRecord a;
            a.Wave = wave;
            a.Component = comp;
            a.Points = kmax;
            a.Minimum_Period = kTmin;
            a.Maximum_Period = kTmax;
            a.Distance = r.distance;
            a.Azimuth = r.azimuth;
            att.push_back(a);
        }

        // The attenuation program on this station alone.
        std::vector<AttPair> pairs(1);
        pairs[0].Orbit = "1";
        pairs[0].Records = att;
        std::vector<std::string> lines;
        char message[CALC_MESSAGE_SIZE] = {};
        ASSERT_EQ(Build_Att_Lines(kPoints, kTmin, kTmax, pairs, lines, message), 0) << message;
        ASSERT_EQ(Write_Qjwq("qjwq.inp", lines, 0, message), 0) << message;
        // Both spectra of this station are pair 1 of the input.
        if (s == 1) {
            std::rename("l02att1", "l01att1");
            std::rename("r02att1", "r01att1");
        }
        int status = -1, orbit = 1;
        qmain_(&status, &orbit);
        ASSERT_EQ(status, 0);
        for (int w = 0; w < 2; ++w) {
            const std::string mod = std::string(w == 0 ? "l" : "r") + "01mod1";
            const std::vector<std::complex<double>> got = readSpectrum(mod);
            const std::vector<double> c = readVelocities(mod);
            ASSERT_EQ(got.size(), static_cast<size_t>(kPoints)) << mod;
            const std::vector<std::complex<double>> &damped = expected[static_cast<size_t>(w)];
            double undampedScale = 0.0;
            std::vector<std::complex<double>> want;
            double strongest = 1.0;
            for (int i = 0; i < kPoints; ++i) {
                const synthetic::FrequencyLine *line = lineOfBin(syn, kTopBin - kBinStep * i);
                const double undamp = std::exp(syn.geometry[static_cast<size_t>(s)].distanceKm() * line->pathGamma[w]);
                strongest = std::max(strongest, undamp);
                want.push_back(damped[static_cast<size_t>(i)] * undamp);
                undampedScale = std::max(undampedScale, std::abs(want.back()));
                EXPECT_NEAR(c[static_cast<size_t>(i)], line->pathVelocity[w], 2e-3 * line->pathVelocity[w]) << mod;
            }
            // The damping is strong enough to matter.
            EXPECT_GT(strongest, 1.3) << mod;
            for (int i = 0; i < kPoints; ++i)
                EXPECT_LT(std::abs(got[static_cast<size_t>(i)] - want[static_cast<size_t>(i)]), 5e-3 * undampedScale)
                    << mod << " point " << i;
        }
    }
}

// ---------------------------------------------------------------- several orbits

// Records of orbits 1 and 2: their files, their orbit as the loader takes
// it from the file name, their start and the wave train inside them.
TEST(SyntheticOrbits, EveryStationAndOrbitIsARecordThatHoldsItsWaveTrain)
{
    ravtest::TempDir tmp;
    synthetic::Options o = testOptions();
    o.orbits = {1, 2};
    synthetic::Synthetic syn;
    std::string error;
    f2cio::open(2, "scratch.err");
    const bool ok = synthetic::compute(testEvent(), testStations(), synthetic::premStructure(), o, syn, error);
    f2cio::close(2, true);
    ASSERT_TRUE(ok) << error;
    ASSERT_TRUE(synthetic::write(tmp.file("db"), testEvent(), testStations(), synthetic::premStructure(), o, syn, error))
        << error;
    ASSERT_EQ(syn.records.size(), 4u);
    auto state = loadProject(tmp.file("db"));
    const set_sei *sei = state->Database->Sei();
    ASSERT_EQ(sei->nsei, 12);
    const char *const files[4] = {"NEAST.LHZ.w", "NEAST.2.x.LHZ", "SOUTH.LHZ.w", "SOUTH.2.x.LHZ"};
    for (int r = 0; r < 4; ++r) {
        const synthetic::Record &rec = syn.records[static_cast<size_t>(r)];
        const SeiRecord &z = *sei->sei[3 * r];
        SCOPED_TRACE(RecordName(z));
        EXPECT_EQ(rec.station, static_cast<size_t>(r / 2));
        EXPECT_EQ(rec.orbit, 1 + r % 2);
        EXPECT_STREQ(z.dfile, files[r]);
        EXPECT_STREQ(z.orbit, rec.orbit == 1 ? "1" : "2");
        EXPECT_FLOAT_EQ(z.rel_start, static_cast<float>(rec.start));
        // The major arc arrives hours later, the minor arc's record starts
        // at the origin time.
        if (rec.orbit == 1)
            EXPECT_EQ(rec.start, 0.0);
        else
            EXPECT_GT(rec.start, 0.5 * (40030.0 - syn.geometry[rec.station].distanceKm()) / 5.0);
        // Quiet at both ends of every channel: the train is not wrapped
        // round the record.
        for (int c = 0; c < 3; ++c) {
            const std::vector<float> &t = syn.traces[static_cast<size_t>(r)][static_cast<size_t>(c)];
            float peak = 0.0f, ends = 0.0f;
            for (size_t i = 0; i < t.size(); ++i) {
                peak = std::max(peak, std::fabs(t[i]));
                if (i < t.size() / 20 || i >= t.size() - t.size() / 20)
                    ends = std::max(ends, std::fabs(t[i]));
            }
            EXPECT_LT(ends, 0.01f * peak) << "channel " << c;
        }
    }
    // Each station and orbit has its vertical and its transverse record.
    std::vector<std::string> names;
    for (int i = 0; i < state->Min_Max_Period_List.count(); ++i)
        names.push_back(EntryName(state->Min_Max_Period_List.entry(i)));
    EXPECT_EQ(names, (std::vector<std::string>{"NEAST:1:LHT", "NEAST:1:LHZ", "NEAST:2:LHT", "NEAST:2:LHZ",
                                               "SOUTH:1:LHT", "SOUTH:1:LHZ", "SOUTH:2:LHT", "SOUTH:2:LHZ"}));
}

// The spectra of later orbits against those of the minor arc, from the
// closed form of a surface wave on a sphere: a wave that has gone a path
// longer by L is delayed by omega L / c and damped by exp(-gamma L), its
// spreading is 1 / sqrt|sin(path / R)|, and each passage through the
// source's pole or antipode adds the phase pi/2.  Orbit 3 is orbit 1 after
// one more turn (two passages more, the same azimuth); orbit 2 at a station
// east of an equatorial source leaves westwards, as orbit 1 to the mirror
// station in the west does, and arrives travelling west as that one does.
TEST(SyntheticOrbits, LaterOrbitsFollowTheMinorArcByTheClosedFormsOfTheSphere)
{
    synthetic::Event e = testEvent();
    e.lat = 0.0;
    e.lon = 0.0;
    const std::vector<synthetic::Station> stations{{"EAST", 0.0, 60.0}, {"WEST", 0.0, -60.0}};
    synthetic::Options o = testOptions();
    o.samples = 8192;
    o.orbits = {1, 2, 3};
    synthetic::Synthetic syn;
    std::string error;
    ravtest::TempDir tmp;
    f2cio::open(2, "scratch.err");
    const bool ok = synthetic::compute(e, stations, synthetic::premStructure(), o, syn, error);
    f2cio::close(2, true);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(syn.records.size(), 6u);
    const double R = 6371.0, C = 2.0 * kPi * R;
    const double dEast = syn.geometry[0].distanceKm(), dWest = syn.geometry[1].distanceKm();
    EXPECT_NEAR(dEast, dWest, 1e-3);
    EXPECT_NEAR(syn.records[1].azimuth, 270.0, 1e-3);   // orbit 2 to EAST leaves westwards
    EXPECT_NEAR(syn.records[3].azimuth, 270.0, 1e-3);   // orbit 1 to WEST

    struct Relation {
        const char *name;
        size_t later, earlier;
        double extra;     // path beyond the earlier record's, km
        double passages;  // passages through pole or antipode beyond the earlier record's
        double spreading; // amplitude of the later against the earlier spreading
    };
    const Relation relations[] = {
        {"orbit 3 against orbit 1 at EAST", 2, 0, C, 2, 1.0},
        {"orbit 2 at EAST against orbit 1 at WEST", 1, 3, C - dEast - dWest, 1,
         std::sqrt(std::fabs(std::sin(dWest / R)) / std::fabs(std::sin((C - dEast) / R)))},
    };
    int compared = 0;
    for (const Relation &rel : relations) {
        SCOPED_TRACE(rel.name);
        for (const synthetic::FrequencyLine &line : syn.lines) {
            if (line.weight < 0.5)
                continue;
            const synthetic::StationSpectrum &a = line.stations[rel.later], &b = line.stations[rel.earlier];
            std::complex<double> factor[2];
            for (int w = 0; w < 2; ++w)
                factor[w] = std::polar(rel.spreading * std::exp(-line.pathGamma[w] * rel.extra),
                                       -line.omega * rel.extra / line.pathVelocity[w] + rel.passages * kPi / 2.0);
            double scale = 0.0;
            for (int j = 0; j < 3; ++j)
                scale = std::max({scale, std::abs(b.love[j]), std::abs(b.rayleigh[j])});
            for (int j = 0; j < 3; ++j) {
                EXPECT_LT(std::abs(a.love[j] - factor[0] * b.love[j]), 1e-3 * scale * std::abs(factor[0]))
                    << "Love, axis " << j + 1 << ", bin " << line.bin;
                EXPECT_LT(std::abs(a.rayleigh[j] - factor[1] * b.rayleigh[j]), 1e-3 * scale * std::abs(factor[1]))
                    << "Rayleigh, axis " << j + 1 << ", bin " << line.bin;
            }
            // Ground motion: up is Rayleigh alone, north (along the
            // equator's normal) the Love wave alone, east the Rayleigh wave.
            EXPECT_LT(std::abs(a.up - factor[1] * b.up), 1e-3 * scale * std::abs(factor[1])) << line.bin;
            EXPECT_LT(std::abs(a.north - factor[0] * b.north), 1e-3 * scale * std::abs(factor[0])) << line.bin;
            EXPECT_LT(std::abs(a.east - factor[1] * b.east), 1e-3 * scale * std::abs(factor[1])) << line.bin;
            ++compared;
        }
    }
    EXPECT_GT(compared, 40);
}

// Frequencies of the lattice of 4096 samples of 1 s, bins 120 down to 48 in
// steps of 6: the step 0.0092039 rad/s becomes .00920 in the five decimals
// of the attenuation input's grid, 4.7e-5 rad/s off at the thirteenth
// frequency.  The attenuation program must hand on the spectrum's own
// frequency (through the period column of its mod spectra file), which is
// what the inversion compares phases at.
TEST(SyntheticOrbits, TheAttenuationProgramHandsOnTheLatticeFrequencyOfEachSpectrumLine)
{
    ravtest::TempDir tmp;
    ASSERT_EQ(chdir(tmp.path().c_str()), 0);
    const int points = 13, top = 120, step = 6;
    const float tmin = 4096.0f / top, tmax = 4096.0f / (top - step * (points - 1));
    std::vector<double> lattice;
    f2cio::open(11, "r01att1", f2cio::Status::Replace);
    const float sigma = 0.1f, one = 1.0f, zero = 0.0f;
    (f2cio::WriteList(11) << sigma << one << zero).finish();
    for (int i = 0; i < points; ++i) {
        lattice.push_back((top - step * i) * 2.0 * kPi / 4096.0);
        const float w = static_cast<float>(lattice.back());
        (f2cio::WriteList(11) << one << zero << zero << f2cio::text("     w =", 8) << w).finish();
    }
    f2cio::close(11);

    AttRecord r;
    r.Wave = 'r';
    r.Component = 1;
    r.Points = points;
    r.Minimum_Period = tmin;
    r.Maximum_Period = tmax;
    r.Distance = 5000.0f;
    r.Azimuth = 30.0f;
    std::vector<AttPair> pairs(1);
    pairs[0].Orbit = "2";
    pairs[0].Records = {r};
    std::vector<std::string> lines;
    char message[CALC_MESSAGE_SIZE] = {};
    ASSERT_EQ(Build_Att_Lines(points, tmin, tmax, pairs, lines, message), 0) << message;
    ASSERT_EQ(Write_Qjwq("qjwq.inp", lines, 0, message), 0) << message;
    ASSERT_NE(ravtest::readFile("qjwq.inp").find("wmax=.18408  dw  =.00920"), std::string::npos);
    int status = -1, orbit = 2;
    qmain_(&status, &orbit);
    ASSERT_EQ(status, 0);

    const std::vector<std::string> mod = ravtest::readLines("r01mod1");
    ASSERT_EQ(mod.size(), static_cast<size_t>(points + 1));
    double worstGrid = 0.0;
    for (int i = 0; i < points; ++i) {
        double re, im, c, w, T;
        ASSERT_EQ(std::sscanf(mod[static_cast<size_t>(i + 1)].c_str(), "%lf%lf%lf%lf%lf", &re, &im, &c, &w, &T), 5);
        EXPECT_NEAR(T, 2.0 * 3.14159 / lattice[static_cast<size_t>(i)], 2e-4) << "line " << i + 1;
        EXPECT_NEAR(w, lattice[static_cast<size_t>(i)], 5e-5) << "line " << i + 1;
        worstGrid = std::max(worstGrid, std::fabs(2.0 * 3.14159 / (0.18408 - 0.0092 * i) - T));
    }
    // The grid's own periods would be far off.
    EXPECT_GT(worstGrid, 0.02);
}

TEST(SyntheticOrbits, TheCommandWritesTheOrbitsAskedFor)
{
    ravtest::TempDir tmp;
    const std::string exe = SYNTHETIC_EVENT_EXE;
    const std::string request = exe + " --out out --event 0,0,20 --mechanism 0,45,90,1e19 --station A,0,60 "
                                      "--samples 4096 --band 30,38,120,150";
    ASSERT_EQ(std::system((request + " --orbits 1,2 > out.txt").c_str()), 0);
    EXPECT_NE(ravtest::readFile(tmp.file("out.txt")).find("1 stations, orbits 1,2, 4096 samples"), std::string::npos)
        << ravtest::readFile(tmp.file("out.txt"));
    const std::string wfdisc = ravtest::readFile(tmp.file("out/synth.wfdisc"));
    for (const char *file : {"A.LHZ.w", "A.LHE.w", "A.2.x.LHZ", "A.2.x.LHN", "A.2.x.LHE"})
        EXPECT_NE(wfdisc.find(file), std::string::npos) << file;
    EXPECT_TRUE(ravtest::fileExists(tmp.file("out/wf/A.2.x.LHN")));
    EXPECT_NE(std::system((request + " --out refused --orbits 2,1 2> err.txt").c_str()), 0);
    EXPECT_NE(ravtest::readFile(tmp.file("err.txt")).find("orbits"), std::string::npos);
}

// Further origin rows follow the event's own, numbered on, without records.
TEST(SyntheticOrigins, TheCommandWritesFurtherOriginRows)
{
    ravtest::TempDir tmp;
    const std::string exe = SYNTHETIC_EVENT_EXE;
    const std::string request = exe + " --out out --event 0,0,20,1000000000 --mechanism 0,45,90,1e19 --station A,0,60 "
                                      "--samples 1024 --origin 5,6,7,1000003600 --origin '-5,-6,8,2001/09/09 01:46:40'";
    ASSERT_EQ(std::system((request + " > out.txt 2>&1").c_str()), 0) << ravtest::readFile(tmp.file("out.txt"));
    std::istringstream origin(ravtest::readFile(tmp.file("out/synth.origin")));
    std::vector<std::string> rows;
    for (std::string line; std::getline(origin, line);)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 3u);
    struct Row {
        double lat, lon, depth, time;
        int orid;
    } expected[] = {{0, 0, 20, 1e9, 1}, {5, 6, 7, 1e9 + 3600, 2}, {-5, -6, 8, 1e9, 3}};
    for (size_t i = 0; i < rows.size(); ++i) {
        double lat, lon, depth, time;
        int orid;
        ASSERT_EQ(std::sscanf(rows[i].c_str(), "%lf %lf %lf %lf %d", &lat, &lon, &depth, &time, &orid), 5) << rows[i];
        EXPECT_EQ(lat, expected[i].lat);
        EXPECT_EQ(lon, expected[i].lon);
        EXPECT_EQ(depth, expected[i].depth);
        EXPECT_EQ(time, expected[i].time);
        EXPECT_EQ(orid, expected[i].orid);
    }
    // only the event has records
    const std::string wfdisc = ravtest::readFile(tmp.file("out/synth.wfdisc"));
    EXPECT_EQ(std::count(wfdisc.begin(), wfdisc.end(), '\n'), 3);
    EXPECT_NE(std::system((exe + " --out bad --event 0,0,20 --mechanism 0,45,90,1e19 --station A,0,60 --origin 1,2,3"
                                 " 2> err.txt").c_str()),
              0);
    EXPECT_NE(ravtest::readFile(tmp.file("err.txt")).find("--origin wants LAT,LON,DEPTH,TIME"), std::string::npos);
}

TEST(SyntheticOrbits, OrbitListsOutOfOrderOrRangeAndRecordsTooShortAreRefused)
{
    {
        // 1024 s cannot hold the train of a minor arc plus one turn.
        ravtest::TempDir tmp;
        synthetic::Options o = testOptions();
        o.samples = 1024;
        o.orbits = {3};
        synthetic::Synthetic syn;
        std::string error;
        f2cio::open(2, "scratch.err");
        EXPECT_FALSE(synthetic::compute(testEvent(), testStations(), synthetic::premStructure(), o, syn, error));
        f2cio::close(2, true);
        EXPECT_NE(error.find("wave train of orbit 3 at station NEAST"), std::string::npos) << error;
    }
    for (const std::vector<int> &orbits : {std::vector<int>{}, {2, 1}, {1, 1}, {0}, {10}}) {
        synthetic::Options o = testOptions();
        o.orbits = orbits;
        synthetic::Synthetic syn;
        std::string error;
        EXPECT_FALSE(synthetic::compute(testEvent(), testStations(), synthetic::premStructure(), o, syn, error));
        EXPECT_NE(error.find("orbit"), std::string::npos) << error;
    }
}

// ---------------------------------------------------------------- refusals

struct RefusalCase {
    const char *name;
    double stationLat, stationLon, depth;
    const char *message;
};

void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.name; }

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, LeaveNothingBehind)
{
    const RefusalCase &c = GetParam();
    ravtest::TempDir tmp;
    synthetic::Event e = testEvent();
    e.depth = c.depth;
    std::vector<synthetic::Station> stations = testStations();
    stations.push_back({"BAD", c.stationLat, c.stationLon});
    std::string error;
    EXPECT_FALSE(synthetic::generate(tmp.file("out"), e, stations, synthetic::premStructure(), testOptions(), error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // The output directory holds nothing, and nothing lies beside it.
    DIR *d = opendir(tmp.file("out").c_str());
    ASSERT_NE(d, nullptr);
    int entries = 0;
    while (dirent *de = readdir(d))
        entries += std::string(de->d_name) != "." && std::string(de->d_name) != "..";
    closedir(d);
    EXPECT_EQ(entries, 0);
    d = opendir(tmp.path().c_str());
    entries = 0;
    while (dirent *de = readdir(d))
        entries += std::string(de->d_name) != "." && std::string(de->d_name) != "..";
    closedir(d);
    EXPECT_EQ(entries, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Refusals,
    ::testing::Values(RefusalCase{"AtTheEpicentre", -5.0, 120.0, 33.0, "from the epicentre (at least 1 degree"},
                      RefusalCase{"NearTheAntipode", 3.0, -62.0, 33.0, "within 10 degrees of the antipode"},
                      RefusalCase{"DepthBelowTheStructure", 30.0, 120.0, 2100.0, "lies below the structure"}),
    [](const ::testing::TestParamInfo<RefusalCase> &i) { return std::string(i.param.name); });

TEST(ModelFile, UnknownOrMalformedFilesAreRefusedAndQColumnsRead)
{
    ravtest::TempDir tmp;
    synthetic::Structure s;
    std::string error;
    EXPECT_FALSE(synthetic::readModelFile(tmp.file("nothere.mod"), s, error));
    EXPECT_NE(error.find("cannot open the model file"), std::string::npos) << error;
    ravtest::writeFile(tmp.file("short.mod"), "3\n10 6 3.5 2.7\n");
    EXPECT_FALSE(synthetic::readModelFile(tmp.file("short.mod"), s, error));
    ravtest::writeFile(tmp.file("q.mod"), "3\n10 6 3.5 2.7 300 5000\n25 7 4 3 200 5000\n8 4.5 3.3 150 5000\n");
    ASSERT_TRUE(synthetic::readModelFile(tmp.file("q.mod"), s, error)) << error;
    ASSERT_EQ(s.layers.size(), 3u);
    EXPECT_DOUBLE_EQ(s.layers[1].qb, 200.0);
    EXPECT_DOUBLE_EQ(s.layers[2].b, 4.5);
    EXPECT_DOUBLE_EQ(s.halfSpaceDepth(), 35.0);
}

TEST(Command, HelpAndARefusedRequest)
{
    ravtest::TempDir tmp;
    const std::string exe = SYNTHETIC_EVENT_EXE;
    EXPECT_EQ(std::system((exe + " --help > help.txt").c_str()), 0);
    EXPECT_NE(ravtest::readFile(tmp.file("help.txt")).find("Usage: synthetic-event"), std::string::npos);
    const int rc = std::system((exe + " --out out --event 0,0,10 --mechanism 0,45,90,1e19 --station A,0,0.5 --model "
                                      "missing.mod 2> err.txt")
                                   .c_str());
    EXPECT_NE(rc, 0);
    EXPECT_NE(ravtest::readFile(tmp.file("err.txt")).find("missing.mod"), std::string::npos);
    EXPECT_FALSE(ravtest::fileExists(tmp.file("out")));
}

// Runs synthetic-event with argv as given (no shell between), its standard
// error into errFile; the exit status, -1 when it could not be started.
int runGenerator(const std::vector<std::string> &args, const std::string &errFile)
{
    std::vector<char *> argv;
    std::string exe = SYNTHETIC_EVENT_EXE;
    argv.push_back(&exe[0]);
    std::vector<std::string> copies = args;
    for (std::string &a : copies)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Station names the 6-character sta field of the CSS 3.0 tables cannot
// hold, or that would break the record names, are refused before anything
// is written, naming the option; names that fit are taken.
TEST(Command, StationNamesTheStaFieldCannotHoldAreRefused)
{
    ravtest::TempDir tmp;
    const struct {
        std::string name, shown;  // shown: how the message writes it
        bool taken;
    } cases[] = {
        {"ST\t1", "ST\\x091", false}, {"ST\n1", "ST\\x0A1", false}, {"ST\r1", "ST\\x0D1", false},
        {"\x01" "AB", "\\x01AB", false},  {"AB\x7f", "AB\\x7F", false},  {"ST 1", "ST 1", false},
        {"ABCDEFG", "ABCDEFG", false},   {"", "", false},                 {"A.B", "A.B", false},
        {"A:B", "A:B", false},           {"A/B", "A/B", false},           {"ABCDEF", "", true},
        {"st1", "", true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown.empty() ? c.name : c.shown);
        const std::string out = tmp.file("out" + std::to_string(n++)), err = tmp.file("err.txt");
        const int rc = runGenerator({"--out", out, "--event", "0,0,20", "--mechanism", "0,45,90,1e19", "--station",
                                     c.name + ",0,60", "--samples", "1024"},
                                    err);
        if (c.taken) {
            EXPECT_EQ(rc, 0) << ravtest::readFile(err);
            EXPECT_NE(ravtest::readFile(out + "/synth.site").find(c.name), std::string::npos);
            continue;
        }
        EXPECT_EQ(rc, 2);
        EXPECT_EQ(ravtest::readFile(err), "synthetic-event: --station: station name '" + c.shown +
                                              "' must have 1 to 6 characters without blanks, control characters, "
                                              "'.', ':' or '/'\n");
        EXPECT_FALSE(ravtest::fileExists(out));
    }
}

} // namespace
