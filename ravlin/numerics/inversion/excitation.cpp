// Excitation equations of one source depth: modal values of the source and
// station structures frequency by frequency, one pair of rows per observed
// spectrum, normalisation and reduction.
#include "excitation.h"

#include <ravlin/numerics/green.h>
#include <ravlin/numerics/structure_pass.h>

#include <f2cio/f2cio.h>

#include <cmath>
#include <cstdio>

namespace inversion {

namespace {

using cplx = std::complex<float>;

constexpr float kPi2 = 6.283184f;

// ------------------------------------------------------------ one structure pass

// Starts a pass of the mode routines over structure s for the wave at one
// period (see structure_pass.h) from the start velocity c1.  Returns the
// status of the root search; found is the number of modes with a root.
int beginPass(const Structure &s, int wave, float period, int nmode, int isrc, float zsrc, float c1, int &found)
{
    static structure_pass::LayeredStructure layers;
    layers.mmax = s.mmax1;
    layers.ndiv = s.ndiv1;
    for (int i = 0; i < s.mmax1 && i < kModalLayers; ++i) {
        layers.d[i] = s.d1[i];
        layers.a[i] = s.a1[i];
        layers.b[i] = s.b1[i];
        layers.rho[i] = s.rho1[i];
        layers.qa[i] = layers.qb[i] = 0.0f;
    }
    layers.fact = s.fact1;
    layers.c1 = c1;
    layers.dc = s.dc1;
    structure_pass::PassSettings p;
    p.ifunc = wave;
    p.period = period;
    p.nmode = nmode;
    p.isrc = isrc;
    p.zsrc = zsrc;
    return structure_pass::beginPass(layers, p, found);
}

structure_pass::ModeValues passMode(int m) { return structure_pass::passMode(m, false); }

bool inside(float w, float lo, float hi) { return lo <= w && w <= hi; }

// ------------------------------------------------------------ working storage

struct SourceSide {
    float cs[kMaxModes], ugrs[kMaxModes], sumi0s[kMaxModes];
    float vzs[kMaxModes], vrfs[kMaxModes], dvzs[kMaxModes], dvrfs[kMaxModes];
    float vzs_ex[kMaxModes], vrfs_ex[kMaxModes], dvzs_ex[kMaxModes], dvrfs_ex[kMaxModes];
};
struct StationSide {
    float cr[kMaxModes], ugrr[kMaxModes], sumi0r[kMaxModes], vrr[kMaxModes];
};

SourceSide src;
StationSide rec;
float crec[kMaxStations];
int istart[kMaxStations];
cplx G[27], Gex[27];

int fail(BuildError &err, int code, int station, int wave, float period, const char *text)
{
    err.code = code;
    err.station = station;
    if (code == 1 || code == 3)
        err.wave = wave;
    if (code == 1)
        err.period = period;
    if (text)
        f2cio::setMessage(err.msg, text);
    return code;
}

// Without error checks, pairs whose modal values or Green's function could
// not be computed are left out (stale values of an earlier frequency or
// station would give a wrong spectrum); one line per omission on the error
// listing.
void noteLeftOut(const char *reason, int wave, int station, int mode, float period)
{
    char line[128];
    std::snprintf(line, sizeof line, "%s waves, station %2d, mode %d, period %8.2f s: %s - left out",
                  wave == 1 ? "Love" : "Rayleigh", station, mode, static_cast<double>(period), reason);
    f2cio::WriteFmt out(2, "(a)");
    out << f2cio::text(line);
    out.finish();
}

// A structure or mode count outside the storage of the mode routines.
int structureError(BuildError &err, int k, int station, const Structure &s)
{
    err.code = kInputError;
    err.station = station;
    char text[80];
    std::snprintf(text, sizeof text, "Error: structure %d with %d layers exceeds the mode routines", k, s.mmax1);
    f2cio::setMessage(err.msg, text);
    return err.code;
}

} // namespace

int buildEquations(InversionInput &in, float z0, const BuildOptions &opt, EquationSystem &eqs, BuildError &err,
                   BuildStats *stats)
{
    BuildStats local;
    BuildStats &st = stats ? *stats : local;
    st = BuildStats();
    err.code = 0;
    eqs.nequ = 0;
    eqs.nph = 0;
    eqs.clearIndex();
    src = SourceSide();
    rec = StationSide();

    for (int wave = 1; wave <= kWaves; ++wave) {
        const int w = wave - 1;
        if (in.mode0[w] <= 0)
            continue;
        const Structure &source = in.str[0];
        src.cs[0] = source.c11;
        for (int j = 0; j < in.krec; ++j) {
            in.mode1[w][j] = in.mode1_in[w][j];
            crec[j] = in.str[in.nstr[j] - 1].c11;
            istart[j] = 0;
        }
        int isorStart = 0;

        for (int iw = 1; iw <= in.iwmax; ++iw) {
            const float omega = in.wmax - in.dw * static_cast<float>(iw - 1);
            const float period = kPi2 / omega;
            if (in.mode0[w] < 1)
                continue;   // only without error checks: nothing left to compute

            // Source pass at the source depth.
            const bool first = iw == 1 || (opt.startRule && isorStart == 0);
            int found = 0;
            int ierr = beginPass(source, wave, period, in.mode0[w], 2, z0, first ? source.c11 : src.cs[0] - 0.1f,
                                 found);
            ++st.source;
            if (ierr == kInputError)
                return structureError(err, 1, 0, source);
            if (ierr != 0 && opt.checkErrors)
                return fail(err, 3, 0, wave, period, nullptr);
            // Without error checks a failed search leaves the source values of
            // an earlier frequency: no pair of this frequency is formed.
            const bool sourceStale = ierr != 0;
            if (ierr == 0) {
                in.mode0[w] = found;
                if (in.mode0[w] < 1) {
                    if (opt.checkErrors)
                        return fail(err, 1, 0, wave, period,
                                    "Phase velocity for source structure can not be calculated!");
                    continue;
                }
                for (int m = 1; m <= in.mode0[w]; ++m) {
                    if (!inside(omega, in.wmnsor[w][m - 1], in.wmxsor[w][m - 1]))
                        continue;
                    const structure_pass::ModeValues v = passMode(m);
                    src.cs[m - 1] = v.c;
                    src.ugrs[m - 1] = v.u;
                    src.sumi0s[m - 1] = v.sumi0;
                    src.vzs[m - 1] = v.vz;
                    src.vrfs[m - 1] = v.vr;
                    src.dvzs[m - 1] = v.dvz[0];
                    src.dvrfs[m - 1] = v.dvr[0];
                    rec.vrr[m - 1] = v.ur1;
                    isorStart = 1;
                }
            }

            // Isotropic pass: the source values at depth 0.  A failed root
            // search keeps the values of an earlier frequency.
            if (wave == 2) {
                const bool firstIso = iw == 1 || (opt.startRule && isorStart == 0);
                int foundIso = 0;
                const int ierrIso = beginPass(source, wave, period, in.mode0[w], 2, 0.0f,
                                              firstIso ? source.c11 : src.cs[0] - 0.1f, foundIso);
                ++st.isotropic;
                if (ierrIso == 0) {
                    for (int m = 1; m <= foundIso; ++m) {
                        if (!inside(omega, in.wmnsor[w][m - 1], in.wmxsor[w][m - 1]))
                            continue;
                        const structure_pass::ModeValues v = passMode(m);
                        src.vzs_ex[m - 1] = v.vz;
                        src.vrfs_ex[m - 1] = v.vr;
                        src.dvzs_ex[m - 1] = v.dvz[0];
                        src.dvrfs_ex[m - 1] = v.dvr[0];
                    }
                }
            }

            // Stations.  recStale: the station values of the reference are
            // those of an earlier frequency or station.
            bool recStale = sourceStale;
            for (int j = 1; j <= in.krec; ++j) {
                const int J = j - 1;
                int M = in.mode1[w][J];
                if (M <= 0)
                    continue;

                // Reuse the modal values of the reference (the source for
                // station 1, the station before otherwise) when it has the
                // same structure, at least as many modes, and every mode
                // needed here was evaluated there at this frequency.
                bool reuse = in.nstr[J] == (j == 1 ? 1 : in.nstr[J - 1]);
                reuse = reuse && (j == 1 ? in.mode0[w] : in.mode1[w][J - 1]) >= M;
                for (int m = 1; reuse && m <= M; ++m) {
                    if (!inside(omega, in.wmnrec[w][J][m - 1], in.wmxrec[w][J][m - 1]))
                        continue;
                    const float lo = j == 1 ? in.wmnsor[w][m - 1] : in.wmnrec[w][J - 1][m - 1];
                    const float hi = j == 1 ? in.wmxsor[w][m - 1] : in.wmxrec[w][J - 1][m - 1];
                    reuse = inside(omega, lo, hi);
                }
                if (reuse) {
                    if (j == 1) {
                        for (int m = 0; m < kMaxModes; ++m) {
                            rec.cr[m] = src.cs[m];
                            rec.ugrr[m] = src.ugrs[m];
                            rec.sumi0r[m] = src.sumi0s[m];
                        }
                        recStale = sourceStale;
                    }
                } else {
                    const Structure &s = in.str[in.nstr[J] - 1];
                    const bool firstSt = iw == 1 || istart[J] == 0;
                    int foundSt = 0;
                    ierr = beginPass(s, wave, period, M, 1, z0, firstSt ? s.c11 : crec[J] - 0.1f, foundSt);
                    ++st.station;
                    if (ierr == kInputError)
                        return structureError(err, in.nstr[J], j, s);
                    if (ierr != 0 && opt.checkErrors)
                        return fail(err, 3, j, wave, period, nullptr);
                    recStale = ierr != 0;
                    if (ierr == 0) {
                        in.mode1[w][J] = M = foundSt;
                        if (M < 1) {
                            if (opt.checkErrors)
                                return fail(err, 1, j, wave, period, "Phase velocity can not be calculated!");
                            continue;
                        }
                        for (int m = 1; m <= M; ++m) {
                            if (!inside(omega, in.wmnrec[w][J][m - 1], in.wmxrec[w][J][m - 1]))
                                continue;
                            const structure_pass::ModeValues v = passMode(m);
                            rec.cr[m - 1] = v.c;
                            rec.ugrr[m - 1] = v.u;
                            rec.sumi0r[m - 1] = v.sumi0;
                            rec.vrr[m - 1] = v.ur1;
                            if (m == 1) {
                                crec[J] = v.c;
                                ++istart[J];
                            }
                        }
                    }
                }

                // One pair per mode observed at this frequency.
                for (int m = 1; m <= M; ++m) {
                    const int k = m - 1;
                    if (!inside(omega, in.wmnrec[w][J][k], in.wmxrec[w][J][k]))
                        continue;
                    if (sourceStale || recStale) {
                        noteLeftOut(sourceStale ? "root search of the source structure failed"
                                                : "root search of the station structure failed",
                                    wave, j, m, period);
                        continue;
                    }
                    if (eqs.nequ + 2 > kMaxRows) {
                        err.code = kInputError;
                        err.station = j;
                        char text[80];
                        std::snprintf(text, sizeof text, "Error: more than %d equation pairs at depth %.2f km",
                                      kMaxPairs, static_cast<double>(z0));
                        f2cio::setMessage(err.msg, text);
                        return err.code;
                    }
                    const int p = eqs.nequ / 2 + 1;
                    const cplx z = in.com_spe[w][k][J][iw - 1];
                    float caver = in.caver0[w][k][J][iw - 1];
                    eqs.y(p) = std::abs(z);
                    if (opt.phases) {
                        ++eqs.nph;
                        if (eqs.y(p) < 1e-30f)
                            eqs.yph(p) = 0.0f;
                        else
                            arctan_(z.imag() / eqs.y(p), z.real() / eqs.y(p), eqs.yph(p));
                    } else {
                        eqs.yph(p) = kNoPhase;
                    }
                    if (caver <= 1e-6f) {
                        caver = src.cs[k];
                        if (opt.phases) {
                            eqs.yph(p) = kNoPhase;
                            --eqs.nph;
                        }
                    }
                    const int lr = wave - 1;
                    const int orbit = opt.stationOrbit ? in.norb[J] : 1;
                    // The observed spectrum's own lattice frequency where its
                    // line gives it: the grid of "torvix.inp" is rounded to
                    // five decimals, and a phase that has travelled for
                    // hours must be compared at the frequency it was taken.
                    const float w0 = in.omega0[w][k][J][iw - 1] > 0.0f ? in.omega0[w][k][J][iw - 1] : omega;
                    int gerr = 0;
                    green::modeGreen(src.cs[k], src.ugrs[k], src.sumi0s[k], src.vzs[k], src.vrfs[k], src.dvzs[k],
                                     src.dvrfs[k], rec.cr[k], rec.ugrr[k], rec.sumi0r[k], rec.vrr[k], lr, w0,
                                     in.dist[J], in.fi[J], caver, G, gerr, orbit);
                    if (gerr != 0 && opt.checkErrors)
                        return fail(err, 2, j, wave, period, "Cut off from the list - too close to the epicenter antipode");
                    if (gerr != 0) {
                        if (opt.phases && eqs.yph(p) <= kPi2)
                            --eqs.nph;
                        noteLeftOut("too close to the epicenter antipode", wave, j, m, period);
                        continue;
                    }
                    if (wave == 2)
                        green::modeGreen(src.cs[k], src.ugrs[k], src.sumi0s[k], src.vzs_ex[k], src.vrfs_ex[k],
                                         src.dvzs_ex[k], src.dvrfs_ex[k], rec.cr[k], rec.ugrr[k], rec.sumi0r[k],
                                         rec.vrr[k], lr, w0, in.dist[J], in.fi[J], caver, Gex, gerr, orbit);
                    setPairRows(eqs, G, Gex, in.ncomp[w][J], w0, wave == 2);
                    eqs.numeq(wave, iw, m, j) = eqs.nequ + 1;
                    eqs.nequ += 2;
                }
            }
        }
    }

    if (opt.normalise)
        normaliseEquations(eqs);
    reduceToDeviatoric(eqs);
    return 0;
}

} // namespace inversion
