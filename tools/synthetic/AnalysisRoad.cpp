// The main road of one analysis without windows.
#include "AnalysisRoad.h"

#include <ravlin/SaveProject.h>

#include <ravlin/Drivers.h>
#include <ravlin/NewProject.h>
#include <ravlin/NumericRoutines.h>
#include <ravlin/PolaritySteps.h>
#include <ravlin/ProjectLimits.h>
#include <ravlin/ProjectCopies.h>
#include <ravlin/SampleChecks.h>
#include <ravlin/SpectralRange.h>
#include <ravlin/SpectraChecks.h>
#include <ravlin/record.h>
#include <ravlin/util.h>

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace road {

namespace {

// The path made absolute against the current directory, whatever its
// length; false with the reason when the current directory cannot be read.
bool absolute(const std::string &path, std::string &out, std::string &message)
{
    if (!path.empty() && path[0] == '/') {
        out = path;
        return true;
    }
    const std::string cwd = Current_Directory();
    if (cwd.empty()) {
        message = "Error: cannot read the current directory to place '" + path + "' in it (" +
                  std::strerror(errno) + ")";
        return false;
    }
    out = cwd + "/" + path;
    return true;
}

// The project object takes the window's lists and values (New step 8 and
// Save step 4).
void handOver(HeadlessState &s) { CopyStateToProject(s, *s.Project); }

} // namespace

// ---------------------------------------------------------------- hooks

void HeadlessState::Show_Notice(const char *text)
{
    notices.emplace_back(text ? text : "");
    if (echo)
        std::fprintf(stderr, "Notice: %s\n", text ? text : "");
}

bool HeadlessState::Ask_Yes_No(const char *question)
{
    questions.emplace_back(question ? question : "");
    return true;
}

void HeadlessState::Beep() { ++beeps; }

void HeadlessState::Set_Text(int id, const char *text)
{
    texts.push_back(std::to_string(id) + ":" + (text ? text : ""));
}

void HeadlessState::Set_Control(int, int, int) {}

void HeadlessState::Report(const char *text) { reports.emplace_back(text ? text : ""); }

// ---------------------------------------------------------------- New

namespace {

// The names New takes for the settings: the project file and the three
// tables of the database, made absolute.
bool projectNames(const ProjectSettings &settings, NewProjectNames &names, std::string &message)
{
    std::string database;
    if (!absolute(settings.projectFile, names.projectFile, message) ||
        !absolute(settings.database, database, message))
        return false;
    names.wfdisc = database + ".wfdisc";
    names.root = database + ".sensor";
    names.origin = database + ".origin";
    return true;
}

} // namespace

int CreateProject(HeadlessState &state, const ProjectSettings &settings, std::string &message)
{
    NewProjectNames names;
    if (!projectNames(settings, names, message))
        return 1;
    if (int rc = New_Project_Without_Dialog(state, names, settings.stationModel, message))
        return rc;
    // As Spectral Range in the window: records too long for every FFT length.
    if (state.N2N_FFT_List.count() == 0) {
        message = Longest_Record_Refusal(state.Database ? state.Database->Sei() : nullptr);
        if (!message.empty())
            return 5;
    }
    std::snprintf(state.Source_Models, sizeof state.Source_Models, "%s", settings.sourceModel.c_str());

    const int rc = Discretize(state, settings.minimumPeriod, settings.maximumPeriod, settings.points,
                              settings.fft > 0 ? settings.fft : state.N2N_FFT, message);
    if (rc != 0)
        return 10 + rc;
    state.Initial_Depth = settings.initialDepth;
    state.Depth_Step = settings.depthStep;
    state.Amount_of_Depth_Step = settings.depthCount;
    handOver(state);
    return 0;
}

// ---------------------------------------------------------------- spectral range

int Discretize(HeadlessState &state, float tmin, float tmax, int nw, long fft, std::string &message)
{
    char text[SPECTRAL_RANGE_MESSAGE_SIZE];
    if (!state.Database || state.Database->Sei()->nsei < 1) {
        message = "Not input any DBWdisc";
        return 1;
    }
    // "Set list": every record gets the common range.
    char tminText[32], tmaxText[32];
    std::snprintf(tminText, sizeof tminText, "%.2f", tmin);
    std::snprintf(tmaxText, sizeof tmaxText, "%.2f", tmax);
    Set_Period_List(state.Min_Max_Period_List, tminText, tmaxText);

    // "Get" with the window's lists and values, then OK.
    SpectralRange range;
    range.Database = state.Database.get();
    range.Period_List = &state.Min_Max_Period_List;
    range.Description_List = &state.Min_Max_Discretization_List;
    range.N2N_FFT = fft;
    range.Common_Minimum_Period = tmin;
    range.Common_Maximum_Period = tmax;
    range.Number_Points_for_every_Record = nw;
    const int rc = Fill_RecDescrList(range, SmallestStepCheck::On, text);
    if (rc != 0) {
        message = text;
        // A lattice too coarse: the option that gives a fine enough one.
        if (const long longer = rc == 2 ? Longer_Fft_For_Range(range, SmallestStepCheck::On) : 0)
            message += " --fft " + std::to_string(longer) + " holds it";
        return rc;
    }
    state.N2N_FFT = static_cast<int>(range.N2N_FFT);
    state.Common_Minimum_Period = range.Common_Minimum_Period;
    state.Common_Maximum_Period = range.Common_Maximum_Period;
    state.Number_Points_for_every_Record = range.Number_Points_for_every_Record;
    state.Delta_t_in_records = range.Delta_t_in_records;
    state.Delta_w_for_spectra = range.Delta_w_for_spectra;
    state.Number_Records_for_Spectra_Preparation = range.Number_Records_for_Spectra_Preparation;
    state.Correction_Common_Minimum_Period = range.Correction_Common_Minimum_Period;
    state.Correction_Common_Maximum_Period = range.Correction_Common_Maximum_Period;
    state.Total_Number_Points_for_all_of_Records = range.Total_Number_Points_for_all_of_Records;
    state.Record_Lower_Frequency = range.Record_Lower_Frequency;
    state.Record_Upper_Frequency = range.Record_Upper_Frequency;
    state.Record_Minimum_Period = range.Record_Minimum_Period;
    state.Record_Maximum_Period = range.Record_Maximum_Period;
    state.Record_Frequency_Step = range.Record_Frequency_Step;
    state.Record_Number_Points = range.Record_Number_Points;
    if (Check_Spectral_Range_Limits(range, text) != 0) {
        message = text;
        // The fit to the lattice added points: the count that stays within
        // the limit.
        if (range.Number_Points_for_every_Record > SPECTRAL_RANGE_MAX_POINTS && range.Number_Points_for_every_Record > nw) {
            int points = 0;
            const int most = Largest_Accepted_Points(range, SmallestStepCheck::On, points);
            message += ", grown from the " + std::to_string(nw) + " asked; " +
                       (most > 0 ? "NW " + std::to_string(most) + " gives " + std::to_string(points) + " points"
                                 : "no NW gives at most " + std::to_string(SPECTRAL_RANGE_MAX_POINTS) +
                                       " points on this range: shorten the range");
        }
        return 5;
    }
    return 0;
}

// ---------------------------------------------------------------- Save, Compute, Results

int SaveProject(HeadlessState &state, std::string &message)
{
    if (chdir(state.Working_directory) != 0) {
        message = std::string("Can't change directory ") + state.Working_directory;
        return 1;
    }
    // The same writing as the main window's Save.
    return Save_Project(state, state.Project_File_Path, message);
}

std::string PolarityFilesRefusal(const std::string &directory)
{
    bool supplementary = false, bulletin = false;
    Polarity_Files(directory, supplementary, bulletin);
    if (supplementary || bulletin)
        return {};
    return "Error: No P first motions: the polarities must be in " + directory +
           "/POLAR, as 'polarity.sup' (azimuth, take-off angle, sign +1 or -1 per line) and/or 'bulletin'";
}

int PreparePolarities(HeadlessState &state, std::string &message)
{
    bool supplementary = false, bulletin = false;
    Polarity_Files(state.Working_directory, supplementary, bulletin);
    const int source = Polarity_Source_Of_Files(supplementary, bulletin);
    if (source < 0) {
        message = PolarityFilesRefusal(state.Working_directory);
        return 1;
    }
    state.Polarity_Data_Sources = source;
    const int angle = POLARITY_SMOOTHING_ANGLES[Smoothing_Angle_Index(state.Enable_Polary)];
    const int rc = Prepare_Polarities(state, angle, message);
    if (rc == 0)
        state.Enable_Polary = angle;
    (void)!chdir(state.Working_directory);
    return rc;
}

int Compute(HeadlessState &state, std::string &message, bool polarities, KeptResults *kept)
{
    if (!Numeric_Routines().ravlin)
        Install_Numeric_Routines();
    char text[DRIVER_MESSAGE_SIZE] = "";
    // A project the run would refuse (its grid or spectral range, bad
    // records, a record the attenuation input cannot take) leaves the
    // project file and the earlier results untouched.
    int rc = Check_Spectra_Preparation(state, text);
    if (rc != 0) {
        message = text;
        state.Show_Notice(text);
        state.Report(text);
        return rc;
    }
    // The run begins: what it removes or rewrites is kept first.
    // With polarities, the original polarity file of POLAR is rewritten too.
    std::vector<std::string> others;
    if (polarities)
        others.push_back(std::string(state.Working_directory) + "/POLAR/polarity.ori");
    if (kept && kept->Keep(state.Project_File_Path, state.Result_Directory, message, others) != 0)
        return KEEP_REFUSED;
    // As in the main window: no results until this run's inversion has
    // gone through.
    state.Enable_Kelvo = 0;
    if (int saved = SaveProject(state, message))
        return saved;
    if (polarities) {
        rc = PreparePolarities(state, message);
        if (rc != 0) {
            state.Show_Notice(message.c_str());
            state.Report(message.c_str());
            return 200 + rc;
        }
    }
    rc = OnCalcSpe(state, text);
    if (rc != 0) {
        message = text;
        state.Show_Notice(text);
        state.Report(text);
        (void)!chdir(state.Working_directory);
        return rc;
    }
    const size_t noticesBefore = state.notices.size();
    const int err = KelvoCalc(state);
    if (err == 0)
        state.Enable_Kelvo = 1;
    std::string saveMessage;
    const int saved = SaveProject(state, saveMessage);
    if (err != 0) {
        // The inversion's failure is the one to name; a re-save that failed
        // as well comes after it.
        message = state.notices.size() > noticesBefore ? state.notices.back() : "the inversion failed";
        if (saved != 0)
            message += "\n(the project file was not saved either: " + saveMessage + ")";
        return 100 + err;
    }
    message = saveMessage;
    return saved;
}

int Results(HeadlessState &state, int variant, BestSolution &best, std::vector<std::string> &commands,
            std::string &message)
{
    const std::string kelvo = std::string(state.Result_Directory) + "/KEL_VO";
    if (chdir(kelvo.c_str()) != 0) {
        message = "Can't change directory " + kelvo;
        return 1;
    }
    ResultViewValues values;
    values.Variant = variant;
    values.Residual_Range = 0.5f;
    values.Best_Solutions = 10;
    const size_t noticesBefore = state.notices.size();
    int rc = ResultVewWnd(state, values);
    if (rc == 0) {
        const long k = variant - 1;
        rc = Get_RvFitParametrs(state, k, best.depth, best.moment, best.strike, best.dip, best.slip, best.angle);
        commands.clear();
        for (const char *line : {s1, s2, s3, s4}) {
            const std::string l(line, PLOT_LINE_LENGTH);
            const size_t at = l.rfind('@');
            if (at != std::string::npos)
                commands.push_back(l.substr(0, at));
        }
    }
    if (rc != 0)
        message = state.notices.size() > noticesBefore ? state.notices.back() : "the results driver failed";
    (void)!chdir(state.Working_directory);
    return rc;
}

} // namespace road
