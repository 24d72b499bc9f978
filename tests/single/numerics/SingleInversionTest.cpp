// The single-orbit inversion and observed/calculated spectra against the
// main program's computations for stations on orbit 1: the same result
// files, byte for byte, whatever follows column 41 of a station line.
#include "TorvixFixture.h"

#include "TestSupport.h"
#include <ravlin-single/numerics.h>
#include <ravlin/numerics/inversion.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

using ravtest::fileExists;
using ravtest::readFile;
using ravtest::TempDir;

namespace {

// The names serve three purposes: reading the results, removing old files before a run, and
// checking that a refused run wrote none.
const char *const kResultFiles[] = {"epsamang", "epsamdpt", "epsphang", "epsphdpt", "epspang", "epspdpt", "map_gmt.inp"};

// Two stations, one structure, three frequencies, one depth and a grid of
// 1 dip x 2 strikes x 2 slips x 1 angle.
torvix::Input twoStations()
{
    torvix::Input in = torvix::stationFan(2, 3, 0.245);
    in.depth0 = 15;
    in.depthStep = 5;
    in.depthCount = 1;
    // The third number of each triple is the count, which gives 1 x 2 x 2 x 1 = 4 combinations at
    // the single depth.
    in.dip = {45, 15, 1};
    in.strike = {0, 30, 2};
    in.slip = {0, 30, 2};
    in.angle = {0, 10, 1};
    return in;
}

// "torvix.inp" in the main program's layout (orbit 1 in columns 42-47) or
// in the single-orbit layout with `tail` after column 41; the mode spectra
// files and a few polarities.
void writeInput(const torvix::Input &base, bool masterLayout, const std::string &tail = "")
{
    torvix::Input in = base;
    in.stationOrbit = masterLayout;
    std::vector<std::string> lines = torvix::lines(in);
    // A station line is recognised by its form: exactly 41 characters, all digits, blanks or dots.
    // Other lines stay as they are, and so do lines in the main program's layout.
    if (!masterLayout)
        for (std::string &l : lines)
            if (l.size() == 41 && l.find_first_not_of(" 0123456789.") == std::string::npos)
                l += tail;
    torvix::writeLines(lines);
    for (size_t j = 0; j < in.stations.size(); ++j)
        for (char wave : {'l', 'r'}) {
            char name[16];
            std::snprintf(name, sizeof name, "%c%02dmod1", wave, static_cast<int>(j + 1));
            // The factor differs for each file: 1.0 and 1.5 for l and r of the first station, 1.37
            // and 1.87 for the second. Spectra read from the wrong file would therefore change the
            // results.
            const double s = 1.0 + 0.37 * static_cast<double>(j) + (wave == 'r' ? 0.5 : 0.0);
            torvix::writeSpectra(name, {{1.2 * s, -0.4 * s, 3.91}, {0.8 * s, 0.9 * s, 3.93}, {-0.6 * s, 1.1 * s, 3.95}});
        }
    ravtest::writeFile("polari", "25. 30. 1.0\n115. 45. -1.0\n205. 60. 1.0\n300. 20. -1.0\n");
}

// Starts with values that a run is not expected to leave, so an output that was not set can be
// told from a real 0.
struct Outcome {
    int err = -5, station = -5, wave = -5;
    float period = -5.0f;
    char msg[80];
    Outcome() { std::memset(msg, '#', sizeof msg); }
    std::string text() const
    {
        // The buffer has no terminating null, so its length is given. The text ends with the first
        // '@'; without one, npos + 1 wraps to 0 and the result is empty.
        const std::string m(msg, 80);
        return m.substr(0, m.find('@') + 1);
    }
};

// Runs one of the two programs on the input files in the current directory. The caller must have
// entered the directory and written them first.
Outcome run(bool single)
{
    Outcome r;
    int axes = 0, polvar = 0;
    float azimuth = 0, deviation = 0, minimum = 0, polmin = 0.1f;
    // The closing 80 is the length of the message buffer, passed separately as Fortran character
    // arguments are.
    if (single)
        kelvo_(&r.err, &r.station, &r.wave, &r.period, r.msg, &axes, &azimuth, &deviation, &minimum, &polvar, &polmin,
               80);
    else
        inversion::gridInversion(&r.err, &r.station, &r.wave, &r.period, r.msg, &axes, &azimuth, &deviation, &minimum,
                                 &polvar, &polmin, 80, inversion::StationLines::WithOrbit);
    return r;
}

std::map<std::string, std::string> resultFiles()
{
    std::map<std::string, std::string> files;
    // A missing file gets a marker instead of being left out, so the maps always have the same
    // keys and a mismatch shows which file is absent.
    for (const char *name : kResultFiles)
        files[name] = fileExists(name) ? readFile(name) : "<none>";
    return files;
}

// The functions take these by address and may change them. Six floats leave no padding, so two
// solutions can be compared with memcmp.
struct Solution {
    float depth = 15, m0 = 4e13f, strike = 30, dip = 60, slip = 70, angle = 5;
};

// The obs and cal spectra files of the directory.
std::map<std::string, std::string> spectraFiles()
{
    std::map<std::string, std::string> files;
    DIR *d = opendir(".");
    // readdir gives names in no fixed order; the map sorts them, so two directories can be
    // compared directly.
    while (dirent *e = readdir(d)) {
        const std::string n = e->d_name;
        // The length is tested first because substr(3) would throw on short names such as ".". In
        // "l01_obs" the ending starts at position 3.
        if (n.size() == 7 && (n.substr(3) == "_obs" || n.substr(3) == "_cal"))
            files[n] = readFile(n);
    }
    closedir(d);
    return files;
}

// Nothing, a decimal number, or an integer where the main layout has its orbit: the single-orbit
// programs must give the same results for each.
const char *const kTails[] = {"", "  0.0000    0.0", "    1       0.0"};

} // namespace

TEST(single_numerics, KelvoWritesTheMastersFirstOrbitResults)
{
    std::map<std::string, std::string> master;
    {
        TempDir dir;
        // The reference run has its own scope and directory, so its files cannot be mistaken for
        // those of the runs below.
        writeInput(twoStations(), true);
        const Outcome r = run(false);
        ASSERT_EQ(r.err, 0) << r.text();
        master = resultFiles();
    }
    // Without this check, files missing from both runs would compare as equal through their
    // markers.
    for (const auto &f : master)
        ASSERT_NE(f.second, "<none>") << f.first;
    for (const char *tail : kTails) {
        SCOPED_TRACE(std::string("tail \"") + tail + "\"");
        TempDir dir;
        writeInput(twoStations(), false, tail);
        const Outcome r = run(true);
        ASSERT_EQ(r.err, 0) << r.text();
        EXPECT_EQ(resultFiles(), master);
    }
}

TEST(single_numerics, ObscalWritesTheMastersFirstOrbitSpectra)
{
    std::map<std::string, std::string> master;
    Solution m;
    {
        TempDir dir;
        writeInput(twoStations(), true);
        inversion::observedCalculated(&m.depth, &m.m0, &m.strike, &m.dip, &m.slip, &m.angle,
                                      inversion::StationLines::WithOrbit);
        master = spectraFiles();
    }
    // The count also guards the comparisons below, since two empty maps would be equal.
    EXPECT_EQ(master.size(), 8u);   // l01, r01, l02, r02: _obs and _cal
    for (const char *tail : kTails) {
        SCOPED_TRACE(std::string("tail \"") + tail + "\"");
        TempDir dir;
        writeInput(twoStations(), false, tail);
        // A new solution for each tail, because the call before has changed its arguments.
        Solution s;
        obscal_(&s.depth, &s.m0, &s.strike, &s.dip, &s.slip, &s.angle);
        EXPECT_EQ(spectraFiles(), master);
        // The arguments are changed as the master changes them.
        EXPECT_EQ(std::memcmp(&s, &m, sizeof s), 0);
    }
}

TEST(single_numerics, KelvoCutsAStationNearTheAntipode)
{
    TempDir dir;
    torvix::Input in = twoStations();
    // 171 degrees are about 19014 km. Index 1 is the second station, and the program counts from
    // 1, so it reports station 2.
    in.stations[1].dist = 171.0 * 6371.0 * 3.14159265358979 / 180.0;
    writeInput(in, false, "  0.0000    0.0");
    // Any result file found after the run must then have been written by it.
    for (const char *name : kResultFiles)
        std::remove(name);
    const Outcome r = run(true);
    EXPECT_EQ(r.err, 2);
    EXPECT_EQ(r.station, 2);
    EXPECT_EQ(r.text(), "Cut off from the list - too close to the epicenter antipode@");
    for (const char *name : kResultFiles)
        EXPECT_FALSE(fileExists(name)) << name;
}

TEST(single_numerics, KelvoAndObscalRefuseShortMalformedOrOversizedInput)
{
    // Each case changes the lines of a good single-orbit "torvix.inp".
    struct Case {
        const char *what;
        const char *expected;   // part of the message
        std::function<void(std::vector<std::string> &)> change;
    } cases[] = {
        {"more station lines than the storage", "46 stations",
         [](std::vector<std::string> &ls) {
             // Only the count at the start of the line changes; the file still holds two station
             // lines.
             for (std::string &l : ls)
                 if (l.find("krec") != std::string::npos)
                     l = " 46" + l.substr(3);
         }},
        {"the file ends inside the station block", "ends early",
         [](std::vector<std::string> &ls) {
             for (size_t i = 0; i < ls.size(); ++i)
                 if (ls[i].find("krec") != std::string::npos) {
                     // Indices up to i + 2 remain, so the second of the two announced stations is
                     // missing.
                     ls.resize(i + 3);   // the header and the first station line
                     break;
                 }
         }},
        {"letters in a station line's integer field", "cannot be read",
         [](std::vector<std::string> &ls) {
             for (size_t i = 0; i < ls.size(); ++i)
                 if (ls[i].find("krec") != std::string::npos) {
                     // Four characters replace four, so the other fields of the first station line
                     // keep their columns.
                     ls[i + 2].replace(17, 4, "  xy");
                     break;
                 }
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // This also writes good spectra and polarities. Only "torvix.inp" is then replaced, so the
        // refusal must come from the changed lines.
        writeInput(twoStations(), false);
        torvix::Input in = twoStations();
        in.stationOrbit = false;
        std::vector<std::string> ls = torvix::lines(in);
        c.change(ls);
        torvix::writeLines(ls);
        const Outcome r = run(true);
        EXPECT_EQ(r.err, 4);
        EXPECT_NE(r.text().find(c.expected), std::string::npos) << r.text();
        for (const char *name : kResultFiles)
            EXPECT_FALSE(fileExists(name)) << name;
        // obscal_ returns no code or message; its refusal shows only in the absence of spectra
        // files.
        Solution s;
        obscal_(&s.depth, &s.m0, &s.strike, &s.dip, &s.slip, &s.angle);
        EXPECT_TRUE(spectraFiles().empty());
    }
}
