// What a user reads when ravlin-batch refuses a run: every refusal names
// its cause (the record, file, line or table where the fault is) and what
// to change.  Each row changes a fresh copy of the synthetic database, runs
// ravlin-batch, and compares the last line of its error stream with a text
// built here from the row's own values (counts, line numbers, the largest
// number of points that fit), not copied from a run.
#include "RoadFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace ravtest;

namespace {

const std::string kBatch = "ravlin-batch: ";

// ravlin-batch on the database dir/synth with the project dir/quake.rvl
// and the options: the last line of its error stream after a refusal with
// exit status 2, or what else happened.
std::string batchRefusal(const std::string &dir, const std::vector<std::string> &options)
{
    const std::string errFile = dir + ".err";
    std::vector<std::string> args = {"--project", dir + "/quake.rvl", "--database", dir + "/synth"};
    args.insert(args.end(), options.begin(), options.end());
    const ChildRun run = runProgramToFiles(RAVLIN_BATCH_EXE, args, "", errFile, 120);
    const std::vector<std::string> lines = readLines(errFile);
    if (run.status != 2)
        return "exit status " + std::to_string(run.status) + ": " + (lines.empty() ? "" : lines.back());
    return lines.empty() ? std::string() : lines.back();
}

struct Row {
    const char *item;
    std::string what;
    // Changes the fresh database in the directory it is given (may be
    // empty), then the options of ravlin-batch.
    std::function<void(const std::string &dir)> change;
    std::vector<std::string> options;
    // The expected last line, built from dir.
    std::function<std::string(const std::string &dir)> expected;
};

// The spectral grid that Get fits to the FFT lattice of length n (samples
// of 1 s), in lattice units (k stands for the angular frequency 2 pi k / n):
// the bottom, the lattice steps between points, the points, and the first
// point past the top.
struct RangeLattice {
    long bottom, step;
    int points;
    long beyond;
};

RangeLattice rangeLattice(double n, double tmin, double tmax, int nw)
{
    const double lo = n / tmax, hi = n / tmin;
    const long step = static_cast<long>((hi - lo) / (nw - 1));
    long bottom = std::lround(lo);
    if (bottom < lo)
        ++bottom;
    const long top = bottom + (nw - 1) * step;
    if (top > hi)
        return {bottom, step, nw - 1, top};
    const int more = static_cast<int>((hi - top) / step);
    return {bottom, step, nw + more, top + (more + 1) * step};
}

std::string rangeNumber(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The synthetic database's records have 4096 samples of 1 s: its FFT length
// by default.
const double kRangeDefaultFft = 4096, kRangeLargestFft = 32768;

// Whether the computation inputs take a fitted grid: two points or more,
// and its lowest line, half a step below its bottom, above 0 (its highest
// line stays far below 1 rad/s for these periods).
bool takenByTheInputs(const RangeLattice &l)
{
    return l.points >= 2 && l.step >= 1 && l.step < 2 * l.bottom;
}

// A grid of Nw 2 whose second point falls past T_min: the refusal names the
// single point and what gives two points the inputs take: Nw 3, and the
// shortest period at the dropped point, rounded down to thousandths; each
// only when it does.
std::string onePointRefusal(double tmin, double tmax)
{
    const double n = kRangeDefaultFft;
    const RangeLattice two = rangeLattice(n, tmin, tmax, 2);
    EXPECT_EQ(two.points, 1);
    const double typed = std::floor(n / two.beyond * 1000.0) / 1000.0;
    const bool byPoints = takenByTheInputs(rangeLattice(n, tmin, tmax, 3));
    const bool byPeriod = takenByTheInputs(rangeLattice(n, typed, tmax, 2));
    std::string advice = byPoints ? " Nw 3 or more gives two points" : "";
    if (byPeriod)
        advice += (byPoints ? ", and so does T_min " : " T_min ") + rangeNumber("%.3f", typed) +
                  (byPoints ? " s" : " s gives two points");
    return kBatch + "project: The grid fitted to the FFT lattice has 1 point (" +
           rangeNumber("%.3f", n / two.bottom) + " s): its second would lie below T_min " +
           rangeNumber("%.3f", tmin) + " s." + (advice.empty() ? " Widen the range" : advice) + " (code 12)";
}

// A range with fewer steps of the largest FFT length's lattice between its
// ends than Nw asks for: the largest Nw there, or no two points at all.
std::string narrowRangeRefusal(double tmin, double tmax, int nw)
{
    const double steps = kRangeLargestFft / tmin - kRangeLargestFft / tmax;
    EXPECT_LT(steps, nw - 1);
    const long most = static_cast<long>(steps) + 1;
    const std::string which =
        most >= 2 ? "takes Nw " + std::to_string(most) + " at most" : "has no two points in it: widen the range";
    return kBatch + "project: The range from " + rangeNumber("%.3f", tmin) + " to " + rangeNumber("%.3f", tmax) +
           " s is too narrow for Nw " + std::to_string(nw) + " even at the largest FFT length 32768, which " + which +
           " (code 12)";
}

} // namespace

TEST(RefusalCauses, EveryRefusalNamesItsCauseAndWhatToChange)
{
    TempDir tmp;
    const std::vector<Row> rows = {
        // Rows, one per refusal.
        {"one-point grid", "Nw 2 fitted to one point: 40 to 150 s", nullptr, {"--periods", "40,150,2"},
         [](const std::string &) { return onePointRefusal(40, 150); }},
        {"one-point grid", "Nw 2 fitted to one point: 31 to 63 s", nullptr, {"--periods", "31,63,2"},
         [](const std::string &) { return onePointRefusal(31, 63); }},
        {"one-point grid", "Nw 2 fitted to one point: 100 to 330 s", nullptr, {"--periods", "100,330,2"},
         [](const std::string &) { return onePointRefusal(100, 330); }},
        {"narrow range", "a range too narrow for its Nw at the largest FFT length", nullptr,
         {"--periods", "91,93,10", "--fft", "32768"},
         [](const std::string &) { return narrowRangeRefusal(91, 93, 10); }},
        {"narrow range", "the same range at the default FFT length", nullptr, {"--periods", "91,93,10"},
         [](const std::string &) { return narrowRangeRefusal(91, 93, 10); }},
        {"narrow range", "a range within one step of the largest FFT length's lattice", nullptr,
         {"--periods", "91,91.2,2"}, [](const std::string &) { return narrowRangeRefusal(91, 91.2, 2); }},
        {"narrow range", "a range that a longer FFT length holds keeps its advice", nullptr, {"--periods", "91,93,2"},
         [](const std::string &) {
             const double ratio = 1.0 / (kRangeDefaultFft / 91.0 - kRangeDefaultFft / 93.0);
             EXPECT_LE(ratio * kRangeDefaultFft, kRangeLargestFft);
             return kBatch + "project: Number of frequencies for FTT should be " +
                    std::to_string(static_cast<long>(ratio + 1)) + " times bigger! (code 12)";
         }},
    };
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string("item ") + row.item + ": " + row.what);
        const std::string dir = tmp.file("q" + std::to_string(++n));
        inputs::generateEvent(dir);
        if (row.change)
            row.change(dir);
        EXPECT_EQ(batchRefusal(dir, row.options), row.expected(dir));
    }
}
