// The angular-frequency grid as the computation input files ("qjwq.inp",
// "torvix.inp", "paldin.inp") write it: the short number fields, the grid
// line and band lines of a project, the band of a record, and the check
// that every one of them can be written.  Every value is single precision,
// as in the files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// 2 pi as the computation files take it.
constexpr float TWO_PI_F = 6.283185f;

// ---- short number fields -------------------------------------------------
// F7: the value printed "%7.5f" without its leading "0" (".12566").
// F6: the value printed "%6.4f" without its leading "0" (".0207").
// Only values whose printed text begins "0." fit; false (and out left as
// the empty text) for any other value, NaN and infinities included.
bool FormatF7(float value, std::string &out);
bool FormatF6(float value, std::string &out);

// The angular-frequency grid of a project (float arithmetic):
//   wmax = 2pi/Tmin, dw = (2pi/Tmin - 2pi/Tmax)/(kmax - 1),
//   w1 = wmax + dw/2, w2 = 2pi/Tmax - dw/2.
struct AttGrid {
    float wmax;
    float dw;
    float w1;
    float w2;
};
AttGrid ComputeAttGrid(float tmin, float tmax, long kmax);

// Frequency band of one record (float arithmetic): 2pi/Tmin_r + dw/2 and
// 2pi/Tmax_r - dw/2; both 0 when the record has fewer than one point.
void RecordBand(float tmin, float tmax, long points, float dw, float &wmax, float &wmin);

// The same widened by a fixed margin (rad/s) instead of half the step:
// 2pi/Tmin_r + margin and 2pi/Tmax_r - margin; both 0 when the record has
// fewer than one point.
void MarginBand(float tmin, float tmax, long points, float margin, float &wmax, float &wmin);

// The ends of one band line, in rad/s: the band of tmin to tmax seconds
// widened by half the grid step dw (margin 0, RecordBand) or by the margin
// (MarginBand); 0 and 0 for fewer than one point.  With the grid's own
// periods and one point it is the source window, the head's band line.
struct LineBand {
    float Top = 0.0f;
    float Bottom = 0.0f;
};
LineBand Band_Line(float tmin, float tmax, long points, float dw, float margin);

// One record's band line as the computation inputs write it.  The
// attenuation program computes nothing for the project, and says nothing,
// when a record's band reaches outside the source window of its head; a
// record's periods come back from its description entry rounded to
// "%7.3f", which can put its band one printed unit past the window.  So the
// record's band is bounded by the window as floats before it is printed:
// "%6.4f" never prints a smaller value as a larger text, and the printed
// band stays inside the printed window.  A record without a point writes
// ".0000" twice.
//   Band: the record's own band (Band_Line), unbounded;
//   Top_Text, Bottom_Text: the F6 fields written, or empty when that end of
//   the record's own band does not fit a short field.
struct RecordBandLine {
    LineBand Band;
    std::string Top_Text;
    std::string Bottom_Text;
};
RecordBandLine Record_Band_Line(const LineBand &window, float tmin, float tmax, long points, float dw,
                                float margin);

// How far the band lines of the build's computation inputs reach beyond a
// band, in rad/s: 0 for half the grid step (the main program, RecordBand),
// or a fixed width (the single-orbit build).  Each program links one
// definition with its list builders (ravlin/project/lists/BandMargin.cpp,
// ravlin-single/records/BandMargin.cpp).
extern const float COMPUTATION_BAND_MARGIN;

// Angular frequencies of a band line are below this: "%6.4f" of a larger
// one no longer begins "0.".
constexpr float GRID_HIGHEST_LINE = 0.99995f;

// One entry of the description list, scanned "%s%e%ld%e": a record's
// share of the grid.
struct DescriptionEntry {
    std::string Name;              // record name, "KIEV:1:LHZ"
    float Minimum_Period = 0.0f;   // s
    long Points = 0;
    float Maximum_Period = 0.0f;   // s
};

// Whether the computation inputs can hold the grid of kmax points from
// tmin to tmax seconds (the fitted common range) and the band of every
// record, with the band margin given (0: half the grid step): the grid
// line's wmax and dw, the head's band line and each record's band line,
// as the inputs print them.  0; or 5 with a text (at most size characters)
// that names the value and the limit:
//   "Error: The grid from %.3f to %.3f s in %ld points reaches %.3g rad/s at
//   its top; the computation inputs take angular frequencies below 0.99995:
//   the shortest usable period is above %.3f s" (with the grid's longest
//   period and count kept), or "... reaches %.3g rad/s at its bottom; the
//   computation inputs take no angular frequency below 0: the longest
//   usable period is below %.3f s" (with its shortest period and count
//   kept); "Error: Record '%s' (%.3f to %.3f s) ..." likewise for a record.
int Check_Grid_Lines(long kmax, float tmin, float tmax, const std::vector<DescriptionEntry> &records, float margin,
                     char *message, std::size_t size);
