// The expected-velocity chart of ZelOrigin, without a toolkit.
//
// For a station at d0 km from the main shock (origin time t0) and d km from
// a second event (origin time t1), the main-shock wave of velocity v reaches
// the station u = d0/v + t0 - t1 seconds after the event's origin; an event
// wave arriving then has the apparent velocity w = d/u.  One small plot per
// chart row shows w against v for v from 2 to 10 km/s; plot coordinates are
// x = v - 2 and y = w - 2 (0 .. 8 on both axes).
//
// Everything here is pure: the window maps the results to a drawing context.
#pragma once

#include <zelorigin/DbeSeis.h>

#include <string>
#include <vector>

namespace zel {

// Free a counted array of float arrays made with new[], then the outer
// array, and null the caller's pointer.  Nothing for a null array; only the
// outer array when count <= 0.
void Delete2DFloatArray(int count, float **&array);
// As above for count outer entries of n float arrays each.
void Delete3DFloatArray(int count, int n, float ***&array);

namespace chart {

constexpr int kRowsPerPage = 12;
constexpr int kBackBufferSide = 2024; // pixels, square back buffer
constexpr float kSpan = 8.0f;         // km/s covered by each axis

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Chart side and margins, all in pixels (products truncated toward zero).
struct Margins {
    int side = 0;   // S = trunc(0.85 x physical height), at most the back buffer
    int left = 0;   // 0.07 S (page margins, see PrintPageFrame)
    int top = 0;    // 0.18 S
    int gap = 0;    // 0.016 S (box layout)
    int offset = 0; // 0.033 S (box layout)
};
Margins ChartMargins(int physicalHeight);

// The printed page, laid out from the page alone (points), so that the
// paper looks the same whatever screen the chart was opened on: the
// margins are those of a chart side equal to the page's shorter side, and
// the drawing rectangle is (left, top, page width - 2 left, page height -
// 2 top).  Letter (612 x 792) gives (42, 110, 528, 572) with gap 9 and
// offset 20.
struct PrintFrame {
    Margins margins;
    Rect rect;
};
PrintFrame PrintPageFrame(int pageWidth, int pageHeight);

// Pages for a row count: rows / 12 rounded up, 0 for no rows.
int PageCount(int rows);
// First row of a page and the number of rows it shows (0 outside the rows).
int FirstRowOnPage(int page);
int RowsOnPage(int rows, int page);

// Mode 1: the origin row (from 0) shown by chart row r when the main shock
// is origin row mainRow (from 0), which the chart skips.
int OriginRowOfChartRow(int r, int mainRow);

// A difference of azimuths (degrees) brought into -180 .. 180.
float WrapDeltaAzimuth(float dAz);

// First word and two numbers of a station line (code, latitude, longitude,
// degrees).  False when the line does not hold them.  The code is cut to
// the 7 characters a padded station name may have.
bool ReadStationLine(const char *line, std::string &code, float &lat, float &lon);

// Distance (km), azimuth from the epicentre to the station and back azimuth
// from the station to the epicentre (degrees, -180 .. 180), from azidmod_.
struct RowGeometry {
    float distance = 0.0f;
    float azimuth = 0.0f;
    float backAzimuth = 0.0f;
};
// shift receives the latitude reduction azidmod_ applied (degrees, >= 0).
RowGeometry GeometryOf(float slat, float slon, float elat, float elon, float &shift);
// The standard-error line told when the reduction is above 0.001 degree
// (empty otherwise).
std::string LatitudeReductionInfo(const char *stationLine, float shift);

// Mode 0 order of the station lines: by the text "% 6.2f  %d" of
// (main-shock azimuth + 360, line number), sorted as text.  order[r] is the
// line shown in chart row r.
std::vector<int> StationOrder(const std::vector<float> &mainAzimuths);

// Box and plot rectangles of one page for the drawing rectangle r.
struct PageLayout {
    Rect box[kRowsPerPage];
    Rect plot[kRowsPerPage];
    int bandTop = 0;     // top of the first band
    int captionFont = 0; // pixel size of the title and explanation font
    int rowFont = 0;     // pixel size of the caption and label font
};
PageLayout LayoutPage(const Rect &r, int gap, int offset);

// Baselines of the `count` caption lines of a box whose top is boxTop and
// whose plot starts at plotTop, for a row font of the given ascent and
// descent (pixels; lines spaced by ascent + descent).  The first line sits
// at boxTop + (margin - count heights) / count + one height.  Where that
// would let the last line reach the plot, and so the "10" label beside the
// plot's top, the block is moved up to start one pixel below the box's top
// and its lines close up as far as needed to end one pixel above the plot,
// but never closer than the ascent: a line's text background, drawn after
// the line above it, then covers no more than that line's descent.
std::vector<int> CaptionBaselines(int boxTop, int plotTop, int count, int ascent, int descent);

// Plot coordinates to pixels of rectangle r: x -> r.x + trunc(x/8 W + 0.5),
// y -> r.y + r.height - trunc(y/8 H + 0.5).  False (out untouched) when the
// value is not finite or the pixel would leave the int range.
bool DisplayX(double x, const Rect &r, int &out);
bool DisplayY(double y, const Rect &r, int &out);

// The curve of one row.
struct Point {
    double x = 0.0, y = 0.0;
};
struct Segment {
    Point from, to;
};
struct Curve {
    enum Kind { Nothing, Above10, Below2, Lines } kind = Nothing;
    std::vector<Segment> segments; // Lines only, in drawing order
};
Curve ComputeCurve(double d0, double d, double t0, double t1);

// Texts (bounded formatting).
std::string EventTitle(int eventRow, const OriRecord &o); // eventRow from 0
std::string StationTitle(const char *stationLine, float azimuth, float d0);
// The three explanation lines; eventRow from 0 (mode 0), -1 for mode 1.
std::vector<std::string> ExplanationLines(int eventRow, int page, int pages);
// Mode 0 caption (three lines) and mode 1 caption (two lines).
std::vector<std::string> StationCaption(const std::string &code, float azimuth, float dAz,
                                        float d0, float d);
std::vector<std::string> EventCaption(int originRow, float dAz, float d);

// Paging buttons 130 (previous) and 140 (next) and the current page.
struct Paging {
    int page = 0;
    int pages = 0;
    bool prevSensitive = false, nextSensitive = true;
    bool prevPressed = false, nextPressed = false;
    void previous(); // command 130
    // Command 140.  Without a next page (a chart of one page, or none) the
    // page and the previous-page button stay as they are; false then, and
    // there is nothing to draw anew.
    bool next();
};

} // namespace chart
} // namespace zel

namespace zel {
namespace chart {

// Everything the chart draws, copied when it opens (no reference to the
// main window's lists or record set is kept).
struct ChartRow {
    std::vector<std::string> caption; // centred lines in the box's top margin
    double d0 = 0.0, d = 0.0;         // station distances to the main shock and the event, km
    double t0 = 0.0, t1 = 0.0;        // their origin times, epoch seconds
};
struct ChartData {
    int mode = 0;
    std::string title;
    int eventRow = -1; // mode 0: chosen row from 0; mode 1: -1
    std::vector<ChartRow> rows;
    int pages = 0;
};

// The rows of both modes.  mode 0: one row per station line for the chosen
// event, ordered by the main shock's azimuth; mode 1: one row per origin
// row except the main shock for the chosen station line.  Station lines
// that cannot be read are skipped with a line on info; info also receives
// the latitude reduction notes.  False with a message on info when the
// chosen or main-shock row is out of range or the chosen station line is
// unreadable.
bool InitChart(const std::vector<OriRecord> &origins, const std::vector<std::string> &stationLines, int mode,
               int chosen, int mainRow, ChartData &out, std::string &info);

} // namespace chart
} // namespace zel
