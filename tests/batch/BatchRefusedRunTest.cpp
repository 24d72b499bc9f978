// ravlin-batch on a project whose last run went through, after a change of
// the database that the spectra preparation refuses: it exits 2 with the
// refusal before it writes or removes a file, so every file of the project
// keeps its bytes and no file is made.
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

// Renames the channel of a station in the wfdisc, sitechan and sensor
// tables of dir (the channel in columns 8 to 15 of each); the number of
// rows renamed.
int renameChannel(const std::string &dir, const std::string &sta, const std::string &from, const std::string &to)
{
    int renamed = 0;
    for (const char *table : {"synth.wfdisc", "synth.sitechan", "synth.sensor"}) {
        const std::string path = dir + "/" + table;
        std::string text;
        for (std::string line : readLines(path)) {
            if (line.compare(0, sta.size() + 1, sta + " ") == 0 && line.compare(7, from.size() + 1, from + " ") == 0) {
                line.replace(7, from.size(), to);
                ++renamed;
            }
            text += line + "\n";
        }
        writeFile(path, text);
    }
    return renamed;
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
    const std::string dir = tmp.file("q");
    const std::string err = tmp.file("batch.err");
    inputs::generateEvent(dir);
    const std::vector<std::string> args = {"--project", dir + "/quake.rvl", "--database", dir + "/synth",
                                           "--periods", "40,150,13", "--depths", "10,5,8"};
    const ChildRun good = runBatch(args, err);
    ASSERT_EQ(good.status, 0) << lastLine(err);
    ASSERT_TRUE(fileExists(dir + "/quake.RVL/KEL_VO/l01_obs"));

    ASSERT_EQ(renameChannel(dir, "ST01", "LHZ", "LH1"), 3);
    const auto before = treeDigest(dir);
    const ChildRun refused = runBatch(args, err);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(lastLine(err),
              "ravlin-batch: computation: Error: 11 Not found Sei Record  for  All of Stations! (code 4)");
    EXPECT_TRUE(treeDigest(dir) == before);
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
