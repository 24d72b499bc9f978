/*
 * Makes synthetic observations for the inversion tests. The source angles become a moment tensor,
 * the modal routines give the fundamental mode at each frequency, and the two are contracted
 * through the Green's function into one complex value per station, wave and frequency. Every input
 * number first goes through the decimal format of the input file, so that the forward calculation
 * starts from the same rounded values as the run that reads it. write() puts the input, the
 * spectra and, on request, the first motions into the current directory.
 */
#include "RoundTrip.h"

#include "TestSupport.h"
#include <ravlin/numerics/green.h>
#include <ravlin/numerics/structure_pass.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace roundtrip {

namespace {

// A value as the input file carries it: printed with `format`, read back.
float asWritten(const char *format, double v)
{
    // The rounding is the point: 0.0872665 printed with "%8.4f" comes back as 0.0873, and using
    // the full value here would shift the phases against those of the inversion.
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return std::strtof(buf, nullptr);
}

structure_pass::LayeredStructure layered(const torvix::Model &m)
{
    structure_pass::LayeredStructure s{};
    s.mmax = int(m.layers.size());
    s.ndiv = m.ndiv;
    for (int i = 0; i < s.mmax; ++i) {
        const torvix::Layer &l = m.layers[i];
        // The last layer is the half-space and gets thickness 0, whatever the model holds for it.
        s.d[i] = i + 1 < s.mmax ? asWritten("%10.4f", l.d) : 0.0f;
        s.a[i] = asWritten("%10.4f", l.a);
        s.b[i] = asWritten("%10.4f", l.b);
        s.rho[i] = asWritten("%10.4f", l.rho);
        s.qa[i] = s.qb[i] = 0.0f;
    }
    s.fact = 4.0f;
    s.c1 = asWritten("%6.2f", m.c1);
    s.dc = asWritten("%6.2f", m.dc);
    return s;
}

} // namespace

void tensor(double strike, double dip, double slip, double M[3][3])
{
    // Uses the shortened 2 pi of kPi2, as write() does for the fault normal and slip.
    const double r = kPi2 / 360.0;
    const double f = strike * r, d = dip * r, l = slip * r;
    // Aki and Richards (Box 4.4), x north, y east, z down.
    const double mxx = -(std::sin(d) * std::cos(l) * std::sin(2 * f) + std::sin(2 * d) * std::sin(l) * std::pow(std::sin(f), 2));
    const double mxy = std::sin(d) * std::cos(l) * std::cos(2 * f) + 0.5 * std::sin(2 * d) * std::sin(l) * std::sin(2 * f);
    const double mxz = -(std::cos(d) * std::cos(l) * std::cos(f) + std::cos(2 * d) * std::sin(l) * std::sin(f));
    const double myy = std::sin(d) * std::cos(l) * std::sin(2 * f) - std::sin(2 * d) * std::sin(l) * std::pow(std::cos(f), 2);
    const double myz = -(std::cos(d) * std::cos(l) * std::sin(f) - std::cos(2 * d) * std::sin(l) * std::cos(f));
    const double mzz = std::sin(2 * d) * std::sin(l);
    // Reorders north, east, down to down, north, east, the index order of greenAt(). Strike 30,
    // dip 60, slip 90 gives 0.866, -0.217 and -0.650 on the diagonal, which sum to 0 as they must
    // for a double couple.
    const double T[3][3] = {{mzz, mxz, myz}, {mxz, mxx, mxy}, {myz, mxy, myy}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            M[i][j] = T[i][j];
}

torvix::Input sixStations()
{
    torvix::Input in = torvix::stationFan(6, 5, 0.195);
    in.depth0 = 5;
    in.depthStep = 5;
    in.depthCount = 5;
    // Each grid is start, step and count. The default Source (dip 60, strike 30, slip 90, depth
    // 15) falls exactly on a node.
    in.dip = {15, 15, 6};
    in.strike = {0, 30, 12};
    in.slip = {0, 30, 12};
    in.angle = {0, 10, 1};
    return in;
}

std::vector<std::vector<std::vector<Observed>>> observed(const torvix::Input &in, const Source &src)
{
    double M[3][3];
    tensor(src.strike, src.dip, src.slip, M);
    const structure_pass::LayeredStructure base = layered(in.models[0]);
    const float wmax = asWritten("%7.5f", in.wmax), dw = asWritten("%7.5f", in.dw);

    // Indexed by station, wave - 1 and iw - 1. The frequency loop is outside the station loop, so
    // each list still grows in the order of the frequencies.
    std::vector<std::vector<std::vector<Observed>>> out(in.stations.size(),
                                                        std::vector<std::vector<Observed>>(2));
    for (int wave = 1; wave <= 2; ++wave) {
        float cPrev = 0.0f;
        for (int iw = 1; iw <= in.kmax; ++iw) {
            const float omega = wmax - dw * float(iw - 1);
            // The start velocity of the root search as the inversion takes it.
            structure_pass::LayeredStructure s = base;
            // Starts 0.1 below the velocity found at the previous frequency, so the frequencies
            // must be taken in order. The first one of each wave starts from the c1 of the model.
            if (iw > 1)
                s.c1 = cPrev - 0.1f;
            structure_pass::PassSettings p;
            p.ifunc = wave;
            p.period = float(kPi2) / omega;
            p.nmode = 1;
            p.isrc = 2;
            p.zsrc = float(src.depth);
            int found = 0;
            // Must come before passMode(), which takes no structure and works on the pass begun
            // here. One mode was asked for, so any other count is an error.
            if (structure_pass::beginPass(s, p, found) != 0 || found != 1)
                throw std::runtime_error("no fundamental mode");
            const structure_pass::ModeValues v = structure_pass::passMode(1, false);
            cPrev = v.c;
            for (size_t j = 0; j < in.stations.size(); ++j) {
                const torvix::Station &st = in.stations[j];
                const float dist = asWritten("%8.1f", st.dist);
                const float fi = asWritten("%8.4f", st.azDeg * 6.283185 / 360.0);
                // Differs for each station and wave, so a mix-up of files changes the phases: 3.92
                // for the first station's Love wave, 3.953 for the second one's Rayleigh wave.
                const float caver = asWritten("%10.4f", 3.9 + 0.013 * double(j) + 0.02 * wave);
                std::complex<float> G[27];
                int ierr = 0;
                // The same mode values are passed twice because the stations stand on the source
                // structure.
                green1_(v.c, v.u, v.sumi0, v.vz, v.vr, v.dvz[0], v.dvr[0], v.c, v.u, v.sumi0, v.ur1, wave - 1, omega,
                        dist, fi, caver, G, ierr, 1);
                if (ierr != 0)
                    throw std::runtime_error("station near the antipode");
                const int c = wave == 1 ? st.lcmp : st.rcmp;
                std::complex<double> u = 0;
                for (int k = 1; k <= 3; ++k)
                    for (int l = 1; l <= 3; ++l)
                        u += std::complex<double>(greenAt(G, c, k, l)) * M[k - 1][l - 1];
                // Dividing by i omega is the spectrum of a moment that rises as a step. A sum of 1
                // with M0 2.5 at omega 0.25 becomes -10i.
                u *= src.M0 / std::complex<double>(0.0, omega);
                // Returns the rounded velocity that went into the Green's function, so the file
                // and the phase agree.
                out[j][wave - 1].push_back({u.real(), u.imag(), caver});
            }
        }
    }
    return out;
}

void write(const torvix::Input &in, const Source &src, bool polarities)
{
    torvix::write(in);
    const auto obs = observed(in, src);
    for (size_t j = 0; j < in.stations.size(); ++j)
        for (int wave = 1; wave <= 2; ++wave) {
            std::vector<torvix::SpectrumLine> lines;
            for (const Observed &o : obs[j][wave - 1])
                lines.push_back({o.re, o.im, o.c});
            char name[16];
            // Gives "l01mod1" for the first station's Love wave; stations count from 1 in the
            // names.
            std::snprintf(name, sizeof name, "%c%02dmod1", wave == 1 ? 'l' : 'r', int(j + 1));
            torvix::writeSpectra(name, lines);
        }
    // A "polari" already in the directory is not removed here.
    if (!polarities)
        return;
    // First motions 2 (x.n)(x.d) of the fault normal n and slip d.
    const double r = kPi2 / 360.0;
    const double f = src.strike * r, d = src.dip * r, l = src.slip * r;
    // Axes down, north, east as in tensor(). The default source has n = (-0.5, -0.433, 0.75) and s
    // = (-0.866, 0.25, -0.433), which are at right angles, and 2 n[0] s[0] = 0.866 is the first
    // element of its tensor.
    const float n[3] = {float(-std::cos(d)), float(-std::sin(d) * std::sin(f)), float(std::sin(d) * std::cos(f))};
    const float s[3] = {float(-std::sin(l) * std::sin(d)),
                        float(std::cos(l) * std::cos(f) + std::cos(d) * std::sin(l) * std::sin(f)),
                        float(std::cos(l) * std::sin(f) - std::cos(d) * std::sin(l) * std::cos(f))};
    std::string text;
    // Five takeoff angles, measured from straight down, times twelve azimuths give at most 60
    // readings.
    for (int takeoff = 15; takeoff <= 75; takeoff += 15)
        for (int az = 5; az < 360; az += 30) {
            const double i = takeoff * r, a = az * r;
            const float x[3] = {float(std::cos(i)), float(std::sin(i) * std::cos(a)), float(std::sin(i) * std::sin(a))};
            // Lies between -1 and 1 and only decides whether the reading is kept. Azimuth 5 with
            // takeoff 15 gives about 0.90 for the default source and stays.
            const double fx = 2.0 * (x[0] * n[0] + x[1] * n[1] + x[2] * n[2]) * (x[0] * s[0] + x[1] * s[1] + x[2] * s[2]);
            if (std::fabs(fx) < 0.2)
                continue;   // too near a nodal plane to be sure of the reading
            const float sign = psgnexdc_(n, s, x, 0.0f, 1.0f, 0, 0.1f);
            char line[64];
            // The azimuth is written before the takeoff angle, although the loops run the other
            // way round.
            std::snprintf(line, sizeof line, "%d. %d. %.1f\n", az, takeoff, double(sign));
            text += line;
        }
    ravtest::writeFile("polari", text);
}

} // namespace roundtrip
