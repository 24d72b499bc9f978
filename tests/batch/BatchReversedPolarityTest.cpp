// A channel recorded with reversed polarity and described so: the samples of
// ST03's north channel negated and its calib the negative of the original.
// That is the same ground motion as the untouched database, so ravlin-batch
// must find the same best solution and write the same result files, byte for
// byte, in every variant of the inversion that the database allows.
#include "DatabaseEdits.h"
#include "RoadFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace ravtest;

namespace {

const int kCalib = 101, kCalibWidth = 16; // columns of calib in a wfdisc row

// Negates every sample of a waveform file of big-endian 4-byte floats (t4):
// the sign is the top bit of each first byte.  The number of samples.
int negateSamples(const std::string &path)
{
    std::string bytes = readFile(path);
    for (size_t k = 0; k + 4 <= bytes.size(); k += 4)
        bytes[k] = static_cast<char>(bytes[k] ^ 0x80);
    writeFile(path, bytes);
    return static_cast<int>(bytes.size() / 4);
}

struct BatchResult {
    int status = -1;
    std::string best; // the "Best solution" line
    std::map<std::string, std::string> files;
};

// ravlin-batch on dir/synth with the project dir/quake.rvl in the variant:
// its status, its best solution and the files it leaves in the result tree.
BatchResult runBatch(const std::string &dir, int variant)
{
    const std::string out = dir + ".out", err = dir + ".err";
    const ChildRun run = runProgramToFiles(RAVLIN_BATCH_EXE,
                                           {"--project", dir + "/quake.rvl", "--database", dir + "/synth",
                                            "--periods", "40,150,13", "--depths", "10,5,8", "--variant",
                                            std::to_string(variant)},
                                           out, err, 300);
    BatchResult r;
    r.status = run.status;
    for (const std::string &line : readLines(out))
        if (line.rfind("Best solution:", 0) == 0)
            r.best = line;
    for (const auto &f : inputs::resultFiles(dir))
        if (f.first.find("quake.RVL/") == 0)
            r.files.insert(f);
    return r;
}

} // namespace

TEST(BatchReversedPolarity, NegatedSamplesWithNegatedCalibGiveTheSameResultsInEveryVariant)
{
    TempDir tmp;
    // The amplitude and the phase variant; the polarity variant needs P
    // polarities, which the synthetic database has none of.
    for (int variant : {1, 3}) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        const std::string upright = tmp.file("upright" + std::to_string(variant));
        inputs::generateEvent(upright);
        const BatchResult want = runBatch(upright, variant);
        ASSERT_EQ(want.status, 0) << readFile(upright + ".err");
        ASSERT_NE(want.best, "");
        if (variant == 3) {
            ASSERT_TRUE(want.files.count("quake.RVL/KEL_VO/epsphdpt"));
        }

        // The same ground motion recorded with reversed polarity, in the
        // same directory (the project and its results name their paths).
        const std::string calib = fieldValue(wfdiscField(upright, "ST03", "LHN", kCalib, kCalibWidth));
        ASSERT_FALSE(calib.empty());
        ASSERT_NE(calib[0], '-');
        ASSERT_GT(negateSamples(upright + "/wf/ST03.LHN.w"), 0);
        inputs::setWfdiscField(upright, "ST03", "LHN", kCalib, kCalibWidth, "-" + calib);
        const BatchResult got = runBatch(upright, variant);
        ASSERT_EQ(got.status, 0) << readFile(upright + ".err");
        EXPECT_EQ(got.best, want.best);
        EXPECT_EQ(got.files.size(), want.files.size());
        for (const auto &f : want.files) {
            const auto it = got.files.find(f.first);
            ASSERT_TRUE(it != got.files.end()) << f.first;
            EXPECT_TRUE(it->second == f.second) << f.first << " differs";
        }
    }
}
