// The single-orbit program's results routine gmtgraph_ against the main
// program's (the shared core with the main program's form): the scan for
// distinct solutions ends by the number wanted, everything else (maps,
// palettes, command lines, messages) is the same in both builds.
#include "TestSupport.h"

#include <ravlin/numerics/result_graphics.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ------------------------------------------------------------- map input

constexpr int kNodes = 864;

// The map input record "map_gmt.inp" as the inversion writes it: residuals
// of the amplitude (2 columns), phase and polarity (4 columns) inversions,
// then the moments of the amplitude, polarity and phase inversions (the
// last two in the other order), the fault normal n and slip vector u of
// every node (components down, north, east), angmin, nph, npsg, ang_min.
struct MapRecord {
    std::vector<float> epsamp = std::vector<float>(2 * kNodes, 99.0f);
    std::vector<float> epsph = std::vector<float>(4 * kNodes, 99.0f);
    std::vector<float> epsp = std::vector<float>(4 * kNodes, 99.0f);
    std::vector<float> am0 = std::vector<float>(2 * kNodes, 1.0f);
    std::vector<float> am0_p = std::vector<float>(4 * kNodes, 1.0f);
    std::vector<float> am0_ph = std::vector<float>(4 * kNodes, 1.0f);
    std::array<std::vector<float>, 6> vectors;  // n1 n2 n3 u1 u2 u3
    float angmin = 10.0f;
    int nph = 0;
    int npsg = 0;
    float ang_min = 0.0f;

    MapRecord()
    {
        for (auto &v : vectors)
            v.assign(kNodes, 0.0f);
        // Every node the double couple with n vertical, u north.
        for (int j = 1; j <= kNodes; ++j)
            setNode(j, {1, 0, 0}, {0, 1, 0});
    }

    void setNode(int j, const std::array<double, 3> &n, const std::array<double, 3> &u)
    {
        for (int i = 0; i < 3; ++i) {
            vectors[i][j - 1] = static_cast<float>(n[i]);
            vectors[3 + i][j - 1] = static_cast<float>(u[i]);
        }
    }

    // Residual and moment of (node j, column c) of variant 0, 1 or 2.
    void setSolution(int variant, int j, int c, float residual, float moment)
    {
        const int k = (c - 1) * kNodes + j - 1;
        auto &eps = variant == 1 ? epsp : variant == 2 ? epsph : epsamp;
        auto &mom = variant == 1 ? am0_p : variant == 2 ? am0_ph : am0;
        eps[k] = residual;
        mom[k] = moment;
    }

    // One list-directed record, five values a line.
    void write(const std::string &file = "map_gmt.inp") const
    {
        std::FILE *f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        int onLine = 0;
        auto put = [&](const std::string &s) {
            std::fputs(onLine == 0 ? " " : "  ", f);
            std::fputs(s.c_str(), f);
            if (++onLine == 5) {
                std::fputs("\n", f);
                onLine = 0;
            }
        };
        auto real = [&](float v) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
            put(buf);
        };
        for (const auto *table : {&epsamp, &epsph, &epsp, &am0, &am0_p, &am0_ph})
            for (float v : *table)
                real(v);
        for (const auto &v : vectors)
            for (float x : v)
                real(x);
        real(angmin);
        put(std::to_string(nph));
        put(std::to_string(npsg));
        real(ang_min);
        std::fputs("\n", f);
        std::fclose(f);
    }
};

const double kDeg = M_PI / 180.0;

// Fault normal and slip vector of (strike, dip, rake) in degrees
// (Aki-Richards), as components down, north, east.
std::pair<std::array<double, 3>, std::array<double, 3>> doubleCouple(double strike, double dip, double rake)
{
    const double f = strike * kDeg, d = dip * kDeg, l = rake * kDeg;
    const std::array<double, 3> n = {-std::cos(d), -std::sin(d) * std::sin(f), std::sin(d) * std::cos(f)};
    const std::array<double, 3> u = {-std::sin(l) * std::sin(d),
                                     std::cos(l) * std::cos(f) + std::cos(d) * std::sin(l) * std::sin(f),
                                     std::cos(l) * std::sin(f) - std::cos(d) * std::sin(l) * std::cos(f)};
    return {n, u};
}

// ------------------------------------------------------------- runs

struct Outcome {
    int err = -1;
    int nbest = 0;
    std::string msg;
    std::array<std::string, 4> s;
    std::map<std::string, std::string> files;  // every file of the directory but the input
};

using Entry = void (*)(int variant, float range, int colour, int &nbest, int &err, char *msg, char *s[4],
                       int ptAxes);

void singleEntry(int variant, float range, int colour, int &nbest, int &err, char *msg, char *s[4], int ptAxes)
{
    f2cio::integer v = variant, c = colour, nb = nbest, e = err, pt = ptAxes;
    f2cio::real r = range;
    gmtgraph_(&v, &r, &c, &nb, &e, msg, s[0], s[1], s[2], s[3], &pt, 80, 90, 90, 90, 90);
    nbest = nb;
    err = e;
}

void masterEntry(int variant, float range, int colour, int &nbest, int &err, char *msg, char *s[4], int ptAxes)
{
    const f2cio::ftnlen lens[4] = {90, 90, 90, 90};
    f2cio::integer nb = nbest, e = err;
    resultgraphics::resultGraphics(variant, range, colour, nb, e, msg, 80, s, lens, ptAxes,
                                   resultgraphics::kMultiOrbitForm);
    nbest = nb;
    err = e;
}

std::set<std::string> filesHere()
{
    std::set<std::string> names;
    for (const auto &e : fs::directory_iterator("."))
        names.insert(e.path().filename().string());
    return names;
}

// One call in a directory holding only the record (and `extra` files);
// the files it leaves are read back and removed.
Outcome call(Entry entry, int variant, int nbest, float range = 0.5f, int ptAxes = 0,
        const std::string &prefill = "ch.com n_p_mec old &@")
{
    const std::set<std::string> before = filesHere();
    Outcome r;
    char msg[80];
    char lines[4][90];
    char *s[4] = {lines[0], lines[1], lines[2], lines[3]};
    std::memset(msg, 'x', sizeof msg);
    for (auto &l : lines) {
        std::memset(l, ' ', sizeof l);
        std::memcpy(l, prefill.data(), std::min(prefill.size(), sizeof l));
    }
    r.nbest = nbest;
    entry(variant, range, 0, r.nbest, r.err, msg, s, ptAxes);
    r.msg.assign(msg, sizeof msg);
    for (int i = 0; i < 4; ++i)
        r.s[i].assign(lines[i], 90);
    for (const auto &name : filesHere())
        if (!before.count(name)) {
            r.files[name] = ravtest::readFile(name);
            fs::remove(name);
        }
    return r;
}

// Strikes of the first nodal plane of each solution of an n-best file.
std::vector<int> strikesOf(const std::string &text)
{
    std::vector<int> strikes;
    std::size_t pos = text.find('\n');  // after the title
    while (pos != std::string::npos && pos + 1 < text.size()) {
        const std::size_t end = text.find('\n', pos + 1);
        const std::string line = text.substr(pos + 1, end - pos - 1);
        strikes.push_back(std::stoi(line.substr(9, 5)));
        pos = end;
    }
    return strikes;
}

// Point lines of a map file (the lines not beginning with 't').
int pointCount(const std::string &text)
{
    int n = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        if (end > pos && text[pos] != 't')
            ++n;
        pos = end + 1;
    }
    return n;
}

const char *const kMapFiles[3][3] = {
    {"am__te.map", "am__co.map", "am__ax.cpt"},
    {"am_po_te.map", "am_po_co.map", "am_po_ax.cpt"},
    {"am_ph_te.map", "am_ph_co.map", "am_ph_ax.cpt"},
};

std::string nBestFile(int variant) { return variant == 2 ? "n_ph_mec" : "n_p_mec"; }
std::string oneBestFile(int variant) { return variant == 2 ? "1_ph_mec" : "1_p_mec"; }

// The suite name lets "ctest -R single_results" pick these tests.
class single_results : public ::testing::Test {
protected:
    ravtest::TempDir dir;
    MapRecord rec;

    void SetUp() override
    {
        rec.npsg = 12;
        rec.nph = 40;
    }
};

// ------------------------------------------------------------- scan

TEST_F(single_results, ScanEndsByTheNumberWantedWhereTheMainProgramGoesOnToTheSolutionLimit)
{
    // Candidate list by residual: A, A' (the same n and u as A), B .. F, all
    // normal faults of dip 60 with strikes 45 (A), 100, 150, 200, 250, 300.
    // Their tension axes are 55 degrees or more apart, the compression axes
    // (plunge 75) at least 13 degrees: distinct outside the 5 degree cone.
    // The maps keep A, B .. F: solution limit 6.
    struct Case {
        int variant;
        bool twin;  // A' present
        int wanted, wantedBack;
        std::vector<int> single, master;
    };
    const std::vector<int> all = {45, 100, 150, 200, 250};
    const Case cases[] = {
        {1, true, 5, 5, {45, 100, 150, 200}, all},
        {2, true, 5, 5, {45, 100, 150, 200}, all},
        {1, false, 5, 5, all, all},
        {2, false, 5, 5, all, all},
        {1, true, 1, 1, {45}, {45}},
        {1, true, 2, 2, {45, 100}, {45, 100}},
        {1, true, 3, 3, {45, 100}, {45, 100, 150}},
        // 2000 is lowered to 864, then to the solution limit 6.
        {1, true, 2000, 864, all, all},
        {2, false, 2000, 864, {45, 100, 150, 200, 250, 300}, {45, 100, 150, 200, 250, 300}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << (c.twin ? " with A'" : "") << " wanted "
                                        << c.wanted);
        MapRecord r;
        r.npsg = 12;
        r.nph = 40;
        const double strikes[] = {45, 45, 100, 150, 200, 250, 300};
        int place = 0;
        for (int i = 0; i < 7; ++i) {
            if (i == 1 && !c.twin)
                continue;
            const auto dc = doubleCouple(strikes[i], 60, -90);
            const int node = 10 * (i + 1);
            r.setNode(node, dc.first, dc.second);
            r.setSolution(c.variant, node, 1, 0.2f + 0.01f * place, 1e25f);
            ++place;
        }
        r.write();
        const Outcome single = call(singleEntry, c.variant, c.wanted);
        const Outcome master = call(masterEntry, c.variant, c.wanted);
        ASSERT_EQ(single.err, 0);
        ASSERT_EQ(master.err, 0);
        EXPECT_EQ(single.nbest, c.wantedBack);
        EXPECT_EQ(master.nbest, c.wantedBack);
        EXPECT_EQ(strikesOf(single.files.at(nBestFile(c.variant))), c.single);
        EXPECT_EQ(strikesOf(master.files.at(nBestFile(c.variant))), c.master);
        // All else is the main program's.
        EXPECT_EQ(pointCount(single.files.at(kMapFiles[c.variant][0])), 6);
        for (const char *f : kMapFiles[c.variant])
            EXPECT_EQ(single.files.at(f), master.files.at(f)) << f;
        EXPECT_EQ(single.files.at(oneBestFile(c.variant)), master.files.at(oneBestFile(c.variant)));
        EXPECT_EQ(single.files.at("eps_dpt"), master.files.at("eps_dpt"));
        EXPECT_EQ(single.s, master.s);
        EXPECT_EQ(single.files.size(), master.files.size());
    }
}

TEST_F(single_results, WantedNumberAbove864IsLoweredAndReturnedForPolaritiesAndPhasesOnly)
{
    const auto dc = doubleCouple(30, 50, 20);
    rec.setNode(7, dc.first, dc.second);
    for (int v = 0; v <= 2; ++v)
        rec.setSolution(v, 7, 1, 0.3f, 1e25f);
    rec.write();
    struct Case {
        int variant, wanted, back;
    };
    const Case cases[] = {{0, 2000, 2000}, {5, 2000, 2000}, {1, 2000, 864}, {2, 2000, 864},
                          {1, 865, 864},   {2, 864, 864},   {1, 3, 3}};
    for (const auto &c : cases) {
        const Outcome r = call(singleEntry, c.variant, c.wanted);
        ASSERT_EQ(r.err, 0) << c.variant;
        EXPECT_EQ(r.nbest, c.back) << c.variant << " " << c.wanted;
    }
}

// ------------------------------------------------------------- maps

// Maps of many distinct axes: every node a random mechanism, every solution
// of the variant within the residual range, a cone of 0.005 degrees.  Each
// solution's axes then stand apart from all others: the amplitude maps get
// two points per solution, the others one.
TEST_F(single_results, MapsAreTheMainProgramsAlsoBeyond864Axes)
{
    struct Case {
        int variant;
        int nodes;   // nodes with a solution in every column
        int points;  // points on each map
    };
    const Case cases[] = {
        {1, 216, 864}, {1, 864, 3456}, {2, 864, 3456}, {0, 216, 864}, {0, 864, 3456},
    };
    std::mt19937 gen(42);
    std::uniform_real_distribution<double> strike(0, 360), dip(5, 85), rake(-180, 180), residual(0.2, 0.6);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << ", " << c.nodes << " nodes");
        MapRecord r;
        r.npsg = 12;
        r.nph = 40;
        r.angmin = 0.01f;
        r.ang_min = 0.5f;  // two amplitude maps
        for (int j = 1; j <= c.nodes; ++j) {
            auto dc = doubleCouple(strike(gen), dip(gen), rake(gen));
            // A horizontal axis and its mirror image are one line: keep
            // both axes away from the horizontal.
            while (std::fabs(dc.first[0] + dc.second[0]) < 0.02 || std::fabs(dc.first[0] - dc.second[0]) < 0.02)
                dc = doubleCouple(strike(gen), dip(gen), rake(gen));
            r.setNode(j, dc.first, dc.second);
            for (int col = 1; col <= (c.variant == 0 ? 2 : 4); ++col)
                r.setSolution(c.variant, j, col, static_cast<float>(residual(gen)), 1e25f);
        }
        r.write();
        const Outcome single = call(singleEntry, c.variant, 2000, 1.0f);
        const Outcome master = call(masterEntry, c.variant, 2000, 1.0f);
        ASSERT_EQ(single.err, 0);
        ASSERT_EQ(master.err, 0);
        for (const char *f : kMapFiles[c.variant]) {
            ASSERT_TRUE(single.files.count(f)) << f;
            EXPECT_TRUE(single.files.at(f) == master.files.at(f)) << f << " differs";
        }
        EXPECT_EQ(pointCount(single.files.at(kMapFiles[c.variant][0])), c.points);
        EXPECT_EQ(pointCount(single.files.at(kMapFiles[c.variant][1])), c.points);
        EXPECT_EQ(single.s[0], master.s[0]);
    }
}

// ------------------------------------------------------------- errors

TEST_F(single_results, MissingDataEndsWithTheMessageBlankLinesAndNoFile)
{
    struct Case {
        const char *what;
        int variant;
        const char *message;
    };
    const Case cases[] = {
        {"no polarities", 1, "There is no any P-wave polarity information in data@"},
        {"no phases", 2, "There is no any reference on the phase information in data@"},
        {"no record", 1, "Cannot read map_gmt.inp@"},
        {"cut record", 2, "Cannot read map_gmt.inp@"},
        {"empty list", 1, "No solution within the residual range@"},
        {"empty list", 0, "No solution within the residual range@"},
    };
    for (const auto &c : cases) {
        const std::string what = c.what;
        SCOPED_TRACE(what + ", variant " + std::to_string(c.variant));
        for (const auto &f : filesHere())
            fs::remove(f);
        MapRecord r;
        r.npsg = what == "no polarities" ? 0 : 3;
        r.nph = what == "no phases" ? 0 : 3;
        if (what != "empty list")
            for (int v = 0; v <= 2; ++v)
                r.setSolution(v, 9, 1, 0.2f, 1e25f);
        if (what != "no record")
            r.write();
        if (what == "cut record") {
            const std::string text = ravtest::readFile("map_gmt.inp");
            ravtest::writeFile("map_gmt.inp", text.substr(0, text.size() - 200));
        }
        for (const char *curve : {"epsamdpt", "epspdpt", "epsphdpt"})
            ravtest::writeFile(curve, " 10. .25\n");
        const Outcome g = call(singleEntry, c.variant, 5, 0.1f, 0, "mech.com n_p_mec ../RESULTS/MECHA.PS/am_po_n_sol.ps &@");
        EXPECT_EQ(g.err, 1);
        EXPECT_EQ(g.msg, std::string(c.message) + std::string(80 - std::strlen(c.message), ' '));
        for (const auto &line : g.s)
            EXPECT_EQ(line, std::string(90, ' '));
        EXPECT_TRUE(g.files.empty()) << g.files.begin()->first;
    }
}

} // namespace
