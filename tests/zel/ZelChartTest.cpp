// The expected-velocity chart without a toolkit: curve of one row, pages,
// box layout, pixel mapping, order, texts and the paging buttons.
#include <zelorigin/Chart.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace zel::chart;

namespace {

// w of the closed form: the apparent velocity of an event wave arriving
// with the main-shock wave of velocity v.
double Apparent(double v, double d0, double d, double t0, double t1) { return d * v / (d0 + v * (t0 - t1)); }

} // namespace

// With d = d0 and t0 = t1 the closed form reduces to w = v, so the curve must run from corner to
// corner. Plot coordinates are velocities less 2: the range 2 to 10 becomes 0 to 8.
TEST(ZelChartCurve, DiagonalWhenDistancesAndTimesAgree)
{
    const Curve c = ComputeCurve(1000.0, 1000.0, 5000.0, 5000.0);
    ASSERT_EQ(c.kind, Curve::Lines);
    ASSERT_EQ(c.segments.size(), 71u);
    EXPECT_NEAR(c.segments.front().from.x, 0.0, 1e-9);
    EXPECT_NEAR(c.segments.front().from.y, 0.0, 1e-9);
    EXPECT_NEAR(c.segments.back().to.x, 8.0, 1e-9);
    EXPECT_NEAR(c.segments.back().to.y, 8.0, 1e-9);
    for (size_t i = 0; i < c.segments.size(); ++i) {
        EXPECT_NEAR(c.segments[i].to.x, c.segments[i].to.y, 1e-9);
        if (i > 0) { // one polyline
            // Exact equality is meant here: each segment has to start at the very point where the
            // one before it ended.
            EXPECT_EQ(c.segments[i].from.x, c.segments[i - 1].to.x);
            EXPECT_EQ(c.segments[i].from.y, c.segments[i - 1].to.y);
        }
    }
}

TEST(ZelChartCurve, LegendsAndRowsWithoutCurve)
{
    struct Case {
        const char *name;
        double d0, d, t0, t1;
        Curve::Kind kind;
    };
    // The kind follows from w over v = 2 to 10. In the second case w = 3000 v / (1000 - 400 v),
    // which is 30 at v = 2 and turns negative past v = 2.5, yet still counts as above 10. In the
    // third, w = 1000 v / (1000 + 100000 v) stays near 0.01, so it is below 2.
    const Case cases[] = {
        {"event long after the main shock", 1000, 1000, 0, 1000, Curve::Above10},
        {"event just after: every w above 10", 1000, 3000, 0, 400, Curve::Above10},
        {"event long before the main shock", 1000, 1000, 100000, 0, Curve::Below2},
        {"times out of range", 1000, 1000, 0, 2e10, Curve::Nothing},
        {"distance not finite", NAN, 1000, 0, 0, Curve::Nothing},
        {"time not finite", 1000, 1000, INFINITY, 0, Curve::Nothing},
    };
    for (const Case &k : cases) {
        const Curve c = ComputeCurve(k.d0, k.d, k.t0, k.t1);
        EXPECT_EQ(c.kind, k.kind) << k.name;
        EXPECT_TRUE(c.segments.empty()) << k.name;
    }
}

TEST(ZelChartCurve, EntersAtBottomAndLeavesAtTop)
{
    // Here t0 - t1 = -80, so w = 400 v / (1000 - 80 v). It reaches 2 at v = 2000 / 560 = 3.57 and
    // 10 at v = 10000 / 1200 = 8.33. Both lie inside the plotted range, so the curve is cut at the
    // bottom and at the top.
    const double d0 = 1000, d = 400, t0 = 100, t1 = 180;
    const Curve c = ComputeCurve(d0, d, t0, t1);
    ASSERT_EQ(c.kind, Curve::Lines);
    ASSERT_GE(c.segments.size(), 3u);
    // w = 2 and w = 10 solved from the closed form: v = 2 d0 / (d + 2 (t0 - t1)) ...
    const double vEntry = 2.0 * d0 / (d - 2.0 * (t0 - t1));
    const double vExit = 10.0 * d0 / (d - 10.0 * (t0 - t1));
    ASSERT_GT(vEntry, 2.0);
    ASSERT_LT(vExit, 10.0);
    EXPECT_NEAR(c.segments.front().from.x, vEntry - 2.0, 1e-9);
    EXPECT_DOUBLE_EQ(c.segments.front().from.y, 0.0);
    EXPECT_NEAR(c.segments.back().from.x, vExit - 2.0, 1e-9);
    EXPECT_DOUBLE_EQ(c.segments.back().from.y, 8.0);
    // every sampled point lies on the closed form and inside the plot
    for (size_t i = 0; i + 1 < c.segments.size(); ++i) {
        const Point p = c.segments[i].to;
        EXPECT_NEAR(p.y + 2.0, Apparent(p.x + 2.0, d0, d, t0, t1), 1e-9);
        EXPECT_GE(p.y, 0.0);
        EXPECT_LE(p.y, 8.0);
    }
    // The closing segment is drawn backwards, from the crossing at the top edge to the last
    // sampled point. That is why the exit is looked for in its from end and why the loop above
    // stops one segment short.
    EXPECT_EQ(c.segments.back().to.x, c.segments[c.segments.size() - 2].to.x);
}

TEST(ZelChartPages, CountsAndRowsPerPage)
{
    // Twelve rows fill a page and a started page counts in full: 12 rows give 1 page, 13 give 2.
    // Zero or negative row counts give no page.
    const std::pair<int, int> table[] = {{0, 0}, {-3, 0}, {1, 1}, {12, 1}, {13, 2}, {24, 2}, {25, 3}};
    for (auto [rows, pages] : table)
        EXPECT_EQ(PageCount(rows), pages) << rows;
    // Pages count from 0, so page 1 starts at row 12. A page past the end has 0 rows rather than a
    // negative number.
    EXPECT_EQ(RowsOnPage(13, 0), 12);
    EXPECT_EQ(RowsOnPage(13, 1), 1);
    EXPECT_EQ(FirstRowOnPage(1), 12);
    EXPECT_EQ(RowsOnPage(13, 2), 0);
    EXPECT_EQ(RowsOnPage(0, 0), 0);
}

TEST(ZelChartPages, MainShockSkippedInStationMode)
{
    const int mainRow = 2; // origin row 3 counted from 1
    std::vector<int> shown;
    // Chart rows before the main shock map to themselves and later ones move up by one, so chart
    // row 2 becomes origin row 3. The caption then adds one for the reader and shows Ev(4).
    for (int r = 0; r < 4; ++r)
        shown.push_back(OriginRowOfChartRow(r, mainRow));
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 3, 4}));
    const auto caption = EventCaption(OriginRowOfChartRow(2, mainRow), 0.0f, 1234.0f);
    ASSERT_EQ(caption.size(), 2u);
    EXPECT_EQ(caption[0], " Ev(4) dAz =   0.00");
    EXPECT_EQ(caption[1], " d =  1234");
}

TEST(ZelChartTexts, AzimuthDifferenceWrapped)
{
    // Differences beyond half a circle are brought back by 360 degrees: 340 becomes -20 and -340
    // becomes 20. Both 180 and -180 stay as they are, so the sign at the limit is kept.
    const std::pair<float, float> table[] = {{350.0f - 10.0f, -20.0f}, {10.0f - 350.0f, 20.0f}, {180.0f, 180.0f},
                                             {-180.0f, -180.0f},       {45.0f, 45.0f}};
    for (auto [in, out] : table)
        EXPECT_FLOAT_EQ(WrapDeltaAzimuth(in), out) << in;
    // The captions wrap the difference themselves, so callers may pass a plain subtraction of two
    // azimuths.
    EXPECT_EQ(StationCaption("KIV", 12.5f, 340.0f, 1000, 900)[1], "dAz = -20.00");
    EXPECT_EQ(EventCaption(0, -340.0f, 1)[0], " Ev(1) dAz =  20.00");
}

TEST(ZelChartTexts, TitlesAndExplanations)
{
    zel::OriRecord o;
    o.month = 5, o.day = 17, o.year = 1999, o.doy = 137, o.hour = 12, o.minute = 3;
    o.second = 45.25f, o.lat = 10.5f, o.lon = -20.25f, o.depth = 33.0f, o.mb = 5.1f, o.ms = 4.8f;
    // Row index 2 is shown as event 3, and the year 1999 as 99. Month, hour and minute are padded
    // with blanks, not zeros.
    EXPECT_EQ(EventTitle(2, o), "EVENT(3):  5/17/99 (137) 12: 3:45.250  10.500  -20.250   33  5.10 4.80");
    EXPECT_EQ(StationTitle("KIV      43.956   42.688", 12.0f, 1500.0f),
              "KIV      43.956   42.688  Az =  12.00  d0 =  1500");
    // The arguments are the event row, the page counted from 0 and the number of pages, so page 1
    // of 2 prints as 2 of 2. A row of -1 stands for no particular event and gives the text "event
    // N".
    const auto e0 = ExplanationLines(2, 1, 2);
    ASSERT_EQ(e0.size(), 3u);
    EXPECT_EQ(e0[1], "dAz: difference of Azimuthes from the station to Event (3) and Main event.");
    EXPECT_NE(e0[2].find("distance to event (3)              (p.  2 of  2)"), std::string::npos);
    const auto e1 = ExplanationLines(-1, 0, 1);
    EXPECT_NE(e1[2].find("event N              (p.  1 of  1)"), std::string::npos);
    // an overlong station line does not overrun the title
    const std::string longLine(5000, 'A');
    EXPECT_LT(StationTitle(longLine.c_str(), 0, 0).size(), 512u);
}

TEST(ZelChartLayout, MarginsFromScreenHeight)
{
    // For a height of 1080 the side is 918, which is 0.85 of it. The margins are fractions of the
    // side with the decimals cut off, not rounded: 0.016 * 918 = 14.69 gives a gap of 14.
    const Margins m = ChartMargins(1080);
    EXPECT_EQ(m.side, 918);
    EXPECT_EQ(m.left, static_cast<int>(0.07 * 918));
    EXPECT_EQ(m.top, static_cast<int>(0.18 * 918));
    EXPECT_EQ(m.gap, static_cast<int>(0.016 * 918));
    EXPECT_EQ(m.offset, static_cast<int>(0.033 * 918));
    EXPECT_EQ(ChartMargins(4000).side, kBackBufferSide); // never larger than the back buffer
    EXPECT_EQ(ChartMargins(0).side, 0);
}

TEST(ZelChartLayout, BoxesInBandsOfFour)
{
    // An origin away from 0,0 makes the test notice a box that forgets the rectangle's own
    // position.
    const Rect r{10, 20, 1000, 1000};
    const int g = 16, o = 33;
    const PageLayout p = LayoutPage(r, g, o);
    // bw = (1000 - 48) / 4.12 = 231.07, bh = (1000 - 104 - 33) * 0.275 = 237.325
    EXPECT_EQ(p.box[0].width, 231);
    EXPECT_EQ(p.box[0].height, 237);
    // Box 5 is the second box of the second band: one box and two gaps from the left give 10 + 32
    // + 231 = 273. Its top is 20 + 33 + 269 = 322, where 269 is 32 + 237.325 cut to an integer.
    EXPECT_EQ(p.box[5].x, 10 + 2 * 16 + 231);
    EXPECT_EQ(p.box[5].y, 20 + 33 + static_cast<int>(2 * 16 + 237.325));
    EXPECT_EQ(p.box[11].y, 20 + 33 + static_cast<int>(3 * 16 + 2 * 237.325));
    EXPECT_EQ(p.bandTop, 20 + 33 + 16);
    // Both font sizes come from gap plus offset, 16 + 33 = 49; the caption font is 49 / 2.4 =
    // 20.4, rounded to 20.
    EXPECT_EQ(p.captionFont, static_cast<int>(std::lround(49 / 2.4)));
    EXPECT_EQ(p.rowFont, static_cast<int>(std::lround(49 / 2.8)));
    for (int i = 0; i < kRowsPerPage; ++i) {
        const Rect &b = p.box[i], &a = p.plot[i];
        // The insets leave room for captions and axis labels. A box of 231 by 237 keeps a plot of
        // 163 by 147.
        EXPECT_EQ(a.x, b.x + 38);
        EXPECT_EQ(a.y, b.y + 62);
        EXPECT_EQ(a.x + a.width, b.x + b.width - 30);
        EXPECT_EQ(a.y + a.height, b.y + b.height - 28);
        EXPECT_LE(b.x + b.width, r.x + r.width);
        EXPECT_LE(b.y + b.height, r.y + r.height);
        // The first box of a band is left out, because the box before it in the array stands at
        // the far end of the band above.
        if (i % 4) { // neighbours separated by the gap
            EXPECT_EQ(b.x, p.box[i - 1].x + p.box[i - 1].width + g);
        }
    }
}

TEST(ZelChartLayout, PlotCoordinatesToPixels)
{
    // One plot unit is 400 / 8 = 50 pixels across and 200 / 8 = 25 down. Pixel rows grow
    // downwards, so plot value 0 lies at the bottom, 50 + 200 = 250, and 8 at the top, 50.
    const Rect r{100, 50, 400, 200};
    int px = -1, py = -1;
    ASSERT_TRUE(DisplayX(0.0, r, px));
    EXPECT_EQ(px, 100);
    ASSERT_TRUE(DisplayX(8.0, r, px));
    EXPECT_EQ(px, 500);
    ASSERT_TRUE(DisplayX(1.0, r, px));
    EXPECT_EQ(px, 150);
    ASSERT_TRUE(DisplayY(0.0, r, py));
    EXPECT_EQ(py, 250);
    ASSERT_TRUE(DisplayY(8.0, r, py));
    EXPECT_EQ(py, 50);
    // A value that is not finite or too large for an int is refused, and the output keeps what it
    // held. The 7 set here shows that nothing was written.
    px = py = 7;
    for (double bad : {double(NAN), double(INFINITY), 1e300, -1e300}) {
        EXPECT_FALSE(DisplayX(bad, r, px)) << bad;
        EXPECT_FALSE(DisplayY(bad, r, py)) << bad;
    }
    EXPECT_EQ(px, 7);
    EXPECT_EQ(py, 7);
}

TEST(ZelChartGeometry, StationsOrderedByMainShockAzimuth)
{
    const std::vector<float> az = {-10.0f, 170.0f, 5.0f, -170.0f, 5.0f};
    // independent order: by azimuth, ties by line number
    std::vector<int> expected(az.size());
    for (size_t i = 0; i < az.size(); ++i)
        expected[i] = static_cast<int>(i);
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) { return az[a] < az[b]; });
    EXPECT_EQ(StationOrder(az), expected);
    EXPECT_TRUE(StationOrder({}).empty());
}

TEST(ZelChartGeometry, StationLineAndAzimuths)
{
    std::string code;
    float lat = 0, lon = 0;
    // Only the code and the two coordinates are needed; whatever follows them on the line does no
    // harm. A line without two numbers, an empty line and a null pointer are all refused.
    ASSERT_TRUE(ReadStationLine("KIV      43.956   42.688   12.00   10.00 x", code, lat, lon));
    EXPECT_EQ(code, "KIV");
    EXPECT_FLOAT_EQ(lat, 43.956f);
    EXPECT_FLOAT_EQ(lon, 42.688f);
    EXPECT_FALSE(ReadStationLine("KIV  north", code, lat, lon));
    EXPECT_FALSE(ReadStationLine("", code, lat, lon));
    EXPECT_FALSE(ReadStationLine(nullptr, code, lat, lon));

    // station on the equator at 0 E, epicentre 10 degrees east of it
    float shift = -1;
    const RowGeometry g = GeometryOf(0.0f, 0.0f, 0.0f, 10.0f, shift);
    // One degree along the equator is about 111.32 km, so the expected distance is some 1113 km,
    // with 2 km allowed for the difference in method.
    const double equatorKmPerDegree = 2.0 * M_PI * 6378.137 / 360.0;
    EXPECT_NEAR(g.distance, 10.0 * equatorKmPerDegree, 2.0);
    EXPECT_NEAR(std::fabs(g.azimuth), 90.0, 0.01); // epicentre -> station: west
    EXPECT_LT(g.azimuth, 0.0f);
    EXPECT_NEAR(g.backAzimuth, 90.0, 0.01); // station -> epicentre: east
    // The shift that GeometryOf hands back for this station yields no message; a reduction of 0.5
    // degrees does.
    EXPECT_TRUE(LatitudeReductionInfo("KIV", shift).empty());
    EXPECT_EQ(LatitudeReductionInfo("KIV", 0.5f),
              "Info: Azimuth calculation: Station (KIV) latitude is reduced by    0.50 degree.\n");
}

TEST(ZelChartPaging, ButtonsFollowThePage)
{
    // The next button starts out enabled even for a single page. The first press finds no further
    // page, returns false and only then switches the button off, leaving it shown as pressed.
    Paging one; // one page: next turns nothing and leaves previous off
    one.pages = 1;
    EXPECT_FALSE(one.prevSensitive);
    EXPECT_TRUE(one.nextSensitive);
    EXPECT_FALSE(one.next());
    EXPECT_EQ(one.page, 0);
    EXPECT_FALSE(one.nextSensitive);
    EXPECT_TRUE(one.nextPressed);
    EXPECT_FALSE(one.prevSensitive);

    Paging two;
    two.pages = 2;
    EXPECT_TRUE(two.next());
    EXPECT_EQ(two.page, 1);
    EXPECT_FALSE(two.nextSensitive);
    EXPECT_TRUE(two.prevSensitive);
    EXPECT_FALSE(two.prevPressed);
    // Going back to the first page uses up the previous button and releases the next one, so the
    // two buttons swap states.
    two.previous();
    EXPECT_EQ(two.page, 0);
    EXPECT_FALSE(two.prevSensitive);
    EXPECT_TRUE(two.prevPressed);
    EXPECT_TRUE(two.nextSensitive);
    EXPECT_FALSE(two.nextPressed);

    Paging none; // no rows: the page stays 0 both ways
    EXPECT_FALSE(none.next());
    EXPECT_EQ(none.page, 0);
    EXPECT_FALSE(none.prevSensitive);
    none.previous();
    EXPECT_EQ(none.page, 0);
}

TEST(ZelChartArrays, DeleteHelpersFreeAndNullThePointer)
{
    // The row count passed on must match the one allocated here, since each row is freed before
    // the outer array. The pointer is set to null, which makes a second call harmless.
    float **two = new float *[3];
    for (int i = 0; i < 3; ++i)
        two[i] = new float[4];
    zel::Delete2DFloatArray(3, two);
    EXPECT_EQ(two, nullptr);
    zel::Delete2DFloatArray(3, two); // null: nothing

    float ***three = new float **[2];
    for (int i = 0; i < 2; ++i) {
        three[i] = new float *[3];
        for (int k = 0; k < 3; ++k)
            three[i][k] = new float[5];
    }
    // Only the outer two sizes are passed; the length of the innermost arrays is not needed to
    // free them.
    zel::Delete3DFloatArray(2, 3, three);
    EXPECT_EQ(three, nullptr);

    // These row pointers are never set. A count of 0 keeps the helper from touching them, while
    // the outer array is still freed.
    float **outerOnly = new float *[2];
    zel::Delete2DFloatArray(0, outerOnly);
    EXPECT_EQ(outerOnly, nullptr);
}

namespace {

zel::OriRecord Origin(float lat, float lon, double time)
{
    zel::OriRecord o;
    o.lat = lat;
    o.lon = lon;
    o.time = time;
    // The calendar fields are the same for every origin and do not follow from time, so tests on
    // times have to use the time field.
    o.year = 2000, o.month = 1, o.day = 2, o.doy = 2;
    return o;
}

} // namespace

TEST(ZelChartInit, StationModeSkipsTheMainShock)
{
    std::vector<zel::OriRecord> origins;
    for (int i = 0; i < 14; ++i)
        origins.push_back(Origin(10.0f + i, 20.0f, 1e9 + 3600.0 * i));
    const std::vector<std::string> lines = {"AAA      0.000   0.000   10.00   20.00"};
    ChartData data;
    std::string info;
    ASSERT_TRUE(InitChart(origins, lines, 1, 0, 2, data, info)) << info;
    ASSERT_EQ(data.rows.size(), 13u);
    EXPECT_EQ(data.pages, 2);
    EXPECT_EQ(data.rows[2].caption[0].substr(0, 7), " Ev(4) ");
    // t0 is the main shock's time in each row and t1 that of the row's own event. Chart row 2 must
    // already take origin 3.
    EXPECT_EQ(data.rows[2].t1, origins[3].time);
    EXPECT_EQ(data.rows[2].t0, origins[2].time);
    EXPECT_EQ(data.title.substr(0, lines[0].size()), lines[0]);

    EXPECT_FALSE(InitChart(origins, lines, 1, 5, 2, data, info)); // no such station line
    // Row 14 is the first one past the end of the 14 origins.
    EXPECT_FALSE(InitChart(origins, lines, 1, 0, 14, data, info)); // no such main shock
}

TEST(ZelChartInit, EventModeRowsByAzimuthFromTheMainShock)
{
    const std::vector<zel::OriRecord> origins = {Origin(0.0f, 0.0f, 1e9), Origin(1.0f, 1.0f, 1e9 + 600)};
    // stations north, east, south and west of the main shock, listed out of order
    const std::vector<std::string> lines = {"SSS    -20.000   0.100", "EEE      0.000  20.000", "garbage",
                                            "NNN     20.000   0.000", "WWW      0.000 -20.000"};
    ChartData data;
    std::string info;
    // Mode 0 charts event row 1 against main shock row 0. The unreadable line does not make the
    // call fail: it gets no row and is named in info, so five lines give four rows.
    ASSERT_TRUE(InitChart(origins, lines, 0, 1, 0, data, info));
    ASSERT_EQ(data.rows.size(), 4u);
    EXPECT_NE(info.find("garbage"), std::string::npos);
    // azimuths -90 (W), 0 (N), 90 (E), about 180 (S)
    std::vector<std::string> codes;
    for (const ChartRow &r : data.rows)
        codes.push_back(r.caption[0].substr(0, 3));
    EXPECT_EQ(codes, (std::vector<std::string>{"WWW", "NNN", "EEE", "SSS"}));
    EXPECT_EQ(data.title.substr(0, 10), "EVENT(2): ");
    EXPECT_EQ(data.rows[0].t1 - data.rows[0].t0, 600.0);
}
