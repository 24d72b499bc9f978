// Bad and foreign waveform inputs through the main road: a failed re-run
// leaves the earlier results and the project file as they were, and samples
// stored as s4 or f4 give the same source as t4.
#include "DatabaseEdits.h"
#include "RoadFixture.h"

#include "TestSupport.h"

#include "DriverTestHooks.h"

#include <ravlin/Drivers.h>
#include <ravlin/NumericRoutines.h>

#include <f2cio/f2cio.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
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
    // The row agreeing with itself: its endtime follows nsamp.
    const auto row = [&](int column, int width, const std::string &v) {
        setWfdiscField(dir, "ST02", "LHZ", column, width, v);
        EXPECT_TRUE(ravtest::agreeEndtime(dir, "ST02", "LHZ"));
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
    EXPECT_EQ(full.message, "Fatal Error: Ravlin Fortran: Spectrum of ST02:1:LHZ not written (error 3): cannot write "
                            "r02att1: No space left on device");
}

namespace {

// Stand-ins around the program's spectrum and attenuation routines: the
// real routine runs, and a case changes the files around it.
NumericRoutines realRoutines;
std::function<void(const std::string &)> afterSpectrum;   // with the spectrum file's name
std::function<void()> beforeAttenuation, afterAttenuation;

void spectrumAndThen(const int *N, float *x, float *y, float *re, float *im, float *omega, const int *kmax,
                     float *amp, float *phase, const int *nsamp, const float *t0, const float *dt, const int *comp,
                     const char *wave, const float *Tmin, const float *Tmax, const char *name, int *ierr,
                     const float *AMP, const float *dist, const float *az, const int *nzeros, const int *npoles,
                     const float *A0, const std::complex<float> *zeros, const std::complex<float> *poles,
                     const int *orbit, int wave_len, int name_len)
{
    realRoutines.ravlin(N, x, y, re, im, omega, kmax, amp, phase, nsamp, t0, dt, comp, wave, Tmin, Tmax, name, ierr,
                        AMP, dist, az, nzeros, npoles, A0, zeros, poles, orbit, wave_len, name_len);
    if (afterSpectrum)
        afterSpectrum(f2cio::fromFixed(name, name_len));
}

void attenuationAndThen(int *status, int *orbit)
{
    if (beforeAttenuation)
        beforeAttenuation();
    realRoutines.qmain(status, orbit);
    if (afterAttenuation)
        afterAttenuation();
}

// Everything below dir writable again.
void unlock(const std::string &dir)
{
    chmod(dir.c_str(), 0755);
    for (const auto &e : std::filesystem::recursive_directory_iterator(dir)) {
        if (e.is_symlink())
            continue;
        chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
    }
}

void lock(const std::string &path, mode_t mode)
{
    if (chmod(path.c_str(), mode) != 0)
        throw std::runtime_error("chmod " + path + ": " + std::strerror(errno));
}

std::string replaceAll(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

// A computation file that cannot be opened for writing - by the spectra,
// attenuation and inversion steps, their inputs and the results - stops
// the step with its own code and text, to which the message adds the
// system's reason, and the file's whole path where the text does not name
// the file itself: the path appears once.  Run as the ordinary user nobody, for
// whom permissions hold.  A run stopped that way leaves Results off and the
// earlier results as they were.
TEST_F(RoadInputs, UnwritableComputationFileIsNamedWithTheReason)
{
    const std::string dir = copy("unwritable");
    ASSERT_EQ(chmod(dir_->path().c_str(), 0711), 0);
    const std::string kelvo = dir + "/quake.RVL/KEL_VO";
    struct Case {
        const char *what;
        std::function<void(road::HeadlessState &)> damage;
        enum Step { Compute, SpectraThenInversion, Results } step;
        int code;
        std::string message;      // @KELVO@ stands for the KEL_VO directory
        std::string path;         // the file as the message names it, once
        bool resultsKept = false; // the earlier result files stay as they were
    };
    const auto inKelvo = [&](const char *name, mode_t mode) {
        return [=](road::HeadlessState &) { lock(kelvo + "/" + name, mode); };
    };
    const Case cases[] = {
        {"spectrum, in a KEL_VO without write permission", [&](road::HeadlessState &) { lock(kelvo, 0555); },
         Case::Compute, 11,
         "Fatal Error: Ravlin Fortran: Spectrum of ST01:1:LHT not written (error 3): cannot open "
         "'@KELVO@/l01att1': Permission denied",
         "l01att1", true},
        {"spectrum cut to the record's range, not readable",
         [&](road::HeadlessState &) { afterSpectrum = [](const std::string &name) { lock(name, 0200); }; },
         Case::Compute, 12,
         "Fatal Error: RveCalw: Cannot open file. \nl01att1: Permission denied", "l01att1"},
        {"spectrum cut to the record's range, not writable",
         [&](road::HeadlessState &) { afterSpectrum = [](const std::string &name) { lock(name, 0444); }; },
         Case::Compute, 10,
         "Modul:> OnCalcSpe()\nCannot open file \n'l01att1': Permission denied", "l01att1"},
        {"run protocol", inKelvo("protocol.txt", 0444), Case::Compute, 1,
         "OnCalcSpe()\nCannot open file \n'@KELVO@/protocol.txt': Permission denied", "protocol.txt"},
        {"attenuation input", inKelvo("qjwq.inp", 0444), Case::Compute, 22,
         "Fatal Error: RveCalcw: Cannot open file (r:22) @KELVO@/qjwq.inp: Permission denied", "qjwq.inp"},
        {"attenuation listing", inKelvo("list.err", 0), Case::Compute, 10,
         "Info : Attenuation Program: \nFatal Error:\nCannot open file 'list.err': Permission denied\n", "list.err"},
        {"attenuated spectrum",
         [&](road::HeadlessState &) {
             beforeAttenuation = [] {
                 ravtest::writeFile("r01mod1", "");
                 lock("r01mod1", 0444);
             };
         },
         Case::Compute, 26, "Fatal Error: Attenuation Program: cannot open '@KELVO@/r01mod1': Permission denied",
         "r01mod1"},
        {"attenuated spectrum rescaled, not readable",
         [&](road::HeadlessState &) { afterAttenuation = [] { lock("r01mod1", 0200); }; }, Case::Compute, 22,
         "Fatal Error: Cannot open file \n'r01mod1': Permission denied", "r01mod1"},
        {"attenuated spectrum rescaled, not writable",
         [&](road::HeadlessState &) { afterAttenuation = [] { lock("r01mod1", 0444); }; }, Case::Compute, 26,
         "Fatal Error: Cannot open file \n'r01mod1': Permission denied", "r01mod1"},
        {"phase-velocity correction of an attenuated spectrum",
         [&](road::HeadlessState &state) {
             state.Enable_Phase_Velocity_Model_correction = 1;
             Phase_Velocity_Between_Reads = [](const char *name) {
                 lock(name, 0444);
                 lock(".", 0555);
             };
         },
         Case::Compute, 33, "Fatal Error: Cannot open file \n'l01mod1': Permission denied", "l01mod1"},
        {"inversion input", inKelvo("torvix.inp", 0444), Case::Compute, 11,
         "Error: Prepare_Torvix Modul Stop!.See console.: cannot open '@KELVO@/torvix.inp': Permission denied",
         "torvix.inp"},
        {"inversion result table", inKelvo("epsamang", 0444), Case::Compute, 104,
         "Info : Kelvo Program: \nFatal Error:\nCannot write file epsamang: cannot open '@KELVO@/epsamang': "
         "Permission denied\n",
         "@KELVO@/epsamang"},
        {"inversion map input", inKelvo("map_gmt.inp", 0444), Case::Compute, 104,
         "Info : Kelvo Program: \nFatal Error:\nCannot write file map_gmt.inp: cannot open '@KELVO@/map_gmt.inp': "
         "Permission denied\n",
         "@KELVO@/map_gmt.inp"},
        {"inversion listing", inKelvo("list.err", 0), Case::SpectraThenInversion, 4,
         "Info : Kelvo Program: \nFatal Error:\nError: list.err cannot be opened: cannot open '@KELVO@/list.err': "
         "Permission denied\n",
         "@KELVO@/list.err"},
        {"mechanism file of the results", inKelvo("equimech", 0444), Case::Results, 1,
         "Info : gmtgraph Program:\ncannot open '@KELVO@/equimech': Permission denied\n", "equimech"},
        {"observed spectrum of the results", inKelvo("l01_obs", 0444), Case::Results, 3,
         "Info : obscal Program:\ncannot open '@KELVO@/l01_obs': Permission denied\n", "l01_obs"},
    };

    const std::string got = ravtest::runAsNobody(dir, [&] {
        std::ostringstream out;
        Install_Numeric_Routines();
        realRoutines = Numeric_Routines();
        road::HeadlessState state;
        const inputs::RoadRun first = inputs::runRoad(state, inputs::projectSettings(dir, 20.0f, 10.0f, 3));
        if (first.code != 0)
            return "first run: " + std::to_string(first.code) + " " + first.message;
        const char *const results[] = {"epsamang", "epsamdpt", "equimech", "l01_obs", "l01_cal"};
        std::map<std::string, std::string> before;
        for (const char *name : results)
            before[name] = ravtest::readFile(kelvo + "/" + name);
        for (const Case &c : cases) {
            afterSpectrum = nullptr;
            beforeAttenuation = afterAttenuation = nullptr;
            Phase_Velocity_Between_Reads = nullptr;
            Numeric_Routines() = realRoutines;
            Numeric_Routines().ravlin = spectrumAndThen;
            Numeric_Routines().qmain = attenuationAndThen;
            state.Enable_Phase_Velocity_Model_correction = 0;
            state.Enable_Kelvo = 1;
            int rc = 0;
            std::string message;
            ravtest::StderrCapture quiet;
            switch (c.step) {
            case Case::Compute:
                c.damage(state);
                rc = road::Compute(state, message);
                break;
            case Case::SpectraThenInversion: {
                char text[DRIVER_MESSAGE_SIZE] = "";
                rc = OnCalcSpe(state, text);
                message = text;
                if (rc == 0) {
                    c.damage(state);
                    const size_t notices = state.notices.size();
                    rc = KelvoCalc(state);
                    message = state.notices.size() > notices ? state.notices.back() : "";
                }
                break;
            }
            case Case::Results: {
                // Results of the last run first: the runs above removed
                // its spectra files.
                road::BestSolution best;
                std::vector<std::string> commands;
                rc = road::Results(state, 1, best, commands, message);
                if (rc == 0) {
                    c.damage(state);
                    rc = road::Results(state, 1, best, commands, message);
                }
                break;
            }
            }
            quiet.stop();
            // Results stays off after a failed Compute; the earlier results
            // stay in a KEL_VO that cannot be written.
            bool kept = true;
            if (c.step == Case::Compute)
                kept = state.Enable_Kelvo == 0;
            if (c.resultsKept)
                for (const char *name : results)
                    kept = kept && ravtest::readFile(kelvo + "/" + name) == before[name];
            if (chdir(dir.c_str()) != 0)
                return std::string("cannot return to ") + dir;
            unlock(kelvo);
            out << c.what << '\x1f' << rc << '\x1f' << message << '\x1f' << (kept ? "kept" : "not kept") << '\x1e';
        }
        return out.str();
    });

    std::vector<std::string> records;
    for (size_t at = 0, end; (end = got.find('\x1e', at)) != std::string::npos; at = end + 1)
        records.push_back(got.substr(at, end - at));
    ASSERT_EQ(records.size(), std::size(cases)) << got;
    for (size_t i = 0; i < records.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.what);
        std::vector<std::string> fields;
        for (size_t at = 0, end;; at = end + 1) {
            end = records[i].find('\x1f', at);
            fields.push_back(records[i].substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos)
                break;
        }
        ASSERT_EQ(fields.size(), 4u) << records[i];
        EXPECT_EQ(fields[0], c.what);
        EXPECT_EQ(fields[1], std::to_string(c.code));
        EXPECT_EQ(fields[2], replaceAll(c.message, "@KELVO@", kelvo));
        const std::string path = replaceAll(c.path, "@KELVO@", kelvo);
        size_t named = 0;
        for (size_t at = fields[2].find(path); at != std::string::npos; at = fields[2].find(path, at + 1))
            ++named;
        EXPECT_EQ(named, 1u) << path;
        EXPECT_EQ(fields[3], "kept");
    }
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
