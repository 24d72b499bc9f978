/*
 * Builds double couples as pairs of down-north-east vectors, stores them with residuals and
 * moments in a map input record, writes that record to disk, and reads line and point files back
 * for checking. Mechanisms come from angles or from axes and may be rotated before setNode stores
 * them; setSolution then overrides single table entries of a blank record. File names are
 * relative, so writing and reading must happen in the same current directory. runGmtgraph wraps
 * the Fortran-style call and turns its fixed-width buffers into strings.
 */
#include "MapFixture.h"

#include "TestSupport.h"
#include "result_parts.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mapfix {

namespace {
const double kDeg = M_PI / 180.0;
}

DoubleCouple akiRichards(double strike, double dip, double rake)
{
    const double f = strike * kDeg, d = dip * kDeg, l = rake * kDeg;
    // Aki-Richards: x north, y east, z down.
    const double nN = -std::sin(d) * std::sin(f), nE = std::sin(d) * std::cos(f), nD = -std::cos(d);
    const double uN = std::cos(l) * std::cos(f) + std::cos(d) * std::sin(l) * std::sin(f);
    const double uE = std::cos(l) * std::sin(f) - std::cos(d) * std::sin(l) * std::cos(f);
    const double uD = -std::sin(l) * std::sin(d);
    // Reorders north, east, down into the record's down, north, east. For 0/45/0 this gives n =
    // (-0.707, 0, 0.707) and u = (0, 1, 0).
    return DoubleCouple{{nD, nN, nE}, {uD, uN, uE}};
}

DoubleCouple fromAxes(const std::array<double, 3> &t, const std::array<double, 3> &p)
{
    DoubleCouple dc;
    for (int i = 0; i < 3; ++i) {
        dc.n[i] = (t[i] + p[i]) / std::sqrt(2.0);
        dc.u[i] = (t[i] - p[i]) / std::sqrt(2.0);
    }
    return dc;
}

// The axis must have unit length, since nothing here normalises it. A positive angle about down
// (1, 0, 0) turns north towards east: 90 degrees takes (0, 1, 0) to (0, 0, 1).
static std::array<double, 3> rotate(const std::array<double, 3> &v, const std::array<double, 3> &a, double angle)
{
    // Rodrigues' formula.
    const double c = std::cos(angle * kDeg), s = std::sin(angle * kDeg);
    const double ad = a[0] * v[0] + a[1] * v[1] + a[2] * v[2];
    const std::array<double, 3> cr = {a[1] * v[2] - a[2] * v[1], a[2] * v[0] - a[0] * v[2], a[0] * v[1] - a[1] * v[0]};
    std::array<double, 3> r;
    for (int i = 0; i < 3; ++i)
        r[i] = v[i] * c + cr[i] * s + a[i] * ad * (1 - c);
    return r;
}

DoubleCouple rotated(const DoubleCouple &dc, const std::array<double, 3> &a, double angle)
{
    return DoubleCouple{rotate(dc.n, a, angle), rotate(dc.u, a, angle)};
}

// Inverse of fromAxes: with n and u built there, n + u is sqrt 2 times T, so the division returns
// T itself.
std::array<double, 3> tensionAxis(const DoubleCouple &dc)
{
    std::array<double, 3> t;
    for (int i = 0; i < 3; ++i)
        t[i] = (dc.n[i] + dc.u[i]) / std::sqrt(2.0);
    return t;
}

std::array<double, 3> compressionAxis(const DoubleCouple &dc)
{
    std::array<double, 3> p;
    for (int i = 0; i < 3; ++i)
        p[i] = (dc.n[i] - dc.u[i]) / std::sqrt(2.0);
    return p;
}

std::unique_ptr<MapInputRecord> blankRecord()
{
    auto r = std::make_unique<MapInputRecord>();
    for (auto &v : r->epsamp) v = 99.0f;
    for (auto &v : r->epsph) v = 99.0f;
    for (auto &v : r->epsp) v = 99.0f;
    for (auto &v : r->am0) v = 1.0f;
    for (auto &v : r->am0_p) v = 1.0f;
    for (auto &v : r->am0_ph) v = 1.0f;
    const DoubleCouple dc = akiRichards(0, 45, 0);
    for (int j = 1; j <= MapInputRecord::kNodes; ++j)
        setNode(*r, j, dc);
    r->angmin = 10.0f;
    r->nph = 0;
    r->npsg = 0;
    r->ang_min = 0.0f;
    return r;
}

void setNode(MapInputRecord &r, int j, const DoubleCouple &dc)
{
    const int i = j - 1;
    r.au1z[i] = static_cast<float>(dc.n[0]);
    r.au1x[i] = static_cast<float>(dc.n[1]);
    r.au1y[i] = static_cast<float>(dc.n[2]);
    r.au2z[i] = static_cast<float>(dc.u[0]);
    r.au2x[i] = static_cast<float>(dc.u[1]);
    r.au2y[i] = static_cast<float>(dc.u[2]);
}

void setSolution(MapInputRecord &r, Table t, int j, int c, float residual, float moment)
{
    // The tables lie column after column with the node running fastest, both indices counted from
    // 1. With 864 nodes, node 3 of column 2 is element 866.
    const int k = (c - 1) * MapInputRecord::kNodes + j - 1;
    switch (t) {
    case Table::Amplitude:
        r.epsamp[k] = residual;
        r.am0[k] = moment;
        break;
    case Table::Phase:
        r.epsph[k] = residual;
        r.am0_ph[k] = moment;
        break;
    case Table::Polarity:
        r.epsp[k] = residual;
        r.am0_p[k] = moment;
        break;
    }
}

void writeRecord(const MapInputRecord &r)
{
    // A failed write throws, so that a test cannot go on with a map_gmt.inp left from an earlier
    // call.
    if (writeMapInput(r, 1, "map_gmt.inp") != 0)
        throw std::runtime_error("cannot write map_gmt.inp");
}

std::vector<std::string> lines(const std::string &file)
{
    if (!ravtest::fileExists(file))
        return {};
    return ravtest::readLines(file);
}

std::vector<MapPoint> mapPoints(const std::string &file)
{
    std::vector<MapPoint> pts;
    for (const auto &l : lines(file)) {
        // Title lines are known by a leading 't' wherever they stand. An empty line is not skipped
        // and fails the parse below.
        if (!l.empty() && l[0] == 't')
            continue;
        MapPoint p{};
        std::istringstream in(l);
        in >> p.lat >> p.lon >> p.value;
        if (!in)
            throw std::runtime_error("bad map point line: " + l);
        pts.push_back(p);
    }
    return pts;
}

MapPoint lowerPoint(std::array<double, 3> v)
{
    // An axis has no sense of direction, so (-0.5, 0, 0.866) becomes (0.5, 0, -0.866): plunge 30,
    // azimuth -90, hence latitude -30 and longitude -90.
    if (v[0] < 0)  // pointing up: take the opposite direction
        for (auto &x : v)
            x = -x;
    // Rounding can leave a unit vector's component just above 1, where asin would give NaN.
    const double plunge = std::asin(std::min(1.0, v[0])) / kDeg;
    const double az = std::atan2(v[2], v[1]) / kDeg;
    return MapPoint{-plunge, az, 0.0};
}

GraphResult runGmtgraph(int variant, float range, int colour, int nbest, int ptAxes, const std::string &prefill)
{
    char msg[80];
    char s[4][90];
    // Filled with a visible character, so text the call leaves untouched can be told from blanks
    // it wrote.
    std::memset(msg, 'x', sizeof msg);
    for (auto &line : s) {
        std::memset(line, ' ', sizeof line);
        std::memcpy(line, prefill.data(), std::min<std::size_t>(prefill.size(), sizeof line));
    }
    // Preset to -1, so a call that never sets the code does not look like success.
    int err = -1;
    // Scalars go by address, and nbest may come back changed. The trailing numbers are the lengths
    // of the five character arguments in their order, and must match the buffers above.
    gmtgraph_(&variant, &range, &colour, &nbest, &err, msg, s[0], s[1], s[2], s[3], &ptAxes, 80, 90, 90, 90, 90);
    GraphResult r;
    r.err = err;
    r.nbest = nbest;
    r.msg.assign(msg, 80);
    for (int i = 0; i < 4; ++i)
        r.s[i].assign(s[i], 90);
    return r;
}

} // namespace mapfix
