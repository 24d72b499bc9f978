// Source-depth correction of the tau branches.
//
// For a source at depth the delay time of a ray of slowness p is the
// surface-focus tau plus sign * tau of the leg between the source and the
// surface (the sign being that of the segment's source-leg type), and the
// ray of the slowness at the source ends every branch.  The up-going tau of
// the model point nearest the source comes from the table file and is moved
// to the source with the layer integrals.
#include <ravlin/polarity/TauDepth.h>

#include <ravlin/polarity/TauFit.h>
#include <ravlin/polarity/TauIntegrals.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

DepthWork depthWork;

namespace {

constexpr double kSlownessTol = 1e-6;
constexpr real kMinDepth = 0.011f;
constexpr double kDepthTol = 0.01;   // km
constexpr int kRecordSize = kMaxUpTau + kMaxUpDistance;

// Accessors with the 1-based indices of the table layout.
inline doublereal &pt(int k) { return tabc_.pt[k - 1]; }
inline doublereal &pu(int k, int w) { return brkc_.pu[w - 1][k - 1]; }
inline doublereal &pux(int k, int w) { return brkc_.pux[w - 1][k - 1]; }
inline doublereal &pm(int k, int w) { return umdc_.pm[w - 1][k - 1]; }
inline doublereal &zm(int k, int w) { return umdc_.zm[w - 1][k - 1]; }
inline integer &nafl(int seg, int m) { return brkc_.nafl[m - 1][seg - 1]; }
inline integer &indx(int seg, int m) { return brkc_.indx[m - 1][seg - 1]; }
inline integer &jndx(int jb, int m) { return tabc_.jndx[m - 1][jb - 1]; }

// State of the correction of one wave type at the current depth.
struct WaveState {
    double umin = 0.0;      // smallest slowness between the surface and the source
    int lastTau = 0;        // last up-going tau sample corrected
    int lastDist = 0;       // last up-going distance sample corrected
    bool upLeg = false;     // the source lies below the first model point
    int sourceTop = 1;      // model point above the source (or the source's point)
    bool onPoint = false;   // the source lies on that model point
    double leg[2][2] = {{0, 0}, {0, 0}};   // [up, down][tau, distance] of the ray umin
    // The table record read for this wave type: up-going tau, then distances.
    double record[kRecordSize] = {0};
};
WaveState wave[2];

// The wave types the selected segments need at the current depth.
bool needs[2] = {false, false};

// Tau and distance of a ray of slowness p from the surface down to the
// source (down to model point `top` and, unless the source lies on it,
// through the partial layer below).
void surfaceToSource(double p, int w, int top, bool onPoint, double &tau, double &x)
{
    tau = x = 0.0;
    for (int i = 1; i < top; ++i) {
        double t = 0.0, d = 0.0;
        double pp = p;
        tauint_(pp, pm(i, w), pm(i + 1, w), zm(i, w), zm(i + 1, w), t, d);
        tau += t;
        x += d;
    }
    if (!onPoint) {
        double t = 0.0, d = 0.0;
        double pp = p;
        double us = tabc_.us[w - 1];
        tauint_(pp, pm(top, w), us, zm(top, w), brkc_.zs, t, d);
        tau += t;
        x += d;
    }
}

// Tau and distance of a ray of slowness p from depth variable z0 (slowness
// u0), lying within the layer below model point `from`, down to its
// turning point.
void downToTurning(double p, int w, int from, double z0, double u0, double &tau, double &x)
{
    tau = x = 0.0;
    const int n = umdc_.mt[w - 1];
    double zTop = z0, uTop = u0;
    for (int i = from; i < n; ++i) {
        double t = 0.0, d = 0.0;
        double pp = p;
        if (pm(i + 1, w) < p) {
            integer j = i, wi = w;
            double zt = zmod_(pp, j, wi);
            double pb = p;
            tauint_(pp, uTop, pb, zTop, zt, t, d);
            tau += t;
            x += d;
            return;
        }
        tauint_(pp, uTop, pm(i + 1, w), zTop, zm(i + 1, w), t, d);
        tau += t;
        x += d;
        zTop = zm(i + 1, w);
        uTop = pm(i + 1, w);
    }
}

// Tau of the model of wave type w from the surface down to the turning
// point of slowness p.
void surfaceToTurning(double p, int w, double &tau, double &x)
{
    downToTurning(p, w, 1, zm(1, w), pm(1, w), tau, x);
}

// Working up-going tau at slowness p for wave type w.
double workingTau(double p, int w)
{
    const WaveState &s = wave[w - 1];
    if (!s.upLeg)
        return 0.0;
    const double *lo = &pu(1, w);
    const double *hi = lo + s.lastTau;
    const double *it = std::lower_bound(lo, hi, p - kSlownessTol);
    if (it != hi && std::fabs(*it - p) <= kSlownessTol)
        return brkc_.tauu[w - 1][it - lo];
    // Not an up-going sample: integrate the leg directly.
    double tau = 0.0, x = 0.0;
    surfaceToSource(p, w, s.sourceTop, s.onPoint, tau, x);
    return tau;
}

// Working up-going distance at an end slowness p; false when no corrected
// distance sample matches it.
bool workingDistance(double p, int w, double &x)
{
    const WaveState &s = wave[w - 1];
    if (!s.upLeg) {
        x = 0.0;
        return p <= s.umin + kSlownessTol;
    }
    for (int m = 1; m <= s.lastDist; ++m)
        if (std::fabs(pux(m, w) - p) <= kSlownessTol) {
            x = brkc_.xu[w - 1][m - 1];
            return true;
        }
    return false;
}

void writeDepthListing(real depth)
{
    if (!(prtflc_.prnt[0] || prtflc_.prnt[1]) || !f2cio::inquireUnit(kListingUnit).opened)
        return;
    f2cio::WriteFmt(kListingUnit, "(/a,f7.2/)") << f2cio::text("Depth =") << depth;
}

} // namespace

bool branchEnabled(int jb)
{
    return jb >= 1 && jb <= brkc_.nbrn && jndx(jb, 2) > 0 && jndx(jb, 2) >= jndx(jb, 1);
}

void disableBranch(int jb) { jndx(jb, 2) = 0; }

void depset_(real &depth, real *usrc, integer &ierr)
{
    ierr = 0;
    const real d = std::max(depth, kMinDepth);
    bool fresh = d != brkc_.odep;
    if (!fresh) {
        needs[0] = needs[1] = false;
        for (int i = 1; i <= brkc_.nseg; ++i) {
            if (!prtflc_.segmsk[i - 1] || brkc_.iidx[i - 1] != 0)
                continue;
            const int t = std::abs(nafl(i, 1));
            if (t <= 1)
                needs[0] = true;
            if (t >= 2)
                needs[1] = true;
        }
        if (!needs[0] && !needs[1])
            return;
    } else {
        brkc_.kph = 0;
        brkc_.isp[0] = brkc_.isp[1] = 0;
        tabc_.mbr1 = tabc_.mbr2 = 0;
        needs[0] = needs[1] = false;
        for (int i = 1; i <= brkc_.nseg; ++i) {
            if (prtflc_.segmsk[i - 1]) {
                const int t = std::abs(nafl(i, 1));
                if (t <= 1)
                    needs[0] = true;
                if (t >= 2)
                    needs[1] = true;
            }
            if (brkc_.odep >= 0.0f && nafl(i, 2) == 0 && nafl(i, 3) == 0)
                for (int k = indx(i, 1); k <= indx(i, 2); ++k)
                    pt(k) = brkc_.pts[k - 1];
            brkc_.iidx[i - 1] = 0;
        }
        for (int jb = 1; jb <= brkc_.nbrn; ++jb)
            disableBranch(jb);
        for (int k = 0; k < brkc_.nsp; ++k)
            pt(brkc_.ipk[k]) = brkc_.pk[k];
        brkc_.nsp = 0;

        brkc_.odep = d;
        const double xn = tabc_.xn;
        const double r = depth < kMinDepth ? 0.0 : depth;
        brkc_.zs = std::min(std::log(std::max(1.0 - xn * r, 1e-30)), 0.0);
        tabc_.hn = static_cast<real>(1.0 / (tabc_.pn * (1.0 - xn * r)));
        writeDepthListing(depth);
    }

    // The wave type corrected last goes first: its up-going data stand.
    integer order[2] = {1, 2};
    if (brkc_.kph == 2) {
        order[0] = 2;
        order[1] = 1;
    }
    for (integer w : order) {
        if (!needs[w - 1])
            continue;
        depcor_(w, ierr);
        if (ierr != 0) {
            // Nothing usable at this depth; the next call starts afresh.
            brkc_.odep = -1.0f;
            brkc_.kph = 0;
            tabc_.mbr1 = tabc_.mbr2 = 0;
            for (int jb = 1; jb <= brkc_.nbrn; ++jb)
                disableBranch(jb);
            return;
        }
    }

    for (int i = 1; i <= brkc_.nseg; ++i) {
        if (!prtflc_.segmsk[i - 1] || brkc_.iidx[i - 1] != 0)
            continue;
        const int w = std::abs(nafl(i, 1));
        if (w < 1 || w > 2 || !needs[w - 1])
            continue;
        // A positive source-leg type needs the leg above the source.
        if (!(wave[w - 1].upLeg || nafl(i, 1) < 0))
            continue;
        brkc_.iidx[i - 1] = 1;
        integer type = nafl(i, 1);
        if (nafl(i, 2) > 0) {
            if (nafl(i, 2) == w)
                type = nafl(i, 2) + 2;
            else
                type = w + 4;
        }
        if (nafl(i, 3) != nafl(i, 2))
            type = nafl(i, 2) + 6;
        for (integer jb = 1; jb <= brkc_.nbrn; ++jb) {
            if (jndx(jb, 1) < indx(i, 1) || jndx(jb, 1) > indx(i, 2) || !branchEnabled(jb))
                continue;
            tabc_.idel[2][jb - 1] = nafl(i, 1);
            spfit_(jb, type);
            if (tabc_.mbr1 <= 0 || jb < tabc_.mbr1)
                tabc_.mbr1 = jb;
            if (jb > tabc_.mbr2)
                tabc_.mbr2 = jb;
        }
    }
    usrc[0] = static_cast<real>(tabc_.us[0] / tabc_.pn);
    usrc[1] = static_cast<real>(tabc_.us[1] / tabc_.pn);
}

void depcor_(integer &waveType, integer &ierr)
{
    ierr = 0;
    const int w = waveType;
    WaveState &s = wave[w - 1];
    const double xn = tabc_.xn;

    if (brkc_.kph != w) {
        brkc_.kph = w;
        integer src = 0, wi = w, st = 0;
        double zs = brkc_.zs;
        tabc_.us[w - 1] = umod_(zs, src, wi, st);
        if (st != 0) {
            ierr = kDepthTooDeep;
            return;
        }
        brkc_.msrc[w - 1] = src;
        const double us = tabc_.us[w - 1];
        double umin = us;
        for (int i = 1; i <= src; ++i)
            umin = std::min(umin, pm(i, w));
        s.umin = umin;

        // First up-going sample above umin; the sentinel is the surface slowness.
        const int ku = brkc_.ku[w - 1];
        int k = 0;
        for (int m = 2; m <= ku + 1; ++m)
            if (pu(m, w) > umin) {
                k = m;
                break;
            }
        if (k == 0) {
            if (std::fabs(umin - pu(ku + 1, w)) > kSlownessTol * umin) {
                ierr = kDepthBeyondSamples;
                return;
            }
            k = ku + 1;
        }

        // Model point that carries the source's up-going record.
        const double ztol = xn * kDepthTol / (1.0 - xn * static_cast<double>(brkc_.odep));
        const int nm = umdc_.mt[w - 1];
        int j = src;
        int point = j;
        double sign = 1.0;
        bool onPoint = false;
        if (j + 1 <= nm && std::fabs(brkc_.zs - zm(j + 1, w)) <= ztol) {
            point = j + 1;
            onPoint = true;
        } else if (std::fabs(brkc_.zs - zm(j, w)) <= ztol) {
            point = j;
            onPoint = true;
        } else if (brkc_.msrcOld[w - 1] == j + 1) {
            point = j + 1;
            sign = -1.0;
        } else if (brkc_.msrcOld[w - 1] == j) {
            point = j;
        } else if (j + 1 <= nm && brkc_.zs - zm(j + 1, w) < zm(j, w) - brkc_.zs) {
            point = j + 1;
            sign = -1.0;
        }
        if (brkc_.msrcOld[w - 1] != point) {
            integer unit = brkc_.nin, rec = umdc_.ndex[w - 1][point - 1];
            integer n = ku + brkc_.km[w - 1], st2 = 0;
            bkin_(unit, rec, n, s.record, st2);
            if (st2 != 0) {
                brkc_.msrcOld[w - 1] = 0;
                ierr = kDepthBeyondSamples;
                return;
            }
            brkc_.msrcOld[w - 1] = point;
        }
        if (onPoint)
            brkc_.msrc[w - 1] = point;
        s.onPoint = onPoint;
        s.sourceTop = onPoint ? point : j;
        s.upLeg = !(onPoint && point == 1);

        // Last up-going sample at or below umin.
        if (k > 1 && std::fabs(umin - pu(k - 1, w)) <= kSlownessTol * umin)
            --k;
        int mu = std::fabs(umin - pu(k, w)) <= kSlownessTol * umin ? k : k - 1;
        mu = std::min(mu, ku);
        if (!s.upLeg)
            mu = 0;
        s.lastTau = mu;

        // Working up-going tau and distances at the source.
        const int km = brkc_.km[w - 1];
        const double *recTau = s.record;
        const double *recX = s.record + ku;
        // A record holds the rays that reach its model point, those up to
        // the smallest slowness above it; a slowness beyond (when the record
        // lies below the source) is integrated from the surface instead.
        double recordLimit = pm(1, w);
        for (int i = 2; i <= point; ++i)
            recordLimit = std::min(recordLimit, pm(i, w));
        recordLimit += kSlownessTol * recordLimit;
        int mx = 0;
        for (int m = 1; m <= mu; ++m) {
            double p = pu(m, w);
            double t = 0.0, x = 0.0;
            if (p > recordLimit) {
                surfaceToSource(p, w, j, false, t, x);
                brkc_.tauu[w - 1][m - 1] = t;
                while (mx < km && pux(mx + 1, w) <= p + kSlownessTol) {
                    ++mx;
                    double tt = 0.0, xx = 0.0;
                    double pq = pux(mx, w);
                    surfaceToSource(pq, w, j, false, tt, xx);
                    brkc_.xu[w - 1][mx - 1] = xx;
                }
                continue;
            }
            if (!onPoint) {
                double us2 = us;
                if (sign > 0.0)
                    tauint_(p, pm(point, w), us2, zm(point, w), brkc_.zs, t, x);
                else
                    tauint_(p, us2, pm(point, w), brkc_.zs, zm(point, w), t, x);
            }
            brkc_.tauu[w - 1][m - 1] = recTau[m - 1] + sign * t;
            while (mx < km && pux(mx + 1, w) <= p + kSlownessTol) {
                ++mx;
                if (std::fabs(pux(mx, w) - p) <= kSlownessTol)
                    brkc_.xu[w - 1][mx - 1] = recX[mx - 1] + sign * x;
                else {
                    // A distance sample between tau samples: integrate it alone.
                    double tt = 0.0, xx = 0.0;
                    double pq = pux(mx, w);
                    surfaceToSource(pq, w, s.sourceTop, onPoint, tt, xx);
                    brkc_.xu[w - 1][mx - 1] = xx;
                }
            }
        }
        s.lastDist = mx;

        // The ray of slowness umin: up to the surface and, in a high-slowness
        // zone, down to its turning point.
        for (auto &l : s.leg)
            l[0] = l[1] = 0.0;
        if (s.upLeg) {
            if (mx > 0 && std::fabs(us - pux(mx, w)) <= kSlownessTol && std::fabs(umin - pux(mx, w)) <= kSlownessTol) {
                s.leg[0][0] = brkc_.tauu[w - 1][mu - 1];
                s.leg[0][1] = brkc_.xu[w - 1][mx - 1];
            } else if (umin > recordLimit) {
                surfaceToSource(umin, w, j, false, s.leg[0][0], s.leg[0][1]);
            } else {
                surfaceToSource(umin, w, s.sourceTop, onPoint, s.leg[0][0], s.leg[0][1]);
            }
        }
        const int below = s.sourceTop + 1;
        if (below <= nm && pm(below, w) >= umin) {
            if (onPoint)
                downToTurning(umin, w, s.sourceTop, zm(s.sourceTop, w), pm(s.sourceTop, w), s.leg[1][0],
                              s.leg[1][1]);
            else
                downToTurning(umin, w, s.sourceTop, brkc_.zs, us, s.leg[1][0], s.leg[1][1]);
        }

        // Converted phases: the other wave type's leg down to the turning
        // point of umin.
        const int o = 3 - w;
        for (auto &l : wave[o - 1].leg)
            l[0] = l[1] = 0.0;
        const char *c1 = w == 1 ? "pS" : "sP";
        const char *c2 = w == 1 ? "PS" : "SP";
        const bool allowed = w == 1 || umin <= pu(brkc_.ku[0] + 1, 1);
        if (allowed) {
            for (int jb = 1; jb <= brkc_.nbrn; ++jb) {
                const char *code = pcdc_.phcd[jb - 1];
                if (std::strncmp(code, c1, 2) != 0 && std::strncmp(code, c2, 2) != 0)
                    continue;
                const double p1 = brkc_.px[0][jb - 1], p2 = brkc_.px[1][jb - 1];
                if (p2 > 0.0 && p1 <= umin && umin < p2) {
                    surfaceToTurning(umin, o, wave[o - 1].leg[0][0], wave[o - 1].leg[0][1]);
                    break;
                }
            }
        }

        // Near-surface samples of the up-going branches.
        pdec_.ua[w - 1][0] = -1.0;
        if (brkc_.odep < pdec_.deplim) {
            bool wanted = false;
            for (int i = 1; i <= brkc_.nseg; ++i)
                if (prtflc_.segmsk[i - 1] && brkc_.iidx[i - 1] == 0 && std::abs(nafl(i, 1)) == w
                    && nafl(i, 2) == 0 && nafl(i, 3) == 0)
                    wanted = true;
            if (wanted) {
                const double du = std::min(1e-5 + (brkc_.odep - 0.4) * 2e-5, 1e-5);
                const int ka = std::min<int>(pdec_.ka, 5);
                for (int kk = 1; kk <= ka; ++kk) {
                    const int l = ka + 1 - kk;
                    const int power = 8 - kk;
                    double p = us - std::pow(static_cast<double>(l), power) * du;
                    double t = 0.0, x = 0.0;
                    surfaceToSource(p, w, s.sourceTop, onPoint, t, x);
                    pdec_.ua[w - 1][kk - 1] = p;
                    pdec_.taua[w - 1][kk - 1] = t;
                }
            }
        }
    }

    // Tau of the selected segments of this wave type.
    const double umin = s.umin;
    for (int i = 1; i <= brkc_.nseg; ++i) {
        if (!prtflc_.segmsk[i - 1] || brkc_.iidx[i - 1] != 0 || std::abs(nafl(i, 1)) != w)
            continue;
        if (!s.upLeg && nafl(i, 1) > 0)
            continue;
        const int li = nafl(i, 2) > 0 ? nafl(i, 2) : w;
        const int lk = nafl(i, 3) > 0 ? nafl(i, 3) : w;
        const double sg = nafl(i, 1) < 0 ? -1.0 : 1.0;
        const double f = brkc_.fcs[0][i - 1];
        const WaveState &a = wave[li - 1], &b = wave[lk - 1];
        const double legTau = f * (a.leg[0][0] + a.leg[1][0] + b.leg[0][0] + b.leg[1][0]) + sg * s.leg[0][0];
        const double legX = f * (a.leg[0][1] + a.leg[1][1] + b.leg[0][1] + b.leg[1][1]) + sg * s.leg[0][1];

        int jend = indx(i, 2);
        for (int j = indx(i, 1); j <= indx(i, 2); ++j) {
            if (pt(j) <= umin) {
                tabc_.tau[j - 1][0] = brkc_.taut[j - 1] + sg * workingTau(pt(j), w);
                continue;
            }
            int jc = j;
            if (j > indx(i, 1) && std::fabs(pt(j - 1) - umin) <= kSlownessTol)
                jc = j - 1;
            if (brkc_.nsp < kMaxSaved) {
                brkc_.pk[brkc_.nsp] = pt(jc);
                brkc_.ipk[brkc_.nsp] = jc;
                ++brkc_.nsp;
            } else {
                static const char msg[] = "More than 30 slownesses saved at one depth.";
                warn_(msg, static_cast<ftnlen>(sizeof msg - 1));
            }
            pt(jc) = umin;
            tabc_.tau[jc - 1][0] = legTau;
            jend = jc;
            break;
        }

        int jb = 1;
        while (jb <= brkc_.nbrn && jndx(jb, 1) < indx(i, 1))
            ++jb;
        for (; jb <= brkc_.nbrn && jndx(jb, 1) <= jend; ++jb) {
            const int last = std::min<int>(brkc_.jidx[jb - 1], jend);
            if (last - jndx(jb, 1) + 1 < 2) {
                disableBranch(jb);
                break;
            }
            jndx(jb, 2) = last;
            for (int e = 0; e < 2; ++e) {
                double xw = 0.0;
                const double pend = brkc_.px[e][jb - 1];
                if (workingDistance(pend, w, xw))
                    depthWork.xe[e][jb - 1] = brkc_.xt[e][jb - 1] + sg * xw;
                else
                    depthWork.xe[e][jb - 1] = legX;
            }
        }
    }
}
