// The station rows a run takes its orientation and place from, edited one
// field at a time after a good run of ravlin-batch.  Where the edit
// describes the same ground motion (the samples changed to match: negated
// for a channel pointing down, rotated for horizontals turned by 10
// degrees, rows repeated unchanged), the run finds the good run's best
// solution.  Where the waveform reader's formulas cannot give back the
// ground motion (a vertical channel that is not vertical, a horizontal pair
// not at right angles) or the rows leave it open which values hold (two
// rows valid at once that disagree), the run is refused by name with exit
// status 2 and every file of the project keeps its bytes.
#include "DatabaseEdits.h"
#include "RoadFixture.h"
#include "TestSupport.h"
#include "TreeDigest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace ravtest;

namespace {

// Factor from degrees to radians, for the angles passed to std::cos and std::sin, which take
// radians.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Columns (first, width) of the CSS 3.0 layout.
const int kHang = 59, kVang = 66, kAngleWidth = 6; // sitechan
// First columns count from 1, as in the table layout, so code that slices a row subtracts 1: inid
// fills columns 53 to 60, which are string offsets 52 to 59.
const int kInid = 53, kInidWidth = 8;              // sensor
const int kCalper = 97, kCalperWidth = 16;         // sensor
// Lat fills columns 26 to 34 and lon 36 to 44; column 35 between them is left alone when both are
// edited.
const int kLat = 26, kLon = 36, kCoordWidth = 9;   // site

std::string lastLine(const std::string &path)
{
    // An empty file gives an empty string, since back() on an empty vector is undefined.
    const std::vector<std::string> lines = readLines(path);
    return lines.empty() ? std::string() : lines.back();
}

// Big-endian 4-byte float samples (the synthetic database's t4 files).
std::vector<float> readSamples(const std::string &path)
{
    const std::string bytes = readFile(path);
    // The division drops a trailing part of fewer than 4 bytes.
    std::vector<float> out(bytes.size() / 4);
    for (size_t k = 0; k < out.size(); ++k) {
        std::uint32_t u = 0;
        // The first byte ends up highest whatever the byte order of the host: bytes 3F 80 00 00
        // build 0x3F800000, the bits of 1.0.
        for (int b = 0; b < 4; ++b)
            u = (u << 8) | static_cast<unsigned char>(bytes[4 * k + b]);
        // Copies the bit pattern; an assignment would convert the integer's value to a float
        // instead.
        std::memcpy(&out[k], &u, 4);
    }
    return out;
}

void writeSamples(const std::string &path, const std::vector<float> &samples)
{
    // Sized in full beforehand, because the loop below writes bytes by index.
    std::string bytes(samples.size() * 4, '\0');
    for (size_t k = 0; k < samples.size(); ++k) {
        std::uint32_t u;
        std::memcpy(&u, &samples[k], 4);
        // Walks from the last byte to the first, taking the low 8 bits and shifting them out each
        // time, which mirrors the order readSamples builds them in.
        for (int b = 3; b >= 0; --b, u >>= 8)
            bytes[4 * k + b] = static_cast<char>(u & 0xff);
    }
    writeFile(path, bytes);
}

std::string waveform(const std::string &dir, const std::string &sta, const std::string &chan)
{
    return dir + "/wf/" + sta + "." + chan + ".w";
}

// The horizontals of a station recorded by channels at azimuths hN and hE
// (degrees) instead of north and east: each sample the projection of the
// ground motion on its channel's azimuth.
void turnHorizontals(const std::string &dir, const std::string &sta, double hN, double hE)
{
    // Both channels are read before either is written, since each new sample needs the old north
    // and the old east value.
    const std::vector<float> n = readSamples(waveform(dir, sta, "LHN"));
    const std::vector<float> e = readSamples(waveform(dir, sta, "LHE"));
    // A fatal assertion leaves only this function, here before any file is written; the calling
    // test goes on.
    ASSERT_EQ(n.size(), e.size());
    std::vector<float> n2(n.size()), e2(e.size());
    for (size_t k = 0; k < n.size(); ++k) {
        // With hN 10 the sample is about 0.985 n + 0.174 e; with hN 0 it is n itself.
        n2[k] = static_cast<float>(n[k] * std::cos(hN * kDeg) + e[k] * std::sin(hN * kDeg));
        // With hE 90 the cosine is nearly 0, so e comes back but for rounding; hE 280 gives the
        // negative of what hE 100 gives.
        e2[k] = static_cast<float>(n[k] * std::cos(hE * kDeg) + e[k] * std::sin(hE * kDeg));
    }
    writeSamples(waveform(dir, sta, "LHN"), n2);
    writeSamples(waveform(dir, sta, "LHE"), e2);
}

void negateSamples(const std::string &path)
{
    std::vector<float> s = readSamples(path);
    for (float &v : s)
        v = -v;
    writeSamples(path, s);
}

// The 1-based line of the first row of sta (and chan, when given) in
// dir/synth.TABLE; 0 without one.
int rowLine(const std::string &dir, const std::string &table, const std::string &sta, const std::string &chan = "")
{
    // The first match counts, so after repeatRow has put a copy in front, a lookup finds the copy
    // and the original is one line further down.
    const std::vector<std::string> lines = readLines(dir + "/synth." + table);
    // The name is compared together with the blank after it, so that ST01 does not match a longer
    // name that starts with ST01. The channel is compared from offset 7, which is column 8, and
    // only when one is given: site rows are looked up by station alone.
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k].compare(0, sta.size() + 1, sta + " ") == 0 &&
            (chan.empty() || lines[k].compare(7, chan.size() + 1, chan + " ") == 0))
            return static_cast<int>(k) + 1;
    return 0;
}

// Puts a copy of that row, changed by edit, before it (first) or after it;
// the line of the copy.
int repeatRow(const std::string &dir, const std::string &table, const std::string &sta, const std::string &chan,
              bool first, const std::function<void(std::string &)> &edit)
{
    const std::string path = dir + "/synth." + table;
    std::vector<std::string> lines = readLines(path);
    const int at = rowLine(dir, table, sta, chan);
    EXPECT_GT(at, 0);
    // EXPECT_GT records the failure but does not stop, so this return keeps lines[at - 1] from
    // being reached with at 0.
    if (at == 0)
        return 0;
    // The edit works on a copy, so the original row keeps its text.
    std::string copy = lines[at - 1];
    if (edit)
        edit(copy);
    lines.insert(lines.begin() + (first ? at - 1 : at), copy);
    std::string text;
    for (const std::string &l : lines)
        text += l + "\n";
    writeFile(path, text);
    return first ? at : at + 1;
}

// Sets columns [column, column + width) of a row text, right-aligned.
void setColumns(std::string &row, int column, int width, const std::string &value)
{
    // The row keeps its length, so later columns stay in place: "10.0000" in width 9 gets two
    // blanks in front. The value must not be longer than width, because the unsigned subtraction
    // would wrap to a huge count, and the row must reach the column.
    row.replace(static_cast<size_t>(column - 1), static_cast<size_t>(width),
                std::string(static_cast<size_t>(width) - value.size(), ' ') + value);
}

// Six significant digits without trailing zeros, so that a table's "10.0000" becomes "10", the
// form the expected messages use.
std::string number(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// One run's result. line holds the solution line after a run with status 0 and the last line of
// the error stream after another status, so one field serves both the comparison with a refusal
// and the text of a failed check.
struct Best {
    int status = -1;
    double depth = 0, moment = 0, strike = 0, dip = 0, slip = 0;
    std::string line;
};

Best runBatch(const std::string &dir)
{
    // The two output files lie beside the project directory, not in it, so they do not show up in
    // the tree digests compared around a refused run.
    const std::string out = dir + ".out", err = dir + ".err";
    const ChildRun run = runProgramToFiles(RAVLIN_BATCH_EXE,
                                           {"--project", dir + "/quake.rvl", "--database", dir + "/synth",
                                            "--periods", "40,150,13", "--depths", "10,5,8"},
                                           out, err, 300);
    Best b;
    b.status = run.status;
    // All five numbers must be read for a line to count, and the last such line wins. A run that
    // ends with status 0 but prints none leaves line empty, and the comparisons with the good
    // solution fail.
    for (const std::string &line : readLines(out))
        if (std::sscanf(line.c_str(), "Best solution: depth %lf km, moment %lf N m, strike %lf, dip %lf, slip %lf",
                        &b.depth, &b.moment, &b.strike, &b.dip, &b.slip) == 5)
            b.line = line;
    // Replaces the text by the refusal, which the test compares in full.
    if (b.status != 0)
        b.line = lastLine(err);
    return b;
}

// One edit and what it must lead to. change runs first and refusal second, because refusal reads
// line numbers and field values from the tables as edited. An empty refusal selects the comparison
// with the good solution.
struct Row {
    const char *what;
    // Changes the database of dir (after the good run).
    std::function<void(const std::string &dir)> change;
    // The refusal's last line of the error stream, from dir as changed;
    // null: the run computes the good run's solution.
    std::function<std::string(const std::string &dir)> refusal;
};

// Starts the refusals of angles that were read but cannot be used, which end in code 5; kLoad
// starts those of rows that disagree or do not read, which end in code 2. The process exits with
// status 2 in both cases.
const std::string kPlan = "ravlin-batch: computation: ";
const std::string kLoad = "ravlin-batch: project: ";

// vang is given as the program prints it, not as the table holds it: "90" for "90.0", "inf" for
// "1e40".
std::string verticalRefusal(const std::string &dir, const std::string &vang)
{
    return kPlan + "Error: Record 'ST01:1:LHZ': vang " + vang + " of its sitechan row (" + dir +
           "/synth.sitechan line " + std::to_string(rowLine(dir, "sitechan", "ST01", "LHZ")) +
           ") is not vertical: a vertical channel is taken with vang within 2 degrees of 0 (up; -1, the empty "
           "value, counts as up) or of 180 (down); set vang to 0 or 180, or leave the record out in the record "
           "selection (code 5)";
}

// apart carries its own verb, since the wording differs by case: "are 80 degrees apart", but "are
// not two finite angles" when one hang is infinite. LHN is named first whichever of the two was
// edited.
std::string pairRefusal(const std::string &dir, const std::string &sta, const std::string &hN, const std::string &hE,
                        const std::string &apart)
{
    return kPlan + "Error: Records '" + sta + ":1:LHN' and '" + sta + ":1:LHE': hang " + hN + " (" + dir +
           "/synth.sitechan line " + std::to_string(rowLine(dir, "sitechan", sta, "LHN")) + ") and hang " + hE +
           " (" + dir + "/synth.sitechan line " + std::to_string(rowLine(dir, "sitechan", sta, "LHE")) + ") " +
           apart +
           "; the two horizontal channels are rotated as a pair at right angles, their hang 90 degrees apart "
           "within 2 degrees (mod 360): set the hang of each row to the azimuth its channel records, or leave the "
           "records out in the record selection (code 5)";
}

// Two rows of dir/synth.TABLE, at lines a and b, that hold the same record
// (what) and differ in field.
std::string disagreement(const std::string &dir, const std::string &table, int a, int b, const std::string &what,
                         const std::string &field, const std::string &va, const std::string &vb,
                         const std::string &validity)
{
    // va belongs to line a and vb to line b, with a the upper line, so callers swap the values
    // according to whether the edited copy went in before or after the original.
    return kLoad + "Error: " + dir + "/synth." + table + " lines " + std::to_string(a) + " and " +
           std::to_string(b) + " both hold " + what + " and differ in " + field + ": " + va + " and " + vb +
           "; end the validity of one row (" + validity + ") before the other begins, or give both rows the same " +
           field + " (code 2)";
}

// The day number (yyyyddd) and the time text of the record of sta and chan.
double recordTime(const std::string &dir, const std::string &sta, const std::string &chan)
{
    // The time is read back from the wfdisc row, so the expected texts follow the generated event
    // instead of a fixed time.
    return std::stod(wfdiscField(dir, sta, chan, 17, 17));
}

std::string dayOf(double epoch)
{
    // floor keeps times before 1970 on the right day: -0.5 becomes -1, still in 1969, where a
    // plain cast would give 0.
    const std::time_t t = static_cast<std::time_t>(std::floor(epoch));
    std::tm utc{};
    gmtime_r(&t, &utc);
    // tm_year counts from 1900 and tm_yday from 0, so epoch 0 gives 1970 * 1000 + 0 + 1 = 1970001.
    return std::to_string((utc.tm_year + 1900) * 1000 + utc.tm_yday + 1);
}

} // namespace

// Runs the program once on an unedited database, then once for each entry of the table, restoring
// the database in between so that no edit builds on an earlier one.
TEST(StationRows, OrientationAndOverlappingRowsAreUsedOnlyWhereTheyHold)
{
    ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    // The functions take dir when called, so the table can be built before the database exists.
    const std::vector<Row> rows = {
        // A vertical channel.
        {"vang 90 on ST01 LHZ",
         [](const std::string &dir) { setTableField(dir, "sitechan", "ST01", "LHZ", kVang, kAngleWidth, "90.0"); },
         [](const std::string &dir) { return verticalRefusal(dir, "90"); }},
        {"vang 60 on ST01 LHZ",
         [](const std::string &dir) { setTableField(dir, "sitechan", "ST01", "LHZ", kVang, kAngleWidth, "60.0"); },
         [](const std::string &dir) { return verticalRefusal(dir, "60"); }},
        {"vang 2.5 on ST01 LHZ, just past the tolerance",
         [](const std::string &dir) { setTableField(dir, "sitechan", "ST01", "LHZ", kVang, kAngleWidth, "2.5"); },
         [](const std::string &dir) { return verticalRefusal(dir, "2.5"); }},
        {"vang 1e40 on ST01 LHZ, beyond a float",
         [](const std::string &dir) { setTableField(dir, "sitechan", "ST01", "LHZ", kVang, kAngleWidth, "1e40"); },
         [](const std::string &dir) { return verticalRefusal(dir, "inf"); }},
        {"vang that is not a number on ST01 LHZ",
         [](const std::string &dir) { setTableField(dir, "sitechan", "ST01", "LHZ", kVang, kAngleWidth, "up"); },
         [](const std::string &dir) {
             char time[32];
             // %g keeps six significant digits, so a time such as 1234567890 appears as
             // 1.23457e+09; the sensor messages further down use three decimals instead.
             std::snprintf(time, sizeof time, "%g", recordTime(dir, "ST01", "LHZ"));
             return kLoad + "Error: sta(ST01),chan(LHZ),time(" + time +
                    "): the sitechan row valid then does not read: " + dir + "/synth.sitechan line " +
                    std::to_string(rowLine(dir, "sitechan", "ST01", "LHZ")) +
                    ": field 'vang' holds 'up', not a value of its type; write vang and hang as numbers of degrees "
                    "(code 2)";
         }},
        {"vang -1, the empty value", [](const std::string &dir) {
             // The samples stay as they are, because the empty value counts as up, the direction
             // they were recorded in.
             setTableField(dir, "sitechan", "ST01", "LHZ", kVang, kAngleWidth, "-1.0");
         },
         nullptr},
        {"vang 180 with the samples negated",
         [](const std::string &dir) {
             setTableField(dir, "sitechan", "ST01", "LHZ", kVang, kAngleWidth, "180.0");
             // A channel pointing down records upward motion as negative; without the negation the
             // row would describe reversed ground motion and the good solution would not be
             // expected.
             negateSamples(waveform(dir, "ST01", "LHZ"));
         },
         nullptr},
        // A horizontal pair.
        {"LHN recorded at hang 10, LHE at 90",
         [](const std::string &dir) {
             setTableField(dir, "sitechan", "ST03", "LHN", kHang, kAngleWidth, "10.0");
             // The samples agree with the edited row, so the refusal comes from the 80 degree
             // angle alone and not from data that contradict it.
             turnHorizontals(dir, "ST03", 10, 90);
         },
         [](const std::string &dir) { return pairRefusal(dir, "ST03", "10", "90", "are 80 degrees apart"); }},
        {"hang 999 on LHN",
         [](const std::string &dir) { setTableField(dir, "sitechan", "ST03", "LHN", kHang, kAngleWidth, "999.0"); },
         [](const std::string &dir) {
             // remainder brings the difference into -180 to 180: 90 - 999 = -909, and adding 3 *
             // 360 gives 171, so the message says 171 degrees.
             return pairRefusal(dir, "ST03", "999", "90", "are " + number(std::fabs(std::remainder(90.0 - 999.0, 360.0))) +
                                                              " degrees apart");
         }},
        {"hang 1e40 on LHE, beyond a float",
         [](const std::string &dir) { setTableField(dir, "sitechan", "ST03", "LHE", kHang, kAngleWidth, "1e40"); },
         [](const std::string &dir) { return pairRefusal(dir, "ST03", "0", "inf", "are not two finite angles"); }},
        {"hang 10 and 100, the samples recorded so",
         [](const std::string &dir) {
             setTableField(dir, "sitechan", "ST03", "LHN", kHang, kAngleWidth, "10.0");
             setTableField(dir, "sitechan", "ST03", "LHE", kHang, kAngleWidth, "100.0");
             // Both channels turn together and stay 90 degrees apart, so north and east can be
             // recovered.
             turnHorizontals(dir, "ST03", 10, 100);
         },
         nullptr},
        {"hang 10 and -80 (mod 360), the samples recorded so",
         [](const std::string &dir) {
             setTableField(dir, "sitechan", "ST03", "LHN", kHang, kAngleWidth, "10.0");
             // 280 is -80 mod 360. The pair is still at right angles, but LHE now points opposite
             // to the 100 of the entry above, which tests the other handedness.
             setTableField(dir, "sitechan", "ST03", "LHE", kHang, kAngleWidth, "280.0");
             turnHorizontals(dir, "ST03", 10, 280);
         },
         nullptr},
        {"an unreadable sitechan row before the readable one",
         [](const std::string &dir) {
             // The unreadable copy stands first, so the run must pass over it and use the readable
             // row behind it.
             repeatRow(dir, "sitechan", "ST04", "LHN", true,
                       [](std::string &r) { setColumns(r, kHang, kAngleWidth, "north"); });
         },
         nullptr},
        // Rows that overlap in time.
        {"a second site row of ST02 at another place",
         [](const std::string &dir) {
             // The copy goes after the original, which puts the original's value first in the
             // message. Both coordinates change, but the expected text names only lat.
             repeatRow(dir, "site", "ST02", "", false, [](std::string &r) {
                 setColumns(r, kLat, kCoordWidth, "10.0000");
                 setColumns(r, kLon, kCoordWidth, "-120.0000");
             });
         },
         [](const std::string &dir) {
             const int a = rowLine(dir, "site", "ST02");
             // Reads the original lat from the table; a - 1 turns the line number into an index.
             const std::string lat = fieldValue(readLines(dir + "/synth.site")[a - 1].substr(kLat - 1, kCoordWidth));
             return disagreement(dir, "site", a, a + 1, "ST02 on day " + dayOf(recordTime(dir, "ST02", "LHN")), "lat",
                                 number(std::stod(lat)), "10", "ondate, offdate");
         }},
        {"a sitechan row of another hang first",
         [](const std::string &dir) {
             // The copy goes in front, so the edited hang 30 is expected before the original 0.
             repeatRow(dir, "sitechan", "ST05", "LHN", true,
                       [](std::string &r) { setColumns(r, kHang, kAngleWidth, "30.0"); });
         },
         [](const std::string &dir) {
             const int a = rowLine(dir, "sitechan", "ST05", "LHN");
             return disagreement(dir, "sitechan", a, a + 1,
                                 "ST05 LHN on day " + dayOf(recordTime(dir, "ST05", "LHN")), "hang", "30", "0",
                                 "ondate, offdate");
         }},
        {"a sensor row of another inid first",
         [](const std::string &dir) {
             // The second instrument is the first one under inid 2.
             const std::string inst = readLines(dir + "/synth.instrument").at(0);
             // Eight characters, seven blanks and the 2, replace the inid field and the rest of
             // the row is kept. The instrument that inid 2 refers to thus exists, and the sensor
             // rows differ by nothing but the inid.
             writeFile(dir + "/synth.instrument", readFile(dir + "/synth.instrument") + "       2" + inst.substr(8) +
                                                      "\n");
             repeatRow(dir, "sensor", "ST06", "LHZ", true,
                       [](std::string &r) { setColumns(r, kInid, kInidWidth, "2"); });
         },
         [](const std::string &dir) {
             const int a = rowLine(dir, "sensor", "ST06", "LHZ");
             // rowLine found the copy on line a, so index a, counted from 0, is the original on
             // line a + 1.
             const std::string inid = fieldValue(readLines(dir + "/synth.sensor")[a].substr(kInid - 1, kInidWidth));
             char when[64];
             std::snprintf(when, sizeof when, "ST06 LHZ at time %.3f", recordTime(dir, "ST06", "LHZ"));
             return disagreement(dir, "sensor", a, a + 1, when, "inid", "2", inid, "time, endtime");
         }},
        {"a sensor row of another calper after",
         [](const std::string &dir) {
             repeatRow(dir, "sensor", "ST01", "LHE", false,
                       [](std::string &r) { setColumns(r, kCalper, kCalperWidth, "25.000000"); });
         },
         [](const std::string &dir) {
             const int a = rowLine(dir, "sensor", "ST01", "LHE");
             // Here the copy comes after, so the original is line a and its index a - 1.
             const std::string calper =
                 fieldValue(readLines(dir + "/synth.sensor")[a - 1].substr(kCalper - 1, kCalperWidth));
             char when[64];
             std::snprintf(when, sizeof when, "ST01 LHE at time %.3f", recordTime(dir, "ST01", "LHE"));
             return disagreement(dir, "sensor", a, a + 1, when, "calper", number(std::stod(calper)), "25",
                                 "time, endtime");
         }},
        {"identical site, sitechan and sensor rows repeated",
         [](const std::string &dir) {
             // Copies are placed both before and after their originals; with no edit the values
             // agree, and overlapping validity alone must not cause a refusal.
             repeatRow(dir, "site", "ST02", "", false, nullptr);
             repeatRow(dir, "sitechan", "ST05", "LHN", true, nullptr);
             repeatRow(dir, "sensor", "ST06", "LHZ", false, nullptr);
         },
         nullptr},
    };

    TempDir tmp;
    const std::string dir = tmp.file("q");
    inputs::generateEvent(dir);
    const Best good = runBatch(dir);
    // Fatal, as are the checks below, because each later entry is measured against this solution.
    ASSERT_EQ(good.status, 0) << good.line;
    ASSERT_EQ(good.depth, 30);
    ASSERT_NEAR(good.moment, 1e20, 0.01e20);
    ASSERT_EQ(good.strike, 30);
    ASSERT_EQ(good.dip, 45);
    ASSERT_EQ(good.slip, 90);

    // Every row edits the same database and puts back its bytes afterwards.
    std::map<std::string, std::string> database;
    // rfind with position 0 tests for a prefix. Only tables and waveforms are kept, since those
    // are the files the edits write to; this includes the instrument table that one entry extends.
    for (const auto &f : treeDigest(dir))
        if (f.first.rfind("synth.", 0) == 0 || f.first.rfind("wf/", 0) == 0)
            database[f.first] = readFile(dir + "/" + f.first);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        row.change(dir);
        if (row.refusal) {
            // Built after the edit and before the run, from the tables the run will read.
            const std::string expected = row.refusal(dir);
            // Taken after the edit, so that only what the run itself changes would show as a
            // difference.
            const auto before = treeDigest(dir);
            const Best refused = runBatch(dir);
            EXPECT_EQ(refused.status, 2);
            EXPECT_EQ(refused.line, expected);
            EXPECT_TRUE(treeDigest(dir) == before);
        } else {
            const Best got = runBatch(dir);
            EXPECT_EQ(got.status, 0) << got.line;
            EXPECT_EQ(got.depth, good.depth);
            // The moment may differ by one part in a thousand, since rotated samples are rounded
            // to float again; depth and angles must match exactly.
            EXPECT_NEAR(got.moment, good.moment, 1e-3 * good.moment) << got.line;
            EXPECT_EQ(got.strike, good.strike);
            EXPECT_EQ(got.dip, good.dip);
            EXPECT_EQ(got.slip, good.slip);
        }
        // The checks in this loop do not stop the test, so a failed entry still gets here and the
        // next one starts from the original bytes.
        for (const auto &f : database)
            writeFile(dir + "/" + f.first, f.second);
    }
}
