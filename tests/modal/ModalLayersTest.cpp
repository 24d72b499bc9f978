// Earth flattening, layer subdivision and the depth limit of a mode.
#include "ModalTestSupport.h"
#include "modal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const double R = 6371.0;

// Mean of f over [z0, z1] by Simpson's rule.
template <class F> double mean(F f, double z0, double z1)
{
    const int n = 2000;
    const double h = (z1 - z0) / n;
    double s = f(z0) + f(z1);
    for (int i = 1; i < n; ++i)
        s += f(z0 + i * h) * (i % 2 ? 4 : 2);
    return s * h / 3 / (z1 - z0);
}

struct Flattened {
    std::vector<double> d, a, b, rho;
};

Flattened flatten(std::vector<double> d, std::vector<double> a, std::vector<double> b, std::vector<double> rho,
                  int ifunc)
{
    int n = static_cast<int>(d.size());
    EXPECT_EQ(flat_(d.data(), rho.data(), a.data(), b.data(), n, ifunc), 0);
    EXPECT_EQ(n, static_cast<int>(d.size()));
    return {d, a, b, rho};
}

TEST(ModalFlat, LayerTakesAveragesOverItsFlattenedDepthRange)
{
    // z = R ln(R/r): velocities scale with R/r = exp(z/R), densities with
    // (r/R)^p = exp(-p z/R), averaged over the flattened layer.
    struct Case {
        int ifunc;
        double p;
        double densityFactor;   // the same average, rounded
    };
    for (const Case &k : {Case{1, 5.0, 0.9614711}, Case{2, 2.275, 0.9822180}}) {
        SCOPED_TRACE(k.ifunc);
        const Flattened f = flatten({100, 0}, {6, 8}, {3.5, 4.5}, {3, 3.3}, k.ifunc);
        const double r = R - 100, Z = R * std::log(R / r);
        const double vel = mean([](double z) { return std::exp(z / R); }, 0, Z);
        const double den = mean([&](double z) { return std::exp(-k.p * z / R); }, 0, Z);
        EXPECT_NEAR(f.d[0], Z, 1e-9);
        EXPECT_NEAR(f.d[0], 100.79312, 1e-5);
        EXPECT_NEAR(f.a[0] / 6, vel, 1e-9);
        EXPECT_NEAR(f.b[0] / 3.5, vel, 1e-9);
        EXPECT_NEAR(vel, 1.0079522, 1e-7);
        EXPECT_NEAR(f.rho[0] / 3, den, 1e-9);
        EXPECT_NEAR(den, k.densityFactor, 1e-7);
        // Half-space: values at its top radius, thickness 0.
        EXPECT_NEAR(f.a[1], 8 * R / r, 1e-9);
        EXPECT_NEAR(f.b[1], 4.5 * R / r, 1e-9);
        EXPECT_NEAR(f.rho[1], 3.3 * std::pow(r / R, k.p), 1e-9);
        EXPECT_EQ(f.d[1], 0.0);
    }
}

TEST(ModalFlat, LoveAndRayleighDifferOnlyInDensity)
{
    const modaltest::LayeredModel m = modaltest::readModel("PREM68.mod");
    const Flattened l = flatten(m.d, m.a, m.b, m.rho, 1);
    const Flattened r = flatten(m.d, m.a, m.b, m.rho, 2);
    EXPECT_EQ(l.d, r.d);
    EXPECT_EQ(l.a, r.a);
    EXPECT_EQ(l.b, r.b);
    for (std::size_t i = 0; i < l.rho.size(); ++i)
        EXPECT_LT(l.rho[i], r.rho[i]) << i;   // a higher power of r/R < 1
    // The flattened depth of the half-space top is R ln(R / (R - 2021)).
    double z = 0;
    for (double d : l.d)
        z += d;
    EXPECT_NEAR(z, R * std::log(R / (R - 2021.0)), 1e-9);
}

TEST(ModalFlat, ZeroThicknessLayerTakesTheValuesAtItsRadius)
{
    // An empty layer between two others changes nothing around it.
    const Flattened with = flatten({50, 0, 30, 0}, {6, 7, 7.5, 8}, {3.5, 3.9, 4.2, 4.5}, {2.8, 3, 3.1, 3.3}, 2);
    const Flattened without = flatten({50, 30, 0}, {6, 7.5, 8}, {3.5, 4.2, 4.5}, {2.8, 3.1, 3.3}, 2);
    const double r = R - 50;
    EXPECT_NEAR(with.a[1], 7 * R / r, 1e-12);
    EXPECT_NEAR(with.b[1], 3.9 * R / r, 1e-12);
    EXPECT_NEAR(with.rho[1], 3 * std::pow(r / R, 2.275), 1e-12);
    EXPECT_EQ(with.d[1], 0.0);
    for (int i : {0, 2, 3}) {
        const int j = i == 0 ? 0 : i - 1;
        EXPECT_DOUBLE_EQ(with.a[i], without.a[j]) << i;
        EXPECT_DOUBLE_EQ(with.rho[i], without.rho[j]) << i;
        EXPECT_DOUBLE_EQ(with.d[i], without.d[j]) << i;
    }
}

void storeLayers(int M, bool liquidTop)
{
    for (int i = 0; i < M; ++i) {
        d_.d[i] = 10.0f + i;
        d_.a[i] = 5.0f + 0.1f * i;
        d_.b[i] = liquidTop && i == 0 ? 0.0f : 3.0f + 0.1f * i;
        d_.rho[i] = 2.5f + 0.01f * i;
        q_.qa[i] = 100.0f + i;
        q_.qb[i] = 50.0f + i;
    }
    d_.d[M - 1] = 0.0f;
}

TEST(ModalSubdivision, CountsAndSublayers)
{
    struct Case {
        int M, N;
        bool liquid;
        int count, ndiv;
    };
    const Case cases[] = {
        {5, 3, true, 11, 3}, {5, 3, false, 13, 3}, {12, 10, false, 100, 9},
        {100, 2, false, 100, 1}, {2, 99, false, 100, 99}, {4, 1, false, 4, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "M=" << k.M << " N=" << k.N << " liquid=" << k.liquid);
        storeLayers(k.M, k.liquid);
        const ModalLayers before = d_;
        c_.ndiv = k.N;
        EXPECT_EQ(modal::subdivideModel(k.M), k.count);
        EXPECT_EQ(c_.m, k.count);
        EXPECT_EQ(c_.ndiv, k.ndiv);
        // Walk the sublayers: each original layer in order, the liquid top
        // and the half-space whole, the others cut into equal parts.
        int i = 0;
        double total = 0, totalBefore = 0;
        for (int j = 0; j < k.M; ++j) {
            const int parts = (j == k.M - 1 || (k.liquid && j == 0)) ? 1 : k.ndiv;
            for (int s = 0; s < parts; ++s, ++i) {
                ASSERT_LT(i, k.count);
                EXPECT_EQ(d_.a[i], before.a[j]);
                EXPECT_EQ(d_.b[i], before.b[j]);
                EXPECT_EQ(d_.rho[i], before.rho[j]);
                EXPECT_FLOAT_EQ(d_.d[i], before.d[j] / parts);
                total += d_.d[i];
            }
            totalBefore += before.d[j];
        }
        EXPECT_EQ(i, k.count);
        EXPECT_EQ(d_.d[k.count - 1], 0.0f);
        EXPECT_NEAR(total, totalBefore, 1e-3);
    }
}

TEST(ModalSubdivision, QValuesGoToACopyAndFollowTheirLayers)
{
    storeLayers(5, true);
    const ModalQ before = q_;
    for (int pass = 0; pass < 2; ++pass) {   // a second mode sees the same values
        c_.ndiv = 3;
        float qa[kModalLayers], qb[kModalLayers];
        ASSERT_EQ(modal::subdivideQ(5, qa, qb), 11);
        EXPECT_EQ(c_.m, 11);
        const int layerOf[11] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4};
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(qa[i], before.qa[layerOf[i]]) << i;
            EXPECT_EQ(qb[i], before.qb[layerOf[i]]) << i;
        }
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(q_.qb[i], before.qb[i]);
    }
}

TEST(ModalDepthLimit, StopsAtTheFirstContrastBelowTheLimitDepth)
{
    // Six 10 km layers and a half-space; the mode is slower than every S
    // velocity, so the walked thickness grows by 10 km per layer.
    const float a[7] = {5.0f, 5.0f, 6.0f, 6.0f, 6.0f, 6.5f, 7.0f};
    const float b[7] = {3.0f, 3.0f, 3.0f, 3.5f, 3.4f, 3.4f, 4.0f};
    for (int i = 0; i < 7; ++i) {
        d_.a[i] = a[i];
        d_.b[i] = b[i];
        d_.rho[i] = 3.0f;
        d_.d[i] = i < 6 ? 10.0f : 0.0f;
    }
    struct Case {
        float c, dmax;
        bool pFirst;
        int K;
    };
    const Case cases[] = {
        {2.0f, 15.0f, false, 4},    // past 15 km in layer 2; S rises under layer 3
        {2.0f, 15.0f, true, 3},     // P rises already under layer 2
        {2.0f, 35.0f, false, 4},    // layer 4: S falls below it -> 4
        {2.0f, 35.0f, true, 4},     // layer 4: P equal, S falls -> 4
        {2.0f, 45.0f, false, 7},    // layer 5: S equal, go on; layer 6: S rises
        {2.0f, 45.0f, true, 6},     // layer 5: P rises under it -> 6
        {2.0f, 1000.0f, false, 7},  // never deep enough
        {3.45f, 5.0f, false, 4},    // layer 4 alone is deep enough
        {3.45f, 15.0f, false, 7},   // only layers 4 and 7 count: the last one
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "c=" << k.c << " dmax=" << k.dmax << " P=" << k.pFirst);
        EXPECT_EQ(modal::depthLimit(7, k.c, k.dmax, k.pFirst), k.K);
    }
}

} // namespace
