// Bad and foreign waveform inputs through the main road: a failed re-run
// leaves the earlier results and the project file as they were, and samples
// stored as s4 or f4 give the same source as t4.
#include "RoadFixture.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A field of the wfdisc row of sta and chan, right-aligned in its columns
// (1-based first column and width of the CSS 3.0 layout).
void setField(const std::string &dir, const std::string &sta, const std::string &chan, int column, int width,
              const std::string &value)
{
    const std::string path = dir + "/synth.wfdisc";
    std::vector<std::string> lines = ravtest::readLines(path);
    std::string text;
    for (std::string &l : lines) {
        if (l.compare(0, sta.size() + 1, sta + " ") == 0 && l.compare(7, chan.size(), chan) == 0) {
            std::string v = value;
            if (static_cast<int>(v.size()) < width)
                v = std::string(static_cast<size_t>(width) - v.size(), ' ') + v;
            l.replace(static_cast<size_t>(column - 1), static_cast<size_t>(width), v);
        }
        text += l + "\n";
    }
    ravtest::writeFile(path, text);
}

const int kNsamp = 80, kNsampWidth = 8, kDatatype = 144, kFoff = 247, kFoffWidth = 10;

// Rewrites every waveform file from big-endian floats into the encoding of
// datatype (f4 little-endian floats, s4 big-endian or i4 little-endian
// integers rounded from the floats) and sets the rows' datatype.
void recode(const std::string &dir, const std::string &datatype, float &largest)
{
    largest = 0.0f;
    for (const char *sta : {"ST01", "ST02", "ST03", "ST04", "ST05", "ST06"}) {
        for (const char *chan : {"LHZ", "LHN", "LHE"}) {
            const std::string path = dir + "/wf/" + sta + "." + chan + ".w";
            const std::string in = ravtest::readFile(path);
            std::string out(in.size(), '\0');
            for (size_t k = 0; k + 4 <= in.size(); k += 4) {
                std::uint32_t bits = 0;
                for (int b = 0; b < 4; ++b)
                    bits = (bits << 8) | static_cast<unsigned char>(in[k + static_cast<size_t>(b)]);
                float v;
                std::memcpy(&v, &bits, 4);
                largest = std::fmax(largest, std::fabs(v));
                std::uint32_t word = bits;
                if (datatype[0] == 's' || datatype[0] == 'i') {
                    const std::int32_t n = static_cast<std::int32_t>(std::lround(v));
                    std::memcpy(&word, &n, 4);
                }
                const bool big = datatype == "s4";
                for (int b = 0; b < 4; ++b)
                    out[k + static_cast<size_t>(b)] =
                        static_cast<char>((word >> (big ? 8 * (3 - b) : 8 * b)) & 0xff);
            }
            ravtest::writeFile(path, out);
            setField(dir, sta, chan, kDatatype, 2, datatype);
        }
    }
}

class RoadInputs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new ravtest::TempDir;
        pristine_ = dir_->path() + "/pristine";
        inputs::generateEvent(pristine_);
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    // A copy of the generated database in a directory of its own.
    std::string copy(const std::string &name)
    {
        const std::string d = dir_->path() + "/" + name;
        ravtest::copyTree(pristine_, d);
        return d;
    }
    ravtest::ScopedEnv arch_{"ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu"};
    static ravtest::TempDir *dir_;
    static std::string pristine_;
};

ravtest::TempDir *RoadInputs::dir_ = nullptr;
std::string RoadInputs::pristine_;

// A re-run on a damaged waveform fails with code 5 and a message naming the
// record and its file before anything is written: every earlier result file
// and the project file stay byte for byte as they were.
TEST_F(RoadInputs, FailedRerunKeepsEveryResult)
{
    const std::string dir = copy("rerun");
    const inputs::RoadRun first = inputs::runRoad(dir);
    ASSERT_EQ(first.code, 0) << first.message;
    const auto before = inputs::resultFiles(dir);
    ASSERT_TRUE(before.count("quake.rvl"));
    int spectra = 0;
    for (const auto &f : before)
        spectra += f.first.find("mod1") != std::string::npos;
    ASSERT_GE(spectra, 12);
    const std::string wfdisc = ravtest::readFile(dir + "/synth.wfdisc");
    const std::string wave = ravtest::readFile(dir + "/wf/ST02.LHZ.w");

    struct Case {
        const char *what;
        std::function<void()> damage;
        const char *reason;
    };
    const std::string file = dir + "/wf/ST02.LHZ.w";
    const auto row = [&](int column, int width, const std::string &v) {
        setField(dir, "ST02", "LHZ", column, width, v);
    };
    const Case cases[] = {
        {"missing file", [&] { std::remove(file.c_str()); }, "cannot read the waveform file: No such file"},
        {"empty file", [&] { ravtest::writeFile(file, ""); }, "the file holds 0 bytes"},
        {"truncated file", [&] { ravtest::writeFile(file, wave.substr(0, 1000)); }, "the file holds 1000 bytes"},
        {"nsamp 0", [&] { row(kNsamp, kNsampWidth, "0"); }, "nsamp 0: the record holds no samples"},
        {"nsamp negative", [&] { row(kNsamp, kNsampWidth, "-5"); }, "nsamp -5: the record holds no samples"},
        {"nsamp huge", [&] { row(kNsamp, kNsampWidth, "99999999"); }, "nsamp 99999999 is more than the FFT length"},
        {"nsamp larger than the file", [&] { row(kNsamp, kNsampWidth, "5000"); }, "5000 samples from foff 0"},
        {"foff past the end", [&] { row(kFoff, kFoffWidth, "20000"); }, "from foff 20000"},
        {"unknown datatype", [&] { row(kDatatype, 2, "g2"); }, "datatype 'g2' is not t4, f4, s4 or i4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ravtest::writeFile(dir + "/synth.wfdisc", wfdisc);
        ravtest::writeFile(file, wave);
        c.damage();
        const inputs::RoadRun rerun = inputs::runRoad(dir);
        EXPECT_EQ(rerun.code, 5);
        EXPECT_NE(rerun.message.find("Error: Record ST02:1:LHZ (station ST02, orbit 1, channel LHZ, file "
                                     "'wf/ST02.LHZ.w'): "),
                  std::string::npos)
            << rerun.message;
        EXPECT_NE(rerun.message.find(c.reason), std::string::npos) << rerun.message;
        EXPECT_TRUE(inputs::resultFiles(dir) == before);
    }
}

// A full disk half-way (a spectrum file that is the device /dev/full) stops
// the run where the write fails, naming the file and the system's reason.
TEST_F(RoadInputs, FullDiskIsReportedWhereTheWriteFails)
{
    const std::string dir = copy("full");
    const inputs::RoadRun first = inputs::runRoad(dir);
    ASSERT_EQ(first.code, 0) << first.message;
    const std::string kelvo = dir + "/quake.RVL/KEL_VO";
    ASSERT_EQ(symlink("/dev/full", (kelvo + "/r02att1").c_str()), 0);
    const inputs::RoadRun full = inputs::runRoad(dir);
    EXPECT_EQ(full.code, 11);
    EXPECT_EQ(full.message, "Fatal Error: Ravlin Fortran: cannot write r02att1: No space left on device");
}

// The same samples stored as s4, i4 or f4 give the source found from t4.
TEST_F(RoadInputs, IntegerAndLittleEndianSamplesGiveTheSameSource)
{
    const inputs::RoadRun t4 = inputs::runRoad(copy("t4"));
    ASSERT_EQ(t4.code, 0) << t4.message;
    EXPECT_NEAR(t4.best.moment, 1e20, 0.1e20);
    for (const char *type : {"s4", "i4", "f4"}) {
        SCOPED_TRACE(type);
        const std::string dir = copy(type);
        float largest = 0.0f;
        recode(dir, type, largest);
        // Integer samples are rounded: meaningful only with large counts.
        ASSERT_GT(largest, 1e4f);
        const inputs::RoadRun r = inputs::runRoad(dir);
        ASSERT_EQ(r.code, 0) << r.message;
        EXPECT_EQ(r.best.depth, t4.best.depth);
        EXPECT_EQ(r.best.strike, t4.best.strike);
        EXPECT_EQ(r.best.dip, t4.best.dip);
        EXPECT_EQ(r.best.slip, t4.best.slip);
        EXPECT_NEAR(r.best.moment, t4.best.moment, 1e-3 * t4.best.moment);
    }
}

} // namespace
