// grisp's data reader: spectrum files, the run protocol's header items,
// pairing, labels and their order, extremes and the warnings.
#include "DataInfo.h"
#include "GrispTestApp.h"
#include "GrispTexts.h"
#include "ScriptedViewerUi.h"
#include "SpectraDirectory.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

QString q(const std::string &s) { return QString::fromStdString(s); }

// Each test gets its own temporary directory and scripted ui. A reader made by read() reports to
// that ui, so a test can look in ui.calls for the warnings raised while the directory was read.
class Reader : public ::testing::Test {
protected:
    void SetUp() override { grispTestApp(); }

    std::unique_ptr<CDataInfo> read(const std::string &d, const QString &profile = momentTensorProfileName())
    {
        return std::make_unique<CDataInfo>(q(d), profile, ui);
    }

    ravtest::TempDir dir;
    ScriptedViewerUi ui;
};

// The constructor reads line by line and ends the curve at the first line without two
// blank-separated fields. A title of one word, a tab between the numbers or an empty first line
// therefore gives no points, while a third field is ignored.
TEST_F(Reader, SpectrumFileTable)
{
    // The expected values are float literals because the numbers are kept in single precision:
    // 25.1f widened to double is not 25.1, and the comparison below is exact.
    struct Case {
        const char *name, *text;
        std::vector<std::pair<double, double>> points;
    } cases[] = {
        {"one-word title", "Spectrum\n20 .5\n", {}},
        {"tab separated", "20\t.5\n25\t.6\n", {}},
        {"leading empty line", "\n20 .5\n", {}},
        {"three fields", "25.1 3.5e-06 7\n", {{25.1f, 3.5e-06f}}},
        {"blank line ends", "20 .5\n\n30 .6\n", {{20, 0.5f}}},
        {"libf2c forms", "  25.1327419  .5\n  31.4159279  99.\n  41.8879013  3.49999992E-06\n",
         {{25.1327419f, 0.5f}, {31.4159279f, 99.f}, {41.8879013f, 3.49999992E-06f}}},
        {"no number is 0", "x y\n", {{0, 0}}},
        // Values that read as "nan" or "inf", or overflow single precision,
        // are left out of the curve; the lines after them are still read.
        {"nan amplitude", "20 .5\n25 nan\n30 .7\n", {{20, 0.5f}, {30, 0.7f}}},
        {"inf period", "20 .5\ninf .6\n30 .7\n", {{20, 0.5f}, {30, 0.7f}}},
        {"signed and capital forms", "-inf .1\n20 -INF\n25 NaN\n30 +Inf\n35 .9\n", {{35, 0.9f}}},
        {"beyond single precision", "20 1e39\n25 .5\n", {{25, 0.5f}}},
        {"only nan", "nan nan\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One file name serves all cases; each case overwrites the text of the one before.
        ravtest::writeFile(dir.file("spec"), c.text);
        CDoubleData d(q(dir.file("spec")), ui);
        // Fatal on a mismatch, since the loops index both the curve and c.points up to d.count.
        ASSERT_EQ(d.count, int(c.points.size()));
        EXPECT_EQ(d.fileName, q(dir.file("spec")));
        for (int i = 0; i < d.count; ++i) {
            EXPECT_EQ(d.periods[i], c.points[i].first);
            EXPECT_EQ(d.amplitudes[i], c.points[i].second);
        }
        // The extremes are those of the points kept.
        for (int i = 0; i < d.count; ++i) {
            EXPECT_LE(d.minPeriod, c.points[i].first);
            EXPECT_GE(d.maxPeriod, c.points[i].first);
            EXPECT_LE(d.minAmplitude, c.points[i].second);
            EXPECT_GE(d.maxAmplitude, c.points[i].second);
        }
        // The bounds above would also hold with an infinite maximum. In the case "inf period" the
        // points kept are 20 and 30, so maxPeriod has to be finite.
        if (d.count > 0) {
            EXPECT_TRUE(std::isfinite(d.minPeriod) && std::isfinite(d.maxPeriod));
            EXPECT_TRUE(std::isfinite(d.minAmplitude) && std::isfinite(d.maxAmplitude));
        }
        // Without points the extremes keep the start values of a min/max search, so merging an
        // empty file into a larger range changes nothing.
        if (d.count == 0) {
            EXPECT_EQ(d.minPeriod, DBL_MAX);
            EXPECT_EQ(d.maxPeriod, -DBL_MAX);
            EXPECT_EQ(d.minAmplitude, DBL_MAX);
            EXPECT_EQ(d.maxAmplitude, -DBL_MAX);
        }
    }
    // Values left out and curves that end early are not reported to the user.
    EXPECT_TRUE(ui.calls.empty());
}

// The lines are not in order of period, so the smallest one, 20, is in the middle, and the
// amplitude -1 shows that negative values count as well.
TEST_F(Reader, SpectrumFileExtremes)
{
    ravtest::writeFile(dir.file("spec"), "40 3\n20 -1\n30 7\n");
    CDoubleData d(q(dir.file("spec")), ui);
    EXPECT_EQ(d.minPeriod, 20);
    EXPECT_EQ(d.maxPeriod, 40);
    EXPECT_EQ(d.minAmplitude, -1);
    EXPECT_EQ(d.maxAmplitude, 7);
}

// (label, azimuth, pathAzimuth, station, points per file) of every data
// set, one line each.
std::string describe(const CDataInfo &info)
{
    std::string out;
    for (const CDataSet *s : info.dataSets) {
        QString counts;
        for (const CDoubleData *f : s->files)
            counts += (counts.isEmpty() ? "" : " ") + QString::number(f->count);
        // This form of arg() substitutes all texts in one pass, so a percent sign in a label or
        // station cannot be taken for a place marker.
        out += QString("%1 | %2 | %3 | %4 | %5\n").arg(s->label, s->azimuth, s->pathAzimuth, s->station, counts)
                   .toStdString();
    }
    return out;
}

// Station ABC:2 has the even orbit 2, so its path azimuth is 200 + 180 - 360 = 20, and the label
// shows that value instead of the azimuth.
TEST_F(Reader, Fixture)
{
    const auto info = read(ravtest::dataPath("viewers/kelvo_2st"));
    const std::string got = describe(*info);
    // Printed so that the whole listing is in the test output when the comparison fails.
    std::fputs(got.c_str(), stdout);
    EXPECT_EQ(got, ravtest::readFile(ravtest::dataPath("viewers/kelvo_2st/expected-datasets.txt")));
    ASSERT_EQ(info->dataSets.size(), 2u);
    const CDataSet &love = *info->dataSets[0];
    EXPECT_EQ(love.label, "l 20.00ABC:2");
    EXPECT_EQ(love.azimuth, "200.00");
    EXPECT_EQ(love.pathAzimuth, "20.00");
    EXPECT_EQ(love.station, "ABC:2");
    ASSERT_EQ(love.files.size(), 2u);
    EXPECT_TRUE(love.files[0]->fileName.endsWith("/l01_obs"));
    EXPECT_TRUE(love.files[1]->fileName.endsWith("/l01_cal"));
    // The amplitudes are doubles that were read in single precision, so the expected number is the
    // float nearest to 0.8.
    EXPECT_EQ(love.files[0]->amplitudes[1], .800000012f);
    EXPECT_TRUE(ui.calls.empty());
}

// Calls GetHeaderItems directly. An odd orbit keeps the azimuth as path azimuth; an even one turns
// it by 180 degrees, 200 to 20. The result 360 is not folded to 0, and a station without an orbit
// counts as even. A block lacking an item or its closing line end leaves all three texts empty.
TEST_F(Reader, HeaderLookupTable)
{
    struct Case {
        const char *name;
        std::string protocol;
        const char *key, *azimuth, *pathAzimuth, *station;
    } cases[] = {
        {"odd orbit", protocolHeader() + protocolBlock(0, "l01att1", "ABC:1", "2.000000e+02"), "l01", "200.00",
         "200.00", "ABC:1"},
        {"even orbit", protocolHeader() + protocolBlock(0, "l01att1", "ABC:2", "2.000000e+02"), "l01", "200.00",
         "20.00", "ABC:2"},
        {"180 gives 360", protocolHeader() + protocolBlock(0, "l01att1", "ABC:2", "1.800000e+02"), "l01", "180.00",
         "360.00", "ABC:2"},
        {"no orbit is orbit 0", protocolHeader() + protocolBlock(0, "l01att1", "ABC", "2.000000e+02"), "l01",
         "200.00", "20.00", "ABC"},
        {"small azimuth", protocolHeader() + protocolBlock(0, "l01att1", "ABC:3", "4.530000e+01"), "l01", "45.30",
         "45.30", "ABC:3"},
        {"second block", protocolHeader() + protocolBlock(0, "l01att1", "AAA:1", "1.0e+01") +
                             protocolBlock(1, "r02att1", "BBB:1", "3.0e+01"),
         "r02", "30.00", "30.00", "BBB:1"},
        // Blocks without their items give no texts at all.
        {"key missing", protocolHeader() + protocolBlock(0, "l01att1", "ABC:1", "2.0e+02"), "l09", "", "", ""},
        {"no Aztost", protocolHeader() + "\n0 Name: l01att1  Model_Name = m Station_Name = ABC:1 Seis_Name = x\n",
         "l01", "", "", ""},
        {"no line end after Aztost", protocolHeader() + "\n0 Name: l01att1 Station_Name = ABC:1 Seis_Name Aztost = 5",
         "l01", "", "", ""},
    };
    // An empty directory is enough, because the lookup works on the text passed in.
    ravtest::makeDirs(dir.file("empty"));
    const auto info = read(dir.file("empty"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs start as junk to show that a failed lookup clears them rather than leaving
        // them alone.
        QString text = q(c.protocol), azimuth = "junk", pathAzimuth = "junk", station = "junk";
        info->GetHeaderItems(c.key, text, azimuth, pathAzimuth, station);
        EXPECT_EQ(azimuth, c.azimuth);
        EXPECT_EQ(pathAzimuth, c.pathAzimuth);
        EXPECT_EQ(station, c.station);
        // The protocol text goes in as a modifiable QString and has to come back unchanged.
        EXPECT_EQ(text, q(c.protocol));
    }
}

// The names of each kind are joined by position, not by number: l02_obs meets l03_cal. The header
// items are looked up under the synthetic file's stem, l03, so the set shows station CCC:1 and not
// BBB:1.
TEST_F(Reader, PairsByPositionAndKeysOnTheSyntheticName)
{
    const std::string d = dir.file("kelvo");
    for (const char *n : {"l01_obs", "l02_obs", "l01_cal", "l03_cal"})
        ravtest::writeFile(d + "/" + n, "20 1\n");
    ravtest::writeFile(d + "/protocol.txt", protocolHeader() + protocolBlock(0, "l01att1", "AAA:1", "1.0e+01") +
                                                protocolBlock(1, "l02att1", "BBB:1", "2.0e+01") +
                                                protocolBlock(2, "l03att1", "CCC:1", "3.0e+01"));
    const auto info = read(d);
    ASSERT_EQ(info->dataSets.size(), 2u);
    const CDataSet &second = *info->dataSets[1];
    EXPECT_TRUE(second.files[0]->fileName.endsWith("/l02_obs"));
    EXPECT_TRUE(second.files[1]->fileName.endsWith("/l03_cal"));
    EXPECT_EQ(second.station, "CCC:1");
    EXPECT_EQ(second.label, "l 30.00CCC:1");
}

// Three observed and two synthetic files make two sets; l03_obs has no partner at its position and
// is dropped.
TEST_F(Reader, SurplusNamesAreIgnored)
{
    const std::string d = dir.file("kelvo");
    for (const char *n : {"l01_obs", "l02_obs", "l03_obs", "l01_cal", "l02_cal"})
        ravtest::writeFile(d + "/" + n, "20 1\n");
    const auto info = read(d);
    EXPECT_EQ(info->dataSets.size(), 2u);
}

// With no header items a label is the file name up to the underscore, in the case the file has.
TEST_F(Reader, WithoutProtocolTheLabelsAreStemsInObservedOrder)
{
    const std::string d = dir.file("kelvo");
    for (const char *n : {"r01_obs", "r01_cal", "l01_obs", "l01_cal", "L02_OBS", "L02_CAL"})
        ravtest::writeFile(d + "/" + n, "20 1\n");
    const auto info = read(d);
    QStringList labels;
    for (const CDataSet *s : info->dataSets) {
        labels << s->label;
        EXPECT_TRUE(s->azimuth.isEmpty() && s->pathAzimuth.isEmpty() && s->station.isEmpty());
    }
    // QString order of the observed names: upper case first.
    EXPECT_EQ(labels.join(','), "L02,l01,r01");
    EXPECT_TRUE(info->dataSets[0]->files[0]->fileName.endsWith("/L02_OBS"));
    EXPECT_EQ(info->dataSets[0]->files[0]->count, 1);
}

// The label and header texts are formatted with QString::asprintf; it
// must print exactly as the C library does.
TEST(NumberFormat, AsprintfMatchesC)
{
    // -0.004 rounds to a zero that keeps its sign, and 179.995 lies next to a rounding tie at two
    // decimals; both are places where two formatters could differ.
    for (double v : {0.0, 5.0, 45.3, 123.45, 179.995, 359.999, -0.004, 200.0, 1e-6}) {
        for (const char *f : {"%7.2f", "% 4.0f", "%le"}) {
            char c[64];
            std::snprintf(c, sizeof c, f, v);
            EXPECT_EQ(QString::asprintf(f, v).toStdString(), c) << f << " " << v;
        }
    }
}

// Labels are sorted as text, so the path azimuth is padded to six characters: a blank sorts before
// a digit, which puts 5.00 before 45.30 before 123.45. Unpadded, 123.45 would come first.
TEST_F(Reader, LabelsAlignAndSortByPathAzimuth)
{
    EXPECT_EQ(dataSetLabel("/k/l01_obs", "", "5.00", "X:1"), "l  5.00X:1");
    EXPECT_EQ(dataSetLabel("/k/l01_obs", "", "45.30", "X:1"), "l 45.30X:1");
    EXPECT_EQ(dataSetLabel("/k/l01_obs", "", "123.45", "X:1"), "l123.45X:1");
    EXPECT_EQ(dataSetLabel("/k/l01_obs", "", "", ""), "l01");
    // Here the azimuth is padded with one more blank for each digit below three, on top of its
    // fixed width. 45 has three blanks in front and 135 has one, so 45 sorts first.
    EXPECT_EQ(dataSetLabel("/k/l07_m1oa_t.135", "135", "", ""), "l   az: 135");
    EXPECT_EQ(dataSetLabel("/k/l07_m1oa_t.45", "45", "", ""), "l   az:   45");
    // An empty path gives an empty label, as there is no wave letter to take.
    EXPECT_EQ(dataSetLabel("", "", "", ""), "");

    // Through the reader: three Love stations, azimuths 123.45, 5, 45.3.
    const std::string d = dir.file("kelvo");
    std::string protocol = protocolHeader();
    // These azimuths are not in ascending order, so the sorted labels must come from l02, l03 and
    // l01 in turn and not in the order of the file names.
    const char *az[] = {"1.234500e+02", "5.000000e+00", "4.530000e+01"};
    for (int i = 0; i < 3; ++i) {
        const std::string n = "l0" + std::to_string(i + 1);
        ravtest::writeFile(d + "/" + n + "_obs", "20 1\n");
        ravtest::writeFile(d + "/" + n + "_cal", "20 1\n");
        protocol += protocolBlock(i, n + "att1", "S:1", az[i]);
    }
    ravtest::writeFile(d + "/protocol.txt", protocol);
    const auto info = read(d);
    QStringList labels;
    for (const CDataSet *s : info->dataSets)
        labels << s->label;
    EXPECT_EQ(labels.join(','), "l  5.00S:1,l 45.30S:1,l123.45S:1");
}

// Upper-case file names still put every Love data set before the Rayleigh
// ones.
TEST_F(Reader, LoveBeforeRayleighWhateverTheCase)
{
    const std::string d = dir.file("kelvo");
    for (const char *n : {"R01_OBS", "R01_CAL", "l02_obs", "l02_cal"})
        ravtest::writeFile(d + "/" + n, "20 1\n");
    // R sorts before l as text, and 10.00 before 20.00, so both the names and the azimuths would
    // put the Rayleigh set first. Its label keeps the letter in the file's case.
    ravtest::writeFile(d + "/protocol.txt", protocolHeader() + protocolBlock(0, "R01att1", "A:1", "1.0e+01") +
                                                protocolBlock(1, "l02att1", "B:1", "2.0e+01"));
    const auto info = read(d);
    ASSERT_EQ(info->dataSets.size(), 2u);
    EXPECT_EQ(info->dataSets[0]->label, "l 20.00B:1");
    EXPECT_EQ(info->dataSets[1]->label, "R 10.00A:1");
}

// This profile takes three files for a set and needs no protocol for the azimuth, which is the
// suffix of the file name: 135 from l07_m1oa_t.135.
TEST_F(Reader, SecondMomentWithoutProtocol)
{
    const std::string d = dir.file("second");
    for (const char *n : {"l07_m1oa_t.135", "l07_inca_t.135", "l07_fica_t.135", "l03_m1oa_t.5", "l03_inca_t.5",
                          "l03_fica_t.5"})
        ravtest::writeFile(d + "/" + n, "20 1\n");
    const auto info = read(d, secondMomentProfileName());
    ASSERT_EQ(info->dataSets.size(), 2u);
    // Sorted even without a protocol.
    // "% 4.0f" gives "   5", the alignment two more blanks.
    EXPECT_EQ(info->dataSets[0]->label, "l   az:     5");
    EXPECT_EQ(info->dataSets[1]->label, "l   az: 135");
    EXPECT_EQ(info->dataSets[1]->azimuth, "135");
    ASSERT_EQ(info->dataSets[1]->files.size(), 3u);
    // The files of a set stand in the order m1oa, inca, fica, which is not their alphabetical
    // order.
    EXPECT_TRUE(info->dataSets[1]->files[0]->fileName.endsWith("/l07_m1oa_t.135"));
    EXPECT_TRUE(info->dataSets[1]->files[1]->fileName.endsWith("/l07_inca_t.135"));
    EXPECT_TRUE(info->dataSets[1]->files[2]->fileName.endsWith("/l07_fica_t.135"));
}

// An unknown profile name matches no files, even in a directory that gives two sets under the
// moment tensor profile.
TEST_F(Reader, OtherProfileReadsNothing)
{
    const auto info = read(ravtest::dataPath("viewers/kelvo_2st"), "something else");
    EXPECT_TRUE(info->dataSets.empty());
}

TEST_F(Reader, RayleighOnlyExtremes)
{
    const std::string d = dir.file("kelvo");
    SpectraDirectoryOptions o;
    o.love = 0;
    o.rayleigh = 2;
    writeSpectraDirectory(d, o);
    auto info = read(d);
    ASSERT_EQ(info->dataSets.size(), 2u);
    info->GetMinMaxValues();
    // The expected extremes are gathered here from the points themselves, independently of the
    // reader's own search.
    double lo = DBL_MAX, hi = -DBL_MAX, alo = DBL_MAX, ahi = -DBL_MAX;
    for (const CDataSet *s : info->dataSets)
        for (const CDoubleData *f : s->files)
            for (int i = 0; i < f->count; ++i) {
                lo = std::min(lo, f->periods[i]);
                hi = std::max(hi, f->periods[i]);
                alo = std::min(alo, f->amplitudes[i]);
                ahi = std::max(ahi, f->amplitudes[i]);
            }
    EXPECT_EQ(info->rayleighMinPeriod, lo);
    EXPECT_EQ(info->rayleighMaxPeriod, hi);
    EXPECT_EQ(info->rayleighMinAmplitude, alo);
    EXPECT_EQ(info->rayleighMaxAmplitude, ahi);
    EXPECT_EQ(info->minPeriod, lo);
    EXPECT_EQ(info->maxPeriod, hi);
    EXPECT_EQ(info->minAmplitude, alo);
    EXPECT_EQ(info->maxAmplitude, ahi);
    // No Love file was read, so the Love extremes stay at their start values, and these must not
    // reach the overall ones checked above.
    EXPECT_EQ(info->loveMinPeriod, DBL_MAX);
    EXPECT_EQ(info->loveMaxPeriod, -DBL_MAX);
    EXPECT_EQ(info->loveMinAmplitude, DBL_MAX);
    EXPECT_EQ(info->loveMaxAmplitude, -DBL_MAX);
}

// Each group's range spans both its files, and the overall range takes its ends from different
// groups: period 20 from l01_obs, period 50 and amplitude 9 from r01_cal, amplitude 0.5 from
// r01_obs.
TEST_F(Reader, MixedExtremesSplitByWave)
{
    const std::string d = dir.file("kelvo");
    ravtest::writeFile(d + "/l01_obs", "20 1\n30 5\n");
    ravtest::writeFile(d + "/l01_cal", "25 2\n");
    ravtest::writeFile(d + "/r01_obs", "40 0.5\n");
    ravtest::writeFile(d + "/r01_cal", "50 9\n");
    auto info = read(d);
    info->GetMinMaxValues();
    EXPECT_EQ(info->loveMinPeriod, 20);
    EXPECT_EQ(info->loveMaxPeriod, 30);
    EXPECT_EQ(info->loveMaxAmplitude, 5);
    EXPECT_EQ(info->rayleighMinPeriod, 40);
    EXPECT_EQ(info->rayleighMaxAmplitude, 9);
    EXPECT_EQ(info->minPeriod, 20);
    EXPECT_EQ(info->maxPeriod, 50);
    EXPECT_EQ(info->minAmplitude, 0.5);
    EXPECT_EQ(info->maxAmplitude, 9);
}

TEST_F(Reader, UnreadableSpectrumFileWarnsAndKeepsTheDataSet)
{
    const std::string d = dir.file("kelvo");
    // A directory with a spectrum's name is listed like a file but cannot be read as one. The set
    // is kept with zero points and a null array for that file, so code that walks the periods has
    // to go by count.
    ravtest::makeDirs(d + "/l01_obs");
    ravtest::writeFile(d + "/l01_cal", "20 1\n");
    const auto info = read(d);
    ASSERT_EQ(info->dataSets.size(), 1u);
    EXPECT_EQ(info->dataSets[0]->files[0]->count, 0);
    EXPECT_EQ(info->dataSets[0]->files[0]->periods, nullptr);
    EXPECT_EQ(info->dataSets[0]->files[1]->count, 1);
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].icon, QMessageBox::Warning);
    EXPECT_EQ(ui.calls[0].title, "Comparison of synthetic & observed SW Spectra");
    EXPECT_EQ(ui.calls[0].text, "Cannot read file " + q(d) + "/l01_obs:\nfile to open is a directory.");
    EXPECT_EQ(ui.calls[0].button, QMessageBox::Ok);
    EXPECT_FALSE(ui.calls[0].hasParent);
}

// A name that merely begins with protocol.txt makes the reader expect a protocol, and opening
// protocol.txt itself then fails. It warns once and goes on, with the labels it would build
// without a protocol.
TEST_F(Reader, ProtocolNameWithoutProtocolFileWarns)
{
    struct Case {
        QString profile;
        std::vector<const char *> files;
        const char *text;
        const char *firstLabel;
    } cases[] = {
        {momentTensorProfileName(), {"l01_obs", "l01_cal"}, "Get data for plot::> Can't open flle for reading\nprotocol.txt'",
         "l01"},
        {secondMomentProfileName(), {"l07_m1oa_t.135", "l07_inca_t.135", "l07_fica_t.135"},
         "Get data for plot::> Can't open flle for reading.\nprotocol.txt'", "l   az: 135"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // A new directory for each profile, so that the files of one case are not found by the
        // next.
        const std::string d = dir.file("k" + std::to_string(n++));
        for (const char *f : c.files)
            ravtest::writeFile(d + "/" + f, "20 1\n");
        ravtest::writeFile(d + "/protocol.txt.old", "old");
        // The ui outlives the cases, so the warning of the previous case has to go before the new
        // ones are counted.
        ui.calls.clear();
        const auto info = read(d, c.profile);
        ASSERT_EQ(ui.calls.size(), 1u);
        EXPECT_EQ(ui.calls[0].icon, QMessageBox::Warning);
        EXPECT_EQ(ui.calls[0].text, c.text);
        ASSERT_EQ(info->dataSets.size(), 1u);
        EXPECT_EQ(info->dataSets[0]->label, c.firstLabel);
    }
}

} // namespace
