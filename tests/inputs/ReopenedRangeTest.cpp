// A spectral range that Get accepts is the range a saved project holds when
// it is opened again: the project file keeps the grid's ends as "%f", and
// the checks before a computation decide the same before the save and after
// the opening.  A range whose ends, as the file keeps them, the computation
// inputs could not take is refused at Get.  No window and no computation:
// Get, the checks, Save and the project file read back.
#include "RoadFixture.h"

#include "TestSupport.h"

#include <ravlin/Drivers.h>
#include <ravlin/NumericRoutines.h>
#include <ravlin/ProjectCopies.h>
#include <ravlin/RvlSave.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The values of the project that the checks and the computation read.
struct KeptRange {
    long fft;
    float tmin, tmax, correctedMin, correctedMax, dt;
    int points, total, records;
    std::vector<std::string> descriptions;

    bool operator==(const KeptRange &o) const
    {
        return fft == o.fft && tmin == o.tmin && tmax == o.tmax && correctedMin == o.correctedMin &&
               correctedMax == o.correctedMax && dt == o.dt && points == o.points && total == o.total &&
               records == o.records && descriptions == o.descriptions;
    }
};

KeptRange kept(const RavlinProjectState &s)
{
    KeptRange k{s.N2N_FFT,
                s.Common_Minimum_Period,
                s.Common_Maximum_Period,
                s.Correction_Common_Minimum_Period,
                s.Correction_Common_Maximum_Period,
                s.Delta_t_in_records,
                s.Number_Points_for_every_Record,
                s.Total_Number_Points_for_all_of_Records,
                s.Number_Records_for_Spectra_Preparation,
                {}};
    for (int i = 0; i < s.Min_Max_Discretization_List.count(); ++i)
        k.descriptions.emplace_back(s.Min_Max_Discretization_List.entry(i));
    return k;
}

std::string shown(const KeptRange &k)
{
    char text[200];
    std::snprintf(text, sizeof text, "FFT %ld, %.9g to %.9g s (typed %.9g to %.9g) in %d points, total %d", k.fft,
                  static_cast<double>(k.correctedMin), static_cast<double>(k.correctedMax),
                  static_cast<double>(k.tmin), static_cast<double>(k.tmax), k.points, k.total);
    return text;
}

struct Verdict {
    int code;
    std::string message;
};

Verdict checks(RavlinProjectState &state)
{
    char message[DRIVER_MESSAGE_SIZE] = "";
    const int code = Check_Spectra_Preparation(state, message);
    return {code, message};
}

} // namespace

// The README's records have 8192 samples of 1 s, and its FFT length is
// 8192: the rows take that FFT length here.  7 to 251 s in 18 points fits
// to a grid exactly on the bottom edge of the computation inputs (its
// longest period 35 times its shortest), and "%f" cuts its shortest period,
// which is below 16 s: the grid the whole-number ranges of the README's
// records find there, 7 to 249 up to 255 s in 18 points, is refused at Get.
// 40 to 150 s in 13 points is the README's range; 8 to 16 s in 7 points and
// 8 to 14 s in 5 are accepted, their shortest period of 8.0157 s changed in
// its last digits by "%f".
TEST(ReopenedSpectralRange, GetKeepsWhatOpenReadsBackAndTheChecksAgree)
{
    const struct {
        int tmin, tmax, nw;
        int get;  // Get's code: 0 accepted, 5 refused by the computation inputs
    } rows[] = {
        {7, 251, 18, 5}, {7, 249, 18, 5}, {7, 255, 18, 5}, {40, 150, 13, 0}, {8, 16, 7, 0}, {8, 14, 5, 0},
    };
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu");
    Install_Numeric_Routines();
    ravtest::TempDir tmp;
    const std::string dir = tmp.path();
    inputs::generateEvent(dir);
    road::HeadlessState state;
    std::string message;
    {
        ravtest::StderrCapture quiet;
        ASSERT_EQ(road::CreateProject(state, inputs::projectSettings(dir, 10.0f, 5.0f, 8), message), 0) << message;
    }
    const std::string path = dir + "/quake.rvl";
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.tmin) + "," + std::to_string(row.tmax) + "," + std::to_string(row.nw));
        const KeptRange earlier = kept(state);
        const int get = road::Discretize(state, static_cast<float>(row.tmin), static_cast<float>(row.tmax), row.nw,
                                         8192, message);
        EXPECT_EQ(get, row.get) << message;
        if (get != 0) {
            EXPECT_TRUE(kept(state) == earlier) << "a refused Get changed " << shown(earlier) << " into "
                                                << shown(kept(state));
        }
        const KeptRange atGet = kept(state);
        const Verdict before = checks(state);

        ASSERT_EQ(road::SaveProject(state, message), 0) << message;
        char text[PROJECT_MESSAGE_SIZE] = "";
        char sourceModels[RVL_SOURCE_MODELS_SIZE] = "000";
        const CRvlSave opened(path.c_str(), text, sourceModels, 0, 0.0f);
        ASSERT_STREQ(text, "");
        CopyProjectToState(opened, state);
        const KeptRange reopened = kept(state);
        EXPECT_TRUE(reopened == atGet) << "Get kept " << shown(atGet) << ", Open reads " << shown(reopened);

        const Verdict after = checks(state);
        EXPECT_EQ(before.code, 0) << before.message;
        EXPECT_EQ(after.code, before.code) << after.message;
        EXPECT_EQ(after.message, before.message);
    }
}
