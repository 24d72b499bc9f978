// Period equations and the dispersion root search.
#include "ModalTestSupport.h"
#include "TestSupport.h"
#include "modal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using modaltest::LayeredModel;
using modaltest::readModel;
using modaltest::SetupStructure;

namespace {

// Returns the error code of one search. ierr starts at -1 so that a call that never sets it cannot
// pass for success, which is 0. The return value of disper_ has to be 0 even in the failing cases,
// where ierr is 3. EXPECT is used because ASSERT cannot stand in a function that returns a value.
int runDisper(int ifunc)
{
    int ierr = -1;
    EXPECT_EQ(disper_(ifunc, ierr), 0);
    return ierr;
}

TEST(ModalLove, LayerOverHalfSpaceMatchesTheClosedForm)
{
    ravtest::TempDir dir;
    modaltest::openListErr();
    const LayeredModel lh = readModel("LH.mod");
    const LayeredModel ocean = readModel("OCEAN.mod");
    // Water carries no shear stress, so the Love modes of both models are held against the same
    // closed form of the solid layer and half-space.
    for (const LayeredModel *model : {&lh, &ocean}) {
        // The periods span all three mode counts: at 5 s modes 1 to 3 exist, from 8 to 12 s two of
        // them, from 13 s on only the fundamental.
        for (double T : {5.0, 8.0, 10.0, 12.0, 13.0, 15.0, 20.0, 30.0, 40.0, 60.0, 100.0, 160.0}) {
            SCOPED_TRACE(testing::Message() << "T=" << T << " layers=" << model->count());
            SetupStructure(*model, 1, static_cast<float>(T), 3, 1, 4.0f, 3.0f, 0.01f, false, 1, 0.0f);
            ASSERT_EQ(runDisper(1), 0);
            EXPECT_EQ(c_.mmax, c_.m);
            // The search must leave the caller's start velocity as it was.
            EXPECT_FLOAT_EQ(new_.c1, 3.0f);
            // Once one mode has no root, the higher ones are expected to be missing too, because
            // the cut-off period falls as the mode number rises. A missing mode must show a count
            // of 0 and an exact 0 in the table.
            bool present = true;
            for (int j = 1; j <= 3; ++j) {
                const double ref = modaltest::loveLayerRoot(35, 3.5, 2.8, 4.5, 3.3, T, j);
                present = present && ref > 0;
                if (present) {
                    EXPECT_EQ(new_.kmx[j - 1], 1) << "mode " << j;
                    EXPECT_NEAR(o_.ctab[j - 1][0], ref, 2e-4) << "mode " << j;
                } else {
                    EXPECT_EQ(new_.kmx[j - 1], 0) << "mode " << j;
                    EXPECT_EQ(o_.ctab[j - 1][0], 0.0f) << "mode " << j;
                }
            }
        }
    }
    // The cut-off period of mode 2 lies between 12 and 13 s.
    EXPECT_GT(modaltest::loveLayerRoot(35, 3.5, 2.8, 4.5, 3.3, 12.5, 2), 0);
    // The cut-off is 2 * 35 * sqrt(1/3.5^2 - 1/4.5^2) = 12.57 s. Beyond it the reference returns a
    // negative number, which the tests read as "no such mode".
    EXPECT_LT(modaltest::loveLayerRoot(35, 3.5, 2.8, 4.5, 3.3, 12.6, 2), 0);
    // A mode beyond its cut-off is a normal result and must leave no message.
    EXPECT_EQ(modaltest::closeListErr(), "");
}

TEST(ModalLove, SeveralPeriodsInOneSearch)
{
    // Later periods start from the roots of the earlier ones; mode 2 ends
    // at its cut-off and is not searched afterwards.
    ravtest::TempDir dir;
    modaltest::openListErr();
    const float periods[] = {8.0f, 10.0f, 12.0f, 14.0f, 20.0f};
    SetupStructure(readModel("LH.mod"), 1, periods[0], 2, 1, 4.0f, 3.0f, 0.01f, false, 1, 0.0f);
    // SetupStructure takes a single period, so the count and the full list are put in after it.
    c_.kmax = 5;
    for (int k = 0; k < 5; ++k)
        o_.t[k] = periods[k];
    ASSERT_EQ(runDisper(1), 0);
    EXPECT_EQ(new_.kmx[0], 5);
    // Of the five periods, 8, 10 and 12 s lie below the 12.57 s cut-off of mode 2; its entries for
    // 14 and 20 s must stay 0.
    EXPECT_EQ(new_.kmx[1], 3);
    for (int k = 0; k < 5; ++k)
        for (int j = 1; j <= 2; ++j) {
            const double ref = modaltest::loveLayerRoot(35, 3.5, 2.8, 4.5, 3.3, periods[k], j);
            EXPECT_NEAR(o_.ctab[j - 1][k], ref > 0 ? ref : 0.0, 2e-4) << "T=" << periods[k] << " mode " << j;
        }
    EXPECT_EQ(modaltest::closeListErr(), "");
}

TEST(ModalRayleigh, PoissonHalfSpace)
{
    // c^2/beta^2 = 2 - 2/sqrt(3); ur/uz from the free-surface conditions.
    const double x = 2 - 2 / std::sqrt(3.0);
    // Vertical decay rates of the P and S parts divided by the wavenumber. The 3 is alpha^2/beta^2
    // of a Poisson solid. With x = 0.8453, ra = 0.8475 and rb = 0.3933, which gives the ratio
    // 0.6812.
    const double ra = std::sqrt(1 - x / 3), rb = std::sqrt(1 - x);
    const double ratio = (2 - x - 2 * ra * rb) / (ra * x);
    EXPECT_NEAR(std::sqrt(x), 0.919402, 1e-6);
    EXPECT_NEAR(ratio, 0.681250, 1e-6);
    for (float T : {5.0f, 10.0f, 40.0f, 100.0f}) {
        SCOPED_TRACE(T);
        SetupStructure(readModel("PHS.mod"), 2, T, 1, 1, 4.0f, 2.5f, 0.01f, false, 1, 0.0f);
        ASSERT_EQ(runDisper(2), 0);
        EXPECT_EQ(new_.kmx[0], 1);
        // With beta = 3 km/s the root is 2.758 km/s at all four periods, since a uniform
        // half-space has no length that could cause dispersion.
        EXPECT_NEAR(o_.ctab[0][0], 3 * std::sqrt(x), 2e-4);
        EXPECT_NEAR(o_.etab[0][0], ratio, 1e-4);
    }
}

TEST(ModalRayleigh, LayeredStructuresMatchShooting)
{
    struct Case {
        const char *model;
        double T;
        float c1;
    };
    const Case cases[] = {
        {"LH.mod", 5, 2.9f},    {"LH.mod", 10, 2.9f},    {"LH.mod", 20, 2.9f},   {"LH.mod", 40, 2.9f},
        {"LH.mod", 80, 2.9f},   {"LH.mod", 160, 2.9f},   {"SLOW.mod", 5, 1.25f}, {"SLOW.mod", 20, 1.25f},
        {"SLOW.mod", 60, 1.25f}, {"OCEAN.mod", 10, 2.9f}, {"OCEAN.mod", 40, 2.9f}, {"CRUST3.mod", 8, 2.6f},
        {"CRUST3.mod", 30, 2.6f}, {"CRUST3.mod", 100, 2.6f},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.model << " T=" << k.T);
        const LayeredModel m = readModel(k.model);
        // The reference gets the same start velocity as the search below. It comes from an
        // independent shooting solution, as these structures have no simple closed form.
        const double ref = modaltest::rayleighRoot(m, k.T, k.c1);
        // Without a reference root the comparisons below would mean nothing, so the test stops
        // here.
        ASSERT_GT(ref, 0);
        SetupStructure(m, 2, static_cast<float>(k.T), 1, 1, 4.0f, k.c1, 0.01f, false, 1, 0.0f);
        ASSERT_EQ(runDisper(2), 0);
        EXPECT_NEAR(o_.ctab[0][0], ref, 2e-4);
        EXPECT_NEAR(o_.etab[0][0], modaltest::rayleighShoot(m, k.T, ref).ratio, 2e-4);
    }
}

// At c = 3.5 km/s the vertical S wavenumber q of the top layer is zero, and terms like sin(q d)/q
// need their limit. Below that velocity the layer solution is hyperbolic, above it trigonometric;
// the value in between has to join both.
TEST(ModalPeriodEquation, ContinuousWhereTheTrialVelocityEqualsAnSVelocity)
{
    const LayeredModel lh = readModel("LH.mod");
    for (int code : {1, 2}) {
        SCOPED_TRACE(code);
        SetupStructure(lh, code, 20.0f, 1, 1, 4.0f, 3.0f, 0.01f, false, 1, 0.0f);
        // dltar_ is called directly here, without disper_, so the state it works on is set by hand
        // after SetupStructure.
        new_.tcur = 20.0f;
        c_.mmax = 2;
        c_.icut = 1;
        float at = 3.5f, below = 3.5f - 1e-3f, above = 3.5f + 1e-3f;
        const float f0 = dltar_(at, new_, code);
        const float fm = dltar_(below, new_, code);
        const float fp = dltar_(above, new_, code);
        ASSERT_TRUE(std::isfinite(f0));
        // The value must lie midway between its neighbours to within 2% of their difference. The
        // added 1e-6 keeps the tolerance above zero should the two be equal.
        EXPECT_NEAR(f0, 0.5f * (fm + fp), 0.02f * (std::fabs(fp - fm) + 1e-6f));
    }
}

TEST(ModalDisper, Prem68FlattenedBothWaves)
{
    ravtest::TempDir dir;
    modaltest::openListErr();
    const LayeredModel prem = readModel("PREM68.mod");
    for (int ifunc : {1, 2}) {
        // Reset for each wave type. The periods ascend, so each phase velocity has to exceed the
        // one before it.
        float previous = 0.0f;
        for (float T : {20.0f, 30.0f, 40.0f, 60.0f, 80.0f, 100.0f, 150.0f, 200.0f, 250.0f}) {
            SCOPED_TRACE(testing::Message() << "ifunc=" << ifunc << " T=" << T);
            SetupStructure(prem, ifunc, T, 1, 2, 4.0f, 2.0f, 0.01f, true, 1, 0.0f);
            ASSERT_EQ(runDisper(ifunc), 0);
            EXPECT_EQ(new_.kmx[0], 1);
            EXPECT_EQ(c_.mmax, 68);
            EXPECT_GT(o_.ctab[0][0], previous);
            EXPECT_LT(o_.ctab[0][0], 8.0f);
            previous = o_.ctab[0][0];
            if (ifunc == 2) {
                EXPECT_GT(o_.etab[0][0], 0.0f);
            }
        }
    }
    EXPECT_EQ(modaltest::closeListErr(), "");
}

// A 30 km layer over a nearly rigid half-space: modes grow fast towards
// their cut-offs, where the roots exceed 16 km/s and single precision cannot
// bring the bracket below 1e-6 km/s.
LayeredModel rigidBottom()
{
    LayeredModel m;
    m.d = {30, 0};
    // Against so stiff a bottom, mode 2 follows c = 3 / sqrt(1 - (T / 13.33)^2) closely, with
    // 13.33 = 4 * 30 / (3 * 3): about 4.54 km/s at 10 s but 21.3 km/s at 13.2 s.
    m.a = {5.2, 52000};
    m.b = {3.0, 30000};
    m.rho = {2.6, 3.0};
    return m;
}

TEST(ModalDisper, FailureTextInListErr)
{
    const std::string noZero = " \n                      Improper initial value. No zero found\n";
    char row1[64], row2[64];
    const double c11 = modaltest::loveLayerRoot(30, 3.0, 2.6, 30000, 3.0, 10.0, 1);
    const double c21 = modaltest::loveLayerRoot(30, 3.0, 2.6, 30000, 3.0, 10.0, 2);
    const double c12 = modaltest::loveLayerRoot(30, 3.0, 2.6, 30000, 3.0, 13.2, 1);
    const double c22 = modaltest::loveLayerRoot(30, 3.0, 2.6, 30000, 3.0, 13.2, 2);
    // From 16 up, neighbouring floats are 2^-19, about 1.9e-6, apart, so even the tightest bracket
    // stays wider than 1e-6. Below 16 the spacing is under 1e-6 and the case would not fail as
    // intended.
    ASSERT_GT(c22, 16.0);
    std::snprintf(row1, sizeof row1, " %6.2f   %7.3f%7.3f\n", 10.0, c11, c21);
    // The second row holds mode 1 only: mode 2 fails at this period, and the results found so far
    // are printed before the message.
    std::snprintf(row2, sizeof row2, " %6.2f   %7.3f\n", 13.2, c12);

    LayeredModel fastPhs = readModel("PHS.mod");
    // Scaling P and S velocities alike scales the Rayleigh root too, to about 27582 km/s. Floats
    // there are about 0.002 apart, far too coarse for the refinement. The start of 25000 lies
    // below that root.
    for (double *v : {&fastPhs.a[0], &fastPhs.a[1], &fastPhs.b[0], &fastPhs.b[1]})
        *v *= 1e4;

    struct Case {
        const char *name;
        LayeredModel model;
        int ifunc, nmode;
        std::vector<float> periods;
        float c1, dc;
        std::string text;
    };
    const Case cases[] = {
        // No Love mode in a homogeneous medium.
        {"love on PHS", readModel("PHS.mod"), 1, 1, {20.0f}, 2.5f, 0.01f, noZero},
        // Start above every root: the one sign change lies above beta.
        {"love above beta", readModel("LH.mod"), 1, 1, {5.0f}, 4.6f, 0.01f, noZero},
        {"first root unrefinable", fastPhs, 2, 1, {20.0f}, 25000.0f, 100.0f,
         " \n           Mode  1,  period 20.00sec.  Subroutine Nevill. Too many cycles.\n"},
        {"second period, second mode", rigidBottom(), 1, 2, {10.0f, 13.2f}, 2.5f, 0.01f,
         std::string(" \n  t / mode   1      2      3      4      5      6      7      8      9      10\n\n") + row1 +
             row2 + " \n           Mode  2,  period 13.20sec.  Subroutine Nevill. Too many cycles.\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh directory and list.err per case, so the text compared belongs to this case
        // alone.
        ravtest::TempDir dir;
        modaltest::openListErr();
        SetupStructure(k.model, k.ifunc, k.periods[0], k.nmode, 1, 4.0f, k.c1, k.dc, false, 1, 0.0f);
        c_.kmax = static_cast<int>(k.periods.size());
        for (int i = 0; i < c_.kmax; ++i)
            o_.t[i] = k.periods[i];
        EXPECT_EQ(runDisper(k.ifunc), 3);
        // nevfail has to read 0 on return even in the cases whose text reports too many cycles.
        EXPECT_EQ(new_.nevfail, 0);
        EXPECT_EQ(modaltest::closeListErr(), k.text);
    }
}

TEST(ModalDisper, BadStructureIsRefusedAtOnce)
{
    const LayeredModel lh = readModel("LH.mod");
    LayeredModel one;
    one.d = {0};
    one.a = {6};
    one.b = {3.5};
    one.rho = {2.8};
    LayeredModel many;
    // Each of the 101 layers is valid in itself, so only their number can be the reason for
    // refusal.
    for (int i = 0; i < 101; ++i) {
        many.d.push_back(i < 100 ? 1.0 : 0.0);
        many.a.push_back(6);
        many.b.push_back(3.5);
        many.rho.push_back(2.8);
    }
    LayeredModel liquidBottom = lh;
    // Zero S velocity is refused for the half-space only; a liquid top layer, as in OCEAN, is a
    // legal model.
    liquidBottom.b[1] = 0;
    LayeredModel noP = lh;
    noP.a[0] = 0;
    LayeredModel noRho = lh;
    noRho.rho[1] = -1;

    struct Case {
        const char *name;
        const LayeredModel *model;
        float dc;
        float c1 = 3.0f;
    };
    const Case cases[] = {
        {"one layer", &one, 0.01f},          {"101 layers", &many, 0.01f},
        {"liquid half-space", &liquidBottom, 0.01f}, {"alpha 0", &noP, 0.01f},
        {"negative density", &noRho, 0.01f}, {"dc 0", &lh, 0.0f}, {"c1 0", &lh, 0.01f, 0.0f},
    };
    for (const Case &k : cases) {
        for (int ifunc : {1, 2}) {
            SCOPED_TRACE(testing::Message() << k.name << " ifunc " << ifunc);
            ravtest::TempDir dir;
            modaltest::openListErr();
            // A marker: a search would overwrite it with a root, or with 0 for a missing mode.
            o_.ctab[0][0] = 1.0f;
            SetupStructure(*k.model, ifunc, 20.0f, 1, 1, 4.0f, k.c1, k.dc, false, 1, 0.0f);
            // The true count is forced in for the oversized model, so that disper_ is told of 101
            // layers and must refuse on that number.
            if (k.model->count() > kModalLayers)
                c_.m = c_.mmax = k.model->count();
            EXPECT_EQ(runDisper(ifunc), 3);
            EXPECT_EQ(o_.ctab[0][0], 1.0f);   // nothing searched
            // The file is closed before it is read back, so that the message has been written out.
            const std::vector<std::string> lines = [] {
                modaltest::closeListErr();
                return ravtest::readLines("list.err");
            }();
            // Exactly one message is allowed; the assertion also guards the access to lines[0].
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].rfind(" Error: ", 0), 0u) << lines[0];
        }
    }
}

TEST(ModalDisper, HundredLayersSearchWithinTheArrays)
{
    // A 100-layer gradient structure (the largest that fits) is searched
    // without leaving the arrays; both waves find mode 1.
    ravtest::TempDir dir;
    modaltest::openListErr();
    LayeredModel m;
    for (int i = 0; i < 100; ++i) {
        // Zero thickness marks the last layer as the half-space.
        m.d.push_back(i < 99 ? 5.0 : 0.0);
        m.a.push_back(6.0 + 0.02 * i);
        m.b.push_back(3.4 + 0.012 * i);
        m.rho.push_back(2.7 + 0.005 * i);
    }
    for (int ifunc : {1, 2}) {
        SetupStructure(m, ifunc, 50.0f, 2, 2, 4.0f, 2.8f, 0.01f, true, 1, 0.0f);
        ASSERT_EQ(runDisper(ifunc), 0);
        EXPECT_EQ(new_.kmx[0], 1);
        EXPECT_TRUE(std::isfinite(o_.ctab[0][0]));
        EXPECT_EQ(c_.mmax, 100);
        // Two sublayers per layer were asked for, but 2 * 99 + 1 = 199 layers would not fit, so
        // the model must stay at 100 and ndiv must drop to 1.
        EXPECT_EQ(modal::subdivideModel(c_.m), 100);
        EXPECT_EQ(c_.ndiv, 1);
    }
    EXPECT_EQ(modaltest::closeListErr(), "");
}

} // namespace
