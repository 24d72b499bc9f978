// ravlin-batch on a project whose last run went through, after a change of
// the database that the spectra preparation refuses: it exits 2 with the
// refusal before it writes or removes a file, so every file of the project
// keeps its bytes and no file is made.
#include "DatabaseEdits.h"
#include "RoadFixture.h"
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
    struct Row {
        const char *what;
        std::function<void(const std::string &dir)> change;
        // The expected last line, from the database in dir as changed.
        std::function<std::string(const std::string &dir)> expected;
    };
    const std::vector<Row> rows = {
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
         [](const std::string &dir) { inputs::setWfdiscField(dir, "ST02", "LHE", 89, 11, "2.0000000"); },
         [&](const std::string &dir) {
             const double project = 1.0 / std::stod(wfdiscField(dir, "ST01", "LHZ", 89, 11));
             char text[160];
             std::snprintf(text, sizeof text,
                           "Error: Sampling interval %g s of record 'ST02:1:LHE' differs from the project's %g s "
                           "(code 5)",
                           1.0 / 2.0, project);
             return computation + text;
         }},
    };
    TempDir tmp;
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        expectRefusedAfterGoodRun(tmp.file("q" + std::to_string(++n)), {"--periods", "40,150,13", "--depths", "10,5,8"},
                                  row.change, row.expected);
    }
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
