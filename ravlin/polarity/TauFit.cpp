// Tau-spline fit of a depth-corrected branch: distances at the samples from
// the tau spline, then per interval the coefficients of
//   tau(p) = a + b*d + c*d^2 + e*d^(3/2),  d = pe - p,
// pe being the slowness of the branch's last sample, so that the distance
// x(p) = b + 2*c*d + 1.5*e*sqrt(d) is available in closed form.
#include <ravlin/polarity/TauFit.h>

#include <ravlin/polarity/TauDepth.h>
#include <ravlin/polarity/TauSpline.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kEndTol = 2e-6;
constexpr double kSlownessTol = 1e-6;
// Below this size the quadratic coefficient counts as zero, so the extremum search never divides
// by it.
constexpr double kExtremumTol = 1e-30;
constexpr double kPi = 3.1415927;
constexpr double kTwoPi = 6.2831853;
constexpr double kDiffractionEnd = 2.5307274;   // 145 degrees

inline doublereal &pt(int k) { return tabc_.pt[k - 1]; }
// The first index has two meanings: until an interval is fitted, 1 is tau and 2 is distance at
// sample k; afterwards 1 to 4 are a, b, c and e.
inline doublereal &tau(int m, int k) { return tabc_.tau[k - 1][m - 1]; }
inline integer &jndx(int jb, int m) { return tabc_.jndx[m - 1][jb - 1]; }

// The branch each basis buffer was last built for (with its type in
// brkc_.isp): a buffer holds the basis of one sample grid only.
int builtBranch[2] = {0, 0};

// Numbers the half-turn that holds a distance in radians, upper bound included: 200 degrees is
// 3.49, above pi but not 2 pi, giving 2. Everything beyond 2 pi gives 3.
int window(double x) { return x > kTwoPi ? 3 : (x > kPi ? 2 : 1); }

std::string codeText(int jb)
{
    // The length is explicit because the code is a blank-padded field of eight characters. For an
    // all-blank code npos + 1 wraps to 0 and the result is empty.
    std::string s(pcdc_.phcd[jb - 1], 8);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

void warnText(const std::string &s) { warn_(s.data(), static_cast<ftnlen>(s.size())); }

// Distance at sample k estimated from the parabola through the tau of the
// sample and its neighbours (minus its slope).
double parabolaDistance(int k)
{
    const double p0 = pt(k - 1), p1 = pt(k), p2 = pt(k + 1);
    const double t0 = tau(1, k - 1), t1 = tau(1, k), t2 = tau(1, k + 1);
    // This is the derivative at p1 of the parabola through three points, valid for uneven spacing;
    // the three slownesses must differ. Tau 1.0, 0.7, 0.5 at p 0.1, 0.2, 0.3 gives slope -5 + 0 +
    // 2.5 = -2.5, so distance 2.5.
    const double slope = t0 * (p1 - p2) / ((p0 - p1) * (p0 - p2)) + t1 * (2.0 * p1 - p0 - p2) / ((p1 - p0) * (p1 - p2))
                         + t2 * (p1 - p0) / ((p2 - p0) * (p2 - p1));
    return -slope;
}

// Must run after the fit, since it prints the coefficients now held in tau. There is one mark per
// interval, counted from i1, so sample i2 has no row. Distances are turned from radians to
// degrees.
void listBranch(int jb, int i1, int i2, int type, bool newGrid, bool rebuilt, const std::vector<const char *> &marks)
{
    if (!(prtflc_.prnt[0] || prtflc_.prnt[1]) || !f2cio::inquireUnit(kListingUnit).opened)
        return;
    const double deg = 57.295779;
    if (prtflc_.prnt[0]) {
        f2cio::WriteFmt(kListingUnit, "()").finish();
        for (int k = i1; k < i2; ++k) {
            char mark[3];
            std::memcpy(mark, marks[k - i1], 3);
            f2cio::WriteFmt(kListingUnit, "(1x,a3,i5,f10.6,4e10.2,2f7.2)")
                << f2cio::text(mark, 3) << static_cast<integer>(k) << pt(k) << tau(1, k) << tau(2, k)
                << tau(3, k) << tau(4, k) << tabc_.xlim[k - 1][0] * deg << tabc_.xlim[k - 1][1] * deg;
        }
    }
    if (prtflc_.prnt[1]) {
        if (prtflc_.prnt[0])
            f2cio::WriteFmt(kListingUnit, "()").finish();
        const integer first = i1, last = i2;
        logical ng = newGrid, rb = rebuilt;
        // Without a diffracted range the other format skips 16 columns, the width of the two
        // missing f8.2 fields, to keep the listing aligned.
        if (tabc_.dbrn[0][jb - 1] > 0.0)
            f2cio::WriteFmt(kListingUnit, "(1x,a,2i5,2f8.2,f8.4,2f8.2,4i3,2l2)")
                << f2cio::text(pcdc_.phcd[jb - 1], 8) << first << last << tabc_.xbrn[0][jb - 1] * deg
                << tabc_.xbrn[1][jb - 1] * deg << tabc_.xbrn[2][jb - 1] << tabc_.dbrn[0][jb - 1] * deg
                << tabc_.dbrn[1][jb - 1] * deg << tabc_.idel[0][jb - 1] << tabc_.idel[1][jb - 1]
                << tabc_.idel[2][jb - 1] << static_cast<integer>(type) << ng << rb;
        else
            f2cio::WriteFmt(kListingUnit, "(1x,a,2i5,2f8.2,f8.4,16x,4i3,2l2)")
                << f2cio::text(pcdc_.phcd[jb - 1], 8) << first << last << tabc_.xbrn[0][jb - 1] * deg
                << tabc_.xbrn[1][jb - 1] * deg << tabc_.xbrn[2][jb - 1] << tabc_.idel[0][jb - 1]
                << tabc_.idel[1][jb - 1] << tabc_.idel[2][jb - 1] << static_cast<integer>(type) << ng << rb;
    }
}

} // namespace

// Expects depcor_ to have set the branch's last sample, tau values and end distances. It regrids
// if needed, gets sample distances from the spline, then replaces tau and distance by interval
// coefficients in place, so a second call on the same data would read coefficients as samples.
void spfit_(integer &branch, integer &splineType)
{
    const int jb = branch;
    const int type = splineType;
    int i1 = jndx(jb, 1);
    integer i2 = jndx(jb, 2);
    // One sample, or two at nearly the same slowness, leave no interval to divide by. Two
    // well-separated samples still pass.
    if (i2 - i1 + 1 < 3 && std::fabs(pt(i2) - pt(i1)) <= kEndTol) {
        disableBranch(jb);
        return;
    }
    double x0 = depthWork.xe[0][jb - 1];
    double x1 = depthWork.xe[1][jb - 1];

    // The end slowness differs from the surface-focus one when depcor_ cut the branch at the
    // source's slowness. The basis stored in coef then no longer matches the samples.
    const bool newGrid = std::fabs(brkc_.px[1][jb - 1] - pt(i2)) > kSlownessTol;
    bool rebuilt = false;
    if (newGrid) {
        // Odd types use c1 and even types c2. Comparing the remainder with zero also puts a
        // negative odd type in the first buffer.
        const int buf = (type % 2 != 0) ? 0 : 1;
        if (type < 3) {
            // The thinning step is twice the depth, held between 2 and 25 and scaled by xn: depth
            // 5 gives 10, depth 0.5 gives 2, depth 33 gives 25.
            double xmin = tabc_.xn * std::min(std::max(2.0 * brkc_.odep, 2.0), 25.0);
            integer first = i1, last = i2, type2 = type, newLast = i2;
            pdecu_(first, last, x0, x1, xmin, type2, newLast);
            i2 = newLast;
            jndx(jb, 2) = i2;
        }
        integer n = i2 - i1 + 1;
        if (n > kMaxRegrid) {
            warnText("Branch " + codeText(jb) + " has more than " + std::to_string(kMaxRegrid)
                     + " samples after the depth correction; not used.");
            disableBranch(jb);
            return;
        }
        doublereal(*basis)[5] = buf == 0 ? brkc_.c1 : brkc_.c2;
        integer one = 1;
        // The basis depends only on the slowness grid, so it can be reused for the same branch and
        // type. depset_ zeroes isp when the depth changes, which forces a rebuild on the new grid.
        if (brkc_.isp[buf] != type || builtBranch[buf] != jb) {
            tauspl_(one, n, &pt(i1), basis);
            brkc_.isp[buf] = type;
            builtBranch[buf] = jb;
            rebuilt = true;
        }
        fitspl_(one, n, &tabc_.tau[i1 - 1], x0, x1, basis);
    } else {
        integer first = i1, last = i2;
        // The stored basis is addressed by absolute sample numbers, hence the whole tau table
        // here, whereas a rebuilt basis counts from 1 at sample i1.
        fitspl_(first, last, tabc_.tau, x0, x1, brkc_.coef);
    }

    // Interval coefficients, distance ranges and extrema.
    const double pe = pt(i2);
    int nMax = 0, nMin = 0;
    double xMin = x0, xMax = x0, pMin = pt(i1);
    std::vector<const char *> marks;
    for (int k = i1; k < i2; ++k) {
        const double p0 = pt(k), p1 = pt(k + 1);
        const double t0 = tau(1, k), t1 = tau(1, k + 1);
        const double xa = tau(2, k), xb = tau(2, k + 1);
        const double d0 = pe - p0, d1 = pe - p1;
        const double s0 = std::sqrt(std::fabs(d0)), s1 = std::sqrt(std::fabs(d1));
        const double c0 = s0 * d0, c1 = s1 * d1;
        const double dp = p0 - p1, dt = t1 - t0;
        // Matching tau and distance at both interval ends gives four equations. Twice the tau
        // difference minus dp times the sum of distances cancels a, b and c, leaving e; the next
        // lines then substitute back for c, b and a in that order.
        const double e = (2.0 * dt - dp * (xa + xb)) / (0.5 * (c1 - c0) - 1.5 * s0 * s1 * (s1 - s0));
        const double c = (dt - xa * dp - e * (c1 + 0.5 * c0 - 1.5 * s0 * d1)) / (dp * dp);
        const double b = (dt - c * (d1 * d1 - d0 * d0) - e * (c1 - c0)) / dp;
        const double a = t0 - c0 * e - d0 * (b + d0 * c);
        // Overwriting sample k is possible because its values were already read and the next
        // interval starts at k + 1. Sample i2 keeps its plain tau and distance.
        tau(1, k) = a;
        tau(2, k) = b;
        tau(3, k) = c;
        tau(4, k) = e;
        double lo = std::min(xa, xb), hi = std::max(xa, xb);
        double pLo = xa <= xb ? p0 : p1;
        const char *mark = "   ";
        if (std::fabs(c) > kExtremumTol) {
            // The distance is stationary where 2c + 0.75e/sqrt(d) = 0, so q is sqrt(d) there and
            // must be positive. With e = 0.8 and c = -1, q = 0.3, h = 0.09 and the distance is b +
            // 0.18, a maximum because e is positive.
            const double q = -0.375 * e / c;
            const double h = q * q;
            if (q > 0.0 && d1 < h && h < d0) {
                const double sh = std::sqrt(h);
                const double xe = sh * (1.5 * e + 2.0 * sh * c) + b;
                if (e >= 0.0) {
                    hi = std::max(hi, xe);
                    ++nMax;
                    mark = "max";
                } else {
                    if (xe < lo) {
                        lo = xe;
                        // The least distance now lies inside the interval, so its slowness is pe -
                        // h rather than that of an end sample.
                        pLo = pe - h;
                    }
                    ++nMin;
                    mark = "min";
                }
            }
        }
        marks.push_back(mark);
        tabc_.xlim[k - 1][0] = lo;
        tabc_.xlim[k - 1][1] = hi;
        if (lo < xMin) {
            xMin = lo;
            pMin = pLo;
        }
        xMax = std::max(xMax, hi);
    }
    tabc_.xbrn[0][jb - 1] = xMin;
    tabc_.xbrn[1][jb - 1] = xMax;
    tabc_.xbrn[2][jb - 1] = pMin;
    tabc_.idel[0][jb - 1] = window(xMin);
    tabc_.idel[1][jb - 1] = window(xMax);

    // Direct rays take the code of the surface-focus branch that holds the
    // slowness where this one ends.
    if (type < 3) {
        char *code = pcdc_.phcd[jb - 1];
        std::memset(code + 1, ' ', 7);
        const int nb = brkc_.nbrn;
        int i = jb;
        // The search starts after jb, wraps round and reaches jb itself last: with nb = 5 and jb =
        // 4 it visits 5, 1, 2, 3, 4. If nothing matches, only the first letter remains.
        for (int m = 0; m < nb; ++m) {
            i = i % nb + 1;
            const char *other = pcdc_.phcd[i - 1];
            if (other[0] == code[0] && other[1] != 'P' && brkc_.px[0][i - 1] <= pe && pe <= brkc_.px[1][i - 1]) {
                int from = i;
                // A slowness on the lower end of a branch belongs to the preceding one, with
                // branch 1 wrapping to the last.
                if (std::fabs(brkc_.px[0][i - 1] - pe) <= kSlownessTol)
                    from = i > 1 ? i - 1 : nb;
                // memmove is needed because source and destination are the same field when the
                // search ends on jb or from equals jb.
                std::memmove(code, pcdc_.phcd[from - 1], 8);
                break;
            }
        }
    }

    if (tabc_.dbrn[0][jb - 1] > 0.0) {
        tabc_.dbrn[0][jb - 1] = xMax;
        tabc_.dbrn[1][jb - 1] = kDiffractionEnd;
    }

    // Maxima and minima should alternate, with at most one extra maximum. Two maxima without a
    // minimum give the warning; the branch is still kept.
    if (nMin > nMax || nMax > nMin + 1)
        warnText("Bad interpolation on " + codeText(jb));

    listBranch(jb, i1, i2, type, newGrid, rebuilt, marks);
}

// Thins or replaces the samples of a direct branch in place, writing only slowness and tau, and
// returns the new last index. The first and last samples are retained and the grid never grows.
void pdecu_(integer &first, integer &last, doublereal &x0, doublereal &x1, doublereal &xmin,
            integer &splineType, integer &newLast)
{
    const int i1 = first, i2 = last;
    newLast = last;
    const int type = splineType;
    const int w = type;
    // The type is tested before ua is read because w is its index and spfit_ can pass negative
    // types. A first entry of -1 is depcor_'s mark for no near-surface samples.
    if ((type == 1 || type == 2) && pdec_.ua[w - 1][0] != -1.0) {
        // Near-surface samples replace those after the first, followed by
        // the last sample.  Only samples that keep the grid increasing are
        // used.
        const double pLast = pt(i2), tLast = tau(1, i2);
        int k = i1;
        for (int m = 0; m < pdec_.ka && m < 5; ++m) {
            const double p = pdec_.ua[w - 1][m];
            // The bound on k leaves a slot for the saved last sample: with i1 = 10 and i2 = 14 at
            // most samples 11 to 13 are filled.
            if (p > pt(k) && p < pLast && k + 1 < i2) {
                ++k;
                pt(k) = p;
                tau(1, k) = pdec_.taua[w - 1][m];
            }
        }
        ++k;
        pt(k) = pLast;
        tau(1, k) = tLast;
        newLast = k;
        return;
    }
    if (i2 - i1 < 2)
        return;

    // Walk back from the second-to-last sample while the distance estimate
    // changes by more than xmin from one sample to the next.
    auto estimate = [&](int k) { return k == i1 ? x0 : (k == i2 ? x1 : parabolaDistance(k)); };
    double next = x1;
    int stop = 0;
    double xs = 0.0;
    for (int k = i2 - 1; k >= i1; --k) {
        const double xk = estimate(k);
        if (std::fabs(xk - next) <= xmin) {
            stop = k;
            xs = xk;
            // A change well under xmin moves the stop one sample later, so that thinning covers
            // the close pair: for xmin = 10, a change of 9 stops at k and one of 7 at k + 1.
            if (std::fabs(xk - next) <= 0.75 * xmin) {
                stop = k + 1;
                xs = next;
            }
            break;
        }
        next = xk;
    }
    // Every step is wider than xmin, so the grid is already coarse enough.
    if (stop == 0)
        return;

    std::vector<double> est(static_cast<std::size_t>(stop - i1 + 1));
    for (int k = i1; k <= stop; ++k)
        est[static_cast<std::size_t>(k - i1)] = estimate(k);
    // Adding 0.8 before truncation rounds up from a fraction of about 0.2: 3.1 steps become 3 and
    // 3.5 become 4. The minimum of 1 keeps the division by n defined.
    const int n = std::max(static_cast<int>(std::fabs(xs - x0) / xmin + 0.8), 1);
    std::vector<int> keep = {i1};
    for (int m = 1; m <= n; ++m) {
        const double target = x0 + (xs - x0) * m / n;
        double best = 1e10;
        int at = 0;
        // Starting after the last kept sample keeps the indices increasing without duplicates.
        // Once stop is taken, later targets find nothing and are skipped.
        for (int k = keep.back() + 1; k <= stop; ++k) {
            const double dx = std::fabs(est[static_cast<std::size_t>(k - i1)] - target);
            if (dx < best) {
                best = dx;
                at = k;
            }
        }
        if (at > 0)
            keep.push_back(at);
    }
    if (keep.back() != stop)
        keep.push_back(stop);
    for (int k = stop + 1; k <= i2; ++k)
        keep.push_back(k);
    int to = i1;
    // The kept indices ascend and the write position never passes the read position, so copying
    // forward loses no sample still to be read.
    for (int k : keep) {
        pt(to) = pt(k);
        tau(1, to) = tau(1, k);
        ++to;
    }
    newLast = to - 1;
}
