// Reading samples in the single-orbit build: records by two-part key, the
// "linuxelf" byte-order token, rotated traces without a sign by orbit.
#include "SingleFixture.h"
#include "TestSupport.h"

#include <ravlin/CalcOrbit.h>
#include <ravlin/ProjectState.h>
#include <ravlin/SampleChecks.h>
#include <ravlin/record.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The fixture loaded in a temporary directory that is the current one (the
// waveform paths are relative to it), with a project record list of the
// given names, each with its record's date text.
struct Loaded {
    ravtest::TempDir tmp;
    std::unique_ptr<CDbeSeis> db;
    std::vector<std::string> entries;
    std::vector<const char *> pointers;

    explicit Loaded(const std::vector<std::pair<std::string, int>> &list)
    {
        singlefixture::install(tmp.path());
        db = std::make_unique<CDbeSeis>(singlefixture::wfdisc(tmp.path()).c_str(),
                                        singlefixture::root(tmp.path()).c_str(),
                                        singlefixture::origin(tmp.path()).c_str());
        char message[SEI_MESSAGE_SIZE] = "";
        ravtest::StderrCapture err;
        if (db->OpenDBase(message) != 0)
            ADD_FAILURE() << message;
        for (const auto &e : list)
            entries.push_back(e.first + ListTimeText(db->Sei()->sei[e.second]->lddate));
        for (const std::string &e : entries)
            pointers.push_back(e.c_str());
    }

    SeismogramSource source()
    {
        SeismogramSource s;
        s.Table = db->Sei();
        s.RecordList = pointers.data();
        s.RecordCount = static_cast<int>(pointers.size());
        return s;
    }
    const SeiRecord &record(int i) const { return *db->Sei()->sei[i]; }
};

float byteReversed(float v)
{
    std::uint32_t w;
    std::memcpy(&w, &v, 4);
    w = (w >> 24) | ((w >> 8) & 0xff00) | ((w << 8) & 0xff0000) | (w << 24);
    float r;
    std::memcpy(&r, &w, 4);
    return r;
}

} // namespace

TEST(SingleReadSeismogram, ByteOrderFollowsTheLinuxelfToken)
{
    // The file holds big-endian floats (this host is little-endian): only a
    // swap gives the values back.
    struct Case {
        const char *arch; // null: unset
        int code;
        bool swapped;
    } cases[] = {
        {nullptr, 16, false},
        {"i686-pc-linux-gnu", 0, false},
        {"linux", 0, false},
        {"x86_64-linuxelf", 0, true},
        {"linuxelf", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arch ? c.arch : "(unset)");
        Loaded l({{"KIV:bhz", 4}});
        ravtest::ScopedEnv env("ZEL_ARCHITECTURE_", c.arch ? c.arch : "", c.arch == nullptr);
        SeismogramSource s = l.source();
        int index = -1;
        char message[CALC_MESSAGE_SIZE] = "";
        ASSERT_EQ(Read_Seismogram(s, index, 0, "KIV:bhz", message), c.code) << message;
        if (c.code == 16) {
            EXPECT_STREQ(message, "Fatal Error:> It is not define env variable 'ZEL_ARCHITECTURE_'");
            continue;
        }
        ASSERT_EQ(index, 4);
        const std::vector<float> want = singlefixture::samples(4);
        for (int k = 0; k < singlefixture::SAMPLES; ++k) {
            const float expected = c.swapped ? want[static_cast<size_t>(k)] : byteReversed(want[static_cast<size_t>(k)]);
            if (std::isnan(expected))
                EXPECT_TRUE(std::isnan(l.record(4).samples[k])) << k;
            else
                EXPECT_EQ(l.record(4).samples[k], expected) << k;
        }
    }
}

TEST(SingleReadSeismogram, TransverseTraceKeepsItsSignForTheOrbitTwoDfile)
{
    // KIV lhe / lhn (kiv.2.lhe.t, kiv.2.lhn.t): the main program would take
    // orbit 2 and negate.  North at azimuth 0, east at 90, equal gains, same
    // start: T = n sin(b) - e cos(b) with b the back azimuth, divided by its
    // largest absolute value.
    Loaded l({{"KIV:lhT", 3}});
    ravtest::ScopedEnv env("ZEL_ARCHITECTURE_", "x86_64-linuxelf");
    const double b = l.record(2).back_azimuth * 0.017453292;
    ASSERT_FLOAT_EQ(l.record(2).norm, l.record(3).norm);
    const std::vector<float> e = singlefixture::samples(2), n = singlefixture::samples(3);
    std::vector<double> T(n.size());
    double largest = 0;
    for (size_t k = 0; k < n.size(); ++k) {
        T[k] = n[k] * std::sin(b) - e[k] * std::cos(b);
        largest = std::fmax(largest, std::fabs(T[k]));
    }

    SeismogramSource s = l.source();
    int index = -1;
    char message[CALC_MESSAGE_SIZE] = "";
    ASSERT_EQ(Read_Seismogram(s, index, 0, "KIV:lhT", message), 0) << message;
    ASSERT_EQ(index, 3); // the north record holds the transverse trace
    for (size_t k = 0; k < T.size(); ++k)
        EXPECT_NEAR(l.record(3).samples[k], T[k] / largest, 2e-6) << k;
    EXPECT_EQ(l.record(3).comp[0], 't');
}

TEST(SingleReadSeismogram, SignByOrbitIsTheMainProgramsSetting)
{
    // The shared reader under both settings on the same pair: the main
    // program's trace is the negative of the single-orbit one only because
    // the record's orbit text is even.
    Loaded a({{"KIV:lhT", 3}}), c({{"KIV:lhT", 3}});
    ravtest::ScopedEnv env("ZEL_ARCHITECTURE_", "x86_64-linuxelf");
    std::strcpy(c.db->Sei()->sei[3]->orbit, "2");
    std::strcpy(c.db->Sei()->sei[2]->orbit, "2");
    int ia = -1, ic = -1;
    char message[CALC_MESSAGE_SIZE] = "";
    SeismogramSource sa = a.source(), sc = c.source();
    ASSERT_EQ(Read_Seismogram_With(sa, SeismogramPolicy{"linuxelf", false}, ia, 0, "KIV:lhT", message), 0) << message;
    ASSERT_EQ(Read_Seismogram_With(sc, SeismogramPolicy{"linuxelf", true}, ic, 0, "KIV:lhT", message), 0) << message;
    for (int k = 0; k < singlefixture::SAMPLES; ++k)
        EXPECT_EQ(c.record(3).samples[k], -a.record(3).samples[k]) << k;
}

TEST(SingleReadSeismogram, KeysAreComparedWhole)
{
    // KIVA:lhz comes before KIV:lhz in the table; each name finds its own
    // record, and a name no record has is not found (code 2).
    ravtest::ScopedEnv env("ZEL_ARCHITECTURE_", "x86_64-linuxelf");
    struct Case {
        const char *name;
        int row;
        int code;
    } cases[] = {{"KIV:lhz", 1, 0}, {"KIVA:lhz", 0, 0}, {"IV:lhz", 1, 2}, {"KIV:2:lhz", 1, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Loaded l({{c.name, c.row}});
        SeismogramSource s = l.source();
        int index = -1;
        char message[CALC_MESSAGE_SIZE] = "";
        ASSERT_EQ(Read_Seismogram(s, index, 0, c.name, message), c.code) << message;
        if (c.code == 0)
            EXPECT_EQ(index, c.row);
        else
            EXPECT_EQ(std::string(message), std::string("Error: Not found Sei Record  for ") + c.name + " !");
    }
}

TEST(SingleReadSeismogram, MessagesNameNoOrbit)
{
    // A record that cannot be read is described by station, channel and
    // file: the single-orbit build has no orbit to name.
    ravtest::ScopedEnv env("ZEL_ARCHITECTURE_", "x86_64-linuxelf");
    struct Case {
        const char *what;
        bool check;  // Check_Seismogram before reading, else Read_Seismogram
        const char *datatype;
        const char *reason;
    } cases[] = {
        {"unknown datatype", false, "xx", "datatype 'xx' is not t4, f4, s4 or i4"},
        {"longer than the FFT", true, nullptr, "is more than the FFT length 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Loaded l({{"KIV:bhz", 4}});
        SeiRecord &r = *l.db->Sei()->sei[4];
        if (c.datatype)
            std::strcpy(r.datatype, c.datatype);
        SeismogramSource s = l.source();
        char message[CALC_MESSAGE_SIZE] = "";
        int index = -1;
        const int rc = c.check ? Check_Seismogram(s, 0, "KIV:bhz", 1, message)
                               : Read_Seismogram(s, index, 0, "KIV:bhz", message);
        EXPECT_EQ(rc, 17) << message;
        const std::string who = std::string("Error: Record KIV:bhz (station ") + r.sta + ", channel " + r.chan +
                                ", file '" + r.dir + "/" + r.dfile + "'): ";
        EXPECT_EQ(std::string(message).compare(0, who.size(), who), 0) << message;
        EXPECT_NE(std::string(message).find(c.reason), std::string::npos) << message;
        EXPECT_EQ(std::string(message).find("orbit"), std::string::npos) << message;
    }
}
