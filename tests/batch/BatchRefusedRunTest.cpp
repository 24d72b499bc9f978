// ravlin-batch on a project whose last run went through, after a change of
// the database that the spectra preparation refuses: it exits 2 with the
// refusal before it writes or removes a file, so every file of the project
// keeps its bytes and no file is made.
#include "DatabaseEdits.h"
#include "RoadFixture.h"
#include "SampleEdits.h"
#include "SamplingEdits.h"
#include "StationMove.h"
#include "TestSupport.h"
#include "TreeDigest.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace ravtest;

namespace {

// Runs ravlin-batch with the arguments in a child that is ended after two
// minutes at the latest; its standard output is dropped, its standard error
// goes to errFile.
ChildRun runBatch(const std::vector<std::string> &args, const std::string &errFile)
{
    return runProgramToFiles(RAVLIN_BATCH_EXE, args, "", errFile, 120);
}

std::string lastLine(const std::string &path)
{
    const std::vector<std::string> lines = readLines(path);
    return lines.empty() ? std::string() : lines.back();
}

// A fresh synthetic database in dir and a run with options that goes
// through on it; the database changed, the project tree's digest, and the
// run again: exit status 2 with the expected last line (made from the
// changed database), every file as it was.
void expectRefusedAfterGoodRun(const std::string &dir, const std::vector<std::string> &options,
                               const std::function<void(const std::string &dir)> &change,
                               const std::function<std::string(const std::string &dir)> &expected)
{
    const std::string err = dir + ".err";
    std::vector<std::string> args = {"--project", dir + "/quake.rvl", "--database", dir + "/synth"};
    args.insert(args.end(), options.begin(), options.end());
    inputs::generateEvent(dir);
    const ChildRun good = runBatch(args, err);
    ASSERT_EQ(good.status, 0) << lastLine(err);
    ASSERT_TRUE(fileExists(dir + "/quake.RVL/KEL_VO/l01_obs"));
    change(dir);
    const auto before = treeDigest(dir);
    const ChildRun refused = runBatch(args, err);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(lastLine(err), expected(dir));
    EXPECT_TRUE(treeDigest(dir) == before);
}

// A change after a good run and the refusal expected from the changed
// database.
struct RefusedRow {
    const char *what;
    std::function<void(const std::string &dir)> change;
    std::function<std::string(const std::string &dir)> expected;
};

// Each row on a fresh database of its own with the README's range and depths.
void expectRowsRefusedAfterGoodRun(const std::vector<RefusedRow> &rows)
{
    TempDir tmp;
    int n = 0;
    for (const RefusedRow &row : rows) {
        SCOPED_TRACE(row.what);
        expectRefusedAfterGoodRun(tmp.file("q" + std::to_string(++n)), {"--periods", "40,150,13", "--depths", "10,5,8"},
                                  row.change, row.expected);
    }
}

} // namespace

// The vertical channel of ST01 renamed LH1 in its three tables (one row
// each): New takes the record ST01:1:LH1, whose last letter is no component
// of the attenuation input.  The spectra preparation refuses it before the
// old spectra files go, before Results is turned off and before the project
// is saved.
TEST(BatchRefusedRun, ChannelWithoutAComponentAfterAGoodRunChangesNothing)
{
    TempDir tmp;
    expectRefusedAfterGoodRun(
        tmp.file("q"), {"--periods", "40,150,13", "--depths", "10,5,8"},
        [](const std::string &dir) { EXPECT_EQ(renameChannel(dir, "ST01", "LHZ", "LH1"), 3); },
        [](const std::string &) {
            return "ravlin-batch: computation: Error: 11 Not found Sei Record  for  All of Stations! Record "
                   "'ST01:1:LH1' has no component: the component is taken from the last letter of the channel, Z, "
                   "N or E, and '1' is none of them; rename the channel, or leave the record out in the record "
                   "selection (code 4)";
        });
}

// Changes after a good run that leave every record readable but would give
// spectra of nothing, or of samples on two time lattices: the first origin
// row of another event 13 hours later (at 0 N 0 E: every record ends before
// it), one record cut before the event's own origin (which the others
// reach), and the second horizontal of a station's pair sampled at another
// rate.  The spectra preparation refuses them by name before it writes or
// removes a file.
TEST(BatchRefusedRun, RecordsThatGiveNoSpectrumAfterAGoodRunChangeNothing)
{
    const double origin = synthetic::referenceThrust().time, later = origin + 13 * 3600.0;
    const std::string computation = "ravlin-batch: computation: ";
    // The expected last line comes from the database in dir as changed.
    expectRowsRefusedAfterGoodRun({
        {"another event's origin first",
         [&](const std::string &dir) { ravtest::putOriginFirst(dir, 0.0, 0.0, 10.0, later); },
         [&](const std::string &dir) {
             // The first entry, ST01:1:LHT, takes its samples from LHN.
             return computation + "Error: Record 'ST01:1:LHT' has no sample after the origin time: its last sample "
                                  "is at " +
                    lastSampleText(dir, "ST01", "LHN") + ", the origin time " + tableTimeText(later) +
                    " (the first row of the origin table); put the event's origin in the first row (code 5)";
         }},
        {"ST02 LHZ cut a minute before the event",
         [&](const std::string &dir) { ravtest::endBeforeOrigin(dir, "ST02", "LHZ", origin - 60.0); },
         [&](const std::string &dir) {
             return computation + "Error: Record 'ST02:1:LHZ' has no sample after the origin time: its last sample "
                                  "is at " +
                    lastSampleText(dir, "ST02", "LHZ") + ", the origin time " + tableTimeText(origin) +
                    " (the first row of the origin table), which other records of the project reach; leave the "
                    "record out in the record selection, or, if that row is not the event's origin, put the "
                    "event's origin in the first row (code 5)";
         }},
        {"ST02 LHE at 2 samples a second",
         [](const std::string &dir) {
             inputs::setWfdiscField(dir, "ST02", "LHE", 89, 11, "2.0000000");
             EXPECT_TRUE(agreeEndtime(dir, "ST02", "LHE"));
         },
         [&](const std::string &dir) {
             const double project = 1.0 / std::stod(wfdiscField(dir, "ST01", "LHZ", 89, 11));
             char text[160];
             std::snprintf(text, sizeof text,
                           "Error: Sampling interval %g s of record 'ST02:1:LHE' differs from the project's %g s "
                           "(code 5)",
                           1.0 / 2.0, project);
             return computation + text;
         }},
    });
}

// ST02 moved, after a good run, to where the inversion cannot take it:
// within 10 degrees of the event's antipode (12 N 140 E; its antipode
// 12 S 40 W), and onto the epicentre (distance 0).  The spectra preparation
// refuses the station, named with its orbit and its distance in degrees as
// the inversion input would hold it, before any file is removed or written.
TEST(BatchRefusedRun, StationNearTheAntipodeOrAtTheEpicentreChangesNothing)
{
    const synthetic::Event event = synthetic::referenceThrust();
    const struct {
        const char *what;
        double lat, lon;
        bool antipode;
    } cases[] = {{"near the antipode", -3.0, -40.0, true}, {"at the epicentre", event.lat, event.lon, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const std::string dir = tmp.file("q");
        const std::string err = tmp.file("batch.err");
        inputs::generateEvent(dir);
        const std::vector<std::string> args = {"--project", dir + "/quake.rvl", "--database", dir + "/synth",
                                               "--periods", "40,150,13", "--depths", "10,5,8"};
        const ChildRun good = runBatch(args, err);
        ASSERT_EQ(good.status, 0) << lastLine(err);
        ASSERT_TRUE(fileExists(dir + "/quake.RVL/KEL_VO/l01_obs"));

        ASSERT_EQ(moveSiteStation(dir + "/synth.site", "ST02", c.lat, c.lon), 1);
        const LineDistance d = lineDistance(c.lat, c.lon, event.lat, event.lon);
        char expected[512];
        if (c.antipode) {
            ASSERT_LE(std::fabs(180.0 - d.degrees), 10.0);
            std::snprintf(expected, sizeof expected,
                          "ravlin-batch: computation: Error: Station ST02 orbit 1 lies %.1f degrees from the "
                          "epicentre, within 10 degrees of the antipode, where the inversion computes no surface "
                          "wave: the station can be left out in the record selection (code 20)",
                          d.degrees);
        } else {
            ASSERT_EQ(d.km, 0.0);
            std::snprintf(expected, sizeof expected,
                          "ravlin-batch: computation: Error: Station ST02 orbit 1 lies %.1f degrees from the "
                          "epicentre (%.1f km in the inversion input); the inversion takes only a station at a "
                          "distance above 0: the station can be left out in the record selection (code 20)",
                          d.degrees, d.km);
        }
        const auto before = treeDigest(dir);
        const ChildRun refused = runBatch(args, err);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(lastLine(err), expected);
        EXPECT_TRUE(treeDigest(dir) == before);
    }
}

// ST02 moved, after a good run, a few km from the epicentre (12 N 140 E):
// 4.45 km away the distance computation would move it 0.15 degree south
// before its two distances agree, and 3.3 km away it cannot tell it from
// the epicentre.  The spectra preparation refuses the station, naming the
// distance of its own place, before any file is removed or written.
TEST(BatchRefusedRun, StationTheDistanceComputationMisplacesChangesNothing)
{
    const synthetic::Event event = synthetic::referenceThrust();
    const struct {
        const char *what;
        double lat, lon;
    } rows[] = {{"4.45 km away", 12.0229, 140.0335}, {"3.3 km away", 12.0172, 140.0251}};
    TempDir tmp;
    int n = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const std::string text = misplacedStationText("ST02 orbit 1", row.lat, row.lon, event.lat, event.lon);
        ASSERT_FALSE(text.empty());
        expectRefusedAfterGoodRun(
            tmp.file("q" + std::to_string(++n)), {"--periods", "40,150,13", "--depths", "10,5,8"},
            [&](const std::string &dir) { ASSERT_EQ(moveSiteStation(dir + "/synth.site", "ST02", row.lat, row.lon), 1); },
            [&](const std::string &) { return "ravlin-batch: computation: " + text + " (code 20)"; });
    }
}

// 23 stations, each with a record of the minor and of the major arc: 46
// station-orbit pairs, one more than the stations of the inversion input.
// The spectra preparation refuses them before it writes anything.
TEST(BatchRefusedRun, MoreStationOrbitPairsThanTheInversionTakesWritesNothing)
{
    TempDir tmp;
    const std::string dir = tmp.file("q");
    const std::string err = tmp.file("batch.err");
    const int stations = 23, orbits = 2, inversionStations = 45;
    std::vector<double> distances, azimuths;
    for (int i = 0; i < stations; ++i) {
        distances.push_back(30.0 + 2.0 * i);
        azimuths.push_back(15.0 * i);
    }
    const synthetic::Event event = synthetic::referenceThrust();
    synthetic::Options options;
    options.samples = 4096;
    options.orbits = {1, 2};
    std::string error;
    ASSERT_TRUE(synthetic::generate(dir, event, inputs::stationsAround(event, "S", distances, azimuths),
                                    synthetic::premStructure(), options, error))
        << error;
    const auto before = treeDigest(dir);
    // 9 points a record keep the 92 records within the 900 points of all
    // records.
    const ChildRun refused = runBatch({"--project", dir + "/quake.rvl", "--database", dir + "/synth", "--periods",
                                       "40,150,9", "--depths", "10,5,2"},
                                      err);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(lastLine(err), "ravlin-batch: computation: Error: " + std::to_string(stations * orbits) +
                                 " station-orbit pairs; the inversion takes at most " +
                                 std::to_string(inversionStations) + " stations (code 6)");
    auto after = treeDigest(dir);
    after.erase(".quake.rvl.lock"); // the project's lock file, made when missing and kept
    EXPECT_TRUE(after == before);
}

// Inputs that every record check takes but that no spectrum or structure can
// come from, after a good run: a sample that is not a number, or infinite,
// or so large that the spectrum's sums would overflow (in the vertical
// record, and in either record of a horizontal pair), a waveform file whose
// bytes are in the other order than its datatype says, and a source model
// whose layers reach deeper than the Earth's centre.  Each is refused by
// name before a file is removed or written.
TEST(BatchRefusedRun, SamplesAndModelsTheComputationCannotTakeChangeNothing)
{
    // The ZEL_ARCHITECTURE_ that ravlin-batch runs with (runProgramToFiles).
    static const std::string kArch = "x86_64-pc-linux-gnu";
    const auto sampleAt = [](const char *sta, const char *chan, long index, float value) {
        return [=](const std::string &dir) { writeSample(dir, sta, chan, index, value); };
    };
    // Datatype t4: the samples are read big-endian.
    const auto refusalOf = [](const char *sta, const char *chan) {
        return [=](const std::string &dir) {
            return "ravlin-batch: computation: " + unusableSampleText(dir, sta, chan, "1", true, kArch) + " (code 5)";
        };
    };
    expectRowsRefusedAfterGoodRun({
        {"a nan in the vertical record", sampleAt("ST01", "LHZ", 1000, std::nanf("")), refusalOf("ST01", "LHZ")},
        {"an inf in the north record of a pair", sampleAt("ST03", "LHN", 17, HUGE_VALF), refusalOf("ST03", "LHN")},
        {"3e38 in the east record of a pair", sampleAt("ST02", "LHE", 4095, 3e38f), refusalOf("ST02", "LHE")},
        {"-2e30 in the vertical record", sampleAt("ST05", "LHZ", 0, -2e30f), refusalOf("ST05", "LHZ")},
        {"little-endian samples under datatype t4",
         [](const std::string &dir) { swapSampleBytes(dir, "ST04", "LHZ"); }, refusalOf("ST04", "LHZ")},
        {"a source model deeper than the Earth's radius",
         [](const std::string &dir) {
             // The first layer 6000 km thick, as an edit of its line.
             const std::string path = dir + "/MODELS/000.mod";
             std::vector<std::string> lines = readLines(path);
             ASSERT_GE(lines.size(), 3u);
             std::string &line = lines[1];
             const size_t start = line.find_first_not_of(' ');
             line.replace(start, line.find(' ', start) - start, "6000.0000");
             std::string text;
             for (const std::string &l : lines)
                 text += l + "\n";
             writeFile(path, text);
         },
         [](const std::string &dir) {
             const std::string path = dir + "/MODELS/000.mod";
             const std::vector<std::string> lines = readLines(path);
             const int count = std::stoi(lines.at(0));
             double depth = 0.0;
             int layer = 1;
             for (; layer < count; ++layer) {
                 depth += std::strtof(lines.at(static_cast<size_t>(layer)).c_str(), nullptr);
                 if (depth >= 6371.0)
                     break;
             }
             EXPECT_LT(layer, count);
             char text[300];
             std::snprintf(text, sizeof text,
                           "line %d: the bottom of layer %d lies %g km deep, not above the Earth's centre (radius "
                           "6371 km): the thicknesses of the layers must add up to less than 6371 km",
                           layer + 1, layer, depth);
             return "ravlin-batch: project: Error: model file '" + path + "' " + text +
                    " It is a file of MODELS, which every run reads, whether its model is used or not: mend it or "
                    "move it out of MODELS (code 5)";
         }},
    });
}

namespace {

// The columns of the sampling fields in a wfdisc line (1-based first
// column, width).
struct SamplingColumn {
    const char *name;
    int column, width;
};
const SamplingColumn kSamplingColumns[] = {
    {"time", 17, 17}, {"endtime", 62, 17}, {"nsamp", 80, 8}, {"samprate", 89, 11}};

SamplingFields samplingFields(const std::string &dir, const std::string &sta)
{
    SamplingFields row;
    for (const SamplingColumn &c : kSamplingColumns)
        row[c.name] = fieldValue(wfdiscField(dir, sta, "LHZ", c.column, c.width));
    return row;
}

// The line of dir/synth.wfdisc that holds the row of sta and chan, from 1.
int wfdiscLine(const std::string &dir, const std::string &sta, const std::string &chan)
{
    const std::vector<std::string> lines = readLines(dir + "/synth.wfdisc");
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k].compare(0, sta.size() + 1, sta + " ") == 0 &&
            lines[k].compare(7, chan.size() + 1, chan + " ") == 0)
            return static_cast<int>(k) + 1;
    return 0;
}

// A message as ravlin-batch's last line quotes it: the text without its
// closing blank and line end.
std::string quoted(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

// After a good run, one station's vertical row edited in its sampling
// fields: a row whose endtime contradicts time + (nsamp - 1)/samprate by
// more than one sampling interval is refused when the database is loaded,
// naming the table file, the line and the values, with every file as it
// was; an endtime one sample off, or CSS's empty endtime, computes the good
// run's best solution.
TEST(BatchRefusedRun, WfdiscRowWhoseEndtimeContradictsItsSamplingChangesNothing)
{
    const std::vector<std::string> options = {"--periods", "40,150,13", "--depths", "10,5,8"};
    TempDir tmp;
    int n = 0;
    for (const SamplingEdit &e : samplingEdits()) {
        SCOPED_TRACE(e.what);
        // The six stations of the synthetic event in turn.
        const std::string sta = "ST0" + std::to_string(n++ % 6 + 1);
        const auto change = [&](const std::string &dir) {
            SamplingFields row = samplingFields(dir, sta);
            e.edit(row);
            for (const SamplingColumn &c : kSamplingColumns)
                EXPECT_TRUE(setTableField(dir, "wfdisc", sta, "LHZ", c.column, c.width, row.at(c.name)));
        };
        const std::string dir = tmp.file("w" + std::to_string(n));
        if (e.refused) {
            expectRefusedAfterGoodRun(dir, options, change, [&](const std::string &dir) {
                const std::string place = dir + "/synth.wfdisc line " + std::to_string(wfdiscLine(dir, sta, "LHZ"));
                const std::string text = endtimeRefusal(place, sta + ":LHZ", samplingFields(dir, sta));
                return "ravlin-batch: project: " + quoted(text) + " (code 2)";
            });
            continue;
        }
        std::vector<std::string> args = {"--project", dir + "/quake.rvl", "--database", dir + "/synth"};
        args.insert(args.end(), options.begin(), options.end());
        const auto best = [&](int &status) {
            const ChildRun run = runProgramToFiles(RAVLIN_BATCH_EXE, args, dir + ".out", dir + ".err", 120);
            status = run.status;
            for (const std::string &line : readLines(dir + ".out"))
                if (line.rfind("Best solution:", 0) == 0)
                    return line;
            return std::string();
        };
        inputs::generateEvent(dir);
        int status = -1;
        const std::string good = best(status);
        ASSERT_EQ(status, 0) << lastLine(dir + ".err");
        EXPECT_EQ(good.rfind("Best solution: depth 30 km, moment 1e+20 N m, strike 30, dip 45, slip 90", 0), 0u)
            << good;
        change(dir);
        EXPECT_EQ(best(status), good);
        EXPECT_EQ(status, 0) << lastLine(dir + ".err");
    }
}
