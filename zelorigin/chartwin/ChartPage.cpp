/*
 * Draws one page of the chart on a drawing context in layers and repeats that page by page for
 * PostScript output. DrawChartPage takes its rectangles from LayoutPage and its rows from
 * ChartData, then paints boxes, plots, texts, grids and curves, so each later layer covers the
 * earlier ones. The helpers measure and draw with whatever font, pen and text background the
 * context holds at that moment, which makes the order of the Set calls matter. Both printing entry
 * points end in PrintChartPages, which calls the same page routine with the paper medium.
 */
#include <zelorigin/ChartPage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace zel {
namespace chart {
namespace {

const vColor kNavy(0, 0, 128);
const vColor kPlotFill(230, 230, 230);
const vColor kGrid(180, 180, 180);
const vColor kBackground(250, 250, 250);

int TextHeight(vDC &dc)
{
    int ascent = 0, descent = 0;
    return dc.TextHeight(ascent, descent);
}

int Ascent(vDC &dc)
{
    int ascent = 0, descent = 0;
    dc.TextHeight(ascent, descent);
    return ascent;
}

// The text of a number format without its leading blanks.
std::string Label(const char *fmt, double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, fmt, value);
    const char *p = buffer;
    // The "% 2.0f" format puts a blank before a positive number, so 10 comes out as " 10". Left
    // in, it would count in TextWidth and push the label off its tick.
    while (*p == ' ')
        ++p;
    return p;
}

void Centred(vDC &dc, const Rect &box, int y, const std::string &text)
{
    const int w = dc.TextWidth(text.c_str());
    dc.DrawText(box.x + (box.width - w) / 2, y, text.c_str());
}

void DrawGrid(vDC &dc, const Rect &a)
{
    // Sixteenths of the 8 km/s span are steps of 0.5 km/s; in a plot 160 wide, j = 2 lies 20 right
    // of the edge, at v = 3. Even j, the whole km/s, run 3 percent past the plot as ticks. Edges 0
    // and 16 are left to the plot rectangle's outline.
    for (int j = 1; j <= 15; ++j) {
        const int x = a.x + static_cast<int>(j * a.width / 16.0);
        const int below = (j % 2 == 0) ? static_cast<int>(0.03 * a.height) : 0;
        dc.DrawLine(x, a.y, x, a.y + a.height + below);
        const int y = a.y + static_cast<int>(j * a.height / 16.0);
        const int left = (j % 2 == 0) ? static_cast<int>(0.03 * a.width) : 0;
        dc.DrawLine(a.x - left, y, a.x + a.width, y);
    }
}

void DrawAxisLabels(vDC &dc, const Rect &a)
{
    const int th = TextHeight(dc);
    // Rounded down to an even number: a digit 7 wide leaves a gap of 6.
    const int eight = dc.TextWidth("8") / 2 * 2;
    for (int j = 0; j <= 16; j += 4) {
        // The values fall as y grows downward: j = 0, 4, 8, 12, 16 gives 10, 8, 6, 4, 2. The first
        // label hangs below the top edge by its ascent and the last stands on the bottom edge, so
        // neither sticks out of the plot's height.
        const std::string left = Label("%2.0f", 10.0 - j / 2.0);
        int dy = static_cast<int>(std::lround(th / 2.0));
        if (j == 0)
            dy = Ascent(dc);
        else if (j == 16)
            dy = 0;
        dc.DrawText(a.x - dc.TextWidth(left.c_str()) - eight, a.y + static_cast<int>(j * a.height / 16.0) + dy,
                    left.c_str());

        const std::string below = Label("% 2.0f", 2.0 + j / 2.0);
        const int tw = dc.TextWidth(below.c_str());
        // Middle labels are centred on their grid line; the end ones are moved inward. For a text
        // 12 wide the shifts are 3 at the left end, 6 between and 8 at the right end.
        int shift = static_cast<int>(tw / 2.0);
        if (j == 0)
            shift = static_cast<int>(tw / 4.0);
        else if (j == 16)
            shift = static_cast<int>(tw / 1.5);
        dc.DrawText(a.x + static_cast<int>(j * a.width / 16.0) - shift,
                    a.y + a.height + static_cast<int>(1.2 * th), below.c_str());
    }
}

// The largest font size (pixels), at most `size`, at which every text is
// no wider than `width` and, when `lines` > 0, that many lines are no
// higher than `height`.  1 when none fits.
int FittingSize(vDC &dc, int size, const std::vector<std::string> &texts, int width, int lines, int height)
{
    // Tries sizes downward and leaves the last one tried selected in dc, so the caller must set
    // its own font afterwards. With no texts and no lines the starting size is kept.
    for (; size > 1; --size) {
        dc.SetFont(vFont::Pixels(vfSansSerif, size, vNormal, vNormal));
        bool fits = true;
        for (const std::string &t : texts)
            fits = fits && dc.TextWidth(t.c_str()) <= width;
        if (lines > 0) {
            int ascent = 0, descent = 0;
            fits = fits && lines * dc.TextHeight(ascent, descent) <= height;
        }
        if (fits)
            break;
    }
    return size > 1 ? size : 1;
}

void DrawCurve(vDC &dc, const ChartRow &row, const Rect &box, const Rect &a, Medium medium)
{
    const Curve c = ComputeCurve(row.d0, row.d, row.t0, row.t1);
    const int cx = a.x + a.width / 2, cy = a.y + a.height / 2;
    if (c.kind == Curve::Above10 || c.kind == Curve::Below2) {
        const bool above = c.kind == Curve::Above10;
        const char *legend = above ? "> 10 km/sec" : "< 2 km/sec";
        int x = cx - static_cast<int>((above ? 0.25 : 0.22) * box.width);
        int y = above ? cy - static_cast<int>(box.height / 4.0) : cy + static_cast<int>(box.height / 4.0);
        if (medium == Medium::Paper) {
            // On paper the plot's top margin is just high enough for the
            // caption: the legend stays inside the plot, clear of it.
            int ascent = 0, descent = 0;
            dc.TextHeight(ascent, descent);
            // The baseline needs the ascent free above it and the descent below it; one unit more
            // keeps the text off the plot's outline.
            y = std::max(y, a.y + 1 + ascent);
            y = std::min(y, a.y + a.height - 1 - descent);
            x = std::min(std::max(x, a.x + 1), a.x + a.width - 1 - dc.TextWidth(legend));
        }
        // The legend lies on the grey plot, so its text background takes that colour. It must be
        // set back afterwards, because the captions and labels of the following rows rely on
        // kBackground.
        dc.SetBackground(kPlotFill);
        dc.DrawText(x, y, legend);
        dc.SetBackground(kBackground);
        return;
    }
    for (const Segment &s : c.segments) {
        int x1, y1, x2, y2;
        // A failed conversion leaves its output unset; the chained test ensures that the four
        // coordinates are read only when all are valid, and otherwise the segment is dropped.
        if (DisplayX(s.from.x, a, x1) && DisplayY(s.from.y, a, y1) && DisplayX(s.to.x, a, x2) &&
            DisplayY(s.to.y, a, y2))
            dc.DrawLine(x1, y1, x2, y2);
    }
}

} // namespace

void DrawChartPage(vDC &dc, const ChartData &data, int page, const Rect &r, int gap, int offset, Medium medium)
{
    dc.Clear();
    const vPen savedPen = dc.GetPen();
    const vBrush savedBrush = dc.GetBrush();

    const PageLayout p = LayoutPage(r, gap, offset);
    const int rows = static_cast<int>(data.rows.size());
    const int first = FirstRowOnPage(page);
    const int n = RowsOnPage(rows, page);

    dc.SetBrush(vBrush(vColor(255, 255, 255)));
    dc.SetPen(vPen(vColor(0, 0, 0), 1));
    for (int i = 0; i < n; ++i)
        dc.DrawRectangle(p.box[i].x, p.box[i].y, p.box[i].width, p.box[i].height);

    // The layout gives the font sizes in device pixels.  On paper a point
    // is large against the page, so the sizes are kept as far as the texts
    // fit: the title and explanation lines the drawing rectangle's width,
    // every row caption its box's top margin (without closing up its lines)
    // and width.  The sizes hold for every page of the chart.
    int captionSize = p.captionFont, rowSize = p.rowFont;
    if (medium == Medium::Paper) {
        // Measured with the last page's index, which has at least as many digits as any other, so
        // that one size serves all pages.
        std::vector<std::string> texts = ExplanationLines(data.eventRow, std::max(data.pages - 1, 0), data.pages);
        texts.push_back(data.title);
        captionSize = FittingSize(dc, captionSize, texts, r.width, 0, 0);
        texts.clear();
        size_t lines = 0;
        for (const ChartRow &row : data.rows) {
            texts.insert(texts.end(), row.caption.begin(), row.caption.end());
            lines = std::max(lines, row.caption.size());
        }
        // The first box stands for all of them. The 2 leaves one unit at each side for the
        // outline, and the line count is that of the longest caption.
        rowSize = FittingSize(dc, rowSize, texts, p.box[0].width - 2, static_cast<int>(lines),
                              p.plot[0].y - p.box[0].y - 1);
    }
    const vFont captionFont = vFont::Pixels(vfSansSerif, captionSize, vNormal, vNormal);
    const vFont rowFont = vFont::Pixels(vfSansSerif, rowSize, vNormal, vNormal);

    for (int i = 0; i < n; ++i) {
        dc.SetBrush(vBrush(kPlotFill));
        dc.SetPen(vPen(kGrid, 1));
        dc.DrawRectangle(p.plot[i].x, p.plot[i].y, p.plot[i].width, p.plot[i].height);
    }

    // Title and explanation lines.
    dc.SetPen(vPen(kNavy, 2));
    dc.SetFont(captionFont);
    const int th = TextHeight(dc);
    // With a band 60 high and text 20 high the baseline falls 40 below r's top, leaving 20 above
    // and below the title.
    Centred(dc, r, r.y + (p.bandTop - r.y + th) / 2, data.title);
    const std::vector<std::string> lines = ExplanationLines(data.eventRow, page, data.pages);
    int widest = 0;
    for (const std::string &l : lines)
        widest = std::max(widest, dc.TextWidth(l.c_str()));
    // An empty page has no last box, so the explanation lines then go below the first box position
    // instead of reading index -1.
    const Rect &last = p.box[n > 0 ? n - 1 : 0];
    const int left = r.x + (r.width - widest) / 2;
    for (size_t k = 0; k < lines.size(); ++k)
        dc.DrawText(left, last.y + last.height + static_cast<int>(2 * (k + 1)) * th, lines[k].c_str());

    dc.SetFont(rowFont);
    dc.SetPen(vPen(kGrid, 1));
    for (int i = 0; i < n; ++i)
        DrawGrid(dc, p.plot[i]);

    dc.SetBackground(kBackground);

    dc.SetPen(vPen(kNavy, 2));
    int ascent = 0, descent = 0;
    // Must follow the selection of the row font, since the caption baselines are computed from
    // these two values.
    dc.TextHeight(ascent, descent);
    for (int i = 0; i < n; ++i) {
        // Box i of page 1 shows row 12 + i; RowsOnPage limits n, which keeps the index inside
        // data.rows.
        const ChartRow &row = data.rows[first + i];
        const Rect &box = p.box[i];
        const Rect &a = p.plot[i];
        const std::vector<int> baselines =
            CaptionBaselines(box.y, a.y, static_cast<int>(row.caption.size()), ascent, descent);
        for (size_t k = 0; k < baselines.size(); ++k)
            Centred(dc, box, baselines[k], row.caption[k]);
        DrawAxisLabels(dc, a);
        DrawCurve(dc, row, box, a, medium);
    }

    // The labels below the plots are drawn on their background, which
    // covers the boxes' bottom edge: draw the outlines again.
    dc.SetPen(vPen(vColor(0, 0, 0), 1));
    // The brush must be transparent here, or redrawing the boxes would paint over the finished
    // plots.
    dc.SetBrush(vBrush(vColor(0, 0, 0), vTransparent));
    for (int i = 0; i < n; ++i)
        dc.DrawRectangle(p.box[i].x, p.box[i].y, p.box[i].width, p.box[i].height);

    dc.SetPen(savedPen);
    dc.SetBrush(savedBrush);
}

int PrintChartPages(vDC &ps, const ChartData &data)
{
    const PrintFrame f = PrintPageFrame(ps.GetPhysWidth(), ps.GetPhysHeight());
    const int pages = data.pages > 0 ? data.pages : 1; // an empty chart prints its empty page
    for (int page = 0; page < pages; ++page) {
        ps.BeginPage();
        DrawChartPage(ps, data, page, f.rect, f.margins.gap, f.margins.offset, Medium::Paper);
        // Called between pages only: three pages give two calls, and PrintChart's EndPrinting
        // follows the last page.
        if (page + 1 < pages)
            ps.EndPage();
    }
    return pages;
}

int PrintChart(const ChartData &data, vPrinter &printer)
{
    vPostScriptDC ps;
    ps.SetPrinter(printer);
    // Returning before any drawing lets 0 mean that printing did not start, as even an empty chart
    // counts one page.
    if (ps.BeginPrinting() != 1)
        return 0;
    const int pages = PrintChartPages(ps, data);
    ps.EndPrinting();
    return pages;
}

int PrintChartWithSetup(const ChartData &data, vBaseWindow *parent)
{
    vPrinter printer;
    if (printer.Setup("EventsStaVel.ps", parent) != 1)
        return 0;
    return PrintChart(data, printer);
}

} // namespace chart
} // namespace zel
