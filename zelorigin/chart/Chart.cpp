/*
 * Turns origins and station lines into a chart that can be drawn without further geometry: rows
 * with captions, distances and times, grouped into pages. InitChart() is the entry; it fixes
 * either one event and lists stations, or one station and lists events. For drawing, LayoutPage()
 * places the boxes, ComputeCurve() gives segments in velocity units shifted by 2, and DisplayX()
 * and DisplayY() map those to pixels. Paging holds the button state separately from the data.
 */
#include <zelorigin/Chart.h>

#include <ravlin/geometry.h>
#include <ravlin/util.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace zel {

// `count` must be the number of rows allocated. Null rows are harmless to delete[], and the
// pointer is cleared, so a second call does nothing.
void Delete2DFloatArray(int count, float **&array)
{
    if (!array)
        return;
    for (int i = 0; i < count; ++i)
        delete[] array[i];
    delete[] array;
    array = nullptr;
}

void Delete3DFloatArray(int count, int n, float ***&array)
{
    if (!array)
        return;
    for (int i = 0; i < count; ++i) {
        // A null plane is skipped, because its inner pointers cannot be read.
        if (array[i]) {
            for (int k = 0; k < n; ++k)
                delete[] array[i][k];
        }
        delete[] array[i];
    }
    delete[] array;
    array = nullptr;
}

namespace chart {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kToRadians = kPi / 180.0f;
constexpr float kToDegrees = 180.0f / kPi;

// Truncation toward zero of a finite value known to fit an int.
int Trunc(double v) { return static_cast<int>(v); }

// Guards the casts, since converting a value outside int's range is undefined. NaN and infinity
// fail here as well.
bool FitsInt(double v) { return std::isfinite(v) && v > INT_MIN && v < INT_MAX; }

std::string Format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char *fmt, ...)
{
    // Longer results are cut to 511 characters; callers bound their station lines with %.200s so
    // that the text after them survives.
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

} // namespace

namespace {

// Each margin is a truncated share of the side: 600 gives left 42, top 108, gap 9 and offset 19.
Margins MarginsOfSide(int side)
{
    Margins m;
    m.side = side;
    m.left = Trunc(0.07 * side);
    m.top = Trunc(0.18 * side);
    m.gap = Trunc(0.016 * side);
    m.offset = Trunc(0.033 * side);
    return m;
}

} // namespace

// The screen chart takes 85% of the display height, capped at the back buffer's side. A height of
// zero or less gives zero margins.
Margins ChartMargins(int physicalHeight)
{
    int side = physicalHeight > 0 ? Trunc(0.85 * physicalHeight) : 0;
    if (side > kBackBufferSide)
        side = kBackBufferSide;
    return MarginsOfSide(side);
}

PrintFrame PrintPageFrame(int pageWidth, int pageHeight)
{
    PrintFrame f;
    // The margins follow the shorter edge, so they are the same in portrait and landscape.
    const int shorter = pageWidth < pageHeight ? pageWidth : pageHeight;
    f.margins = MarginsOfSide(shorter > 0 ? shorter : 0);
    f.rect = {f.margins.left, f.margins.top, pageWidth - 2 * f.margins.left, pageHeight - 2 * f.margins.top};
    return f;
}

// Rounds up, so one row more than a full page opens a second page.
int PageCount(int rows) { return rows <= 0 ? 0 : (rows + kRowsPerPage - 1) / kRowsPerPage; }

int FirstRowOnPage(int page) { return page * kRowsPerPage; }

int RowsOnPage(int rows, int page)
{
    if (page < 0)
        return 0;
    const int left = rows - FirstRowOnPage(page);
    if (left <= 0)
        return 0;
    return left < kRowsPerPage ? left : kRowsPerPage;
}

// Skips the main shock, which has no row of its own: with mainRow = 2, chart rows 0, 1, 2 are
// origins 0, 1, 3.
int OriginRowOfChartRow(int r, int mainRow) { return r >= mainRow ? r + 1 : r; }

// Brings a difference of two azimuths to the short way round: 350 - 10 = 340 becomes -20. One turn
// is applied at most, which suffices for magnitudes up to 540.
float WrapDeltaAzimuth(float dAz)
{
    if (dAz < -180.0f)
        dAz += 360.0f;
    else if (dAz > 180.0f)
        dAz -= 360.0f;
    return dAz;
}

bool ReadStationLine(const char *line, std::string &code, float &lat, float &lon)
{
    if (!line)
        return false;
    // Seven characters and the terminator fill the buffer, so the width in %7s must change with
    // its size.
    char word[8] = "";
    float a = 0.0f, b = 0.0f;
    if (std::sscanf(line, "%7s %f %f", word, &a, &b) != 3)
        return false;
    // The outputs are written after all three fields were read; a failed line leaves the caller's
    // values alone.
    code = word;
    lat = a;
    lon = b;
    return true;
}

RowGeometry GeometryOf(float slat, float slon, float elat, float elon, float &shift)
{
    float sla = slat * kToRadians, slo = slon * kToRadians;
    float ela = elat * kToRadians, elo = elon * kToRadians;
    float dist = 0.0f, distkm = 0.0f, az = 0.0f, baz = 0.0f;
    // Cleared first, so a caller can reuse one variable for several calls without seeing an old
    // reduction.
    shift = 0.0f;
    azidmod_(sla, slo, ela, elo, dist, distkm, az, baz, shift);
    RowGeometry g;
    g.distance = distkm;
    g.azimuth = baz * kToDegrees;     // at the epicentre towards the station
    g.backAzimuth = az * kToDegrees;  // at the station towards the epicentre
    return g;
}

std::string LatitudeReductionInfo(const char *stationLine, float shift)
{
    // The negated test also rejects NaN, which gives no message.
    if (!(std::fabs(shift) > 0.001f))
        return std::string();
    return Format("Info: Azimuth calculation: Station (%.200s) latitude is reduced by  % 6.2f degree.\n",
                  stationLine ? stationLine : "", shift);
}

std::vector<int> StationOrder(const std::vector<float> &mainAzimuths)
{
    const int n = static_cast<int>(mainAzimuths.size());
    // Sized once before pointers into the strings are taken, so no later growth can move them. The
    // sort rearranges the pointers, not the strings.
    std::vector<std::string> texts(n);
    std::vector<char *> list(n);
    for (int i = 0; i < n; ++i) {
        // For azimuths from -180 to 360, adding 360 gives three digits before the point, so text
        // order agrees with numeric order: 5.2 and 40 become 365.20 and 400.00. The line number
        // travels at the end of the text.
        texts[i] = Format("% 6.2f  %d", mainAzimuths[i] + 360.0f, i);
        list[i] = &texts[i][0];
    }

    sort(n, list.data());
    std::vector<int> order(n);
    for (int r = 0; r < n; ++r) {
        // the line number is the last word of the text
        const char *last = std::strrchr(list[r], ' ');
        order[r] = std::atoi(last ? last + 1 : list[r]);
    }
    return order;
}

// Four boxes across, numbered row by row, with a plot rectangle inset in each. For a 1000 x 1000
// rectangle at (0,0), gap 16 and offset 33, a box is 231 x 237. Box 5 (k = 1, q = 1) starts at
// (263, 302), and its plot at (301, 364) measures 163 x 147.
PageLayout LayoutPage(const Rect &r, int gap, int offset)
{
    PageLayout p;
    const double W = r.width, H = r.height, g = gap, o = offset;
    const double bw = (W - 3.0 * g) / 4.12;
    const double bh = (H - 6.5 * g - o) * 3.3 / 12.0;
    const int bwi = Trunc(bw), bhi = Trunc(bh);
    for (int i = 0; i < kRowsPerPage; ++i) {
        const int k = i % 4, q = i / 4;
        Rect &b = p.box[i];
        b.x = r.x + (k + 1) * gap + k * bwi;
        // The unrounded height is multiplied before truncation, so rounding losses do not add up
        // from row to row.
        b.y = r.y + offset + Trunc((q + 1) * g + q * bh);
        b.width = bwi;
        b.height = bhi;
        Rect &a = p.plot[i];
        a.x = b.x + Trunc(0.038 * W);
        a.y = b.y + Trunc(0.062 * H);
        const int right = b.x + b.width - Trunc(0.03 * W);
        const int bottom = b.y + b.height - Trunc(0.028 * H);
        a.width = right - a.x;
        a.height = bottom - a.y;
    }
    p.bandTop = p.box[0].y;
    // The fonts scale with the band above the first box: a band of 49 gives a caption font of 20.
    p.captionFont = static_cast<int>(std::lround((p.bandTop - r.y) / 2.4));
    p.rowFont = static_cast<int>(std::lround((p.bandTop - r.y) / 2.8));
    return p;
}

std::vector<int> CaptionBaselines(int boxTop, int plotTop, int count, int ascent, int descent)
{
    std::vector<int> lines;
    if (count <= 0)
        return lines;
    const int height = ascent + descent;
    const int margin = plotTop - boxTop;
    // Shares the spare height among the lines. A box top of 100, plot top of 160, ascent 10 and
    // descent 4 put three lines at 120, 134 and 148.
    int first = boxTop + (margin - count * height) / count + height;
    int spacing = height;
    // When the last line would reach the plot, the lines start at the box edge and close up. With
    // the plot top at 140 they become 111, 123 and 135, the last descent ending at 139. Spacing
    // stops at the ascent, even if the lines then run past the plot top.
    if (first + (count - 1) * spacing + descent > plotTop - 1) {
        first = boxTop + 1 + ascent;
        if (count > 1)
            spacing = std::max(ascent, std::min(height, (plotTop - 1 - descent - first) / (count - 1)));
    }
    for (int k = 0; k < count; ++k)
        lines.push_back(first + k * spacing);
    return lines;
}

bool DisplayX(double x, const Rect &r, int &out)
{
    // The half added before truncation rounds to the nearest pixel for values from zero up. `out`
    // keeps its old value when the result does not fit an int.
    const double v = x / kSpan * r.width + 0.5;
    if (!FitsInt(v))
        return false;
    const double px = static_cast<double>(r.x) + Trunc(v);
    if (!FitsInt(px))
        return false;
    out = static_cast<int>(px);
    return true;
}

bool DisplayY(double y, const Rect &r, int &out)
{
    const double v = y / kSpan * r.height + 0.5;
    if (!FitsInt(v))
        return false;
    // Pixels count downwards, so y = 0 lands on the bottom edge and larger values move up.
    const double px = static_cast<double>(r.y) + r.height - Trunc(v);
    if (!FitsInt(px))
        return false;
    out = static_cast<int>(px);
    return true;
}

// For a velocity v, d0 / v + t0 is the main shock's arrival; the curve gives the velocity w with
// which the other event, starting at t1 over distance d, arrives at that moment. Both axes run
// from 2 to 10, and points are stored less 2, so from 0 to 8. Input with non-finite or huge time
// differences returns the curve as constructed.
Curve ComputeCurve(double d0, double d, double t0, double t1)
{
    Curve c;
    const double uLow = d0 / 2.0 + t0 - t1, uHigh = d0 / 10.0 + t0 - t1;
    if (!std::isfinite(uLow) || !std::isfinite(uHigh) || std::fabs(uLow) > 1e10 || std::fabs(uHigh) > 1e10)
        return c;

    // Sample 0 is velocity 2 and sample 71 is velocity 10.
    auto velocity = [](int j) { return 2.0 + 8.0 * j / 71.0; };
    // w at sample j, or NaN when the main-shock arrival is not after the
    // event's origin (or the value is not finite)
    auto apparent = [&](int j) {
        const double u = d0 / velocity(j) + t0 - t1;
        // Written as a negation so that NaN is refused along with zero and negative times.
        if (!(u > 1e-10))
            return double(NAN);
        const double w = d / u;
        return std::isfinite(w) ? w : double(NAN);
    };

    int above = 0, below = 0, valid = 0;
    for (int j = 1; j <= 70; ++j) {
        const double w = apparent(j);
        if (std::isnan(w))
            continue;
        ++valid;
        if (w > 10.0)
            ++above;
        else if (w < 2.0)
            ++below;
    }
    // With no valid sample both counts equal zero, and this test, coming first, makes the kind
    // Above10.
    if (above == valid) {
        c.kind = Curve::Above10;
        return c;
    }
    if (below == valid) {
        c.kind = Curve::Below2;
        return c;
    }

    c.kind = Curve::Lines;
    bool inside = false;
    Point last;
    // At v = 2 the curve may already be inside the plot; it then starts on the left edge rather
    // than at a crossing of the lower one.
    const double w0 = d / uLow;
    if (std::isfinite(w0) && w0 >= 2.0) {
        inside = true;
        last = {0.0, w0 - 2.0};
    }
    bool haveLast = inside;
    for (int j = 1; j <= 71; ++j) {
        const double w = apparent(j);
        if (!(w >= 2.0 && w <= 10.0)) { // NaN counts as outside
            inside = false;
            continue;
        }
        const Point p{velocity(j) - 2.0, w - 2.0};
        if (inside) {
            c.segments.push_back({last, p});
        } else {
            // Solves w = 2 for v, so the line starts on the lower edge and not at the first sample
            // inside. With d0 = 1000, d = 800 and equal times the entry is 1000 / 400 = 2.5,
            // stored as 0.5.
            const double vEntry = d0 / (d / 2.0 + t1 - t0);
            if (std::isfinite(vEntry))
                c.segments.push_back({{vEntry - 2.0, 0.0}, p});
        }
        last = p;
        haveLast = true;
        inside = true;
    }
    if (c.segments.size() < 70 && haveLast) {
        // Solves w = 10 for v to carry the line up to the top edge. With d0 = 800, d = 1000 and
        // equal times this is 800 / 100 = 8, stored as (6, 8). With the two distances exchanged it
        // is 12.5, outside the plot, and no segment is added.
        const double vExit = d0 / (d / 10.0 + t1 - t0);
        if (std::isfinite(vExit) && vExit > 2.0 && vExit <= 10.0)
            c.segments.push_back({{vExit - 2.0, 8.0}, last});
    }
    return c;
}

std::string EventTitle(int eventRow, const OriRecord &o)
{
    // Rows count from 0 but are printed from 1, and the year is printed less 1900: 1994 appears as
    // 94.
    return Format("EVENT(%d): %2d/%2d/%2d (%3d) %2d:%2d:%6.3f %7.3f %8.3f %4.0f  %4.2f %4.2f", eventRow + 1,
                  o.month, o.day, o.year - 1900, o.doy, o.hour, o.minute, o.second, o.lat, o.lon, o.depth,
                  o.mb, o.ms);
}

std::string StationTitle(const char *stationLine, float azimuth, float d0)
{
    return Format("%.200s  Az = %6.2f  d0 = %5.0f", stationLine ? stationLine : "", azimuth, d0);
}

std::vector<std::string> ExplanationLines(int eventRow, int page, int pages)
{
    std::vector<std::string> lines;
    lines.push_back("Az: azimuth from Main event epicenter to the station.");
    // A negative eventRow stands for the station chart, where the event differs from box to box
    // and is called N.
    if (eventRow >= 0) {
        lines.push_back(
            Format("dAz: difference of Azimuthes from the station to Event (%d) and Main event.", eventRow + 1));
        lines.push_back(Format("d0: distance to the main event; d: distance to event (%d)              (p. %2d of %2d)",
                               eventRow + 1, page + 1, pages));
    } else {
        lines.push_back("dAz: difference of Azimuthes from the station to Event N and Main event.");
        lines.push_back(Format("d0: distance to the main event; d: distance to event N              (p. %2d of %2d)",
                               page + 1, pages));
    }
    return lines;
}

std::vector<std::string> StationCaption(const std::string &code, float azimuth, float dAz, float d0, float d)
{
    return {Format("%.64s Az = %6.2f", code.c_str(), azimuth), Format("dAz = %6.2f", WrapDeltaAzimuth(dAz)),
            Format("d0 = %5.0f d = %5.0f", d0, d)};
}

std::vector<std::string> EventCaption(int originRow, float dAz, float d)
{
    return {Format(" Ev(%d) dAz = %6.2f", originRow + 1, WrapDeltaAzimuth(dAz)), Format(" d = %5.0f", d)};
}

// Turning back makes Next usable again in any case. On the first page Previous is made insensitive
// and stays pressed; elsewhere it is released.
void Paging::previous()
{
    prevPressed = true;
    if (page > 0)
        --page;
    nextSensitive = true;
    nextPressed = false;
    if (page <= 0) {
        prevSensitive = false; // left shown pressed
    } else {
        prevSensitive = true;
        prevPressed = false;
    }
}

bool Paging::next()
{
    nextPressed = true;
    const int lastPage = pages > 0 ? pages - 1 : 0;
    // Taken before the page changes, as the return value tells the caller whether the page moved.
    // With 3 pages, a call on page 1 moves to 2, disables Next and returns true; another call
    // returns false.
    const bool turned = page < lastPage;
    if (turned) {
        ++page;
        prevSensitive = true;
        prevPressed = false;
    }
    if (page >= lastPage) {
        nextSensitive = false; // left shown pressed
    } else {
        nextPressed = false;
    }
    return turned;
}

} // namespace chart
} // namespace zel

namespace zel {
namespace chart {

// `out` is reset first, so a failure leaves no rows of an earlier chart, while `info` is appended
// to and keeps its earlier text. Mode 0 charts the stations for event `chosen`; any other mode
// charts the events for station `chosen`.
bool InitChart(const std::vector<OriRecord> &origins, const std::vector<std::string> &stationLines, int mode,
               int chosen, int mainRow, ChartData &out, std::string &info)
{
    out = ChartData();
    out.mode = mode;
    const int nori = static_cast<int>(origins.size());
    if (mainRow < 0 || mainRow >= nori) {
        info += "Error: the main shock is not in the origin table.\n";
        return false;
    }
    const OriRecord &main = origins[mainRow];
    if (mode == 0) {
        if (chosen < 0 || chosen >= nori) {
            info += "Error: the chosen event is not in the origin table.\n";
            return false;
        }
        const OriRecord &ev = origins[chosen];
        out.eventRow = chosen;
        out.title = EventTitle(chosen, ev);
        std::vector<ChartRow> rows;
        std::vector<float> azimuths;
        for (const std::string &line : stationLines) {
            std::string code;
            float lat = 0, lon = 0;
            // One unreadable station costs just its own row here; in the other mode it is the
            // chosen station, and the chart fails.
            if (!ReadStationLine(line.c_str(), code, lat, lon)) {
                info += Format("Info: station line (%.200s) not read.\n", line.c_str());
                continue;
            }
            float shift = 0;
            const RowGeometry gm = GeometryOf(lat, lon, main.lat, main.lon, shift);
            info += LatitudeReductionInfo(line.c_str(), shift);
            const RowGeometry ge = GeometryOf(lat, lon, ev.lat, ev.lon, shift);
            info += LatitudeReductionInfo(line.c_str(), shift);
            ChartRow row;
            // The caption's azimuth is measured at the main epicentre, but dAz is the difference
            // of the two directions seen from the station, hence the back azimuths.
            row.caption = StationCaption(code, gm.azimuth, ge.backAzimuth - gm.backAzimuth, gm.distance,
                                         ge.distance);
            row.d0 = gm.distance;
            row.d = ge.distance;
            row.t0 = main.time;
            row.t1 = ev.time;
            rows.push_back(row);
            // Pushed together with the row, so an index from StationOrder() also fits `rows` when
            // unreadable lines were left out.
            azimuths.push_back(gm.azimuth);
        }
        for (int r : StationOrder(azimuths))
            out.rows.push_back(rows[r]);
    } else {
        if (chosen < 0 || chosen >= static_cast<int>(stationLines.size())) {
            info += "Error: the chosen station is not in the station list.\n";
            return false;
        }
        const char *line = stationLines[chosen].c_str();
        std::string code;
        float lat = 0, lon = 0;
        if (!ReadStationLine(line, code, lat, lon)) {
            info += Format("Error: station line (%.200s) not read.\n", line);
            return false;
        }
        float shift = 0;
        const RowGeometry gm = GeometryOf(lat, lon, main.lat, main.lon, shift);
        info += LatitudeReductionInfo(line, shift);
        out.title = StationTitle(line, gm.azimuth, gm.distance);
        // One row fewer than there are origins, because the main shock is left out; a table
        // holding it alone gives no rows and zero pages, yet succeeds.
        for (int r = 0; r + 1 < nori; ++r) {
            const int o = OriginRowOfChartRow(r, mainRow);
            const RowGeometry ge = GeometryOf(lat, lon, origins[o].lat, origins[o].lon, shift);
            info += LatitudeReductionInfo(line, shift);
            ChartRow row;
            row.caption = EventCaption(o, ge.backAzimuth - gm.backAzimuth, ge.distance);
            row.d0 = gm.distance;
            row.d = ge.distance;
            row.t0 = main.time;
            row.t1 = origins[o].time;
            out.rows.push_back(row);
        }
    }
    out.pages = PageCount(static_cast<int>(out.rows.size()));
    return true;
}

} // namespace chart
} // namespace zel
