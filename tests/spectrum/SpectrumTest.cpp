// FFT, observed spectrum of a record and its att1 spectra file.
#include <ravlin/numerics/spectrum.h>

#include "TestSupport.h"

#include <f2cio/f2cio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <complex>
#include <string>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

#ifdef __SANITIZE_ADDRESS__
struct RunTimeLeakAllowed {
    RunTimeLeakAllowed() { __lsan_disable(); }
    ~RunTimeLeakAllowed() { __lsan_enable(); }
};
#else
struct RunTimeLeakAllowed {
    RunTimeLeakAllowed() {}
};
#endif

using cd = std::complex<double>;

// Deterministic test signal with no structure an FFT could exploit.
std::vector<cd> signal(int n)
{
    std::vector<cd> v(n);
    unsigned state = 12345u;
    const auto next = [&]() {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 8) & 0xffff) / 32768.0 - 1.0;
    };
    for (auto &z : v) {
        const double re = next();
        z = cd(re, next());
    }
    return v;
}

struct DftCase {
    int log2n, sign;
};

class SpectrumDft : public ::testing::TestWithParam<DftCase> {};

TEST_P(SpectrumDft, NlognIsTheUnscaledDft)
{
    const DftCase c = GetParam();
    const int n = 1 << c.log2n;
    const std::vector<cd> in = signal(n);
    std::vector<float> x(n), y(n);
    for (int j = 0; j < n; ++j) {
        x[j] = static_cast<float>(in[j].real());
        y[j] = static_cast<float>(in[j].imag());
    }
    nlogn_(c.log2n, x.data(), y.data(), c.sign);

    double worst = 0, scale = 0;
    for (int k = 0; k < n; ++k) {
        cd sum = 0;
        for (int j = 0; j < n; ++j)
            sum += cd(static_cast<float>(in[j].real()), static_cast<float>(in[j].imag())) *
                   std::polar(1.0, c.sign * 2.0 * M_PI * static_cast<double>((static_cast<long>(j) * k) % n) / n);
        worst = std::max(worst, std::abs(cd(x[k], y[k]) - sum));
        scale = std::max(scale, std::abs(sum));
    }
    EXPECT_LT(worst, 1e-5 * scale);
}

INSTANTIATE_TEST_SUITE_P(Spectrum, SpectrumDft,
                         ::testing::Values(DftCase{4, -1}, DftCase{4, 1}, DftCase{10, -1}, DftCase{10, 1},
                                           DftCase{0, -1}, DftCase{1, 1}),
                         [](const ::testing::TestParamInfo<DftCase> &i) {
                             return "n" + std::to_string(1 << i.param.log2n) + (i.param.sign < 0 ? "_minus" : "_plus");
                         });

// A unit sample at index j0 of a window of N samples dt apart starting t0
// after the reference time has the transform (T/N) exp(i sign w (t0 + j0 dt)).
TEST(Spectrum, FftOfUnitSampleIsShiftedPhase)
{
    struct Case {
        int log2n, sign, j0;
        float dt, t0;
    };
    const Case cases[] = {{6, -1, 5, 0.5f, 7.3f}, {6, -1, 0, 0.5f, 0.0f}, {5, 1, 11, 2.0f, -3.0f}, {8, -1, 200, 1.0f, 0.0f}};
    for (const Case &c : cases) {
        const int n = 1 << c.log2n;
        std::vector<float> x(n, 0.0f), y(n, 0.0f);
        x[c.j0] = 1.0f;
        const float T = c.dt * n;
        fft_(c.log2n, x.data(), y.data(), c.sign, c.t0, T);
        for (int k = 0; k < n; ++k) {
            const double w = 2 * M_PI * k / T;
            const cd expected = (static_cast<double>(T) / n) * std::polar(1.0, c.sign * w * (c.t0 + c.j0 * c.dt));
            EXPECT_NEAR(x[k], expected.real(), 2e-5 * T / n) << "j0 " << c.j0 << " bin " << k;
            EXPECT_NEAR(y[k], expected.imag(), 2e-5 * T / n) << "j0 " << c.j0 << " bin " << k;
        }
    }
}

// ---------------------------------------------------------------- ravlin_

// One record: an impulse of height 1 at sample j0 of a trace of N samples
// dt apart starting t0 after the origin time.
struct Record {
    int N = 256;
    int nsamp = 255;
    int j0 = 3;
    float t0 = 12.5f, dt = 1.0f;
    int comp = 1;
    char wave = 'r';
    float Tmin = 10.3f, Tmax = 50.0f;
    int kmax = 5;
    float AMP = 1.0f, dist = 5000.0f, az = 0.0f;
    std::vector<std::complex<float>> zeros, poles;
    float A0 = 1.0f;
    int orbit = 1;
    const char *name = "r01att1";
    int nanAt = -1; // a sample set to NaN (a gap), none when negative

    std::vector<float> x, y, re, im, omega, amp, phase;

    int run(bool withOrbit = true)
    {
        x.assign(N, 0.0f);
        // Garbage beyond the sample count, up to the last element, must
        // not reach the transform.
        for (int j = nsamp; j < N; ++j)
            x[j] = 999.0f;
        if (j0 < nsamp)
            x[j0] = 1.0f;
        if (nanAt >= 0)
            x[nanAt] = std::numeric_limits<float>::quiet_NaN();
        y.assign(N, 5.0f);
        re.assign(kmax > 0 ? kmax : 1, 0.0f);
        im = omega = amp = phase = re;
        int ierr = -1;
        const int nz = static_cast<int>(zeros.size()), np = static_cast<int>(poles.size());
        if (withOrbit)
            ravlin_(&N, x.data(), y.data(), re.data(), im.data(), omega.data(), &kmax, amp.data(), phase.data(),
                    &nsamp, &t0, &dt, &comp, &wave, &Tmin, &Tmax, name, &ierr, &AMP, &dist, &az, &nz, &np, &A0,
                    zeros.data(), poles.data(), &orbit, 1, 7);
        else
            spectrum::observedSpectrum(N, x.data(), y.data(), re.data(), im.data(), omega.data(), kmax, amp.data(),
                                       phase.data(), nsamp, t0, dt, comp, &wave, Tmin, Tmax, name, ierr, AMP, az, nz,
                                       np, A0, zeros.data(), poles.data(), 1);
        return ierr;
    }

    // Transform of the impulse at angular frequency w (the FFT's scaling dt).
    cd impulse(double w) const { return static_cast<double>(dt) * std::polar(1.0, -w * (t0 + j0 * dt)); }
};

// For N = 256, dt = 1 the FFT step is 2 pi/256; 2 pi/10.3 lies 24.86 steps
// up and the step (2 pi/10.3 - 2 pi/50)/4 is 4.93 FFT steps: the grid is
// bins 25, 20, 15, 10, 5.
const int kBins[] = {25, 20, 15, 10, 5};

struct AttLine {
    float re, im, zero, omega;
};

// Reads the att1 file back with list-directed reads.
std::vector<AttLine> readAtt1(const std::string &name, float &sigma, float &one, float &zero)
{
    std::vector<AttLine> lines;
    EXPECT_EQ(f2cio::open(11, name, f2cio::Status::Old), 0);
    EXPECT_EQ((f2cio::ReadList(11) >> sigma >> one >> zero).finish(), 0);
    for (;;) {
        AttLine l{};
        char w[1], eq[1];
        const int rc = (f2cio::ReadList(11) >> l.re >> l.im >> l.zero >> f2cio::chars(w, 1) >> f2cio::chars(eq, 1) >>
                        l.omega)
                           .finish();
        if (rc != 0)
            break;
        EXPECT_EQ(w[0], 'w');
        EXPECT_EQ(eq[0], '=');
        lines.push_back(l);
    }
    f2cio::close(11);
    return lines;
}

TEST(Spectrum, ImpulseThroughFlatResponse)
{
    ravtest::TempDir dir;
    Record r;
    ASSERT_EQ(r.run(), 0);

    const double dw = 2 * M_PI / (r.N * r.dt);
    double biggest = 0;
    for (int i = 0; i < r.kmax; ++i) {
        const double w = kBins[i] * dw;
        // Vertical component: sign -1; 100 * AMP per unit of the trace.
        const cd expected = -100.0 * r.impulse(w);
        EXPECT_NEAR(r.omega[i], w, 1e-5 * w) << i;
        EXPECT_NEAR(r.re[i], expected.real(), 1e-4 * 100) << i;
        EXPECT_NEAR(r.im[i], expected.imag(), 1e-4 * 100) << i;
        biggest = std::max({biggest, std::abs(expected.real()), std::abs(expected.imag())});
    }

    const std::vector<std::string> text = ravtest::readLines("r01att1");
    ASSERT_EQ(text.size(), static_cast<size_t>(r.kmax + 1));
    for (const std::string &line : text) {
        EXPECT_LE(line.size(), 79u) << line;
        EXPECT_EQ(line.find('\t'), std::string::npos);
    }
    EXPECT_NE(text[1].find("     w ="), std::string::npos) << text[1];

    float sigma, one, zero;
    const std::vector<AttLine> lines = readAtt1("r01att1", sigma, one, zero);
    EXPECT_NEAR(sigma, 0.1 * biggest, 1e-4 * 0.1 * biggest);
    EXPECT_EQ(one, 1.0f);
    EXPECT_EQ(zero, 0.0f);
    ASSERT_EQ(lines.size(), static_cast<size_t>(r.kmax));
    for (int i = 0; i < r.kmax; ++i) {
        EXPECT_FLOAT_EQ(lines[i].re, r.re[i]);
        EXPECT_FLOAT_EQ(lines[i].im, r.im[i]);
        EXPECT_EQ(lines[i].zero, 0.0f);
        EXPECT_FLOAT_EQ(lines[i].omega, r.omega[i]);
        if (i > 0) {
            EXPECT_LT(lines[i].omega, lines[i - 1].omega);
        }
    }
}

// The projection of horizontal records on the radial or transverse
// direction, and the sign of the vertical component.
TEST(Spectrum, ProjectionFactors)
{
    struct Case {
        int comp;
        char wave;
        float az;
        int orbit;
        double factor;
    };
    const Case cases[] = {
        {2, 'r', 0, 1, 1},   {2, 'r', 0, 2, -1},  {3, 'r', 90, 1, 1},   {2, 'l', 90, 1, -1},
        {1, 'r', 37, 2, -1}, {1, 'l', 90, 1, -1}, {3, 'l', 30, 1, std::sin(M_PI / 2 - M_PI / 6)},
        {2, 'r', 60, 4, std::cos(-(60 + 180) * M_PI / 180)}, {3, 'l', 0, 3, 1},
    };
    for (const Case &c : cases) {
        ravtest::TempDir dir;
        Record r;
        r.comp = c.comp;
        r.wave = c.wave;
        r.az = c.az;
        r.orbit = c.orbit;
        ASSERT_EQ(r.run(), 0);
        for (int i = 0; i < r.kmax; ++i) {
            const cd expected = c.factor * 100.0 * r.impulse(kBins[i] * 2 * M_PI / (r.N * r.dt));
            EXPECT_NEAR(r.re[i], expected.real(), 2e-4 * 100)
                << "comp " << c.comp << " wave " << c.wave << " az " << c.az << " orbit " << c.orbit;
            EXPECT_NEAR(r.im[i], expected.imag(), 2e-4 * 100)
                << "comp " << c.comp << " wave " << c.wave << " az " << c.az << " orbit " << c.orbit;
        }
    }
}

TEST(Spectrum, EntryWithOrbitOneIsTheFirstOrbitComputation)
{
    ravtest::TempDir dir;
    Record first, single;
    first.comp = single.comp = 2;
    first.az = single.az = 20.0f;
    ASSERT_EQ(first.run(true), 0);
    ASSERT_EQ(single.run(false), 0);
    EXPECT_EQ(first.re, single.re);
    EXPECT_EQ(first.im, single.im);
    EXPECT_EQ(first.omega, single.omega);
}

// The instrument response is divided out: a zero at the origin (a
// velocity instrument) with gain A0 makes H = A0 i w.
TEST(Spectrum, ResponseIsDividedOut)
{
    ravtest::TempDir dir;
    Record r;
    r.zeros = {{0.0f, 0.0f}};
    r.A0 = 2.0f;
    r.AMP = 3.0f;
    ASSERT_EQ(r.run(), 0);
    for (int i = 0; i < r.kmax; ++i) {
        const double w = kBins[i] * 2 * M_PI / (r.N * r.dt);
        const cd expected = -100.0 * 3.0 * r.impulse(w) / (2.0 * cd(0, w));
        EXPECT_NEAR(r.re[i], expected.real(), 1e-4 * std::abs(expected)) << i;
        EXPECT_NEAR(r.im[i], expected.imag(), 1e-4 * std::abs(expected)) << i;
        EXPECT_NEAR(r.amp[i], 2.0 * w, 1e-5 * w);
    }
}

TEST(Spectrum, SinglePointGridIsTheHighestFrequency)
{
    ravtest::TempDir dir;
    Record r;
    r.kmax = 1;
    ASSERT_EQ(r.run(), 0);
    EXPECT_NEAR(r.omega[0], 25 * 2 * M_PI / 256, 1e-6);
    EXPECT_EQ(ravtest::readLines("r01att1").size(), 2u);
}

TEST(Spectrum, ExistingFileIsReplaced)
{
    ravtest::TempDir dir;
    ravtest::writeFile("r01att1", std::string(20, 'x') + "\n" + std::string(30 * 81, 'y'));
    Record r;
    ASSERT_EQ(r.run(), 0);
    const std::vector<std::string> lines = ravtest::readLines("r01att1");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].find('x'), std::string::npos);
}

// A grid outside the FFT's bins or an FFT length that is not a power of two
// up to 32768: status 2, the trace untouched and no file.
TEST(Spectrum, UnusableGridOrLength)
{
    struct Case {
        const char *label;
        int N, kmax;
        float dt, Tmin, Tmax;
    };
    const Case cases[] = {
        {"length not a power of two", 250, 5, 1, 10.3f, 50},
        {"length above 32768", 65536, 5, 1, 10.3f, 50},
        {"highest frequency above Nyquist", 256, 5, 1, 1.5f, 50},
        // Reversed periods: bins 5 and 135 of 129.
        {"grid running up past Nyquist", 256, 2, 1, 50, 1.9f},
        // 2 pi/24.6 is 10.41 FFT steps, 2 pi/2560 0.1: bins 10, 7, 4, 1, -2.
        {"lowest point below zero frequency", 256, 5, 1, 24.6f, 2560},
        {"empty grid", 256, 0, 1, 10.3f, 50},
        {"zero sampling interval", 256, 5, 0, 10.3f, 50},
        {"zero shortest period", 256, 5, 1, 0, 50},
    };
    for (const Case &c : cases) {
        ravtest::TempDir dir;
        Record r;
        r.N = c.N;
        r.nsamp = std::min(c.N - 1, 200);
        r.kmax = c.kmax;
        r.dt = c.dt;
        r.Tmin = c.Tmin;
        r.Tmax = c.Tmax;
        EXPECT_EQ(r.run(), 2) << c.label;
        EXPECT_EQ(r.x[r.j0], 1.0f) << c.label;
        EXPECT_EQ(r.y[0], 5.0f) << c.label;
        EXPECT_FALSE(ravtest::fileExists("r01att1")) << c.label;
    }
}

TEST(Spectrum, ZeroResponseWritesNothingAndFreesTheUnit)
{
    ravtest::TempDir dir;
    Record r;
    r.A0 = 0.0f;
    EXPECT_EQ(r.run(), 1);
    EXPECT_FALSE(ravtest::fileExists("r01att1"));
    EXPECT_FALSE(f2cio::inquireUnit(11).opened);
    // The next record is written normally.
    Record next;
    EXPECT_EQ(next.run(), 0);
    EXPECT_EQ(ravtest::readLines("r01att1").size(), 6u);
}

TEST(Spectrum, NonFiniteSampleWritesNoFile)
{
    ravtest::TempDir dir;
    ravtest::writeFile("r01att1", "old\n");
    Record r;
    r.nanAt = 50;
    EXPECT_EQ(r.run(), 4);
    EXPECT_EQ(ravtest::readFile("r01att1"), "old\n");
    EXPECT_FALSE(f2cio::inquireUnit(11).opened);
}

TEST(Spectrum, UnwritableFileIsReported)
{
    ravtest::TempDir dir;
    Record r;
    r.name = "no/att1"; // directory "no" does not exist
    {
        // libf2c keeps the copy of the file name of a failed OPEN.
        const RunTimeLeakAllowed allowed;
        (void)allowed;
        EXPECT_EQ(r.run(), 3);
    }
    EXPECT_FALSE(f2cio::inquireUnit(11).opened);
}

} // namespace
