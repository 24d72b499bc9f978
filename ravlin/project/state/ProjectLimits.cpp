// The limits of the project values and their check on a project object.
#include <ravlin/ProjectLimits.h>
#include <ravlin/RvlSave.h>

#include <cmath>
#include <cstdio>
#include <iterator>

// Checks the values of a project object and reports the first one that breaks its limits.
// Check_Project_Values passes one Checker through the spectral, grid and polarity checks in turn;
// the Checker keeps the first refusal and ignores later ones, so the order of the checks decides
// which value the user hears about. Some limits depend on other values, such as whether the
// records are discretized yet, and the checks that combine several values ask first whether all
// before them passed.
const char *const PROJECT_RECORD_VALUES[6] = {"lower angular frequency", "upper angular frequency", "minimum period",
                                              "maximum period",          "frequency step",          "number of points"};

namespace {

// A value as the refusal shows it: whole numbers with every digit.
std::string number(double v)
{
    char text[64];
    // %g keeps six significant digits and would turn 1048576 into 1.04858e+06, so whole numbers
    // below 1e10 in size are printed with %.0f.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e10)
        std::snprintf(text, sizeof text, "%.0f", v);
    else
        std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// How a range ends: not at all, at a value it holds, or short of a value.
enum class Edge { None, Closed, Open };

// Turns range tests into refusal texts. It holds references to the caller's refusal and list of
// written texts, so both must outlive it, and it writes to the refusal only when a value fails.
class Checker {
public:
    Checker(ProjectValueRefusal &refusal, const std::vector<ProjectValueText> &written)
        : refusal_(refusal), written_(written)
    {
    }

    bool ok() const { return !refused_; }

    // A value as the refusal shows it: as written where the file's number
    // did not fit its type, else as text.
    std::string shown(const std::string &name, int entry, const std::string &text) const
    {
        // An entry of -1 stands for a value outside the per-record block, so both the key and the
        // entry must match.
        for (const ProjectValueText &w : written_)
            if (w.Key == name && w.Entry == entry)
                return w.Text;
        return text;
    }

    void refuse(const std::string &key, int entry, const std::string &text)
    {
        // Later checks still run after a failure; this return keeps them from overwriting the
        // first refusal.
        if (refused_)
            return;
        refused_ = true;
        refusal_.Key = key;
        refusal_.Entry = entry;
        refusal_.Text = text;
    }

    // A finite value within the range "low <= name <= high" (or "<" for an
    // open edge).  name is the key word; a value of the per-record block
    // (entry from 0) is named by what it is, after "record N: ".
    void range(const std::string &name, double v, Edge lowEdge, double low, Edge highEdge, double high,
               int entry = -1)
    {
        // A missing edge passes every value, even a NaN, which is why the test below asks for a
        // finite value as well.
        const bool aboveLow = lowEdge == Edge::None || (lowEdge == Edge::Closed ? v >= low : v > low);
        const bool belowHigh = highEdge == Edge::None || (highEdge == Edge::Closed ? v <= high : v < high);
        if (std::isfinite(v) && aboveLow && belowHigh)
            return;
        // Entries count from 0 and the message from 1: entry 2 is shown as "record 3: ".
        std::string text = entry >= 0 ? "record " + std::to_string(entry + 1) + ": " : std::string();
        // For a per-record value the written text is looked up under its descriptive name, such as
        // "minimum period", and not under the key "record" that the refusal gets.
        text += name + " " + shown(name, entry, number(v));
        // With neither edge set, only an infinity or a NaN can get this far.
        if (lowEdge == Edge::None && highEdge == Edge::None) {
            text += " is not a finite number";
        } else {
            // A start of -5 checked by atLeast against 0 gives "Initial_Dip -5 is outside 0 <=
            // Initial_Dip".
            text += " is outside ";
            if (lowEdge != Edge::None)
                text += number(low) + (lowEdge == Edge::Closed ? " <= " : " < ");
            text += name;
            if (highEdge != Edge::None)
                text += (highEdge == Edge::Closed ? " <= " : " < ") + number(high);
        }
        // Refusals of the per-record block share the key "record" and are told apart by their
        // entry.
        refuse(entry >= 0 ? "record" : name, entry, text);
    }
    void finite(const char *name, double v) { range(name, v, Edge::None, 0, Edge::None, 0); }
    void atLeast(const char *name, double v, double low) { range(name, v, Edge::Closed, low, Edge::None, 0); }
    void above(const char *name, double v, double low) { range(name, v, Edge::Open, low, Edge::None, 0); }
    void within(const char *name, double v, double low, double high)
    {
        range(name, v, Edge::Closed, low, Edge::Closed, high);
    }

    // start + step * (count - 1), the last value of a grid axis, at most
    // high.
    void lastValue(const char *start, const char *step, const char *count, float s, float d, int n, float high)
    {
        // The first value counts as one of the n, hence n - 1 steps: start 10, step 5 and count 17
        // end at 10 + 5 * 16 = 90. The negated comparison below also refuses a NaN, and the
        // refusal is filed under the count.
        const float last = s + d * static_cast<float>(n - 1);
        if (!(last <= high))
            refuse(count, -1,
                   std::string(start) + " + " + step + " * (" + count + " - 1) = " + number(last) + " is above " +
                       number(high));
    }

private:
    ProjectValueRefusal &refusal_;
    const std::vector<ProjectValueText> &written_;
    bool refused_ = false;
};

bool smoothingAngle(int degrees)
{
    for (int a : POLARITY_SMOOTHING_ANGLES)
        if (a == degrees)
            return true;
    return false;
}

// The periods, the FFT length, the sampling interval and the frequency step have looser limits
// until the records are discretized, which a point count above 0 shows. Values that may be 0
// before must then be above 0.
void checkSpectral(const CRvlSave &p, Checker &c)
{
    c.finite("Phase_Velocity_Minimum_Period", p.Phase_Velocity_Minimum_Period);
    c.within("Enable_Phase_Velocity_Model_correction", p.Enable_Phase_Velocity_Model_correction, 0, 1);
    c.atLeast("Common_Minimum_Period", p.Common_Minimum_Period, 0);
    c.atLeast("Correction_Common_Minimum_Period", p.Correction_Common_Minimum_Period, 0);
    c.atLeast("Common_Maximum_Period", p.Common_Maximum_Period, 0);
    c.atLeast("Correction_Common_Maximum_Period", p.Correction_Common_Maximum_Period, 0);
    c.within("Number_Points_for_every_Record", p.Number_Points_for_every_Record, 0, SPECTRAL_RANGE_MAX_POINTS);
    c.within("Total_Number_Points_for_all_of_Records", p.Total_Number_Points_for_all_of_Records, 0,
             SPECTRAL_RANGE_MAX_TOTAL);

    // Before the first discretization the FFT length may be 0 (not chosen)
    // and the sampling interval and frequency step 0.
    const bool discretized = p.Number_Points_for_every_Record > 0;
    // New on records longer than the largest FFT length leaves the FFT
    // list empty and the length that would hold them (Fill_CombN2NList);
    // the range cannot be discretized until the records are cut.
    const bool noLengths = !p.N2N_FFT_List || p.N2N_FFT_List->count() == 0;
    // The longer lengths pass only while there are no points and no list of FFT lengths to choose
    // from; once either exists, the normal limits hold.
    const bool longRecords = !discretized && noLengths && Fft_Length_For_Long_Records(p.N2N_FFT);
    // A length of 0 passes only before discretization. After it, just the powers of two that
    // Fft_Length_Allowed knows are accepted.
    if (c.ok() && !Fft_Length_Allowed(p.N2N_FFT) && !longRecords && (discretized || p.N2N_FFT != 0))
        c.refuse("N2N_FFT", -1,
                 "N2N_FFT " + c.shown("N2N_FFT", -1, std::to_string(p.N2N_FFT)) + " is not a power of two from " +
                     std::to_string(SPECTRAL_RANGE_MIN_FFT) + " to " + std::to_string(SPECTRAL_RANGE_MAX_FFT));
    if (discretized) {
        // A minimum period of 0 passed the looser check above and is refused here.
        c.above("Common_Minimum_Period", p.Common_Minimum_Period, 0);
        // Equal periods are refused too, since they would leave a range without width.
        if (c.ok() && !(p.Common_Minimum_Period < p.Common_Maximum_Period))
            c.refuse("Common_Maximum_Period", -1,
                     "Common_Minimum_Period " + number(p.Common_Minimum_Period) +
                         " is not below Common_Maximum_Period " + number(p.Common_Maximum_Period));
        c.above("Delta_t_in_records", p.Delta_t_in_records, 0);
        c.above("Delta_w_for_spectra", p.Delta_w_for_spectra, 0);
    } else {
        c.atLeast("Delta_t_in_records", p.Delta_t_in_records, 0);
        c.atLeast("Delta_w_for_spectra", p.Delta_w_for_spectra, 0);
    }

    // The per-record share of the grid.
    const std::vector<float> *arrays[] = {&p.Record_Lower_Frequency, &p.Record_Upper_Frequency,
                                          &p.Record_Minimum_Period,  &p.Record_Maximum_Period,
                                          &p.Record_Frequency_Step};
    // The number of point counts decides how many records are checked, and the loop ends after the
    // first record with a refusal.
    for (int i = 0; c.ok() && i < static_cast<int>(p.Record_Number_Points.size()); ++i) {
        // The order of arrays must match the first five names of PROJECT_RECORD_VALUES, because k
        // indexes both. A record for which an array has no entry is passed over for that value.
        for (size_t k = 0; k < std::size(arrays); ++k)
            if (i < static_cast<int>(arrays[k]->size()))
                c.range(PROJECT_RECORD_VALUES[k], (*arrays[k])[static_cast<size_t>(i)], Edge::Closed, 0, Edge::None, 0,
                        i);
        // The sixth name belongs to the point count, which is no float array and has an upper
        // limit as well; 0 points are allowed.
        c.range(PROJECT_RECORD_VALUES[5], p.Record_Number_Points[static_cast<size_t>(i)], Edge::Closed, 0,
                Edge::Closed, SPECTRAL_RANGE_MAX_POINTS, i);
    }
}

// Each axis has a start, a step and a count. Dip and angle must also end within a limit, while
// strike and slip need only finite starts and steps.
void checkGrid(const CRvlSave &p, Checker &c)
{
    c.atLeast("Initial_Depth", p.Initial_Depth, 0);
    c.atLeast("Depth_Step", p.Depth_Step, 0);
    c.within("Amount_of_Depth_Step", p.Amount_of_Depth_Step, GRID_MIN_COUNT, GRID_MAX_DEPTH_COUNT);
    c.atLeast("Initial_Dip", p.Initial_Dip, 0);
    c.atLeast("Dip_Step", p.Dip_Step, 0);
    c.within("Amount_of_Dip_Step", p.Amount_of_Dip_Step, GRID_MIN_COUNT, GRID_MAX_DIP_COUNT);
    // The end of the axis means something only when its start, step and count have passed their
    // own checks.
    if (c.ok())
        c.lastValue("Initial_Dip", "Dip_Step", "Amount_of_Dip_Step", p.Initial_Dip, p.Dip_Step,
                    p.Amount_of_Dip_Step, GRID_MAX_DIP);
    c.finite("Initial_Strik", p.Initial_Strik);
    c.finite("Strik_Step", p.Strik_Step);
    c.within("Amount_of_Strik_Step", p.Amount_of_Strik_Step, GRID_MIN_COUNT, GRID_MAX_STRIKE_COUNT);
    c.finite("Initial_Slip", p.Initial_Slip);
    c.finite("Slip_Step", p.Slip_Step);
    c.within("Amount_of_Slip_Step", p.Amount_of_Slip_Step, GRID_MIN_COUNT, GRID_MAX_SLIP_COUNT);
    c.finite("Initial_Angle", p.Initial_Angle);
    c.finite("Angle_Step", p.Angle_Step);
    c.within("Amount_of_Angle_Step", p.Amount_of_Angle_Step, GRID_MIN_COUNT, GRID_MAX_ANGLE_COUNT);
    // The angle axis shares its upper limit with the dip axis, so a change of GRID_MAX_DIP moves
    // both.
    if (c.ok())
        c.lastValue("Initial_Angle", "Angle_Step", "Amount_of_Angle_Step", p.Initial_Angle, p.Angle_Step,
                    p.Amount_of_Angle_Step, GRID_MAX_DIP);

    c.within("PT_axes", p.PT_axes, -1, 1);
    // With PT_axes at 0 the three values below are not checked and may hold anything; -1 and 1
    // both bring the checks in.
    if (p.PT_axes != 0) {
        c.within("PT_azimuth", p.PT_azimuth, 0, PT_MAX_AZIMUTH);
        c.within("PT_deviation", p.PT_deviation, 0, PT_MAX_DEVIATION);
        // The key has a colon where the member has an underscore. Written texts are looked up by
        // this exact spelling, so it must stay the same as in their keys.
        c.atLeast("PT_minimum_Tension:Compression", p.PT_minimum_Tension_Compression, 0);
    }
}

void checkPolarities(const CRvlSave &p, Checker &c)
{
    c.within("Polarity_Data_Sources", p.Polarity_Data_Sources, 0, 2);
    c.within("P_Wave_Velocity_Value", p.P_Wave_Velocity_Value, 0, POLARITY_MAX_P_VELOCITY);
    // 0 passes without being in the table of angles; any other value must equal one of its
    // entries.
    if (c.ok() && p.Enable_Polary != 0 && !smoothingAngle(p.Enable_Polary)) {
        std::string angles;
        for (int a : POLARITY_SMOOTHING_ANGLES)
            angles += (angles.empty() ? "" : ", ") + std::to_string(a);
        c.refuse("Enable_Polary", -1,
                 "Enable_Polary " + c.shown("Enable_Polary", -1, std::to_string(p.Enable_Polary)) + " is neither 0 nor one of the angles " + angles);
    }
    c.within("Definition_Polary_Variant", p.Definition_Polary_Variant, 0, 1);
    c.within("Value_Polary_Minimum", p.Value_Polary_Minimum, 0, POLARITY_MAX_MINIMUM);
    c.within("Enable_Kelvo", p.Enable_Kelvo, 0, 1);
}

} // namespace

// Returns true when every check passed, and refusal is then left as the caller gave it. On false
// it holds the key, entry and text of the first failure. Numbers listed in written are quoted as
// the file had them, in place of the converted value.
bool Check_Project_Values(const CRvlSave &project, ProjectValueRefusal &refusal,
                          const std::vector<ProjectValueText> &written)
{
    Checker c(refusal, written);
    checkSpectral(project, c);
    checkGrid(project, c);
    checkPolarities(project, c);
    return c.ok();
}

// Starts one doubling above the largest normal length, so that length itself gives false here.
// checkSpectral uses this to let a project pass whose records must still be cut.
bool Fft_Length_For_Long_Records(long n)
{
    for (long v = 2 * SPECTRAL_RANGE_MAX_FFT; v <= PROJECT_LONGEST_RECORD_FFT; v *= 2)
        if (n == v)
            return true;
    return false;
}

// Tries the lengths from the minimum to the maximum by doubling. They are powers of two only as
// long as SPECTRAL_RANGE_MIN_FFT is one.
bool Fft_Length_Allowed(long n)
{
    for (long v = SPECTRAL_RANGE_MIN_FFT; v <= SPECTRAL_RANGE_MAX_FFT; v *= 2)
        if (n == v)
            return true;
    return false;
}

// An angle that is not in the table gives 0, the same as the first entry, so the result alone does
// not tell whether the angle was found.
int Smoothing_Angle_Index(int degrees)
{
    int index = 0;
    for (int i = 0; i < static_cast<int>(std::size(POLARITY_SMOOTHING_ANGLES)); ++i)
        if (POLARITY_SMOOTHING_ANGLES[i] == degrees)
            index = i;
    return index;
}
