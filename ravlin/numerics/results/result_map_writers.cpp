// Residual maps of the principal stress axes: one point per axis of every
// distinct solution within the residual range, on the lower half of the
// focal sphere.
#include "result_parts.h"
#include <ravlin/numerics/green.h>

#include <algorithm>
#include <cmath>
#include <string>

using f2cio::ftnlen;
using f2cio::integer;
using f2cio::real;

namespace {

constexpr real kPi = 3.141593f;
constexpr real kSqrt2 = 1.4142135f;
constexpr integer kMapUnit = 1;
// Same unit number as the maps, so a map must be closed before the palette is written.
constexpr integer kPaletteUnit = 1;

// Points into the caller's arrays and owns nothing.
struct NodeVectors {
    const real *n1, *n2, *n3;  // n: vertical, north, east
    const real *u1, *u2, *u3;  // u
};

// Principal axis of node j (0-based) with the signs r2 and r3, on the lower
// half of the focal sphere.
void lowerAxis(const NodeVectors &v, integer j, real r2, real r3, real h[3])
{
    // The order is east, north, up. r2 picks the sum or the difference of n and u, and r3 = -1
    // turns the axis half a turn about the vertical.
    h[0] = r3 * (v.n3[j] + r2 * v.u3[j]) / kSqrt2;
    h[1] = r3 * (v.n2[j] + r2 * v.u2[j]) / kSqrt2;
    h[2] = -(v.n1[j] + r2 * v.u1[j]) / kSqrt2;
    // An axis has no direction, so an upward one is replaced by its opposite. One that is exactly
    // horizontal stays as it is and may lie on either side of the rim.
    if (h[2] > 0.0f) {
        h[0] = -h[0];
        h[1] = -h[1];
        h[2] = -h[2];
    }
}

real dot(const real *a, const real *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Half the grid step is the radius within which two axes count as one; a step of 10 degrees gives
// a cone of 5.
real coneCosine(real angmin) { return std::cos(angmin * 0.5f * 6.283184f / 360.0f); }

// Axes already written to the current map.  A map receives at most 3456
// axes (two for each of 1728 amplitude solutions, one for each of 3456
// polarity or phase solutions), so the list never runs full; room() keeps
// it from being written past all the same.
struct KeptAxes {
    static constexpr integer kCapacity = resultgraphics::kCandidates;
    real axis[kCapacity][3];
    integer count = 0;

    void reset() { count = 0; }
    bool room(integer k) const { return count + k <= kCapacity; }
    void add(const real h[3])
    {
        std::copy(h, h + 3, axis[count]);
        ++count;
    }
    // Largest scalar product (signed or as lines) with a kept axis.
    bool near(const real h[3], real cosmax, bool asLines) const
    {
        // Stops at the first kept axis inside the cone. With asLines false, two nearly opposite
        // axes close to the horizontal stay separate points at opposite sides of the rim; with
        // asLines true they count as one.
        for (integer i = 0; i < count; ++i) {
            const real d = dot(axis[i], h);
            if ((asLines ? std::fabs(d) : d) > cosmax)
                return true;
        }
        return false;
    }
};

KeptAxes kept;

void writePoint(const real h[3], real residual)
{
    real alat, alon, value;
    // gmt_inp__ returns the complement of what it gets, so the complement goes in and the residual
    // itself comes out: 0.3 goes in as 0.7 and is written as 0.3.
    real oneMinus = 1.0f - residual;
    real hv[3] = {h[0], h[1], h[2]};
    gmt_inp__(hv, &alat, &alon, &oneMinus, &value);
    f2cio::WriteList(kMapUnit) << alat << alon << value;
}

void writeText(const std::string &line)
{
    f2cio::WriteFmt(kMapUnit, "(a)") << f2cio::text(line);
}

void writeTensionTitles(const char *title, real resmin, bool axisLine)
{
    const std::string field = f2cio::toFixedString(title, 70);
    writeText(field);
    writeText("tMinimal residual " + resultgraphics::fixedField(resmin, 5, 3));
    if (axisLine)
        writeText("tMain tension axis");
}

// Starts from 1, so the result is at most 1 even if every residual is larger.
real smallestResidual(const real *eps, integer nnode, integer ncol)
{
    real m = 1.0f;
    for (integer c = 0; c < ncol; ++c)
        for (integer j = 0; j < nnode; ++j)
            if (eps[c * nnode + j] < m)
                m = eps[c * nnode + j];
    return m;
}

// A completely filled list gets no end mark, so readers must also stop at the capacity.
void endList(integer *node, integer count, integer capacity)
{
    if (count < capacity)
        node[count] = 0;
}

} // namespace

void gmt_inp__(real *h, real *alat, real *alon, real *res, real *value)
{
    // Keeps rounding from pushing the argument outside the range of asin; an axis pointing
    // straight down still comes out close to -90 degrees.
    const real z = std::min(std::max(h[2], -0.999999f), 0.999999f);
    *alat = std::asin(z) * 180.0f / kPi;
    const real r = std::sqrt(h[0] * h[0] + h[1] * h[1]);
    real lambda = 0.0f;
    // A practically vertical axis has no azimuth, and dividing by r would fail, so lambda stays 0
    // and the longitude becomes 90.
    if (r >= 1e-6f)
        arctan_(h[1] / r, h[0] / r, lambda);
    // Moves the zero direction by a quarter turn and, with the minus below, reverses the sense:
    // lambda 0 gives longitude 90 and pi / 2 gives 0. A value of 1.75 pi becomes 1.25 pi, is
    // wrapped to -0.75 pi and gives 135.
    lambda -= kPi / 2.0f;
    if (lambda > kPi)
        lambda -= 2.0f * kPi;
    *alon = -lambda * 180.0f / kPi;
    *value = 1.0f - *res;
}

namespace resultgraphics {

// Lists the solutions within range of the smallest residual, then draws one or two maps from that
// list and writes the palette. node, col and resmin remain for ball1_. The file names are set even
// when no solution is found.
void amplitudeMaps(real *eps, real *au1z, real *au1x, real *au1y, real *au2z, real *au2x, real *au2y,
                   real angmin, real ang_min, real range, integer colour, integer *node, integer *col,
                   real &resmin, integer nnode, integer nvar4, char *cptname, char *tename, char *coname,
                   integer &nmaps, integer PT_axes, ftnlen cpt_len, ftnlen te_len, ftnlen co_len)
{
    const NodeVectors v{au1z, au1x, au1y, au2z, au2x, au2y};
    f2cio::toFixed("am__ax.cpt", cptname, cpt_len);
    f2cio::toFixed("am__te.map", tename, te_len);
    f2cio::toFixed("am__co.map", coname, co_len);

    const real cosmax = coneCosine(angmin);
    resmin = smallestResidual(eps, nnode, 2);
    real limit = resmin + range;
    integer count = 0;
    asort2_(eps, node, col, &nnode, &limit, &count, &nnode);
    endList(node, count, nvar4);
    // Stays 0 for an empty list, which the caller takes as no solution.
    nmaps = 0;
    if (count == 0)
        return;

    // With a single map, column 1 contributes n + u and column 2 n - u, so both kinds of axes
    // share it. With two maps, tension and compression are separated.
    nmaps = (ang_min > 1e-6f || PT_axes != 0) ? 2 : 1;
    for (integer map = 0; map < nmaps; ++map) {
        const bool tension = map == 0;
        const std::string file = f2cio::fromFixed(tension ? tename : coname, tension ? te_len : co_len);
        if (f2cio::open(kMapUnit, file, f2cio::Status::Replace) != 0)
            continue;
        if (tension)
            writeTensionTitles(nmaps == 2 ? "tSW amplitude spectra residual maps for main stress axes"
                                          : "tSW amplitude spectra residual map for main stress axes",
                               resmin, nmaps == 2);
        else
            writeText("tMain compression axis");

        // Each map starts with an empty list, since a tension axis must not suppress a compression
        // axis.
        kept.reset();
        for (integer i = 0; i < count; ++i) {
            const integer j = node[i] - 1;
            const integer c = col[i];
            real r2 = c == 1 ? 1.0f : -1.0f;
            // Reversing u turns the tension axis of a solution into its compression axis.
            if (!tension)
                r2 = -r2;
            real p1[3], p2[3];
            lowerAxis(v, j, r2, 1.0f, p1);
            // Testing p1 is enough: p2 is its mirror image about the vertical, and both images of
            // each earlier solution are in the list. If p1 is near one of them, p2 is near the
            // other.
            if (i > 0 && kept.near(p1, cosmax, false))
                continue;
            if (!kept.room(2))
                continue;
            lowerAxis(v, j, r2, -1.0f, p2);
            const real residual = eps[(c - 1) * nnode + j];
            writePoint(p1, residual);
            writePoint(p2, residual);
            kept.add(p1);
            kept.add(p2);
        }
        f2cio::close(kMapUnit);
    }

    integer unit = kPaletteUnit;
    cpt_(cptname, &unit, &resmin, &range, &colour, cpt_len);
}

// Same course as amplitudeMaps, but with four columns per node and always a tension and a
// compression map. Mirrored solutions have columns of their own here, so each list entry gives one
// point. nsol returns the larger point count, or 0 for an empty list.
void variantMaps(integer variant, real *eps, real *au1z, real *au1x, real *au1y, real *au2z, real *au2x,
                 real *au2y, real angmin, real range, integer colour, integer *node, integer *col, integer &nsol,
                 integer nnode, integer nvar4, char *cptname, char *tename, char *coname, ftnlen cpt_len,
                 ftnlen te_len, ftnlen co_len)
{
    const bool phases = variant == 2;
    const NodeVectors v{au1z, au1x, au1y, au2z, au2x, au2y};
    f2cio::toFixed(phases ? "am_ph_ax.cpt" : "am_po_ax.cpt", cptname, cpt_len);
    f2cio::toFixed(phases ? "am_ph_te.map" : "am_po_te.map", tename, te_len);
    f2cio::toFixed(phases ? "am_ph_co.map" : "am_po_co.map", coname, co_len);
    const char *title = phases ? "tSW amplitude-phase residual maps for main stress axes"
                               : "tSW amplitudes - P polarities residual maps for main stress axes";

    const real cosmax = coneCosine(angmin);
    real resmin = smallestResidual(eps, nnode, 4);
    real limit = resmin + range;
    integer count = 0;
    asort1_(eps, node, col, &nnode, &limit, &count, &nnode);
    endList(node, count, nvar4);
    nsol = 0;
    if (count == 0)
        return;

    integer points[2] = {0, 0};
    for (integer map = 0; map < 2; ++map) {
        const bool tension = map == 0;
        const std::string file = f2cio::fromFixed(tension ? tename : coname, tension ? te_len : co_len);
        if (f2cio::open(kMapUnit, file, f2cio::Status::Replace) != 0)
            continue;
        if (tension)
            writeTensionTitles(title, resmin, true);
        else
            writeText("tMain compression axis");

        kept.reset();
        for (integer i = 0; i < count; ++i) {
            const integer j = node[i] - 1;
            const integer c = col[i];
            // Columns 1 and 2 carry the positive sign, 3 and 4 the negative one.
            real r2 = c <= 2 ? 1.0f : -1.0f;
            if (!tension)
                r2 = -r2;
            const real r3 = (c == 2 || c == 4) ? -1.0f : 1.0f;
            real h[3];
            lowerAxis(v, j, r2, r3, h);
            // Axes are compared as lines, so two points on opposite sides of the rim merge into
            // one.
            if (i > 0 && kept.near(h, cosmax, true))
                continue;
            if (!kept.room(1))
                continue;
            writePoint(h, eps[(c - 1) * nnode + j]);
            kept.add(h);
        }
        // Counts the points after merging, so it can be well below the number of list entries.
        points[map] = kept.count;
        f2cio::close(kMapUnit);
    }
    // With 7 tension and 9 compression points nsol is 9. The lower limit of 1 keeps 0 reserved for
    // an empty list, even if neither map file could be opened.
    nsol = std::max(std::max(points[0], points[1]), integer{1});

    integer unit = kPaletteUnit;
    cpt_(cptname, &unit, &resmin, &range, &colour, cpt_len);
}

} // namespace resultgraphics
