// The ak135 tables: identities that tie the arrival's derivatives to its
// travel time and to the model, and take-off angles against rays shot
// through the model file by an independent quadrature.
#include "TakeoffTestSupport.h"

#include <ravlin/polarity/takeoff.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace takeofftest;

namespace {

struct ModelPoint {
    double depth, vp;
};

std::vector<ModelPoint> readModel()
{
    std::vector<ModelPoint> m;
    std::ifstream in(AK135_MODEL);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find('#') != std::string::npos)
            line.erase(line.find('#'));
        std::istringstream ls(line);
        ModelPoint p;
        double vs;
        if (ls >> p.depth >> p.vp >> vs)
            m.push_back(p);
    }
    return m;
}

// P velocity at a depth, linear in depth between the model's points (the
// upper value at a discontinuity is that of the layer above).
double velocityAt(const std::vector<ModelPoint> &m, double depth, bool below = true)
{
    for (std::size_t i = 0; i + 1 < m.size(); ++i) {
        const ModelPoint &a = m[i], &b = m[i + 1];
        if (b.depth == a.depth)
            continue;
        if (depth < b.depth || (depth == b.depth && !below) ) {
            if (depth < a.depth)
                continue;
            return a.vp + (b.vp - a.vp) * (depth - a.depth) / (b.depth - a.depth);
        }
    }
    return m.back().vp;
}

// Rays shot through the model: distance (radians) of a P ray of ray
// parameter p (s/rad) from radius r0 up to radius r1 (r0 < r1), with the
// turning point at r0 when it lies there.
class RayShooter {
public:
    explicit RayShooter(std::vector<ModelPoint> m) : m_(std::move(m)) {}

    double velocity(double depth) const { return velocityAt(m_, depth); }
    double eta(double r) const { return r / velocityAt(m_, kRadius - r); }

    // Radius where eta falls to p below the radius `from` (eta decreases
    // with depth through the mantle).
    double turning(double p, double from) const
    {
        double lo = kRadius - 2891.0, hi = from;
        if (eta(lo) >= p)
            return -1.0;
        for (int i = 0; i < 200; ++i) {
            const double mid = 0.5 * (lo + hi);
            (eta(mid) > p ? hi : lo) = mid;
        }
        return hi;
    }

    double distance(double p, double r0, double r1, bool turnsAtR0) const
    {
        // Pieces between the model radii, integrated with Simpson's rule;
        // at a turning point the substitution r = r0 + w^2 removes the
        // inverse square-root singularity.
        std::vector<double> cuts = {r0};
        for (const ModelPoint &q : m_) {
            const double r = kRadius - q.depth;
            if (r > r0 && r < r1 && r != cuts.back())
                cuts.push_back(r);
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        cuts.push_back(r1);
        auto f = [&](double r) {
            const double e = eta(r);
            return p / (r * std::sqrt(std::max(e * e - p * p, 1e-300)));
        };
        double sum = 0.0;
        const int n = 400;
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            const double a = cuts[k], b = cuts[k + 1];
            // Stay inside the layer so the velocity is that of this piece.
            const double eps = 1e-9 * (b - a);
            double piece = 0.0;
            if (k == 0 && turnsAtR0) {
                const double wmax = std::sqrt(b - a);
                auto g = [&](double w) {
                    if (w == 0.0) {
                        // Limit of f(r0 + w^2) * 2w as w -> 0.
                        const double dr = 1e-7 * (b - a);
                        const double e1 = eta(a + dr);
                        return 2.0 * p / (a * std::sqrt((e1 * e1 - p * p) / dr));
                    }
                    return f(a + w * w) * 2.0 * w;
                };
                const double h = wmax / n;
                for (int i = 0; i <= n; ++i) {
                    const double wgt = (i == 0 || i == n) ? 1.0 : (i % 2 ? 4.0 : 2.0);
                    piece += wgt * g(std::min(std::max(i * h, 0.0), wmax - eps));
                }
                piece *= h / 3.0;
            } else {
                const double h = (b - a) / n;
                for (int i = 0; i <= n; ++i) {
                    const double wgt = (i == 0 || i == n) ? 1.0 : (i % 2 ? 4.0 : 2.0);
                    piece += wgt * f(std::min(std::max(a + i * h, a + eps), b - eps));
                }
                piece *= h / 3.0;
            }
            sum += piece;
        }
        return sum;
    }

    // Distance of the down-going ray from a source at depth h.
    double downDistance(double p, double h) const
    {
        const double rs = kRadius - h;
        const double rt = turning(p, rs);
        return distance(p, rt, kRadius, true) + distance(p, rt, rs, true);
    }

    // Take-off angle (degrees) of the lower-mantle P ray from depth h to
    // distance delta (degrees), found by bisection on p.
    double takeoff(double h, double delta) const
    {
        const double target = delta * kPi / 180.0;
        const double rs = kRadius - h;
        // Rays that turn between the 660 km discontinuity and the core.
        double lo = eta(kRadius - 2891.0) * (1.0 + 1e-9);
        double hi = eta(kRadius - 660.0 - 1e-6);
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            (downDistance(mid, h) > target ? lo : hi) = mid;
        }
        const double p = 0.5 * (lo + hi);
        const double vs = velocityAt(m_, h);
        return std::asin(std::min(p * vs / rs, 1.0)) * 180.0 / kPi;
    }

private:
    std::vector<ModelPoint> m_;
};

} // namespace

TEST(takeoff_Ak135, TakeoffAgreesWithRaysShotThroughTheModel)
{
    TableCopy tables(AK135_TABLES);
    RayShooter shooter(readModel());
    for (float depth : {0.0f, 33.0f, 100.0f, 300.0f, 600.0f}) {
        for (float delta : {30.0f, 50.0f, 70.0f, 89.0f}) {
            SCOPED_TRACE("depth " + std::to_string(depth) + " delta " + std::to_string(delta));
            float h = depth, d = delta, v = 0.0f, angle = 0.0f;
            int error = -1;
            char message[80];
            takeoff_(h, d, v, angle, error, message);
            ASSERT_EQ(error, 0);
            const double expected = shooter.takeoff(depth, delta);
            EXPECT_NEAR(angle, expected, 0.2);
        }
    }
}

// On a grid of depths and distances the first arrival's derivatives agree
// with differences of its travel time, its direction cosines with the
// source velocity, and it is a mantle P (PKiKP is far slower in slowness).
TEST(takeoff_Ak135, FirstArrivalDerivativesAreConsistent)
{
    TableCopy tables(AK135_TABLES);
    RayShooter model(readModel());
    const double pkikpMaxSlowness = 2.1;   // s/degree, the PKiKP branch ends below it
    auto first = [](float h, float d) {
        integer status = 0;
        std::vector<Arrival> a = arrivals(h, d, status);
        EXPECT_EQ(status, 0);
        return a.empty() ? Arrival{"", 0, 0, 0} : a[0];
    };
    for (float depth : {0.0f, 0.5f, 10.0f, 33.0f, 100.0f, 300.0f, 600.0f}) {
        for (float delta : {20.0f, 35.0f, 50.0f, 70.0f, 89.0f}) {
            SCOPED_TRACE("depth " + std::to_string(depth) + " delta " + std::to_string(delta));
            const Arrival a = first(depth, delta);
            ASSERT_FALSE(a.code.empty());
            EXPECT_GT(a.dtdd, pkikpMaxSlowness);

            const double dtdd = (first(depth, delta + 0.05f).tt - first(depth, delta - 0.05f).tt) / 0.1;
            EXPECT_NEAR(a.dtdd, dtdd, 0.01);

            // The surface has no layer above: a one-sided difference there.
            const float up = depth >= 1.0f ? depth - 1.0f : depth;
            const double dtdh = (first(depth + 1.0f, delta).tt - first(up, delta).tt) / (depth + 1.0f - up);
            EXPECT_NEAR(a.dtdh, dtdh, 0.003);

            const double rs = kRadius - depth;
            const double horizontal = a.dtdd * 180.0 / kPi / rs;
            const double v = model.velocity(depth);
            EXPECT_NEAR(horizontal * horizontal + a.dtdh * a.dtdh, 1.0 / (v * v), 1e-3 / (v * v));
        }
    }
}
