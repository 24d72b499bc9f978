// ravlin-batch: the analysis of a database without windows.
#include "AnalysisRoad.h"

#include <ravlin/KeptResults.h>
#include <ravlin/ModelChecks.h>
#include <ravlin/NewProject.h>
#include <ravlin/ProjectLimits.h>
#include <ravlin/ProjectLock.h>
#include <ravlin/SaveProject.h>
#include <ravlin/SaveTarget.h>
#include <ravlin/SpectralRange.h>
#include <seiskit/seiskit.h>

#include <sys/stat.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char *const kUsage =
    "Usage: ravlin-batch --project DIR/NAME.rvl --database D [options]\n"
    "\n"
    "Creates the project NAME.rvl on the CSS 3.0 database D (tables D.wfdisc,\n"
    "D.sensor, D.instrument, D.site, D.sitechan, D.origin) with every record of it,\n"
    "every station paired with one structural model of DIR/MODELS, and runs the\n"
    "spectra preparation, the inversion and the results of one inversion variant,\n"
    "as the main window's New, Spectral Range, Save, Moment tensor and Results\n"
    "commands do.  The results lie in DIR/NAME.RVL/KEL_VO; the plot command lines\n"
    "are printed, not run, and no viewer is started.  ZEL_ARCHITECTURE_ must be set.\n"
    "With --variant 2 the P first motions are prepared first, as Build > Polarity\n"
    "does, from DIR/POLAR/polarity.sup (azimuth, take-off angle, sign +1 or -1 per\n"
    "line), DIR/POLAR/bulletin, or both, whichever are there, with the P velocity of\n"
    "the ak135 tables at the source (take-off angles of the bulletin from the tables\n"
    "in /opt/zel/MaldreTables) and a smoothing angle of 1 degree; the polarity plot\n"
    "script fpol.com runs when it is found.  With neither file the run is refused\n"
    "before anything is written.\n"
    "An existing DIR/NAME.rvl is replaced only when it is a project file.\n"
    "\n"
    "  --periods TMIN,TMAX,NW  common spectral range (s), 0 < TMIN < TMAX, and\n"
    "                          number of points, a whole number 2 <= NW <= 18\n"
    "                          (default 40,150,13); the grid fitted to the FFT\n"
    "                          lattice may have more points or one fewer, and\n"
    "                          is refused when it has more than 18 or only 1\n"
    "  --fft N                 FFT length, a power of two from 4 to 32768 not below\n"
    "                          the longest record (default: the smallest that holds\n"
    "                          the longest record)\n"
    "  --depths Z0,DZ,N        trial source depths in km, 0 <= Z0, 0 <= DZ, and\n"
    "                          their number, a whole number 1 <= N <= 100\n"
    "                          (default 5,5,10)\n"
    "  --model NAME            model of every station and of the source region:\n"
    "                          a model NAME.mod of DIR/MODELS (the name compared\n"
    "                          without regard to case) that the model reader\n"
    "                          accepts, at most 7 bytes, no '/', '.' or blank\n"
    "                          (default 000, i.e. MODELS/000.mod)\n"
    "  --variant V             1 amplitudes, 2 with P polarities (from DIR/POLAR),\n"
    "                          3 with phases: a whole number 1 <= V <= 3\n"
    "                          (default 1)\n"
    "  --help                  this text\n"
    "\n"
    "Real numbers are at most 3.40282e+38.  A value outside its range stops the\n"
    "run with exit status 2 before any file is written or removed.\n";

// The comma-separated parts of an option's value; false unless there are n.
bool split(const std::string &text, std::vector<std::string> &parts, size_t n)
{
    parts.clear();
    std::stringstream in(text);
    std::string w;
    while (std::getline(in, w, ','))
        parts.push_back(w);
    if (!text.empty() && text.back() == ',')
        parts.emplace_back();
    return parts.size() == n;
}

// Checks of the numbers of the options.  Each takes the option and its value
// as given, the name of the number in the usage ("Z0") and its text, and
// gives the refusal, or an empty text and the number.  The range is checked
// on the text and on a double before any narrower conversion.
class OptionNumbers {
public:
    OptionNumbers(const std::string &option, const std::string &value) : option_(option), value_(value) {}

    // A real number within low (< or <=) ... FLT_MAX.
    std::string real(const char *name, const std::string &text, double low, bool lowIncluded, float &out) const
    {
        char high[32];
        std::snprintf(high, sizeof high, "%g", static_cast<double>(FLT_MAX));
        const std::string range = number(low) + (lowIncluded ? " <= " : " < ") + name + " <= " + high;
        char *end = nullptr;
        const double v = text.empty() ? 0.0 : std::strtod(text.c_str(), &end);
        if (text.empty() || *end || !std::isfinite(v))
            return refusal(name, text, "is not a finite number (" + range + ")");
        if (!(lowIncluded ? v >= low : v > low) || v > FLT_MAX)
            return refusal(name, text, "is outside " + range);
        out = static_cast<float>(v);
        return {};
    }

    // A whole number (digits, a sign allowed) within low <= name <= high.
    std::string whole(const char *name, const std::string &text, long low, long high, long &out) const
    {
        const std::string range = std::to_string(low) + " <= " + name + " <= " + std::to_string(high);
        size_t first = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
        if (first == text.size() || text.find_first_not_of("0123456789", first) != std::string::npos)
            return refusal(name, text, "is not a whole number (" + range + ")");
        errno = 0;
        const long long v = std::strtoll(text.c_str(), nullptr, 10);
        if (errno == ERANGE || v < low || v > high)
            return refusal(name, text, "is outside " + range);
        out = static_cast<long>(v);
        return {};
    }

private:
    static std::string number(double v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }

    // "--depths 10,5,8.9: N 8.9 is not ..." for a value of several numbers,
    // "--fft 10000 is not ..." for one.
    std::string refusal(const char *name, const std::string &text, const std::string &what) const
    {
        if (text == value_)
            return option_ + " " + value_ + " " + what;
        return option_ + " " + value_ + ": " + name + " " + text + " " + what;
    }

    std::string option_, value_;
};

// Why the project file may not be written, or an empty text: it must be
// named NAME.rvl, a link must lead to a file, and a file already there must
// be a project file.
std::string projectRefusal(const std::string &path)
{
    const std::string file = path.substr(path.rfind('/') + 1);
    const std::string extension = ".rvl";
    if (file.size() <= extension.size() || file.compare(file.size() - extension.size(), extension.size(), extension) != 0)
        return "--project " + path + " does not name a project file DIR/NAME.rvl";
    std::string target;
    if (!Save_Target(path, target))
        return "--project " + path + ": " + Save_Target_Refusal(errno, target) + "; nothing is written";
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !Is_Project_File(path))
        return "--project " + path + " is there and is not a project file; it is left as it is";
    return {};
}

// One line on the standard error stream: each line break of a message, with
// the blanks around it, becomes one blank.
int fail(const std::string &text)
{
    std::string line;
    bool broken = false;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            broken = true;
            continue;
        }
        if (broken) {
            if (c == ' ')
                continue;
            if (!line.empty())
                line += ' ';
            broken = false;
        }
        line += c;
    }
    std::fprintf(stderr, "ravlin-batch: %s\n", line.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    seiskit_pin_numeric_locale();
    road::ProjectSettings settings;
    long variant = 1;
    bool modelGiven = false;
    std::vector<std::string> v;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc)
            return fail("option " + arg + " needs a value (see --help)");
        const std::string value = argv[++i];
        const OptionNumbers numbers(arg, value);
        std::string refused;
        if (arg == "--project") {
            settings.projectFile = value;
        } else if (arg == "--database") {
            settings.database = value;
        } else if (arg == "--periods") {
            if (!split(value, v, 3))
                return fail("--periods wants TMIN,TMAX,NW");
            long points = 0;
            refused = numbers.real("TMIN", v[0], 0.0, false, settings.minimumPeriod);
            if (refused.empty())
                refused = numbers.real("TMAX", v[1], 0.0, false, settings.maximumPeriod);
            if (refused.empty())
                refused = numbers.whole("NW", v[2], 2, SPECTRAL_RANGE_MAX_POINTS, points);
            settings.points = static_cast<int>(points);
        } else if (arg == "--fft") {
            refused = numbers.whole("N", value, SPECTRAL_RANGE_MIN_FFT, SPECTRAL_RANGE_MAX_FFT, settings.fft);
            if (refused.empty() && !Fft_Length_Allowed(settings.fft))
                refused = "--fft " + value + " is not a power of two from " +
                          std::to_string(SPECTRAL_RANGE_MIN_FFT) + " to " + std::to_string(SPECTRAL_RANGE_MAX_FFT);
        } else if (arg == "--depths") {
            if (!split(value, v, 3))
                return fail("--depths wants Z0,DZ,N");
            long count = 0;
            refused = numbers.real("Z0", v[0], 0.0, true, settings.initialDepth);
            if (refused.empty())
                refused = numbers.real("DZ", v[1], 0.0, true, settings.depthStep);
            if (refused.empty())
                refused = numbers.whole("N", v[2], GRID_MIN_COUNT, GRID_MAX_DEPTH_COUNT, count);
            settings.depthCount = static_cast<int>(count);
        } else if (arg == "--model") {
            settings.stationModel = settings.sourceModel = value;
            modelGiven = true;
        } else if (arg == "--variant") {
            refused = numbers.whole("V", value, 1, 3, variant);
        } else {
            return fail("unknown option " + arg + " (see --help)");
        }
        if (!refused.empty())
            return fail(refused);
    }
    if (settings.projectFile.empty() || settings.database.empty())
        return fail("--project and --database are needed (see --help)");
    const std::string refused = projectRefusal(settings.projectFile);
    if (!refused.empty())
        return fail(refused);
    if (modelGiven) {
        // The project's directory is that of its file.
        const std::string why = Model_Name_Refusal(ProjectDirectory(settings.projectFile), settings.stationModel);
        if (!why.empty())
            return fail("--model '" + settings.stationModel + "' " + why);
    }
    if (variant == 2) {
        const std::string why = road::PolarityFilesRefusal(ProjectDirectory(settings.projectFile));
        if (!why.empty())
            return fail("--variant 2: " + why);
    }
    road::HeadlessState state;
    state.echo = true;
    std::string message;
    if (int rc = road::CreateProject(state, settings, message))
        return fail("project: " + message + " (code " + std::to_string(rc) + ")");
    // One run at a time on a project, from its first write to its end.  New
    // above only reads the database and the models, which no run writes, so
    // a run refused for its inputs leaves no lock file beside the project.
    ProjectLock lock;
    if (lock.Take(state.Project_File_Path, message) != 0)
        return fail(message);
    // Results a killed run left kept are put back before anything else.
    std::string restored;
    switch (KeptResults::Restore_Left(state.Result_Directory, restored)) {
    case 0:
        break;
    case 1:
        std::printf("%s\n", restored.c_str());
        break;
    default:
        return fail(restored);
    }
    std::printf("Project %s: %d records, %d stations, periods %.3f to %.3f s in %d points, FFT %d\n",
                state.Project_File_Path, state.RecordInList.count(), state.Station_List.count(),
                state.Correction_Common_Minimum_Period, state.Correction_Common_Maximum_Period,
                state.Number_Points_for_every_Record, state.N2N_FFT);
    // The computation and the results are one step: a failure after the
    // checks puts back every file the run removed or rewrote.
    KeptResults kept;
    const auto failed = [&kept](const std::string &text) {
        return fail(kept.Active() ? kept.Put_Back_After(text) : text);
    };
    if (int rc = road::Compute(state, message, variant == 2, &kept))
        return failed("computation: " + message + " (code " + std::to_string(rc) + ")");
    road::BestSolution best;
    std::vector<std::string> commands;
    if (int rc = road::Results(state, static_cast<int>(variant), best, commands, message))
        return failed("results: " + message + " (code " + std::to_string(rc) + ")");
    kept.Drop();
    std::printf("Best solution: depth %g km, moment %g N m, strike %g, dip %g, slip %g, angle %g\n", best.depth,
                best.moment, best.strike, best.dip, best.slip, best.angle);
    std::printf("Results in %s/KEL_VO\n", state.Result_Directory);
    for (const std::string &c : commands)
        std::printf("Plot command (not run): %s\n", c.c_str());
    return 0;
}
