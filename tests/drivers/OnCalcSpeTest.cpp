// The spectra preparation driver on the fixture project with stand-in
// numerical routines.
#include "DriverProject.h"
#include "FakeRoutines.h"
#include "TestSupport.h"

#include <ravlin/Drivers.h>
#include <ravlin/record.h>

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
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

} // namespace
