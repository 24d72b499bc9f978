// What a user reads when ravlin-batch refuses a run: every refusal names
// its cause (the record, file, line or table where the fault is) and what
// to change.  Each row changes a fresh copy of the synthetic database, runs
// ravlin-batch, and compares the last line of its error stream with a text
// built here from the row's own values (counts, line numbers, the largest
// number of points that fit), not copied from a run.
#include "DatabaseEdits.h"
#include "LatticeFit.h"
#include "ModelFileReading.h"
#include "RoadFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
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

// The name "sta:chan" of the first wfdisc row of dir, whose record the
// loader completes first.
std::string firstRecordName(const std::string &dir)
{
    const std::string row = readLines(dir + "/synth.wfdisc").at(0);
    auto word = [&row](size_t from, size_t width) {
        std::string w = row.substr(from, width);
        return w.substr(0, w.find(' '));
    };
    return word(0, 6) + ":" + word(7, 8);
}

// The response file of every instrument of the synthetic database.
const std::string kResponseFile = "response/lp20.paz";

// The model file of the bad-model rows: layer 1 takes "20 5.8 15 6.5"
// over lines 2 and 3, and the file ends inside layer 2.
const std::string kShortModel = "3\n20 5.8\n15 6.5 3.85 2.92\n";

// A model file whose count of lines is no whole number; read as 65 lines,
// its ".5" would be taken for the first layer's thickness.
const std::string kHalfCountModel = "65.5\n10 6 3.5 2.7\n8 4.5 3.3\n";

// The start of an executable in place of a model: control bytes, NULs (at
// which a C string would end) and, after its first blank, an escape
// sequence of a terminal.
const std::string kBinaryModel = std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(9, '\0') +
                                 std::string("\x02\x00\x3e\x00\x01\x00\x00\x00", 8) + " \x1b[31m\x01\n";

// The refusal of a file of MODELS that holds no model, which New reads
// whether a station uses it or not: stop tells where the reading stopped.
std::string unusedModelRefusal(const std::string &dir, const std::string &file, const std::string &stop)
{
    return kBatch + "project: Error: Read_Model: Bad model file '" + dir + "/MODELS/" + file + "' " + stop +
           " It is a file of MODELS, which every run reads, whether its model is used or not: mend it or move it out "
           "of MODELS (code 5)";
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

// A grid of Nw 2 whose second point falls past T_min: the refusal names the
// single point and what gives two points the inputs take: Nw 3, and the
// shortest period at the dropped point, rounded down to thousandths; each
// only when it does.
std::string onePointRefusal(double tmin, double tmax, double n = kRangeDefaultFft)
{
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

// Whether Nw 3 is itself refused on the range: its grid, fitted to the
// lattice of an FFT of n samples, is not one the inputs take.
bool threePointsRefused(double n, double tmin, double tmax)
{
    return !takenByTheInputs(rangeLattice(n, tmin, tmax, 3));
}

// A grid that the fit to the lattice of an FFT of n samples grew past 18
// points from the nw asked: the count it has, and the largest NW whose
// grid has at most 18 points and is taken, with its count.
std::string grownGridRefusal(double n, double tmin, double tmax, int nw)
{
    const RangeLattice asked = rangeLattice(n, tmin, tmax, nw);
    EXPECT_GT(asked.points, 18);
    const int most = largestNwWithinLimit(n, tmin, tmax);
    EXPECT_GT(most, 0);
    const std::string advice =
        "NW " + std::to_string(most) + " gives " + std::to_string(rangeLattice(n, tmin, tmax, most).points) + " points";
    return kBatch + "project: Nw > 18: the grid fitted to the FFT lattice has " + std::to_string(asked.points) +
           " points, grown from the " + std::to_string(nw) + " asked; " + advice + " (code 15)";
}

// A range whose step for nw points is below the lattice step of the FFT
// length n (by default the shortest offered, which holds the longest
// record), and which a longer one holds: how many times longer it must be,
// and the first length offered whose grid the inputs take within 18 points.
std::string coarseLatticeRefusal(double tmin, double tmax, int nw, double n = kRangeDefaultFft)
{
    const double steps = (n / tmin - n / tmax) / (nw - 1);   // lattice steps between points
    EXPECT_LT(steps, 1.0);
    long fft = 0;
    for (double longer = 2 * n; longer <= kRangeLargestFft && fft == 0; longer *= 2) {
        const RangeLattice l = rangeLattice(longer, tmin, tmax, nw);
        if (longer >= kRangeDefaultFft && l.points <= 18 && takenByTheInputs(l))
            fft = static_cast<long>(longer);
    }
    EXPECT_GT(fft, 0);
    return kBatch + "project: Number of frequencies for FTT should be " +
           std::to_string(static_cast<long>(1.0 / steps + 1)) + " times bigger! --fft " + std::to_string(fft) +
           " holds it (code 12)";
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

// The first row of dir/synth.origin, the event's, with a field (1-based
// first column and width) set to value, right-aligned.
void setEventField(const std::string &dir, int column, int width, const std::string &value)
{
    const std::string path = dir + "/synth.origin";
    std::vector<std::string> rows = readLines(path);
    ASSERT_FALSE(rows.empty());
    rows[0].replace(static_cast<size_t>(column - 1), static_cast<size_t>(width),
                    std::string(static_cast<size_t>(width) - value.size(), ' ') + value);
    std::string text;
    for (const std::string &row : rows)
        text += row + "\n";
    writeFile(path, text);
}

// An event field out of its range: the origin table's first line, the
// field, its value as read (single precision, to the table's 4 decimals)
// and the range.
Row eventFieldRow(const char *field, int column, const std::string &value, double low, double high,
                  const char *unit)
{
    return {"origin field", std::string(field) + " " + value,
            [=](const std::string &dir) { setEventField(dir, column, 9, value); },
            {},
            [=](const std::string &dir) {
                return kBatch + "project: Error: " + dir + "/synth.origin line 1, the origin table's first row, " +
                       "which gives the event: " + field + " " +
                       rangeNumber("%.4f", static_cast<float>(std::stod(value))) + " is outside " +
                       rangeNumber("%g", low) + " to " + rangeNumber("%g", high) + " " + unit +
                       "; mend it, or put the event's origin in the first row (code 2)";
            }};
}

// ST01's vertical (the first wfdisc line) with a samprate that is not
// positive.
Row samprateRow(const std::string &value)
{
    return {"samprate", "samprate " + value,
            [=](const std::string &dir) { EXPECT_TRUE(setTableField(dir, "wfdisc", "ST01", "LHZ", 89, 11, value)); },
            {},
            [=](const std::string &dir) {
                return kBatch + "project: Error: Samprate for 'ST01:LHZ' is wrong: " + dir +
                       "/synth.wfdisc line 1 holds samprate " + rangeNumber("%g", std::stod(value)) +
                       "; it must be positive, the number of samples per second (code 2)";
            }};
}

} // namespace

TEST(RefusalCauses, EveryRefusalNamesItsCauseAndWhatToChange)
{
    TempDir tmp;
    const std::vector<Row> rows = {
        // Rows, one per refusal.
        {"instrument row", "a sensor row whose inid has no instrument row",
         [](const std::string &dir) {
             EXPECT_TRUE(setTableField(dir, "sensor", "ST02", "LHZ", 53, 8, "2"));
         },
         {},
         [](const std::string &dir) {
             const std::string inid = fieldValue(tableField(dir, "sensor", "ST02", "LHZ", 53, 8));
             char time[32];
             std::snprintf(time, sizeof time, "%g", std::stod(wfdiscField(dir, "ST02", "LHZ", 17, 17)));
             return kBatch + "project: Error: sta(ST02),chan(LHZ),time(" + time + "): the sensor row's inid " + inid +
                    " has no row in the instrument table (code 2)";
         }},
        {"response file", "a response file that does not read",
         [](const std::string &dir) { writeFile(dir + "/" + kResponseFile, "garbage here\n"); },
         {},
         [](const std::string &dir) {
             return kBatch + "project: Error: Cannot read response file '" + dir + "/" + kResponseFile + "' for '" +
                    firstRecordName(dir) +
                    "' (Bad source = 'garbage' in file line 1; expected theoretical, measured or unknown) (code 2)";
         }},
        {"response file", "a response file that is not there",
         [](const std::string &dir) { std::remove((dir + "/" + kResponseFile).c_str()); },
         {},
         [](const std::string &dir) {
             return kBatch + "project: Error: Cannot read response file '" + dir + "/" + kResponseFile + "' for '" +
                    firstRecordName(dir) + "' (" + std::strerror(ENOENT) + ") (code 2)";
         }},
        {"component", "a vertical channel named LH1",
         [](const std::string &dir) { renameChannel(dir, "ST01", "LHZ", "LH1"); },
         {"--periods", "40,150,13", "--depths", "10,5,8"},
         [](const std::string &) {
             const std::string station = "ST01", channel = "LH1";
             return kBatch + "computation: Error: 11 Not found Sei Record  for  All of Stations! Record '" +
                    station + ":1:" + channel +
                    "' has no component: the component is taken from the last letter of the channel, Z, N or E, "
                    "and '" + channel.back() +
                    "' is none of them; rename the channel, or leave the record out in the record selection "
                    "(code 4)";
         }},
        {"model file", "the model named holds no model",
         [](const std::string &dir) { writeFile(dir + "/MODELS/bad.mod", kShortModel); },
         {"--model", "bad"},
         [](const std::string &dir) {
             const std::string path = dir + "/MODELS/bad.mod";
             return kBatch + "--model 'bad' names " + path + ", which the model reader refuses: Error: Read_Model: "
                             "Bad model file '" + path + "' " + expectedModelStop(kShortModel);
         }},
        {"model file", "an unused file of MODELS holds no model",
         [](const std::string &dir) { writeFile(dir + "/MODELS/bad.mod", kShortModel); },
         {},
         [](const std::string &dir) { return unusedModelRefusal(dir, "bad.mod", expectedModelStop(kShortModel)); }},
        {"model file", "an unused file of MODELS whose count of lines is 65.5",
         [](const std::string &dir) { writeFile(dir + "/MODELS/bad.mod", kHalfCountModel); },
         {},
         [](const std::string &dir) {
             return unusedModelRefusal(dir, "bad.mod", expectedModelStop(kHalfCountModel));
         }},
        {"model file", "a binary file junk.mod in MODELS",
         [](const std::string &dir) { writeFile(dir + "/MODELS/junk.mod", kBinaryModel); },
         {},
         [](const std::string &dir) {
             // Its first word, up to the first white space, quoted by its
             // first 12 bytes: printable ones as they are, others as \xNN.
             const std::string word = kBinaryModel.substr(0, kBinaryModel.find(' '));
             std::string shown;
             for (size_t i = 0; i < 12; ++i) {
                 const unsigned char c = static_cast<unsigned char>(word.at(i));
                 char hex[8];
                 std::snprintf(hex, sizeof hex, "\\x%02X", c);
                 shown += c >= 0x20 && c < 0x7f ? std::string(1, static_cast<char>(c)) : std::string(hex);
             }
             return unusedModelRefusal(dir, "junk.mod",
                                       "line 1: '" + shown +
                                           "...' is not a whole number; the number of lines is read there (the "
                                           "numbers are read in turn across the lines: the number of lines n, then 4 "
                                           "for each of the n - 1 layers and 3 for the half-space)");
         }},
        {"one-point grid", "Nw 2 fitted to one point: 40 to 150 s", nullptr, {"--periods", "40,150,2"},
         [](const std::string &) { return onePointRefusal(40, 150); }},
        {"one-point grid", "Nw 2 fitted to one point: 31 to 63 s", nullptr, {"--periods", "31,63,2"},
         [](const std::string &) { return onePointRefusal(31, 63); }},
        {"one-point grid", "Nw 2 fitted to one point: 100 to 330 s", nullptr, {"--periods", "100,330,2"},
         [](const std::string &) { return onePointRefusal(100, 330); }},
        eventFieldRow("depth", 21, "800.0001", 0, 800, "km"),
        eventFieldRow("depth", 21, "-10.0000", 0, 800, "km"),
        eventFieldRow("lat", 1, "91.0000", -90, 90, "degrees"),
        samprateRow("0.0000000"),
        samprateRow("-1.0000000"),
        {"narrow range", "a range too narrow for its Nw at the largest FFT length", nullptr,
         {"--periods", "91,93,10", "--fft", "32768"},
         [](const std::string &) { return narrowRangeRefusal(91, 93, 10); }},
        {"narrow range", "the same range at the default FFT length", nullptr, {"--periods", "91,93,10"},
         [](const std::string &) { return narrowRangeRefusal(91, 93, 10); }},
        {"narrow range", "a range within one step of the largest FFT length's lattice", nullptr,
         {"--periods", "91,91.2,2"}, [](const std::string &) { return narrowRangeRefusal(91, 91.2, 2); }},
        {"narrow range", "a range that a longer FFT length holds keeps its advice", nullptr, {"--periods", "91,93,2"},
         [](const std::string &) { return coarseLatticeRefusal(91, 93, 2); }},
        {"narrow range", "Nw 6 from 105 to 109.668 s: a longer FFT length holds it", nullptr,
         {"--periods", "105,109.668,6"}, [](const std::string &) { return coarseLatticeRefusal(105, 109.668, 6); }},
        {"narrow range", "an FFT length below the longest record: the length named holds the record too", nullptr,
         {"--periods", "40,150,13", "--fft", "64"},
         [](const std::string &) { return coarseLatticeRefusal(40, 150, 13, 64); }},
        {"grown grid", "Nw 13 from 91 to 122 s fitted to more than 18 points", nullptr,
         {"--periods", "91,122,13", "--fft", "8192"},
         [](const std::string &) { return grownGridRefusal(8192, 91, 122, 13); }},
        {"one-point grid", "Nw 2 fitted to one point where Nw 3 is refused: 80.39 to 81.59 s", nullptr,
         {"--periods", "80.39,81.59,2", "--fft", "8192"},
         [](const std::string &) {
             EXPECT_TRUE(threePointsRefused(8192, 80.39, 81.59));
             return onePointRefusal(80.39, 81.59, 8192);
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
