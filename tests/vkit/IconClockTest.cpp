// Icons from colour-mapped arrays; clock texts from a frozen clock; traces.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "vkit/vkit_test.h"

TEST(VkitIcon, PixelsFollowTheColourMap)
{
    // 2 colours (red, blue); 2 rows of 3 pixels; one index beyond the map.
    static const unsigned char bits[] = {1, 255, 0, 0, 0, 0, 255,
                                         0, 1, 0,
                                         1, 2, 1};
    // Rows come before columns: 2 high and 3 wide, while QImage's pixel takes x first.
    vIcon icon(bits, 2, 3);
    // Both image() calls lie inside the capture, so the exact comparison at the end also proves
    // that the bad index is reported once, not once per call. The equal addresses show that the
    // second call returns the same image.
    testing::internal::CaptureStderr();
    const QImage &img = icon.image();
    const QImage &again = icon.image();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(img.width(), 3);
    ASSERT_EQ(img.height(), 2);
    EXPECT_EQ(&img, &again);
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    EXPECT_EQ(img.pixel(0, 0), red);
    EXPECT_EQ(img.pixel(1, 0), blue);
    EXPECT_EQ(img.pixel(2, 0), red);
    EXPECT_EQ(img.pixel(0, 1), blue);
    // The pixel with index 2 is transparent, and its neighbours keep their colours.
    EXPECT_EQ(qAlpha(img.pixel(1, 1)), 0);
    EXPECT_EQ(img.pixel(2, 1), blue);
    EXPECT_EQ(err, "vkit: icon 2x3 uses colour index 2 beyond its 2 colours\n");
}

TEST(VkitClock, TwelveHourTimeAndDate)
{
    struct Case {
        int h, mi, s;
        const char *time;
    };
    // Hour 0 reads as 12 AM and hour 12 as 12 PM; from 13 on 12 is subtracted, so 13 gives 01 PM.
    const Case cases[] = {
        {0, 5, 9, "12:05:09 AM"},
        {12, 0, 0, "12:00:00 PM"},
        {13, 0, 0, "01:00:00 PM"},
        {11, 59, 59, "11:59:59 AM"},
        {23, 1, 2, "11:01:02 PM"},
    };
    vkit::test::Harness h;
    for (const Case &c : cases) {
        // Months count from 1 here: 3 gives Mar.
        h.setClock(2026, 3, 7, c.h, c.mi, c.s);
        char buf[32];
        vGetLocalTime(buf);
        EXPECT_STREQ(buf, c.time);
        vGetLocalDate(buf);
        EXPECT_STREQ(buf, "07 Mar 2026");
    }
    h.setClock(1999, 12, 31, 0, 0, 0);
    char buf[32];
    vGetLocalDate(buf);
    EXPECT_STREQ(buf, "31 Dec 1999");
}

TEST(VkitTrace, AllBitsOfTheMaskMustBeSet)
{
    // DebugState is global, so it is put back before the check and later tests see their own mask.
    const unsigned int saved = DebugState;
    // 0x410 holds the bits 0x400 and 0x10. 0x402 also needs 0x2 and stays silent, while 0x400 is
    // wholly contained and prints.
    DebugState = 0x410;
    testing::internal::CaptureStderr();
    vTrace(0x402, "commands %d\n", 1);
    vTrace(0x410, "application %d\n", 2);
    vTrace(0x400, "part %d\n", 3);
    const std::string err = testing::internal::GetCapturedStderr();
    DebugState = saved;
    EXPECT_EQ(err, "application 2\npart 3\n");
}

// The destruction category 0x600 is two bits: a mask holding only one of
// them does not show it.
TEST(VkitTrace, DestructionCategoryNeedsBothBits)
{
    const unsigned int saved = DebugState;
    struct Case {
        unsigned int state;
        bool shown;
    };
    for (const Case &c : {Case{0x600, true}, Case{0xFFFF, true}, Case{0x400, false}, Case{0x200, false},
                          Case{0x0, false}}) {
        SCOPED_TRACE(c.state);
        DebugState = c.state;
        // A fresh capture for each mask keeps one case's text out of the next.
        testing::internal::CaptureStderr();
        vTrace(0x600, "destructor %s\n", "window");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, c.shown ? "destructor window\n" : "");
    }
    DebugState = saved;
}

TEST(VkitTimer, FrozenUnderTheHarness)
{
    class Counter : public vTimer {
    public:
        int ticks = 0;
        void TimerTick() override { ++ticks; }
    };
    vkit::test::Harness h;
    Counter t;
    t.TimerSet(1000);
    EXPECT_TRUE(t.TimerRunning());
    EXPECT_EQ(t.TimerInterval(), 1000);
    // The tick is called by hand; a count of exactly 1 shows that the timer added none of its own.
    t.TimerTick();
    EXPECT_EQ(t.ticks, 1);
    t.TimerStop();
    EXPECT_FALSE(t.TimerRunning());
}

TEST(VkitTimer, TicksPeriodicallyInARealEventLoop)
{
    class Counter : public vTimer {
    public:
        int ticks = 0;
        void TimerTick() override { ++ticks; }
    };
    vkit::test::ensureApplication();
    Counter t;
    // 200 ms at 10 ms would give about 20 ticks; asking for 3 leaves room for a slow machine.
    t.TimerSet(10);
    QTest::qWait(200);
    t.TimerStop();
    const int ticks = t.ticks;
    EXPECT_GE(ticks, 3);
    // Five more intervals pass with the event loop running, so a timer that was still active would
    // raise the count.
    QTest::qWait(50);
    EXPECT_EQ(t.ticks, ticks);
}
