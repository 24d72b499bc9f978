#include "TablesTestSupport.h"
#include "TableGenerator.h"
#include <ravlin/polarity/TauIntegrals.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::uint32_t le32(const std::string &bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

void generateUniform(const std::string &dir)
{
    std::string error, dump;
    ASSERT_TRUE(taupgen::generateTables(ravtest::dataPath("taup/uniform.model"), dir, error, dump)) << error;
}

double delayUniform(double p, double u) { return std::sqrt(u * u - p * p) - p * std::acos(p / u); }

} // namespace

TEST(tables_RoundTrip, ReaderSeesWhatTheGeneratorWrote)
{
    ravtest::TempDir tmp;
    generateUniform(tmp.path());
    const std::string hed = ravtest::readFile(tmp.file("ak135.hed"));
    // Six records, each framed by its byte count before and after.
    const std::uint32_t sizes[6] = {1256, 6000, 7216, 4800, 40000, 100000};
    std::size_t at = 0;
    for (std::uint32_t n : sizes) {
        ASSERT_EQ(le32(hed, at), n);
        ASSERT_EQ(le32(hed, at + 4 + n), n);
        at += n + 8;
    }
    ASSERT_EQ(at, hed.size());

    ASSERT_EQ(tablestest::readTables(tmp.path()), 0);
    // Counts as written in record 1 (after the leading marker).
    EXPECT_EQ(static_cast<std::uint32_t>(umdc_.mt[0]), le32(hed, 4 + 24));
    EXPECT_EQ(static_cast<std::uint32_t>(brkc_.nseg), le32(hed, 4 + 32));
    EXPECT_EQ(static_cast<std::uint32_t>(brkc_.nbrn), le32(hed, 4 + 36));
    EXPECT_EQ(umdc_.mt[0], 7);
    EXPECT_EQ(brkc_.nseg, 2);    // up-going P and P: the sphere has no core
    EXPECT_EQ(std::string(pcdc_.phcd[brkc_.nbrn - 1], 8), "P       ");

    // Scale factors: tn inverted, dn from pi = 3.1415927 in single precision.
    const float xn = static_cast<float>(1.0 / 6371.0);
    EXPECT_EQ(tabc_.xn, xn);
    EXPECT_FLOAT_EQ(tabc_.tn, 1.0f / (5.8f * xn));
    EXPECT_EQ(tabc_.dn, 3.1415927f / (180.0f * tabc_.pn * tabc_.xn));
    EXPECT_EQ(brkc_.odep, -1.0f);
    // Sentinel after the up-going samples.
    EXPECT_EQ(brkc_.pu[0][brkc_.ku[0]], umdc_.pm[0][0]);
    EXPECT_EQ(brkc_.pu[1][brkc_.ku[1]], umdc_.pm[1][0]);

    // Diffraction: the first "P" branch of the down-going segment only.
    for (int b = 0; b < brkc_.nbrn; ++b) {
        const bool downFirst = tabc_.jndx[0][b] == brkc_.indx[0][1];
        EXPECT_EQ(tabc_.dbrn[0][b], downFirst ? 1.0 : -1.0) << b;
        EXPECT_EQ(tabc_.dbrn[1][b], -1.0);
    }
    // The surface-focus copy of the samples.
    for (int k = 0; k < brkc_.indx[1][1]; ++k)
        EXPECT_EQ(brkc_.pts[k], tabc_.pt[k]);

    // Records: tau from each model point up to the surface, positive, in
    // closed form for the sphere (u proportional to r).
    integer unit = 7, n = brkc_.ku[0] + brkc_.km[0], ierr = -1;
    for (int k = 1; k < umdc_.mt[0]; ++k) {
        integer rec = umdc_.ndex[0][k];
        ASSERT_GE(rec, 1);
        bkin_(unit, rec, n, brkc_.tauc, ierr);
        ASSERT_EQ(ierr, 0);
        const double uk = umdc_.pm[0][k], us = umdc_.pm[0][0];
        EXPECT_NEAR(uk, us * std::exp(umdc_.zm[0][k]), 1e-12);
        for (int i = 0; i < brkc_.ku[0]; ++i) {
            const double p = brkc_.pu[0][i];
            const double expect = p > uk ? 0.0 : delayUniform(p, us) - delayUniform(p, uk);
            EXPECT_NEAR(brkc_.tauc[i], expect, 1e-10) << k << " " << p;
        }
        for (int i = 0; i < brkc_.km[0]; ++i) {
            const double p = brkc_.pux[0][i];
            const double expect = p > uk ? 0.0 : std::acos(p / us) - std::acos(p / uk);
            EXPECT_NEAR(brkc_.tauc[brkc_.ku[0] + i], expect, 1e-10) << k << " " << p;
        }
    }
    // Record 0 and below: zeros.
    integer zero = 0;
    brkc_.tauc[0] = 5.0;
    bkin_(unit, zero, n, brkc_.tauc, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(brkc_.tauc[0], 0.0);
    retrns_(unit);
}

// A table routine's stop request never ends the process: the status is
// kept for the caller and taken once.
TEST(tables_Errors, StopRequestReturnsToTheCaller)
{
    EXPECT_EQ(Tau_Exit_Status(), 0);
    integer status = 3;
    vexit_(status);
    EXPECT_EQ(Tau_Exit_Status(), 3);
    EXPECT_EQ(Tau_Exit_Status(), 0);
}

TEST(tables_Errors, DamagedOrMissingFilesGiveAStatus)
{
    ravtest::TempDir tmp;
    generateUniform(tmp.path());
    const std::string hed = ravtest::readFile(tmp.file("ak135.hed"));
    integer unit = 7;

    // Truncated header.
    ravtest::writeFile(tmp.file("ak135.hed"), hed.substr(0, hed.size() - 100));
    EXPECT_EQ(tablestest::readTables(tmp.path()), kHeaderBad);
    EXPECT_EQ(brkc_.nbrn, 0);

    // 101 branches.
    std::string bad = hed;
    bad[4 + 36] = 101;
    ravtest::writeFile(tmp.file("ak135.hed"), bad);
    EXPECT_EQ(tablestest::readTables(tmp.path()), kHeaderBad);

    // A branch index beyond the samples.
    bad = hed;
    const std::size_t rec4 = 4 + 1256 + 4 + 4 + 6000 + 4 + 4 + 7216 + 4 + 4;
    const std::size_t jndx = rec4 + 800 + 1600 + 1600;
    bad[jndx + 400] = static_cast<char>(0xc5);   // last sample of branch 1 -> 2501
    bad[jndx + 401] = 0x09;
    ravtest::writeFile(tmp.file("ak135.hed"), bad);
    EXPECT_EQ(tablestest::readTables(tmp.path()), kHeaderBad);

    // Missing and short table file.
    ravtest::writeFile(tmp.file("ak135.hed"), hed);
    const std::string tbl = ravtest::readFile(tmp.file("ak135.tbl"));
    std::remove(tmp.file("ak135.tbl").c_str());
    EXPECT_EQ(tablestest::readTables(tmp.path()), kTableMissing);
    ravtest::writeFile(tmp.file("ak135.tbl"), tbl.substr(0, tbl.size() / 2));
    EXPECT_EQ(tablestest::readTables(tmp.path()), kTableBad);

    // Missing header.
    std::remove(tmp.file("ak135.hed").c_str());
    EXPECT_EQ(tablestest::readTables(tmp.path()), kHeaderMissing);

    // A record read on a unit without a table file.
    integer rec = 1, n = 3, ierr = 0;
    double buf[3];
    bkin_(unit, rec, n, buf, ierr);
    EXPECT_EQ(ierr, kTableBad);
}

namespace {

// Independent surface-focus integrals of the ak135 model file: slowness
// linear in radius between points, quadrature in radius with the square-root
// end singularity removed by r = r_bottom + (r_top - r_bottom) s^2.
struct ModelPoint {
    double depth, vp;
};

std::vector<ModelPoint> readModel()
{
    std::vector<ModelPoint> m;
    std::ifstream in(AK135_MODEL);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream ls(line);
        ModelPoint p;
        ls >> p.depth >> p.vp;
        m.push_back(p);
    }
    return m;
}

// Tau and distance (radians) of a surface-focus ray of normalised slowness
// p turning in or reflecting above the core, in the tables' units:
// u = pn (r/R)/v, linear in r between model points.
void quadrature(const std::vector<ModelPoint> &m, double p, double &tau, double &x)
{
    const double R = 1.0 / static_cast<double>(static_cast<float>(1.0 / 6371.0));
    const double pn = 5.8f;
    tau = x = 0.0;
    for (std::size_t k = 0; k + 1 < m.size() && m[k + 1].depth <= 2891.5; ++k) {
        const double r0 = R - m[k].depth, r1 = R - m[k + 1].depth;
        const double et = pn * (r0 / R) / m[k].vp, eb = pn * (r1 / R) / m[k + 1].vp;
        if (r0 == r1) {
            if (eb < p)
                break;
            continue;
        }
        // u - p = (eb - p) + (et - eb)(r - r1)/(r0 - r1); the ray turns where it is 0.
        double rb = r1;
        const bool turn = eb < p;
        if (turn)
            rb = r1 + (p - eb) * (r0 - r1) / (et - eb);
        if (r0 - rb <= 0.0)
            break;
        const int n = 4000;
        for (int i = 0; i < n; ++i) {
            const double s = (i + 0.5) / n;
            const double r = rb + (r0 - rb) * s * s;
            const double dr = 2.0 * (r0 - rb) * s / n;
            const double du = turn ? (et - eb) * (r - rb) / (r0 - r1) : (eb - p) + (et - eb) * (r - r1) / (r0 - r1);
            const double q = std::sqrt(du * (du + 2.0 * p));
            tau += 2.0 * q / r * dr;
            x += 2.0 * p / (r * q) * dr;
        }
        if (turn)
            break;
    }
}

} // namespace

TEST(tables_Ak135, BuildTreeTablesHoldTheirInvariants)
{
    ASSERT_EQ(tablestest::readTables(AK135_TABLES), 0);
    ASSERT_EQ(brkc_.nseg, 3);
    EXPECT_GT(brkc_.nafl[0][0], 0);   // up-going P
    EXPECT_LT(brkc_.nafl[0][1], 0);   // P
    EXPECT_LT(brkc_.nafl[0][2], 0);   // PKiKP
    const double *pu = brkc_.pu[0];
    const int ku = brkc_.ku[0], km = brkc_.km[0];
    EXPECT_TRUE(std::is_sorted(pu, pu + ku));
    const double us = umdc_.pm[0][0];
    for (int s = 0; s < 3; ++s)
        for (int k = brkc_.indx[0][s]; k <= brkc_.indx[1][s]; ++k)
            if (tabc_.pt[k - 1] < us) {
                EXPECT_TRUE(std::binary_search(pu, pu + ku, tabc_.pt[k - 1])) << k;
            }
    for (int b = 0; b < brkc_.nbrn; ++b) {
        const int n = tabc_.jndx[1][b] - tabc_.jndx[0][b] + 1;
        EXPECT_GE(n, 3) << b;
        EXPECT_LE(n, 100) << b;
        EXPECT_EQ(brkc_.px[1][b], tabc_.pt[tabc_.jndx[1][b] - 1]);
        for (int e = 0; e < 2; ++e)
            if (brkc_.px[e][b] < us) {
                EXPECT_NE(std::find(brkc_.pux[0], brkc_.pux[0] + km, brkc_.px[e][b]), brkc_.pux[0] + km) << b;
            }
        if (b > 0) {
            EXPECT_GT(tabc_.jndx[0][b], tabc_.jndx[1][b - 1]);
        }
    }
    // The last up-going sample lies above the shallowest source depth.
    const double xn = static_cast<float>(1.0 / 6371.0);
    EXPECT_GT(pu[ku - 1], 5.8f * (1.0 - xn * 0.011) / 5.8);
    // The deepest down-going branch is "P" and can be diffracted.
    int deep = 0;
    while (tabc_.jndx[0][deep] != brkc_.indx[0][1])
        ++deep;
    EXPECT_EQ(std::string(pcdc_.phcd[deep], 8), "P       ");
    EXPECT_EQ(tabc_.dbrn[0][deep], 1.0);

    // Surface-focus tau and distance at the ends of the down-going P branches
    // against independent quadrature of the model.
    const std::vector<ModelPoint> m = readModel();
    int checked = 0;
    for (int b = 0; b < brkc_.nbrn; ++b) {
        if (tabc_.jndx[0][b] < brkc_.indx[0][1] || tabc_.jndx[1][b] > brkc_.indx[1][1])
            continue;
        for (int e = 0; e < 2; ++e) {
            const int k = tabc_.jndx[e][b];
            double tau, x;
            quadrature(m, tabc_.pt[k - 1], tau, x);
            EXPECT_NEAR(brkc_.xt[e][b] * 180.0 / M_PI, x * 180.0 / M_PI, 0.01) << "branch " << b + 1 << " end " << e;
            // Seconds through the stored (inverted) time factor.
            EXPECT_NEAR(brkc_.taut[k - 1] * tabc_.tn, tau * tabc_.tn, 0.05) << "branch " << b + 1 << " end " << e;
            ++checked;
        }
    }
    EXPECT_GE(checked, 18);
    integer unit = 7;
    retrns_(unit);
}
