// The spectral range discretization dialog: typed numbers, "Set list",
// "Get" filling the dialog's fields from the grid computation, the line
// list, the OK checks and Cancel.
#include <gtest/gtest.h>

#include <ravlin/gui/RavlinMDRange.h>
#include <ravlin/record.h>

#include <vkit/vkit_test.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace {

// One record sampled once a second.
std::unique_ptr<CDbeSeis> OneSecondRecord()
{
    auto db = std::make_unique<CDbeSeis>("/d/w.wfdisc", "/d/r.site", "/d/o.origin");
    set_sei *s = db->Sei();
    s->sei = new SeiRecord *[1];
    s->sei[0] = new SeiRecord();
    s->sei[0]->dt = 1.0f;
    s->sei[0]->samprate = 1.0f;
    s->nsei = 1;
    return db;
}

struct Lists {
    std::vector<std::string> periods{"A   20.00   100.00", "B   30.00    60.00", "C   10.00    15.00",
                                     "D   25.00   200.00"};
    std::vector<std::string> descr{"A   ???.??  ??  ???.??", "B   ???.??  ??  ???.??", "C   ???.??  ??  ???.??",
                                   "D   ???.??  ??  ???.??"};
    std::vector<std::string> n2n{"256", "512", "1024"};
    std::unique_ptr<CDbeSeis> db = OneSecondRecord();

    static std::vector<char *> ptrs(std::vector<std::string> &v)
    {
        std::vector<char *> p;
        for (std::string &s : v)
            p.push_back(&s[0]);
        return p;
    }
    void load(RavlinMDRange &d, long fft = 1024)
    {
        auto a = ptrs(periods), b = ptrs(descr), c = ptrs(n2n);
        d.Range().N2N_FFT = fft;
        d.Set_Database(db.get());
        d.Set_RecPeriodList(a.data(), int(a.size()));
        d.Set_RecDescrList(b.data(), int(b.size()));
        d.Set_CombN2NList(c.data(), int(c.size()));
    }
};

} // namespace

// Grid of 1 s records, FFT length 1024, 20 to 100 s and Nw 10: the fields
// and the description list that Get shows.
TEST(RangeDialog, GetFillsFieldsAndDescriptionList)
{
    Harness h;
    Lists l;
    RavlinMDRange d(nullptr, "Range");
    l.load(d);
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(dd.value(5001), 2);  // the project's 1024 preselected
        dd.type(4012, "20");
        dd.type(4014, "100");
        dd.type(4020, "10");
        dd.press(3001);
        EXPECT_EQ(dd.text(4026), "    1024");
        EXPECT_EQ(dd.text(4016), "  20.078");
        EXPECT_EQ(dd.text(4018), "  93.091");
        EXPECT_EQ(dd.text(4020), "11");
        EXPECT_EQ(dd.text(4024), "23");
        EXPECT_EQ(dd.items(210), (std::vector<std::string>{"A    20.078  11   93.091", "B    33.032   4   53.895",
                                                            "C     0.000   0    0.000", "D    26.256   8   93.091"}));
        EXPECT_EQ(dd.value(210), -1);
        dd.select(210, 1);
        std::vector<std::string> lines = dd.items(230);
        ASSERT_EQ(lines.size(), 4u);
        // Line j: its angular frequency and the period 2 pi / that printed
        // frequency; the first line is the shortest period.
        for (std::size_t j = 0; j < lines.size(); ++j) {
            int n;
            float w, t;
            ASSERT_EQ(std::sscanf(lines[j].c_str(), "%d %f %f", &n, &w, &t), 3) << lines[j];
            EXPECT_EQ(n, int(j + 1));
            EXPECT_NEAR(t, 6.283185 / w, 1e-4);
        }
        EXPECT_NEAR(std::atof(lines[0].c_str() + 14), 33.032, 1e-3);
        EXPECT_NEAR(std::atof(lines[3].c_str() + 14), 53.895, 1e-3);
        EXPECT_TRUE(dd.screenshot(RAVLIN_SCREENSHOT_DIR "/RangeDialog.png"));
        dd.press(M_OK);
    });
    EXPECT_TRUE(d.RavlinAction("The Spectral Range Discretization."));
    for (const auto &o : h.overlaps(d))
        ADD_FAILURE() << "controls " << o.first << " and " << o.second << " overlap";
    EXPECT_EQ(d.Range().Number_Points_for_every_Record, 11);
    EXPECT_EQ(d.Range().Total_Number_Points_for_all_of_Records, 23);
    EXPECT_EQ(h.beeps(), 0);
    EXPECT_TRUE(h.notices().empty());
}

TEST(RangeDialog, TypedPeriodsSetListAndCancelRestores)
{
    struct Case {
        const char *text;
        bool accepted;
    } cases[] = {{"20", true}, {"20.5", true}, {"-20", false}, {"2e1", false}, {"0", false}, {"", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Harness h;
        Lists l;
        RavlinMDRange d(nullptr, "Range");
        l.load(d);
        h.onDialog([&](DialogDriver &dd) {
            dd.type(4002, c.text);
            dd.type(4004, "150");
            dd.press(3002);
            std::string tmin = std::string(c.text) == "20" ? "20.00" : c.text;
            char want[64];
            std::snprintf(want, sizeof want, "B   %6s   %6s", tmin.c_str(), "150.00");
            EXPECT_EQ(dd.items(200)[1], c.accepted ? std::string(want) : l.periods[1]);
            dd.type(4004, "90");
            dd.select(200, 2);  // one entry
            if (c.accepted) {
                std::snprintf(want, sizeof want, "C   %6s   %6s", tmin.c_str(), "90.00");
                EXPECT_EQ(dd.items(200)[2], want);
            }
            dd.press(M_Cancel);
        });
        EXPECT_FALSE(d.RavlinAction("t"));
        EXPECT_EQ(h.beeps(), c.accepted ? 0 : 2);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(d.PeriodList().entry(i), l.periods[i]);
    }
}

TEST(RangeDialog, OkRefusals)
{
    struct Case {
        int nw, total;
        const char *notice;
        ItemVal field;
        const char *shown;
    } cases[] = {
        {19, 100, "Nw > 18: the grid fitted to the FFT lattice has 19 points", 4020, "??"},
        {10, 901, "Total > 900", 4024, "???"},
        {18, 900, "Push 'Get' button, then 'OK' button", 4020, "18"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.notice);
        Harness h;
        Lists l;
        l.descr = {"A    20.078  11   93.091", "B    33.032   4   53.895", "C     0.000   0    0.000",
                   "D    26.256   8   93.091"};
        RavlinMDRange d(nullptr, "Range");
        l.load(d);
        d.Range().Number_Points_for_every_Record = c.nw;
        d.Range().Total_Number_Points_for_all_of_Records = c.total;
        h.onDialog([&](DialogDriver &dd) {
            dd.press(M_OK);
            EXPECT_TRUE(dd.isOpen());
            EXPECT_EQ(dd.text(c.field), c.shown);
            dd.press(M_Cancel);
        });
        EXPECT_FALSE(d.RavlinAction("t"));
        ASSERT_EQ(h.notices().size(), 1u);
        EXPECT_EQ(h.notices()[0].second, c.notice);
    }
}

// The phase-velocity period (4008) is read at OK: any finite number, a
// sign and an exponent allowed (0 or less turns the limit off), an empty
// text keeps the value; any other text keeps the dialog open with a beep, a
// notice and the marker "???.?", and the value typed next is taken.
TEST(RangeDialog, PhaseVelocityPeriodCheckedAtOk)
{
    struct Case {
        const char *typed;
        bool taken;
        float value;   // what OK leaves, the first text's or, when refused, the second's
    } cases[] = {
        {"-5", true, -5.0f},  {"0", true, 0.0f},     {" 7.25 ", true, 7.25f}, {"2.5e1", true, 25.0f},
        {"", true, 12.5f},    {"1e40", false, 30.0f}, {"nan", false, 30.0f},  {"inf", false, 30.0f},
        {"-1e39", false, 30.0f}, {"12abc", false, 30.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        Harness h;
        Lists l;
        RavlinMDRange d(nullptr, "Range");
        l.load(d);
        d.Phase_Velocity_Minimum_Period = 12.5f;
        bool open = false;
        std::string shown;
        h.onDialog([&](DialogDriver &dd) {
            EXPECT_EQ(dd.text(4008), " 12.50");
            dd.type(4012, "20");
            dd.type(4014, "100");
            dd.type(4020, "10");
            dd.press(3001);
            dd.type(4008, c.typed);
            dd.press(M_OK);
            open = dd.isOpen();
            if (!open) {
                return;
            }
            shown = dd.text(4008);
            if (std::string(c.typed) == "1e40") {
                EXPECT_TRUE(dd.screenshot(RAVLIN_SCREENSHOT_DIR "/RangeDialogPhaseVelocityRefused.png"));
            }
            dd.type(4008, "30");
            dd.press(M_OK);
            EXPECT_FALSE(dd.isOpen());
        });
        EXPECT_TRUE(d.RavlinAction("t"));
        EXPECT_EQ(open, !c.taken);
        EXPECT_EQ(d.Phase_Velocity_Minimum_Period, c.value);
        if (c.taken) {
            EXPECT_EQ(h.beeps(), 0);
            EXPECT_TRUE(h.notices().empty());
        } else {
            EXPECT_EQ(shown, "???.?");
            EXPECT_EQ(h.beeps(), 1);
            const std::vector<std::string> notice = {std::string("PhVel T min '") + c.typed + "' is not a finite number"};
            std::vector<std::string> notices;
            for (const auto &n : h.notices())
                notices.push_back(n.second);
            EXPECT_EQ(notices, notice);
        }
    }
}

TEST(RangeDialog, FailedGetShowsItsMessageAndRefusesOk)
{
    Harness h;
    Lists l;
    RavlinMDRange d(nullptr, "Range");
    l.load(d, 256);
    h.onDialog([&](DialogDriver &dd) {
        dd.choose(5001, 0);
        dd.type(4012, "20");
        dd.type(4014, "20");  // empty range
        dd.type(4020, "10");
        dd.press(3001);
        dd.type(4020, "1.5");  // refused text: beep only
        dd.press(3001);
        dd.press(M_OK);
        EXPECT_TRUE(dd.isOpen());
        dd.press(M_Cancel);
    });
    EXPECT_FALSE(d.RavlinAction("t"));
    // The refused Nw text and OK over the "??" entries beep; the grid's
    // refusal is a notice.
    EXPECT_EQ(h.beeps(), 2);
    ASSERT_EQ(h.notices().size(), 1u);
    EXPECT_FALSE(h.notices()[0].second.empty());
}

// Get refuses a grid whose lines the computation inputs cannot hold with a
// notice naming the usable limit, leaves the description list and the
// fields as they were and keeps OK refused; the range then corrected is
// taken.  1 s records, FFT length 4096, Nw 13: 40 to 2000 s gives the grid
// 3, 11, ..., 99 times 2 pi/4096, whose lowest line lies half a step below
// 0 (limit 25 x 4096/99 s); 5 to 150 s gives 28, 93, ..., 808 times it,
// whose highest line (808 + 32.5) 2 pi/4096 is above 0.99995.
TEST(RangeDialog, GetRefusesAGridTheComputationInputsCannotHold)
{
    Harness h;
    Lists l;
    l.n2n = {"1024", "2048", "4096"};
    RavlinMDRange d(nullptr, "Range");
    l.load(d, 4096);
    const struct {
        const char *tmin, *tmax;
    } refused[] = {{"40", "2000"}, {"5", "150"}};
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(dd.value(5001), 2);
        for (const auto &r : refused) {
            dd.type(4012, r.tmin);
            dd.type(4014, r.tmax);
            dd.type(4020, "13");
            dd.press(3001);
            EXPECT_EQ(dd.items(210), l.descr);
            EXPECT_EQ(dd.text(4016), "        ");
            EXPECT_EQ(dd.text(4020), "13");
        }
        dd.press(M_OK);
        EXPECT_TRUE(dd.isOpen());
        EXPECT_TRUE(dd.screenshot(RAVLIN_SCREENSHOT_DIR "/RangeDialog_refused_grid.png"));
        dd.type(4012, "40");
        dd.type(4014, "1000");
        dd.press(3001);
        EXPECT_NE(dd.items(210), l.descr);
        dd.press(M_OK);
    });
    EXPECT_TRUE(d.RavlinAction("t"));
    // OK over the untouched "??" entries beeps.
    EXPECT_EQ(h.beeps(), 1);
    ASSERT_EQ(h.notices().size(), 2u);
    char limit[64];
    std::snprintf(limit, sizeof limit, "the longest usable period is below %.3f s", 25 * 4096.0 / 99);
    EXPECT_NE(h.notices()[0].second.find(limit), std::string::npos) << h.notices()[0].second;
    std::snprintf(limit, sizeof limit, "the shortest usable period is above %.3f s",
                  6.283185 * 25 / (24 * 0.99995 + 28 * 6.283185 / 4096));
    EXPECT_NE(h.notices()[1].second.find(limit), std::string::npos) << h.notices()[1].second;
    EXPECT_EQ(d.Range().Number_Points_for_every_Record, 13);
}

// The project's stored discretization feeds the line list before any Get,
// but only when it has one entry per entry of the period list.
TEST(RangeDialog, StoredArraysOnlyWhenCountsAgree)
{
    const float lower[] = {0.1f, 0.2f}, upper[] = {0.3f, 0.4f}, tmin[] = {20, 15}, tmax[] = {60, 30},
                step[] = {0.1f, 0.1f};
    const int points[] = {3, 3};
    for (int count : {4, 2}) {
        SCOPED_TRACE(count);
        Harness h;
        Lists l;
        RavlinMDRange d(nullptr, "Range");
        l.load(d);
        d.Range().Number_Points_for_every_Record = 3;
        std::vector<float> lo(4, 0.1f), up(4, 0.3f), t1(4, 20), t2(4, 60), st(4, 0.1f);
        std::vector<int> np(4, 3);
        if (count == 4)
            d.Set_PreSpeArray(lo.data(), up.data(), t1.data(), t2.data(), st.data(), np.data(), 4);
        else
            d.Set_PreSpeArray(lower, upper, tmin, tmax, step, points, 2);
        h.onDialog([&](DialogDriver &dd) {
            dd.select(210, 3);
            std::vector<std::string> lines = dd.items(230);
            if (count == 4) {
                ASSERT_EQ(lines.size(), 3u);
                char want[32];  // 2 pi in single precision over the printed 0.30000
                std::snprintf(want, sizeof want, " 1  0.30000  %8.4f ", 6.283185f / 0.3f);
                EXPECT_EQ(lines[0], want);
            } else {
                EXPECT_TRUE(lines.empty());
            }
            dd.press(M_Cancel);
        });
        EXPECT_FALSE(d.RavlinAction("t"));
    }
}

// A project that has its discretization (the README example after Get and
// Save, opened again) shows the corrected periods at once: the dialog is
// whole at its first showing, the "N points FFT" frame right of both
// corrected-period fields.  Checked on X as well (ravlin_x11_dialogs).
TEST(RangeDialog, StoredDiscretizationIsWholeAtFirstShowing)
{
    Harness h;
    Lists l;
    RavlinMDRange d(nullptr, "Range");
    l.load(d, 8192);
    SpectralRange &r = d.Range();
    r.Common_Minimum_Period = 40;
    r.Common_Maximum_Period = 150;
    r.Correction_Common_Minimum_Period = 41.166f;
    r.Correction_Common_Maximum_Period = 148.945f;
    r.Number_Points_for_every_Record = 13;
    r.Total_Number_Points_for_all_of_Records = 208;
    h.onDialog([&](DialogDriver &dd) {
        EXPECT_EQ(dd.text(4018), "148.95");
        const QRect frame = h.geometry(d, 16);
        for (ItemVal id : {4016, 4018})
            EXPECT_GT(frame.left(), h.geometry(d, id).right()) << id;
        EXPECT_TRUE(dd.screenshot(RAVLIN_SCREENSHOT_DIR "/RangeDialogStored.png"));
        dd.press(M_Cancel);
    });
    d.RavlinAction("The Spectral Range Discretization.");
}
