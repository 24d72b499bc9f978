// The spectra preparation driver on the fixture project with stand-in
// numerical routines.
#include "DatabaseEdits.h"
#include "DriverProject.h"
#include "FakeRoutines.h"
#include "StationMove.h"
#include "TestSupport.h"

#include <ravlin/Drivers.h>
#include <ravlin/record.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ravtest::fileExists;
using ravtest::readFile;
using ravtest::readLines;

// The viewer's header lookup in a run protocol: after the label key,
// "Station_Name", "=", the station text up to "Seis_Name", then "Aztost",
// "=" and the azimuth up to the line end (blanks removed).
bool headerItems(const std::string &protocol, const std::string &label, std::string &station, float &azimuth)
{
    const size_t p0 = protocol.find(label);
    const size_t p1 = protocol.find("Station_Name", p0);
    const size_t p2 = protocol.find('=', p1);
    const size_t p3 = protocol.find("Seis_Name", p2);
    const size_t p4 = protocol.find("Aztost", p3);
    const size_t p5 = protocol.find('=', p4);
    const size_t p6 = protocol.find('\n', p5);
    if (p0 == std::string::npos || p6 == std::string::npos)
        return false;
    auto unblank = [](std::string s) {
        s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
        return s;
    };
    station = unblank(protocol.substr(p2 + 1, p3 - p2 - 1));
    azimuth = std::strtof(unblank(protocol.substr(p5 + 1, p6 - p5 - 1)).c_str(), nullptr);
    return true;
}

std::string replaceAll(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string field(const char *format, float value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    return text;
}

std::vector<std::string> filesIn(const std::string &dir)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (const dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                names.emplace_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every record of station sta at the distance km from the event.
void setDistance(DriverProject &p, const char *sta, float km)
{
    set_sei *t = p.state.Database->Sei();
    for (int i = 0; i < t->nsei; ++i)
        if (std::string(t->sei[i]->sta) == sta)
            t->sei[i]->distance = km;
}

// Every record of station sta moved to (lat, lon), with the event at
// (elat, elon), its distance and azimuths from the event computed as the
// record table's loader does.
void placeStation(DriverProject &p, const char *sta, double lat, double lon, double elat = 0.0, double elon = 0.0)
{
    set_sei *t = p.state.Database->Sei();
    for (int i = 0; i < t->nsei; ++i) {
        SeiRecord &rec = *t->sei[i];
        if (std::string(rec.sta) != sta)
            continue;
        rec.st_lat = static_cast<float>(lat);
        rec.st_lon = static_cast<float>(lon);
        rec.ev_lat = static_cast<float>(elat);
        rec.ev_lon = static_cast<float>(elon);
        float slat = rec.st_lat * 0.017453292f, slon = rec.st_lon * 0.017453292f;
        float elat = rec.ev_lat * 0.017453292f, elon = rec.ev_lon * 0.017453292f;
        float dist, distkm, az, baz, shift;
        azidmod_(slat, slon, elat, elon, dist, distkm, az, baz, shift);
        rec.distance = distkm;
        rec.azimuth = baz * 57.295776f;
        rec.back_azimuth = az * 57.295776f;
    }
}

// The refusal of a station whose line holds km, within 10 degrees of the
// antipode: the degrees on a sphere of 6371 km with pi 3.141592.
std::string antipodeText(const char *station, double km)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "Error: Station %s lies %.1f degrees from the epicentre, within 10 degrees of the antipode, where "
                  "the inversion computes no surface wave: the station can be left out in the record selection",
                  station, km / (6371.0 * 3.141592 / 180.0));
    return text;
}

class OnCalcSpeTest : public ::testing::Test {
protected:
    void SetUp() override { fakes::install(); }

    const SeiRecord &record(const char *sta, const char *chan)
    {
        const set_sei *t = state.Database->Sei();
        for (int i = 0; i < t->nsei; ++i)
            if (std::string(t->sei[i]->sta) == sta && std::string(t->sei[i]->chan) == chan)
                return *t->sei[i];
        throw std::runtime_error("no record");
    }

    int run()
    {
        message[0] = '\0';
        return OnCalcSpe(state, message);
    }

    ravtest::TempDir dir;
    ravtest::ScopedEnv arch{"ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu"};
    RecordingState state;
    DriverProject project{dir.path(), state};
    char message[DRIVER_MESSAGE_SIZE];
};

TEST_F(OnCalcSpeTest, FixtureRunBuildsTreeFilesAndProtocol)
{
    // Spectra of an earlier run and files that merely look like them.
    ravtest::makeDirs(project.kelvo);
    for (const char *name : {"r01mod1", "l07mod1", "r02_cal", "l01_obs", "r001mod1", "rmod1", "notes.txt", "r01mod2"})
        ravtest::writeFile(project.kelvo + "/" + name, "old\n");

    ravtest::StderrCapture err;
    ASSERT_EQ(run(), 0) << message;
    const std::string progress = err.stop();

    EXPECT_EQ(ravtest::currentDir(), dir.path());
    for (const char *sub : {"KEL_VO", "RESULTS", "RESULTS/MAPS.PS", "RESULTS/MECHA.PS", "RESULTS/DEPTH.PS",
                            "RESULTS/OBS_CALC.PS", "RESULTS/POLARITY.PS"})
        EXPECT_TRUE(ravtest::isDir(project.result + "/" + sub)) << sub;
    EXPECT_FALSE(ravtest::isDir(project.result + "/OBS_CALC"));
    EXPECT_EQ(std::string(state.Obs_Calc_Directory), project.result + "/OBS_CALC");

    // Stale spectra removed, the look-alikes kept, att1 files gone.
    EXPECT_EQ(filesIn(project.kelvo),
              (std::vector<std::string>{"l01mod1", "notes.txt", "protocol.txt", "qjwq.inp", "r001mod1", "r01mod1",
                                        "r01mod2", "r02mod1", "rmod1", "torvix.inp"}));

    // One spectrum per record, named by wave letter and pair number.
    ASSERT_EQ(fakes::ravlinCalls.size(), 3u);
    struct Want {
        const char *name;
        char wave;
        int comp, orbit;
    };
    const Want want[3] = {{"l01att1", 'l', 2, 1}, {"r01att1", 'r', 1, 1}, {"r02att1", 'r', 1, 2}};
    for (int i = 0; i < 3; ++i) {
        const fakes::RavlinCall &c = fakes::ravlinCalls[static_cast<size_t>(i)];
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(c.name, want[i].name);
        EXPECT_EQ(c.wave, want[i].wave);
        EXPECT_EQ(c.comp, want[i].comp);
        EXPECT_EQ(c.orbit, want[i].orbit);
        EXPECT_EQ(c.wave_len, 1);
        EXPECT_EQ(c.name_len, 7);
        EXPECT_EQ(c.N, 2048);
        EXPECT_EQ(c.kmax, 8);
        EXPECT_EQ(c.nsamp, 2048);
        EXPECT_FLOAT_EQ(c.dt, 1.0f);
        EXPECT_FLOAT_EQ(c.t0, 100.0f);
        EXPECT_FLOAT_EQ(c.Tmin, 50.0f);
        EXPECT_FLOAT_EQ(c.Tmax, 200.0f);
        EXPECT_EQ(c.cwd, project.kelvo);
    }
    EXPECT_FLOAT_EQ(fakes::ravlinCalls[2].az, record("OBN", "LHZ").azimuth);
    EXPECT_FLOAT_EQ(fakes::ravlinCalls[2].dist, record("OBN", "LHZ").distance);
    EXPECT_EQ(fakes::ravlinCalls[2].npoles, record("OBN", "LHZ").npoles);

    // The normalisation handed back to the rotated pair: each record keeps
    // its own value from before the rotation (calib 1 gives 1e-9).
    EXPECT_FLOAT_EQ(record("KIEV", "LHN").norm, 1e-9f);
    EXPECT_FLOAT_EQ(record("KIEV", "LHE").norm, 1e-9f);
    EXPECT_EQ(record("KIEV", "LHN").samples, nullptr);

    ASSERT_EQ(List_Mod_Phvel.count(), 3);
    EXPECT_EQ(Number_List_Mod_Phvel, 3);
    EXPECT_STREQ(List_Mod_Phvel.entry(0), "l01 KIEV:1");
    EXPECT_STREQ(List_Mod_Phvel.entry(1), "r01 KIEV:1");
    EXPECT_STREQ(List_Mod_Phvel.entry(2), "r02 OBN:2");

    // Attenuation once per pair, on an input whose only active recorder is
    // the pair's; the att1 files as the attenuation program found them:
    // l01att1 cut by two lines (its record starts at 63.6 s), the others whole.
    ASSERT_EQ(fakes::qmainCalls.size(), 2u);
    EXPECT_EQ(fakes::qmainCalls[0].orbit, 1);
    EXPECT_EQ(fakes::qmainCalls[1].orbit, 2);
    EXPECT_EQ(fakes::qmainCalls[0].activeRecorders, std::vector<int>{1});
    EXPECT_EQ(fakes::qmainCalls[1].activeRecorders, std::vector<int>{2});
    EXPECT_EQ(fakes::qmainCalls[0].att1Lines, (std::vector<int>{7, 9}));
    EXPECT_EQ(fakes::qmainCalls[1].att1Lines, (std::vector<int>{9}));

    // Progress lines in their plain and 3SMAC forms.
    for (const char *line :
         {"RveCalc :> Model = 'ARU'  Sta:orbit= 'KIEV:1' ( # 1 of 2 ) Seis = KIEV:1:LHT\n",
          "RveCalc :> Model = 'ARU'  Sta:orbit= 'KIEV:1' ( # 1 of 2 ) Seis = KIEV:1:LHZ\n",
          "RveCalc :> Model = 3Smac:> 'OBN@'  Sta:orbit = 'OBN:2' ( # 2 of 2 ) Seis = OBN:2:LHZ\n",
          "Attenuation :> Model = 'ARU'   Station = 'KIEV:1' orbit 1  ( # 1 of 2 )\n",
          "Attenuation :> Model = 3Smac:> 'OBN@'   Station = 'OBN:2' orbit 2 ( # 2 of 2 )\n"})
        EXPECT_NE(progress.find(line), std::string::npos) << line;

    // Protocol and inversion input against their golden forms.
    const std::string protocol = readFile(project.kelvo + "/protocol.txt");
    EXPECT_EQ(protocol, readFile(ravtest::dataPath("drivers/protocol.txt")));
    const std::string torvix =
        replaceAll(replaceAll(readFile(ravtest::dataPath("drivers/torvix.inp")), "@KIEV@",
                              field("%8.1f", record("KIEV", "LHZ").distance)),
                   "@OBN@", field("%8.1f", record("OBN", "LHZ").distance));
    EXPECT_EQ(readFile(project.kelvo + "/torvix.inp"), torvix);

    // The spectra viewer's header lookup finds station, orbit and azimuth.
    std::string station;
    float azimuth = 0.0f;
    ASSERT_TRUE(headerItems(protocol, "l01", station, azimuth));
    EXPECT_EQ(station, "KIEV:1");
    EXPECT_NEAR(azimuth, 90.0f, 1e-4f);
    ASSERT_TRUE(headerItems(protocol, "r02", station, azimuth));
    EXPECT_EQ(station, "OBN:2");
    EXPECT_NEAR(azimuth, 180.0f, 1e-4f);
}

// Every failure stops the run with its code and exact text, keeps the
// protocol blocks written up to then and returns to the caller.  A record
// that cannot be read, has another sampling interval or a component the
// attenuation input cannot take, and a grid the inversion cannot search,
// stop the run before the result tree is touched.
TEST(OnCalcSpeFailures, CodesAndTexts)
{
    struct Case {
        const char *what;
        std::function<void(DriverProject &)> setup;
        int code;
        const char *text; // @KELVO@ and @RESULT@ stand for the directories
        int blocks;       // protocol blocks kept; -1: no protocol written
    };
    auto describe = [](DriverProject &p, std::vector<DescriptionLine> lines) { p.setDescription(lines); };
    const std::string obnAntipode = antipodeText("OBN orbit 2", 19500.0);
    const Case cases[] = {
        {"result tree blocked by a file",
         [](DriverProject &p) {
             ravtest::makeDirs(p.result);
             ravtest::writeFile(p.result + "/RESULTS", "a file\n");
         },
         1, "System Error: Cannot create directory\n   @RESULT@/RESULTS", -1},
        {"protocol cannot be opened", [](DriverProject &p) { ravtest::makeDirs(p.kelvo + "/protocol.txt"); }, 1,
         "OnCalcSpe()\nCannot open file \n'@KELVO@/protocol.txt': Is a directory",
         -1},
        {"no spectrum routine", [](DriverProject &) { Numeric_Routines().ravlin = nullptr; }, 2,
         "Fatal Error: Numerical routine 'ravlin_' is not available", -1},
        {"waveform file missing",
         [](DriverProject &p) { std::remove((p.dir + "/db/wf/OBN.2.x.LHZ").c_str()); }, 5,
         "Error: Record OBN:2:LHZ (station OBN, orbit 2, channel LHZ, file 'wf/OBN.2.x.LHZ'): cannot read the "
         "waveform file: No such file or directory",
         -1},
        {"sampling interval off by 0.2 %", [](DriverProject &p) { p.state.Delta_t_in_records = 1.002f; }, 5,
         "Error: Sampling interval 1 s of record 'KIEV:1:LHT' differs from the project's 1.002 s", -1},
        {"a saved grid of one point", [](DriverProject &p) { p.state.Number_Points_for_every_Record = 1; }, 7,
         "Error: Spectral range of the project is not defined (1 points from 50 s to 200 s, FFT length 2048)", -1},
        {"no depth in the grid", [](DriverProject &p) { p.state.Amount_of_Depth_Step = 0; }, 19,
         "Error: The parameter grid has 0 source depths; the inversion takes 1 to 100", -1},
        {"more dips than the inversion takes", [](DriverProject &p) { p.state.Amount_of_Dip_Step = 7; }, 19,
         "Error: The parameter grid has 7 dips; the inversion takes 1 to 6", -1},
        {"more samples than the FFT length", [](DriverProject &p) { p.state.N2N_FFT = 1024; }, 5,
         "Error: Record KIEV:1:LHN (station KIEV, orbit 1, channel LHN, file 'wf/KIEV.1.x.LHN'): nsamp 2048 is "
         "more than the FFT length 1024",
         -1},
        {"100 station-orbit pairs",
         [&](DriverProject &p) {
             std::vector<DescriptionLine> lines;
             for (int i = 0; i < 100; ++i)
                 lines.push_back({"S" + std::to_string(100 + i) + ":1:LHZ", 50.0f, 8, 200.0f});
             describe(p, lines);
         },
         6, "Error: 100 station-orbit pairs; at most 99 can be computed", -1},
        {"99 pairs pass the count",
         [&](DriverProject &p) {
             std::vector<DescriptionLine> lines;
             for (int i = 0; i < 99; ++i)
                 lines.push_back({"S" + std::to_string(100 + i) + ":1:LHZ", 50.0f, 8, 200.0f});
             describe(p, lines);
         },
         8, "Error: Station 'S100' has no structural model", -1},
        {"a channel whose last letter is no component",
         [&](DriverProject &p) {
             describe(p, {{"KIEV:1:LHT", 63.6f, 6, 200.0f}, {"KIEV:1:LH1", 50.0f, 8, 200.0f}});
         },
         4,
         "Error: 11 Not found Sei Record  for  All of Stations! Record 'KIEV:1:LH1' has no component: the component "
         "is taken from the last letter of the channel, Z, N or E, and '1' is none of them; rename the channel, or "
         "leave the record out in the record selection",
         -1},
        {"range not set",
         [](DriverProject &p) { p.state.Min_Max_Discretization_List.set(2, "OBN:2:LHZ    ???.???  ??  ???.???"); },
         7, "Error: Spectral range of record 'OBN:2:LHZ' is not defined", -1},
        {"model not chosen",
         [](DriverProject &p) { p.state.Model_Equivalence_Station_List.set(0, "????     OBN"); }, 8,
         "Error: Station 'OBN' has no structural model", -1},
        {"station not in the model-station list",
         [](DriverProject &p) { p.state.Model_Equivalence_Station_List.set(1, "ARU      KIEVX"); }, 8,
         "Error: Station 'KIEV' has no structural model", -1},
        {"the source model not in MODELS",
         [](DriverProject &p) { std::snprintf(p.state.Source_Models, sizeof p.state.Source_Models, "ZZZ"); }, 8,
         "Fatal Error:(Prepare_Torvix) Model 'ZZZ' of station 'Source region' is not in MODELS", -1},
        {"a station's model not in MODELS",
         [](DriverProject &p) { p.state.Model_Equivalence_Station_List.set(1, "QQQ      KIEV"); }, 8,
         "Fatal Error:(Prepare_Torvix) Model 'QQQ' of station 'KIEV' is not in MODELS", -1},
        {"OBN within 10 degrees of the antipode", [](DriverProject &p) { setDistance(p, "OBN", 19500.04f); }, 20,
         obnAntipode.c_str(), -1},
        {"KIEV on the epicentre as written", [](DriverProject &p) { setDistance(p, "KIEV", 0.04f); }, 20,
         "Error: Station KIEV orbit 1 lies 0.0 degrees from the epicentre (0.0 km in the inversion input); the "
         "inversion takes only a station at a distance above 0: the station can be left out in the record "
         "selection",
         -1},
        {"failed attenuation without list.err",
         [](DriverProject &) { fakes::qmainScript.status = 3; }, 10,
         "Info : Attenuation Program: \nFatal Error:\nCannot open file 'list.err': No such file or directory\n",
         3},
        {"zero response", [](DriverProject &) { fakes::ravlinScript.ierr = 1; }, 11,
         "Fatal Error: Ravlin Fortran: Amplitude of respons for KIEV:1:LHT is 0!", 1},
        {"inversion input cannot be written",
         [](DriverProject &p) { ravtest::makeDirs(p.kelvo + "/torvix.inp"); }, 11,
         "Error: Prepare_Torvix Modul Stop!.See console.: cannot open '@KELVO@/torvix.inp': Is a directory", 3},
        {"att1 file not written",
         [](DriverProject &) {
             fakes::ravlinScript.write = false;
             fakes::ravlinScript.failOn = "r02att1";
         },
         12,
         "Fatal Error: RveCalw: Cannot open file. \nr02att1: No such file or directory",
         3},
        {"att1 file short", [](DriverProject &) { fakes::ravlinScript.lines = 5; }, 15,
         "Fatal Error: RveCalw: Unexpected end of file found 'l01att1' at: 7 rec", 1},
        {"qjwq.inp cannot be written", [](DriverProject &p) { ravtest::makeDirs(p.kelvo + "/qjwq.inp"); }, 22,
         "Fatal Error: RveCalcw: Cannot open file (r:22) @KELVO@/qjwq.inp: Is a directory",
         3},
        {"mod1 file missing", [](DriverProject &) { fakes::qmainScript.mod = fakes::ModFile::Missing; }, 22,
         "Fatal Error: Cannot open file \n'l01mod1': No such file or directory", 3},
        {"mod1 file empty", [](DriverProject &) { fakes::qmainScript.mod = fakes::ModFile::Empty; }, 23,
         "Fatal Error: Unexpected end of file found\n l01mod1 at: 1 rec", 3},
        {"mod1 file short",
         [](DriverProject &) {
             fakes::qmainScript.mod = fakes::ModFile::Short;
             fakes::qmainScript.shortLines = 3;
         },
         24, "Fatal Error: Unexpected end of file found\n l01mod1 at 5 rec", 3},
    };
    ravtest::TempDir dir;
    ravtest::ScopedEnv arch{"ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu"};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fakes::install();
        const std::string where = dir.path() + "/case" + std::to_string(n++);
        ravtest::makeDirs(where);
        RecordingState state;
        DriverProject project(where, state);
        c.setup(project);
        char message[DRIVER_MESSAGE_SIZE] = "";
        ravtest::StderrCapture quiet;
        const int rc = OnCalcSpe(state, message);
        quiet.stop();
        EXPECT_EQ(rc, c.code);
        EXPECT_EQ(std::string(message),
                  replaceAll(replaceAll(c.text, "@KELVO@", project.kelvo), "@RESULT@", project.result));
        const std::string protocol = project.kelvo + "/protocol.txt";
        if (c.blocks < 0) {
            EXPECT_FALSE(ravtest::fileExists(protocol) && !ravtest::isDir(protocol));
        } else {
            const std::string text = readFile(protocol);
            int blocks = 0;
            for (size_t at = text.find(" Name: "); at != std::string::npos; at = text.find(" Name: ", at + 1))
                ++blocks;
            EXPECT_EQ(blocks, c.blocks);
        }
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    Numeric_Routines() = NumericRoutines();
}

// A station's line is taken where the record table holds the distance of
// the station's own place and the inversion computes its waves.  OBN (of
// the event at 0 N 0 E) swept outwards from the epicentre at azimuth 55:
// nearer than some 20 km the distance computation moves it before its two
// distances agree, or cannot tell it from the epicentre; the refusal names
// the distance of its place.  A station without points in the common grid
// gives no spectrum: near the antipode, or where the computation would move
// it, it is accepted, as long as its distance is above 0.
TEST_F(OnCalcSpeTest, StationLinesTakenWhereTheirDistanceIsTheStationsOwn)
{
    ravtest::StderrCapture quiet;
    int refused = 0, accepted = 0, movedWithoutPoints = 0;
    for (double d = 0.002; d <= 0.3; d += 0.002) {
        SCOPED_TRACE(testing::Message() << d << " degrees");
        const double a = 55.0 * M_PI / 180.0, dd = d * M_PI / 180.0;
        const double lat = std::asin(std::sin(dd) * std::cos(a)) * 180.0 / M_PI;
        const double lon = std::atan2(std::sin(a) * std::sin(dd), std::cos(dd)) * 180.0 / M_PI;
        placeStation(project, "OBN", lat, lon);
        const std::string text = ravtest::misplacedStationText("OBN orbit 2", lat, lon, 0.0, 0.0);
        const bool collapsed = record("OBN", "LHZ").distance == 0.0f;
        for (long points : {8L, 0L}) {
            SCOPED_TRACE(points);
            project.setDescription(
                {{"KIEV:1:LHT", 63.6f, 6, 200.0f}, {"KIEV:1:LHZ", 50.0f, 8, 200.0f}, {"OBN:2:LHZ", 50.0f, points, 200.0f}});
            const bool refuse = !text.empty() && (points > 0 || collapsed);
            message[0] = '\0';
            EXPECT_EQ(Check_Spectra_Preparation(state, message), refuse ? 20 : 0);
            EXPECT_EQ(std::string(message), refuse ? text : std::string());
            ++(refuse ? refused : accepted);
            movedWithoutPoints += !text.empty() && !collapsed && points == 0;
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(accepted, 0);
    EXPECT_GT(movedWithoutPoints, 0);

    // Around 90 degrees the computation moves a station 0.01 degree, which
    // keeps its distance: it is taken (OBN at 30 N 0 E, its event at 30 S
    // and the longitudes where the distance is 90 degrees).
    int movedAt90 = 0;
    project.setDescription(
        {{"KIEV:1:LHT", 63.6f, 6, 200.0f}, {"KIEV:1:LHZ", 50.0f, 8, 200.0f}, {"OBN:2:LHZ", 50.0f, 8, 200.0f}});
    for (double elon = 70.50; elon <= 70.56; elon += 0.001) {
        SCOPED_TRACE(testing::Message() << "event at 30 S and longitude " << elon);
        placeStation(project, "OBN", 30.0, 0.0, -30.0, elon);
        movedAt90 += ravtest::loaderGeometry(30.0, 0.0, -30.0, elon).shift > 0.001f;
        message[0] = '\0';
        EXPECT_EQ(Check_Spectra_Preparation(state, message), 0) << message;
    }
    EXPECT_GT(movedAt90, 0);

    // Refused before anything is written.
    placeStation(project, "OBN", 0.0229, 0.0335);
    project.setDescription(
        {{"KIEV:1:LHT", 63.6f, 6, 200.0f}, {"KIEV:1:LHZ", 50.0f, 8, 200.0f}, {"OBN:2:LHZ", 50.0f, 8, 200.0f}});
    fakes::install();
    EXPECT_EQ(run(), 20);
    EXPECT_EQ(std::string(message), ravtest::misplacedStationText("OBN orbit 2", 0.0229, 0.0335, 0.0, 0.0));
    EXPECT_TRUE(fakes::ravlinCalls.empty());
    EXPECT_FALSE(ravtest::fileExists(project.result));

    // Within 10 degrees of the antipode: refused with points, accepted and
    // computed without.
    placeStation(project, "OBN", -40.0, 0.0);
    setDistance(project, "OBN", 19500.04f);
    for (long points : {8L, 0L}) {
        SCOPED_TRACE(points);
        project.setDescription(
            {{"KIEV:1:LHT", 63.6f, 6, 200.0f}, {"KIEV:1:LHZ", 50.0f, 8, 200.0f}, {"OBN:2:LHZ", 50.0f, points, 200.0f}});
        fakes::install();
        EXPECT_EQ(run(), points > 0 ? 20 : 0);
        EXPECT_EQ(std::string(message), points > 0 ? antipodeText("OBN orbit 2", 19500.0) : std::string());
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    quiet.stop();
}

// A failing attenuation run with its listing: the notice shows the listing
// and the run goes on to the inversion input.
TEST_F(OnCalcSpeTest, FailedAttenuationShowsListingAndGoesOn)
{
    fakes::qmainScript.status = 3;
    fakes::qmainScript.failOnCall = 1;
    fakes::qmainScript.writeListErr = true;
    fakes::qmainScript.listErr = "disper: no root for mode 1\nperiod 55.3\n";
    ravtest::StderrCapture quiet;
    ASSERT_EQ(run(), 0) << message;
    quiet.stop();
    ASSERT_EQ(state.notices.size(), 1u);
    EXPECT_EQ(state.notices[0],
              "Info : Attenuation Program: \nFatal Error:\nModel PREM\n disper: no root for mode 1\nperiod 55.3\n");
    EXPECT_EQ(fakes::qmainCalls.size(), 2u);
    EXPECT_TRUE(fileExists(project.kelvo + "/torvix.inp"));
    EXPECT_TRUE(fileExists(project.kelvo + "/r02mod1"));

    // A long listing is cut to 1024 characters.
    fakes::install();
    fakes::qmainScript.status = 3;
    fakes::qmainScript.writeListErr = true;
    fakes::qmainScript.listErr = std::string(3000, 'x') + "\n";
    state.notices.clear();
    ravtest::StderrCapture quiet2;
    ASSERT_EQ(run(), 0) << message;
    quiet2.stop();
    ASSERT_EQ(state.notices.size(), 2u);
    EXPECT_EQ(state.notices[0].size(), 1024u);
}

// The period range of a record decides how many frequency lines of its att1
// file are dropped; a record without points keeps its file whole and its
// mod1 file is not rescaled.
TEST_F(OnCalcSpeTest, CutAndRescaleFollowTheRecordRange)
{
    struct Case {
        float tmin;
        long points;
        int att1Lines; // as the attenuation program found l01att1
        bool rescaled;
    };
    for (const Case &c : {Case{50.0f, 8, 9, true}, Case{63.6f, 6, 7, true}, Case{63.6f, 0, 9, false},
                          Case{40.0f, 8, 9, true}}) {
        SCOPED_TRACE(c.tmin);
        SCOPED_TRACE(c.points);
        fakes::install();
        project.setDescription({{"KIEV:1:LHT", c.tmin, c.points, 200.0f}, {"OBN:2:LHZ", 50.0f, 8, 200.0f}});
        ravtest::StderrCapture quiet;
        ASSERT_EQ(run(), 0) << message;
        quiet.stop();
        ASSERT_EQ(fakes::qmainCalls.size(), 2u);
        EXPECT_EQ(fakes::qmainCalls[0].att1Lines, std::vector<int>{c.att1Lines});
        const std::vector<std::string> mod = readLines(project.kelvo + "/l01mod1");
        ASSERT_FALSE(mod.empty());
        EXPECT_EQ(mod[0].substr(0, 16) == "     .500000E+00", !c.rescaled) << mod[0];
    }
}

// The phase-velocity step runs when switched on or when a minimum period is
// set; the table of KIEV orbit 1 serves only that station and orbit.
TEST_F(OnCalcSpeTest, PhaseVelocityStepUsesTheWorkingDirectoryTables)
{
    ravtest::writeFile(dir.path() + "/PHVEL/obn:2.r", "40.0 9.0\n250.0 9.0\n");
    struct Case {
        int enable;
        float minimum;
        bool runs;
    };
    for (const Case &c : {Case{0, 0.0f, false}, Case{1, 0.0f, true}, Case{0, 60.0f, true}}) {
        SCOPED_TRACE(c.enable);
        fakes::install();
        state.Enable_Phase_Velocity_Model_correction = c.enable;
        state.Phase_Velocity_Minimum_Period = c.minimum;
        ravtest::StderrCapture quiet;
        ASSERT_EQ(run(), 0) << message;
        quiet.stop();
        const std::string protocol = readFile(project.kelvo + "/protocol.txt");
        EXPECT_EQ(protocol.find("phvcheck = 0") != std::string::npos, c.runs);
        if (!c.runs)
            continue;
        EXPECT_NE(protocol.find("r01 KIEV:1  rl = r01mod1 ph = " + dir.path() + "/PHVEL/kiev:1.r\n"),
                  std::string::npos);
        EXPECT_NE(protocol.find("r02 OBN:2  rl = r02mod1 ph = " + dir.path() + "/PHVEL/obn:2.r\n"),
                  std::string::npos);
        // Six columns after the rewrite; OBN's table gives 9 km/s above the minimum.
        for (const std::string &line : readLines(project.kelvo + "/r02mod1")) {
            float v[6];
            if (std::sscanf(line.c_str(), "%e%e%e%e%e%e", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
                continue;
            EXPECT_NEAR(v[2], v[5] <= c.minimum ? 0.0f : 9.0f, 1e-4f) << line;
        }
    }
}


// A run that stops after a record was rotated leaves the record table's
// normalisation values as loaded (calib 1 gives 1e-9), and the next run of
// the session hands the spectrum routine the same trace and normalisation
// as a run on a fresh table.
TEST_F(OnCalcSpeTest, FailedRunKeepsTheNormalisationOfTheTable)
{
    struct Case {
        const char *what;
        std::function<void(RecordingState &)> spoil, mend;
        int code;
    };
    const float fft = static_cast<float>(state.N2N_FFT), dt = state.Delta_t_in_records;
    const Case cases[] = {
        {"FFT length too small", [](RecordingState &s) { s.N2N_FFT = 1024; },
         [fft](RecordingState &s) { s.N2N_FFT = static_cast<int>(fft); }, 5},
        {"sampling interval off", [](RecordingState &s) { s.Delta_t_in_records = 1.01f; },
         [dt](RecordingState &s) { s.Delta_t_in_records = dt; }, 5},
        {"zero response", [](RecordingState &) { fakes::ravlinScript.ierr = 1; }, [](RecordingState &) {}, 11},
        {"spectrum not written", [](RecordingState &) { fakes::ravlinScript.ierr = 4; }, [](RecordingState &) {},
         11},
    };
    ravtest::StderrCapture quiet;
    ASSERT_EQ(run(), 0) << message;
    ASSERT_EQ(fakes::ravlinCalls.size(), 3u);
    const fakes::RavlinCall clean = fakes::ravlinCalls[0]; // KIEV:1:LHT, rotated
    ASSERT_EQ(clean.name, "l01att1");
    // The rotated trace is scaled to a largest absolute value of 1.
    float largest = 0.0f;
    for (float v : clean.trace)
        largest = std::max(largest, std::fabs(v));
    EXPECT_FLOAT_EQ(largest, 1.0f);
    EXPECT_GT(clean.AMP, 0.0f);
    EXPECT_NE(clean.AMP, 1e-9f);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fakes::install();
        c.spoil(state);
        EXPECT_EQ(run(), c.code);
        EXPECT_FLOAT_EQ(record("KIEV", "LHN").norm, 1e-9f);
        EXPECT_FLOAT_EQ(record("KIEV", "LHE").norm, 1e-9f);

        c.mend(state);
        fakes::install();
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        ASSERT_EQ(run(), 0) << message;
        ASSERT_FALSE(fakes::ravlinCalls.empty());
        const fakes::RavlinCall &again = fakes::ravlinCalls[0];
        EXPECT_FLOAT_EQ(again.AMP, clean.AMP);
        EXPECT_EQ(again.trace, clean.trace);
        EXPECT_FLOAT_EQ(record("KIEV", "LHN").norm, 1e-9f);
    }
    quiet.stop();
}

// Two records of one wave type for one station and orbit would write one
// spectrum file twice: the run is refused before anything is touched.
TEST_F(OnCalcSpeTest, TwoRecordsOfOneWaveTypeAreRefused)
{
    struct Case {
        std::vector<DescriptionLine> lines;
        const char *text;
    };
    const Case cases[] = {
        {{{"KIEV:1:BHZ", 50.0f, 8, 200.0f}, {"KIEV:1:LHZ", 50.0f, 8, 200.0f}},
         "Error: Records 'KIEV:1:BHZ' and 'KIEV:1:LHZ' give the same Rayleigh wave spectrum of 'KIEV:1'; keep one "
         "of them"},
        {{{"KIEV:1:LHR", 50.0f, 8, 200.0f}, {"KIEV:1:LHT", 50.0f, 8, 200.0f}, {"KIEV:1:LHZ", 50.0f, 8, 200.0f}},
         "Error: Records 'KIEV:1:LHR' and 'KIEV:1:LHZ' give the same Rayleigh wave spectrum of 'KIEV:1'; keep one "
         "of them"},
        {{{"OBN:2:LHZ", 50.0f, 8, 200.0f}, {"KIEV:1:LHT", 50.0f, 8, 200.0f}, {"KIEV:1:BHT", 50.0f, 8, 200.0f}},
         "Error: Records 'KIEV:1:LHT' and 'KIEV:1:BHT' give the same Love wave spectrum of 'KIEV:1'; keep one of "
         "them"},
    };
    ravtest::makeDirs(project.kelvo);
    ravtest::writeFile(project.kelvo + "/r01mod1", "old\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        fakes::install();
        List_Mod_Phvel.clear();
        List_Mod_Phvel.append("r01 KIEV:1");
        project.setDescription(c.lines);
        EXPECT_EQ(run(), 9);
        EXPECT_STREQ(message, c.text);
        EXPECT_TRUE(fakes::ravlinCalls.empty());
        EXPECT_EQ(filesIn(project.kelvo), std::vector<std::string>{"r01mod1"});
        EXPECT_EQ(List_Mod_Phvel.count(), 1);
        EXPECT_EQ(ravtest::currentDir(), dir.path());
    }
}

// Every record whose samples a spectrum takes, a vertical one or either
// record of a horizontal pair, has the project's sampling interval and a
// last sample after the origin time (the fixture's records start 100 s
// after it); otherwise the run is refused by the plan before anything is
// written.  A record that starts after the origin, or ends a second after
// it, is used.  The advice follows the other records: when they reach the
// origin time the record was cut before the event, and leaving it out is
// advised besides the origin row; when every record ends before it, the
// first origin row is another event's.
TEST_F(OnCalcSpeTest, EveryRecordReadEndsAfterTheOriginAtTheProjectsInterval)
{
    struct Case {
        const char *what;
        const char *sta, *chan; // the record moved; none: every record
        double shift;  // of the record's start, s
        float dt;      // its sampling interval
        const char *name; // the record as the refusal names it; none: accepted
    };
    const double n = 2048, origin = record("OBN", "LHZ").time - record("OBN", "LHZ").rel_start;
    const Case cases[] = {
        {"the north record of the transverse trace ends at the origin", "KIEV", "LHN", -100 - (n - 1), 1.0f,
         "KIEV:1:LHT"},
        {"the east record of the pair ends at the origin", "KIEV", "LHE", -100 - (n - 1), 1.0f, "KIEV:1:LHE"},
        {"the east record ends a second after the origin", "KIEV", "LHE", -100 - (n - 2), 1.0f, nullptr},
        {"a vertical record ends at the origin", "OBN", "LHZ", -100 - (n - 1), 1.0f, "OBN:2:LHZ"},
        {"a vertical record ends 0.5 s before the origin", "OBN", "LHZ", -100.5 - (n - 1), 1.0f, "OBN:2:LHZ"},
        {"a vertical record starts an hour after the origin", "OBN", "LHZ", 3600.0, 1.0f, nullptr},
        {"the east record of the pair at 2 samples a second", "KIEV", "LHE", 0.0, 0.5f, "KIEV:1:LHE"},
        {"every record ends at the origin", nullptr, nullptr, -100 - (n - 1), 1.0f, "KIEV:1:LHT"},
        {"every record ends a second after the origin", nullptr, nullptr, -100 - (n - 2), 1.0f, nullptr},
    };
    ravtest::StderrCapture quiet;
    set_sei *table = state.Database->Sei();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SeiRecord> kept;
        for (int i = 0; i < table->nsei; ++i)
            kept.push_back(*table->sei[i]);
        for (int i = 0; i < table->nsei; ++i) {
            SeiRecord &rec = *table->sei[i];
            if (c.sta && (std::string(rec.sta) != c.sta || std::string(rec.chan) != c.chan))
                continue;
            rec.time += c.shift;
            rec.rel_start = static_cast<float>(rec.time - origin);
            rec.dt = c.dt;
        }
        const SeiRecord &moved = record(c.sta ? c.sta : "KIEV", c.chan ? c.chan : "LHN");
        std::string expected;
        if (c.name && c.dt != 1.0f) {
            char text[DRIVER_MESSAGE_SIZE];
            std::snprintf(text, sizeof text, "Error: Sampling interval %g s of record '%s' differs from the project's 1 s",
                          static_cast<double>(c.dt), c.name);
            expected = text;
        } else if (c.name) {
            expected = std::string("Error: Record '") + c.name +
                       "' has no sample after the origin time: its last sample is at " +
                       ravtest::tableTimeText(moved.time + (n - 1) * c.dt) + ", the origin time " +
                       ravtest::tableTimeText(origin) + " (the first row of the origin table)" +
                       (c.sta ? ", which other records of the project reach; leave the record out in the record "
                                "selection, or, if that row is not the event's origin, put the event's origin in "
                                "the first row"
                              : "; put the event's origin in the first row");
        }
        message[0] = '\0';
        EXPECT_EQ(Check_Spectra_Preparation(state, message), c.name ? 5 : 0);
        EXPECT_EQ(std::string(message), expected);
        if (c.name) {
            fakes::install();
            EXPECT_EQ(run(), 5);
            EXPECT_STREQ(message, expected.c_str());
            EXPECT_TRUE(fakes::ravlinCalls.empty());
            EXPECT_FALSE(ravtest::fileExists(project.result));
        }
        EXPECT_EQ(ravtest::currentDir(), dir.path());
        for (int i = 0; i < table->nsei; ++i)
            *table->sei[i] = kept[static_cast<size_t>(i)];
    }
}

} // namespace
