// The single-orbit spectra preparation's pieces: the pair walk and its
// refusals, the recorder lines, qjwq.inp for one pair and torvix.inp.
#include <ravlin-single/spectra.h>

#include <ravlin-single/numerics.h>
#include <ravlin/Drivers.h>
#include <ravlin/Models.h>
#include <ravlin/StringList.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Appends the entries in the order given. The order matters to the callers, because
// Plan_Single_Pairs reports a record's Position as its place in the description list.
StringList list(int width, const std::vector<std::string> &entries)
{
    StringList l{width};
    for (const std::string &e : entries)
        l.append(e.c_str());
    return l;
}

// The default points and periods repeat the band that most tests pass to Build_Single_Lines (10
// frequencies, 50 to 240 s). Passing 0 points makes a record without frequencies, whose band is
// written as zeros.
SingleRecord record(const char *name, char wave, int component, float distance, float azimuth, long points = 10,
                    float tmin = 50.0f, float tmax = 240.0f)
{
    SingleRecord r;
    r.Name = name;
    r.Wave = wave;
    r.Component = component;
    r.Distance = distance;
    r.Azimuth = azimuth;
    r.Points = points;
    r.Minimum_Period = tmin;
    r.Maximum_Period = tmax;
    return r;
}

// Keeps the records in the order given, which counts: the recorder line takes its distance and
// azimuth from the last one. Own_Model is not set here.
SinglePair pair(const char *model, const char *station, std::vector<SingleRecord> records)
{
    SinglePair p;
    p.Model = model;
    p.Station = station;
    p.Records = std::move(records);
    return p;
}

// "%6.4f" or "%7.5f" without the leading character, as computed here.
std::string shortField(const char *format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    // Dropping the first character removes the "0" before the point, so 0.12566 becomes ".12566".
    // This holds only for values from 0 up to, but not including, 1: 1.0472 would become ".0472"
    // and lose a real digit.
    return text + 1;
}

// The newline that ends the file adds no entry, while an empty line inside it gives an empty
// string. The size is therefore the number of lines, and indexes count from 0.
std::vector<std::string> fileLines(const std::string &path)
{
    std::istringstream in(ravtest::readFile(path));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

TEST(SingleRecorderLines, HeadStructureRecordersAndBandsOfTwoPairs)
{
    // The first pair has both waves. The second has a Rayleigh record with 0 points, so it keeps
    // its recorder fields but gets a zero band.
    const std::vector<SinglePair> pairs = {
        pair("ARU", "KIV", {record("KIV:LHT", 'l', 2, 13727.7f, -124.95f), record("KIV:LHZ", 'r', 1, 13727.7f, -124.95f)}),
        pair("ARU", "OBN", {record("OBN:LHZ", 'r', 1, 2100.0f, 30.0f, 0)})};
    std::vector<std::string> lines;
    char message[DRIVER_MESSAGE_SIZE] = "";
    ASSERT_EQ(Build_Single_Lines(10, 50.0f, 240.0f, pairs, lines, message), 0) << message;

    const int G = 2;
    ASSERT_EQ(static_cast<int>(lines.size()), 5 * G + 96);
    EXPECT_EQ(lines.back(), "");   // one entry more than filled, empty
    // Ten frequencies span nine steps: wmax = .12566 and wmin = .02618 give dw = .09948 / 9 =
    // .01105. The periods swap roles, the shortest one giving the highest frequency.
    const double wmax = 6.283185 / 50.0, wmin = 6.283185 / 240.0, dw = (wmax - wmin) / 9.0;
    EXPECT_EQ(lines[3], "kstr= 1  kmax= 10  wmax=" + shortField("%7.5f", wmax) + "  dw  =" + shortField("%7.5f", dw) +
                            "  maxLmodes= 1  maxRmodes= 1");
    EXPECT_EQ(lines[3], "kstr= 1  kmax= 10  wmax=.12566  dw  =.01105  maxLmodes= 1  maxRmodes= 1");
    // The fixed margin of 0.0003 widens the band at both ends before rounding: .12566 becomes
    // .1260 and .02618 becomes .0259.
    const std::string band = " " + shortField("%6.4f", wmax + 0.0003) + " " + shortField("%6.4f", wmin - 0.0003);
    EXPECT_EQ(band, " .1260 .0259");
    EXPECT_EQ(lines[6], band);
    // This entry carries a newline of its own, so it fills two lines once written. From here on, a
    // line's index in the file is one more than its index in the list.
    EXPECT_EQ(lines[9], band + "\n");   // the empty line after the head

    // The 74 lines of the single-orbit reference structure, verbatim.
    const SingleLayout layout(G);
    // The table has no stored length; the entry "#" ends it. The conversion to std::string makes
    // the loop compare text and not pointers.
    int n = 0;
    while (std::string(Att_Prem_structure[n]) != "#")
        ++n;
    ASSERT_EQ(n, 74);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(lines[layout.Prem + i], Att_Prem_structure[i]) << i;
    EXPECT_EQ(lines[layout.Count], "  2 - krec - number of recorders            ");

    // Recorder lines: distance and azimuth of the run's last record, the
    // fields by wave, nstr 1, no orbit.
    char expected[80];
    // The azimuth goes out in radians: -124.95 degrees is -2.1808. The five integers are Love mode
    // and component, Rayleigh mode and component, and the structure number. The product is formed
    // in float so that it rounds like a float computation.
    std::snprintf(expected, sizeof expected, "%8.1f%8.4f %4d %4d %4d %4d %4d", 13727.7, -124.95f * 6.283185f / 360.0f,
                  1, 2, 1, 1, 1);
    EXPECT_EQ(lines[layout.Recorder(0)], expected);
    // The pair has no Love record, so both Love fields are 0. The Rayleigh fields stay 1 and 1
    // although the record has 0 points, since they follow the presence of the record and not its
    // frequencies.
    EXPECT_EQ(lines[layout.Recorder(1)], "  2100.0  0.5236    0    0    1    1    1");
    EXPECT_EQ(lines[layout.Recorder(1) - 1], lines[layout.Recorder(0) - 1]);   // column header per pair

    // Band lines: Love, then Rayleigh; a record without frequencies 0 and 0.
    const std::string rec = shortField("%6.4f", wmax + 0.0003) + " " + shortField("%6.4f", wmin - 0.0003);
    // The Love band stands on the left and the Rayleigh band on the right. The columns between
    // them are blank and must keep their width.
    EXPECT_EQ(lines[layout.Band(0)], " " + rec + "                         " + rec);
    EXPECT_EQ(lines[layout.Band(1)], " .0000 .0000                         .0000 .0000");
    EXPECT_FALSE(lines[layout.Filled() - 1].empty());
}

// Each case puts one or two records into a single pair and checks only the integer fields. A wave
// without a record must give 0 for both its mode and its component.
TEST(SingleRecorderLines, FieldsFollowTheWaveNotTheListOrder)
{
    struct Case {
        std::vector<SingleRecord> records;
        const char *fields;
    } cases[] = {
        {{record("A:LHT", 'l', 3, 1000, 10), record("A:LHZ", 'r', 1, 1000, 10)}, "    1    3    1    1    1"},
        {{record("A:LHZ", 'r', 1, 1000, 10)}, "    0    0    1    1    1"},
        {{record("A:LHT", 'l', 2, 1000, 10)}, "    1    2    0    0    1"},
        {{record("A:LHR", 'r', 3, 1000, 10)}, "    0    0    1    3    1"},
        // The Rayleigh record sorts first: the Love fields still come from T.
        {{record("A:BHZ", 'r', 1, 1000, 10), record("A:LHT", 'l', 2, 1000, 10)}, "    1    2    1    1    1"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> lines;
        char message[DRIVER_MESSAGE_SIZE] = "";
        ASSERT_EQ(Build_Single_Lines(10, 50.0f, 240.0f, {pair("M", "A", c.records)}, lines, message), 0) << message;
        const std::string &line = lines[SingleLayout(1).Recorder(0)];
        // Skips the distance and the azimuth, 8 characters each, so that just the five integer
        // fields are compared.
        EXPECT_EQ(line.substr(16), c.fields) << c.records.front().Name;
    }
}

TEST(SingleRecorderLines, BandValueAtOrAboveOneIsRefused)
{
    std::vector<std::string> lines;
    char message[DRIVER_MESSAGE_SIZE] = "";
    // 2pi/6 s = 1.047: no "0." field can hold it.
    EXPECT_EQ(Build_Single_Lines(10, 6.0f, 240.0f, {pair("M", "A", {record("A:LHZ", 'r', 1, 1, 1)})}, lines, message),
              5);
    EXPECT_NE(std::string(message).find("cannot be written to qjwq.inp"), std::string::npos) << message;
    // A refusal leaves no lines behind, so a caller cannot go on to write a partly built input.
    EXPECT_TRUE(lines.empty());
}

// The input for one pair still lists every recorder. All of them take the distance and azimuth of
// the active pair, here 2100.0 and 0.5236 of pair 1, and the wave fields of the other pairs become
// 0.
TEST(SingleQjwq, OnePairActiveTheOthersZeroAtItsDistance)
{
    const std::vector<SinglePair> pairs = {pair("ARU", "KIV", {record("KIV:LHZ", 'r', 1, 5000.0f, 90.0f)}),
                                           pair("ARU", "OBN", {record("OBN:LHT", 'l', 2, 2100.0f, 30.0f)})};
    std::vector<std::string> lines;
    char message[DRIVER_MESSAGE_SIZE] = "";
    ASSERT_EQ(Build_Single_Lines(10, 50.0f, 240.0f, pairs, lines, message), 0) << message;
    ravtest::TempDir dir;
    const std::string path = dir.file("qjwq.inp");
    ASSERT_EQ(Write_Single_Qjwq(path.c_str(), lines, static_cast<int>(lines.size()), 1, message), 0) << message;

    const std::vector<std::string> file = fileLines(path);
    // One more than Filled() because the head's band entry spans two lines. The empty entry at the
    // end of the list is not written.
    const SingleLayout layout(2);
    // Every filled line once; the head's band line followed by its empty line.
    ASSERT_EQ(static_cast<int>(file.size()), layout.Filled() + 1);
    EXPECT_EQ(file[10], "");
    // Line i of the file after the head is entry i - 1.
    EXPECT_EQ(file[layout.Recorder(0) + 1], "  2100.0  0.5236    0    0    0    0    1");
    EXPECT_EQ(file[layout.Recorder(1) + 1], "  2100.0  0.5236    1    2    0    0    1");
    EXPECT_EQ(file[layout.Recorder(0) + 2], lines[layout.Recorder(0) + 1]);
    EXPECT_EQ(file.back(), lines[layout.Filled() - 1]);
    // The Q flag of the closing template line.
    const std::string &flag = file[layout.Filled() - 1];
    ASSERT_GE(flag.size(), 35u);
    EXPECT_EQ(flag[34], '1') << flag;

    // The directory does not exist, so opening fails although the lines are valid. The code 22 is
    // returned and also appears in the message, followed by the system's own error text.
    EXPECT_EQ(Write_Single_Qjwq((dir.file("no/such") + "/qjwq.inp").c_str(), lines, static_cast<int>(lines.size()), 0,
                                message),
              22);
    EXPECT_EQ(std::string(message), "Fatal Error: RveCalcw: Cannot open file (r:22) " + dir.file("no/such") +
                                        "/qjwq.inp: No such file or directory");
}

namespace {

// Every model gets the same two layers, so the tests can tell the structures apart by name alone.
// Count must agree with the length of the vectors.
Model layered(const char *name)
{
    Model m;
    m.Name = name;
    m.Count = 2;
    m.Thickness = {30.0f, -1.0f};
    m.P_Velocity = {6.0f, 8.1f};
    m.S_Velocity = {3.5f, 4.5f};
    m.Density = {2.7f, 3.3f};
    m.Depth = {0.0f, 0.0f};
    return m;
}

// The input files of the ten-frequency band 50 to 240 s of the tests, with
// the models and the model-station pairs, written into directory.
CalcFileInput bandInput(const CSet_Models &set, const std::vector<std::string> &modelStation,
                        const std::string &directory)
{
    // Kmax, Tmin and Tmax must match the values given to Build_Single_Lines, since the prepared
    // files draw on both. The tests add the source model or the event depth where they need one.
    CalcFileInput in;
    in.Kmax = 10;
    in.Tmin = 50.0f;
    in.Tmax = 240.0f;
    in.Model_Station = modelStation;
    // Only the address is stored, so the set must outlive the returned input.
    in.Models = &set;
    in.Directory = directory;
    return in;
}

} // namespace

// Structures are numbered by model and not by station: the source is 1, A is 2 for both KIV and
// OBN, and B is 3. Three pairs therefore give kstr= 3.
TEST(SingleTorvix, StationBlockColumnsAndStructureNumbers)
{
    CSet_Models set(3);
    set.Models[0] = layered("000.mod");
    set.Models[1] = layered("A.mod");
    set.Models[2] = layered("B.mod");
    const std::vector<SinglePair> pairs = {
        pair("A", "KIV", {record("KIV:LHT", 'l', 2, 13727.7f, -124.95f)}),
        pair("A", "OBN", {record("OBN:LHZ", 'r', 1, 2100.0f, 30.0f)}),
        pair("B", "PET", {record("PET:LHZ", 'r', 1, 3000.0f, 60.0f)})};
    std::vector<std::string> lines;
    char message[DRIVER_MESSAGE_SIZE] = "";
    ASSERT_EQ(Build_Single_Lines(10, 50.0f, 240.0f, pairs, lines, message), 0) << message;

    ravtest::TempDir dir;
    CalcFileInput in = bandInput(set, {"A       KIV", "A       OBN", "B       PET"}, dir.path());
    in.Source_Model = "000";
    ASSERT_EQ(Prepare_Torvix(in, lines, static_cast<int>(lines.size()), message), 0) << message;
    const std::vector<std::string> file = fileLines(dir.file("torvix.inp"));
    const std::string all = ravtest::readFile(dir.file("torvix.inp"));

    // kstr: the source structure and the structures of A and B.
    EXPECT_NE(all.find("kstr= 3  kmax= 10  wmax=.12566  dw  =.01105"), std::string::npos);
    EXPECT_NE(all.find("\nStation A\n"), std::string::npos);
    EXPECT_NE(all.find("\nStation B\n"), std::string::npos);
    // Finds the column header by its full text; the three stations follow it directly. The bound
    // is asserted before head + 1 to head + 3 are read.
    size_t head = 0;
    while (head < file.size() && file[head] != "   dist      fi   Lmod Lcmp Rmod Rcmp nstr take-off P-sgn")
        ++head;
    ASSERT_LT(head + 3, file.size());
    const std::string &kiv = file[head + 1];
    EXPECT_EQ(kiv, " 13727.7 -2.1808    1    2    0    0    2   0.0000    0.0");
    EXPECT_EQ(kiv.substr(0, 8), " 13727.7");    // 1-8 distance
    EXPECT_EQ(kiv.substr(8, 8), " -2.1808");    // 9-16 azimuth
    EXPECT_EQ(kiv.substr(36, 5), "    2");      // 37-41 structure number
    EXPECT_EQ(kiv.substr(42, 8), "  0.0000");   // 43-50 take-off angle
    EXPECT_EQ(kiv.substr(53, 4), " 0.0");       // 54-57 P sign
    // OBN repeats number 2 because it shares model A with KIV; PET is the first station to use
    // model B.
    EXPECT_EQ(file[head + 2].substr(36, 5), "    2");
    EXPECT_EQ(file[head + 3].substr(36, 5), "    3");
    // The bands after the stations, with their margins.
    EXPECT_NE(all.find(lines[SingleLayout(3).Band(2)] + "\n"), std::string::npos);
    EXPECT_EQ(all.find("norbit"), std::string::npos);

    in.Directory = dir.file("no/such");
    // The optional last argument receives the bare reason with the path in quotes, while message
    // gets the full text with the routine's name.
    std::string fileFailure;
    EXPECT_EQ(Prepare_Torvix(in, lines, static_cast<int>(lines.size()), message, &fileFailure), 5);
    const std::string path = dir.file("no/such") + "/torvix.inp";
    EXPECT_EQ(fileFailure, "cannot open '" + path + "': No such file or directory");
    EXPECT_EQ(std::string(message), "Fatal Error:(Prepare_Torvix) Cannot open file  " + path + ": No such file or directory");
}

// Like the main program, the single-orbit form names the source model and
// the file its structure comes from on the error stream; the main
// program's trace of its own name is left out.
TEST(SingleTorvix, NamesTheSourceModelFileOnTheErrorStream)
{
    // The set holds both 000 and 000@, so the cases show which one is taken: "000" gives 000.mod,
    // "3Smac" gives 000@.mod, and another name such as "SRC" gives the file of that name.
    CSet_Models set(4);
    set.Models[0] = layered("000.mod");
    set.Models[1] = layered("000@.mod");
    set.Models[2] = layered("A.mod");
    set.Models[3] = layered("SRC.mod");
    const std::vector<SinglePair> pairs = {pair("A", "KIV", {record("KIV:LHZ", 'r', 1, 2100.0f, 30.0f)})};
    std::vector<std::string> lines;
    char message[DRIVER_MESSAGE_SIZE] = "";
    ASSERT_EQ(Build_Single_Lines(10, 50.0f, 240.0f, pairs, lines, message), 0) << message;
    const struct {
        const char *source, *file;
    } cases[] = {{"000", "000.mod"}, {"3Smac", "000@.mod"}, {"SRC", "SRC.mod"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        ravtest::TempDir dir;
        CalcFileInput in = bandInput(set, {"A       KIV"}, dir.path());
        in.Source_Model = c.source;
        // The capture starts right before the call and its whole text is compared, so any further
        // output on the error stream fails the test.
        ravtest::StderrCapture err;
        ASSERT_EQ(Prepare_Torvix(in, lines, static_cast<int>(lines.size()), message), 0) << message;
        EXPECT_EQ(err.stop(), std::string("Source Model '") + c.source + "' Model File Name '" + c.file + "'\n");
        EXPECT_NE(ravtest::readFile(dir.file("torvix.inp")).find(std::string("Source region - ") + c.file + "\n"),
                  std::string::npos);
    }
}

TEST(SinglePairs, RunsByWholeStationNamesAndRefusals)
{
    // AKIV ends in KIV, so matching on part of a name would give one station the other's record.
    // KIV's two records are of different waves, which is the most a pair may hold.
    const StringList description = list(48, {"AKIV:LHZ 50.0 10 240.0", "KIV:BHZ 50.0 10 240.0", "KIV:LHT 60.0 8 240.0"});
    std::vector<SinglePair> pairs;
    char message[DRIVER_MESSAGE_SIZE] = "";
    ASSERT_EQ(Plan_Single_Pairs(list(24, {"3Smac   AKIV", "ARU     KIV"}), description, pairs, message), 0) << message;
    ASSERT_EQ(pairs.size(), 2u);
    // For 3Smac the model is named after the station with "@" added, and Own_Model is set.
    EXPECT_EQ(pairs[0].Model, "AKIV@");
    EXPECT_TRUE(pairs[0].Own_Model);
    ASSERT_EQ(pairs[0].Records.size(), 1u);
    ASSERT_EQ(pairs[1].Records.size(), 2u);
    EXPECT_EQ(pairs[1].Records[0].Name, "KIV:BHZ");
    // Position counts from 0 over the whole description list and not within the pair: KIV:LHT is
    // the pair's second record but the third entry, hence 2.
    EXPECT_EQ(pairs[1].Records[1].Position, 2);
    EXPECT_EQ(pairs[1].Records[1].Points, 8);

    // The third case also has two Rayleigh records, BHZ and LHR, yet it expects the message about
    // more than two records, so the number is tested before the waves.
    struct Refusal {
        std::vector<std::string> modelStation, description;
        int code;
        const char *text;
    } refusals[] = {
        {{"ARU     OBN"}, {"KIV:LHZ 50 10 240"}, 3, "Error: Station 'OBN' has no record in the discretization list"},
        {{"ARU     KIV"}, {"KIV:BHZ 50 10 240", "KIV:LHZ 50 10 240"}, 3, "Error: Station 'KIV' has two records of one wave"},
        {{"ARU     KIV"}, {"KIV:BHZ 50 10 240", "KIV:LHR 50 10 240", "KIV:LHT 50 10 240"}, 3,
         "Error: Station 'KIV' has more than two records"},
        {{"????    KIV"}, {"KIV:BHZ 50 10 240"}, 3, "Error: Station 'KIV' has no structural model"},
    };
    for (const Refusal &r : refusals) {
        EXPECT_EQ(Plan_Single_Pairs(list(24, r.modelStation), list(48, r.description), pairs, message), r.code);
        // A search limited to position 0 tests for a prefix, so the message may go on after the
        // expected text.
        EXPECT_EQ(std::string(message).rfind(r.text, 0), 0u) << message;
    }
    std::vector<std::string> many, records;
    // Each station gets its own record, so that the number of pairs is the only ground for
    // refusal.
    for (int i = 0; i < 46; ++i) {
        char s[32];
        std::snprintf(s, sizeof s, "ARU     S%02d", i);
        many.push_back(s);
        std::snprintf(s, sizeof s, "S%02d:LHZ 50 10 240", i);
        records.push_back(s);
    }
    EXPECT_EQ(Plan_Single_Pairs(list(24, many), list(48, records), pairs, message), 2);
    EXPECT_STREQ(message, "Error: 46 model-station pairs; the inversion takes at most 45 stations");
    // Both lists are shortened together, leaving exactly 45 complete pairs, the largest number
    // accepted.
    many.pop_back();
    records.pop_back();
    EXPECT_EQ(Plan_Single_Pairs(list(24, many), list(48, records), pairs, message), 0) << message;
}

TEST(SinglePaldin, BandsWithTheFixedMargins)
{
    CSet_Models set(2);
    set.Models[0] = layered("model.000");
    set.Models[1] = layered("A.mod");
    const std::vector<SinglePair> pairs = {pair("A", "KIV", {record("KIV:LHZ", 'r', 1, 5000.0f, 90.0f)})};
    std::vector<std::string> lines;
    char message[DRIVER_MESSAGE_SIZE] = "";
    ASSERT_EQ(Build_Single_Lines(10, 50.0f, 240.0f, pairs, lines, message), 0) << message;
    ravtest::TempDir dir;
    CalcFileInput in = bandInput(set, {"A       KIV"}, dir.path());
    in.Event_Depth = 30.0f;
    ASSERT_EQ(Prepare_Paldin(in, lines, static_cast<int>(lines.size()), message), 0) << message;
    const std::vector<std::string> file = fileLines(dir.file("paldin.inp"));
    ASSERT_GT(file.size(), 10u);
    EXPECT_EQ(file[0], "\t                        Input data for program PALDIN");
    // Half a step, .01105 / 2 = .0055, would give .1312 .0207 instead.
    EXPECT_EQ(file[6], " .1260 .0259");   // not the half-step margins
    EXPECT_EQ(file[9], " .1260 .0259");
    const std::string all = ravtest::readFile(dir.file("paldin.inp"));
    EXPECT_NE(all.find("z0 = 30.00 - depth of the source\n"), std::string::npos);
    // The source structure is number 1, so model A is 2. The azimuth of 90 degrees is written as
    // 1.5708, and the Love fields are 0 because the only record is LHZ.
    EXPECT_NE(all.find("  5000.0  1.5708    0    0    1    1    2   0.0000    0.0\n"), std::string::npos) << all;
    EXPECT_NE(all.find("\n .0000 .0000                         .1260 .0259\n"), std::string::npos) << all;
}
