// Grid search of the source depths over their excitation equations: the
// work of every depth and dip index on any thread, merged depth by depth on
// the calling thread in the order of the serial search.
#include "gridsearch.h"

#include "equation_system.h"
#include "arctan_parts.h"
#include <ravlin/numerics/green.h>
#include <seiskit/seiskit.h>
#include <shell/shell.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

namespace inversion {

namespace {

constexpr float kPi2 = 6.283184f;
constexpr float kPi = kPi2 / 2.0f;
constexpr float kDegree = kPi2 / 360.0f;
constexpr int kDips = 6;
constexpr int kStrikes = 12;
constexpr int kSlips = 12;
constexpr int kNodes = MapInputRecord::kNodes;

int nodeIndex(int dip, int strike, int slip)
{
    return slip + kSlips * (strike - 1) + kSlips * kStrikes * (dip - 1);
}

// The work arrays of one thread.  The phases of the synthetic spectra of a
// node are those of arctan_(im / a, re / a) for a spectrum re + i im of
// magnitude a = sqrt(re^2 + im^2) (0 for a vanishing spectrum), taken in
// two steps: prepare() keeps the sine, cosine and the ratio whose arc
// tangent is needed, phases() finishes after green::atanBatch has filled
// `atan`; with `negative` it also gives the phase of -re - i im.
struct Work {
    float ahat[kMaxPairs];          // synthetic amplitudes of the current sign
    float yph[kMaxPairs];           // observed phase of each pair with a phase
    float s[2 * kMaxPairs], c[2 * kMaxPairs];
    float ratio[2 * kMaxPairs], atan[2 * kMaxPairs];
    unsigned char kind[2 * kMaxPairs];   // 0 phase 0; 1 atan(s/c); 2 pi/2 - atan(c/s)

    void prepare(int k, float re, float im, float a)
    {
        kind[k] = 0;
        ratio[k] = 0.0f;
        if (!(a > 0.0f))
            return;
        s[k] = im / a;
        c[k] = re / a;
        if (green::tinyPair(s[k], c[k]))
            return;
        const float as = std::fabs(s[k]), ac = std::fabs(c[k]);
        // As green::smallerRatioAngle chooses.
        if (as <= ac) {
            kind[k] = 1;
            ratio[k] = as / ac;
        } else {
            kind[k] = 2;
            ratio[k] = ac / as;
        }
    }

    void phases(int k, bool negative, float &ph, float &neg) const
    {
        ph = neg = 0.0f;
        if (kind[k] == 0)
            return;
        const float base = kind[k] == 1 ? atan[k] : green::kHalfPi - atan[k];
        ph = green::quadrantAngle(base, s[k], c[k]);
        if (negative)
            neg = green::quadrantAngle(base, -s[k], -c[k]);
    }
};

// The square of a phase difference, taken the short way round the circle.
inline float phaseError(float yph, float ph)
{
    float e = std::fabs(yph - ph);
    if (e > kPi)
        e -= kPi2;
    return e * e;
}

// One residual of a mechanism at a node: the node keeps its smallest
// residual with that mechanism's moment, the dip angle and the depth their
// smallest residuals.
inline void keepSmallest(float residual, float moment, float &nodeResidual, float &nodeMoment, float &angleResidual,
                         float &depthResidual)
{
    if (residual < nodeResidual) {
        nodeResidual = residual;
        nodeMoment = moment;
    }
    if (residual < angleResidual)
        angleResidual = residual;
    if (residual < depthResidual)
        depthResidual = residual;
}

void progress(SearchResults &res)
{
    res.nvar += 1;
    if (res.nvar == res.kvar) {
        res.line.clearScreen();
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

constexpr int kDipNodes = kStrikes * kSlips;   // nodes of one dip

// What the search of one depth and one dip index keeps: the node minima of
// the dip's nodes (node index within the dip), the minima per angle and of
// the whole unit.  Everything starts unset (99.0).
struct Unit {
    const EquationSystem *eqs = nullptr;
    int d = 0;     // depth index, 1-based
    int id = 0;    // dip index, 1-based
    float epsamp[2][kDipNodes], am0[2][kDipNodes];
    float epsph[4][kDipNodes], am0_ph[4][kDipNodes];
    float epsp[4][kDipNodes], am0_p[4][kDipNodes];
    bool evaluated[kDipNodes];
    float n[3][kDipNodes], u[3][kDipNodes];
    float epsamang[SearchResults::kAngles], epsphang[SearchResults::kAngles], epspang[SearchResults::kAngles];
    float epsamdpt, epsphdpt, epspdpt;
};

void fill(float *p, int n, float v)
{
    for (int i = 0; i < n; ++i)
        p[i] = v;
}

// The sines and cosines of the grid's dip, strike and slip values.
struct GridTrig {
    float sinDip[kDips], cosDip[kDips];
    float sinStrike[kStrikes], cosStrike[kStrikes];
    float sinSlip[kSlips], cosSlip[kSlips];

    explicit GridTrig(const SearchGrid &grid)
    {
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
    }
};

// The search of one depth and one dip index over all angles, strikes and
// slips, in the order of the serial search, with the work arrays of the
// calling thread.  Touches nothing but the unit and the work arrays, so
// units run on any thread.
void searchUnit(Unit &unit, const SearchGrid &grid, const GridTrig &trig, const SearchSettings &settings,
                Work &work)
{
    for (int c = 0; c < 2; ++c) {
        fill(unit.epsamp[c], kDipNodes, SearchResults::kUnset);
        fill(unit.am0[c], kDipNodes, 0.0f);
    }
    for (int c = 0; c < 4; ++c) {
        fill(unit.epsph[c], kDipNodes, SearchResults::kUnset);
        fill(unit.am0_ph[c], kDipNodes, 0.0f);
        fill(unit.epsp[c], kDipNodes, SearchResults::kUnset);
        fill(unit.am0_p[c], kDipNodes, 0.0f);
    }
    for (bool &e : unit.evaluated)
        e = false;
    fill(unit.epsamang, SearchResults::kAngles, SearchResults::kUnset);
    fill(unit.epsphang, SearchResults::kAngles, SearchResults::kUnset);
    fill(unit.epspang, SearchResults::kAngles, SearchResults::kUnset);
    unit.epsamdpt = unit.epsphdpt = unit.epspdpt = SearchResults::kUnset;

    const EquationSystem &eqs = *unit.eqs;
    const int d = unit.d;
    const int id = unit.id;
    const int npairs = eqs.npairs();
    float eps1 = 0.0f;
    for (int p = 1; p <= npairs; ++p)
        eps1 += eqs.y(p) * eqs.y(p);
    // A depth without equations, or whose observations are all zero, gives
    // no moment and no residual.
    const bool usable = npairs > 0 && eps1 > 0.0f;
    bool vexFinite = true;
    for (int r = 1; r <= 2 * npairs; ++r)
        vexFinite = vexFinite && std::isfinite(eqs.vect_ex(r));

    const PolaritySet &pol = settings.polarities;

    for (int a = 1; a <= grid.n_ang_dc; ++a) {
        const float alpha = grid.ang_dc_0 + grid.d_ang_dc * (a - 1);
        const float rsin = std::sin(alpha);
        const float rcos = std::cos(alpha);
        const bool isotropic = std::fabs(rcos) < 1e-6f;
        if (isotropic && (d != 1 || id != 1))
            continue;
        const bool symmetric = rsin == 0.0f && vexFinite;
        const float sd = trig.sinDip[id - 1], cd = trig.cosDip[id - 1];
        for (int is = 1; is <= grid.nstrik; ++is) {
            const float sf = trig.sinStrike[is - 1], cf = trig.cosStrike[is - 1];
            for (int il = 1; il <= grid.nslip; ++il) {
                const float sl = trig.sinSlip[il - 1], cl = trig.cosSlip[il - 1];
                const int node = nodeIndex(1, is, il) - 1;   // within the dip

                const float n[3] = {cd, sf * sd, -cf * sd};
                const float u[3] = {sd * sl, cf * cl - cd * sf * sl, cd * cf * sl + sf * cl};
                const float m[6] = {2.0f * u[0] * n[0],        u[0] * n[1] + u[1] * n[0],
                                    u[0] * n[2] + u[2] * n[0], 2.0f * u[1] * n[1],
                                    u[1] * n[2] + u[2] * n[1], 2.0f * u[2] * n[2]};
                const float g[5] = {m[1], m[2], m[3], m[4], m[5]};
                const float gm[5] = {-m[1], -m[2], m[3], m[4], m[5]};

                int i1 = 1, i2 = 2;
                const bool evaluated = usable && admittedSigns(settings.pt, m, i1, i2);
                if (!evaluated)
                    continue;

                // With rsin = 0 the spectra of sign - are those of sign +
                // negated, bit for bit (a sum of negated terms is the negated
                // sum in round-to-nearest): the same amplitudes and sums, and
                // phases that differ by the quadrant only.  One pass over the
                // pairs then serves both signs.
                const bool bothSigns = symmetric && i1 == 1 && i2 == 2;
                float negSumYA = 0.0f, negSumAA = 0.0f, negPhaseSum[2] = {0.0f, 0.0f};

                NodeFit fit[2];
                for (int i = i1; i <= i2; ++i) {
                    float sumYA = 0.0f, sumAA = 0.0f;
                    float phaseSum[2] = {0.0f, 0.0f};
                    if (i == 2 && bothSigns) {
                        sumYA = negSumYA;
                        sumAA = negSumAA;
                        phaseSum[0] = negPhaseSum[0];
                        phaseSum[1] = negPhaseSum[1];
                    } else {
                        const float s = i == 1 ? 1.0f : -1.0f;
                        float cg[5], cgm[5];
                        for (int c = 0; c < 5; ++c) {
                            cg[c] = s * g[c] * rcos;
                            cgm[c] = s * gm[c] * rcos;
                        }
                        // The spectra of all pairs first, the arc tangents of
                        // their phases in one batch, then the phase sums in
                        // the order of the pairs.
                        int nq = 0;
                        for (int p = 1; p <= npairs; ++p) {
                            const int r = 2 * p - 1;
                            float re = rsin * eqs.vect_ex(r);
                            float im = rsin * eqs.vect_ex(r + 1);
                            for (int c = 1; c <= 5; ++c) {
                                re += cg[c - 1] * eqs.amatr(r, c);
                                im += cg[c - 1] * eqs.amatr(r + 1, c);
                            }
                            const float amp = std::sqrt(re * re + im * im);
                            work.ahat[p - 1] = amp;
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
                                const float ampm = std::sqrt(rem * rem + imm * imm);
                                work.yph[nq] = yph;
                                work.prepare(2 * nq, re, im, amp);
                                work.prepare(2 * nq + 1, rem, imm, ampm);
                                ++nq;
                            }
                        }
                        green::atanBatch(work.ratio, work.atan, 2 * nq);
                        for (int q = 0; q < nq; ++q)
                            for (int k = 0; k < 2; ++k) {
                                float ph, neg;
                                work.phases(2 * q + k, bothSigns, ph, neg);
                                phaseSum[k] += phaseError(work.yph[q], ph);
                                if (bothSigns)
                                    negPhaseSum[k] += phaseError(work.yph[q], neg);
                            }
                        negSumYA = sumYA;
                        negSumAA = sumAA;
                    }
                    if (!(sumAA > 0.0f))
                        continue;
                    const float m0 = sumYA / sumAA;
                    float misfit = 0.0f;
                    for (int p = 1; p <= npairs; ++p) {
                        const float e = eqs.y(p) - m0 * work.ahat[p - 1];
                        misfit += e * e;
                    }
                    const float ramp = std::sqrt(misfit / eps1);
                    fit[i - 1] = NodeFit{true, m0, ramp};
                    const float moment = m0 * 1e20f;

                    keepSmallest(ramp, moment, unit.epsamp[i - 1][node], unit.am0[i - 1][node], unit.epsamang[a - 1],
                                 unit.epsamdpt);

                    if (eqs.nph != 0) {
                        for (int k = 0; k < 2; ++k) {
                            const int v = 2 * i - 1 + k;
                            const float rpha = std::sqrt(phaseSum[k] / eqs.nph) / kPi;
                            const float eph = 1.0f - (1.0f - rpha) * (1.0f - ramp);
                            keepSmallest(eph, moment, unit.epsph[v - 1][node], unit.am0_ph[v - 1][node],
                                         unit.epsphang[a - 1], unit.epsphdpt);
                        }
                    }
                }

                unit.evaluated[node] = true;
                for (int k = 0; k < 3; ++k) {
                    unit.n[k][node] = n[k];
                    unit.u[k][node] = u[k];
                }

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
                        keepSmallest(ep, f.m0 * 1e20f, unit.epsp[v - 1][node], unit.am0_p[v - 1][node],
                                     unit.epspang[a - 1], unit.epspdpt);
                    }
                }
            }
        }
    }
}

// Keeps a value that is strictly smaller than the kept one, with its
// companion.
void keep(float value, float companion, float &kept, float &keptCompanion)
{
    if (value < kept) {
        kept = value;
        keptCompanion = companion;
    }
}

void keep(float value, float &kept)
{
    if (value < kept)
        kept = value;
}

// Merges the units of one depth (dip 1, 2, ... in order) into the results.
// Each unit holds the first of its equal minima; taking a unit's value only
// when it is strictly smaller than what earlier depths and dips left gives
// the value and companion that the serial order (depth, angle, dip, strike,
// slip, sign) keeps.
void mergeDepth(SearchResults &res, const Unit *units, int count, const SearchGrid &grid)
{
    MapInputRecord &map = res.map;
    const int d = units[0].d;
    // Per angle: the minimum over the dips, then eps0 and its angle in the
    // order of the angles.
    for (int a = 1; a <= grid.n_ang_dc; ++a) {
        float am = SearchResults::kUnset, ph = SearchResults::kUnset, po = SearchResults::kUnset;
        for (int k = 0; k < count; ++k) {
            keep(units[k].epsamang[a - 1], am);
            keep(units[k].epsphang[a - 1], ph);
            keep(units[k].epspang[a - 1], po);
        }
        keep(am, res.epsamang[a - 1]);
        keep(ph, res.epsphang[a - 1]);
        keep(po, res.epspang[a - 1]);
        const float alpha = grid.ang_dc_0 + grid.d_ang_dc * (a - 1);
        keep(am, alpha, res.eps0, map.ang_min);
    }
    for (int k = 0; k < count; ++k) {
        const Unit &u = units[k];
        keep(u.epsamdpt, res.epsamdpt[d - 1]);
        keep(u.epsphdpt, res.epsphdpt[d - 1]);
        keep(u.epspdpt, res.epspdpt[d - 1]);
        const int first = nodeIndex(u.id, 1, 1) - 1;
        for (int j = 0; j < kDipNodes; ++j) {
            const int node = first + j;
            for (int c = 0; c < 2; ++c)
                keep(u.epsamp[c][j], u.am0[c][j], map.epsamp[c * kNodes + node], map.am0[c * kNodes + node]);
            for (int c = 0; c < 4; ++c) {
                keep(u.epsph[c][j], u.am0_ph[c][j], map.epsph[c * kNodes + node], map.am0_ph[c * kNodes + node]);
                keep(u.epsp[c][j], u.am0_p[c][j], map.epsp[c * kNodes + node], map.am0_p[c * kNodes + node]);
            }
            if (u.evaluated[j]) {
                map.au1z[node] = u.n[0][j];
                map.au1x[node] = u.n[1][j];
                map.au1y[node] = u.n[2][j];
                map.au2z[node] = u.u[0][j];
                map.au2x[node] = u.u[1][j];
                map.au2y[node] = u.u[2][j];
            }
        }
    }
}

// The progress lines of depth d: one count per node in the serial order,
// the skipped isotropic angles and dips counted in one step.
void depthProgress(SearchResults &res, int d, const SearchGrid &grid)
{
    const int nodesPerDip = grid.nstrik * grid.nslip;
    for (int a = 1; a <= grid.n_ang_dc; ++a) {
        const float alpha = grid.ang_dc_0 + grid.d_ang_dc * (a - 1);
        const bool isotropic = std::fabs(std::cos(alpha)) < 1e-6f;
        if (isotropic && d != 1) {
            jump(res, nodesPerDip * grid.ndip);
            continue;
        }
        for (int id = 1; id <= grid.ndip; ++id) {
            if (isotropic && id != 1) {
                jump(res, nodesPerDip);
                continue;
            }
            for (int k = 0; k < nodesPerDip; ++k)
                progress(res);
        }
    }
}

// The search of the given depths: the units (depth, dip) are searched on
// `threads` threads (the calling thread alone for 1) and merged depth by
// depth, in order, by the calling thread, which also writes the progress.
void searchDepthList(SearchResults &res, const std::vector<DepthEquations> &depths, const SearchGrid &grid,
                     const SearchSettings &settings, int threads)
{
    const GridTrig trig(grid);
    const int ndip = grid.ndip > 0 ? grid.ndip : 0;
    const int count = static_cast<int>(depths.size()) * ndip;
    std::vector<Unit> units(static_cast<size_t>(count));
    for (size_t k = 0; k < depths.size(); ++k)
        for (int id = 1; id <= ndip; ++id) {
            Unit &u = units[k * ndip + id - 1];
            u.eqs = depths[k].eqs;
            u.d = depths[k].d;
            u.id = id;
        }

    if (threads > count)
        threads = count;
    std::vector<char> done(static_cast<size_t>(count), 0);
    std::mutex mutex;
    std::condition_variable cv;
    std::atomic<int> next(0);
    auto work = [&]() {
        std::unique_ptr<Work> buffers(new Work);
        for (;;) {
            const int k = next.fetch_add(1);
            if (k >= count)
                return;
            searchUnit(units[k], grid, trig, settings, *buffers);
            std::lock_guard<std::mutex> lock(mutex);
            done[k] = 1;
            cv.notify_one();
        }
    };
    std::vector<std::thread> pool;
    if (threads > 1) {
        try {
            for (int t = 0; t < threads; ++t)
                pool.emplace_back(work);
        } catch (const std::system_error &) {
            // Fewer threads than asked: those that started do the work.
        }
    }
    if (pool.empty())
        work();

    for (size_t k = 0; k < depths.size(); ++k) {
        if (ndip > 0) {
            std::unique_lock<std::mutex> lock(mutex);
            cv.wait(lock, [&] {
                for (int id = 0; id < ndip; ++id)
                    if (!done[k * ndip + id])
                        return false;
                return true;
            });
        }
        if (ndip > 0)
            mergeDepth(res, &units[k * ndip], ndip, grid);
        depthProgress(res, depths[k].d, grid);
        res.map.nph = depths[k].eqs->nph;
    }
    for (std::thread &t : pool)
        t.join();
}

} // namespace

void ProgressLine::clearScreen()
{
    if (!captured_) {
        captured_ = true;
        shell::captureShell("clear", bytes_);
        // A file or pipe gets the progress lines without the terminal's
        // escape sequences.
        terminal_ = isatty(fileno(stdout)) != 0;
    }
    if (terminal_ && !bytes_.empty())
        std::fwrite(bytes_.data(), 1, bytes_.size(), stdout);
}

int searchThreads()
{
    if (const char *env = std::getenv("RAVLIN_THREADS")) {
        char *end = nullptr;
        const long n = std::strtol(env, &end, 10);
        if (end != env && *end == '\0' && n >= 1)
            return n > 256 ? 256 : static_cast<int>(n);
    }
    return seiskit_usable_processors();
}

void searchDepth(SearchResults &res, const EquationSystem &eqs, int d, const SearchGrid &grid,
                 const SearchSettings &settings)
{
    searchDepthList(res, {DepthEquations{d, &eqs}}, grid, settings, 1);
}

void searchDepths(SearchResults &res, const std::vector<DepthEquations> &depths, const SearchGrid &grid,
                  const SearchSettings &settings, int threads)
{
    searchDepthList(res, depths, grid, settings, threads);
}

} // namespace inversion
