// Tau-p table generator.
//
// Units.  With R the Earth radius (1/xn, xn stored as a 4-byte real and used
// as that float value) and pn a reference velocity, a model point at radius
// r with velocity v has the depth variable z = ln(r/R) and the slowness
// u = pn*(r/R)/v; slownesses are then of order 1.  Tau and distances are
// integrated in these units (distances in radians); tn = pn*xn is stored, so
// that the reader's inverted tn turns tau + p*x into seconds.
//
// Direction sign.  The first ray type of a segment is the signed wave type
// of the source leg: positive for a source leg that leaves the source
// upwards, negative for one that leaves it downwards.  Tau of the up-going
// leg (from a model point up to the surface) is stored positive in the
// table records.  The depth correction forms tau = surface tau + sign*tau_up,
// which gives the down-going rays' surface tau minus the leg above the
// source and the up-going rays' tau of that leg alone (their surface tau is
// 0); dT/dh then takes the same sign, positive for up-going rays.
//
// Every integral is a sum of the table routines' own tauint_ over model
// layers (zmod_ for a partial turning layer), so the tables are exact for
// the model that the depth correction interpolates.
#include "TableGenerator.h"

#include <ravlin/polarity/TauIntegrals.h>
#include <ravlin/polarity/TauRecordIO.h>
#include <ravlin/polarity/TauSpline.h>
#include <ravlin/polarity/TauTables.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace taupgen {

namespace {

constexpr double kEarthRadius = 6371.0;
constexpr float kReferenceVelocity = 5.8f;
constexpr double kCrustMaxDepth = 70.0;      // velocity jumps above this are crustal
constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr double kTargetStep = 1.0 * kDegree; // surface-focus distance step
// Step of the up-going branch below the deepest model point, measured by the
// distance of a ray from that point: these rays have no surface-focus
// distance, and their samples only serve the depth correction.
constexpr double kUpStep = 4.0 * kDegree;
constexpr double kShallowSample = 0.005;     // km; last up-going sample lies this shallow
constexpr double kDepthFloor = 0.011;        // km; shallowest depth of the depth correction
// Refinement for the spline stops at this many samples, so that the union
// of all branch samples fits the up-going tau samples.
constexpr std::size_t kFitRefineCap = 44;
// PKiKP spans some 150 degrees; it is never a first arrival.
constexpr double kCoreStep = 2.0 * kDegree;
constexpr std::size_t kCoreSamples = 60;
constexpr double kFitTolerance = 8e-3;       // rad (0.46 deg); spline distance against the integral
constexpr double kFitAim = 1e-4;             // rad; refinement goal within the sample budget

struct Point {
    double depth, vp, vs;
    int line;
};

struct Branch {
    std::string code;
    std::vector<double> p;      // samples, increasing, last = end slowness
    std::vector<double> tau;    // surface-focus tau at the samples
    std::vector<double> x;      // surface-focus distance at the samples
    double misfit = 0.0;        // largest spline distance error at a sample (rad)
};

struct Segment {
    std::string label;
    int rayType;                // signed source-leg wave type
    float legFactor;
    std::vector<Branch> branches;
};

std::string where(const std::string &file, int line)
{
    return file + ":" + std::to_string(line) + ": ";
}

bool readModel(const std::string &file, std::vector<Point> &pts, std::string &error)
{
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot read the model file";
        return false;
    }
    std::string text;
    int line = 0;
    bool inCore = false;
    while (std::getline(in, text)) {
        ++line;
        std::string::size_type hash = text.find('#');
        if (hash != std::string::npos)
            text.erase(hash);
        if (text.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::istringstream ls(text);
        Point p{0, 0, 0, line};
        if (!(ls >> p.depth >> p.vp >> p.vs)) {
            error = where(file, line) + "expected depth (km), Vp and Vs (km/s)";
            return false;
        }
        if (pts.size() >= static_cast<std::size_t>(kMaxModelPoints)) {
            error = where(file, line) + "more than " + std::to_string(kMaxModelPoints) + " model points";
            return false;
        }
        if (pts.empty() && p.depth != 0.0) {
            error = where(file, line) + "the model must start at depth 0";
            return false;
        }
        if (!pts.empty()) {
            const Point &q = pts.back();
            if (p.depth < q.depth) {
                error = where(file, line) + "depth out of order";
                return false;
            }
            if (p.depth == q.depth && pts.size() >= 2 && pts[pts.size() - 2].depth == p.depth) {
                error = where(file, line) + "more than two points at one depth";
                return false;
            }
        }
        if (p.depth > kEarthRadius) {
            error = where(file, line) + "depth below the centre of the Earth";
            return false;
        }
        if (!(p.vp > 0.0) || p.vs < 0.0 || (p.vs == 0.0 && pts.empty())) {
            error = where(file, line) + "velocity must be positive";
            return false;
        }
        if (p.vs == 0.0)
            inCore = true;
        else if (!inCore && !(p.vs > 0.0)) {
            error = where(file, line) + "velocity must be positive";
            return false;
        }
        pts.push_back(p);
    }
    if (pts.size() < 2) {
        error = file + ": the model needs at least two points";
        return false;
    }
    return true;
}

class Generator {
public:
    Generator(const std::string &file, std::vector<Point> pts) : file_(file), pts_(std::move(pts)) {}
    bool run(const std::string &outDir, std::string &error, std::string &dump);

private:
    bool fail(const std::string &msg)
    {
        error_ = msg;
        return false;
    }
    double z(double depth) const { return std::log(1.0 - xn_ * depth); }
    double slowness(double depth, double v) const { return pn_ * (1.0 - xn_ * depth) / v; }
    bool buildModel();
    void surfaceFocus(double p, double &tau, double &x);
    void coreReflection(double p, double &tau, double &x);
    void upFromBottom(double p, double &x);
    using TauX = std::function<void(double, double &, double &)>;
    bool sampleBranch(double lo, double hi, const TauX &tauX, bool fitted, const std::vector<double> &knots,
                      std::vector<double> &out, const std::string &what, double step = kTargetStep,
                      std::size_t cap = static_cast<std::size_t>(kMaxRegrid));
    bool buildSegments();
    bool buildUpGrids();
    bool layoutAndFit();
    bool writeFiles(const std::string &outDir);
    std::string makeDump() const;

    std::string file_;
    std::vector<Point> pts_;
    std::string error_;
    float xnf_ = static_cast<float>(1.0 / kEarthRadius);
    double xn_ = static_cast<double>(static_cast<float>(1.0 / kEarthRadius));
    double pn_ = static_cast<double>(kReferenceVelocity);

    int nm_ = 0;                 // points of the stored model (surface to the core)
    int nOuter_ = -1;            // last outer-core point (inner-core boundary), -1 none
    std::vector<double> up_, us_, zz_;  // P and S slowness, depth variable of all points
    std::vector<Segment> segs_;
    std::vector<double> pu_[2], pux_[2];
    // Table layout.
    std::vector<double> pt_, taut_;
    std::vector<std::array<double, 5>> coef_;
};

bool Generator::buildModel()
{
    const int n = static_cast<int>(pts_.size());
    nm_ = n;
    for (int k = 0; k < n; ++k)
        if (pts_[k].vs == 0.0) {
            nm_ = k;
            break;
        }
    if (nm_ < 2)
        return fail(where(file_, pts_[0].line) + "the model needs two points above the core");
    if (nm_ < n) {
        if (pts_[nm_].depth != pts_[nm_ - 1].depth)
            return fail(where(file_, pts_[nm_].line) + "the core must begin at a discontinuity");
        for (int k = nm_; k < n; ++k)
            if (pts_[k].vs > 0.0) {
                if (pts_[k].depth != pts_[k - 1].depth)
                    return fail(where(file_, pts_[k].line) + "the inner core must begin at a discontinuity");
                nOuter_ = k - 1;
                break;
            }
    }
    up_.resize(n);
    us_.resize(n);
    zz_.resize(n);
    for (int k = 0; k < n; ++k) {
        up_[k] = slowness(pts_[k].depth, pts_[k].vp);
        us_[k] = pts_[k].vs > 0.0 ? slowness(pts_[k].depth, pts_[k].vs) : 0.0;
        zz_[k] = std::log(std::max(1.0 - xn_ * pts_[k].depth, 1e-30));
    }
    // Rays turn in order of depth only when the P slowness falls with depth
    // through the whole mantle.
    for (int k = 1; k < nm_; ++k) {
        const bool jump = pts_[k].depth == pts_[k - 1].depth;
        if (jump ? up_[k] > up_[k - 1] : up_[k] >= up_[k - 1])
            return fail(where(file_, pts_[k].line) + "P slowness must decrease with depth above the core");
    }
    std::memset(&umdc_, 0, sizeof umdc_);
    umdc_.mt[0] = umdc_.mt[1] = nm_;
    for (int k = 0; k < nm_; ++k) {
        umdc_.pm[0][k] = up_[k];
        umdc_.pm[1][k] = us_[k];
        umdc_.zm[0][k] = umdc_.zm[1][k] = zz_[k];
    }
    tabc_.xn = xnf_;
    return true;
}

// Tau and distance of a surface-focus P ray that turns in, or reflects at
// the top of a jump in, the mantle.
void Generator::surfaceFocus(double p, double &tau, double &x)
{
    tau = x = 0.0;
    for (int k = 0; k + 1 < nm_; ++k) {
        double t = 0.0, d = 0.0;
        if (pts_[k].depth == pts_[k + 1].depth) {
            if (up_[k + 1] < p)
                break;
            continue;
        }
        if (up_[k + 1] >= p) {
            tauint_(p, up_[k], up_[k + 1], zz_[k], zz_[k + 1], t, d);
            tau += t;
            x += d;
            continue;
        }
        integer j = k + 1;
        integer w = 1;
        double zt = zmod_(p, j, w);
        double pp = p;
        tauint_(p, up_[k], pp, zz_[k], zt, t, d);
        tau += t;
        x += d;
        break;
    }
    tau *= 2.0;
    x *= 2.0;
}

// PKiKP: down to the inner-core boundary and back.
void Generator::coreReflection(double p, double &tau, double &x)
{
    tau = x = 0.0;
    for (int k = 0; k < nOuter_; ++k) {
        double t = 0.0, d = 0.0;
        tauint_(p, up_[k], up_[k + 1], zz_[k], zz_[k + 1], t, d);
        tau += t;
        x += d;
    }
    tau *= 2.0;
    x *= 2.0;
}

// Distance of an up-going P ray from the deepest stored model point.
void Generator::upFromBottom(double p, double &x)
{
    x = 0.0;
    for (int k = 0; k + 1 < nm_; ++k) {
        double t = 0.0, d = 0.0;
        tauint_(p, up_[k], up_[k + 1], zz_[k], zz_[k + 1], t, d);
        x += d;
    }
}

// Samples [lo, hi] densely enough that the distance changes by at most the
// target step (more where the branch would otherwise need more than its
// capacity) and that the tau spline reproduces the distance at every sample,
// refined toward hi.  The last sample is hi exactly.
bool Generator::sampleBranch(double lo, double hi, const TauX &tauX, bool fitted,
                             const std::vector<double> &knots, std::vector<double> &out,
                             const std::string &what, double step, std::size_t cap)
{
    auto slownessAt = [&](double s) {
        if (s <= 0.0)
            return lo;
        if (s >= 1.0)
            return hi;
        return hi - (hi - lo) * (1.0 - s) * (1.0 - s);
    };
    struct Sample {
        double s, p, tau, x;
    };
    auto make = [&](double s) {
        Sample v{s, slownessAt(s), 0.0, 0.0};
        tauX(v.p, v.tau, v.x);
        return v;
    };
    std::vector<Sample> v = {make(0.0)};
    for (double k : knots)
        if (k > lo && k < hi)
            v.push_back(make(1.0 - std::sqrt((hi - k) / (hi - lo))));
    if (v.size() == 1)
        v.push_back(make(0.5));
    v.push_back(make(1.0));
    auto split = [&](std::size_t i) {   // halves interval i; false when it cannot
        Sample m = make(0.5 * (v[i].s + v[i + 1].s));
        if (!(m.p > v[i].p && m.p < v[i + 1].p))
            return false;
        v.insert(v.begin() + static_cast<long>(i) + 1, m);
        return true;
    };
    // Largest distance steps first, down to the target step or the capacity.
    std::vector<char> frozen;
    while (v.size() < cap) {
        std::size_t worst = v.size();
        double dx = step;
        for (std::size_t i = 0; i + 1 < v.size(); ++i)
            if (std::fabs(v[i + 1].x - v[i].x) > dx) {
                dx = std::fabs(v[i + 1].x - v[i].x);
                worst = i;
            }
        if (worst == v.size() || !split(worst))
            break;
    }
    // Then where the spline misses the distance most.
    const std::size_t fitCap = std::min(cap, kFitRefineCap);
    while (fitted && v.size() < fitCap) {
        static double fitTau[kMaxRegrid + 1][4];
        static double basis[kMaxRegrid + 1][5];
        std::vector<double> p;
        for (std::size_t i = 0; i < v.size(); ++i) {
            p.push_back(v[i].p);
            fitTau[i][0] = v[i].tau;
        }
        integer first = 1, last = static_cast<integer>(v.size());
        tauspl_(first, last, p.data(), basis);
        fitspl_(first, last, fitTau, v.front().x, v.back().x, basis);
        std::size_t worst = 0;
        double err = kFitAim;
        for (std::size_t i = 1; i + 1 < v.size(); ++i)
            if (std::fabs(fitTau[i][1] - v[i].x) > err) {
                err = std::fabs(fitTau[i][1] - v[i].x);
                worst = i;
            }
        if (worst == 0)
            break;
        const bool right = split(worst);
        const bool left = v.size() < fitCap && split(worst - 1);
        if (!left && !right)
            break;
    }
    if (v.size() > cap)
        return fail(file_ + ": " + what + " needs more than " + std::to_string(kMaxRegrid) + " samples");
    out.clear();
    for (const Sample &x : v)
        out.push_back(x.p);
    return true;
}

bool Generator::buildSegments()
{
    // P velocity jumps in the mantle, shallowest first.
    struct Jump {
        double depth, above, below;
    };
    std::vector<Jump> jumps;
    for (int k = 1; k < nm_; ++k)
        if (pts_[k].depth == pts_[k - 1].depth && pts_[k].vp != pts_[k - 1].vp && pts_[k].depth > 0.0)
            jumps.push_back({pts_[k].depth, up_[k - 1], up_[k]});
    const int nJumps = static_cast<int>(jumps.size());
    int crustal = 0;
    while (crustal < nJumps && crustal < 2 && jumps[crustal].depth <= kCrustMaxDepth)
        ++crustal;
    const double uSurface = up_[0];
    const double uBottom = up_[nm_ - 1];

    // Code of a ray that turns below m jumps (m = 0: above the first).
    auto turningCode = [&](int m) -> std::string {
        if (crustal == 2) {
            if (m == 0) return "Pg";
            if (m == 1) return "Pb";
            if (m == 2 && nJumps > 2) return "Pn";
            return "P";
        }
        if (crustal == 1) {
            if (m == 0) return "Pg";
            if (m == 1 && nJumps > 1) return "Pn";
            return "P";
        }
        return "P";
    };
    auto reflectionCode = [&](int j) -> std::string {   // reflection at jump j (0-based)
        return j < crustal ? turningCode(j) : std::string("P");
    };

    auto xDown = [&](double p, double &t, double &x) { surfaceFocus(p, t, x); };
    const std::vector<double> knots;
    Segment down{"P", -1, 1.0f, {}};
    // The shallowest up-going sample must lie above the depth floor of the
    // depth correction: the shallowest branch gets a sample at that depth.
    std::vector<double> shallow;
    {
        double zs = z(kShallowSample);
        integer idx = 0, w = 1, ierr = 0;
        const double u5 = umod_(zs, idx, w, ierr);
        if (ierr == 0)
            shallow.push_back(u5);
    }
    for (int m = nJumps; m >= 0; --m) {
        Branch turn;
        turn.code = turningCode(m);
        const double lo = m == nJumps ? uBottom : jumps[m].above;
        const double hi = m == 0 ? uSurface : jumps[m - 1].below;
        if (!sampleBranch(lo, hi, xDown, true, m == 0 ? shallow : knots, turn.p, "P branch " + turn.code))
            return false;
        down.branches.push_back(turn);
        if (m > 0) {
            Branch refl;
            refl.code = reflectionCode(m - 1);
            if (!sampleBranch(jumps[m - 1].below, jumps[m - 1].above, xDown, true, knots, refl.p, "P reflection " + refl.code))
                return false;
            down.branches.push_back(refl);
        }
    }
    for (Branch &b : down.branches)
        for (double p : b.p) {
            double t, x;
            surfaceFocus(p, t, x);
            b.tau.push_back(t);
            b.x.push_back(x);
        }

    Segment upgoing{"up-going P", 1, 0.0f, {}};
    Branch deep;
    deep.code = "P";
    auto xUp = [&](double p, double &t, double &x) {
        t = 0.0;
        upFromBottom(p, x);
    };
    if (!sampleBranch(0.0, uBottom, xUp, false, {}, deep.p, "up-going P branch", kUpStep))
        return false;
    upgoing.branches.push_back(deep);
    for (const Branch &b : down.branches) {
        Branch u;
        u.code = b.code;
        u.p = b.p;
        upgoing.branches.push_back(u);
    }
    for (Branch &b : upgoing.branches) {
        b.tau.assign(b.p.size(), 0.0);
        b.x.assign(b.p.size(), 0.0);
    }

    segs_.push_back(upgoing);
    segs_.push_back(down);

    if (nOuter_ >= 0) {
        Segment core{"PKiKP", -1, 1.0f, {}};
        Branch b;
        b.code = "PKiKP";
        auto xCore = [&](double p, double &t, double &x) { coreReflection(p, t, x); };
        if (!sampleBranch(0.0, up_[nOuter_], xCore, true, {}, b.p, "PKiKP branch", kCoreStep, kCoreSamples))
            return false;
        for (double p : b.p) {
            double t, x;
            coreReflection(p, t, x);
            b.tau.push_back(t);
            b.x.push_back(x);
        }
        core.branches.push_back(b);
        segs_.push_back(core);
    }
    return true;
}

bool Generator::buildUpGrids()
{
    const double uSurface = up_[0];
    std::vector<double> &pu = pu_[0];
    std::vector<double> &pux = pux_[0];
    for (const Segment &s : segs_)
        for (const Branch &b : s.branches) {
            for (double p : b.p)
                if (p < uSurface)
                    pu.push_back(p);
            for (double p : {b.p.front(), b.p.back()})
                if (p < uSurface)
                    pux.push_back(p);
        }
    std::sort(pu.begin(), pu.end());
    pu.erase(std::unique(pu.begin(), pu.end()), pu.end());
    std::sort(pux.begin(), pux.end());
    pux.erase(std::unique(pux.begin(), pux.end()), pux.end());

    // S: the slownesses of the model points and a regular fill.
    const double sSurface = us_[0];
    std::vector<double> &su = pu_[1];
    std::vector<double> &sux = pux_[1];
    double zs = z(kShallowSample);
    integer idx = 0, w = 2, ierr = 0;
    const double s5 = umod_(zs, idx, w, ierr);
    double sMin = sSurface;
    for (int k = 0; k < nm_; ++k)
        sMin = std::min(sMin, us_[k]);
    su.push_back(0.0);
    sux.push_back(0.0);
    if (ierr == 0 && s5 < sSurface)
        su.push_back(s5);
    for (int k = 1; k < nm_; ++k)
        if (us_[k] < sSurface) {
            su.push_back(us_[k]);
            if (pts_[k].depth == pts_[k - 1].depth || k == nm_ - 1)
                sux.push_back(us_[k]);
            if (pts_[k].depth == pts_[k - 1].depth && us_[k - 1] < sSurface)
                sux.push_back(us_[k - 1]);
        }
    for (int i = 1; i < 40; ++i)
        su.push_back(sMin * i / 40.0);
    std::sort(su.begin(), su.end());
    su.erase(std::unique(su.begin(), su.end()), su.end());
    std::sort(sux.begin(), sux.end());
    sux.erase(std::unique(sux.begin(), sux.end()), sux.end());

    const char *names[2] = {"P", "S"};
    for (int i = 0; i < 2; ++i) {
        if (pu_[i].size() > static_cast<std::size_t>(kMaxUpTau))
            return fail(file_ + ": " + std::to_string(pu_[i].size()) + " up-going " + names[i]
                        + " tau samples exceed the capacity of " + std::to_string(kMaxUpTau));
        if (pux_[i].size() > static_cast<std::size_t>(kMaxUpDistance))
            return fail(file_ + ": " + std::to_string(pux_[i].size()) + " up-going " + names[i]
                        + " distance samples exceed the capacity of " + std::to_string(kMaxUpDistance));
    }
    // The depth correction needs an up-going sample above the slowness at
    // its shallowest depth.
    double zf = z(kDepthFloor);
    for (int i = 0; i < 2; ++i) {
        integer wi = i + 1;
        const double uf = umod_(zf, idx, wi, ierr);
        if (pu_[i].empty() || !(pu_[i].back() > uf))
            return fail(file_ + ": the up-going " + std::string(names[i])
                        + " samples do not reach the shallowest source depth");
    }
    return true;
}

bool Generator::layoutAndFit()
{
    int nBranches = 0;
    std::size_t nSamples = 0;
    for (const Segment &s : segs_) {
        nBranches += static_cast<int>(s.branches.size());
        for (const Branch &b : s.branches)
            nSamples += b.p.size();
    }
    if (segs_.size() > static_cast<std::size_t>(kMaxSegments))
        return fail(file_ + ": more than " + std::to_string(kMaxSegments) + " segments");
    if (nBranches > kMaxBranches)
        return fail(file_ + ": " + std::to_string(nBranches) + " branches exceed the capacity of "
                    + std::to_string(kMaxBranches));
    if (nSamples > static_cast<std::size_t>(kMaxSamples))
        return fail(file_ + ": " + std::to_string(nSamples) + " slowness samples exceed the capacity of "
                    + std::to_string(kMaxSamples));

    pt_.assign(kMaxSamples, 0.0);
    taut_.assign(kMaxSamples, 0.0);
    coef_.assign(kMaxSamples, {0, 0, 0, 0, 0});
    static double fitTau[kMaxSamples][4];
    static double basis[kMaxSamples][5];
    int next = 1;
    for (Segment &s : segs_)
        for (Branch &b : s.branches) {
            integer first = next;
            integer last = next + static_cast<int>(b.p.size()) - 1;
            for (std::size_t i = 0; i < b.p.size(); ++i) {
                pt_[first - 1 + i] = b.p[i];
                taut_[first - 1 + i] = b.tau[i];
                fitTau[first - 1 + i][0] = b.tau[i];
            }
            tauspl_(first, last, pt_.data(), basis);
            double x0 = b.x.front(), x1 = b.x.back();
            fitspl_(first, last, fitTau, x0, x1, basis);
            for (int k = first; k <= last; ++k) {
                for (int m = 0; m < 5; ++m)
                    coef_[k - 1][m] = basis[k - 1][m];
                const double dx = std::fabs(fitTau[k - 1][1] - b.x[k - first]);
                b.misfit = std::max(b.misfit, dx);
                if (!(dx <= kFitTolerance)) {
                    char msg[200];
                    std::snprintf(msg, sizeof msg,
                                  ": %s branch %s: spline distance off by %.3g rad at slowness %.6f",
                                  s.label.c_str(), b.code.c_str(), dx, b.p[k - first]);
                    return fail(file_ + msg);
                }
            }
            next = last + 1;
        }
    return true;
}

std::string Generator::makeDump() const
{
    const double dn = 3.1415927f / (180.0f * kReferenceVelocity * xnf_);
    std::ostringstream os;
    char line[200];
    os << "Segments\n  seg  ray types   leg factor   samples       phase\n";
    int next = 1, seg = 0;
    std::vector<std::string> brLines;
    int br = 0;
    for (const Segment &s : segs_) {
        int first = next;
        for (const Branch &b : s.branches) {
            int last = next + static_cast<int>(b.p.size()) - 1;
            std::snprintf(line, sizeof line, "  %3d  %-8s %5d-%5d %4d   %9.4f %9.4f   %8.2f %8.2f   %7.4f\n",
                          ++br, b.code.c_str(), next, last, last - next + 1, b.p.front() * dn, b.p.back() * dn,
                          b.x.front() / kDegree, b.x.back() / kDegree, b.misfit / kDegree);
            brLines.push_back(line);
            next = last + 1;
        }
        std::snprintf(line, sizeof line, "  %3d  %+2d %2d %2d     %6.2f     %5d-%5d   %s\n", ++seg, s.rayType, 0, 0,
                      s.legFactor, first, next - 1, s.label.c_str());
        os << line;
    }
    os << "Branches\n   br  code       samples    n   p first   p last (s/deg)   x first   x last (deg)   misfit (deg)\n";
    for (const std::string &l : brLines)
        os << l;
    os << "Up-going samples: P " << pu_[0].size() << " tau, " << pux_[0].size() << " distance; S "
       << pu_[1].size() << " tau, " << pux_[1].size() << " distance\n";
    return os.str();
}

bool Generator::writeFiles(const std::string &outDir)
{
    if (::mkdir(outDir.c_str(), 0777) != 0 && errno != EEXIST)
        return fail(outDir + ": cannot create the output directory");
    const std::string hed = outDir + "/ak135.hed", tbl = outDir + "/ak135.tbl", loc = outDir + "/ak135.loc";

    const int ku[2] = {static_cast<int>(pu_[0].size()), static_cast<int>(pu_[1].size())};
    const int km[2] = {static_cast<int>(pux_[0].size()), static_cast<int>(pux_[1].size())};
    const int nasgr = 8 * std::max(ku[0] + km[0], ku[1] + km[1]);

    // Table records: per wave type and model point, the up-going tau from
    // the point to the surface at each pu sample, then the distances at each
    // pux sample; 0 where the ray cannot reach the surface.
    int ndex[2][kMaxModelPoints] = {{0}};
    std::vector<std::vector<double>> records;
    for (int w = 0; w < 2; ++w) {
        std::vector<double> u = w == 0 ? up_ : us_;
        double umin = u[0];
        for (int k = 1; k < nm_; ++k) {
            umin = std::min(umin, u[k]);
            std::vector<double> rec;
            for (int pass = 0; pass < 2; ++pass)
                for (double p : pass == 0 ? pu_[w] : pux_[w]) {
                    double sum = 0.0;
                    if (p <= umin)
                        for (int j = 0; j < k; ++j) {
                            double t = 0.0, x = 0.0;
                            double pp = p;
                            tauint_(pp, u[j], u[j + 1], zz_[j], zz_[j + 1], t, x);
                            sum += pass == 0 ? t : x;
                        }
                    rec.push_back(sum);
                }
            records.push_back(rec);
            ndex[w][k] = static_cast<int>(records.size());
        }
    }

    taup::RecordBuilder r[6];
    r[0].putInt(nasgr);
    r[0].putInt(0);
    r[0].putInt(0);
    r[0].putReal(xnf_);
    r[0].putReal(kReferenceVelocity);
    r[0].putReal(kReferenceVelocity * xnf_);
    r[0].putInt(nm_);
    r[0].putInt(nm_);
    r[0].putInt(static_cast<int>(segs_.size()));
    int nBranches = 0;
    for (const Segment &s : segs_)
        nBranches += static_cast<int>(s.branches.size());
    r[0].putInt(nBranches);
    r[0].putInt(ku[0]);
    r[0].putInt(ku[1]);
    r[0].putInt(km[0]);
    r[0].putInt(km[1]);
    const int ns = static_cast<int>(segs_.size());
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < kMaxSegments; ++i)
            r[0].putReal(j == 0 && i < ns ? segs_[i].legFactor : 0.0f);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < kMaxSegments; ++i)
            r[0].putInt(j == 0 && i < ns ? segs_[i].rayType : 0);
    std::vector<int> segFirst, segLast, brFirst, brLast;
    std::vector<std::string> codes;
    std::vector<double> px1, px2, xt1, xt2;
    int next = 1;
    for (const Segment &s : segs_) {
        segFirst.push_back(next);
        for (const Branch &b : s.branches) {
            brFirst.push_back(next);
            next += static_cast<int>(b.p.size());
            brLast.push_back(next - 1);
            codes.push_back(b.code);
            px1.push_back(b.p.front());
            px2.push_back(b.p.back());
            xt1.push_back(b.x.front());
            xt2.push_back(b.x.back());
        }
        segLast.push_back(next - 1);
    }
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < kMaxSegments; ++i)
            r[0].putInt(i < ns ? (j == 0 ? segFirst[i] : segLast[i]) : 0);
    r[0].putZeros(4 * 2 * kMaxSegments);

    for (int w = 0; w < 2; ++w)
        for (int k = 0; k < kMaxModelPoints; ++k)
            r[1].putDouble(k < nm_ ? (w == 0 ? up_[k] : us_[k]) : 0.0);
    for (int w = 0; w < 2; ++w)
        for (int k = 0; k < kMaxModelPoints; ++k)
            r[1].putDouble(k < nm_ ? zz_[k] : 0.0);
    for (int w = 0; w < 2; ++w)
        for (int k = 0; k < kMaxModelPoints; ++k)
            r[1].putInt(ndex[w][k]);

    for (int w = 0; w < 2; ++w)
        for (int i = 0; i <= kMaxUpTau; ++i)
            r[2].putDouble(i < ku[w] ? pu_[w][i] : (i == ku[w] ? (w == 0 ? up_[0] : us_[0]) : 0.0));
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kMaxUpDistance; ++i)
            r[2].putDouble(i < km[w] ? pux_[w][i] : 0.0);

    for (int b = 0; b < kMaxBranches; ++b) {
        char code[8];
        std::memset(code, ' ', 8);
        if (b < nBranches)
            std::memcpy(code, codes[b].data(), std::min<std::size_t>(8, codes[b].size()));
        r[3].putChars(code, 8);
    }
    for (const std::vector<double> *v : {&px1, &px2})
        for (int b = 0; b < kMaxBranches; ++b)
            r[3].putDouble(b < nBranches ? (*v)[b] : 0.0);
    for (const std::vector<double> *v : {&xt1, &xt2})
        for (int b = 0; b < kMaxBranches; ++b)
            r[3].putDouble(b < nBranches ? (*v)[b] : 0.0);
    for (const std::vector<int> *v : {&brFirst, &brLast})
        for (int b = 0; b < kMaxBranches; ++b)
            r[3].putInt(b < nBranches ? (*v)[b] : 0);

    for (int i = 0; i < kMaxSamples; ++i)
        r[4].putDouble(pt_[i]);
    for (int i = 0; i < kMaxSamples; ++i)
        r[4].putDouble(taut_[i]);
    for (int i = 0; i < kMaxSamples; ++i)
        for (int m = 0; m < 5; ++m)
            r[5].putDouble(coef_[i][m]);
    for (int i = 0; i < 6; ++i)
        if (r[i].size() != static_cast<std::size_t>(kHeaderRecordBytes[i]))
            return fail("internal error: header record " + std::to_string(i + 1) + " has "
                        + std::to_string(r[i].size()) + " bytes");

    std::FILE *f = std::fopen(hed.c_str(), "wb");
    if (!f)
        return fail(hed + ": cannot write");
    bool ok = true;
    for (int i = 0; i < 6; ++i)
        ok = ok && taup::writeFramedRecord(f, r[i].bytes());
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        return fail(hed + ": cannot write");

    f = std::fopen(tbl.c_str(), "wb");
    if (!f)
        return fail(tbl + ": cannot write");
    for (const std::vector<double> &rec : records) {
        taup::RecordBuilder rb;
        for (double v : rec)
            rb.putDouble(v);
        rb.putZeros(static_cast<std::size_t>(nasgr) - rb.size());
        ok = ok && std::fwrite(rb.bytes().data(), 1, rb.size(), f) == rb.size();
    }
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        return fail(tbl + ": cannot write");

    f = std::fopen(loc.c_str(), "w");
    if (!f)
        return fail(loc + ": cannot write");
    for (const Point &p : pts_)
        std::fprintf(f, "%10.3f %8.4f\n", p.depth, p.vp);
    ok = std::fclose(f) == 0;
    if (!ok)
        return fail(loc + ": cannot write");
    return true;
}

bool Generator::run(const std::string &outDir, std::string &error, std::string &dump)
{
    const bool ok = buildModel() && buildSegments() && layoutAndFit() && buildUpGrids() && writeFiles(outDir);
    if (!ok) {
        error = error_;
        return false;
    }
    dump = makeDump();
    return true;
}

} // namespace

bool generateTables(const std::string &modelFile, const std::string &outDir, std::string &error,
                    std::string &dump)
{
    std::vector<Point> pts;
    if (!readModel(modelFile, pts, error))
        return false;
    Generator g(modelFile, std::move(pts));
    return g.run(outDir, error, dump);
}

} // namespace taupgen
