// The spectral range discretization without its dialog.
#include <ravlin/SpectralRange.h>

#include <ravlin/GridLines.h>
#include <ravlin/ProjectState.h>
#include <ravlin/record.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

const float TWO_PI = 6.283185f;

size_t longestName(const StringList &list)
{
    size_t n = 0;
    for (int i = 0; i < list.count(); ++i)
        n = std::max(n, EntryName(list.entry(i)).size());
    return n;
}

int refuse(char *message, int code, const char *format, double a = 0, double b = 0)
{
    std::snprintf(message, SPECTRAL_RANGE_MESSAGE_SIZE, format, a, b);
    return code;
}

// The value as the project file keeps it: written "%f" and read back.
float asProjectFileKeepsIt(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    float back = 0.0f;
    std::sscanf(text, "%f", &back);
    return back;
}

// A grid fitted to the FFT lattice (rad/s): its bottom on the lattice, its
// step a whole number of lattice steps not above the step asked for, its top
// and its number of points; Beyond is the first point past the top, the one
// dropped when the count asked for reached above 2 pi / T_min.
struct LatticeGrid {
    float Bottom = 0.0f;
    float Step = 0.0f;
    float Top = 0.0f;
    float Beyond = 0.0f;
    int Points = 0;
};

// The fit of nw points from wlo to whi with the FFT step dW: the bottom
// rounded up to the lattice, the step s0 = (whi - wlo) / (nw - 1) down to
// whole lattice steps; a last point above whi is dropped, and the grid goes
// on with that step as long as it stays at or below whi.
LatticeGrid fitToLattice(float wlo, float whi, int nw, float dW)
{
    LatticeGrid g;
    const float s0 = (whi - wlo) / static_cast<float>(nw - 1);
    const long k = static_cast<long>(s0 / dW);
    g.Step = static_cast<float>(k) * dW;
    g.Bottom = static_cast<float>(static_cast<long>(wlo / dW + 0.5f)) * dW;
    if (wlo > g.Bottom)
        g.Bottom += dW;
    const float wt = g.Bottom + static_cast<float>(nw - 1) * g.Step;
    if (wt > whi) {
        g.Top = wt - g.Step;
        g.Points = nw - 1;
        g.Beyond = wt;
    } else {
        const long m = static_cast<long>((whi - wt) / g.Step);
        g.Top = wt + static_cast<float>(m) * g.Step;
        g.Points = nw + static_cast<int>(m);
        g.Beyond = g.Top + g.Step;
    }
    return g;
}

// How the common grid of nw points from wlo to whi (rad/s) fits the FFT
// lattice of step dW and length fft, before any record is looked at.
enum class CommonFit {
    Fitted,       // two points or more
    Coarse,       // the lattice step is above the step asked for
    TminTooSmall, // 2 pi / T_min lies beyond half the FFT length
    StepTooSmall, // the fitted step is below 0.0001 rad/s (when checked)
    OnePoint,     // the fitted grid has a single point
};

CommonFit fitCommonGrid(float wlo, float whi, int nw, float dW, long fft, SmallestStepCheck check, LatticeGrid &g)
{
    if (!(dW <= (whi - wlo) / static_cast<float>(nw - 1)))
        return CommonFit::Coarse;
    // nearest(whi / dW) > N / 2, compared before the conversion.
    if (!(whi / dW + 0.5f < static_cast<float>(fft / 2 + 1)))
        return CommonFit::TminTooSmall;
    g = fitToLattice(wlo, whi, nw, dW);
    if (check == SmallestStepCheck::On && g.Step < 0.0001f)
        return CommonFit::StepTooSmall;
    return g.Points < 2 ? CommonFit::OnePoint : CommonFit::Fitted;
}

// The shortest and longest period of a fitted grid as the project file
// keeps them.
float keptShortestPeriod(const LatticeGrid &g) { return asProjectFileKeepsIt(TWO_PI / g.Top); }
float keptLongestPeriod(const LatticeGrid &g) { return asProjectFileKeepsIt(TWO_PI / g.Bottom); }

// Whether Get accepts the periods tmin to tmax (s) in nw points with the
// FFT step dW and the FFT length fft: the common grid fits the lattice with
// two points or more and its lines, its ends as the project file keeps
// them, fit the computation inputs.
bool acceptedGrid(float tmin, float tmax, int nw, float dW, long fft, SmallestStepCheck check)
{
    LatticeGrid g;
    if (nw < 2 || fitCommonGrid(TWO_PI / tmax, TWO_PI / tmin, nw, dW, fft, check, g) != CommonFit::Fitted)
        return false;
    char unused[SPECTRAL_RANGE_MESSAGE_SIZE];
    return Check_Grid_Lines(g.Points, keptShortestPeriod(g), keptLongestPeriod(g), {}, COMPUTATION_BAND_MARGIN, unused,
                            sizeof unused) == 0;
}

// A grid fitted to the lattice with a single point: the computation takes
// the grid's step from its two ends.  The advice names what gives two
// points that the computation inputs take: Nw 3 (which loses at most its
// last point), and the shortest period at the point that was dropped,
// rounded down to what a typed period can hold; each only when Get accepts
// it.
int refuseOnePoint(const LatticeGrid &g, float tmin, float tmax, float dW, long fft, SmallestStepCheck check,
                   char *message)
{
    std::string advice;
    if (acceptedGrid(tmin, tmax, 3, dW, fft, check))
        advice = " Nw 3 or more gives two points";
    const double dropped = TWO_PI / g.Beyond;
    for (int decimals = 3; decimals <= 6; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        const double typed = std::floor(dropped * scale) / scale;
        if (!(typed > 0.0) || !acceptedGrid(static_cast<float>(typed), tmax, 2, dW, fft, check))
            continue;
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, typed);
        advice += advice.empty() ? std::string(" T_min ") + text + " s gives two points"
                                 : std::string(", and so does T_min ") + text + " s";
        break;
    }
    if (advice.empty())
        advice = " Widen the range";
    std::snprintf(message, SPECTRAL_RANGE_MESSAGE_SIZE,
                  "The grid fitted to the FFT lattice has 1 point (%.3f s): its second would lie below T_min %.3f "
                  "s.%s",
                  static_cast<double>(TWO_PI / g.Bottom), static_cast<double>(tmin), advice.c_str());
    return 2;
}

// The FFT step is above the step asked for.  A longer FFT refines the
// lattice; where even the longest one offered is too coarse, say how many
// points the range takes there.
int refuseCoarseLattice(float wlo, float whi, int nw, float dW, float dt, float tmin, float tmax, char *message)
{
    const float s0 = (whi - wlo) / static_cast<float>(nw - 1);
    const float finest = TWO_PI / (dt * static_cast<float>(SPECTRAL_RANGE_MAX_FFT));
    if (finest <= s0) {
        const float times = dW / s0 + 1;
        std::snprintf(message, SPECTRAL_RANGE_MESSAGE_SIZE,
                      "Number of frequencies for FTT should be %ld times bigger!",
                      times < 9.0e18f ? static_cast<long>(times) : LONG_MAX);
        return 2;
    }
    // The largest count whose step is not below that lattice's step; below
    // nw, so that the quotient fits a whole number.
    const float width = whi - wlo;
    long most = static_cast<long>(width / finest) + 1;
    while (most > 1 && !(finest <= width / static_cast<float>(most - 1)))
        --most;
    while (finest <= width / static_cast<float>(most))
        ++most;
    if (most >= 2)
        std::snprintf(message, SPECTRAL_RANGE_MESSAGE_SIZE,
                      "The range from %.3f to %.3f s is too narrow for Nw %d even at the largest FFT length %ld, "
                      "which takes Nw %ld at most",
                      static_cast<double>(tmin), static_cast<double>(tmax), nw, SPECTRAL_RANGE_MAX_FFT, most);
    else
        std::snprintf(message, SPECTRAL_RANGE_MESSAGE_SIZE,
                      "The range from %.3f to %.3f s is too narrow for Nw %d even at the largest FFT length %ld, "
                      "which has no two points in it: widen the range",
                      static_cast<double>(tmin), static_cast<double>(tmax), nw, SPECTRAL_RANGE_MAX_FFT);
    return 2;
}

// Whether Get and OK accept the range's periods in nw points at the FFT
// length fft, tried on copies of its lists; the number of points of the
// fitted grid in points.  A lattice too coarse for the step is refused
// before Get is tried.
bool acceptedByGetAndOk(const SpectralRange &r, int nw, long fft, SmallestStepCheck check, int &points)
{
    const set_sei *sei = r.Database ? r.Database->Sei() : nullptr;
    if (!sei || sei->nsei < 1 || !sei->sei || !r.Period_List || !r.Description_List || nw < 2 || fft < 2)
        return false;
    const float dW = TWO_PI / (sei->sei[0]->dt * static_cast<float>(fft));
    LatticeGrid unused;
    if (fitCommonGrid(TWO_PI / r.Common_Maximum_Period, TWO_PI / r.Common_Minimum_Period, nw, dW, fft, check,
                      unused) == CommonFit::Coarse)
        return false;
    StringList periods = *r.Period_List, descriptions = *r.Description_List;
    SpectralRange trial;
    trial.Database = r.Database;
    trial.Period_List = &periods;
    trial.Description_List = &descriptions;
    trial.N2N_FFT = fft;
    trial.Common_Minimum_Period = r.Common_Minimum_Period;
    trial.Common_Maximum_Period = r.Common_Maximum_Period;
    trial.Number_Points_for_every_Record = nw;
    char message[SPECTRAL_RANGE_MESSAGE_SIZE];
    if (Fill_RecDescrList(trial, check, message) != 0 || Check_Spectral_Range_Limits(trial, message) != 0)
        return false;
    points = trial.Number_Points_for_every_Record;
    return true;
}

} // namespace

void Set_Period_List(StringList &periods, const char *minimumText, const char *maximumText)
{
    char text[256];
    const size_t longest = longestName(periods);
    for (int i = 0; i < periods.count(); ++i) {
        std::snprintf(text, sizeof text, "%s   %6s   %6s",
                      PadRight(EntryName(periods.entry(i)), longest).c_str(), minimumText, maximumText);
        periods.set(i, text);
    }
}

int Fill_RecDescrList(SpectralRange &r, SmallestStepCheck check, char *message)
{
    message[0] = '\0';
    const set_sei *sei = r.Database ? r.Database->Sei() : nullptr;
    if (!sei || sei->nsei < 1 || !sei->sei)
        return refuse(message, 1, "Not input any DBWdisc");

    // The inputs, before any of them reaches a conversion to a whole number.
    const long fft = r.N2N_FFT;
    const float tmin = r.Common_Minimum_Period, tmax = r.Common_Maximum_Period;
    int nw = r.Number_Points_for_every_Record;
    const float dt = sei->sei[0]->dt;
    if (nw < 2) {
        std::snprintf(message, SPECTRAL_RANGE_MESSAGE_SIZE,
                      "Number of points Nw (%d) should be at least 2!", nw);
        return 2;
    }
    if (!(tmin > 0.0f))
        return refuse(message, 3, "T_min (%f) is too small!", tmin);
    if (!(tmax > tmin) || !std::isfinite(tmax) || !(TWO_PI / tmin > TWO_PI / tmax))
        return refuse(message, 2, "T_max (%f) should be bigger than T_min (%f)!", tmax, tmin);
    if (fft < 2) {
        std::snprintf(message, SPECTRAL_RANGE_MESSAGE_SIZE, "N points FFT (%ld) is too small!", fft);
        return 2;
    }
    const float dW = TWO_PI / (dt * static_cast<float>(fft));
    if (!(dt > 0.0f) || !std::isfinite(dW) || !(dW > 0.0f))
        return refuse(message, 2, "The sampling interval (%f s) of the first record is unusable!", dt);

    r.Delta_t_in_records = dt;
    r.Delta_w_for_spectra = dW;
    StringList &periods = *r.Period_List;
    StringList &descriptions = *r.Description_List;
    const int records = descriptions.count();
    r.Number_Records_for_Spectra_Preparation = records;

    const float wlo = TWO_PI / tmax, whi = TWO_PI / tmin;
    LatticeGrid grid;
    switch (fitCommonGrid(wlo, whi, nw, dW, fft, check, grid)) {
    case CommonFit::Coarse:
        return refuseCoarseLattice(wlo, whi, nw, dW, dt, tmin, tmax, message);
    case CommonFit::TminTooSmall:
        return refuse(message, 3, "T_min (%f) is too small!", tmin);
    case CommonFit::StepTooSmall:
        return refuse(message, 4, "Omega step (%f) is too small!", grid.Step);
    case CommonFit::OnePoint:
        return refuseOnePoint(grid, tmin, tmax, dW, fft, check, message);
    case CommonFit::Fitted:
        break;
    }
    const float s = grid.Step;
    const float wb = grid.Bottom, wtop = grid.Top;
    nw = grid.Points;
    // The new values are kept aside until the computation inputs are known
    // to hold every line of the grid.
    SpectralRange fitted;
    fitted.Record_Lower_Frequency.assign(static_cast<size_t>(records), 0.0f);
    fitted.Record_Upper_Frequency.assign(static_cast<size_t>(records), 0.0f);
    fitted.Record_Minimum_Period.assign(static_cast<size_t>(records), 0.0f);
    fitted.Record_Maximum_Period.assign(static_cast<size_t>(records), 0.0f);
    fitted.Record_Frequency_Step.assign(static_cast<size_t>(records), 0.0f);
    fitted.Record_Number_Points.assign(static_cast<size_t>(records), 0);
    std::vector<std::string> entries;
    std::vector<DescriptionEntry> bands;
    int total = 0;
    const size_t longestDescription = longestName(descriptions);
    char text[256];
    for (int i = 0; i < records; ++i) {
        char name[64];
        float t1 = 0, t2 = 0;
        if (i < periods.count())
            std::sscanf(periods.entry(i), "%63s%e%e", name, &t1, &t2);
        float w1 = TWO_PI / t2, w2 = TWO_PI / t1;
        int points = 0;
        float pmin = 0, pmax = 0;
        if (!(w1 > wtop || wb > w2)) {
            float lower = wb;
            if (!(wb > w1))
                while (lower < w1)
                    lower += s;
            points = 1;
            if (w2 > wtop)
                w2 = wtop;
            float upper = lower;
            for (float w = lower + s; w <= w2 + 0.001f * s; w += s) {
                ++points;
                upper = w;
            }
            pmin = TWO_PI / upper;
            pmax = TWO_PI / lower;
            fitted.Record_Lower_Frequency[static_cast<size_t>(i)] = lower;
            fitted.Record_Upper_Frequency[static_cast<size_t>(i)] = upper;
            fitted.Record_Frequency_Step[static_cast<size_t>(i)] = s;
        }
        fitted.Record_Minimum_Period[static_cast<size_t>(i)] = pmin;
        fitted.Record_Maximum_Period[static_cast<size_t>(i)] = pmax;
        fitted.Record_Number_Points[static_cast<size_t>(i)] = points;
        total += points;
        const std::string recordName = EntryName(descriptions.entry(i));
        std::snprintf(text, sizeof text, "%s   %7.3f  %2d  %7.3f",
                      PadRight(recordName, longestDescription).c_str(), pmin, points, pmax);
        entries.emplace_back(text);
        // The record's band as the computation reads it back from the entry.
        DescriptionEntry band;
        band.Name = recordName;
        std::snprintf(text, sizeof text, "%.3f %.3f", pmin, pmax);
        std::sscanf(text, "%f %f", &band.Minimum_Period, &band.Maximum_Period);
        band.Points = points;
        bands.push_back(band);
    }
    // The grid's ends as a saved project gives them back when opened, so
    // that what is accepted here is what every later run reads.
    const float tcmin = keptShortestPeriod(grid), tcmax = keptLongestPeriod(grid);
    if (Check_Grid_Lines(nw, tcmin, tcmax, bands, COMPUTATION_BAND_MARGIN, message, SPECTRAL_RANGE_MESSAGE_SIZE) != 0)
        return 5;

    r.Number_Points_for_every_Record = nw;
    r.Record_Lower_Frequency = std::move(fitted.Record_Lower_Frequency);
    r.Record_Upper_Frequency = std::move(fitted.Record_Upper_Frequency);
    r.Record_Minimum_Period = std::move(fitted.Record_Minimum_Period);
    r.Record_Maximum_Period = std::move(fitted.Record_Maximum_Period);
    r.Record_Frequency_Step = std::move(fitted.Record_Frequency_Step);
    r.Record_Number_Points = std::move(fitted.Record_Number_Points);
    for (int i = 0; i < records; ++i)
        descriptions.set(i, entries[static_cast<size_t>(i)].c_str());
    r.Total_Number_Points_for_all_of_Records = total;
    r.Correction_Common_Minimum_Period = tcmin;
    r.Correction_Common_Maximum_Period = tcmax;
    return 0;
}

int Check_Spectral_Range_Limits(const SpectralRange &r, char *message)
{
    message[0] = '\0';
    if (r.Number_Points_for_every_Record > SPECTRAL_RANGE_MAX_POINTS) {
        // The count asked for may have grown in the fit: say what the grid
        // holds.
        std::snprintf(message, SPECTRAL_RANGE_MESSAGE_SIZE,
                      "Nw > %d: the grid fitted to the FFT lattice has %d points", SPECTRAL_RANGE_MAX_POINTS,
                      r.Number_Points_for_every_Record);
        return 1;
    }
    if (r.Total_Number_Points_for_all_of_Records > SPECTRAL_RANGE_MAX_TOTAL) {
        std::snprintf(message, SPECTRAL_RANGE_MESSAGE_SIZE, "Total > %d", SPECTRAL_RANGE_MAX_TOTAL);
        return 1;
    }
    return 0;
}

int Largest_Accepted_Points(const SpectralRange &range, SmallestStepCheck check, int &points)
{
    for (int nw = SPECTRAL_RANGE_MAX_POINTS; nw >= 2; --nw)
        if (acceptedByGetAndOk(range, nw, range.N2N_FFT, check, points))
            return nw;
    return 0;
}

long Longer_Fft_For_Range(const SpectralRange &range, SmallestStepCheck check)
{
    const set_sei *sei = range.Database ? range.Database->Sei() : nullptr;
    const int nw = range.Number_Points_for_every_Record;
    if (!sei || sei->nsei < 1 || !sei->sei || nw < 2 || range.N2N_FFT < 2 || !(range.Common_Minimum_Period > 0.0f) ||
        !(range.Common_Maximum_Period > range.Common_Minimum_Period))
        return 0;
    const float wlo = TWO_PI / range.Common_Maximum_Period, whi = TWO_PI / range.Common_Minimum_Period;
    const float dt = sei->sei[0]->dt;
    auto coarse = [&](long fft) {
        LatticeGrid unused;
        return fitCommonGrid(wlo, whi, nw, TWO_PI / (dt * static_cast<float>(fft)), fft, check, unused) ==
               CommonFit::Coarse;
    };
    if (!(dt > 0.0f) || !coarse(range.N2N_FFT))
        return 0;
    // The first length Get and OK accept; else the first whose lattice is
    // fine enough, whatever else Get then says.
    long fineEnough = 0;
    for (long fft = range.N2N_FFT * 2; fft <= SPECTRAL_RANGE_MAX_FFT; fft *= 2) {
        // Only the lengths offered: none shorter than the longest record.
        if (fft < sei->max_nsamp)
            continue;
        int points = 0;
        if (acceptedByGetAndOk(range, nw, fft, check, points))
            return fft;
        if (!fineEnough && !coarse(fft))
            fineEnough = fft;
    }
    return fineEnough;
}
