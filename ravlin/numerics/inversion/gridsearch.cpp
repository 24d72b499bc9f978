// Grid search of one source depth over its excitation equations.
#include "gridsearch.h"

#include "equation_system.h"
#include <ravlin/numerics/green.h>

#include <cmath>

namespace inversion {

namespace {

constexpr float kPi2 = 6.283184f;
constexpr float kPi = kPi2 / 2.0f;
constexpr float kDegree = kPi2 / 360.0f;
constexpr int kDips = 6;
constexpr int kStrikes = 12;
constexpr int kSlips = 12;
constexpr int kNodes = MapInputRecord::kNodes;

// Per-pair synthetic amplitudes of the current sign (kept between the pass
// that fits the moment and the pass that measures the residual).
float ahat[kMaxPairs];

int nodeIndex(int dip, int strike, int slip)
{
    return slip + kSlips * (strike - 1) + kSlips * kStrikes * (dip - 1);
}

// Phase of a synthetic spectrum; a vanishing spectrum has phase 0.
float phaseOf(float re, float im)
{
    const float a = std::sqrt(re * re + im * im);
    float ph = 0.0f;
    if (a > 0.0f)
        arctan_(im / a, re / a, ph);
    return ph;
}

void progress(SearchResults &res)
{
    res.nvar += 1;
    if (res.nvar == res.kvar) {
        f2cio::system_("clear");
        f2cio::WriteFmt out(6, "(i7,\"     variant of    \",i7)");
        out << res.nvar << res.nvar_max;
        out.finish();
        f2cio::flush();
        res.kvar += 100;
    }
}

void jump(SearchResults &res, int nodes)
{
    res.nvar += nodes;
    res.kvar += nodes / 100 * 100 + 100;
}

struct NodeFit {
    bool fitted = false;   // sum of squared synthetic amplitudes > 0
    float m0 = 0;
    float ramp = 0;
};

} // namespace

void searchDepth(SearchResults &res, const EquationSystem &eqs, int d, const SearchGrid &grid,
                 const SearchSettings &settings)
{
    MapInputRecord &map = res.map;
    const int npairs = eqs.npairs();
    float eps1 = 0.0f;
    for (int p = 1; p <= npairs; ++p)
        eps1 += eqs.y(p) * eqs.y(p);
    // A depth without equations, or whose observations are all zero, gives
    // no moment and no residual.
    const bool usable = npairs > 0 && eps1 > 0.0f;

    float sinDip[kDips], cosDip[kDips];
    float sinStrike[kStrikes], cosStrike[kStrikes];
    float sinSlip[kSlips], cosSlip[kSlips];
    for (int k = 0; k < grid.ndip; ++k) {
        const float x = (grid.dip0 + grid.ddip * k) * kDegree;
        sinDip[k] = std::sin(x);
        cosDip[k] = std::cos(x);
    }
    for (int k = 0; k < grid.nstrik; ++k) {
        const float x = (grid.strik0 + grid.dstrik * k) * kDegree;
        sinStrike[k] = std::sin(x);
        cosStrike[k] = std::cos(x);
    }
    for (int k = 0; k < grid.nslip; ++k) {
        const float x = (grid.slip0 + grid.dslip * k) * kDegree;
        sinSlip[k] = std::sin(x);
        cosSlip[k] = std::cos(x);
    }

    const PolaritySet &pol = settings.polarities;
    const int nodesPerDip = grid.nstrik * grid.nslip;

    for (int a = 1; a <= grid.n_ang_dc; ++a) {
        const float alpha = grid.ang_dc_0 + grid.d_ang_dc * (a - 1);
        const float rsin = std::sin(alpha);
        const float rcos = std::cos(alpha);
        const bool isotropic = std::fabs(rcos) < 1e-6f;
        if (isotropic && d != 1) {
            jump(res, nodesPerDip * grid.ndip);
            continue;
        }
        for (int id = 1; id <= grid.ndip; ++id) {
            if (isotropic && id != 1) {
                jump(res, nodesPerDip);
                continue;
            }
            const float sd = sinDip[id - 1], cd = cosDip[id - 1];
            for (int is = 1; is <= grid.nstrik; ++is) {
                const float sf = sinStrike[is - 1], cf = cosStrike[is - 1];
                for (int il = 1; il <= grid.nslip; ++il) {
                    const float sl = sinSlip[il - 1], cl = cosSlip[il - 1];
                    const int node = nodeIndex(id, is, il);

                    const float n[3] = {cd, sf * sd, -cf * sd};
                    const float u[3] = {sd * sl, cf * cl - cd * sf * sl, cd * cf * sl + sf * cl};
                    const float m[6] = {2.0f * u[0] * n[0],        u[0] * n[1] + u[1] * n[0],
                                        u[0] * n[2] + u[2] * n[0], 2.0f * u[1] * n[1],
                                        u[1] * n[2] + u[2] * n[1], 2.0f * u[2] * n[2]};
                    const float g[5] = {m[1], m[2], m[3], m[4], m[5]};
                    const float gm[5] = {-m[1], -m[2], m[3], m[4], m[5]};

                    int i1 = 1, i2 = 2;
                    const bool evaluated = usable && admittedSigns(settings.pt, m, i1, i2);
                    if (!evaluated) {
                        progress(res);
                        continue;
                    }

                    NodeFit fit[2];
                    for (int i = i1; i <= i2; ++i) {
                        const float s = i == 1 ? 1.0f : -1.0f;
                        float cg[5], cgm[5];
                        for (int c = 0; c < 5; ++c) {
                            cg[c] = s * g[c] * rcos;
                            cgm[c] = s * gm[c] * rcos;
                        }
                        float sumYA = 0.0f, sumAA = 0.0f;
                        float phaseSum[2] = {0.0f, 0.0f};
                        for (int p = 1; p <= npairs; ++p) {
                            const int r = 2 * p - 1;
                            float re = rsin * eqs.vect_ex(r);
                            float im = rsin * eqs.vect_ex(r + 1);
                            for (int c = 1; c <= 5; ++c) {
                                re += cg[c - 1] * eqs.amatr(r, c);
                                im += cg[c - 1] * eqs.amatr(r + 1, c);
                            }
                            const float amp = std::sqrt(re * re + im * im);
                            ahat[p - 1] = amp;
                            sumYA += eqs.y(p) * amp;
                            sumAA += amp * amp;
                            const float yph = eqs.yph(p);
                            if (yph <= kPi2) {
                                float rem = rsin * eqs.vect_ex(r);
                                float imm = rsin * eqs.vect_ex(r + 1);
                                for (int c = 1; c <= 5; ++c) {
                                    rem += cgm[c - 1] * eqs.amatr(r, c);
                                    imm += cgm[c - 1] * eqs.amatr(r + 1, c);
                                }
                                const float ph[2] = {phaseOf(re, im), phaseOf(rem, imm)};
                                for (int k = 0; k < 2; ++k) {
                                    float e = std::fabs(yph - ph[k]);
                                    if (e > kPi)
                                        e -= kPi2;
                                    phaseSum[k] += e * e;
                                }
                            }
                        }
                        if (!(sumAA > 0.0f))
                            continue;
                        const float m0 = sumYA / sumAA;
                        float misfit = 0.0f;
                        for (int p = 1; p <= npairs; ++p) {
                            const float e = eqs.y(p) - m0 * ahat[p - 1];
                            misfit += e * e;
                        }
                        const float ramp = std::sqrt(misfit / eps1);
                        fit[i - 1] = NodeFit{true, m0, ramp};
                        const float moment = m0 * 1e20f;

                        const int ka = (i - 1) * kNodes + node - 1;
                        if (ramp < map.epsamp[ka]) {
                            map.epsamp[ka] = ramp;
                            map.am0[ka] = moment;
                        }
                        if (ramp < res.epsamang[a - 1])
                            res.epsamang[a - 1] = ramp;
                        if (ramp < res.eps0) {
                            res.eps0 = ramp;
                            map.ang_min = alpha;
                        }
                        if (ramp < res.epsamdpt[d - 1])
                            res.epsamdpt[d - 1] = ramp;

                        if (eqs.nph != 0) {
                            for (int k = 0; k < 2; ++k) {
                                const int v = 2 * i - 1 + k;
                                const float rpha = std::sqrt(phaseSum[k] / eqs.nph) / kPi;
                                const float eph = 1.0f - (1.0f - rpha) * (1.0f - ramp);
                                const int kv = (v - 1) * kNodes + node - 1;
                                if (eph < map.epsph[kv]) {
                                    map.epsph[kv] = eph;
                                    map.am0_ph[kv] = moment;
                                }
                                if (eph < res.epsphang[a - 1])
                                    res.epsphang[a - 1] = eph;
                                if (eph < res.epsphdpt[d - 1])
                                    res.epsphdpt[d - 1] = eph;
                            }
                        }
                    }

                    map.au1z[node - 1] = n[0];
                    map.au1x[node - 1] = n[1];
                    map.au1y[node - 1] = n[2];
                    map.au2z[node - 1] = u[0];
                    map.au2x[node - 1] = u[1];
                    map.au2y[node - 1] = u[2];

                    if (pol.npsg != 0) {
                        for (int v = 2 * i1 - 1; v <= 2 * i2; ++v) {
                            const NodeFit &f = fit[v <= 2 ? 0 : 1];
                            if (!f.fitted)
                                continue;
                            const float sv = v <= 2 ? 1.0f : -1.0f;
                            const float tv = v % 2 == 1 ? 1.0f : -1.0f;
                            const float pun1[3] = {n[0], tv * n[1], tv * n[2]};
                            const float pun2[3] = {sv * u[0], sv * tv * u[1], sv * tv * u[2]};
                            int used = 0, wrong = 0;
                            for (int k = 0; k < pol.npsg; ++k) {
                                const float o = std::round(pol.psg[k]);
                                if (o == 0.0f)
                                    continue;
                                const float q = std::round(psgnexdc_(pun1, pun2, pol.ray + 3 * k, rsin, rcos,
                                                                     settings.polvar, settings.polmin));
                                if (q == 0.0f)
                                    continue;
                                ++used;
                                if (o != q)
                                    ++wrong;
                            }
                            const float rpol = used > 0 ? float(wrong) / float(used) : 0.0f;
                            const float ep = 1.0f - (1.0f - rpol) * (1.0f - f.ramp);
                            const int kv = (v - 1) * kNodes + node - 1;
                            if (ep < map.epsp[kv]) {
                                map.epsp[kv] = ep;
                                map.am0_p[kv] = f.m0 * 1e20f;
                            }
                            if (ep < res.epspang[a - 1])
                                res.epspang[a - 1] = ep;
                            if (ep < res.epspdpt[d - 1])
                                res.epspdpt[d - 1] = ep;
                        }
                    }
                    progress(res);
                }
            }
        }
    }
    map.nph = eqs.nph;
}

} // namespace inversion
