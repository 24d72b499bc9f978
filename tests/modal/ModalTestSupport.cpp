/*
 * Builds the inputs of the mode tests and computes reference phase velocities independently of the
 * routines under test. readModel turns a fixture into a LayeredModel, and SetupStructure spreads
 * such a model over global blocks, overwriting the values an earlier test left in the same fields.
 * The Love reference bisects a closed-form equation inside one mode's bracket. The Rayleigh
 * reference carries two half-space solutions up to the surface in rayleighShoot, and rayleighRoot
 * looks for the velocity where the resulting surface condition changes sign.
 */
#include "ModalTestSupport.h"

#include "TestSupport.h"
#include "modal.h"

#include <f2cio/f2cio.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace modaltest {

LayeredModel readModel(const std::string &name)
{
    const std::string path = ravtest::dataPath("numerics/" + name);
    FILE *f = std::fopen(path.c_str(), "r");
    if (!f)
        throw std::runtime_error("missing fixture " + path);
    LayeredModel m;
    int n = 0;
    if (std::fscanf(f, "%d", &n) != 1)
        n = 0;
    for (int i = 0; i < n; ++i) {
        double d = 0, a = 0, b = 0, rho = 0;
        // The half-space row has no thickness, so it is read as three numbers; a thickness of 0 is
        // stored for it below.
        const int got = i < n - 1 ? std::fscanf(f, "%lf%lf%lf%lf", &d, &a, &b, &rho)
                                  : std::fscanf(f, "%lf%lf%lf", &a, &b, &rho);
        if (got < 3)
            break;
        m.d.push_back(i < n - 1 ? d : 0.0);
        m.a.push_back(a);
        m.b.push_back(b);
        m.rho.push_back(rho);
    }
    std::fclose(f);
    // A short or unreadable row ends the loop early, and the count then falls below n.
    if (m.count() != n)
        throw std::runtime_error("bad fixture " + path);
    return m;
}

void SetupStructure(const LayeredModel &model, int ifunc, float T, int nmode, int ndiv, float fact, float c1,
                    float dc, bool flatten, int isrc, float zsrc)
{
    // Work on copies, because flat_ changes its arrays in place and callers reuse the model as the
    // unflattened reference.
    std::vector<double> d = model.d, a = model.a, b = model.b, rho = model.rho;
    int n = model.count();
    if (flatten)
        flat_(d.data(), rho.data(), a.data(), b.data(), n, ifunc);
    for (int i = 0; i < n && i < kModalLayers; ++i) {
        d_.d[i] = static_cast<float>(d[i]);
        d_.a[i] = static_cast<float>(a[i]);
        d_.b[i] = static_cast<float>(b[i]);
        d_.rho[i] = static_cast<float>(rho[i]);
    }
    c_.m = n;
    c_.mmax = n;
    c_.kmax = 1;
    o_.t[0] = T;
    c_.isrc = isrc;
    c_.ndiv = ndiv;
    c_.nmode = nmode;
    c_.fact = fact;
    new_.c1 = c1;
    new_.dc = dc;
    deriv_.nder = 1;
    deriv_.nsrc = 1;
    deriv_.zsrc = zsrc;
}

double loveLayerRoot(double h, double b1, double r1, double b2, double r2, double T, int mode)
{
    const double pi = std::acos(-1.0);
    const double mu1 = b1 * b1 * r1, mu2 = b2 * b2 * r2;
    // theta is the phase k h s1 with k = 2 pi / (c T). It grows with c, so each mode has its own
    // velocity interval.
    auto theta = [&](double c) { return 2 * pi * h / T * std::sqrt(1 / (b1 * b1) - 1 / (c * c)); };
    // The cap also catches inv <= 0. With b1 = 3, b2 = 4, h = 30, T = 20 and th = pi, s is 1/3 and
    // inv about 0, so the result is 4 and mode 2 does not exist.
    auto velocityAt = [&](double th) {   // c with theta(c) = th, capped at b2
        const double s = th * T / (2 * pi * h);
        const double inv = 1 / (b1 * b1) - s * s;
        return inv <= 1 / (b2 * b2) ? b2 : 1 / std::sqrt(inv);
    };
    auto F = [&](double c) {
        const double s1 = std::sqrt(c * c / (b1 * b1) - 1), s2 = std::sqrt(1 - c * c / (b2 * b2));
        const double th = theta(c);
        return mu1 * s1 * std::sin(th) - mu2 * s2 * std::cos(th);
    };
    // The root lies where theta runs from (mode - 1) pi to a quarter turn further: the sine
    // vanishes at one end, the cosine at the other, so F changes sign. The tiny offsets keep both
    // square roots in F real.
    double lo = mode == 1 ? b1 * (1 + 1e-12) : velocityAt((mode - 1) * pi) * (1 + 1e-12);
    double hi = velocityAt((mode - 1) * pi + pi / 2) * (1 - 1e-12);
    // Written as a negated comparison so that a NaN from F also counts as no root.
    if (lo >= b2 || !(F(lo) * F(hi) < 0))
        return -1;
    for (int it = 0; it < 200 && hi - lo > 1e-13; ++it) {
        const double mid = 0.5 * (lo + hi);
        if ((F(mid) < 0) == (F(lo) < 0))
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

namespace {

using Vec = std::array<double, 4>;   // U, W, T, N: u_x = U, u_z = i W

struct Medium {
    double lambda, mu, rho;
};

// Depth derivative of the motion-stress vector, z positive downwards. It divides by mu, so it
// holds for solid layers only; the liquid top has its own equations in rayleighShoot.
Vec derivative(const Vec &y, const Medium &m, double k, double w2)
{
    const double l2m = m.lambda + 2 * m.mu;
    Vec r;
    r[0] = y[2] / m.mu + k * y[1];
    r[1] = (y[3] - m.lambda * k * y[0]) / l2m;
    r[2] = (-m.rho * w2 + k * k * 4 * m.mu * (m.lambda + m.mu) / l2m) * y[0] + m.lambda * k * y[3] / l2m;
    r[3] = -m.rho * w2 * y[1] - k * y[2];
    return r;
}

// Fourth-order Runge-Kutta over a thickness, upwards.
template <class Deriv> Vec integrateUp(Vec y, double thickness, Deriv f)
{
    // Steps of at most 0.02, but never fewer than 40: a thickness of 10 takes 500 steps, one of
    // 0.5 takes 40 instead of 25.
    const int steps = std::max(40, static_cast<int>(std::ceil(thickness / 0.02)));
    const double h = -thickness / steps;
    for (int s = 0; s < steps; ++s) {
        Vec k1 = f(y), y2, y3, y4;
        for (int i = 0; i < 4; ++i)
            y2[i] = y[i] + 0.5 * h * k1[i];
        Vec k2 = f(y2);
        for (int i = 0; i < 4; ++i)
            y3[i] = y[i] + 0.5 * h * k2[i];
        Vec k3 = f(y3);
        for (int i = 0; i < 4; ++i)
            y4[i] = y[i] + h * k3[i];
        Vec k4 = f(y4);
        for (int i = 0; i < 4; ++i)
            y[i] += h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
    }
    return y;
}

// Keeps the upward-growing solutions in range. The divisor is positive, so the sign of the surface
// condition survives; an all-zero vector is left as it is.
void normalise(Vec &y)
{
    double s = 0;
    for (double v : y)
        s = std::max(s, std::fabs(v));
    if (s > 0)
        for (double &v : y)
            v /= s;
}

} // namespace

Shooting rayleighShoot(const LayeredModel &model, double T, double c)
{
    const int n = model.count();
    const double w = 2 * std::acos(-1.0) / T, w2 = w * w, k = w / c;
    const double a = model.a[n - 1], b = model.b[n - 1], rho = model.rho[n - 1];
    const double mu = rho * b * b;
    // Both decay rates are real only while c is below the S velocity of the half-space.
    const double na = k * std::sqrt(1 - c * c / (a * a)), nb = k * std::sqrt(1 - c * c / (b * b));
    // Decaying P and S waves of the half-space at its top.
    Vec P = {k, na, -2 * mu * k * na, rho * w2 - 2 * mu * k * k};
    Vec S = {nb, k, -mu * (nb * nb + k * k), -2 * mu * k * nb};
    const bool liquidTop = model.b[0] == 0.0;
    const int top = liquidTop ? 1 : 0;
    for (int i = n - 2; i >= top; --i) {
        const Medium m{model.rho[i] * (model.a[i] * model.a[i] - 2 * model.b[i] * model.b[i]),
                       model.rho[i] * model.b[i] * model.b[i], model.rho[i]};
        auto f = [&](const Vec &y) { return derivative(y, m, k, w2); };
        P = integrateUp(P, model.d[i], f);
        S = integrateUp(S, model.d[i], f);
        normalise(P);
        normalise(S);
    }
    Shooting out{};
    // Shear stress free at the top of the solid stack.
    const double cp = S[2], cs = -P[2];
    // With these weights the T component becomes S[2] P[2] - P[2] S[2] = 0, whatever scale P and S
    // were given.
    Vec y;
    for (int i = 0; i < 4; ++i)
        y[i] = cp * P[i] + cs * S[i];
    out.ratio = y[0] / -y[1];   // ur/uz with uz positive upwards
    out.topStress = y[3] / y[1];
    if (!liquidTop) {
        // Determinant of the two stress components: it vanishes when some mix of P and S leaves
        // both T and N zero.
        out.surface = P[2] * S[3] - S[2] * P[3];
        return out;
    }
    // Liquid layer: u_x = k N / (rho w^2); W' = N (1/lambda - k^2/(rho w^2)), N' = -rho w^2 W.
    const double lam = model.rho[0] * model.a[0] * model.a[0], rl = model.rho[0];
    auto fl = [&](const Vec &v) {
        Vec r{0, 0, 0, 0};
        r[1] = v[3] * (1 / lam - k * k / (rl * w2));
        r[3] = -rl * w2 * v[1];
        return r;
    };
    y = integrateUp(y, model.d[0], fl);
    out.surface = y[3];
    return out;
}

double rayleighRoot(const LayeredModel &model, double T, double cStart)
{
    double lo = cStart;
    double flo = rayleighShoot(model, T, lo).surface;
    double hi = lo;
    for (;;) {
        hi = lo + 0.002;
        const double fhi = rayleighShoot(model, T, hi).surface;
        if ((fhi < 0) != (flo < 0))
            break;
        lo = hi;
        flo = fhi;
        if (hi > model.b.back())
            return -1;
    }
    for (int it = 0; it < 100 && hi - lo > 1e-12; ++it) {
        const double mid = 0.5 * (lo + hi);
        const double fm = rayleighShoot(model, T, mid).surface;
        if ((fm < 0) == (flo < 0)) {
            lo = mid;
            // flo must stay the value at lo, since the next sign test compares against it.
            flo = fm;
        } else {
            hi = mid;
        }
    }
    return 0.5 * (lo + hi);
}

void openListErr()
{
    f2cio::open(2, "list.err", f2cio::Status::Unknown);
}

std::string closeListErr()
{
    f2cio::close(2);
    return ravtest::readFile("list.err");
}

} // namespace modaltest
