// Chart pages drawn into a memory context and printed to PostScript.
#include <zelorigin/ChartPage.h>

#include <vkit/vkit.h>
#include "TestSupport.h"
#include "vkit/vkit_test.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace zel::chart;
using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace {

ChartData DiagonalChart(int rows)
{
    ChartData data;
    data.title = "EVENT(2):  1/ 2/100 (  2)  0: 0: 0.000   1.000    1.000    0  0.00 0.00";
    data.eventRow = 1;
    for (int i = 0; i < rows; ++i) {
        ChartRow row;
        row.caption = {"ST" + std::to_string(i) + " Az =  10.00", "dAz =   0.00", "d0 =  1000 d =  1000"};
        row.d0 = row.d = 1000.0;
        row.t0 = row.t1 = 1e9;
        data.rows.push_back(row);
    }
    data.pages = PageCount(rows);
    return data;
}

QColor Pixel(const vMemoryDC &dc, int x, int y) { return dc.image().pixelColor(x, y); }

std::string Slurp(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Ghostscript's exit status reading a PostScript file.
int GhostscriptReads(const std::string &path)
{
    const std::string cmd = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage '" + path + "' >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

int Count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

} // namespace

TEST(ZelChartPage, DiagonalCurveOnGreyPlot)
{
    Harness h;
    const Margins m = ChartMargins(1080);
    const Rect r{0, 0, m.side, m.side};
    vMemoryDC dc(kBackBufferSide, kBackBufferSide);
    const ChartData data = DiagonalChart(1);
    DrawChartPage(dc, data, 0, r, m.gap, m.offset);
    dc.image().copy(0, 0, m.side, m.side).save(QString(RAVLIN_SCREENSHOT_DIR) + "/zel_chart_page.png");

    const Rect a = LayoutPage(r, m.gap, m.offset).plot[0];
    const QColor navy(0, 0, 128), grey(230, 230, 230);
    for (double v : {1.25, 3.75, 6.25}) { // along the diagonal, between grid lines
        int x = 0, y = 0;
        ASSERT_TRUE(DisplayX(v, a, x));
        ASSERT_TRUE(DisplayY(v, a, y));
        EXPECT_EQ(Pixel(dc, x, y), navy) << v;
        // far from the diagonal, between grid lines: the plot's grey
        ASSERT_TRUE(DisplayY(8.0 - v, a, y));
        EXPECT_EQ(Pixel(dc, x, y), grey) << v;
    }
    // only one box on the page: no outline where the second would be
    const Rect b1 = LayoutPage(r, m.gap, m.offset).box[1];
    EXPECT_NE(Pixel(dc, b1.x, b1.y + b1.height / 2), QColor(0, 0, 0));
    EXPECT_EQ(Pixel(dc, b1.x + b1.width / 2, b1.y + b1.height / 2), Pixel(dc, 0, 0));
}

TEST(ZelChartPage, LegendInsteadOfCurve)
{
    Harness h;
    const Margins m = ChartMargins(1080);
    const Rect r{0, 0, m.side, m.side};
    ChartData data = DiagonalChart(1);
    data.rows[0].t1 = data.rows[0].t0 + 5000; // event long after the main shock
    vMemoryDC dc(kBackBufferSide, kBackBufferSide);
    DrawChartPage(dc, data, 0, r, m.gap, m.offset);
    const Rect a = LayoutPage(r, m.gap, m.offset).plot[0];
    int navy = 0;
    for (int y = a.y + 1; y < a.y + a.height; ++y)
        for (int x = a.x + 1; x < a.x + a.width; ++x)
            navy += Pixel(dc, x, y) == QColor(0, 0, 128);
    EXPECT_GT(navy, 0); // the legend's text
    int x = 0, y = 0;
    DisplayX(6.25, a, x);
    DisplayY(6.25, a, y);
    EXPECT_EQ(Pixel(dc, x, y), QColor(230, 230, 230)); // no diagonal
}

TEST(ZelChartPrint, ThirteenRowsGiveTwoPostScriptPages)
{
    Harness h;
    ravtest::TempDir tmp;
    const std::string file = tmp.file("chart.ps");
    h.onDialog([&](DialogDriver &d) {
        EXPECT_EQ(d.text(10), "EventsStaVel.ps");
        d.type(10, file);
        d.choose(20, 1); // A4
        d.press(M_OK);
    });
    const ChartData data = DiagonalChart(13);
    ASSERT_EQ(PrintChartWithSetup(data), 2);
    const std::string ps = Slurp(file);
    EXPECT_EQ(Count(ps, "\n%%Page:"), 2);
    EXPECT_NE(ps.find("%%Pages: 2"), std::string::npos);
    EXPECT_EQ(GhostscriptReads(file), 0);
}

TEST(ZelChartPrint, CancelledSetupWritesNothing)
{
    Harness h;
    ravtest::TempDir tmp;
    h.onDialog([&](DialogDriver &d) {
        d.type(10, tmp.file("EventsStaVel.ps"));
        d.press(M_Cancel);
    });
    EXPECT_EQ(PrintChartWithSetup(DiagonalChart(13)), 0);
    EXPECT_FALSE(ravtest::fileExists(tmp.file("EventsStaVel.ps")));
}

// The caption lines stay inside the box's top margin, clear of the box's
// edge and of the plot (whose "10" label starts at the plot's top), for
// screens from 600 to 2160 pixels high, and never run into each other.
TEST(ZelChartPage, CaptionLinesStayInTheTopMargin)
{
    Harness h;
    for (int screen : {600, 768, 900, 1024, 1080, 1200, 1440, 2160}) {
        const Margins m = ChartMargins(screen);
        const PageLayout p = LayoutPage(Rect{0, 0, m.side, m.side}, m.gap, m.offset);
        vMemoryDC dc(64, 64);
        dc.SetFont(vFont::Pixels(vfSansSerif, p.rowFont, vNormal, vNormal));
        int ascent = 0, descent = 0;
        dc.TextHeight(ascent, descent);
        const Rect &box = p.box[0], &plot = p.plot[0];
        for (int count : {3, 2}) {
            SCOPED_TRACE("screen " + std::to_string(screen) + ", " + std::to_string(count) + " lines");
            const std::vector<int> y = CaptionBaselines(box.y, plot.y, count, ascent, descent);
            ASSERT_EQ(y.size(), size_t(count));
            EXPECT_GE(y.front() - ascent, box.y + 1);
            EXPECT_LE(y.back() + descent, plot.y); // the text cell ends before the plot's first row
            // each line's background reaches an ascent above its baseline
            for (int k = 1; k < count; ++k)
                EXPECT_GE(y[k] - y[k - 1], ascent) << "lines " << k - 1 << " and " << k;
            // Where the block fits, it stands where the layout rule puts it.
            const int height = ascent + descent, margin = plot.y - box.y;
            const int rule = box.y + (margin - count * height) / count + height;
            if (rule + (count - 1) * height + descent <= plot.y - 1) {
                for (int k = 0; k < count; ++k)
                    EXPECT_EQ(y[k], rule + k * height);
            }
        }
    }
}

// On a drawn page no caption ink touches the plot's top rows, and the
// labels below the plot leave the box's bottom edge whole.
TEST(ZelChartPage, CaptionClearOfThePlotAndBoxEdgeWhole)
{
    Harness h;
    for (int screen : {600, 768, 1080}) {
        SCOPED_TRACE(screen);
        const Margins m = ChartMargins(screen);
        const Rect r{0, 0, m.side, m.side};
        vMemoryDC dc(kBackBufferSide, kBackBufferSide);
        ChartData data = DiagonalChart(1);
        data.rows[0].t1 = data.rows[0].t0 + 5000; // a legend, no curve up to the plot's corner
        DrawChartPage(dc, data, 0, r, m.gap, m.offset);
        const PageLayout p = LayoutPage(r, m.gap, m.offset);
        const Rect &box = p.box[0], &plot = p.plot[0];
        for (int y : {plot.y - 2, plot.y - 1})
            for (int x = box.x + 1; x < box.x + box.width - 1; ++x)
                EXPECT_GE(qGray(dc.image().pixel(x, y)), 200) << "ink at " << x << "," << y;
        const int bottom = box.y + box.height - 1;
        for (int x = box.x; x < box.x + box.width; ++x)
            EXPECT_EQ(Pixel(dc, x, bottom), QColor(0, 0, 0)) << "bottom edge at " << x;
    }
}
