// Drawing the expected-velocity chart on a drawing context of the toolkit:
// one page of twelve row plots, and every page into a PostScript file.
#pragma once

#include <zelorigin/Chart.h>

#include <vkit/vdc.h>
#include <vkit/vprinter.h>

namespace zel {
namespace chart {

// Where a page is drawn: the screen, or paper (see DrawChartPage).
enum class Medium { Screen, Paper };

// Draws page `page` of the chart into r of dc (pixels or points, y down),
// with the box layout's gap and top offset.  The context is cleared first;
// its pen and brush are restored at the end, its background becomes
// (250, 250, 250).  On paper the two fonts are made smaller where the
// layout's sizes would not fit (the title and explanation lines within r's
// width, each row caption within its box's width and top margin), and a
// legend stays inside its plot, so that no text covers another.
void DrawChartPage(vDC &dc, const ChartData &data, int page, const Rect &r, int gap, int offset,
                   Medium medium = Medium::Screen);

// Draws every page into a PostScript context that has begun printing, each
// page in the frame that PrintPageFrame gives for the context's physical
// page.  Returns the number of pages drawn (an empty chart prints its empty
// page).
int PrintChartPages(vDC &ps, const ChartData &data);

// Prints every page into the printer's PostScript file.  Returns the number
// of pages drawn, 0 when printing could not start.
int PrintChart(const ChartData &data, vPrinter &printer);

// The chart's print command: the printer set-up (default file
// "EventsStaVel.ps"), then every page.  0 when the set-up was cancelled or
// printing did not start (nothing is written).
int PrintChartWithSetup(const ChartData &data, vBaseWindow *parent = nullptr);

} // namespace chart
} // namespace zel
