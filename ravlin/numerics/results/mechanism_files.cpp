// Mechanism files for the plot scripts: "equimech" (equivalent solutions of
// the amplitude inversion), the best solution and the n best distinct
// solutions of the polarity and phase inversions.
#include "result_parts.h"

#include <algorithm>
#include <cmath>
#include <string>

using f2cio::ftnlen;
using f2cio::integer;
using f2cio::real;
using f2cio::text;

namespace {

constexpr real kSqrt2 = 1.4142135f;
constexpr integer kFileUnit = 1;

using resultgraphics::wholeDegrees;
using resultgraphics::wholeDegreesSlip;

struct Planes {
    integer strike1, dip1, slip1, strike2, dip2, slip2;
};

// Works on copies because ns_angle__ takes non-const pointers. The angles come back in degrees and
// are rounded here, slip with its own rule because it can be negative.
Planes planesOf(const real *w1, const real *w2)
{
    real a[3] = {w1[0], w1[1], w1[2]};
    real b[3] = {w2[0], w2[1], w2[2]};
    real s1, d1, l1, s2, d2, l2;
    ns_angle__(a, b, &s1, &d1, &l1, &s2, &d2, &l2);
    return Planes{wholeDegrees(s1), wholeDegrees(d1), wholeDegreesSlip(l1),
                  wholeDegrees(s2), wholeDegrees(d2), wholeDegreesSlip(l2)};
}

// Format items of the plane text "P1: ss\312,dd\312, lll\312, P2:...".
#define PLANE_FORMAT "a,i3,a,i2,a,i4,a,a,i3,a,i2,a,i4,a"
void planeText(f2cio::Statement &st, const Planes &p)
{
    st << text("P1:") << p.strike1 << text("\\312,") << p.dip1 << text("\\312,") << p.slip1 << text("\\312,")
       << text(" P2:") << p.strike2 << text("\\312,") << p.dip2 << text("\\312,") << p.slip2 << text("\\312");
}

bool openFile(integer unit, const char *name, ftnlen len)
{
    return f2cio::open(unit, f2cio::fromFixed(name, len), f2cio::Status::Replace) == 0;
}

// The leading t marks a text line for the plot script, and the title is padded to 70 characters.
void titleLine(integer unit, const std::string &title)
{
    const std::string field = f2cio::toFixedString(title, 70);
    f2cio::WriteFmt(unit, "(a,a)") << text("t") << text(field);
}

void residualLine(integer unit, real res, real moment)
{
    const std::string r = resultgraphics::fixedField(res, 5, 3);
    f2cio::WriteFmt(unit, "(a,a,1x,a,e7.2,a)") << text("tResidual=") << text(r) << text(" Mo=") << moment
                                              << text("N\\264m");
}

// Signed vectors of solution (node j, column c), j 0-based.
struct Vectors {
    const real *n1, *n2, *n3, *u1, *u2, *u3;
};

// Columns 3 and 4 reverse u, and columns 2 and 4 turn both vectors half a turn about the vertical,
// which flips the two horizontal components. Column 4 thus gives w1 = (n1, -n2, -n3) and w2 =
// (-u1, u2, u3).
void variantVectors(const Vectors &v, integer j, integer c, real w1[3], real w2[3])
{
    const real r3 = (c == 2 || c == 4) ? -1.0f : 1.0f;
    const real r2 = c >= 3 ? -1.0f : 1.0f;
    w1[0] = v.n1[j];
    w1[1] = r3 * v.n2[j];
    w1[2] = r3 * v.n3[j];
    w2[0] = r2 * v.u1[j];
    w2[1] = r3 * r2 * v.u2[j];
    w2[2] = r3 * r2 * v.u3[j];
}

// Tension (r2 = r2T) or compression (r2 = -r2T) axis, both hemispheres.
void variantAxis(const Vectors &v, integer j, integer c, bool tension, real h[3])
{
    const real r3 = (c == 2 || c == 4) ? -1.0f : 1.0f;
    real r2 = c >= 3 ? -1.0f : 1.0f;
    if (!tension)
        r2 = -r2;
    // The result is ordered east, north, up, while the inputs are vertical (down), north, east;
    // hence the swapped indices and the minus on the last component. Division by sqrt 2 makes the
    // sum or difference of two perpendicular unit vectors a unit vector again.
    h[0] = r3 * (v.n3[j] + r2 * v.u3[j]) / kSqrt2;
    h[1] = r3 * (v.n2[j] + r2 * v.u2[j]) / kSqrt2;
    h[2] = -(v.n1[j] + r2 * v.u1[j]) / kSqrt2;
}

// The absolute value makes an axis and its opposite equal, which is needed because variantAxis
// does not fold its result into one hemisphere.
real absDot(const real *a, const real *b) { return std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]); }

// Distinct solutions taken by the scan.
struct BestStore {
    // Also the leading dimension of w1 and w2: component i of solution k sits at i * kMax + k, the
    // layout n_mech__ reads.
    static constexpr integer kMax = resultgraphics::kMaxBestSolutions;
    real moment[kMax];
    real residual[kMax];
    real w1[3 * kMax];  // column layout, leading dimension kMax
    real w2[3 * kMax];
    real t[kMax][3];
    real p[kMax][3];
    integer count = 0;
};

BestStore best;

} // namespace

// Writes one mechanism from two vectors given as plain triples. A file that cannot be opened is
// skipped without a report.
void bestsolu_(real *w1, real *w2, real *res, real *moment, integer *unit, char *name, char *title,
               ftnlen name_len, ftnlen title_len)
{
    if (!openFile(*unit, name, name_len))
        return;
    const Planes p = planesOf(w1, w2);
    titleLine(*unit, f2cio::fromFixed(title, title_len));
    residualLine(*unit, *res, *moment);
    {
        f2cio::WriteFmt st(*unit, "(a," PLANE_FORMAT ")");
        st << text("t");
        planeText(st, p);
    }
    // The symbol is drawn from the first plane's angles; the second plane appears in the text line
    // alone.
    f2cio::WriteFmt(*unit, "(a,a,3i5,a)")
        << text("4.2") << text(" 7.5 0") << p.strike1 << p.dip1 << p.slip1 << text(" 4 0 0");
    f2cio::close(*unit);
}

// Writes the given solution and its mirror image side by side, for the case where the sign of the
// slip is settled.
void equisol_(real *w1, real *w2, real *res, real *moment, integer *unit, char *name, ftnlen name_len)
{
    if (!openFile(*unit, name, name_len))
        return;
    titleLine(*unit, "The best solutions for the SW amplitude spectra inversion");
    residualLine(*unit, *res, *moment);
    const real xs[2] = {2.7f, 5.7f};
    for (int i = 0; i < 2; ++i) {
        // Turning both vectors half a turn about the vertical gives the second solution.
        const real q = i == 0 ? 1.0f : -1.0f;
        const real a[3] = {w1[0], q * w1[1], q * w1[2]};
        const real b[3] = {w2[0], q * w2[1], q * w2[2]};
        const Planes p = planesOf(a, b);
        f2cio::WriteFmt st(*unit, "(f3.1,a,3i5,a," PLANE_FORMAT ")");
        st << xs[i] << text(" 8.5 0") << p.strike1 << p.dip1 << p.slip1 << text(" 3 0 0 ");
        planeText(st, p);
    }
    f2cio::close(*unit);
}

// Writes four equivalent solutions in two rows: qs mirrors both vectors about the vertical and ps
// reverses the slip vector, which exchanges tension and compression.
void solgr04_(real *w1, real *w2, real *res, real *moment, integer *unit, char *name, ftnlen name_len)
{
    if (!openFile(*unit, name, name_len))
        return;
    titleLine(*unit, "The best solutions for the SW amplitude spectra inversion");
    residualLine(*unit, *res, *moment);
    const real xs[4] = {2.7f, 5.7f, 2.7f, 5.7f};
    const real ys[4] = {8.5f, 8.5f, 6.5f, 6.5f};
    const real qs[4] = {1.0f, 1.0f, -1.0f, -1.0f};
    const real ps[4] = {1.0f, -1.0f, 1.0f, -1.0f};
    for (int i = 0; i < 4; ++i) {
        const real q = qs[i], pp = ps[i];
        const real a[3] = {w1[0], q * w1[1], q * w1[2]};
        const real b[3] = {pp * w2[0], q * pp * w2[1], q * pp * w2[2]};
        const Planes p = planesOf(a, b);
        f2cio::WriteFmt st(*unit, "(2f4.1,a,3i5,a," PLANE_FORMAT ")");
        st << xs[i] << ys[i] << text(" 0") << p.strike1 << p.dip1 << p.slip1 << text(" 3 0 0 ");
        planeText(st, p);
    }
    f2cio::close(*unit);
}

// Writes solutions 1 to n in the order of the list, eight to a page in two columns and four rows.
// The vectors are read column by column with leading dimension ld.
void n_mech__(real *w1, real *w2, real *moments, real *residuals, integer *ld, integer *n, integer *unit,
              char *name, char *title, ftnlen name_len, ftnlen title_len)
{
    if (!openFile(*unit, name, name_len))
        return;
    titleLine(*unit, f2cio::fromFixed(title, title_len));
    const real xs[8] = {2.7f, 5.7f, 2.7f, 5.7f, 2.7f, 5.7f, 2.7f, 5.7f};
    const real ys[8] = {8.5f, 8.5f, 6.5f, 6.5f, 4.5f, 4.5f, 2.5f, 2.5f};
    const integer l = *ld;
    for (integer s = 1; s <= *n; ++s) {
        const integer i = s - 1;
        const real a[3] = {w1[i], w1[l + i], w1[2 * l + i]};
        const real b[3] = {w2[i], w2[l + i], w2[2 * l + i]};
        const Planes p = planesOf(a, b);
        // Position on the page, 1 to 8. The small subtraction keeps multiples of 8 on the old
        // page: s = 8 gives 8 - 8 * 0 = 8 and s = 9 gives 9 - 8 * 1 = 1. Without it s = 8 would
        // give place 0 and an index of -1.
        const integer place = s - 8 * static_cast<integer>(static_cast<real>(s) / 8.0f - 1e-5f);
        const std::string r = resultgraphics::fixedField(residuals[i], 5, 3);
        f2cio::WriteFmt(*unit, "(f3.1,1x,f3.1,a,3i5,a,i3,a,a,a,1x,a,e7.2,a,i3,a,i2,a,i4,a)")
            << xs[place - 1] << ys[place - 1] << text(" 0") << p.strike1 << p.dip1 << p.slip1
            << text(" 3 0 0") << s << text(".") << text(" @~e@%%=") << text(r) << text(" Mo=")
            << moments[i] << text("N\\264m P1:") << p.strike1 << text("\\312,") << p.dip1 << text("\\312,")
            << p.slip1 << text("\\312");
    }
    f2cio::close(*unit);
}

void ball1_(real *am0, real *au1z, real *au1x, real *au1y, real *au2z, real *au2x, real *au2y, real *angmin,
            real *ang_min, integer *node, integer *col, real *resmin, integer *nnode, char *name,
            integer *PT_axes, ftnlen name_len)
{
    (void)angmin;
    // The name is set before the list is tested, so the caller gets it even when there is no
    // solution and no file.
    f2cio::toFixed("equimech", name, name_len);
    if (node[0] <= 0)
        return;
    const integer j = node[0] - 1;
    const integer c = col[0];
    // Column 1 is the positive sign and column 2 the negative one, which reverses u.
    const real r2 = c == 1 ? 1.0f : -1.0f;
    real w1[3] = {au1z[j], au1x[j], au1y[j]};
    real w2[3] = {r2 * au2z[j], r2 * au2x[j], r2 * au2y[j]};
    real res = *resmin;
    real moment = am0[(c - 1) * *nnode + j];
    integer unit = kFileUnit;
    // Two solutions are shown when tension and compression are told apart, otherwise the four that
    // include the reversed slip.
    if (*ang_min >= 1e-6f || *PT_axes != 0)
        equisol_(w1, w2, &res, &moment, &unit, name, name_len);
    else
        solgr04_(w1, w2, &res, &moment, &unit, name, name_len);
}

namespace resultgraphics {

// Truncation after adding one half rounds correctly for angles of 0 or more: 44.5 gives 45.
integer wholeDegrees(real angle) { return static_cast<integer>(angle + 0.5f); }

// The half is added away from zero because the cast truncates towards it: -90.4 becomes -90.9 and
// then -90, where adding 0.5 would give -89.
integer wholeDegreesSlip(real slip) { return static_cast<integer>(slip >= 0.0f ? slip + 0.5f : slip - 0.5f); }

// Takes the first list entry as the best solution and writes it alone, then walks down the list
// keeping entries whose stress axes differ from those already kept, and writes them all. The list
// must be ordered from best to worst for the results to deserve their titles.
void bestMechanisms(integer variant, real *am0, real *eps, real *au1z, real *au1x, real *au1y, real *au2z,
                    real *au2x, real *au2y, real angmin, integer *node, integer *col, integer nsolu,
                    integer scanBound, integer nnode, integer nvar4, char *name1, char *namen,
                    ftnlen name1_len, ftnlen namen_len)
{
    const bool phases = variant == 2;
    f2cio::toFixed(phases ? "1_ph_mec" : "1_p_mec", name1, name1_len);
    f2cio::toFixed(phases ? "n_ph_mec" : "n_p_mec", namen, namen_len);
    std::string title1 = phases ? "The best solution from SW amplitudes - phases inversion"
                                : "The best solution from SW amplitudes - P polarities inversion";
    std::string titlen = phases ? "Best solutions from SW amplitudes - phases inversion"
                                : "Best solutions from SW amplitudes - P polarities inversion";
    // Padding to 70 matters because the writers below are told a title length of 70.
    title1 = f2cio::toFixedString(title1, 70);
    titlen = f2cio::toFixedString(titlen, 70);
    if (nvar4 < 1 || node[0] <= 0)
        return;

    const Vectors v{au1z, au1x, au1y, au2z, au2x, au2y};
    // Cosine of half the grid step: with angmin 15 the limit is 7.5 degrees, about 0.9914. A
    // larger cosine means a smaller angle.
    const real cosmax = std::cos(angmin * 0.5f * 6.283184f / 360.0f);
    const integer ld = BestStore::kMax;

    // Appends list entry pos to the store without testing for room, so the caller must do that
    // first. Moment and residual come from the same node and column as the vectors.
    auto take = [&](integer pos) {
        const integer j = node[pos] - 1;
        const integer c = col[pos];
        const integer k = best.count;
        real w1[3], w2[3];
        variantVectors(v, j, c, w1, w2);
        for (int i = 0; i < 3; ++i) {
            best.w1[i * ld + k] = w1[i];
            best.w2[i * ld + k] = w2[i];
        }
        best.moment[k] = am0[(c - 1) * nnode + j];
        best.residual[k] = eps[(c - 1) * nnode + j];
        variantAxis(v, j, c, true, best.t[k]);
        variantAxis(v, j, c, false, best.p[k]);
        ++best.count;
    };

    best.count = 0;
    take(0);
    {
        // Gathers the first solution from the column layout into the triples that bestsolu_
        // expects.
        real w1[3] = {best.w1[0], best.w1[ld], best.w1[2 * ld]};
        real w2[3] = {best.w2[0], best.w2[ld], best.w2[2 * ld]};
        integer unit = kFileUnit;
        bestsolu_(w1, w2, &best.residual[0], &best.moment[0], &unit, name1, &title1[0], name1_len, 70);
    }

    // A list shorter than nvar4 ends with node 0, a full one has no end mark; both conditions are
    // needed.
    for (integer pos = 1; pos < nvar4 && node[pos] > 0; ++pos) {
        const integer j = node[pos] - 1;
        const integer c = col[pos];
        real t[3], p[3];
        variantAxis(v, j, c, true, t);
        variantAxis(v, j, c, false, p);
        bool same = false;
        // Both axes must lie within the cone of the same kept solution. Agreement in tension with
        // one and in compression with another does not make a duplicate.
        for (integer i = 0; i < best.count && !same; ++i)
            same = absDot(best.t[i], t) > cosmax && absDot(best.p[i], p) > cosmax;
        if (same)
            continue;
        // The store holds at most kMax solutions, also when none are wanted.
        if (best.count == nsolu || best.count == BestStore::kMax)
            break;
        take(pos);
        // Tested after an entry is taken, with pos counted from 0: a bound of 5 stops the scan
        // once the entry at pos 4 is kept. Duplicates skip this test, so the scan can pass the
        // bound until the next distinct entry.
        if (pos + 1 >= scanBound)
            break;
    }

    integer unit = kFileUnit;
    integer count = best.count;
    integer ldv = ld;
    n_mech__(best.w1, best.w2, best.moment, best.residual, &ldv, &count, &unit, namen, &titlen[0], namen_len,
             70);
}

} // namespace resultgraphics
