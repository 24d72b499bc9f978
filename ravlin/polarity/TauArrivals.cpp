// Arrivals of the selected branches at one distance: roots of x(p) = distance
// in every interval whose distance range holds it, for the three ways
// around the sphere, sorted by travel time.
#include <ravlin/polarity/TauArrivals.h>

#include <ravlin/polarity/TauDepth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDistanceTol = 1e-6;
constexpr double kDuplicateTime = 0.005;
constexpr double kSqrtFloor = 1e-10;
constexpr double kQuadraticTol = 1e-30;

// These accessors take 1-based indices and hide the reversed dimension order; tau(m, k) is
// coefficient m of the interval from knot k to k + 1.
inline doublereal &pt(int k) { return tabc_.pt[k - 1]; }
inline doublereal &tau(int m, int k) { return tabc_.tau[k - 1][m - 1]; }
inline integer &jndx(int jb, int m) { return tabc_.jndx[m - 1][jb - 1]; }

void warnText(const std::string &s) { warn_(s.data(), static_cast<ftnlen>(s.size())); }


// Work arrays of one arrival search.
real workTt[kMaxArrivals], workDtdd[kMaxArrivals], workDtdh[kMaxArrivals], workDddp[kMaxArrivals];
// Names are eight blank-padded characters without a terminator, so they are compared and moved by
// length.
char workNames[kMaxArrivals][8];
integer workIndex[kMaxArrivals];

} // namespace

// Folds the distance into three path lengths, lets findtt_ append the roots of each enabled branch
// to the work arrays, then sorts and merges them into the output. The branch range and tables in
// tabc_ must be set beforehand; otherwise n stays 0.
void trtm_(real &distance, integer &max, integer &n, real *tt, real *dtdd, real *dtdh, real *dddp,
           char (*phaseNames)[8])
{
    n = 0;
    if (tabc_.mbr1 <= 0 || tabc_.mbr2 <= 0)
        return;
    // Also keeps a negative max from reaching findtt_ and a large one from overrunning the work
    // arrays.
    integer limit = std::min<integer>(std::max<integer>(max, 0), kMaxArrivals);
    double x[3];
    // The paths are the short arc, the long arc and the short arc plus a full turn: 200 degrees
    // folds to 160, giving 160, 200 and 520.
    x[0] = std::fmod(std::fabs(static_cast<double>(distance)) * kDegToRad, kTwoPi);
    if (x[0] > kPi)
        x[0] = kTwoPi - x[0];
    x[1] = kTwoPi - x[0];
    x[2] = x[0] + kTwoPi;
    // At zero distance the second and third paths would both be a full turn, so the third is
    // switched off by a value meant to fail the range tests.
    if (std::fabs(x[0]) <= kDistanceTol) {
        x[0] = kDistanceTol;
        x[2] = -10.0;
    }
    // At the antipode the short and long arcs coincide, so only the first is kept.
    if (std::fabs(x[0] - kPi) <= kDistanceTol) {
        x[0] = kPi - kDistanceTol;
        x[1] = -10.0;
    }
    integer found = 0;
    for (integer jb = tabc_.mbr1; jb <= tabc_.mbr2; ++jb)
        if (branchEnabled(jb))
            findtt_(jb, x, limit, found, workTt, workDtdd, workDtdh, workDddp, workNames);
    if (found <= 0)
        return;
    // Arrivals come in branch order; keepArrivals needs them in time order because it looks back
    // only one kept entry.
    if (found > 1)
        r4sort_(found, workTt, workIndex);
    else
        workIndex[0] = 1;
    n = keepArrivals(found, workIndex, workTt, workDtdd, workDtdh, workDddp, workNames, tt, dtdd, dtdh, dddp,
                     phaseNames);
}

// Copies arrivals in index order, dropping one that has the name of the last kept arrival and lies
// within 0.005 s of it. With times 400.000, 400.004 and 400.008 under one name, the second goes
// but the third stays, being compared with the first. Input and output must be separate arrays,
// since index may point back to any entry.
integer keepArrivals(integer n, const integer *index, const real *tt, const real *dtdd, const real *dtdh,
                     const real *dddp, const char (*names)[8], real *ttOut, real *dtddOut, real *dtdhOut,
                     real *dddpOut, char (*namesOut)[8])
{
    integer kept = 0;
    for (integer i = 0; i < n; ++i) {
        const integer k = index[i] - 1;
        if (kept > 0 && std::memcmp(names[k], namesOut[kept - 1], 8) == 0
            && std::fabs(tt[k] - ttOut[kept - 1]) <= kDuplicateTime)
            continue;
        ttOut[kept] = tt[k];
        dtddOut[kept] = dtdd[k];
        dtdhOut[kept] = dtdh[k];
        dddpOut[kept] = dddp[k];
        std::memmove(namesOut[kept], names[k], 8);
        ++kept;
    }
    return kept;
}

// On each interval, with dl = pe - p and s = sqrt(dl), tau is a + b*dl + c*dl^2 + e*dl^1.5, and
// distance is its derivative, b + 2c*dl + 1.5e*s. The search solves this for s, which yields p,
// the time and the derivatives. Results are appended from n on, so calls for several branches
// accumulate.
void findtt_(integer &branch, doublereal *x, integer &max, integer &n, real *tt, real *dtdd, real *dtdh,
             real *dddp, char (*phaseNames)[8])
{
    const int jb = branch;
    const integer type = tabc_.idel[2][jb - 1];
    const int w = std::abs(type) == 2 ? 2 : 1;
    const double hs = type < 0 ? -static_cast<double>(tabc_.hn) : static_cast<double>(tabc_.hn);
    // The sign is flipped at the top of each pass, so this start value makes odd images positive
    // and even ones, the long arc, negative. add captures ds by reference and sees the current
    // sign.
    double ds = (tabc_.idel[0][jb - 1] % 2 != 0) ? -static_cast<double>(tabc_.dn) : static_cast<double>(tabc_.dn);
    const double dpn = -1.0 / static_cast<double>(tabc_.tn);
    const double tn = tabc_.tn;
    const double us = tabc_.us[w - 1];
    const int i1 = jndx(jb, 1), i2 = jndx(jb, 2);
    const double pe = pt(i2);
    const char *code = pcdc_.phcd[jb - 1];

    auto add = [&](double t, double p, double d2, const char *name) -> bool {
        if (n >= max) {
            warnText("More than " + std::to_string(max) + " arrivals found.");
            return false;
        }
        tt[n] = static_cast<real>(t);
        dtdd[n] = static_cast<real>(ds * p);
        // The max keeps the root real when rounding puts p slightly above the source slowness.
        dtdh[n] = static_cast<real>(hs * std::sqrt(std::max(us * us - p * p, 0.0)));
        dddp[n] = static_cast<real>(d2);
        std::memmove(phaseNames[n], name, 8);
        ++n;
        return true;
    };

    for (int image = tabc_.idel[0][jb - 1]; image <= tabc_.idel[1][jb - 1]; ++image) {
        ds = -ds;
        const double xx = x[image - 1];
        if (xx >= tabc_.xbrn[0][jb - 1] && xx <= tabc_.xbrn[1][jb - 1]) {
            for (int j = i1; j < i2; ++j) {
                // Open below and closed above, so a distance that is one interval's upper limit
                // and the next one's lower limit is found once.
                if (xx <= tabc_.xlim[j - 1][0] || xx > tabc_.xlim[j - 1][1])
                    continue;
                const int i = j + 1;
                const double p0 = pe - pt(j), p1 = pe - pt(i);
                // A root may lie this far outside its interval, so rounding at a knot does not
                // lose an arrival.
                const double tol = std::max(3e-6 * (pt(i) - pt(j)), 0.001);
                const double a = tau(1, j), b = tau(2, j), c = tau(3, j), e = tau(4, j);
                double roots[2][2];   // [root][delta, s]
                int nroots = 0;
                if (std::fabs(c) > kQuadraticTol) {
                    // With b = c = e = 1 and xx = 2.25, g is 9 + 40 = 49, s1 is (7 + 3) / -8 =
                    // -1.25 and s2 is -1.25 / -2.5 = 0.5, so the usable dl is 0.25.
                    double g = 9.0 * e * e + 32.0 * c * (xx - b);
                    if (g < 0.0) {
                        char buf[64];
                        std::snprintf(buf, sizeof buf, "Bad sqrt argument:%11.2E.", g);
                        warnText(buf);
                        g = std::fabs(g);
                    }
                    // Giving the square root the sign of e makes both terms add, which avoids
                    // cancellation; the other root follows from the product of the roots.
                    const double s1 = (std::copysign(std::sqrt(g), e) + 3.0 * e) / (-8.0 * c);
                    // The square keeps the sign of s, so a negative s, which is no square root of
                    // dl, normally fails the range test.
                    roots[0][0] = std::copysign(s1 * s1, s1);
                    roots[0][1] = s1;
                    // s1 is zero only when e is zero and xx equals b; both roots are then zero,
                    // and keepArrivals merges the two equal arrivals.
                    const double s2 = s1 != 0.0 ? (b - xx) / (2.0 * c * s1) : 0.0;
                    roots[1][0] = std::copysign(s2 * s2, s2);
                    roots[1][1] = s2;
                    nroots = 2;
                } else if (e != 0.0) {
                    const double s = (xx - b) / (1.5 * e);
                    roots[0][0] = std::copysign(s * s, s);
                    roots[0][1] = s;
                    nroots = 1;
                }
                bool any = false;
                for (int r = 0; r < nroots; ++r) {
                    const double dl = roots[r][0], s = roots[r][1];
                    if (!(dl >= p1 - tol && dl <= p0 + tol))
                        continue;
                    const double ps = pe - dl;
                    // Time is tau plus p times distance, scaled by tn.
                    const double t = tn * (a + (b + c * dl + e * s) * dl + ps * xx);
                    // The floor avoids dividing by zero at the branch end, where s is 0.
                    const double d2 = dpn * (2.0 * c + 0.75 * e / std::max(std::fabs(s), kSqrtFloor));
                    char name[8];
                    std::memmove(name, code, 8);
                    if (ps <= tabc_.xbrn[2][jb - 1]) {
                        for (int m = 0; m < 7; ++m)
                            if (name[m] == 'a' && name[m + 1] == 'b') {
                                name[m] = 'b';
                                name[m + 1] = 'c';
                                // Blanks the rest of the eight characters: in "PKPab" the match is
                                // at m = 3, and positions 5 to 7 are cleared after "bc".
                                std::memset(name + m + 2, ' ', static_cast<std::size_t>(6 - m));
                                break;
                            }
                    }
                    if (!add(t, ps, d2, name))
                        return;
                    any = true;
                }
                if (!any) {
                    char buf[160];
                    std::snprintf(buf, sizeof buf, "Failed to find phase:  %.8s%8.1f%7.4f%7.4f%7.4f%7.4f", code, xx,
                                  nroots > 0 ? roots[0][0] : 0.0, nroots > 0 ? roots[nroots - 1][0] : 0.0, p1, p0);
                    warnText(buf);
                }
            }
        }
        // A diffracted arrival keeps the slowness of the branch's first knot, so tau is fixed and
        // time grows linearly with distance. A lower limit of zero means the branch has none.
        if (tabc_.dbrn[0][jb - 1] > 0.0 && xx >= tabc_.dbrn[0][jb - 1] && xx <= tabc_.dbrn[1][jb - 1]) {
            const int j = i1;
            const double pj = pt(j);
            const double dl = pt(i2) - pj;
            const double s = std::sqrt(std::fabs(dl));
            const double a = tau(1, j), b = tau(2, j), c = tau(3, j), e = tau(4, j);
            const double t = tn * (a + (b + c * dl + e * s) * dl + pj * xx);
            const double d2 = dpn * (2.0 * c + 0.75 * e / std::max(s, kSqrtFloor));
            char name[8];
            std::memset(name, ' ', 8);
            int len = 0;
            while (len < 8 && code[len] != ' ')
                ++len;
            std::string diff = std::string(code, static_cast<std::size_t>(len)) + "diff";
            // Cut to eight characters: "P" becomes "Pdiff", while "PKPab" becomes "PKPabdif".
            std::memcpy(name, diff.data(), std::min<std::size_t>(8, diff.size()));
            if (!add(t, pj, d2, name))
                return;
        }
    }
}

// Sorts 1-based positions into index and leaves keys untouched. Quicksort splits long segments and
// insertion finishes those of up to 11; equal keys may change their order.
void r4sort_(integer &n, const real *keys, integer *index)
{
    if (n <= 0)
        return;
    for (integer i = 0; i < n; ++i)
        index[i] = i + 1;
    if (n == 1)
        return;
    auto key = [&](integer pos) { return keys[index[pos - 1] - 1]; };
    auto swap = [&](integer a, integer b) { std::swap(index[a - 1], index[b - 1]); };
    // Going on with the smaller part at least halves the segment per level, so ten levels are
    // ample; if they fill up, insertion sort takes the segment whatever its length.
    integer lower[10], upper[10];
    int depth = 0;
    // The split fraction moves between about 0.37 and 0.63, so regular input does not keep meeting
    // the same split point.
    double r = 0.375;
    integer i = 1, j = n;
    for (;;) {
        if (j - i + 1 > 11 && depth < 10) {
            // Partition around the median of the first, last and split elements.
            if (r <= 0.58984375)
                r += 0.0390625;
            else
                r -= 0.21875;
            const integer ij = i + static_cast<integer>((j - i) * r);
            if (key(i) > key(ij))
                swap(i, ij);
            if (key(j) < key(ij)) {
                swap(j, ij);
                if (key(i) > key(ij))
                    swap(i, ij);
            }
            // The ends now bracket t, so they stop both scans and no bounds check is needed.
            const real t = key(ij);
            integer k = i, l = j;
            for (;;) {
                do
                    --l;
                while (key(l) > t);
                do
                    ++k;
                while (key(k) < t);
                if (k > l)
                    break;
                swap(k, l);
            }
            // The larger part waits on the stack; the smaller goes on.
            if (l - i > j - k) {
                lower[depth] = i;
                upper[depth] = l;
                i = k;
            } else {
                lower[depth] = k;
                upper[depth] = j;
                j = l;
            }
            ++depth;
            continue;
        }
        // Straight insertion of a short segment.
        for (integer m = i + 1; m <= j; ++m) {
            const integer v = index[m - 1];
            const real t = keys[v - 1];
            integer q = m - 1;
            // The bound comes first; otherwise the key test would read before the segment.
            while (q >= i && keys[index[q - 1] - 1] > t) {
                index[q] = index[q - 1];
                --q;
            }
            index[q] = v;
        }
        if (depth == 0)
            return;
        --depth;
        i = lower[depth];
        j = upper[depth];
    }
}

// Evaluates distance in degrees and time for a given slowness on the first enabled P or S branch
// that starts at zero distance. Returns 1, or -1 with x and t zero; names longer than one letter,
// such as "Pn", are refused.
integer iupcor_(const char *phase, real &dtdd, real &x, real &t, ftnlen phaseLength)
{
    static real depthSeen = -2.0f;
    static int branchFound[2] = {0, 0};
    static const char *codes[2][4] = {{"Pg", "Pb", "Pn", "P"}, {"Sg", "Sb", "Sn", "S"}};
    x = 0.0f;
    t = 0.0f;
    const char c = phaseLength > 0 ? phase[0] : ' ';
    int w = 0;
    if (c == 'P' || c == 'p')
        w = 1;
    else if (c == 'S' || c == 's')
        w = 2;
    if (w == 0 || (phaseLength > 1 && phase[1] != ' '))
        return -1;
    if (depthSeen != brkc_.odep) {
        depthSeen = brkc_.odep;
        branchFound[0] = branchFound[1] = 0;
    }
    // 0 means not searched and -1 searched without success. The result is kept until brkc_.odep
    // changes, even if other branches are enabled meanwhile.
    int &jb = branchFound[w - 1];
    if (jb == 0) {
        jb = -1;
        for (int b = std::max<int>(tabc_.mbr1, 1); b <= tabc_.mbr2; ++b) {
            if (!branchEnabled(b) || tabc_.xbrn[0][b - 1] > 0.0)
                continue;
            std::string code(pcdc_.phcd[b - 1], 8);
            code.erase(code.find_last_not_of(' ') + 1);
            if (std::find(codes[w - 1], codes[w - 1] + 4, code) != codes[w - 1] + 4) {
                jb = b;
                break;
            }
        }
    }
    if (jb <= 0)
        return -1;
    // Undoes the scaling by dn in findtt_; the sign, which only tells the direction, is dropped.
    const double p = std::fabs(static_cast<double>(dtdd)) / tabc_.dn;
    const int i1 = jndx(jb, 1), i2 = jndx(jb, 2);
    if (p < pt(i1) || p > pt(i2))
        return -1;
    int j = i1;
    // Stops at the last interval at the latest, so j + 1 never passes i2.
    while (j < i2 - 1 && p > pt(j + 1))
        ++j;
    const double pe = pt(i2);
    const double dl = pe - p;
    const double s = std::sqrt(std::fabs(dl));
    const double a = tau(1, j), b = tau(2, j), c2 = tau(3, j), e = tau(4, j);
    // The same expansion as in findtt_, but evaluated directly since p is known: b = c2 = e = 1
    // and dl = 0.25 give 2.25.
    const double xx = b + 2.0 * c2 * dl + 1.5 * e * s;
    const double tt = static_cast<double>(tabc_.tn) * (a + (b + c2 * dl + e * s) * dl + p * xx);
    x = static_cast<real>(xx * 57.295779);
    t = static_cast<real>(tt);
    return 1;
}
