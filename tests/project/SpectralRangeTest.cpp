// The spectral range discretization without its dialog: "Set list", the
// grid computation of "Get" and the limits of OK.
#include <ravlin/SpectralRange.h>

#include "RecordTableHelper.h"
#include "RecordingState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const float TWO_PI = 6.283185f;

// The grid on the lattice of an FFT of 1024 samples of 1 s, so that every
// grid value is a whole multiple j of dW = 2 pi / 1024 and its period is
// 1024 / j seconds.
struct Grid {
    std::unique_ptr<CDbeSeis> db;
    StringList periods{53}, descriptions{53};
    SpectralRange range;

    Grid(const std::vector<std::string> &entries, float dt = 1.0f)
    {
        db = MakeRecordTable("grid.wfdisc", {{"KIEV", "1", "BHZ"}});
        db->Sei()->sei[0]->dt = dt;
        for (const std::string &e : entries) {
            periods.append(e.c_str());
            descriptions.append((e.substr(0, e.find(' ')) + "   ???.??  ??  ???.??").c_str());
        }
        range.Database = db.get();
        range.Period_List = &periods;
        range.Description_List = &descriptions;
        range.N2N_FFT = 1024;
        range.Common_Minimum_Period = 20.0f;
        range.Common_Maximum_Period = 100.0f;
        range.Number_Points_for_every_Record = 10;
    }
};

std::string description(const char *name, float tmin, int points, float tmax)
{
    char text[80];
    std::snprintf(text, sizeof text, "%s   %7.3f  %2d  %7.3f", name, tmin, points, tmax);
    return text;
}

// 20 to 100 s in Nw 10: the requested step (2 pi/20 - 2 pi/100)/9 holds
// 4.55 lattice steps, so the grid step is 4 dW; 1024/100 = 10.24 puts the
// bottom at 11 dW, and 11 + 9 * 4 = 47 leaves room for one more value below
// 1024/20 = 51.2: the grid is 11, 15, ..., 51 (Nw 11).  Each record takes
// the grid values within [1024/Tmax, 1024/Tmin].
TEST(SpectralRange, GridOnTheFftLatticeAndTheShareOfEveryRecord)
{
    Grid g({"A:1:BHZ   20.00   100.00", "BB:1:BHZ   30.00    60.00", "C:1:BHZ   10.00    15.00",
            "D:1:BHZ   25.00   200.00"});
    char message[SPECTRAL_RANGE_MESSAGE_SIZE];
    ASSERT_EQ(Fill_RecDescrList(g.range, SmallestStepCheck::On, message), 0) << message;

    const float dW = TWO_PI / 1024.0f;
    const SpectralRange &r = g.range;
    EXPECT_FLOAT_EQ(r.Delta_w_for_spectra, dW);
    EXPECT_FLOAT_EQ(r.Delta_t_in_records, 1.0f);
    EXPECT_EQ(r.Number_Points_for_every_Record, 11);
    EXPECT_NEAR(r.Correction_Common_Minimum_Period, 1024.0 / 51, 1e-3);
    EXPECT_NEAR(r.Correction_Common_Maximum_Period, 1024.0 / 11, 1e-3);
    EXPECT_EQ(r.Number_Records_for_Spectra_Preparation, 4);

    struct Share {
        const char *name;
        int first, last;   // lattice indices; 0 outside the grid
    };
    const Share shares[] = {{"A:1:BHZ ", 11, 51},   // the whole grid
                            {"BB:1:BHZ", 19, 31},   // 17.07 .. 34.13
                            {"C:1:BHZ ", 0, 0},     // 68.3 .. 102.4 lies above the top
                            {"D:1:BHZ ", 11, 39}};  // 5.12 .. 40.96
    int total = 0;
    for (size_t i = 0; i < 4; ++i) {
        const Share &s = shares[i];
        const int points = s.first ? (s.last - s.first) / 4 + 1 : 0;
        total += points;
        SCOPED_TRACE(s.name);
        EXPECT_EQ(r.Record_Number_Points[i], points);
        if (points) {
            EXPECT_NEAR(r.Record_Lower_Frequency[i], s.first * dW, 1e-5);
            EXPECT_NEAR(r.Record_Upper_Frequency[i], s.last * dW, 1e-5);
            EXPECT_NEAR(r.Record_Frequency_Step[i], 4 * dW, 1e-6);
            EXPECT_NEAR(r.Record_Minimum_Period[i], 1024.0 / s.last, 1e-3);
            EXPECT_NEAR(r.Record_Maximum_Period[i], 1024.0 / s.first, 1e-3);
            EXPECT_EQ(g.descriptions.entry(static_cast<int>(i)),
                      description(s.name, r.Record_Minimum_Period[i], points, r.Record_Maximum_Period[i]));
        } else {
            EXPECT_EQ(r.Record_Minimum_Period[i], 0.0f);
            EXPECT_EQ(g.descriptions.entry(static_cast<int>(i)), description(s.name, 0, 0, 0));
        }
    }
    EXPECT_EQ(r.Total_Number_Points_for_all_of_Records, total);
    EXPECT_EQ(total, 23);
    EXPECT_EQ(Check_Spectral_Range_Limits(r, message), 0);
}

TEST(SpectralRange, RefusedInputs)
{
    struct Case {
        const char *what;
        void (*change)(Grid &);
        int code;
        const char *message;
        bool keepsValues;   // refused before anything is set
    };
    const Case cases[] = {
        {"FFT too short", [](Grid &g) { g.range.N2N_FFT = 64; }, 2,
         "Number of frequencies for FTT should be 4 times bigger!", false},
        {"no database", [](Grid &g) { g.range.Database = nullptr; }, 1, "Not input any DBWdisc", true},
        {"one point", [](Grid &g) { g.range.Number_Points_for_every_Record = 1; }, 2,
         "Number of points Nw (1) should be at least 2!", true},
        {"no point", [](Grid &g) { g.range.Number_Points_for_every_Record = 0; }, 2,
         "Number of points Nw (0) should be at least 2!", true},
        {"reversed periods",
         [](Grid &g) {
             g.range.Common_Minimum_Period = 150.0f;
             g.range.Common_Maximum_Period = 40.0f;
         },
         2, "T_max (40.000000) should be bigger than T_min (150.000000)!", true},
        {"empty range", [](Grid &g) { g.range.Common_Maximum_Period = 20.0f; }, 2,
         "T_max (20.000000) should be bigger than T_min (20.000000)!", true},
        {"zero period", [](Grid &g) { g.range.Common_Minimum_Period = 0.0f; }, 3, "T_min (0.000000) is too small!",
         true},
        {"zero sampling interval", [](Grid &g) { g.db->Sei()->sei[0]->dt = 0.0f; }, 2,
         "The sampling interval (0.000000 s) of the first record is unusable!", true},
        {"no FFT length", [](Grid &g) { g.range.N2N_FFT = 0; }, 2, "N points FFT (0) is too small!", true},
        // 2 pi / 1 s is 1024 lattice steps, beyond half the FFT length.
        {"period beyond the FFT", [](Grid &g) { g.range.Common_Minimum_Period = 1.0f; }, 3,
         "T_min (1.000000) is too small!", false},
        // 65536 samples of 1 s: dW = 9.6e-5 and the requested step lies
        // below 2 dW, so the grid step is dW.
        {"step below 0.0001",
         [](Grid &g) {
             g.range.N2N_FFT = 65536;
             g.range.Common_Minimum_Period = 100.0f;
             g.range.Common_Maximum_Period = 200.0f;
             g.range.Number_Points_for_every_Record = 200;
         },
         4, "Omega step (0.000096) is too small!", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Grid g({"A:1:BHZ   20.00   100.00"});
        c.change(g);
        char message[SPECTRAL_RANGE_MESSAGE_SIZE] = "";
        EXPECT_EQ(Fill_RecDescrList(g.range, SmallestStepCheck::On, message), c.code);
        EXPECT_STREQ(message, c.message);
        EXPECT_EQ(g.range.Total_Number_Points_for_all_of_Records, 0);
        EXPECT_STREQ(g.descriptions.entry(0), "A:1:BHZ   ???.??  ??  ???.??");
        if (c.keepsValues) {
            EXPECT_EQ(g.range.Delta_w_for_spectra, 0.0f);
            EXPECT_EQ(g.range.Number_Records_for_Spectra_Preparation, 0);
        }
    }
}

// A grid whose lines the computation inputs cannot hold is refused by Get,
// naming the usable limit, and nothing is set.  On the lattice of 4096
// samples of 1 s (dW = 2 pi/4096) with Nw 13:
// - 40 to 2000 s: bottom 3 dW, step 8 dW, top 99 dW; the lowest line
//   3 dW - 8 dW/2 lies below 0, the limit is (2 Nw - 1) 4096/99 s;
// - 5 to 150 s: bottom 28 dW, step 65 dW, top 808 dW; the highest line
//   (808 + 32.5) dW is above 0.99995, the limit is
//   2 pi (2 Nw - 1) / (2 (Nw - 1) 0.99995 + 28 dW);
// - 40 to 1000 s (bottom 5 dW, step 8 dW) and 7 to 150 s (top 580 dW,
//   step 46 dW) are held.
TEST(SpectralRange, GridsTheComputationInputsCannotHoldAreRefused)
{
    const double dW = 6.283185 / 4096;
    struct Case {
        float tmin, tmax;
        const char *limit;   // nullptr: held
        double value;
    };
    const Case cases[] = {
        {40.0f, 2000.0f, "the longest usable period is below", 25 * 4096.0 / 99},
        {5.0f, 150.0f, "the shortest usable period is above", 6.283185 * 25 / (24 * 0.99995 + 28 * dW)},
        {40.0f, 1000.0f, nullptr, 0},
        {7.0f, 150.0f, nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.tmin) + " to " + std::to_string(c.tmax));
        char periods[64];
        std::snprintf(periods, sizeof periods, "A:1:BHZ   %.2f   %.2f", c.tmin, c.tmax);
        Grid g({periods});
        g.range.N2N_FFT = 4096;
        g.range.Common_Minimum_Period = c.tmin;
        g.range.Common_Maximum_Period = c.tmax;
        g.range.Number_Points_for_every_Record = 13;
        char message[SPECTRAL_RANGE_MESSAGE_SIZE] = "";
        const int rc = Fill_RecDescrList(g.range, SmallestStepCheck::On, message);
        if (!c.limit) {
            EXPECT_EQ(rc, 0) << message;
            continue;
        }
        EXPECT_EQ(rc, 5);
        char limit[96];
        std::snprintf(limit, sizeof limit, "%s %.3f s", c.limit, c.value);
        EXPECT_NE(std::string(message).find(limit), std::string::npos) << message;
        EXPECT_EQ(g.range.Number_Points_for_every_Record, 13);
        EXPECT_EQ(g.range.Total_Number_Points_for_all_of_Records, 0);
        EXPECT_EQ(g.range.Correction_Common_Minimum_Period, 0.0f);
        EXPECT_TRUE(g.range.Record_Number_Points.empty());
        EXPECT_STREQ(g.descriptions.entry(0), "A:1:BHZ   ???.??  ??  ???.??");
    }
}

// The single-orbit form has no smallest-step check: the same input gives a
// grid with step dW.  In lattice steps the range is 65536/200 = 327.68 to
// 65536/100 = 655.36, so the grid runs from 328 to 655: OK refuses its 328
// points.
TEST(SpectralRange, WithoutTheSmallestStepCheckATinyStepIsAccepted)
{
    Grid g({"A:1:BHZ  100.00   200.00"});
    g.range.N2N_FFT = 65536;
    g.range.Common_Minimum_Period = 100.0f;
    g.range.Common_Maximum_Period = 200.0f;
    g.range.Number_Points_for_every_Record = 200;
    char message[SPECTRAL_RANGE_MESSAGE_SIZE];
    ASSERT_EQ(Fill_RecDescrList(g.range, SmallestStepCheck::Off, message), 0) << message;
    EXPECT_FLOAT_EQ(g.range.Record_Frequency_Step[0], TWO_PI / 65536.0f);
    EXPECT_EQ(Check_Spectral_Range_Limits(g.range, message), 1);
    EXPECT_EQ(g.range.Number_Points_for_every_Record, 655 - 328 + 1);
    EXPECT_STREQ(message, "Nw > 18: the grid fitted to the FFT lattice has 328 points");
}

TEST(SpectralRange, SetListGivesEveryRecordTheCommonRange)
{
    StringList periods(53);
    periods.append("KIEV:1:BHZ   ???.??   ???.??");
    periods.append("OBN:2:BHR   20.00   90.00");
    Set_Period_List(periods, "40.00", "150.00");
    EXPECT_STREQ(periods.entry(0), "KIEV:1:BHZ    40.00   150.00");
    EXPECT_STREQ(periods.entry(1), "OBN:2:BHR     40.00   150.00");
}

// The state's own Fill_RecDescrList is an unused placeholder; the
// computation is the one above.
TEST(SpectralRange, TheStatesPlaceholderDoesNothing)
{
    RecordingState s;
    char text[8] = "x";
    EXPECT_EQ(s.Fill_RecDescrList(text), 0);
    EXPECT_STREQ(text, "x");
}

} // namespace
