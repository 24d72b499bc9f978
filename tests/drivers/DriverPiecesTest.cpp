// The shared pieces of the spectra preparation: component table, pairs,
// att1 cut, mod1 rescale, removal of old spectra files and the
// phase-velocity correction.
#include "TestSupport.h"

#include <ravlin/Drivers.h>
#include "DriverTestHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using ravtest::fileExists;
using ravtest::readFile;
using ravtest::readLines;
using ravtest::writeFile;

// The format must hold exactly one floating-point conversion, since one double is all that is
// passed; longer results are cut at 127 characters.
std::string format(const char *fmt, double a)
{
    char text[128];
    std::snprintf(text, sizeof text, fmt, a);
    return text;
}

TEST(ComponentCode, WaveLetterAndCodeByAzimuth)
{
    // One case gives the component letter and azimuth as input, and the wave letter and number
    // that have to come back.
    struct Case {
        char component;
        float azimuth;
        char wave;
        int code;
    };
    // Vertical records are code 1 at any azimuth tried. For r the code is 3 from 45 to 135 and
    // from 225 to 315 degrees, both ends included, and 2 elsewhere: 44.9 gives 2, 45 gives 3, 315
    // gives 3 and 315.1 gives 2. A t record gets the opposite code. Negative azimuths count round
    // the circle, so -90 falls in the second band as 270 does.
    for (const Case &c : {Case{'z', 45.0f, 'r', 1}, Case{'z', 200.0f, 'r', 1}, Case{'r', 44.9f, 'r', 2},
                          Case{'r', 45.0f, 'r', 3}, Case{'r', 180.0f, 'r', 2}, Case{'r', 135.0f, 'r', 3},
                          Case{'r', 225.0f, 'r', 3}, Case{'r', 315.0f, 'r', 3}, Case{'r', 315.1f, 'r', 2},
                          Case{'r', -30.0f, 'r', 2}, Case{'r', -90.0f, 'r', 3}, Case{'t', 44.9f, 'l', 3},
                          Case{'t', 45.0f, 'l', 2}, Case{'t', 180.0f, 'l', 3}, Case{'t', 90.0f, 'l', 2}}) {
        // Neither start value is an expected result, so a call that returns true without setting
        // its outputs fails the checks.
        char wave = '?';
        int code = 0;
        ASSERT_TRUE(Component_Code(c.component, c.azimuth, wave, code)) << c.component << c.azimuth;
        EXPECT_EQ(wave, c.wave) << c.component << " " << c.azimuth;
        EXPECT_EQ(code, c.code) << c.component << " " << c.azimuth;
    }
    char wave;
    int code;
    EXPECT_FALSE(Component_Code('n', 10.0f, wave, code));
}

TEST(Pairs, DescriptionEntriesKeysAndModels)
{
    DescriptionEntry e;
    ASSERT_TRUE(Scan_Description_Entry("KIEV:1:LHT    50.000   8  240.000", e));
    EXPECT_EQ(e.Name, "KIEV:1:LHT");
    EXPECT_FLOAT_EQ(e.Minimum_Period, 50.0f);
    EXPECT_EQ(e.Points, 8);
    EXPECT_FLOAT_EQ(e.Maximum_Period, 240.0f);
    // All three numbers must be present: question marks throughout, question marks in the last
    // place alone, and a line that ends after the first number are each refused.
    EXPECT_FALSE(Scan_Description_Entry("KIEV:1:LHT   ???.???  ??  ???.???", e));
    EXPECT_FALSE(Scan_Description_Entry("KIEV:1:LHT    50.000   8  ???.???", e));
    EXPECT_FALSE(Scan_Description_Entry("KIEV:1:LHT    50.000", e));
    // Numbers too large for their type are refused as written, not wrapped
    // into another count (4294967304 points would become 8) or made
    // infinite.
    const struct {
        // The values follow the record name in the entry; tooLarge repeats the one among them that
        // the message has to quote exactly as typed.
        const char *values, *tooLarge;
    } tooLarge[] = {{"50 4294967304 240", "4294967304"},
                    {"50 -2147483649 240", "-2147483649"},
                    {"1e40 8 240", "1e40"},
                    {"50 8 -9e99", "-9e99"}};
    for (const auto &c : tooLarge) {
        SCOPED_TRACE(c.values);
        EXPECT_FALSE(Scan_Description_Entry((std::string("KIEV:1:LHT  ") + c.values).c_str(), e));
        // The same text goes through the overload that takes a list and an index, because that one
        // also reports the reason in a message.
        StringList one(53);
        one.append((std::string("KIEV:1:LHT  ") + c.values).c_str());
        char message[DRIVER_MESSAGE_SIZE] = "";
        EXPECT_FALSE(Scan_Description_Entry(one, 0, e, message));
        EXPECT_EQ(std::string(message),
                  "Error: Spectral range of record 'KIEV:1:LHT': " + std::string(c.tooLarge) + " is out of range");
    }
    EXPECT_EQ(e.Points, 8); // a refused entry leaves the one scanned before

    StringList description(53);
    for (const char *entry : {"KIEV:1:LHT  50 8 240", "KIEV:1:LHZ  50 8 240", "KIEV:2:LHZ  50 8 240",
                              "OBN:2:LHZ  50 8 240"})
        description.append(entry);
    // A key is the name without its channel, so the LHT and LHZ entries of KIEV:1 give one key,
    // while another orbit of the same station gives its own.
    EXPECT_EQ(Station_Orbit_Keys(description), (std::vector<std::string>{"KIEV:1", "KIEV:2", "OBN:2"}));

    StringList models(24);
    for (const char *entry : {"3Smac    OBN", "ARU      KIEV", "PREM     KIEV", "????     ARU", "ARU      OBNX"})
        models.append(entry);
    // A 3Smac entry yields the station name with @ behind it. The first entry of a station wins,
    // so KIEV gets ARU and not PREM; question marks count as no model, and OB must not match the
    // longer name OBN.
    EXPECT_EQ(Station_Model(models, "OBN"), "OBN@");
    EXPECT_EQ(Station_Model(models, "KIEV"), "ARU");
    EXPECT_EQ(Station_Model(models, "ARU"), "");
    EXPECT_EQ(Station_Model(models, "OB"), "");
}

TEST(Att1Cut, LinesDroppedAboveTheRecordRange)
{
    const float tmin = 50.0f, tmax = 200.0f;
    const long kmax = 8;
    // The grid is even in angular frequency, not in period, and 8 points have 7 steps: (0.125664 -
    // 0.031416) / 7 gives a dw of about 0.013464.
    const double tp = 6.283185, dw = (tp / tmin - tp / tmax) / (kmax - 1);
    struct Case {
        double tminRecord;
        long cut;
    };
    // The count is the distance from the grid's top frequency in steps, rounded to the nearest:
    // 1.4 steps cut 1 line and 1.6 cut 2. Two whole steps down is 0.098736, a period of about 63.6
    // s. A record reaching below tmin (30 s) cuts nothing, and a huge period cuts no more than
    // kmax lines.
    for (const Case &c : {Case{50.0, 0}, Case{tp / (tp / 50.0 - 2.0 * dw), 2}, Case{tp / (tp / 50.0 - 1.4 * dw), 1},
                          Case{tp / (tp / 50.0 - 1.6 * dw), 2}, Case{30.0, 0}, Case{1e9, kmax}})
        EXPECT_EQ(Att1_Cut_Count(tmin, tmax, kmax, static_cast<float>(c.tminRecord)), c.cut) << c.tminRecord;
}

TEST(Att1Cut, RewritesHeadAndKeptLinesWhole)
{
    ravtest::TempDir dir;
    char message[DRIVER_MESSAGE_SIZE];
    // At 107 characters this line is far longer than its neighbours; it has to be copied unbroken.
    const std::string longLine = "  1.5  -2.5  0.  " + std::string(90, 'x');
    std::string text = " 1.6 1. 0.\n";
    for (int i = 1; i <= 8; ++i)
        text += (i == 6 ? longLine : "line" + std::to_string(i)) + "\n";
    text += "beyond kmax\n";
    writeFile("r01att1", text);
    // The head stays, the first 2 of the 8 counted lines go, and text after the eighth is not
    // copied, which leaves 1 + 8 - 2 = 7 lines.
    ASSERT_EQ(Cut_Att1_File("r01att1", 8, 2, message), 0) << message;
    EXPECT_EQ(readLines("r01att1"),
              (std::vector<std::string>{" 1.6 1. 0.", "line3", "line4", "line5", longLine, "line7", "line8"}));

    writeFile("l01att1", text);
    // A cut of zero still rewrites the file: ten lines go in and nine come out, because the one
    // beyond kmax is dropped.
    ASSERT_EQ(Cut_Att1_File("l01att1", 8, 0, message), 0) << message;
    EXPECT_EQ(readLines("l01att1").size(), 9u);

    struct Case {
        const char *content; // null: no file
        int code;
        std::string text;
    };
    // The codes separate a file that cannot be opened, a missing head and missing data. Records
    // are counted with the head as the first, so a head and five lines run out at record 7.
    for (const Case &c : {Case{nullptr, 12, "Fatal Error: RveCalw: Cannot open file. \nx01att1: No such file or directory"},
                          Case{"", 14, "Fatal Error: RveCalw: Unexpected end of file found 'x01att1' at : 1 rec"},
                          Case{"h\n1\n2\n3\n4\n5\n", 15,
                               "Fatal Error: RveCalw: Unexpected end of file found 'x01att1' at: 7 rec"}}) {
        // The cases share one file name, so what an earlier case wrote has to go before the next,
        // and the case without content needs the file absent.
        std::remove("x01att1");
        if (c.content)
            writeFile("x01att1", c.content);
        EXPECT_EQ(Cut_Att1_File("x01att1", 8, 2, message), c.code);
        EXPECT_EQ(std::string(message), c.text);
    }
}

TEST(Mod1Rescale, HeadOfATenthOfTheLargestValueOverTheFirstNLines)
{
    ravtest::TempDir dir;
    char message[DRIVER_MESSAGE_SIZE];
    // Only the first 16 characters of the head are replaced; these two further fields have to come
    // through unchanged.
    const std::string tail = "     .100000E+01     .000000E+00";
    const std::vector<std::string> data = {"    .120000E+01   -.340000E+01    3.6000    0.1257   49.9833",
                                           "   -.560000E+01    .780000E+00    3.7000    0.1122   55.9981",
                                           "    .900000E+00    .100000E+01    3.8000    0.0987   63.6584",
                                           "    .990000E+02    .100000E+01    3.9000    0.0853   73.6587"};
    std::string text = "     .500000E+00" + tail + "\n";
    for (const std::string &l : data)
        text += l + "\n";
    writeFile("r01mod1", text);
    // n = 3: the fourth line is kept but does not count.
    ASSERT_EQ(Rescale_Mod1_File("r01mod1", 3, message), 0) << message;
    const std::vector<std::string> lines = readLines("r01mod1");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], format("%16.6e", 5.6f / 10.0f) + tail);
    EXPECT_EQ(lines[0].substr(0, 16), "    5.600000e-01");
    for (size_t i = 0; i < data.size(); ++i)
        EXPECT_EQ(lines[i + 1], data[i]);

    struct Case {
        const char *content; // null: no file
        int code;
        std::string text;
    };
    // With n = 3 the short file holds its head and one data line, so the end is met at record 3,
    // the head being record 1.
    for (const Case &c : {Case{nullptr, 22, "Fatal Error: Cannot open file \n'x01mod1': No such file or directory"},
                          Case{"", 23, "Fatal Error: Unexpected end of file found\n x01mod1 at: 1 rec"},
                          Case{"h\n 1. 2. 3. 4. 5.\n", 24, "Fatal Error: Unexpected end of file found\n x01mod1 at 3 rec"}}) {
        std::remove("x01mod1");
        if (c.content)
            writeFile("x01mod1", c.content);
        EXPECT_EQ(Rescale_Mod1_File("x01mod1", 3, message), c.code);
        EXPECT_EQ(std::string(message), c.text);
    }
}

TEST(OldSpectra, ThreeCharactersThenTheSuffix)
{
    ravtest::TempDir dir;
    for (const char *name : {"r01mod1", "l99mod1", "a_bmod1", ".01mod1", "r001mod1", "mod1", "r01mod1x", "r01_obs"})
        writeFile(name, "x\n");
    // The three leading characters need not be a wave letter and two digits, as a_bmod1 shows, but
    // a name that begins with a dot is left alone even when its length fits.
    EXPECT_EQ(Remove_Spectra_Files(dir.path(), "mod1"), 3);
    for (const char *gone : {"r01mod1", "l99mod1", "a_bmod1"})
        EXPECT_FALSE(fileExists(gone)) << gone;
    for (const char *kept : {".01mod1", "r001mod1", "mod1", "r01mod1x", "r01_obs"})
        EXPECT_TRUE(fileExists(kept)) << kept;
}

// ---- phase-velocity correction ------------------------------------------------

struct FileCloser {
    // A unique_ptr does not call its deleter for a null pointer, so fclose is never handed one.
    void operator()(std::FILE *f) const { std::fclose(f); }
};

// Each test starts from two identical mode-1 files and an empty PHVEL directory, and adds the
// velocity tables it needs. The correction rewrites the mode-1 files in place, so a test that
// compares with the old content has to read it first.
class PhaseVelocityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ravtest::makeDirs("PHVEL");
        // Angular frequencies of a 50 s to 200 s grid of 8 points.
        std::string text = "     .500000E+00     .100000E+01     .000000E+00\n";
        for (int i = 0; i < 8; ++i) {
            // Equal steps in frequency give periods of about 50, 56, 63.6, 73.7, 87.5, 107.7, 140
            // and 200 s; the tests below depend on which of these fall under a minimum or inside a
            // table.
            const double w = 6.283185 / 50.0 - i * (6.283185 / 50.0 - 6.283185 / 200.0) / 7.0;
            char line[128];
            std::snprintf(line, sizeof line, "%15.6E%15.6E%10.4f%10.4f%10.4f\n", 0.1 * (i + 1), -0.2 * (i + 1),
                          3.6 + 0.01 * i, w, 2 * 3.14159 / w);
            text += line;
        }
        writeFile("r01mod1", text);
        writeFile("r02mod1", text);
    }

    int correct(std::vector<const char *> names, float minimum)
    {
        StringList entries(MOD_PHVEL_WIDTH);
        for (const char *n : names)
            entries.append(n);
        // The protocol is closed when this function returns, so its buffered text is in the file
        // before a test reads it.
        std::unique_ptr<std::FILE, FileCloser> protocol(std::fopen("protocol.txt", "w"));
        return Phase_Velocity_Correction(protocol.get(), entries, minimum, dir.path() + "/PHVEL", message);
    }

    // The rewritten lines, each checked to be in the six-column form.
    std::vector<std::vector<float>> columns(const char *name)
    {
        std::vector<std::vector<float>> out;
        const std::vector<std::string> lines = readLines(name);
        for (size_t i = 1; i < lines.size(); ++i) {
            // The tests read column 2 as the corrected velocity, 3 as the model's own, 4 as the
            // angular frequency and 5 as the period.
            std::vector<float> v(6);
            EXPECT_EQ(std::sscanf(lines[i].c_str(), "%e%e%e%e%e%e", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]), 6);
            char again[160];
            // Printing the scanned values again must reproduce the line, which fixes widths and
            // digits as well as the values.
            std::snprintf(again, sizeof again, "%13.6e %13.6e %13.6e %13.6e %13.6e %13.6e", v[0], v[1], v[2], v[3],
                          v[4], v[5]);
            EXPECT_EQ(lines[i], again);
            out.push_back(v);
        }
        return out;
    }

    // Constructed before SetUp runs, which creates its files by relative name and so relies on
    // this directory being the working one.
    ravtest::TempDir dir;
    char message[DRIVER_MESSAGE_SIZE] = "";
};

TEST_F(PhaseVelocityTest, TableVelocityAboveTheMinimumPeriodZeroBelow)
{
    // A linear table: the natural spline through it is the same line.
    writeFile("PHVEL/kiev:1.r", "40.0 3.4\n100.0 4.0\n160.0 4.6\n250.0 5.5\n");
    const std::vector<std::string> original = readLines("r01mod1");
    ASSERT_EQ(correct({"r01 KIEV:1", "r02 KIEV:2", "l01 KIEV:1"}, 60.0f), 0) << message;

    EXPECT_EQ(readLines("r01mod1")[0], " 5.000000e-01   1.000000e+00   0.000000e+00");
    const auto r01 = columns("r01mod1");
    const auto r02 = columns("r02mod1");
    ASSERT_EQ(r01.size(), 8u);
    for (size_t i = 0; i < r01.size(); ++i) {
        float re, im, c, w, t;
        std::sscanf(original[i + 1].c_str(), "%e%e%e%e%e", &re, &im, &c, &w, &t);
        // The file keeps w with four decimals, and the period is expected from that rounded value:
        // the last line's 0.0314 gives 200.1 s, not the 200.0 s printed beside it.
        const double period = 6.283185 / w;
        EXPECT_NEAR(r01[i][5], period, 1e-3);
        EXPECT_FLOAT_EQ(r01[i][3], c);
        EXPECT_FLOAT_EQ(r01[i][0], re);
        // The table rises 0.6 over 60 s, so the line is 3.0 + 0.01 T and 73.7 s gives about 3.737.
        // The periods of 50 and 56 s lie under the minimum of 60 s and get zero.
        EXPECT_NEAR(r01[i][2], period <= 60.0 ? 0.0 : 3.0 + 0.01 * (6.283186 / w), 2e-4) << i;
        // No table for orbit 2: its own velocity above the minimum.
        EXPECT_NEAR(r02[i][2], period <= 60.0 ? 0.0 : c, 1e-6) << i;
    }
    // A mode-1 file that is already absent when its entry is reached is passed over: the call
    // above returned 0, and no file is created for it.
    EXPECT_FALSE(fileExists("l01mod1"));

    const std::string protocol = readFile("protocol.txt");
    const std::string phvel = dir.path() + "/PHVEL/";
    EXPECT_EQ(protocol.substr(0, 44 + 31),
              std::string(43, '*') + "\nphvcheck = 0 phvmax =   60.000\n");
    // The table name is the entry's station and orbit in lower case with the wave letter as
    // suffix, and the pairs read from it are listed behind that name.
    EXPECT_NE(protocol.find("r01 KIEV:1\nr01 KIEV:1  rl = r01mod1 ph = " + phvel +
                            "kiev:1.r\n4.000000e+01 3.400000e+00\n1.000000e+02 4.000000e+00\n"
                            "1.600000e+02 4.600000e+00\n2.500000e+02 5.500000e+00\nr02 KIEV:2\n"),
              std::string::npos)
        << protocol;
    EXPECT_NE(protocol.find("l01 KIEV:1\nl01 KIEV:1  rl = l01mod1 ph = " + phvel + "kiev:1.l\n"),
              std::string::npos);
}

TEST_F(PhaseVelocityTest, PeriodsOutsideTheTableKeepTheModelVelocity)
{
    // Table from 80 s to 120 s; a table of one pair gives nothing.
    writeFile("PHVEL/kiev:1.r", "80.0 3.8\n100.0 4.0\n120.0 4.2\n");
    writeFile("PHVEL/kiev:2.r", "80.0 3.8\n");
    ASSERT_EQ(correct({"r01 KIEV:1", "r02 KIEV:2"}, 0.0f), 0) << message;
    const auto r01 = columns("r01mod1");
    const auto r02 = columns("r02mod1");
    int inside = 0;
    for (size_t i = 0; i < r01.size(); ++i) {
        const double q = 6.283186 / r01[i][4];
        if (q >= 80.0 && q <= 120.0) {
            ++inside;
            EXPECT_NEAR(r01[i][2], 3.0 + 0.01 * q, 2e-4);
        } else {
            EXPECT_FLOAT_EQ(r01[i][2], r01[i][3]);
        }
        EXPECT_FLOAT_EQ(r02[i][2], r02[i][3]);
    }
    // Only 87.5 and 107.7 s lie between 80 and 120 s. The count shows that the table branch was
    // really taken.
    EXPECT_EQ(inside, 2);
    const std::string protocol = readFile("protocol.txt");
    EXPECT_NE(protocol.find("model velocity"), std::string::npos);
}

TEST_F(PhaseVelocityTest, TableOfMoreThanAHundredPairsIsRefused)
{
    std::string table;
    // The periods run from 40.0 in steps of 2 to 240.0 for pair 101, so cutting the text at its
    // last 240.0 leaves exactly 100 pairs.
    for (int i = 0; i < 101; ++i)
        table += format("%.1f", 40.0 + 2.0 * i) + " 4.0\n";
    writeFile("PHVEL/kiev:1.r", table);
    const std::string before = readFile("r01mod1");
    EXPECT_EQ(correct({"r01 KIEV:1"}, 0.0f), 34);
    EXPECT_EQ(std::string(message),
              "Fatal Error: Phase velocity table '" + dir.path() + "/PHVEL/kiev:1.r' holds more than 100 pairs");
    // The refusal has to come before the mode-1 file is rewritten, so its content must be the same
    // as before the call.
    EXPECT_EQ(readFile("r01mod1"), before);

    // One pair fewer is taken.
    writeFile("PHVEL/kiev:1.r", table.substr(0, table.rfind("240.0")));
    ASSERT_EQ(correct({"r01 KIEV:1"}, 0.0f), 0) << message;
    for (const auto &v : columns("r01mod1"))
        EXPECT_NEAR(v[2], 4.0f, 1e-4f);
}

// A station's table that is a FIFO, a link to /dev/zero or a link to a
// FIFO is refused at once with what it is (a missing table is passed over);
// the mode-1 file stays as it was.  The corrections run as the ordinary user
// in children that are ended after a few seconds.
TEST_F(PhaseVelocityTest, TableThatIsNoRegularFileIsRefused)
{
    // The child creates protocol.txt here, so the user it runs as needs the directory handed over
    // first.
    ravtest::handToOrdinaryUser(dir.path());
    ravtest::handToOrdinaryUser(dir.file("PHVEL"));
    const std::string before = readFile("r01mod1");
    for (ravtest::NotRegular kind : ravtest::kNotRegularFiles) {
        SCOPED_TRACE(ravtest::notRegularName(kind));
        const std::string table = dir.file("PHVEL/kiev:1.r");
        // The kinds take turns under one path, so both names are cleared of what the round before
        // left.
        std::remove(table.c_str());
        std::remove((table + ".fifo").c_str());
        ravtest::makeNotRegular(kind, table);
        const ravtest::ChildRun run = ravtest::runInChild(
            [&](std::string &report) {
                const int rc = correct({"r01 KIEV:1"}, 0.0f);
                // The child fills its own copy of message, so the return code and the text have to
                // travel back through report.
                report = std::to_string(rc) + " " + message;
                return 0;
            },
            5, true);
        EXPECT_EQ(run.status, 0) << "the correction did not return";
        // The five-second limit only ends a child that hangs; staying under one second shows that
        // the refusal did not wait for data.
        EXPECT_LT(run.seconds, 1.0);
        EXPECT_EQ(run.report, "35 Fatal Error: Cannot open file \n'" + table + "': not a regular file");
        EXPECT_EQ(readFile("r01mod1"), before);
    }
}

TEST_F(PhaseVelocityTest, ModFileGoneBeforeTheSecondReadStopsWith32)
{
    // r01 is corrected; r02 vanishes between its two reads.
    writeFile("PHVEL/kiev:1.r", "40.0 3.4\n250.0 5.5\n");
    const std::string r01Before = readFile("r01mod1");
    Phase_Velocity_Between_Reads = [](const char *name) {
        if (std::string(name) == "r02mod1")
            std::remove(name);
    };
    const int rc = correct({"r01 KIEV:1", "r02 KIEV:2", "r03 KIEV:3"}, 0.0f);
    // The hook is global and outlives this test, so it is cleared straight after the call.
    Phase_Velocity_Between_Reads = nullptr;
    EXPECT_EQ(rc, 32);
    EXPECT_EQ(std::string(message),
              "Fatal Error: Cannot open file \n'r02mod1': No such file or directory");
    // Entries are handled in order and nothing is rolled back: r01 keeps its finished correction
    // when r02 stops the run.
    EXPECT_NE(readFile("r01mod1"), r01Before);
    EXPECT_EQ(columns("r01mod1").size(), 8u);
    EXPECT_FALSE(fileExists("r02mod1"));
}

TEST_F(PhaseVelocityTest, ModFileThatCannotBeRecreated)
{
    std::remove("r01mod1");
    // On Linux a directory can be opened for reading but not for writing, so the failure comes at
    // the rewriting, with 33. The entry inside also keeps a plain remove from clearing the name.
    ravtest::makeDirs("r01mod1/inside");
    EXPECT_EQ(correct({"r01 KIEV:1"}, 0.0f), 33);
    EXPECT_EQ(std::string(message),
              "Fatal Error: Cannot open file \n'r01mod1': Is a directory");
}

} // namespace
