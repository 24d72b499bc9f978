// Instrument response: poles and zeros, pendulum-galvanometer, phase angle.
#include <ravlin/numerics/spectrum.h>

#include "TestSupport.h"

#include <f2cio/f2cio.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr double kPi = 3.14159; // the routines' own value of pi

struct PhaseCase {
    float p, q;
    double expected;
};

TEST(Response, PhaseAngleOfEveryQuadrant)
{
    const PhaseCase cases[] = {
        {0, -1, kPi},                 // negative real axis
        {-1, 0, 1.5 * kPi},           // negative imaginary axis
        {1, 0, 0.5 * kPi},
        {0, 1, 0.0},
        {1, -1, 0.75 * kPi},
        {-1, -1, 1.25 * kPi},
        {-1, 1, 2 * kPi - 0.25 * kPi},
        {3, 4, std::atan2(3.0, 4.0)},
        {0, 0, 0.0},                  // modulus 0: phase 0
        {1e-30f, 0, 0.5 * kPi},       // squares underflow in single precision
    };
    for (const PhaseCase &c : cases) {
        const float a = pha_(c.p, c.q);
        EXPECT_NEAR(a, c.expected, 2e-6) << c.p << " " << c.q;
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 2 * kPi + 1e-6);
    }
}

TEST(Response, PoleAtOriginIsAnIntegrator)
{
    // H = A0/(i*2*pi*f): at f = 1/(2 pi) amplitude 1, phase 3pi/2.
    const std::complex<float> pole[1] = {{0, 0}};
    const float f0 = static_cast<float>(1.0 / (2.0 * M_PI)), df = 0, A0 = 1;
    float amp[2], phase[2];
    respon_(3, 2, f0, df, amp, phase, 0, 1, A0, nullptr, pole);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(amp[i], 1.0, 2e-6);
        EXPECT_NEAR(phase[i], 1.5 * kPi, 2e-6);
    }
}

TEST(Response, ZeroAtOriginIsADifferentiator)
{
    // H = A0*i*2*pi*f at a descending run of frequencies.
    const std::complex<float> zero[1] = {{0, 0}};
    const float f0 = 0.5f, df = -0.1f, A0 = 2;
    float amp[4], phase[4];
    respon_(3, 4, f0, df, amp, phase, 1, 0, A0, zero, nullptr);
    for (int i = 0; i < 4; ++i) {
        const double f = 0.5 - 0.1 * i;
        EXPECT_NEAR(amp[i], 2 * 2 * M_PI * f, 1e-5 * 2 * 2 * M_PI * f) << i;
        EXPECT_NEAR(phase[i], 0.5 * kPi, 2e-6) << i;
    }
}

// Many poles and zeros (more than the old working storage held, as many as
// the record table keeps) against the rational function in double precision.
TEST(Response, FiftyThreePolesAndTwentyZeros)
{
    std::vector<std::complex<float>> zeros(20), poles(53);
    for (int k = 0; k < 20; ++k)
        zeros[k] = {-0.3f - 0.01f * k, 0.05f * (k - 10)};
    for (int k = 0; k < 53; ++k)
        poles[k] = {-0.8f - 0.004f * k, 0.02f * (k - 26)};
    const float f0 = 0.3f, df = -0.05f, A0 = 1.7f;
    const int n = 5;
    std::vector<float> amp(n), phase(n);
    respon_(3, n, f0, df, amp.data(), phase.data(), 20, 53, A0, zeros.data(), poles.data());
    for (int i = 0; i < n; ++i) {
        const std::complex<double> s(0.0, 2 * M_PI * (0.3 - 0.05 * i));
        std::complex<double> h = A0;
        for (const auto &z : zeros)
            h *= s - std::complex<double>(z);
        for (const auto &p : poles)
            h /= s - std::complex<double>(p);
        double expectedPhase = std::arg(h);
        if (expectedPhase < 0)
            expectedPhase += 2 * M_PI;
        EXPECT_NEAR(amp[i], std::abs(h), 1e-4 * std::abs(h)) << i;
        EXPECT_NEAR(phase[i], expectedPhase, 1e-4) << i;
    }
}

TEST(Response, NoTypeLeavesTheArraysAlone)
{
    float amp[3] = {5, 5, 5}, phase[3] = {6, 6, 6};
    for (int type : {0, -2})
        respon_(type, 3, 1.0f, 0.1f, amp, phase, 0, 0, 1.0f, nullptr, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(amp[i], 5.0f);
        EXPECT_EQ(phase[i], 6.0f);
    }
}

// Everything written to file descriptor 1 while the object lives.
class StdoutCapture {
public:
    StdoutCapture()
    {
        f2cio::flush();
        std::fflush(stdout);
        char tmpl[] = "/tmp/ravlin-stdout-XXXXXX";
        const int fd = mkstemp(tmpl);
        path_ = tmpl;
        saved_ = dup(1);
        dup2(fd, 1);
        close(fd);
    }
    std::string stop()
    {
        f2cio::flush();
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
        const std::string text = ravtest::readFile(path_);
        unlink(path_.c_str());
        return text;
    }

private:
    std::string path_;
    int saved_ = -1;
};

// Response of the pendulum coupled to the galvanometer, from the two
// oscillators with natural frequencies 1/Tp, 1/Tg (Hz) and coupling sigma:
// H = e s^3 / ((s^2 + 2 Dp s/Tp + 1/Tp^2)(s^2 + 2 Dg s/Tg + 1/Tg^2)
//              - 4 sigma Dp Dg s^2/(Tp Tg)),  s = i f,
// scaled by e = 2 (Dg/Tg + Dp/Tp).
std::complex<double> pendulum(double f, double tp, double dp, double tg, double dg, double sigma)
{
    const std::complex<double> s(0.0, f);
    const double fp = 1 / tp, fg = 1 / tg;
    const std::complex<double> den =
        (s * s + 2 * dp * fp * s + fp * fp) * (s * s + 2 * dg * fg * s + fg * fg) - 4 * sigma * dp * dg * fp * fg * s * s;
    const double e = 2 * (dg / tg + dp / tp);
    return e * s * s * s / den;
}

double pendulumAmplitude(double f, double tp, double dp, double tg, double dg, double sigma)
{
    return std::abs(pendulum(f, tp, dp, tg, dg, sigma));
}

double pendulumPhase(double f, double tp, double dp, double tg, double dg, double sigma)
{
    const double a = std::arg(pendulum(f, tp, dp, tg, dg, sigma));
    return a < 0 ? a + 2 * M_PI : a;
}

TEST(Response, PendulumGalvanometerPrintsItsConstants)
{
    float amp[3], phase[3];
    StdoutCapture out;
    respon_(1, 3, 0.05f, 0.05f, amp, phase, 0, 0, 1.0f, nullptr, nullptr);
    const std::string text = out.stop();
    EXPECT_EQ(text, " standard SKD  25.  .5  1.20000005  8.  .25\n");
    for (int i = 0; i < 3; ++i) {
        const double f = 0.05 * (i + 1);
        EXPECT_NEAR(amp[i], pendulumAmplitude(f, 25, 0.5, 1.2, 8, 0.25),
                    1e-4 * pendulumAmplitude(f, 25, 0.5, 1.2, 8, 0.25)) << f;
        EXPECT_NEAR(phase[i], pendulumPhase(f, 25, 0.5, 1.2, 8, 0.25), 1e-4) << f;
    }
}

TEST(Response, PendulumConstantsFromFile)
{
    ravtest::TempDir dir;
    ravtest::writeFile("APPAR", "20. .7 1.5 6. .1\nTEST PENDULUM\n");
    float amp[1], phase[1];
    StdoutCapture out;
    respon_(2, 1, 0.1f, 0.0f, amp, phase, 0, 0, 1.0f, nullptr, nullptr);
    // The constants stay in force for type 1.
    respon_(1, 1, 0.1f, 0.0f, amp, phase, 0, 0, 1.0f, nullptr, nullptr);
    const std::string text = out.stop();
    EXPECT_EQ(text, " TEST PENDULU  20.  .699999988  1.5  6.  .100000001\n"
                    " TEST PENDULU  20.  .699999988  1.5  6.  .100000001\n");
    EXPECT_NEAR(amp[0], pendulumAmplitude(0.1, 20, 0.7, 1.5, 6, 0.1), 1e-4 * pendulumAmplitude(0.1, 20, 0.7, 1.5, 6, 0.1));

    // Back to the built-in constants for the other tests.
    ravtest::writeFile("APPAR", "25. .5 1.2 8. .25\nstandard SKD\n");
    StdoutCapture again;
    respon_(2, 1, 0.1f, 0.0f, amp, phase, 0, 0, 1.0f, nullptr, nullptr);
    EXPECT_EQ(again.stop(), " standard SKD  25.  .5  1.20000005  8.  .25\n");
}

} // namespace
