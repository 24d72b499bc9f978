// Drawing the expected-velocity chart on a drawing context of the toolkit:
// one page of twelve row plots, and every page into a PostScript file.
#pragma once

#include <zelorigin/Chart.h>

#include <vkit/vdc.h>
#include <vkit/vprinter.h>

namespace zel {
namespace chart {

// Draws page `page` of the chart into r of dc (pixels or points, y down),
// with the box layout's gap and top offset.  The context is cleared first;
// its pen and brush are restored at the end, its background becomes
// (250, 250, 250).
void DrawChartPage(vDC &dc, const ChartData &data, int page, const Rect &r, int gap, int offset);

// Prints every page into the printer's PostScript file, each in the
// rectangle (left, top, page width - 2 left, page height - 2 top).  Returns
// the number of pages written, 0 when printing could not start.
int PrintChart(const ChartData &data, vPrinter &printer, const Margins &m);

// The chart's print command: the printer set-up (default file
// "EventsStaVel.ps"), then every page.  0 when the set-up was cancelled or
// printing did not start (nothing is written).
int PrintChartWithSetup(const ChartData &data, const Margins &m, vBaseWindow *parent = nullptr);

} // namespace chart
} // namespace zel
