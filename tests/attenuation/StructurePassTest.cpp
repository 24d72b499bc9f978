// One pass of the mode routines over a structure, as the attenuation
// program and the Green's functions use it.
#include "ModalTestSupport.h"
#include "TestSupport.h"
#include <ravlin/numerics/structure_pass.h>
#include "pass_count.h"
#include "modal.h"

#include <gtest/gtest.h>

#include <cmath>

using structure_pass::LayeredStructure;

namespace {

// 35 km over a half-space (a, b, rho): 6.0 3.5 2.7 / 8.0 4.5 3.3.
LayeredStructure layerOverHalfSpace()
{
    LayeredStructure s{};
    s.mmax = 2;
    s.ndiv = 2;
    s.d[0] = 35.0f;
    s.a[0] = 6.0f;
    s.b[0] = 3.5f;
    s.rho[0] = 2.7f;
    s.a[1] = 8.0f;
    s.b[1] = 4.5f;
    s.rho[1] = 3.3f;
    s.qb[0] = s.qb[1] = 100.0f;
    s.qa[0] = s.qa[1] = 250.0f;
    s.fact = 4.0f;
    s.c1 = 3.0f;
    s.dc = 0.01f;
    return s;
}

} // namespace

TEST(StructurePass, LoveModeWithSurfaceValuesAtSourceDepthZero)
{
    ravtest::TempDir dir;
    modaltest::openListErr();
    const LayeredStructure s = layerOverHalfSpace();
    structure_pass::PassSettings p;
    p.ifunc = 1;
    p.period = 40.0f;
    p.nmode = 1;
    p.qscale = 2.0f;
    p.isrc = 2;
    p.zsrc = 0.0f;
    const long before = structure_pass::rootSearchCount();
    int found = -1;
    ASSERT_EQ(structure_pass::beginPass(s, p, found), 0);
    EXPECT_EQ(structure_pass::rootSearchCount(), before + 1);
    EXPECT_EQ(found, 1);
    EXPECT_FLOAT_EQ(q_.qb[0], 200.0f);
    EXPECT_FLOAT_EQ(q_.qa[1], 500.0f);

    const structure_pass::ModeValues v = structure_pass::passMode(1, true);
    modaltest::closeListErr();

    // The flattened layer over its half-space, by the closed form.
    const double R = 6371.0, r2 = R - 35.0, L = std::log(R / r2);
    const double f = R * (1.0 / r2 - 1.0 / R) / L;
    const double rho1 = 2.7 * (std::pow(R, 5) - std::pow(r2, 5)) / (5.0 * L * std::pow(R, 5));
    const double c = modaltest::loveLayerRoot(R * L, 3.5 * f, rho1, 4.5 * R / r2, 3.3 * std::pow(r2 / R, 5), 40.0, 1);
    EXPECT_NEAR(v.c, c, 1e-4);
    EXPECT_EQ(v.ur1, 1.0f);
    // At the free surface the displacement is the surface value and the
    // stress, hence the depth derivative, vanishes.
    EXPECT_NEAR(v.vr, 1.0f, 1e-3);
    EXPECT_NEAR(v.dvr[0], 0.0f, 1e-3 * 6.2831853 / (40.0 * c));
    EXPECT_GT(v.u, 0.0f);
    EXPECT_LT(v.u, v.c);
    EXPECT_GT(v.gamma, 0.0f);
}

TEST(StructurePass, RefusesLayerCountsOutsideTheRecords)
{
    structure_pass::PassSettings p;
    p.period = 40.0f;
    for (int mmax : {0, 1, 101}) {
        LayeredStructure s = layerOverHalfSpace();
        s.mmax = mmax;
        int found = -1;
        const long before = structure_pass::rootSearchCount();
        EXPECT_EQ(structure_pass::beginPass(s, p, found), 4) << mmax;
        EXPECT_EQ(found, 0);
        EXPECT_EQ(structure_pass::rootSearchCount(), before);
    }
}
