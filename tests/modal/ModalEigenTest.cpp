// Love and Rayleigh eigenfunctions, energy integrals, group velocity and
// the values at the source depth, against closed forms.
#include "ModalTestSupport.h"
#include "TestSupport.h"
#include "modal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using modaltest::LayeredModel;
using modaltest::readModel;
using modaltest::SetupStructure;

namespace {

const double kPi = std::acos(-1.0);

void findModes(int ifunc)
{
    int ierr = -1;
    disper_(ifunc, ierr);
    ASSERT_EQ(ierr, 0);
}

void eigen(int ifunc, int call, int mode)
{
    int k = 1;
    if (ifunc == 1)
        leigen_(call, k, mode);
    else
        reigen_(call, k, mode);
}

// ---------------------------------------------------------------- Love, layer over half-space

// One layer (h, b1, r1) over a half-space (b2, r2): u = cos(nu1 z) in the
// layer, cos(nu1 h) exp(-nu2 (z - h)) below; u = 1 at the surface.
struct LoveLayer {
    double h = 35, b1 = 3.5, r1 = 2.8, b2 = 4.5, r2 = 3.3;
    double c, k, nu1, nu2, mu1, mu2;
    LoveLayer(double T, double cc) : c(cc)
    {
        k = 2 * kPi / (T * c);
        nu1 = k * std::sqrt(c * c / (b1 * b1) - 1);
        nu2 = k * std::sqrt(1 - c * c / (b2 * b2));
        mu1 = b1 * b1 * r1;
        mu2 = b2 * b2 * r2;
    }
    double u(double z) const
    {
        return z <= h ? std::cos(nu1 * z) : std::cos(nu1 * h) * std::exp(-nu2 * (z - h));
    }
    double dudz(double z) const
    {
        return z < h ? -nu1 * std::sin(nu1 * z) : -nu2 * u(z);
    }
    double mu(double z) const { return z < h ? mu1 : mu2; }
    // Integrals of cos^2 and sin^2 over the layer, of the tail below it.
    double cos2() const { return h / 2 + std::sin(2 * nu1 * h) / (4 * nu1); }
    double sin2() const { return h / 2 - std::sin(2 * nu1 * h) / (4 * nu1); }
    double tail() const { return std::pow(std::cos(nu1 * h), 2) / (2 * nu2); }
    double sumi0() const { return r1 * cos2() + r2 * tail(); }
    double sumi1() const { return mu1 * cos2() + mu2 * tail(); }
    double sumi2() const { return mu1 * nu1 * nu1 * sin2() + mu2 * tail() * nu2 * nu2; }
};

TEST(ModalLoveEigen, LayerOverHalfSpaceMatchesTheClosedForm)
{
    ravtest::TempDir dir;
    modaltest::openListErr();
    struct Case {
        double T;
        int mode;
    };
    // Mode 2 comes from a second call on the structure already subdivided.
    for (const Case &cs : {Case{5, 1}, Case{5, 2}, Case{20, 1}, Case{80, 1}, Case{160, 1}}) {
        SCOPED_TRACE(testing::Message() << "T=" << cs.T << " mode " << cs.mode);
        const LayeredModel lh = readModel("LH.mod");
        SetupStructure(lh, 1, static_cast<float>(cs.T), cs.mode, 20, 4.0f, 3.0f, 0.01f, false, 2, 10.0f);
        findModes(1);
        eigen(1, 0, 1);
        EXPECT_EQ(c_.m, 21);
        const ModalLayers once = d_;
        if (cs.mode == 2) {
            eigen(1, 1, 2);
            EXPECT_EQ(c_.m, 21);
            EXPECT_EQ(std::memcmp(&once, &d_, sizeof d_), 0);
        }
        const double ref = modaltest::loveLayerRoot(35, 3.5, 2.8, 4.5, 3.3, cs.T, cs.mode);
        EXPECT_NEAR(rco_.c, ref, 2e-4);
        const LoveLayer L(cs.T, rco_.c);
        EXPECT_NEAR(rco_.wvno, L.k, 1e-6 * L.k);
        EXPECT_NEAR(rco1_.sumi0, L.sumi0(), 1e-4 * L.sumi0());
        EXPECT_NEAR(rco1_.sumi1, L.sumi1(), 1e-4 * L.sumi1());
        EXPECT_NEAR(rco1_.sumi2, L.sumi2(), 1e-4 * L.sumi2());
        const double U = L.sumi1() / (L.sumi0() * L.c);
        EXPECT_NEAR(rco_.u, U, 1e-4 * U);

        // Nodes: the surface, then the middle of each sublayer and the top
        // of the half-space; displacement and stress mu du/dz there.
        ASSERT_EQ(rar_.nnode, 22);
        EXPECT_EQ(rar_.z[0], 0.0f);
        for (int l = 1; l <= 21; ++l)
            EXPECT_NEAR(rar_.z[l], l < 21 ? 1.75 * l - 0.875 : 35.0, 1e-4) << l;
        for (int l = 0; l < 22; ++l) {
            EXPECT_NEAR(rar_.ur[l], L.u(rar_.z[l]), 1e-4) << l;
            const double tau = l == 0 ? 0.0 : L.mu(rar_.z[l]) * L.dudz(rar_.z[l]);
            EXPECT_NEAR(rar_.tr[l], tau, 1e-4 * L.mu2 * L.k) << l;
        }

        // The source at 10 km (in the layer) and 50 km (in the half-space).
        for (float zs : {10.0f, 50.0f, 0.0f, 35.0f}) {
            deriv_.zsrc = zs;
            eigen(1, 1, cs.mode);
            EXPECT_NEAR(deriv_.vr, L.u(zs), 1e-4) << zs;
            EXPECT_NEAR(deriv_.dvr[0], L.dudz(zs), 1e-4 * L.k) << zs;
            EXPECT_EQ(deriv_.dvr[1], 0.0f);   // only the first derivative asked
        }
    }
    EXPECT_EQ(modaltest::closeListErr(), "");
}

TEST(ModalLoveEigen, HigherDerivativesAtTheSource)
{
    // nder 4: d^n u/dz^n of cos in the layer and of the decaying tail below.
    ravtest::TempDir dir;
    modaltest::openListErr();
    SetupStructure(readModel("LH.mod"), 1, 30.0f, 1, 10, 4.0f, 3.0f, 0.01f, false, 2, 20.0f);
    deriv_.nder = 4;
    findModes(1);
    c_.fact = 0.0f;   // the default depth factor of Love modes
    eigen(1, 0, 1);
    EXPECT_EQ(c_.fact, 7.0f);
    const LoveLayer L(30.0, rco_.c);
    const double layer[4] = {-L.nu1 * std::sin(L.nu1 * 20), -std::pow(L.nu1, 2) * std::cos(L.nu1 * 20),
                             std::pow(L.nu1, 3) * std::sin(L.nu1 * 20), std::pow(L.nu1, 4) * std::cos(L.nu1 * 20)};
    for (int n = 0; n < 4; ++n)
        EXPECT_NEAR(deriv_.dvr[n], layer[n], 1e-4 * std::pow(L.k, n + 1)) << n + 1;
    deriv_.zsrc = 60.0f;
    eigen(1, 1, 1);
    for (int n = 0; n < 4; ++n)
        EXPECT_NEAR(deriv_.dvr[n], std::pow(-L.nu2, n + 1) * L.u(60), 1e-4 * std::pow(L.k, n + 1)) << n + 1;
    EXPECT_EQ(modaltest::closeListErr(), "");
}

TEST(ModalLoveEigen, LiquidTopLeavesTheModeOfTheSolidStack)
{
    // 3 km of water on LH: the same mode, nodes from the sea floor down, no
    // contribution of the water; nothing above the sea floor.
    ravtest::TempDir dir;
    modaltest::openListErr();
    for (double T : {10.0, 40.0}) {
        SCOPED_TRACE(T);
        SetupStructure(readModel("LH.mod"), 1, static_cast<float>(T), 1, 10, 4.0f, 3.0f, 0.01f, false, 2, 10.0f);
        findModes(1);
        eigen(1, 0, 1);
        const ModalMode lhMode = rco_;
        const ModalEnergy lhEnergy = rco1_;
        const ModalNodes lhNodes = rar_;
        const float lhSource[2] = {deriv_.vr, deriv_.dvr[0]};

        SetupStructure(readModel("OCEAN.mod"), 1, static_cast<float>(T), 1, 10, 4.0f, 3.0f, 0.01f, false, 2,
                       13.0f);
        findModes(1);
        eigen(1, 0, 1);
        EXPECT_EQ(c_.m, 12);   // the water stays whole
        EXPECT_NEAR(rco_.c, lhMode.c, 1e-5);
        EXPECT_NEAR(rco_.u, lhMode.u, 1e-5 * lhMode.u);
        EXPECT_NEAR(rco1_.sumi0, lhEnergy.sumi0, 1e-5 * lhEnergy.sumi0);
        EXPECT_NEAR(rco1_.sumi1, lhEnergy.sumi1, 1e-5 * lhEnergy.sumi1);
        // Node 1 at the sea floor; the nodes of the solid layers follow,
        // 3 km deeper than in LH.
        ASSERT_EQ(rar_.nnode, lhNodes.nnode);
        EXPECT_EQ(rar_.z[0], 3.0f);
        EXPECT_EQ(rar_.ur[0], 1.0f);
        EXPECT_EQ(rar_.tr[0], 0.0f);
        for (int l = 1; l < rar_.nnode; ++l) {
            EXPECT_NEAR(rar_.z[l], lhNodes.z[l] + 3.0f, 1e-4) << l;
            EXPECT_NEAR(rar_.ur[l], lhNodes.ur[l], 1e-5) << l;
        }
        EXPECT_NEAR(deriv_.vr, lhSource[0], 1e-5);
        EXPECT_NEAR(deriv_.dvr[0], lhSource[1], 1e-6);
        for (float zs : {0.0f, 2.9f}) {
            deriv_.zsrc = zs;
            eigen(1, 1, 1);
            EXPECT_EQ(deriv_.vr, 0.0f) << zs;
            EXPECT_EQ(deriv_.dvr[0], 0.0f) << zs;
        }
    }
    EXPECT_EQ(modaltest::closeListErr(), "");
}

// ---------------------------------------------------------------- Rayleigh, Poisson half-space

// Rayleigh wave of a Poisson half-space, uz = 1 at the surface: the
// decaying P part (k, -nua) and S part (-nub, k) of (ur, uz), with the
// ratio of their amplitudes fixed by the free-surface conditions.
struct PoissonHalfSpace {
    double a = 3 * std::sqrt(3.0), b = 3, rho = 2.5;
    double c, k, na, nb, A, B;
    PoissonHalfSpace(double T, double cc) : c(cc)
    {
        k = 2 * kPi / (T * c);
        na = k * std::sqrt(1 - c * c / (a * a));
        nb = k * std::sqrt(1 - c * c / (b * b));
        const double ratio = 2 * k * na / (k * k + nb * nb);   // B / A
        const double uz0 = -na + k * ratio;
        A = 1 / uz0;
        B = ratio / uz0;
    }
    double ur(double z) const { return k * A * std::exp(-na * z) - nb * B * std::exp(-nb * z); }
    double uz(double z) const { return -na * A * std::exp(-na * z) + k * B * std::exp(-nb * z); }
    double dur(double z) const { return -na * k * A * std::exp(-na * z) + nb * nb * B * std::exp(-nb * z); }
    double duz(double z) const { return na * na * A * std::exp(-na * z) - nb * k * B * std::exp(-nb * z); }
    double mu() const { return rho * b * b; }
    double lambda() const { return rho * (a * a - 2 * b * b); }
    double tz(double z) const { return (lambda() + 2 * mu()) * duz(z) - lambda() * k * ur(z); }
    double tr(double z) const { return mu() * (dur(z) + k * uz(z)); }
    // rho times the integral of ur^2 + uz^2 from 0 to infinity.
    double sumi0() const
    {
        const double p = k * A, q = -nb * B, r = -na * A, s = k * B;
        return rho * ((p * p + r * r) / (2 * na) + 2 * (p * q + r * s) / (na + nb) + (q * q + s * s) / (2 * nb));
    }
};

const double kPoissonRatio = std::sqrt(2 - 2 / std::sqrt(3.0));   // c / beta

// The values at each source depth (later calls of the current mode) against
// the closed form.
void expectSourceValues(const PoissonHalfSpace &P, std::initializer_list<float> depths)
{
    for (float zs : depths) {
        deriv_.zsrc = zs;
        eigen(2, 1, 1);
        EXPECT_NEAR(deriv_.vr, P.ur(zs), 1e-4) << zs;
        EXPECT_NEAR(deriv_.vz, P.uz(zs), 1e-4) << zs;
        EXPECT_NEAR(deriv_.dvr[0], P.dur(zs), 1e-4 * P.k) << zs;
        EXPECT_NEAR(deriv_.dvz[0], P.duz(zs), 1e-4 * P.k) << zs;
    }
}

TEST(ModalRayleighEigen, PoissonHalfSpaceMatchesTheClosedForm)
{
    ravtest::TempDir dir;
    modaltest::openListErr();
    for (double T : {5.0, 20.0, 60.0}) {
        SCOPED_TRACE(T);
        SetupStructure(readModel("PHS.mod"), 2, static_cast<float>(T), 1, 5, 4.0f, 2.5f, 0.01f, false, 2, 0.0f);
        findModes(2);
        eigen(2, 0, 1);
        EXPECT_EQ(c_.m, 6);
        EXPECT_NEAR(rco_.c / 3.0, kPoissonRatio, 2e-6);
        EXPECT_NEAR(kPoissonRatio, 0.919402, 1e-6);
        const PoissonHalfSpace P(T, rco_.c);
        EXPECT_NEAR(P.ur(0), 0.681250, 1e-4);
        EXPECT_NEAR(rco_.ell, P.ur(0), 1e-4);
        EXPECT_NEAR(rco_.u, rco_.c, 1e-4 * rco_.c);
        EXPECT_NEAR(rco1_.sumi0, P.sumi0(), 1e-4 * P.sumi0());

        // Nodes: surface, sublayer middles, top of the half-space.
        ASSERT_EQ(rar_.nnode, 7);
        for (int l = 0; l < 7; ++l) {
            const double z = rar_.z[l];
            EXPECT_NEAR(z, l == 0 ? 0.0 : l < 6 ? 2.0 * l - 1.0 : 10.0, 1e-4) << l;
            EXPECT_NEAR(rar_.ur[l], P.ur(z), 1e-4) << l;
            EXPECT_NEAR(rar_.uz[l], P.uz(z), 1e-4) << l;
            EXPECT_NEAR(rar_.tz[l], P.tz(z), 1e-4 * P.mu() * P.k) << l;
            EXPECT_NEAR(rar_.tr[l], P.tr(z), 1e-4 * P.mu() * P.k) << l;
        }

        expectSourceValues(P, {0.0f, 10.0f, 30.0f, 20.0f, 4.0f});
    }
    EXPECT_EQ(modaltest::closeListErr(), "");
}

TEST(ModalRayleighEigen, DepthLimitInTheTopLayer)
{
    // A 10 km Poisson lid over a slower half-space at T = 1 s: the mode is
    // the Rayleigh wave of the lid, and with fact 1 the depth limit falls in
    // layer 1, which becomes the half-space of the computation.
    ravtest::TempDir dir;
    modaltest::openListErr();
    LayeredModel lid;
    lid.d = {10, 0};
    lid.a = {3 * std::sqrt(3.0), 5.0};
    lid.b = {3, 2.9};
    lid.rho = {2.5, 2.5};
    SetupStructure(lid, 2, 1.0f, 1, 1, 1.0f, 2.5f, 0.01f, false, 2, 3.0f);
    findModes(2);
    eigen(2, 0, 1);
    EXPECT_NEAR(rco_.c / 3.0, kPoissonRatio, 2e-6);
    const PoissonHalfSpace P(1.0, rco_.c);
    EXPECT_NEAR(rco_.u, rco_.c, 1e-4 * rco_.c);
    EXPECT_NEAR(rco1_.sumi0, P.sumi0(), 1e-4 * P.sumi0());
    // Node 2, the half-space node, holds the values at the top of layer 1.
    ASSERT_EQ(rar_.nnode, 2);
    for (int l = 0; l < 2; ++l) {
        EXPECT_NEAR(rar_.ur[l], P.ur(0), 1e-4) << l;
        EXPECT_NEAR(rar_.uz[l], 1.0, 1e-6) << l;
        EXPECT_NEAR(rar_.tz[l], 0.0, 1e-4 * P.mu() * P.k) << l;
        EXPECT_NEAR(rar_.tr[l], 0.0, 1e-4 * P.mu() * P.k) << l;
    }
    expectSourceValues(P, {3.0f, 0.0f, 8.0f});
    EXPECT_EQ(modaltest::closeListErr(), "");
}

// ---------------------------------------------------------------- source values in layered structures

// The eigenfunction and its first derivative are continuous across an
// interface: continuing from the node above and from the node below give
// the same values there.
TEST(ModalSourceDepth, ContinuationsFromNeighbouringNodesAgree)
{
    ravtest::TempDir dir;
    modaltest::openListErr();
    struct Case {
        const char *model;
        int ifunc;
        float T, c1;
        float zs;    // an interface
        int above;   // the layer above it, 0-based
    };
    // LH at 8 s: c below the layer's S velocity; at 30 s above it
    // (oscillating S part); SLOW at 60 s: c above the layer's P velocity
    // too; CRUST3: three layers over a half-space.
    const Case cases[] = {{"LH.mod", 2, 8.0f, 2.9f, 35.0f, 0},     {"LH.mod", 2, 30.0f, 2.9f, 35.0f, 0},
                          {"LH.mod", 1, 30.0f, 3.0f, 35.0f, 0},     {"SLOW.mod", 2, 60.0f, 1.25f, 10.0f, 0},
                          {"SLOW.mod", 1, 8.0f, 1.25f, 10.0f, 0},   {"CRUST3.mod", 2, 15.0f, 2.7f, 10.0f, 0},
                          {"CRUST3.mod", 2, 15.0f, 2.7f, 30.0f, 1}, {"CRUST3.mod", 1, 15.0f, 2.7f, 30.0f, 1}};
    for (const Case &cs : cases) {
        SCOPED_TRACE(testing::Message() << cs.model << " ifunc " << cs.ifunc << " T=" << cs.T << " z=" << cs.zs);
        const LayeredModel model = readModel(cs.model);
        SetupStructure(model, cs.ifunc, cs.T, 1, 10, 4.0f, cs.c1, 0.01f, false, 2, cs.zs);
        findModes(cs.ifunc);
        eigen(cs.ifunc, 0, 1);
        float above[4], below[4];
        for (float *out : {above, below}) {
            deriv_.zsrc = cs.zs + (out == above ? -1e-4f : 1e-4f);
            eigen(cs.ifunc, 1, 1);
            out[0] = deriv_.vr;
            out[1] = deriv_.vz;
            out[2] = deriv_.dvr[0];
            out[3] = deriv_.dvz[0];
        }
        const float scale = std::fabs(rco_.wvno);
        EXPECT_NEAR(above[0], below[0], 1e-4);
        EXPECT_NEAR(above[1], below[1], 1e-4);
        if (cs.ifunc == 1) {
            // mu du/dz is continuous.
            const int i = cs.above;
            const double muAbove = model.b[i] * model.b[i] * model.rho[i];
            const double muBelow = model.b[i + 1] * model.b[i + 1] * model.rho[i + 1];
            EXPECT_NEAR(muAbove * above[2], muBelow * below[2], 1e-4 * muBelow * scale);
        }
        // d/dz of the values by a central difference inside each layer.
        for (float side : {-1.0f, 1.0f}) {
            float v[2][2];
            for (int s = 0; s < 2; ++s) {
                deriv_.zsrc = cs.zs + side * (s == 0 ? 0.5f : 0.7f);
                eigen(cs.ifunc, 1, 1);
                v[s][0] = deriv_.vr;
                v[s][1] = deriv_.vz;
            }
            deriv_.zsrc = cs.zs + side * 0.6f;
            eigen(cs.ifunc, 1, 1);
            const float dz = side * 0.2f;
            EXPECT_NEAR((v[1][0] - v[0][0]) / dz, deriv_.dvr[0], 2e-3 * scale) << side;
            if (cs.ifunc == 2) {
                EXPECT_NEAR((v[1][1] - v[0][1]) / dz, deriv_.dvz[0], 2e-3 * scale) << side;
            }
        }
    }
    EXPECT_EQ(modaltest::closeListErr(), "");
}

TEST(ModalRayleighEigen, LiquidTopSeaFloorValues)
{
    // OCEAN: node 1 at the sea floor with uz = 1, ur = e and the normal
    // stress of the water column, which the solid stack carries as well.
    ravtest::TempDir dir;
    modaltest::openListErr();
    const LayeredModel ocean = readModel("OCEAN.mod");
    for (double T : {8.0, 20.0, 60.0}) {
        SCOPED_TRACE(T);
        SetupStructure(ocean, 2, static_cast<float>(T), 1, 20, 4.0f, 1.0f, 0.01f, false, 2, 2.0f);
        findModes(2);
        eigen(2, 0, 1);
        EXPECT_EQ(c_.m, 22);
        const modaltest::Shooting ref = modaltest::rayleighShoot(ocean, T, rco_.c);
        ASSERT_EQ(rar_.nnode, 22);
        EXPECT_EQ(rar_.z[0], 3.0f);
        EXPECT_EQ(rar_.uz[0], 1.0f);
        EXPECT_NEAR(rar_.ur[0], ref.ratio, 1e-4);
        EXPECT_NEAR(rar_.tz[0], ref.topStress, 1e-3 * std::fabs(ref.topStress));
        EXPECT_EQ(rar_.tr[0], 0.0f);
        // Nothing above the sea floor.
        EXPECT_EQ(deriv_.vr, 0.0f);
        EXPECT_EQ(deriv_.vz, 0.0f);
        // At the sea floor, the continuation reproduces node 1.
        deriv_.zsrc = 3.0f;
        eigen(2, 1, 1);
        EXPECT_NEAR(deriv_.vz, 1.0, 1e-4);
        EXPECT_NEAR(deriv_.vr, ref.ratio, 1e-4);
    }
    EXPECT_EQ(modaltest::closeListErr(), "");
}

TEST(ModalRayleighEigen, FirstCallOnAStructureAlreadySubdivided)
{
    // number -1: the layers of d_ are taken as they are.
    ravtest::TempDir dir;
    modaltest::openListErr();
    const LayeredModel lh = readModel("LH.mod");
    SetupStructure(lh, 2, 25.0f, 1, 4, 4.0f, 2.9f, 0.01f, false, 2, 12.0f);
    findModes(2);
    eigen(2, 0, 1);
    const ModalMode mode = rco_;
    const ModalEnergy energy = rco1_;
    const ModalSource source = deriv_;

    SetupStructure(lh, 2, 25.0f, 1, 4, 0.0f, 2.9f, 0.01f, false, 2, 12.0f);
    c_.fact = 4.0f;
    findModes(2);
    EXPECT_EQ(modal::subdivideModel(c_.m), 5);
    c_.fact = 0.0f;   // the default depth factor of Rayleigh modes
    eigen(2, -1, 1);
    EXPECT_EQ(c_.fact, 4.0f);
    EXPECT_EQ(c_.m, 5);
    EXPECT_EQ(rco_.u, mode.u);
    EXPECT_EQ(rco1_.sumi0, energy.sumi0);
    EXPECT_EQ(deriv_.vr, source.vr);
    EXPECT_EQ(deriv_.dvz[0], source.dvz[0]);
    EXPECT_EQ(modaltest::closeListErr(), "");
}

TEST(ModalEigen, ModeAtTheHalfSpaceVelocityGetsTheUndampedTail)
{
    // c equal to the S velocity of the half-space: the tail does not decay,
    // its integral is taken as 1e25, and the group velocity is that S
    // velocity.
    ravtest::TempDir dir;
    modaltest::openListErr();
    for (int ifunc : {1, 2}) {
        SCOPED_TRACE(ifunc);
        SetupStructure(readModel("LH.mod"), ifunc, 30.0f, 1, 2, 4.0f, 2.9f, 0.01f, false, 2, 50.0f);
        findModes(ifunc);
        o_.ctab[0][0] = 4.5f;
        eigen(ifunc, 0, 1);
        EXPECT_NEAR(rco_.u, 4.5f, 1e-5);
        if (ifunc == 2) {   // the sums become those of the tail
            EXPECT_NEAR(rco1_.sumi0, 3.3e25, 1e-3 * 3.3e25);
        }
        EXPECT_TRUE(std::isfinite(rco_.u) && std::isfinite(deriv_.vr) && std::isfinite(deriv_.dvr[0]));
        for (int i = 0; i < c_.m; ++i)
            EXPECT_TRUE(std::isfinite(rar1_.dcdb[i])) << i;
    }
    EXPECT_EQ(modaltest::closeListErr(), "");
}

} // namespace
