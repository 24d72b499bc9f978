// Instrument response: poles and zeros, or a pendulum coupled to a
// galvanometer.
#include <ravlin/numerics/spectrum.h>

#include <f2cio/f2cio.h>

#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.14159f;

// Pendulum-galvanometer constants; a type 2 run replaces them with those of
// the file "APPAR" and they stay in force afterwards.
float gTp = 25.0f;   // pendulum period, s
float gDp = 0.5f;    // pendulum damping
float gTg = 1.2f;    // galvanometer period, s
float gDg = 8.0f;    // galvanometer damping
float gSigma = 0.25f; // coupling factor
char gName[12] = {'s', 't', 'a', 'n', 'd', 'a', 'r', 'd', ' ', 'S', 'K', 'D'};

// Polynomial coefficients derived from the constants at the first point.
float gR, gE, gEr, gEq, gS, gA, gB, gC, gD;

void readInstrumentFile()
{
    if (f2cio::open(1, "APPAR", f2cio::Status::Old) != 0)
        return; // no file: the constants in force are kept
    float tp = gTp, dp = gDp, tg = gTg, dg = gDg, sigma = gSigma;
    char name[12];
    std::memcpy(name, gName, sizeof name);
    int rc = (f2cio::ReadList(1) >> tp >> dp >> tg >> dg >> sigma).finish();
    if (rc == 0) {
        gTp = tp;
        gDp = dp;
        gTg = tg;
        gDg = dg;
        gSigma = sigma;
        if ((f2cio::ReadFmt(1, "(20a)") >> f2cio::chars(name, 12)).finish() == 0)
            std::memcpy(gName, name, sizeof name);
    }
    f2cio::close(1);
}

void preparePendulum(int type)
{
    if (type == 2)
        readInstrumentFile();
    f2cio::WriteList(6) << f2cio::text(gName, 12) << gTp << gDp << gTg << gDg << gSigma;
    gR = gTp * gTg;
    gE = 2.0f * (gDg / gTg + gDp / gTp);
    gEr = 1.0f / (gTp * gTp) + 1.0f / (gTg * gTg) + 4.0f * gDp * gDg * (1.0f - gSigma) / gR;
    gEq = 2.0f * (gDp / gTg + gDg / gTp) / gR;
    gS = 1.0f / (gR * gR);
    gA = gE * gE - 2.0f * gEr;
    gB = gEr * gEr - 2.0f * gE * gEq + 2.0f * gS;
    gC = gEq * gEq - 2.0f * gEr * gS;
    gD = gS * gS;
}

} // namespace

float pha_(const float &p, const float &q)
{
    static float alpha;
    const double modulus = std::sqrt(static_cast<double>(p) * p + static_cast<double>(q) * q);
    if (!(modulus > 0.0))
        return 0.0f;
    double ratio = p / modulus;
    if (ratio > 1.0)
        ratio = 1.0;
    if (ratio < -1.0)
        ratio = -1.0;
    alpha = static_cast<float>(std::asin(ratio));
    if (q < 0.0f)
        alpha = kPi - alpha;
    if (alpha < 0.0f)
        alpha = alpha + 2.0f * kPi;
    return alpha;
}

void corin_(float &am, float &ph, const float &f, const int &type, const int &point,
            const std::complex<float> *zeros, const std::complex<float> *poles, const int &nzeros,
            const int &npoles)
{
    static float u, p, q;
    static std::complex<float> s, t;
    if (type >= 3) {
        s = std::complex<float>(0.0f, 6.28318f * f);
        t = std::complex<float>(1.0f, 0.0f);
        for (int j = 0; j < nzeros; ++j)
            t *= s - zeros[j];
        for (int k = 0; k < npoles; ++k)
            t /= s - poles[k];
        am = std::abs(t);
        p = t.imag();
        q = t.real();
        ph = pha_(p, q);
        return;
    }
    if (point == 0)
        preparePendulum(type);
    u = f * f;
    p = (gEr - u) * u - gS;
    q = (gE * u - gEq) * f;
    ph = pha_(p, q);
    am = gE * u * f / std::sqrt(u * u * u * u + gA * u * u * u + gB * u * u + gC * u + gD);
}

void respon_(const int &type, const int &n, const float &f0, const float &df, float *amp, float *phase,
             const int &nzeros, const int &npoles, const float &A0, const std::complex<float> *zeros,
             const std::complex<float> *poles)
{
    static float f, divisor, am, ph;
    static int point, nz, np;
    f = f0;
    point = 0;
    divisor = 1.0f;
    if (type <= 0)
        return;
    // The poles and zeros are read from the caller's arrays, whatever their
    // number.
    nz = 0;
    np = 0;
    if (type >= 3) {
        nz = nzeros > 0 ? nzeros : 0;
        np = npoles > 0 ? npoles : 0;
        divisor = 1.0f / A0;
    }
    for (int i = 0; i < n; ++i) {
        corin_(am, ph, f, type, point, zeros, poles, nz, np);
        amp[i] = am / divisor;
        phase[i] = ph;
        point = i + 1;
        f = f + df;
    }
}
