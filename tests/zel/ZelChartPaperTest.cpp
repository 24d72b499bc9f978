// The velocity chart on paper.  The page is laid out from the paper alone:
// the plots have a sensible size on Letter and on A4, every text lies inside
// the page, no two texts cover each other (a text stands on its own
// background, so an overlap hides the text drawn first), and ghostscript's
// rendering has no ink at the page's edge.
#include <zelorigin/ChartPage.h>
#include <zelorigin/Session.h>

#include "TestSupport.h"
#include "vkit/vkit_test.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zel::chart;
using vkit::test::Harness;

namespace {

// The text cell of one DrawText on a printed page, in points: from the
// baseline up by the ascent and down by the descent, as wide as the text's
// advance.  That is the area the text's background covers.
struct TextCell {
    int page;
    std::string text;
    double left, top, right, bottom;
};

// A PostScript context that notes the cell of every text it draws.
class RecordingPostScriptDC : public vPostScriptDC {
public:
    void BeginPage() override
    {
        vPostScriptDC::BeginPage();
        ++page_;
    }
    void DrawText(int x, int y, const char *text) override
    {
        int ascent = 0, descent = 0;
        TextHeight(ascent, descent);
        cells.push_back({page_, text, double(x), double(y - ascent), double(x + TextWidth(text)), double(y + descent)});
        vPostScriptDC::DrawText(x, y, text);
    }
    std::vector<TextCell> cells;

private:
    int page_ = 0;
};

struct Paper {
    const char *name;
    vPrinter::Paper paper;
    int width, height; // points
};
const Paper kPapers[] = {{"Letter", vPrinter::Letter, 612, 792}, {"A4", vPrinter::A4, 595, 842}};

// Prints every page of data on paper into file; the cells of its texts.
std::vector<TextCell> Print(const ChartData &data, const Paper &paper, const std::string &file)
{
    vPrinter printer;
    printer.SetFileName(file.c_str());
    printer.SetPaper(paper.paper);
    RecordingPostScriptDC ps;
    ps.SetPrinter(printer);
    EXPECT_EQ(ps.BeginPrinting(), 1);
    EXPECT_EQ(PrintChartPages(ps, data), std::max(data.pages, 1));
    ps.EndPrinting();
    return ps.cells;
}

// The pages of a PostScript file as ghostscript renders them at 72 dpi.
std::vector<QImage> Rendered(const std::string &file)
{
    const std::string cmd = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -r72 -sOutputFile='" + file +
                            "-%d.png' '" + file + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "ghostscript could not render " << file;
    std::vector<QImage> pages;
    for (int n = 1; ravtest::fileExists(file + "-" + std::to_string(n) + ".png"); ++n)
        pages.emplace_back(QString::fromStdString(file + "-" + std::to_string(n) + ".png"));
    return pages;
}

// No ink in the outermost two pixels of a rendered page: nothing runs off
// the paper.
void ExpectBlankEdges(const QImage &page)
{
    int inked = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const bool edge = x < 2 || y < 2 || x >= page.width() - 2 || y >= page.height() - 2;
            if (edge && qGray(page.pixel(x, y)) < 200)
                ++inked;
        }
    EXPECT_EQ(inked, 0) << "pixels inked at the page's edge";
}

std::string Describe(const TextCell &c)
{
    char b[160];
    std::snprintf(b, sizeof b, "\"%s\" (%.0f, %.0f) - (%.0f, %.0f) on page %d", c.text.c_str(), c.left, c.top,
                  c.right, c.bottom, c.page);
    return b;
}

// Every text inside the page, no two texts of a page overlapping.
void ExpectTextsApartAndOnThePage(const std::vector<TextCell> &cells, const Paper &paper)
{
    for (const TextCell &c : cells) {
        EXPECT_TRUE(c.left >= 0 && c.top >= 0 && c.right <= paper.width && c.bottom <= paper.height)
            << Describe(c) << " leaves the page";
    }
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t k = i + 1; k < cells.size(); ++k) {
            const TextCell &a = cells[i], &b = cells[k];
            if (a.page != b.page)
                continue;
            const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            EXPECT_TRUE(apart) << Describe(a) << " overlaps " << Describe(b);
        }
}

// Rows with the widest texts the chart has: five-digit distances, azimuth
// differences near -180, both legends and the diagonal, twelve to a page.
ChartData WidestTexts(int mode)
{
    ChartData data;
    data.mode = mode;
    data.eventRow = mode == 0 ? 99 : -1;
    data.title = mode == 0 ? "EVENT(100): 12/31/110 (365) 23:59:59.999 -89.999 -179.999  700  9.99 9.99"
                           : "WWWWWW  -89.999 -179.999 -179.99  179.99  Az = -179.99  d0 = 19999";
    for (int i = 0; i < 2 * kRowsPerPage + 1; ++i) {
        ChartRow row;
        if (mode == 0)
            row.caption = {"WWWWWW Az = -179.99", "dAz = -179.99", "d0 = 19999 d = 19999"};
        else
            row.caption = {" Ev(100) dAz = -179.99", " d = 19999"};
        row.d0 = row.d = 14020.0;
        row.t0 = 1e9;
        row.t1 = 1e9 + (i % 3 == 0 ? 1e5 : i % 3 == 1 ? -1e5 : 0.0); // > 10, < 2, the diagonal
        data.rows.push_back(row);
    }
    data.pages = PageCount(static_cast<int>(data.rows.size()));
    return data;
}

} // namespace

// The frame of the paper comes from the paper alone; its plots are at least
// an inch on each side and the boxes stay inside the drawing rectangle.
TEST(ZelChartPaper, FrameFromThePage)
{
    for (const Paper &paper : kPapers) {
        SCOPED_TRACE(paper.name);
        const PrintFrame f = PrintPageFrame(paper.width, paper.height);
        const Rect &r = f.rect;
        EXPECT_GT(r.x, 0);
        EXPECT_GT(r.y, 0);
        EXPECT_EQ(r.x + r.width, paper.width - r.x);   // centred across the page
        EXPECT_EQ(r.y + r.height, paper.height - r.y); // and down it
        EXPECT_GT(f.margins.gap, 0);
        EXPECT_GT(f.margins.offset, 0);
        const PageLayout p = LayoutPage(r, f.margins.gap, f.margins.offset);
        for (int i = 0; i < kRowsPerPage; ++i) {
            EXPECT_GE(p.plot[i].width, 72) << i;
            EXPECT_GE(p.plot[i].height, 72) << i;
            EXPECT_GE(p.box[i].x, r.x);
            EXPECT_LE(p.box[i].x + p.box[i].width, r.x + r.width);
            EXPECT_LE(p.box[i].y + p.box[i].height, r.y + r.height);
        }
        EXPECT_GE(p.rowFont, 8); // readable on paper
    }
}

// Both modes with the widest texts, on both papers and on every page.
TEST(ZelChartPaper, TextsInsideThePageAndApart)
{
    Harness h;
    ravtest::TempDir tmp;
    for (int mode : {0, 1}) {
        const ChartData data = WidestTexts(mode);
        for (const Paper &paper : kPapers) {
            SCOPED_TRACE(std::string(paper.name) + ", mode " + std::to_string(mode));
            const std::string file = tmp.file("mode" + std::to_string(mode) + paper.name + ".ps");
            const std::vector<TextCell> cells = Print(data, paper, file);
            // title, three explanation lines and per row its caption, ten
            // axis labels and on two rows of three a legend
            const int captions = mode == 0 ? 3 : 2;
            const int page1 = 4 + kRowsPerPage * (captions + 10) + 8;
            EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](const TextCell &c) { return c.page == 1; }),
                      page1);
            ExpectTextsApartAndOnThePage(cells, paper);

            const std::vector<QImage> rendered = Rendered(file);
            ASSERT_EQ(rendered.size(), 3u);
            for (const QImage &page : rendered) {
                EXPECT_EQ(page.width(), paper.width);
                EXPECT_EQ(page.height(), paper.height);
                ExpectBlankEdges(page);
            }
        }
    }
}

namespace {

// A synthetic-event database in db/ of the current directory: row 0 the
// event the waveforms belong to, row 1 the main shock an hour later, and
// further origins from a day before to a day after it; stations around the
// globe, the farthest some 17000 km away.
void SyntheticDatabase()
{
    const double event = 1262347200.0; // 2010-01-01 12:00:00
    const double main = event + 3600.0;
    std::string cmd = std::string(SYNTHETIC_EVENT_EXE) +
                      " --out db --name synth --samples 512 --mechanism 0,90,0,1e18 --event 10,10,33," +
                      std::to_string(event) + " --origin 0,0,10," + std::to_string(main);
    const double later[] = {-86400, -7200, -900, -120, 0, 30, 60, 120, 300, 900, 1800, 3600, 7200, 86400};
    int k = 0;
    for (double dt : later) {
        char o[96];
        std::snprintf(o, sizeof o, " --origin %d,%d,%d,%.0f", -40 + 7 * k, -170 + 25 * k, 10 + 40 * k, main + dt);
        cmd += o;
        ++k;
    }
    const struct {
        const char *code;
        double lat, lon;
    } stations[] = {{"KEV", 69.76, 27.0},   {"OBN", 55.1, 36.6},    {"ANMO", 34.95, -106.46}, {"SNZO", -41.3, 174.7},
                    {"CTAO", -20.1, 146.3}, {"PET", 53.0, 158.6},   {"LPAZ", -16.3, -68.1},   {"TSUM", -19.2, 17.6},
                    {"SBA", -77.85, 166.76}, {"HRV", 42.5, -71.6},   {"MAJO", 36.5, 138.2},    {"KIP", 21.4, -158.0},
                    {"PAB", 39.5, -4.35},   {"RAR", -21.2, -159.8}};
    for (const auto &s : stations)
        cmd += " --station " + std::string(s.code) + "," + std::to_string(s.lat) + "," + std::to_string(s.lon);
    cmd += " >synthetic.log 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ravtest::readFile("synthetic.log");
}

} // namespace

// The charts of a synthetic database, as the main window opens them: the
// event against the main shock for every station (mode 0) and every origin
// for the farthest station (mode 1).
TEST(ZelChartPaper, SyntheticDatabaseOnPaper)
{
    Harness h;
    ravtest::TempDir tmp;
    SyntheticDatabase();
    zel::Session session;
    ravtest::StderrCapture quiet;
    const zel::FlowResult r = session.NewProject(tmp.file("a.est").c_str(), "db/synth.wfdisc", "db/synth.site",
                                                 "db/synth.origin", 1);
    quiet.stop();
    ASSERT_TRUE(r.ok) << r.error;
    const zel::set_sei *set = session.handle()->set();
    std::vector<zel::OriRecord> origins;
    for (int i = 0; i < set->nori; ++i)
        origins.push_back(*set->ori[i]);
    ASSERT_EQ(origins.size(), 16u);
    const std::vector<std::string> lines = session.selected().texts();
    ASSERT_GE(lines.size(), 10u);
    // The farthest station from the main shock: the last number of its line.
    size_t far = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (std::atof(lines[i].substr(lines[i].rfind(' ')).c_str()) >
            std::atof(lines[far].substr(lines[far].rfind(' ')).c_str()))
            far = i;

    struct Chart {
        int mode, chosen;
        int rows;
    } charts[] = {{0, 0, static_cast<int>(lines.size())}, {1, static_cast<int>(far), 15}};
    for (const Chart &c : charts) {
        ChartData data;
        std::string info;
        ASSERT_TRUE(InitChart(origins, lines, c.mode, c.chosen, 1, data, info)) << info;
        ASSERT_EQ(static_cast<int>(data.rows.size()), c.rows);
        for (const Paper &paper : kPapers) {
            SCOPED_TRACE(std::string(paper.name) + ", mode " + std::to_string(c.mode));
            const std::string file = tmp.file("synthetic" + std::to_string(c.mode) + paper.name + ".ps");
            ExpectTextsApartAndOnThePage(Print(data, paper, file), paper);
            EXPECT_EQ(std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage '" + file + "' >/dev/null 2>&1")
                                      .c_str()),
                      0);
        }
    }
}
