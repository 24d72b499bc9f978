// Group velocity, phase-velocity partials and the attenuation coefficient
// of the eigenfunction routines against finite differences of the roots of
// the period equation.
#include "ModalTestSupport.h"
#include "TestSupport.h"
#include "modal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using modaltest::LayeredModel;
using modaltest::readModel;
using modaltest::SetupStructure;

namespace {

const double kTwoPi = 2 * std::acos(-1.0);

// Phase velocity of `mode` at period T by the root search alone.
double root(const LayeredModel &m, int ifunc, double T, int mode, bool flatten, float c1)
{
    SetupStructure(m, ifunc, static_cast<float>(T), mode, 1, 4.0f, c1, 0.01f, flatten, 1, 0.0f);
    int ierr = -1;
    disper_(ifunc, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(new_.kmx[mode - 1], 1) << "mode " << mode << " T " << T;
    return o_.ctab[mode - 1][0];
}

// dw/dk from the roots at w (1 +- 1e-3).
double groupVelocity(const LayeredModel &m, int ifunc, double T, int mode, bool flatten, float c1)
{
    const double eps = 1e-3;
    const double wp = kTwoPi / T * (1 + eps), wm = kTwoPi / T * (1 - eps);
    const double cp = root(m, ifunc, kTwoPi / wp, mode, flatten, c1);
    const double cm = root(m, ifunc, kTwoPi / wm, mode, flatten, c1);
    return (wp - wm) / (wp / cp - wm / cm);
}

// The eigenfunction calls of one structure and period for modes 1..mode,
// as the callers make them; the model is subdivided once.
void eigenPass(int ifunc, int mode)
{
    int k = 1;
    ModalLayers once{};
    int mOnce = 0;
    for (int j = 1; j <= mode; ++j) {
        int call = j - 1;
        if (ifunc == 1)
            leigen_(call, k, j);
        else
            reigen_(call, k, j);
        if (j == 1) {
            once = d_;
            mOnce = c_.m;
        } else {
            EXPECT_EQ(c_.m, mOnce);
            EXPECT_EQ(std::memcmp(&once, &d_, sizeof d_), 0);
        }
    }
}

LayeredModel gradient100()
{
    LayeredModel m;
    for (int i = 0; i < 100; ++i) {
        m.d.push_back(i < 99 ? 5.0 : 0.0);
        m.a.push_back(6.0 + 0.02 * i);
        m.b.push_back(3.4 + 0.012 * i);
        m.rho.push_back(2.7 + 0.005 * i);
    }
    return m;
}

TEST(ModalGroupVelocity, EqualsDomegaDkOfTheRoots)
{
    ravtest::TempDir dir;
    modaltest::openListErr();
    struct Case {
        const char *model;   // nullptr: 100 layers, each 5 km
        int ifunc;
        double T;
        int mode, ndiv;
        bool flatten;
        float c1;
    };
    const Case cases[] = {
        {"LH.mod", 1, 40, 1, 10, false, 3.0f},     {"LH.mod", 2, 40, 1, 10, false, 2.9f},
        {"LH.mod", 1, 8, 2, 10, false, 3.0f},      {"LH.mod", 2, 6, 2, 10, false, 2.9f},
        {"OCEAN.mod", 1, 20, 1, 10, false, 3.0f},  {"OCEAN.mod", 2, 20, 1, 10, false, 1.0f},
        {"OCEAN.mod", 2, 60, 1, 10, false, 1.0f},  {"CRUST3.mod", 2, 15, 1, 8, false, 2.7f},
        {"PREM68.mod", 1, 50, 1, 1, true, 2.0f},   {"PREM68.mod", 2, 50, 1, 1, true, 2.0f},
        {"PREM68.mod", 2, 150, 1, 1, true, 2.0f},  {nullptr, 1, 100, 1, 2, true, 3.0f},
        {nullptr, 2, 100, 1, 2, true, 3.0f},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(testing::Message() << (cs.model ? cs.model : "100 layers") << " ifunc " << cs.ifunc
                                        << " T=" << cs.T << " mode " << cs.mode);
        const LayeredModel m = cs.model ? readModel(cs.model) : gradient100();
        const double U = groupVelocity(m, cs.ifunc, cs.T, cs.mode, cs.flatten, cs.c1);
        SetupStructure(m, cs.ifunc, static_cast<float>(cs.T), cs.mode, cs.ndiv, 4.0f, cs.c1, 0.01f, cs.flatten, 2,
                       30.0f);
        int ierr = -1;
        int wave = cs.ifunc;
        disper_(wave, ierr);
        ASSERT_EQ(ierr, 0);
        eigenPass(cs.ifunc, cs.mode);
        EXPECT_NEAR(rco_.u, U, 1e-3 * U);
        ASSERT_LE(rar_.nnode, kModalNodes);
        if (!cs.model) {   // the mode reaches the half-space: 100 layers, 101 nodes
            EXPECT_EQ(c_.ndiv, 1);
            EXPECT_EQ(rar_.nnode, 101);
        }
        EXPECT_TRUE(std::isfinite(deriv_.vr) && std::isfinite(deriv_.dvr[0]));
    }
    EXPECT_EQ(modaltest::closeListErr(), "");
}

// Partials and attenuation on LH: the sublayer partials of each layer add up
// to the change of the root with that layer's velocity, and qatt_ weighs
// them with the layer Q values.
TEST(ModalPartials, SumOverSublayersEqualsRootDifferencesAndWeighTheAttenuation)
{
    ravtest::TempDir dir;
    modaltest::openListErr();
    const LayeredModel lh = readModel("LH.mod");
    struct Case {
        int ifunc;
        double T;
        int mode;
        float c1;
    };
    for (const Case &cs : {Case{1, 40, 1, 3.0f}, Case{2, 40, 1, 2.9f}, Case{1, 8, 2, 3.0f}, Case{2, 6, 2, 2.9f}}) {
        SCOPED_TRACE(testing::Message() << "ifunc " << cs.ifunc << " T=" << cs.T << " mode " << cs.mode);
        const double c = root(lh, cs.ifunc, cs.T, cs.mode, false, cs.c1);
        const double U = groupVelocity(lh, cs.ifunc, cs.T, cs.mode, false, cs.c1);
        // dc/dbeta and dc/dalpha of the layer and the half-space.
        const double delta = 0.02;
        double dcdb[2], dcda[2];
        for (int j = 0; j < 2; ++j) {
            for (int wave = 0; wave < 2; ++wave) {
                LayeredModel up = lh, down = lh;
                (wave ? up.a : up.b)[j] += delta;
                (wave ? down.a : down.b)[j] -= delta;
                const double d = (root(up, cs.ifunc, cs.T, cs.mode, false, cs.c1) -
                                  root(down, cs.ifunc, cs.T, cs.mode, false, cs.c1)) /
                                 (2 * delta);
                (wave ? dcda : dcdb)[j] = d;
            }
        }
        if (cs.ifunc == 1) {   // Love modes do not see the P velocities
            EXPECT_EQ(dcda[0], 0.0);
            EXPECT_EQ(dcda[1], 0.0);
        }

        SetupStructure(lh, cs.ifunc, static_cast<float>(cs.T), cs.mode, 4, 4.0f, cs.c1, 0.01f, false, 1, 0.0f);
        for (int i = 0; i < 2; ++i) {
            q_.qa[i] = i == 0 ? 120.0f : 400.0f;
            q_.qb[i] = i == 0 ? 50.0f : 200.0f;
        }
        const ModalQ layerQ = q_;
        int ierr = -1;
        int wave = cs.ifunc;
        disper_(wave, ierr);
        ASSERT_EQ(ierr, 0);
        // The modes below also take their attenuation, as the callers do.
        int k = 1;
        int ifunc = cs.ifunc;
        float gamma = -1;
        for (int j = 1; j <= cs.mode; ++j) {
            int call = j - 1;
            if (cs.ifunc == 1)
                leigen_(call, k, j);
            else
                reigen_(call, k, j);
            qatt_(ifunc, gamma);
            EXPECT_EQ(std::memcmp(&layerQ, &q_, sizeof q_), 0);
        }
        EXPECT_EQ(c_.m, 5);
        EXPECT_NEAR(rco_.c, c, 1e-5);
        double sb[2] = {0, 0}, sa[2] = {0, 0};
        for (int i = 0; i < 5; ++i) {
            sb[i < 4 ? 0 : 1] += rar1_.dcdb[i];
            sa[i < 4 ? 0 : 1] += rar1_.dcda[i];
        }
        for (int j = 0; j < 2; ++j) {
            EXPECT_NEAR(sb[j], dcdb[j], 1e-3) << "layer " << j + 1;
            EXPECT_NEAR(sa[j], dcda[j], 1e-3) << "layer " << j + 1;
        }

        // gamma = w / (2 c^2) * sum of v dc/dv / Q over the layers.
        const double w = kTwoPi / cs.T;
        double sum = 0;
        for (int j = 0; j < 2; ++j)
            sum += lh.b[j] * dcdb[j] / layerQ.qb[j] + (cs.ifunc == 2 ? lh.a[j] * dcda[j] / layerQ.qa[j] : 0.0);
        const double ref = w / (2 * c * c) * sum;
        EXPECT_NEAR(gamma, ref, 2e-3 * ref);

        // Uniform Q: the velocities scale c, so gamma = w / (2 U Q).
        for (int i = 0; i < 2; ++i)
            q_.qa[i] = q_.qb[i] = 100.0f;
        qatt_(ifunc, gamma);
        EXPECT_NEAR(gamma, w / (2 * U * 100), 1e-3 * w / (2 * U * 100));
        // Love modes ignore Q of P waves; Q <= 0 drops a term.
        const float uniform = gamma;
        q_.qa[0] = -1.0f;
        q_.qa[1] = 7.0f;
        qatt_(ifunc, gamma);
        if (cs.ifunc == 1) {
            EXPECT_EQ(gamma, uniform);
        } else {
            EXPECT_NE(gamma, uniform);
        }
        for (float none : {0.0f, -3.0f}) {
            for (int i = 0; i < 2; ++i)
                q_.qa[i] = q_.qb[i] = none;
            qatt_(ifunc, gamma);
            EXPECT_EQ(gamma, 0.0f);
        }
    }
    EXPECT_EQ(modaltest::closeListErr(), "");
}

TEST(ModalDecay, ModeDeadAtDepthLeavesZeroNodes)
{
    // A slow 2 km layer over 20 km of half-space material: at short periods
    // the mode has died out long before the half-space.  The nodes below
    // stay 0 (Rayleigh: the integration ends; Love: values under 1e-20 in
    // layers as fast as the half-space become 0), and the group velocity
    // is unchanged.
    ravtest::TempDir dir;
    modaltest::openListErr();
    LayeredModel m;
    m.d = {2, 20, 0};
    m.a = {3.0, 8.0, 8.0};
    m.b = {1.5, 4.5, 4.5};
    m.rho = {2.0, 3.3, 3.3};
    for (int ifunc : {1, 2}) {
        SCOPED_TRACE(ifunc);
        const double T = ifunc == 1 ? 1.2 : 2.0;
        const double U = groupVelocity(m, ifunc, T, 1, false, 1.25f);
        SetupStructure(m, ifunc, static_cast<float>(T), 1, 40, 4.0f, 1.25f, 0.01f, false, 1, 0.0f);
        int ierr = -1;
        disper_(ifunc, ierr);
        ASSERT_EQ(ierr, 0);
        eigenPass(ifunc, 1);
        ASSERT_EQ(c_.m, 81);
        ASSERT_EQ(rar_.nnode, 82);
        EXPECT_NEAR(rco_.u, U, 1e-3 * U);
        const float limit = ifunc == 1 ? 1e-20f : 1e-15f;
        int firstZero = 0;
        for (int l = 1; l < rar_.nnode; ++l)
            if (rar_.ur[l] == 0.0f && rar_.uz[l] == 0.0f && rar_.tr[l] == 0.0f) {
                firstZero = l;
                break;
            }
        ASSERT_GT(firstZero, 41);   // inside the fast layer
        for (int l = firstZero; l < rar_.nnode; ++l) {
            EXPECT_EQ(rar_.ur[l], 0.0f) << l;
            EXPECT_EQ(rar_.uz[l], 0.0f) << l;
            EXPECT_EQ(rar_.tz[l], 0.0f) << l;
            EXPECT_EQ(rar_.tr[l], 0.0f) << l;
            EXPECT_EQ(rar1_.dcdb[l - 1], 0.0) << l;
        }
        const float last = std::fabs(rar_.ur[firstZero - 1]) + std::fabs(rar_.uz[firstZero - 1]);
        EXPECT_GT(last, 0.0f);
        EXPECT_LT(last, 1e3f * limit);
    }
    EXPECT_EQ(modaltest::closeListErr(), "");
}

} // namespace
