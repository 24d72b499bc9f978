// Reading and rotating waveform records.
#include <ravlin/CalcOrbit.h>
#include <ravlin/ProjectState.h>
#include <ravlin/record.h>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const double LDDATE = 1262304000.0 + 3723.4; // 2010-01-01 01:02:03.4
// Degrees to radians, used to build the test motion from its back azimuth.
const double RAD = 0.017453292;

// Writes values as big-endian 4-byte floats after `pad` leading floats.
void writeBigEndian(const std::string &path, const std::vector<float> &values, int pad = 0)
{
    std::ofstream out(path, std::ios::binary);
    auto put = [&out](float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        const unsigned char b[4] = {static_cast<unsigned char>(bits >> 24),
                                    static_cast<unsigned char>(bits >> 16),
                                    static_cast<unsigned char>(bits >> 8),
                                    static_cast<unsigned char>(bits)};
        out.write(reinterpret_cast<const char *>(b), 4);
    };
    for (int i = 0; i < pad; ++i)
        put(-999.0f);
    for (float v : values)
        put(v);
}

// A record table and project record list built in memory.
class Table {
public:
    // Deletes the records and also the samples that Read_Seismogram attached to them, so those
    // buffers must come from new[] and a record must not keep a pointer to a freed one.
    ~Table()
    {
        for (SeiRecord *r : records_) {
            delete[] r->samples;
            delete r;
        }
    }
    Table() = default;
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    // Appends a record with its file in the current directory, unit normalisation and a 1 s step;
    // callers adjust the rest through the returned reference. That reference stays valid when more
    // records are added, because the vector holds pointers.
    SeiRecord &add(const char *sta, const char *orbit, const char *chan, const char *dfile,
                   int nsamp, double lddate = LDDATE)
    {
        auto *r = new SeiRecord();
        std::strcpy(r->sta, sta);
        std::strcpy(r->orbit, orbit);
        std::strcpy(r->chan, chan);
        // The component starts as the last letter of the channel, so "LHN" gives "N". Reading
        // replaces it by z, r or t.
        r->comp[0] = chan[std::strlen(chan) - 1];
        std::strcpy(r->dir, ".");
        std::strcpy(r->dfile, dfile);
        r->nsamp = r->nsample = nsamp;
        r->dt = 1.0f;
        r->norm = 1.0f;
        r->lddate = lddate;
        records_.push_back(r);
        // Growing the vector can move its array, so the table's pointer and count are renewed
        // after each record.
        table_.sei = records_.data();
        table_.nsei = static_cast<int>(records_.size());
        return *r;
    }

    // The project record entry of a name and list time.
    void entry(const std::string &name, double lddate = LDDATE)
    {
        entries_.push_back(name + "      " + ListTimeText(lddate));
    }

    // Reads one record through the list entry at the given position. The pointers to the entries
    // are collected anew each time, because adding an entry may have moved the strings.
    int read(const char *name, int position, int &index, char *message)
    {
        ptrs_.clear();
        for (const std::string &e : entries_)
            ptrs_.push_back(e.c_str());
        source.Table = &table_;
        source.RecordList = ptrs_.data();
        source.RecordCount = static_cast<int>(ptrs_.size());
        return Read_Seismogram(source, index, position, name, message);
    }

    SeiRecord &at(int i) { return *records_[static_cast<size_t>(i)]; }
    SeismogramSource source;

private:
    std::vector<SeiRecord *> records_;
    std::vector<std::string> entries_;
    std::vector<const char *> ptrs_;
    set_sei table_{0, 0, nullptr};
};

std::vector<float> samplesOf(const SeiRecord &r)
{
    return std::vector<float>(r.samples, r.samples + r.nsample);
}

// Divides by the largest absolute value and returns that value too, the same scaling the reader
// applies to rotated traces. For {1, -4, 2} this gives {0.25, -1, 0.5} and 4. At least one value
// must not be zero.
std::vector<float> normalised(const std::vector<double> &v, double &largest)
{
    largest = 0.0;
    for (double x : v)
        largest = std::max(largest, std::fabs(x));
    std::vector<float> out;
    for (double x : v)
        out.push_back(static_cast<float>(x / largest));
    return out;
}

// The tolerance is absolute, which suits traces scaled to at most 1. A difference in length ends
// only this helper; the calling test goes on.
void expectNear(const std::vector<float> &got, const std::vector<float> &want, double tol = 2e-6)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tol) << "sample " << i;
}

// A north/east pair KIEV:orbit:LHN and LHE with hN 0, hE 90, beta 30 and the
// normalisations AN = 2, AE = 0.5, whose ground motion rotates into the
// chosen radial and transverse traces R(j) and T(j) of the common time
// index j.  The east record starts `late` samples after the north one.
struct Pair {
    std::function<double(int)> R = [](int j) { return std::sin(0.3 * j) + 0.5; };
    std::function<double(int)> T = [](int j) { return 2.0 * std::cos(0.2 * j) - 0.3; };
    const double beta = 30.0, AN = 2.0, AE = 0.5;
    const int count = 16;

    // Writes the two files, adds north as record 0 and east as record 1, and makes one list entry.
    // The entry says LHR, and the tests read LHT through it as well.
    void build(Table &t, const char *orbit, int late = 0)
    {
        std::vector<float> n, e;
        const double b = beta * RAD;
        for (int j = 0; j < count; ++j) {
            // This inverts the rotation. With N and E the samples times their normalisations, R =
            // -(N cos b + E sin b) and T = N sin b - E cos b. Putting in these expressions gives
            // back R(j) and T(j), so the expected traces are known exactly.
            n.push_back(static_cast<float>((T(j) * std::sin(b) - R(j) * std::cos(b)) / AN));
            e.push_back(
                static_cast<float>((-T(j + late) * std::cos(b) - R(j + late) * std::sin(b)) / AE));
        }
        writeBigEndian("kiev.lhn.w", n);
        writeBigEndian("kiev.lhe.w", e);
        SeiRecord &N = t.add("KIEV", orbit, "LHN", "kiev.lhn.w", count);
        N.hang = 0.0f;
        N.norm = static_cast<float>(AN);
        N.rel_start = 10.0f;
        N.dt = 0.5f;
        SeiRecord &E = t.add("KIEV", orbit, "LHE", "kiev.lhe.w", count);
        E.hang = 90.0f;
        E.norm = static_cast<float>(AE);
        // Only the east record gets the back azimuth.
        E.back_azimuth = static_cast<float>(beta);
        // Each sample is 0.5 s, so an east record that starts 3 samples late has a start of 11.5 s
        // against 10 s for the north one.
        E.rel_start = 10.0f + 0.5f * late;
        E.dt = 0.5f;
        t.entry(std::string("KIEV:") + orbit + ":LHR");
    }
};

class ReadSeismogramTest : public ::testing::Test {
protected:
    ravtest::TempDir dir;
    // Sets the architecture for each test of the fixture. This one makes the reader swap the bytes
    // of the big-endian files; the byte order test overrides it.
    ravtest::ScopedEnv arch{"ZEL_ARCHITECTURE_", "i686-pc-linux-gnu"};
    char message[CALC_MESSAGE_SIZE] = "";
    int index = -1;
};

TEST_F(ReadSeismogramTest, RotationGivesTheChosenTracesAndNormalisations)
{
    struct Case {
        const char *name;
        const char *orbit;
        float sign;
    };
    // The same files are read for orbits 1 and 2. For orbit 2 both traces come out with the
    // opposite sign, while the normalisation stays positive.
    for (const Case &c : {Case{"KIEV:1:LHR", "1", 1.0f}, Case{"KIEV:1:LHT", "1", 1.0f},
                          Case{"KIEV:2:LHR", "2", -1.0f}, Case{"KIEV:2:LHT", "2", -1.0f}}) {
        SCOPED_TRACE(c.name);
        Table t;
        Pair p;
        p.build(t, c.orbit);
        std::vector<double> R, T;
        for (int j = 0; j < p.count; ++j) {
            R.push_back(p.R(j));
            T.push_back(p.T(j));
        }
        double maxR, maxT;
        std::vector<float> wantR = normalised(R, maxR), wantT = normalised(T, maxT);
        const bool transverse = std::string(c.name).back() == 'T';
        for (float &v : transverse ? wantT : wantR)
            v *= c.sign;

        ASSERT_EQ(t.read(c.name, 0, index, message), 0) << message;
        SeiRecord &N = t.at(0), &E = t.at(1);
        // The rotation overwrites a record's norm, and these two globals keep the values that the
        // north and east records had before it.
        EXPECT_FLOAT_EQ(AMPn, 2.0f);
        EXPECT_FLOAT_EQ(AMPe, 0.5f);
        EXPECT_EQ(std::string(N.comp), "t");
        EXPECT_EQ(std::string(E.comp), "r");
        // The radial direction is the back azimuth turned round, 30 + 180 = 210 degrees, and the
        // transverse is 90 degrees further, 300.
        EXPECT_FLOAT_EQ(E.or_hang, 210.0f);
        EXPECT_FLOAT_EQ(N.or_hang, 300.0f);
        EXPECT_EQ(t.source.Sample_Count, p.count);
        // The transverse trace ends up in the north record, index 0, and the radial in the east
        // record, index 1. The record not asked for has no samples afterwards and has its own
        // normalisation back.
        if (transverse) {
            EXPECT_EQ(index, 0);
            expectNear(samplesOf(N), wantT);
            EXPECT_NEAR(N.norm, maxT, 1e-5);
            EXPECT_EQ(E.samples, nullptr);
            EXPECT_FLOAT_EQ(E.norm, 0.5f);
            EXPECT_FLOAT_EQ(t.source.Relative_Start, 10.0f);
        } else {
            EXPECT_EQ(index, 1);
            expectNear(samplesOf(E), wantR);
            EXPECT_NEAR(E.norm, maxR, 1e-5);
            EXPECT_EQ(N.samples, nullptr);
            EXPECT_FLOAT_EQ(N.norm, 2.0f);
        }
    }
}

TEST_F(ReadSeismogramTest, LaterEastRecordIsAlignedOnItsStart)
{
    Table t;
    Pair p;
    p.build(t, "1", 3);
    std::vector<double> R, T;
    // The radial trace follows the east record's time, so its sample k is common index k + 3. The
    // last three have no north sample and are 0. The transverse trace follows the north record, so
    // there the first three are 0.
    for (int k = 0; k < p.count; ++k)
        R.push_back(k + 3 < p.count ? p.R(k + 3) : 0.0);
    for (int j = 0; j < p.count; ++j)
        T.push_back(j >= 3 ? p.T(j) : 0.0);
    double maxR, maxT;
    const std::vector<float> wantR = normalised(R, maxR), wantT = normalised(T, maxT);

    ASSERT_EQ(t.read("KIEV:1:LHR", 0, index, message), 0) << message;
    expectNear(samplesOf(t.at(1)), wantR);
    EXPECT_FLOAT_EQ(t.source.Relative_Start, 11.5f);
    // After the radial read this norm holds the trace's maximum. Without restoring it, the next
    // rotation would scale the east samples by that maximum and not by 0.5.
    t.at(1).norm = AMPe; // the driver restores the radial record

    ASSERT_EQ(t.read("KIEV:1:LHT", 0, index, message), 0) << message;
    const std::vector<float> got = samplesOf(t.at(0));
    expectNear(got, wantT);
    // Samples without a partner are exactly 0, not merely small.
    EXPECT_EQ(got[0], 0.0f);
    EXPECT_EQ(got[2], 0.0f);
}

TEST_F(ReadSeismogramTest, TransverseAfterRadialRotatesAnewFromTheFiles)
{
    Table t;
    Pair p;
    p.build(t, "1");
    std::vector<double> T;
    for (int j = 0; j < p.count; ++j)
        T.push_back(p.T(j));
    double maxT;
    const std::vector<float> wantT = normalised(T, maxT);

    // The first read leaves the radial trace in the east record. The second has to start again
    // from the files, or it would rotate a trace that is already rotated and normalised.
    ASSERT_EQ(t.read("KIEV:1:LHR", 0, index, message), 0) << message;
    t.at(1).norm = AMPe;
    ASSERT_EQ(t.read("KIEV:1:LHT", 0, index, message), 0) << message;
    EXPECT_EQ(index, 0);
    expectNear(samplesOf(t.at(0)), wantT);
    EXPECT_FLOAT_EQ(AMPn, 2.0f);
    EXPECT_FLOAT_EQ(AMPe, 0.5f);
}

TEST_F(ReadSeismogramTest, ArchitectureDecidesTheByteOrder)
{
    const std::vector<float> values = {1.5f, -2.25f, 1000.0f};
    // The file's bytes taken as they are on this machine.
    std::vector<float> raw(values.size());
    writeBigEndian("kiev.lhz.w", values);
    {
        // Reads the bytes back without any conversion, to have the values that a reader without
        // swapping gets on this machine.
        std::ifstream in("kiev.lhz.w", std::ios::binary);
        in.read(reinterpret_cast<char *>(raw.data()), 4 * static_cast<long>(raw.size()));
    }
    std::uint32_t probe = 1;
    const bool littleEndian = *reinterpret_cast<unsigned char *>(&probe) == 1;
    struct Case {
        const char *arch;
        bool swapped;
    };
    // The variable describes the machine the reader assumes, not the one the test runs on.
    for (const Case &c : {Case{"i686-pc-linux-gnu", true}, Case{"sun4-solaris", false}}) {
        SCOPED_TRACE(c.arch);
        ravtest::ScopedEnv env("ZEL_ARCHITECTURE_", c.arch);
        Table t;
        t.add("KIEV", "1", "LHZ", "kiev.lhz.w", 3);
        t.entry("KIEV:1:LHZ");
        ASSERT_EQ(t.read("KIEV:1:LHZ", 0, index, message), 0) << message;
        const std::vector<float> got = samplesOf(t.at(0));
        // On a little-endian machine the i686 case gives the true values and the sun4 case the
        // unconverted words. Those are compared as bytes, because they need not be ordinary
        // numbers: 1.5 is 3F C0 00 00, which unswapped is a tiny denormal.
        if (c.swapped == littleEndian)
            EXPECT_EQ(got, values);
        else
            EXPECT_EQ(0, std::memcmp(got.data(), raw.data(), 4 * raw.size()));
        EXPECT_EQ(std::string(t.at(0).comp), "z");
    }
    // Without the variable the byte order is unknown, so the read ends with code 16 and does not
    // assume one.
    ravtest::ScopedEnv unset("ZEL_ARCHITECTURE_", "", true);
    Table t;
    t.add("KIEV", "1", "LHZ", "kiev.lhz.w", 3);
    t.entry("KIEV:1:LHZ");
    EXPECT_EQ(t.read("KIEV:1:LHZ", 0, index, message), 16);
    EXPECT_STREQ(message, "Fatal Error:> It is not define env variable 'ZEL_ARCHITECTURE_'");
}

TEST_F(ReadSeismogramTest, VerticalRecordFromItsOffsetScaledByTheVerticalAngle)
{
    const std::vector<float> values = {1.0f, -3.0f, 0.5f};
    writeBigEndian("kiev.lhz.w", values, 4);
    Table t;
    SeiRecord &z = t.add("KIEV", "1", "LHZ", "kiev.lhz.w", 3);
    // 16 bytes are the four leading floats, so reading starts at the first real sample.
    z.foff = 16;
    // The samples are multiplied by the cosine of this angle, here -1. They are not normalised:
    // the largest stays 3.
    z.vang = 180.0f;
    z.rel_start = -7.5f;
    t.entry("KIEV:1:LHZ");
    // The name is given in lower case while the list and the table have upper case.
    ASSERT_EQ(t.read("kiev:1:lhz", 0, index, message), 0) << message;
    EXPECT_EQ(index, 0);
    expectNear(samplesOf(z), {-1.0f, 3.0f, -0.5f});
    EXPECT_EQ(t.source.Sample_Count, 3);
    EXPECT_FLOAT_EQ(t.source.Relative_Start, -7.5f);
}

TEST_F(ReadSeismogramTest, RecordIsFoundByNameAndListTimeOnly)
{
    writeBigEndian("a.w", {1.0f});
    writeBigEndian("b.w", {2.0f});
    Table t;
    t.add("KIEV", "1", "LHZ", "a.w", 1, LDDATE);
    t.add("KIEV", "1", "LHZ", "b.w", 1, LDDATE + 86400.0);
    t.add("OBN", "1", "LHZ", "b.w", 1, LDDATE + 3600.0);
    // Two KIEV records differ only in their time, and the entry has that of the second, so index 1
    // is right and the first match by name would be wrong.
    t.entry("KIEV:1:LHZ", LDDATE + 86400.0);
    t.entry("OBN:1:LHZ", LDDATE); // the table's OBN record has another time
    ASSERT_EQ(t.read("KIEV:1:LHZ", 0, index, message), 0) << message;
    EXPECT_EQ(index, 1);
    // Neither the key alone (the last record) nor a record of another time.
    EXPECT_EQ(t.read("OBN:1:LHZ", 1, index, message), 2);
    EXPECT_STREQ(message, "Error: Not found Sei Record  for OBN:1:LHZ !");
    // The list has two entries, so position 5 lies beyond it and gives the same code as a record
    // that is not found.
    EXPECT_EQ(t.read("KIEV:1:LHZ", 5, index, message), 2);
}

TEST_F(ReadSeismogramTest, PartnerOfNearestListTimeLaterOnTies)
{
    struct Case {
        double first, second; // list times of the two east records
        int expected;         // table index of the partner used
    };
    // The north record has the list time itself. East records 50 s and 5 s later give the nearer
    // one, index 2; 5 s before and 50 s after give index 1; 5 s on either side is a tie and goes
    // to the later, index 2. The radial trace is stored in the partner, so the returned index
    // tells which one was used.
    for (const Case &c : {Case{LDDATE + 50.0, LDDATE + 5.0, 2}, Case{LDDATE - 5.0, LDDATE + 50.0, 1},
                          Case{LDDATE - 5.0, LDDATE + 5.0, 2}}) {
        Table t;
        writeBigEndian("n.w", {1.0f, 0.0f});
        writeBigEndian("e1.w", {0.0f, 1.0f});
        writeBigEndian("e2.w", {0.0f, 1.0f});
        SeiRecord &N = t.add("OBN", "1", "BHN", "n.w", 2);
        t.add("OBN", "1", "BHE", "e1.w", 2, c.first).hang = 90.0f;
        t.add("OBN", "1", "BHE", "e2.w", 2, c.second).hang = 90.0f;
        N.hang = 0.0f;
        t.entry("OBN:1:BHR");
        ASSERT_EQ(t.read("OBN:1:BHR", 0, index, message), 0) << message;
        EXPECT_EQ(index, c.expected);
        EXPECT_EQ(std::string(t.at(c.expected).comp), "r");
    }
    // A north record without an east one cannot be rotated. The message names the trace that was
    // asked for, and no samples stay behind in the north record.
    Table lone;
    writeBigEndian("n.w", {1.0f});
    lone.add("OBN", "1", "BHN", "n.w", 1);
    lone.entry("OBN:1:BHT");
    EXPECT_EQ(lone.read("OBN:1:BHT", 0, index, message), 2);
    EXPECT_STREQ(message, "Error: Not found Sei Record  for OBN:1:BHT !");
    EXPECT_EQ(lone.at(0).samples, nullptr);
}

TEST_F(ReadSeismogramTest, FileFaults)
{
    struct Case {
        const char *name;
        std::function<void(Table &)> setup;
        int code;
        const char *text;
    };
    // Code 5 is a file that cannot be opened, 17 one with too few samples and 18 a trace that is
    // zero throughout and has no maximum to divide by. The offset counts against the length: three
    // floats are 12 bytes, and after 8 of them only one sample is left of the two wanted.
    const std::vector<Case> cases = {
        {"KIEV:1:LHZ",
         [](Table &t) { t.add("KIEV", "1", "LHZ", "missing.w", 4); },
         5, "Fatal Error: Cannot open file  ./missing.w"},
        {"KIEV:1:LHZ",
         [](Table &t) {
             writeBigEndian("short.w", {1.0f, 2.0f, 3.0f});
             t.add("KIEV", "1", "LHZ", "short.w", 5);
         },
         17, "Fatal Error: File ./short.w holds 3 of 5 samples"},
        {"KIEV:1:LHZ",
         [](Table &t) {
             writeBigEndian("short.w", {1.0f, 2.0f, 3.0f});
             t.add("KIEV", "1", "LHZ", "short.w", 2).foff = 8;
         },
         17, "Fatal Error: File ./short.w holds 1 of 2 samples"},
        {"KIEV:1:LHT",
         [](Table &t) {
             writeBigEndian("zero.w", {0.0f, 0.0f});
             writeBigEndian("one.w", {1.0f, 1.0f});
             t.add("KIEV", "1", "LHN", "zero.w", 2);
             t.add("KIEV", "1", "LHE", "zero.w", 2);
         },
         18, "Error: Record KIEV:1:LHN holds only zero samples"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Table t;
        c.setup(t);
        t.entry(c.name);
        EXPECT_EQ(t.read(c.name, 0, index, message), c.code);
        EXPECT_STREQ(message, c.text);
        // After a failure the record has no samples, so a caller cannot take a partly filled
        // buffer for data.
        EXPECT_EQ(t.at(0).samples, nullptr);
    }
}

// The overload for the project state takes the table and the list from it and stores the count and
// the start time there, where the other tests find them in the source.
TEST_F(ReadSeismogramTest, ProjectStateReceivesCountAndStart)
{
    writeBigEndian("kiev.lhz.w", {4.0f, 5.0f});
    RavlinProjectState state;
    state.Database = std::make_unique<CDbeSeis>("w", "r", "o");
    set_sei *sei = state.Database->Sei();
    sei->sei = new SeiRecord *[1];
    sei->sei[0] = new SeiRecord();
    sei->nsei = 1;
    SeiRecord &z = *sei->sei[0];
    std::strcpy(z.sta, "KIEV");
    std::strcpy(z.orbit, "1");
    std::strcpy(z.chan, "LHZ");
    std::strcpy(z.dir, ".");
    std::strcpy(z.dfile, "kiev.lhz.w");
    z.nsamp = z.nsample = 2;
    z.rel_start = 12.25f;
    z.lddate = LDDATE;
    state.RecordInList.append(("KIEV:1:LHZ" + ListTimeText(LDDATE)).c_str());
    ASSERT_EQ(Read_Seismogram(state, index, 0, "KIEV:1:LHZ", message), 0) << message;
    EXPECT_EQ(state.Spectrum_Sample_Count, 2);
    EXPECT_FLOAT_EQ(state.Spectrum_Relative_Start, 12.25f);
}

// A north channel recorded with reversed polarity (its samples negated) and
// loaded with its calib negated enters the rotation as the same ground
// motion as the upright channel: the radial and the transverse trace and
// their normalisations come out bit for bit the same, and as chosen.
TEST_F(ReadSeismogramTest, ReversedNorthWithNegatedCalibRotatesAsTheUprightChannel)
{
    const Pair p;
    const float northCalib = 2.0f, eastCalib = 0.5f; // nm per count
    const double b = p.beta * RAD;
    for (const char *name : {"KIEV:1:LHR", "KIEV:1:LHT"}) {
        SCOPED_TRACE(name);
        const bool transverse = std::string(name).back() == 'T';
        std::vector<float> got[2];
        float norm[2] = {0.0f, 0.0f};
        // The first pass is the upright channel and the second the reversed one; both results are
        // kept and compared after the loop.
        for (int reversed = 0; reversed < 2; ++reversed) {
            const float polarity = reversed ? -1.0f : 1.0f;
            // The calibration is in nanometres per count, hence the 1e-9. It stays positive here
            // because the polarity is applied to the samples below.
            const double AN = northCalib * 1e-9, AE = eastCalib * 1e-9;
            std::vector<float> n, e;
            for (int j = 0; j < p.count; ++j) {
                n.push_back(polarity * static_cast<float>((p.T(j) * std::sin(b) - p.R(j) * std::cos(b)) / AN));
                e.push_back(static_cast<float>((-p.T(j) * std::cos(b) - p.R(j) * std::sin(b)) / AE));
            }
            writeBigEndian("kiev.lhn.w", n);
            writeBigEndian("kiev.lhe.w", e);
            Table t;
            SeiRecord &N = t.add("KIEV", "1", "LHN", "kiev.lhn.w", p.count);
            N.hang = 0.0f;
            // Record_Normalisation has to keep the sign: a negative calib times negated samples is
            // the original motion. If the sign were dropped, the north motion would enter the
            // rotation upside down and change both traces.
            N.norm = Record_Normalisation(polarity * northCalib);
            SeiRecord &E = t.add("KIEV", "1", "LHE", "kiev.lhe.w", p.count);
            E.hang = 90.0f;
            E.norm = Record_Normalisation(eastCalib);
            E.back_azimuth = static_cast<float>(p.beta);
            t.entry(name);
            ASSERT_EQ(t.read(name, 0, index, message), 0) << message;
            ASSERT_EQ(index, transverse ? 0 : 1);
            got[reversed] = samplesOf(t.at(index));
            norm[reversed] = t.at(index).norm;
        }
        // The comparison is exact, since two sign changes leave no rounding difference. The
        // comparison with the chosen traces further down needs a tolerance.
        EXPECT_EQ(got[1], got[0]);
        EXPECT_EQ(norm[1], norm[0]);
        std::vector<double> chosen;
        for (int j = 0; j < p.count; ++j)
            chosen.push_back(transverse ? p.T(j) : p.R(j));
        double largest;
        expectNear(got[1], normalised(chosen, largest), 2e-5);
        EXPECT_NEAR(norm[1], largest, 2e-5 * largest);
    }
}

} // namespace

// A waveform file that is a FIFO, a link to /dev/zero or a link to a FIFO is
// refused at once with what it is: the reader neither waits on the FIFO nor
// takes samples from the device.  The reads run as the ordinary user in
// children that are ended after a few seconds.
TEST_F(ReadSeismogramTest, WaveformFileThatIsNoRegularFileIsRefused)
{
    ravtest::handToOrdinaryUser(dir.path());
    int n = 0;
    for (ravtest::NotRegular kind : ravtest::kNotRegularFiles) {
        SCOPED_TRACE(ravtest::notRegularName(kind));
        // Each kind gets a file name of its own, so one does not meet the file left by the one
        // before.
        const std::string dfile = "kiev" + std::to_string(++n) + ".w";
        ravtest::makeNotRegular(kind, dir.file(dfile));
        Table t;
        t.add("KIEV", "1", "LHZ", dfile.c_str(), 3);
        t.entry("KIEV:1:LHZ");
        // The child does not share its memory with the parent, so the code and the message come
        // back as text in the report; index and message in this process stay as they were.
        const ravtest::ChildRun run = ravtest::runInChild(
            [&](std::string &report) {
                const int rc = t.read("KIEV:1:LHZ", 0, index, message);
                report = std::to_string(rc) + " " + message;
                return 0;
            },
            5, true);
        // A read that hangs is ended after 5 seconds and shows up here. The limit of one second
        // below also catches a reader that returns but waited first.
        EXPECT_EQ(run.status, 0) << "the reader did not return";
        EXPECT_LT(run.seconds, 1.0);
        // The code is the one for a file that cannot be opened, with the reason added on a second
        // line.
        EXPECT_EQ(run.report, "5 Fatal Error: Cannot open file  ./" + dfile + "\n   (not a regular file)");
    }
}
