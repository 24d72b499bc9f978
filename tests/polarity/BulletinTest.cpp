/*
 * Checks the bulletin reader from raw text lines to the printed first motions and statistics.
 * readBulletin runs the two reading steps in order on one open file, and the accepted readings
 * stay in the Mchedr object, where WriteFirstMotions and StatisticFMotion pick them up. Some tests
 * feed single lines to GetStationInfo instead, which needs no file and no epicentre. The take-off
 * angle comes from a routine set on the reader before writing, so the tests can substitute simple
 * arithmetic or a failure. Outputs go to temporary files and are compared as whole texts.
 */
#include <ravlin/polarity/Bulletin.h>

#include "FixtureBulletin.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using polarity::Mchedr;
using ravtest::StderrCapture;
using ravtest::TempDir;

namespace {

struct Reading {
    const char *station;
    float distance;
    float azimuth;
    char motion;
};

// Runs the reader over a bulletin file the way the preparation does.
struct ReadResult {
    int epicentre = 0;
    int stations = 0;
    std::string err;
};

// The order of the calls matters: ReadStation continues at the file position where ReadEpicentre
// stopped. A file that cannot be opened fails the expectation and returns zero codes with an empty
// err.
ReadResult readBulletin(Mchedr &reader, const std::string &path)
{
    ReadResult r;
    FILE *f = std::fopen(path.c_str(), "r");
    EXPECT_NE(f, nullptr) << path;
    if (!f)
        return r;
    // Capturing starts just before the two reads and stops right after them, so err holds the
    // messages of this file alone.
    StderrCapture cap;
    r.epicentre = reader.ReadEpicentre(f);
    r.stations = reader.ReadStation(f);
    r.err = cap.stop();
    std::fclose(f);
    return r;
}

// Returns everything written to a temporary file. The flush and rewind are required between
// writing and reading on the same stream; afterwards the position is at the end.
std::string contents(FILE *f)
{
    std::fflush(f);
    std::rewind(f);
    std::string s;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    return s;
}

} // namespace

// ---------------------------------------------------------------- reader

TEST(polarity_BulletinReader, AcceptsTeleseismicReadingsWithTheirMotions)
{
    const std::vector<Reading> expected = {
        {"ST020", 20.0f, 45.3f, '+'},  // lower limit itself
        {"ST050", 50.0f, 120.7f, '-'}, // "P      d"
        {"ST060", 60.0f, 200.0f, ' '}, // eP: no motion
        {"ST070", 70.0f, 250.5f, ' '}, // ePC: upper case is no motion
        {"ST089", 89.0f, 310.2f, '+'}, // "i P c", upper limit itself
    };
    const std::string path = ravtest::dataPath("polarity/bulletin");
    Mchedr reader;
    ReadResult r = readBulletin(reader, path);
    EXPECT_EQ(r.epicentre, polarity::kEpicentreRead);
    EXPECT_EQ(r.stations, polarity::kStationsRead);

    // 7 readings with distances and one short line; "p " is no P line.
    EXPECT_EQ(reader.primaryLines(), 8);
    // The eight lines divide into one above the limits, one below, one without a distance and the
    // five expected readings.
    EXPECT_EQ(reader.removedAbove(), 1); // 89.01
    EXPECT_EQ(reader.removedBelow(), 1); // 19.99
    // Asserted rather than expected, because the loop indexes the stored stations by the expected
    // count.
    ASSERT_EQ(reader.stations().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const polarity::Station *s = reader.stations()[i];
        SCOPED_TRACE(expected[i].station);
        EXPECT_STREQ(s->station, expected[i].station);
        EXPECT_FLOAT_EQ(s->distance, expected[i].distance);
        EXPECT_FLOAT_EQ(s->azimuth, expected[i].azimuth);
        EXPECT_EQ(s->motion, expected[i].motion);
    }
    // The phase keeps its full eight characters with inner and trailing blanks; only the motion is
    // derived from it.
    EXPECT_STREQ(reader.stations()[1]->phase, "P      d");
    EXPECT_STREQ(reader.stations()[4]->phase, "i P c   ");
    // The short line is reported, never turned into a reading.
    EXPECT_NE(r.err.find("Warning: P reading without distance skipped: 'P SHORT iPc    05:52'"), std::string::npos)
        << r.err;
}

TEST(polarity_BulletinReader, EpicentreWithHemispheresInBothOrders)
{
    struct Case {
        const char *file;
        float latitude, longitude;
        const char *info;
    } cases[] = {
        {"polarity/bulletin", 38.297f, 142.372f,
         "Info: Epicetre:  11/03/2011 05:46:24.12  38.297  142.372  19.7  \n"
         "Info: Epicetre:  6.5 'mb' 8.4 'Ms'\n"},
        {"polarity/bulletin_sw_eline_first", -38.297f, -142.372f,
         "Info: Epicetre:  11/03/2011 05:46:24.12 -38.297 -142.372  19.7  \n"
         "Info: Epicetre:  6.5 'mb' 8.4 'Ms'\n"},
    };
    // Both files describe the same event, apart from the signs of latitude and longitude, so
    // neither the order of the HY and E lines nor the hemisphere letters may affect the other
    // values.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Mchedr reader;
        ReadResult r = readBulletin(reader, ravtest::dataPath(c.file));
        EXPECT_EQ(r.epicentre, polarity::kEpicentreRead);
        ASSERT_NE(reader.epicentre(), nullptr);
        const polarity::Epicentre &e = *reader.epicentre();
        EXPECT_EQ(e.year, 2011);
        EXPECT_EQ(e.month, 3);
        EXPECT_EQ(e.day, 11);
        EXPECT_EQ(e.hour, 5);
        EXPECT_EQ(e.minute, 46);
        EXPECT_FLOAT_EQ(e.seconds, 24.12f);
        EXPECT_FLOAT_EQ(e.latitude, c.latitude);
        EXPECT_FLOAT_EQ(e.longitude, c.longitude);
        EXPECT_FLOAT_EQ(e.depth, 19.7f);
        EXPECT_FLOAT_EQ(e.magnitude1, 6.5f);
        EXPECT_FLOAT_EQ(e.magnitude2, 8.4f);
        // rfind with position 0 can match only at the start, which makes this a prefix test;
        // messages after the epicentre lines are not compared.
        EXPECT_EQ(r.err.rfind(c.info, 0), 0u) << r.err;
        EXPECT_EQ(reader.stations().size(), 5u);
    }
}

TEST(polarity_BulletinReader, ResultCodesWithoutEpicentreOrReadings)
{
    TempDir tmp;
    const std::string hy = "HY20110311 054624.12 38.297N 142.372E 019.7 X\n";
    const std::string e = "E                           6.5    8.4\n";
    // The station and phase fields touch: two characters for the line type, five for the station,
    // eight for the phase. Changing the blanks would shift the fields after them.
    const std::string p = "P ST050iPc      05:52:11.3       50.00 120.7   1.2\n";
    // kStationsRead says that P lines were met, not that a reading was kept: the last two cases
    // return it with no readings. Without both epicentre lines the first step runs to the end of
    // the file, so the second finds nothing either. In the long line case the P text begins
    // exactly at character 256, where a reader that continued in pieces would take it for a new
    // line.
    struct Case {
        const char *name;
        std::string text;
        int epicentre;
        int stations;
        size_t readings;
    } cases[] = {
        {"no E line", hy + p, polarity::kBulletinEndOfFile, polarity::kBulletinEndOfFile, 0},
        {"no HY line", e + p, polarity::kBulletinEndOfFile, polarity::kBulletinEndOfFile, 0},
        {"no P line", hy + e, polarity::kEpicentreRead, polarity::kBulletinEndOfFile, 0},
        // A reading before the epicentre lines is not used.
        {"reading first", p + hy + e, polarity::kEpicentreRead, polarity::kBulletinEndOfFile, 0},
        {"empty file", "", polarity::kBulletinEndOfFile, polarity::kBulletinEndOfFile, 0},
        // The 256th and later characters of a long line are dropped, never
        // read as a line of their own.
        {"long line", hy + e + std::string(255, 'x') + p, polarity::kEpicentreRead, polarity::kBulletinEndOfFile, 0},
        {"distance without azimuth", hy + e + "P ST050iPc      05:52:11.3       50.00\n", polarity::kEpicentreRead,
         polarity::kStationsRead, 0},
        {"all removed", hy + e + "P ST010iPc      05:52:11.3       10.00 120.7   1.2\n", polarity::kEpicentreRead,
         polarity::kStationsRead, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The text is written under a plain name and read back through tmp, so both must mean the
        // same file while the loop runs.
        ravtest::writeFile("b", c.text);
        Mchedr reader;
        ReadResult r = readBulletin(reader, tmp.file("b"));
        EXPECT_EQ(r.epicentre, c.epicentre);
        EXPECT_EQ(r.stations, c.stations);
        EXPECT_EQ(reader.stations().size(), c.readings);
    }
}

// A final c or + gives '+', a final d or - gives '-', and upper case gives none. In "Pc d    " the
// last non-blank character is d, so the earlier c is ignored, while a c standing alone as the
// first character is no motion.
TEST(polarity_BulletinReader, MotionFromTheLastNonBlankCharacterOfThePhase)
{
    const struct {
        const char *phase;
        char motion;
    } cases[] = {
        {"iPc     ", '+'}, {"iPd     ", '-'}, {"P+      ", '+'}, {"P      -", '-'}, {"ePC     ", ' '},
        {"iPD     ", ' '}, {"eP      ", ' '}, {"c       ", ' '}, {"        ", ' '}, {"Pc d    ", '-'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.phase);
        // The distance of 50 lies within the limits, so each line yields one reading whatever its
        // phase.
        std::string line = std::string("P ABCDE") + c.phase + " 05:52:11.3       50.00 120.7   1.2";
        Mchedr reader;
        reader.GetStationInfo(line.c_str());
        ASSERT_EQ(reader.stations().size(), 1u);
        EXPECT_EQ(reader.stations()[0]->motion, c.motion);
    }
}

// ---------------------------------------------------------------- polarity lines

TEST(polarity_WriteFirstMotions, LinesCarryTheReplacedVelocity)
{
    Mchedr reader;
    readBulletin(reader, ravtest::dataPath("polarity/bulletin"));

    // The fake replaces an absent velocity by 6.5 km/s and answers with half
    // the distance as take-off angle.
    std::vector<float> seenVelocity, seenDepth, seenDistance;
    // The arguments are references, so the velocity set here goes back to the caller. Each value
    // is recorded before the replacement to show what was passed in.
    reader.SetTakeoffRoutine([&](float &depth, float &distance, float &velocity, float &takeoff, int &error, char *) {
        seenDepth.push_back(depth);
        seenDistance.push_back(distance);
        seenVelocity.push_back(velocity);
        if (velocity < 1e-6f)
            velocity = 6.5f;
        takeoff = distance / 2;
        error = 0;
    });
    FILE *out = std::tmpfile();
    FILE *protocol = std::tmpfile();
    EXPECT_EQ(reader.WriteFirstMotions(out, protocol, 33.0f, 0.0f), 0);
    // Columns are azimuth, take-off angle and motion as 1 or -1. ST020 at distance 20 gives 20 / 2
    // = 10 with azimuth 45.3; the two readings without motion write no line.
    EXPECT_EQ(contents(out), " 45.300  10.000  1.0\n"
                             "120.700  25.000 -1.0\n"
                             "310.200  44.500  1.0\n");
    EXPECT_EQ(contents(protocol), "");
    // Only readings with a motion reach the take-off routine.
    EXPECT_EQ(seenDistance, (std::vector<float>{20.0f, 50.0f, 89.0f}));
    EXPECT_EQ(seenDepth, (std::vector<float>{33.0f, 33.0f, 33.0f}));
    // The first call gets the 0 passed to WriteFirstMotions; the later ones get the 6.5 that the
    // first call put in its place.
    EXPECT_EQ(seenVelocity, (std::vector<float>{0.0f, 6.5f, 6.5f}));
    std::fclose(out);
    std::fclose(protocol);
}

TEST(polarity_WriteFirstMotions, TakeoffFailureStopsAtThatStation)
{
    Mchedr reader;
    readBulletin(reader, ravtest::dataPath("polarity/bulletin"));
    int calls = 0;
    reader.SetTakeoffRoutine([&](float &, float &distance, float &, float &takeoff, int &error, char *message) {
        // The second call is for ST050. The message is an 80-character field padded with blanks
        // and without a terminating zero; its text ends at the '@', so " rest" must not reach the
        // protocol.
        if (++calls == 2) {
            std::memset(message, ' ', 80);
            std::memcpy(message, " No P arrivals@ rest", 20);
            takeoff = 999.0f;
            error = 1;
            return;
        }
        takeoff = distance / 2;
        error = 0;
    });
    FILE *out = std::tmpfile();
    FILE *protocol = std::tmpfile();
    // The failure is reported in the protocol only: the return value is still 0 and the line
    // already written for ST020 stays. The call count of 2 shows that ST089 was not tried.
    EXPECT_EQ(reader.WriteFirstMotions(out, protocol, 33.0f, 5.8f), 0);
    EXPECT_EQ(contents(out), " 45.300  10.000  1.0\n");
    EXPECT_EQ(contents(protocol), "Station 'ST050' - ' No P arrivals'\n");
    EXPECT_EQ(calls, 2);
    std::fclose(out);
    std::fclose(protocol);
}

// ---------------------------------------------------------------- statistics

TEST(polarity_StatisticFMotion, FixtureBlock)
{
    Mchedr reader;
    readBulletin(reader, ravtest::dataPath("polarity/bulletin"));
    FILE *protocol = std::tmpfile();
    EXPECT_EQ(reader.StatisticFMotion(protocol), 0);
    // The fixture has readings removed on both sides of the distance limits, so this block covers
    // the removal lines that the next test expects to be absent.
    EXPECT_EQ(contents(protocol), kFixtureStatistics);
    std::fclose(protocol);
}

TEST(polarity_StatisticFMotion, NoRemovalLinesWhenNothingWasRemoved)
{
    Mchedr reader;
    // Two phases with opposite motions, one reading each, both at distance 50. The table lists iPd
    // first, in the order of reading and not of the alphabet.
    reader.GetStationInfo("P AAAAAiPd      05:52:11.3       50.00 120.7   1.2");
    reader.GetStationInfo("P BBBBBiPc      05:52:11.3       50.00 121.7   1.2");
    FILE *protocol = std::tmpfile();
    reader.StatisticFMotion(protocol);
    // Comparing the whole text makes an unwanted removal line fail the test. In the total row the
    // first 2 counts the readings and the second those with a motion, split into one '+' and one
    // '-'.
    EXPECT_EQ(contents(protocol), "Primary Phase Records:> 2 \n"
                                  "Removed (Distance limits):>  0 Used:> 2\n"
                                  "\n"
                                  " Statistic of Primary Phase Records & First Motions:\n"
                                  " NN   Phase Code           Num    Motion\n"
                                  "   1 iPd  ..........     1 ........ -\n"
                                  "   2 iPc  ..........     1 ........ +\n"
                                  "     total .............     2 .....  2 ... '+' - 1  '-' - 1\n");
    std::fclose(protocol);
}
