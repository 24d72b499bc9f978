// Whole runs of the inversion: errors and what they leave behind, runs one
// after the other.
#include "RoundTrip.h"

#include "TestSupport.h"
#include <ravlin/numerics/inversion.h>
#include "map_input.h"

#include <f2cio/f2cio.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>

using namespace roundtrip;

namespace {

// The files a run leaves behind, as snapshot() compares them and as the test without input expects
// them to be missing.
const char *const kResultFiles[] = {"epsamang", "epsamdpt", "epsphang", "epsphdpt", "epspang", "epspdpt", "map_gmt.inp"};

// Holds the output arguments of kelvo_, preset to -5 and '#'. A field that still has its preset
// after a call was not set by the run, so the tests can tell "left alone" from a reported 0.
struct Outcome {
    int err = -5, station = -5, wave = -5;
    float period = -5.0f;
    char msg[80];
    Outcome() { std::memset(msg, '#', sizeof msg); }
    // Takes all 80 characters, as the buffer is blank-filled and has no closing null character.
    std::string message() const { return std::string(msg, 80); }
};

Outcome kelvo()
{
    Outcome r;
    int axes = 0, polvar = 0;
    float azimuth = 0, deviation = 0, minimum = 0, polmin = 0.1f;
    // The last argument is the length of msg, passed by value as for a Fortran character argument.
    // It must stay equal to the size of Outcome::msg.
    kelvo_(&r.err, &r.station, &r.wave, &r.period, r.msg, &axes, &azimuth, &deviation, &minimum, &polvar, &polmin,
           80);
    return r;
}

// Two stations, three frequencies, one depth, a 1 x 2 x 2 grid.
torvix::Input smallInput()
{
    torvix::Input in = sixStations();
    in.kmax = 3;
    in.stations.resize(2);
    in.depthCount = 1;
    in.depth0 = 15;
    // Start, step and count: the single dip 45 with strikes 0 and 30 and slips 0 and 30.
    in.dip = {45, 15, 1};
    in.strike = {0, 30, 2};
    in.slip = {0, 30, 2};
    for (torvix::Station &s : in.stations)
        for (int w = 0; w < 2; ++w)
            s.wmin[w][0] = 0.245;   // the three frequencies
    return in;
}

std::map<std::string, std::string> snapshot()
{
    std::map<std::string, std::string> files;
    // A missing file gets a text of its own, so a file that appears or vanishes between two
    // snapshots also makes them differ.
    for (const char *name : kResultFiles)
        files[name] = ravtest::fileExists(name) ? ravtest::readFile(name) : "<none>";
    return files;
}

// The text may have at most 80 characters: the subtraction is unsigned, and a longer text would
// ask for a huge number of blanks.
std::string padded(const std::string &text) { return text + std::string(80 - text.size(), ' '); }

} // namespace

TEST(InversionResultsOfARun, EquationErrorsLeaveTheOlderResults)
{
    struct Case {
        const char *what;
        std::function<void(torvix::Input &)> spoil;
        int err, station, wave;
        std::string msg;   // "" : left as given
    };
    // 175 degrees of arc on a sphere of radius 6371 km, about 19459 km, which is some 556 km short
    // of the antipode.
    const double antipode = 175.0 * 3.14159265 / 180.0 * 6371.0;
    const Case cases[] = {
        {"station near the antipode", [&](torvix::Input &in) { in.stations[1].dist = antipode; }, 2, 2, -5,
         padded("Cut off from the list - too close to the epicenter antipode@")},
        {"root search of the source fails", [](torvix::Input &in) { in.models[0].c1 = 6.0; }, 3, 0, 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ravtest::TempDir dir;
        const torvix::Input good = smallInput();
        // The good run comes first so that there are older results to keep.
        write(good, Source(), true);
        ASSERT_EQ(kelvo().err, 0);
        const auto before = snapshot();
        ASSERT_NE(before.at("map_gmt.inp"), "<none>");

        torvix::Input bad = good;
        c.spoil(bad);
        // Replaces torvix.inp alone and keeps the spectra of the good input. The write() used
        // above would not do, as observed() throws for a station near the antipode.
        torvix::write(bad);
        const Outcome r = kelvo();
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.station, c.station);
        EXPECT_EQ(r.wave, c.wave);
        EXPECT_EQ(r.period, -5.0f);
        // An empty msg in the case asks for the '#' filling to survive in full.
        EXPECT_EQ(r.message(), c.msg.empty() ? std::string(80, '#') : c.msg);
        EXPECT_EQ(snapshot(), before);
        // Every unit is closed again: the error listing can be shown.
        EXPECT_FALSE(f2cio::inquireUnit(1).opened);
        EXPECT_FALSE(f2cio::inquireUnit(2).opened);
        EXPECT_FALSE(f2cio::inquireUnit(11).opened);
    }
}

TEST(InversionResultsOfARun, RefusedInputAndUnwritableResults)
{
    ravtest::TempDir dir;
    // The directory is still empty, so there is no torvix.inp to open.
    Outcome r = kelvo();
    EXPECT_EQ(r.err, 4);
    EXPECT_EQ(f2cio::messageText(r.msg), "Error: torvix.inp cannot be opened");
    EXPECT_EQ(r.station, -5);
    for (const char *name : kResultFiles)
        EXPECT_FALSE(ravtest::fileExists(name)) << name;

    write(smallInput(), Source(), false);
    // A directory under the name of a result file makes opening it for writing fail, even for a
    // user whom permission bits would not stop.
    ASSERT_EQ(mkdir("epsphang", 0755), 0);
    r = kelvo();
    EXPECT_EQ(r.err, 4);
    EXPECT_EQ(r.message(), padded("Cannot write file epsphang@"));
    EXPECT_FALSE(f2cio::inquireUnit(1).opened);
    EXPECT_FALSE(f2cio::inquireUnit(2).opened);
}

// Without "polari" the polarity residuals keep the mark everywhere, also
// after a run that had polarities.
TEST(InversionResultsOfARun, ARunWithoutPolaritiesAfterOneWithThem)
{
    ravtest::TempDir dir;
    write(smallInput(), Source(), true);
    ASSERT_EQ(kelvo().err, 0);
    auto rec = std::make_unique<MapInputRecord>();
    ASSERT_EQ(readMapInput(*rec, 1, "map_gmt.inp"), 0);
    // Shows that the first run did use polarities; otherwise the marks checked after the second
    // run would prove nothing.
    ASSERT_GT(rec->npsg, 0);
    ASSERT_LT(rec->epsp[0], 99.0f);

    // The spectra and torvix.inp stay, so the two runs differ in the polarities alone.
    std::remove("polari");
    ASSERT_EQ(kelvo().err, 0);
    ASSERT_EQ(readMapInput(*rec, 1, "map_gmt.inp"), 0);
    EXPECT_EQ(rec->npsg, 0);
    for (int k = 0; k < MapInputRecord::kNodes * MapInputRecord::kVariants; ++k)
        ASSERT_EQ(rec->epsp[k], 99.0f) << k;
    for (const char *name : {"epspang", "epspdpt"})
        for (const std::string &line : ravtest::readLines(name)) {
            std::istringstream in(line);
            // The residual is read as text, which pins the printed form "99." and not just the
            // value.
            std::string x, eps;
            in >> x >> eps;
            EXPECT_EQ(eps, "99.") << name;
        }
    // The amplitude residual is below the mark, so the second run did search the grid.
    EXPECT_LT(rec->epsamp[0], 99.0f);
}
