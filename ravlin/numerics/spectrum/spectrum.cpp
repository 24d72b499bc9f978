// Observed spectrum of a record: FFT, projection of horizontal traces,
// instrument correction and the att1 spectra file.
#include <ravlin/numerics/spectrum.h>

#include <f2cio/f2cio.h>

#include <cmath>
#include <string>

namespace {

constexpr float kPi = 3.14159f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr int kMaxFftLength = 32768;
constexpr int kUnit = 11;

// n-bit reversal of k.
int reverseBits(int k, int bits)
{
    int r = 0;
    for (int i = 0; i < bits; ++i) {
        r = (r << 1) | (k & 1);
        k >>= 1;
    }
    return r;
}

bool isPowerOfTwo(int n) { return n >= 1 && (n & (n - 1)) == 0; }

} // namespace

namespace spectrum {

void observedSpectrum(const int &N, float *x, float *y, float *re, float *im, float *omega, const int &kmax,
                      float *amp, float *phase, const int &nsamp, const float &t0, const float &dt,
                      const int &comp, const char *wave, const float &Tmin, const float &Tmax,
                      const char *name, int &ierr, const float &AMP, const float &az, const int &nzeros,
                      const int &npoles, const float &A0, const std::complex<float> *zeros,
                      const std::complex<float> *poles, const int &orbit)
{
    static int n, m, idw, i0, sign, bin, type;
    static float dw, dw1, wmax, wmin, s, phi, phi1, factor, f0, df, xr, xi, c, sn, big, sigma;
    static double steps, top;

    ierr = 0;

    // Check the FFT length and the frequency grid before anything is
    // touched: every grid point must fall on a bin from zero frequency up
    // to the Nyquist bin.
    if (!isPowerOfTwo(N) || N < 2 || N > kMaxFftLength || kmax < 1 || !(dt > 0.0f) || !(Tmin > 0.0f) ||
        !(Tmax > 0.0f)) {
        ierr = 2;
        return;
    }
    n = static_cast<int>(std::log10(static_cast<float>(N)) / std::log10(2.0f) + 0.5f);
    dw = kTwoPi / (dt * static_cast<float>(N));
    wmax = kTwoPi / Tmin;
    wmin = kTwoPi / Tmax;
    m = kmax > 1 ? kmax - 1 : 1;
    steps = std::floor(static_cast<double>((wmax - wmin) / static_cast<float>(m) / dw + 0.5f));
    top = std::floor(static_cast<double>(wmax / dw + 0.5f));
    const double last = top - static_cast<double>(kmax - 1) * steps;
    if (!std::isfinite(dw) || !std::isfinite(steps) || !std::isfinite(top) || top < 0.0 || top > N / 2 ||
        !std::isfinite(last) || last < 0.0 || last > N / 2 || std::fabs(steps) > N) {
        ierr = 2;
        return;
    }
    idw = static_cast<int>(steps);
    i0 = static_cast<int>(top);

    // Horizontal records: project on the radial (Rayleigh) or transverse
    // (Love) direction; the major arc arrives from the opposite side.
    const int count = nsamp < 0 ? 0 : (nsamp < N ? nsamp : N);
    if (comp != 1) {
        phi = (az + (orbit % 2 == 0 ? 180.0f : 0.0f)) * kTwoPi / 360.0f;
        phi1 = (static_cast<float>(comp) / 2.0f - 1.0f) * kPi - phi;
        factor = wave[0] == 'r' ? std::cos(phi1) : std::sin(phi1);
        for (int j = 0; j < count; ++j)
            x[j] *= factor;
    }
    s = ((2 - comp) * (3 - comp) / 2) % 2 == 0 ? 1.0f : -1.0f;

    for (int j = 0; j < N; ++j)
        y[j] = 0.0f;
    for (int j = count; j < N; ++j)
        x[j] = 0.0f;

    sign = -1;
    const float window = dt * static_cast<float>(N);
    fft_(n, x, y, sign, t0, window);

    // Grid snapped to the FFT lattice, from the highest frequency down.
    dw1 = static_cast<float>(idw) * dw;
    wmax = static_cast<float>(i0) * dw;
    for (int i = 0; i < kmax; ++i)
        omega[i] = wmax - static_cast<float>(i) * dw1;

    type = 3;
    f0 = wmax / kTwoPi;
    df = -static_cast<float>(idw) * dw / kTwoPi;
    respon_(type, kmax, f0, df, amp, phase, nzeros, npoles, A0, zeros, poles);

    big = 0.0f;
    for (int i = 0; i < kmax; ++i) {
        if (!(amp[i] > 1e-30f)) {
            ierr = 1;
            return;
        }
        bin = i0 - i * idw;
        xr = x[bin] * s * 100.0f * AMP / amp[i];
        xi = y[bin] * s * 100.0f * AMP / amp[i];
        c = std::cos(phase[i]);
        sn = std::sin(phase[i]);
        re[i] = xr * c + xi * sn;
        im[i] = xi * c - xr * sn;
        // A non-finite sample (a gap stored as NaN, say) spreads over every
        // bin; such a spectrum is refused rather than written.
        if (!std::isfinite(re[i]) || !std::isfinite(im[i])) {
            ierr = 4;
            return;
        }
        if (std::fabs(re[i]) > big)
            big = std::fabs(re[i]);
        if (std::fabs(im[i]) > big)
            big = std::fabs(im[i]);
    }
    sigma = 0.1f * big;

    const std::string file = f2cio::fromFixed(name, 7);
    if (f2cio::open(kUnit, file, f2cio::Status::Replace) != 0) {
        ierr = 3;
        return;
    }
    const float one = 1.0f, zero = 0.0f;
    int rc = (f2cio::WriteList(kUnit) << sigma << one << zero).finish();
    for (int i = 0; i < kmax && rc == 0; ++i)
        rc = (f2cio::WriteList(kUnit) << re[i] << im[i] << zero << f2cio::text("     w =", 8) << omega[i]).finish();
    if (f2cio::close(kUnit) != 0 || rc != 0)
        ierr = 3;
}

} // namespace spectrum

void nlogn_(const int &n, float *x, float *y, const int &sign)
{
    static int N, blocks, len, half;
    static float wr, wi, tr, ti;
    if (n < 0 || n > 30)
        return;
    N = 1 << n;
    // Stage l: 2^(l-1) blocks of length N/2^(l-1); the block numbered b uses
    // the twiddle exp(i*sign*2*pi*rev(b)/2^l), rev the (l-1)-bit reversal.
    for (int l = 1; l <= n; ++l) {
        blocks = 1 << (l - 1);
        len = N / blocks;
        half = len / 2;
        for (int b = 0; b < blocks; ++b) {
            const double angle = sign * 6.283185307179586 * reverseBits(b, l - 1) / static_cast<double>(1 << l);
            wr = static_cast<float>(std::cos(angle));
            wi = static_cast<float>(std::sin(angle));
            const int start = b * len;
            for (int j = start; j < start + half; ++j) {
                const int k = j + half;
                tr = wr * x[k] - wi * y[k];
                ti = wr * y[k] + wi * x[k];
                x[k] = x[j] - tr;
                y[k] = y[j] - ti;
                x[j] = x[j] + tr;
                y[j] = y[j] + ti;
            }
        }
    }
    // The stages leave X_k at position rev(k): restore the natural order.
    for (int k = 0; k < N; ++k) {
        const int r = reverseBits(k, n);
        if (r > k) {
            tr = x[k];
            x[k] = x[r];
            x[r] = tr;
            ti = y[k];
            y[k] = y[r];
            y[r] = ti;
        }
    }
}

void fft_(const int &n, float *x, float *y, const int &sign, const float &t0, const float &T)
{
    static int N;
    static float dw, scale, xr, xi, c, s;
    if (n < 0 || n > 30)
        return;
    N = 1 << n;
    nlogn_(n, x, y, sign);
    dw = 6.283185f / T;
    scale = T / static_cast<float>(N);
    for (int j = 0; j < N; ++j) {
        const float w = static_cast<float>(j) * dw;
        const double a = static_cast<double>(sign) * static_cast<double>(t0) * static_cast<double>(w);
        c = static_cast<float>(std::cos(a));
        s = static_cast<float>(std::sin(a));
        xr = x[j] * c - y[j] * s;
        xi = x[j] * s + y[j] * c;
        x[j] = scale * xr;
        y[j] = scale * xi;
    }
}
