// ravlin-batch: the analysis of a database without windows.
#include "AnalysisRoad.h"

#include <seiskit/seiskit.h>

#include <cstdio>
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
    "\n"
    "  --periods TMIN,TMAX,NW  common spectral range (s) and number of points, at\n"
    "                          most 18 (default 40,150,13)\n"
    "  --fft N                 FFT length (default: the smallest that holds the\n"
    "                          longest record)\n"
    "  --depths Z0,DZ,N        trial source depths in km (default 5,5,10)\n"
    "  --model NAME            model of every station and of the source region\n"
    "                          (default 000, i.e. MODELS/000.mod)\n"
    "  --variant V             1 amplitudes, 2 with P polarities, 3 with phases\n"
    "                          (default 1)\n"
    "  --help                  this text\n";

bool split(const std::string &text, std::vector<double> &v, size_t n)
{
    v.clear();
    std::stringstream in(text);
    std::string w;
    while (std::getline(in, w, ',')) {
        char *end = nullptr;
        v.push_back(std::strtod(w.c_str(), &end));
        if (end == w.c_str() || *end)
            return false;
    }
    return v.size() == n;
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
    int variant = 1;
    std::vector<double> v;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc)
            return fail("option " + arg + " needs a value (see --help)");
        const std::string value = argv[++i];
        if (arg == "--project") {
            settings.projectFile = value;
        } else if (arg == "--database") {
            settings.database = value;
        } else if (arg == "--periods") {
            if (!split(value, v, 3))
                return fail("--periods wants TMIN,TMAX,NW");
            settings.minimumPeriod = static_cast<float>(v[0]);
            settings.maximumPeriod = static_cast<float>(v[1]);
            settings.points = static_cast<int>(v[2]);
        } else if (arg == "--fft") {
            if (!split(value, v, 1))
                return fail("--fft wants a number");
            settings.fft = static_cast<long>(v[0]);
        } else if (arg == "--depths") {
            if (!split(value, v, 3))
                return fail("--depths wants Z0,DZ,N");
            settings.initialDepth = static_cast<float>(v[0]);
            settings.depthStep = static_cast<float>(v[1]);
            settings.depthCount = static_cast<int>(v[2]);
        } else if (arg == "--model") {
            settings.stationModel = settings.sourceModel = value;
        } else if (arg == "--variant") {
            if (!split(value, v, 1) || v[0] < 1 || v[0] > 3)
                return fail("--variant wants 1, 2 or 3");
            variant = static_cast<int>(v[0]);
        } else {
            return fail("unknown option " + arg + " (see --help)");
        }
    }
    if (settings.projectFile.empty() || settings.database.empty())
        return fail("--project and --database are needed (see --help)");

    road::HeadlessState state;
    state.echo = true;
    std::string message;
    if (int rc = road::CreateProject(state, settings, message))
        return fail("project: " + message + " (code " + std::to_string(rc) + ")");
    std::printf("Project %s: %d records, %d stations, periods %.3f to %.3f s in %d points, FFT %d\n",
                state.Project_File_Path, state.RecordInList.count(), state.Station_List.count(),
                state.Correction_Common_Minimum_Period, state.Correction_Common_Maximum_Period,
                state.Number_Points_for_every_Record, state.N2N_FFT);
    if (int rc = road::Compute(state, message))
        return fail("computation: " + message + " (code " + std::to_string(rc) + ")");
    road::BestSolution best;
    std::vector<std::string> commands;
    if (int rc = road::Results(state, variant, best, commands, message))
        return fail("results: " + message + " (code " + std::to_string(rc) + ")");
    std::printf("Best solution: depth %g km, moment %g N m, strike %g, dip %g, slip %g, angle %g\n", best.depth,
                best.moment, best.strike, best.dip, best.slip, best.angle);
    std::printf("Results in %s/KEL_VO\n", state.Result_Directory);
    for (const std::string &c : commands)
        std::printf("Plot command (not run): %s\n", c.c_str());
    return 0;
}
