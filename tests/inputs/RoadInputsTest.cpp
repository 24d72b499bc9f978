// Bad and foreign waveform inputs through the main road: a failed re-run
// leaves the earlier results and the project file as they were, and samples
// stored as s4 or f4 give the same source as t4.
#include "RoadFixture.h"

#include "TestSupport.h"

#include <ravlin/Drivers.h>
#include <ravlin/NumericRoutines.h>

#include <f2cio/f2cio.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using inputs::setWfdiscField;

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
            setWfdiscField(dir, sta, chan, kDatatype, 2, datatype);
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
        setWfdiscField(dir, "ST02", "LHZ", column, width, v);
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

// A re-run whose grid has a parameter without a value, or more values than
// the inversion takes, is refused before anything is written, with the
// count and the range in the message.
TEST_F(RoadInputs, RefusedGridKeepsEveryResult)
{
    const std::string dir = copy("grid");
    const inputs::RoadRun first = inputs::runRoad(dir);
    ASSERT_EQ(first.code, 0) << first.message;
    const auto before = inputs::resultFiles(dir);
    const struct {
        int road::HeadlessState::*count;
        int value;
        const char *message;
    } cases[] = {
        {&road::HeadlessState::Amount_of_Depth_Step, 0,
         "Error: The parameter grid has 0 source depths; the inversion takes 1 to 100"},
        {&road::HeadlessState::Amount_of_Depth_Step, 101,
         "Error: The parameter grid has 101 source depths; the inversion takes 1 to 100"},
        {&road::HeadlessState::Amount_of_Dip_Step, 0, "Error: The parameter grid has 0 dips; the inversion takes 1 to 6"},
        {&road::HeadlessState::Amount_of_Strik_Step, 13,
         "Error: The parameter grid has 13 strikes; the inversion takes 1 to 12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        road::HeadlessState state;
        std::string message;
        ravtest::StderrCapture quiet;
        ASSERT_EQ(road::CreateProject(state, inputs::projectSettings(dir, 20.0f, 10.0f, 3), message), 0) << message;
        state.*c.count = c.value;
        EXPECT_EQ(road::Compute(state, message), 19);
        quiet.stop();
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(inputs::resultFiles(dir) == before);
    }
}

namespace {

std::string unsaveableProject;

// The inversion as it ends when its map input cannot be written, on a disk
// where the project file cannot be written again either.
void unwritableMapKelvo(int *err, int *, int *, float *, char *msg, int *, float *, float *, float *, int *,
                        float *, int len)
{
    std::remove(unsaveableProject.c_str());
    mkdir(unsaveableProject.c_str(), 0777);
    *err = 4;
    f2cio::setMessage(msg, "Cannot write file map_gmt.inp", len);
}

} // namespace

// When the inversion fails and the project cannot be saved after it, the
// message names the inversion's failure first.
TEST_F(RoadInputs, FailedInversionIsNamedBeforeAFailedSave)
{
    const std::string dir = copy("unsaveable");
    Install_Numeric_Routines();
    const NumericRoutines routines = Numeric_Routines();
    Numeric_Routines().kelvo = unwritableMapKelvo;
    unsaveableProject = dir + "/quake.rvl";
    road::HeadlessState state;
    std::string message;
    ravtest::StderrCapture quiet;
    ASSERT_EQ(road::CreateProject(state, inputs::projectSettings(dir, 20.0f, 10.0f, 3), message), 0) << message;
    const int rc = road::Compute(state, message);
    quiet.stop();
    Numeric_Routines() = routines;
    EXPECT_EQ(rc, 104);
    EXPECT_EQ(message.rfind("Info : Kelvo Program: \nFatal Error:\nCannot write file map_gmt.inp\n", 0), 0u)
        << message;
    EXPECT_NE(message.find("not saved"), std::string::npos) << message;
    EXPECT_EQ(state.Enable_Kelvo, 0);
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
