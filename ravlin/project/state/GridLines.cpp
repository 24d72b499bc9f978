// Short number fields, the angular-frequency grid and the check of its
// lines.
#include <ravlin/GridLines.h>

#include <algorithm>
#include <cstdio>

namespace {

// The printed text without its leading "0"; only "0.ddd" texts fit.
bool shortField(float value, const char *format, std::string &out)
{
    // Cleared first, so a value that does not fit leaves an empty text.
    out.clear();
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    // The rounded text decides, not the value: 0.25 with four decimals becomes ".2500", while
    // 0.99996 prints as "1.0000" and is refused. Negative values fail by their sign, even one that
    // prints as "-0.0000".
    if (text[0] != '0' || text[1] != '.')
        return false;
    out = text + 1;
    return true;
}

bool fitsF6(float value)
{
    std::string text;
    return FormatF6(value, text);
}

} // namespace

// Five decimals: 0.125 gives ".12500".
bool FormatF7(float value, std::string &out)
{
    return shortField(value, "%7.5f", out);
}

// Four decimals: 0.125 gives ".1250".
bool FormatF6(float value, std::string &out)
{
    return shortField(value, "%6.4f", out);
}

// Spreads kmax frequencies evenly between the two periods and puts the band ends half a step
// outside. Periods of 10 and 100 s with 10 points give wmax 0.6283, dw 0.0628, w1 0.6597 and w2
// 0.0314. Needs periods above 0 and kmax of at least 2, as it divides by kmax - 1.
AttGrid ComputeAttGrid(float tmin, float tmax, long kmax)
{
    AttGrid g;
    g.wmax = TWO_PI_F / tmin;
    g.dw = (TWO_PI_F / tmin - TWO_PI_F / tmax) / static_cast<float>(kmax - 1);
    g.w1 = g.wmax + g.dw / 2.0f;
    g.w2 = TWO_PI_F / tmax - g.dw / 2.0f;
    return g;
}

// Widens the record's own period range by half a step of the common grid, whose dw is passed in. A
// record without points gets the band 0 to 0.
void RecordBand(float tmin, float tmax, long points, float dw, float &wmax, float &wmin)
{
    if (points < 1) {
        wmax = 0.0f;
        wmin = 0.0f;
        return;
    }
    wmax = TWO_PI_F / tmin + dw / 2.0f;
    wmin = TWO_PI_F / tmax - dw / 2.0f;
}

// As RecordBand(), but widened by a fixed margin in rad/s in place of half a step.
void MarginBand(float tmin, float tmax, long points, float margin, float &wmax, float &wmin)
{
    wmax = wmin = 0.0f;
    if (points > 0) {
        wmax = TWO_PI_F / tmin + margin;
        wmin = TWO_PI_F / tmax - margin;
    }
}

// A margin above 0 replaces the half step; 0 or less selects the half step.
LineBand Band_Line(float tmin, float tmax, long points, float dw, float margin)
{
    LineBand band;
    if (margin > 0.0f)
        MarginBand(tmin, tmax, points, margin, band.Top, band.Bottom);
    else
        RecordBand(tmin, tmax, points, dw, band.Top, band.Bottom);
    return band;
}

// Keeps the record's own band in Band, while the two texts show that band cut to the window.
RecordBandLine Record_Band_Line(const LineBand &window, float tmin, float tmax, long points, float dw,
                                float margin)
{
    RecordBandLine line;
    line.Band = Band_Line(tmin, tmax, points, dw, margin);
    float top = line.Band.Top, bottom = line.Band.Bottom;
    // A record without points keeps its 0 ends; cutting them to the window would raise the bottom
    // above 0.
    if (points > 0) {
        top = std::min(top, window.Top);
        bottom = std::max(bottom, window.Bottom);
    }
    // The first call tests the record's own end, the second overwrites the text with the cut one.
    // If the own end does not fit, the text stays empty, even where the cut value would fit.
    if (FormatF6(line.Band.Top, line.Top_Text))
        FormatF6(top, line.Top_Text);
    if (FormatF6(line.Band.Bottom, line.Bottom_Text))
        FormatF6(bottom, line.Bottom_Text);
    return line;
}

// Tests the top of the grid, its bottom, then each record, and stops with 5 and a message at the
// first that cannot be printed; 0 means that all fit. Like ComputeAttGrid(), it needs kmax of at
// least 2.
int Check_Grid_Lines(long kmax, float tmin, float tmax, const std::vector<DescriptionEntry> &records, float margin,
                     char *message, std::size_t size)
{
    const AttGrid g = ComputeAttGrid(tmin, tmax, kmax);
    const double k = static_cast<double>(kmax);
    const double lo = TWO_PI_F / static_cast<double>(tmax), limit = GRID_HIGHEST_LINE;
    // One point is passed only so that the window does not count as empty.
    const LineBand window = Band_Line(tmin, tmax, 1, g.dw, margin);
    float top = window.Top, bottom = window.Bottom;
    std::string wmax, dw;
    // The highest frequency and the step are printed with five decimals, the band top with four,
    // so each is tested in its own format. A negative step, from a longest period below the
    // shortest, fails here as well.
    if (!FormatF7(g.wmax, wmax) || !FormatF7(g.dw, dw) || !fitsF6(top)) {
        // Top below the limit: with a margin of half the step,
        // w_hi (2 k - 1) < 2 (k - 1) limit + w_lo.
        const double shortest = margin > 0.0f ? TWO_PI_F / (limit - margin)
                                              : TWO_PI_F * (2.0 * k - 1.0) / (2.0 * (k - 1.0) * limit + lo);
        std::snprintf(message, size,
                      "Error: The grid from %.3f to %.3f s in %ld points reaches %.3g rad/s at its top; the "
                      "computation inputs take angular frequencies below %g: the shortest usable period is above "
                      "%.3f s",
                      static_cast<double>(tmin), static_cast<double>(tmax), kmax,
                      static_cast<double>(fitsF6(top) ? g.wmax : top), limit, shortest);
        return 5;
    }
    // With half a step as margin, a grid of 10 points from 10 s gives (2 * 10 - 1) * 10 = 190 s as
    // the bound for the longest period.
    if (!fitsF6(bottom)) {
        // Bottom not below 0: with a margin of half the step,
        // T_max < (2 k - 1) T_min.
        const double longest =
            margin > 0.0f ? TWO_PI_F / static_cast<double>(margin) : (2.0 * k - 1.0) * static_cast<double>(tmin);
        std::snprintf(message, size,
                      "Error: The grid from %.3f to %.3f s in %ld points reaches %.3g rad/s at its bottom; the "
                      "computation inputs take no angular frequency below 0: the longest usable period is below "
                      "%.3f s",
                      static_cast<double>(tmin), static_cast<double>(tmax), kmax, static_cast<double>(bottom),
                      longest);
        return 5;
    }
    // The amount by which Band_Line() widens each record, needed below to turn the limits back
    // into periods.
    const float half = margin > 0.0f ? margin : g.dw / 2.0f;
    for (const DescriptionEntry &r : records) {
        // The record's own band decides: the inputs bound it by the window,
        // whose ends fit, and an end that fits still fits after that.
        const LineBand band = Band_Line(r.Minimum_Period, r.Maximum_Period, r.Points, g.dw, margin);
        top = band.Top;
        bottom = band.Bottom;
        const bool topFits = fitsF6(top);
        // A record without points has the band 0 to 0 and passes.
        if (topFits && fitsF6(bottom))
            continue;
        // The top is judged first, so a top that fits means the bottom failed. Solving 2 pi / T -
        // half = 0 gives the longest period, 200 s for a half of 0.0314; solving 2 pi / T + half =
        // limit gives the shortest.
        const double usable = topFits ? TWO_PI_F / static_cast<double>(half)
                                      : TWO_PI_F / (limit - static_cast<double>(half));
        std::snprintf(message, size,
                      "Error: Record '%s' (%.3f to %.3f s): its band reaches %.3g rad/s; the computation inputs take "
                      "angular frequencies from 0 to below %g: its %s usable period is %s %.3f s",
                      r.Name.c_str(), static_cast<double>(r.Minimum_Period), static_cast<double>(r.Maximum_Period),
                      static_cast<double>(topFits ? bottom : top), limit, topFits ? "longest" : "shortest",
                      topFits ? "below" : "above", usable);
        return 5;
    }
    return 0;
}
