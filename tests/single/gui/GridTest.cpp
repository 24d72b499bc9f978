// The grid computation of the spectral range dialog in the single-orbit
// build: no smallest-step check, every other check as the main program.
#include "RecordTableHelper.h"

#include <ravlin/SpectralRange.h>
#include <ravlin/gui/RavlinMDRange.h>
#include <ravlin/record.h>

#include <vkit/vkit_test.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct GridCase {
    float dt;
    long fft;
    float tmin, tmax;
    int nw;
    int single;      // code of the single-orbit form
    int mainProgram; // code with the main program's smallest-step check
};

// One record sampled every dt seconds, its period range tmin..tmax.
struct OneRecord {
    std::unique_ptr<CDbeSeis> db;
    std::vector<std::string> periods, descriptions;
    std::vector<char *> periodPointers, descriptionPointers;

    OneRecord(const GridCase &c)
    {
        db = MakeRecordTable("/data/quake.wfdisc", {{"KIV", "", "lhz"}});
        db->Sei()->sei[0]->dt = c.dt;
        char text[64];
        std::snprintf(text, sizeof text, "KIV:lhz   %6.2f   %6.2f", c.tmin, c.tmax);
        periods = {text};
        descriptions = {"KIV:lhz   ???.??  ??  ???.??"};
        for (std::string &p : periods)
            periodPointers.push_back(&p[0]);
        for (std::string &d : descriptions)
            descriptionPointers.push_back(&d[0]);
    }
    void load(RavlinMDRange &d, const GridCase &c)
    {
        d.Set_Database(db.get());
        d.Set_RecPeriodList(periodPointers.data(), 1);
        d.Set_RecDescrList(descriptionPointers.data(), 1);
        d.Range().N2N_FFT = c.fft;
        d.Range().Common_Minimum_Period = c.tmin;
        d.Range().Common_Maximum_Period = c.tmax;
        d.Range().Number_Points_for_every_Record = c.nw;
    }
};

const GridCase CASES[] = {
    // 2 pi / (2 * 32768) = 9.59e-5 rad/s: one FFT step, below 0.0001.
    {2.0f, 32768, 100.0f, 105.0f, 18, 0, 4},
    // The FFT step (0.098) is above the requested one (0.028).
    {1.0f, 64, 20.0f, 100.0f, 10, 2, 2},
    // One point gives no step at all: refused.
    {1.0f, 1024, 20.0f, 100.0f, 1, 2, 2},
};

} // namespace

TEST(SingleGrid, DialogFormHasNoSmallestStepCheck)
{
    vkit::test::Harness h;
    for (const GridCase &c : CASES) {
        SCOPED_TRACE(c.nw);
        OneRecord r(c);
        RavlinMDRange d(nullptr, "Range");
        r.load(d, c);
        char message[SPECTRAL_RANGE_MESSAGE_SIZE] = "";
        EXPECT_EQ(d.Fill_RecDescrList(message), c.single) << message;
        if (c.single == 0) {
            // The step is the one FFT step, and the grid spans the range.
            const float dW = 6.283185f / (c.dt * static_cast<float>(c.fft));
            EXPECT_FLOAT_EQ(d.Range().Delta_w_for_spectra, dW);
            ASSERT_EQ(d.Range().Record_Frequency_Step.size(), 1u);
            EXPECT_FLOAT_EQ(d.Range().Record_Frequency_Step[0], dW);
            EXPECT_GE(d.Range().Record_Number_Points[0], c.nw);
        }
    }
}

TEST(SingleGrid, SharedComputationUnderBothChecks)
{
    for (const GridCase &c : CASES) {
        SCOPED_TRACE(c.nw);
        for (SmallestStepCheck check : {SmallestStepCheck::On, SmallestStepCheck::Off}) {
            OneRecord r(c);
            StringList periods(48), descriptions(48);
            periods.append(r.periods[0].c_str());
            descriptions.append(r.descriptions[0].c_str());
            SpectralRange range;
            range.Database = r.db.get();
            range.Period_List = &periods;
            range.Description_List = &descriptions;
            range.N2N_FFT = c.fft;
            range.Common_Minimum_Period = c.tmin;
            range.Common_Maximum_Period = c.tmax;
            range.Number_Points_for_every_Record = c.nw;
            char message[SPECTRAL_RANGE_MESSAGE_SIZE] = "";
            const int code = Fill_RecDescrList(range, check, message);
            EXPECT_EQ(code, check == SmallestStepCheck::On ? c.mainProgram : c.single) << message;
            if (code == 4) {
                EXPECT_EQ(std::string(message).rfind("Omega step (", 0), 0u) << message;
            }
        }
    }
}

// The single-orbit inputs widen every band by a fixed 0.0003 rad/s: Get
// refuses a grid whose top reaches 0.99995 - 0.0003 or whose bottom lies
// below 0.0003, naming the limits 2 pi/(0.99995 - 0.0003) and 2 pi/0.0003,
// and keeps a grid the main program's half-step margin would refuse.
// 40 to 2000 s on 4096 samples of 1 s: bottom 3 dW, step 8 dW (the main
// program's lowest line 3 dW - 4 dW lies below 0); 6.25 to 150 s: top
// 652 dW = 1.00015 rad/s; 400 to 30000 s on 32768 samples of 2 s: bottom
// 3 dW = 0.000288 rad/s.
TEST(SingleGrid, DialogFormRefusesWhatTheSingleOrbitInputsCannotHold)
{
    vkit::test::Harness h;
    const double shortest = 6.283185 / (0.99995 - static_cast<double>(0.0003f));
    const double longest = 6.283185 / static_cast<double>(0.0003f);
    struct Case {
        GridCase grid;
        const char *limit;   // nullptr: held
        double value;
    };
    const Case cases[] = {
        {{1.0f, 4096, 40.0f, 2000.0f, 13, 0, 0}, nullptr, 0},
        {{1.0f, 4096, 6.25f, 150.0f, 13, 5, 5}, "the shortest usable period is above", shortest},
        {{2.0f, 32768, 400.0f, 30000.0f, 13, 5, 5}, "the longest usable period is below", longest},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.grid.tmin) + " to " + std::to_string(c.grid.tmax));
        OneRecord r(c.grid);
        RavlinMDRange d(nullptr, "Range");
        r.load(d, c.grid);
        char message[SPECTRAL_RANGE_MESSAGE_SIZE] = "";
        EXPECT_EQ(d.Fill_RecDescrList(message), c.grid.single) << message;
        if (c.limit) {
            char limit[96];
            std::snprintf(limit, sizeof limit, "%s %.3f s", c.limit, c.value);
            EXPECT_NE(std::string(message).find(limit), std::string::npos) << message;
        }
    }
}
