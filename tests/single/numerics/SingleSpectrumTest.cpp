// The single-orbit ravlin_ against the main program's computation with the
// orbit number 1: the same att1 spectra file, byte for byte.
#include <ravlin-single/numerics.h>
#include <ravlin/numerics/spectrum.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace {

using cf = std::complex<float>;

// A record of 200 samples (a decaying wave train and some noise) in an
// FFT of 256, through a velocity seismometer (one zero at 0, two poles).
struct Record {
    int N = 256, nsamp = 200, kmax = 3, comp = 1;
    char wave = 'r';
    float t0 = 40.0f, dt = 1.0f, Tmin = 12.0f, Tmax = 40.0f;
    float AMP = 2.5f, dist = 4200.0f, az = 37.0f, A0 = 3.0f;
    std::vector<cf> zeros{cf(0.0f, 0.0f)};
    std::vector<cf> poles{cf(-0.0123f, 0.0123f), cf(-0.0123f, -0.0123f)};
    std::vector<float> x, y, re, im, omega, amp, phase;

    void reset()
    {
        x.assign(N, 0.0f);
        for (int j = 0; j < nsamp; ++j)
            x[j] = static_cast<float>(std::exp(-0.01 * j) * std::sin(0.31 * j) + 0.05 * std::cos(1.7 * j * j));
        y.assign(N, 0.0f);
        re.assign(kmax, 0.0f);
        im = omega = amp = phase = re;
    }
    int single(const char *name)
    {
        reset();
        int ierr = -1;
        const int nz = static_cast<int>(zeros.size()), np = static_cast<int>(poles.size());
        ravlin_(&N, x.data(), y.data(), re.data(), im.data(), omega.data(), &kmax, amp.data(), phase.data(), &nsamp,
                &t0, &dt, &comp, &wave, &Tmin, &Tmax, name, &ierr, &AMP, &dist, &az, &nz, &np, &A0, zeros.data(),
                poles.data(), 1, 7);
        return ierr;
    }
    int master(const char *name, int orbit)
    {
        reset();
        int ierr = -1;
        const int nz = static_cast<int>(zeros.size()), np = static_cast<int>(poles.size());
        spectrum::observedSpectrum(N, x.data(), y.data(), re.data(), im.data(), omega.data(), kmax, amp.data(),
                                   phase.data(), nsamp, t0, dt, comp, &wave, Tmin, Tmax, name, ierr, AMP, az, nz, np,
                                   A0, zeros.data(), poles.data(), orbit);
        return ierr;
    }
};

} // namespace

TEST(single_numerics, RavlinWritesTheMastersFirstOrbitAtt1File)
{
    ravtest::TempDir dir;
    for (int comp = 1; comp <= 3; ++comp)
        for (char wave : {'r', 'l'}) {
            SCOPED_TRACE(std::string("comp ") + std::to_string(comp) + " wave " + wave);
            Record r;
            r.comp = comp;
            r.wave = wave;
            ASSERT_EQ(r.master("m01att1", 1), 0);
            const std::vector<float> masterRe = r.re, masterIm = r.im;
            ASSERT_EQ(r.single("s01att1"), 0);
            EXPECT_EQ(r.re, masterRe);
            EXPECT_EQ(r.im, masterIm);
            const std::string file = ravtest::readFile("s01att1");
            EXPECT_EQ(file, ravtest::readFile("m01att1"));
            EXPECT_EQ(ravtest::readLines("s01att1").size(), 4u) << file;
            // A horizontal record is projected with the azimuth as passed:
            // the second orbit's 180 degree turn changes the sign.
            if (comp > 1) {
                ASSERT_EQ(r.master("m02att1", 2), 0);
                for (int i = 0; i < r.kmax; ++i)
                    EXPECT_NEAR(r.re[i], -masterRe[i], 1e-5 * std::fabs(masterRe[i])) << i;
            }
        }
}

TEST(single_numerics, RavlinReportsAVanishingResponseAsTheMasterDoes)
{
    ravtest::TempDir dir;
    Record r;
    r.A0 = 1e-34f;   // |H| <= 1e-30 at every frequency of the grid
    EXPECT_EQ(r.master("m01att1", 1), 1);
    EXPECT_EQ(r.single("s01att1"), 1);
    EXPECT_FALSE(ravtest::fileExists("s01att1"));
}
