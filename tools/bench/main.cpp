// ravlin-bench: wall time of the stages of the main road (spectra,
// attenuation, equations, grid search, results) on synthetic earthquakes,
// with the grid search on one thread (the serial path) and on the thread
// count of the run, and whether both wrote the same result files.
//
// Every case is generated with the synthetic-event library into a scratch
// directory and analysed in-process through the same drivers as
// ravlin-batch, several times; the table gives the median of each stage.
// The loader case times only the creation of a project on a large database
// (by default 6000 wfdisc rows of 2000 stations, short records whose samples
// New never reads): loading the record table, the project lists and the
// spectral range, which refuses so many records ("Total > 900") as
// ravlin-batch does.  The databases are written and the projects created
// by child processes, each creation in one of its own as each ravlin-batch
// runs in one.  Given several row counts it creates the projects on them in
// turn and prints how the time grows from one count to the next.
// The standard output and error of the analysis (the inversion's progress
// lines, the drivers' traces) are sent to /dev/null while it runs.
#include "AnalysisRoad.h"
#include "ChildRun.h"
#include "SyntheticEvent.h"

#include <ravlin/NumericRoutines.h>
#include <ravlin/numerics/attenuation.h>
#include <ravlin/numerics/inversion.h>
#include <ravlin/record.h>
#include <seiskit/seiskit.h>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using synthetic::inAChild;
using synthetic::Quiet;

const char *const kUsage =
    "Usage: ravlin-bench [options]\n"
    "\n"
    "Generates synthetic earthquakes and runs the main road on each several\n"
    "times, with the grid search on 1 thread and on N threads, and prints the\n"
    "median wall time of every stage and the speed-up of N threads against 1.\n"
    "\n"
    "  --repeat R     runs of each case and thread count (default 5)\n"
    "  --threads N    threads of the parallel runs (default: the processors\n"
    "                 the process may use)\n"
    "  --case NAME    only this case (readme, 45x10x20, 25x18x20, loader);\n"
    "                 repeatable\n"
    "  --rows N       wfdisc rows of the loader case, a multiple of 3 (N/3\n"
    "                 stations of three channels; default 6000); repeatable\n"
    "  --dir DIR      scratch directory (default: a new one under /tmp, removed)\n"
    "  --help         this text\n";

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Processor time of the process, s.
double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// ------------------------------------------------------------ the cases

struct Case {
    std::string name;
    std::vector<synthetic::Station> stations;
    float tmin, tmax;
    int points;
    float z0, dz;
    int nz;
};

// n stations all around the epicentre, distances spread from 30 to 150
// degrees.
std::vector<synthetic::Station> around(int n)
{
    return synthetic::stationsAround(synthetic::referenceThrust(), n);
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    // The example of the README.
    cases.push_back({"readme", synthetic::readmeStations(), 40.0f, 150.0f, 13, 10.0f, 5.0f, 8});
    cases.push_back({"45x10x20", around(45), 40.0f, 200.0f, 10, 5.0f, 5.0f, 20});
    cases.push_back({"25x18x20", around(25), 40.0f, 180.0f, 18, 5.0f, 5.0f, 20});
    return cases;
}

// ------------------------------------------------------------ timing

struct StageTimes {
    double spectra = 0, attenuation = 0, equations = 0, search = 0, results = 0;
    double total() const { return spectra + attenuation + equations + search + results; }
};

double gQmainSeconds = 0.0;
double gKelvoSeconds = 0.0;

void timedQmain(int *status, int *orbit)
{
    const Clock::time_point t0 = Clock::now();
    qmain_(status, orbit);
    gQmainSeconds += since(t0);
}

void timedKelvo(int *err, int *station, int *wave, float *period, char *msg, int *PT_axes, float *PT_azimuth,
                float *PT_deviation, float *PT_minimum, int *polvar, float *polmin, int msg_len)
{
    const Clock::time_point t0 = Clock::now();
    kelvo_(err, station, wave, period, msg, PT_axes, PT_azimuth, PT_deviation, PT_minimum, polvar, polmin,
           msg_len);
    gKelvoSeconds += since(t0);
}

// Every file of the directory (not recursive) with its content.
std::map<std::string, std::string> snapshot(const std::string &dir)
{
    std::map<std::string, std::string> files;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            const std::string path = dir + "/" + e->d_name;
            struct stat st;
            if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            std::ifstream in(path, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            files[e->d_name] = s.str();
        }
        closedir(d);
    }
    return files;
}

struct Run {
    StageTimes t;
    std::map<std::string, std::string> files;
};

// One analysis of the prepared project with the grid search on `threads`.
bool analyse(road::HeadlessState &state, int threads, Run &run, std::string &message)
{
    setenv("RAVLIN_THREADS", std::to_string(threads).c_str(), 1);
    attenuation::clearModeCache();
    gQmainSeconds = gKelvoSeconds = 0.0;
    int rc;
    road::BestSolution best;
    std::vector<std::string> commands;
    double compute, results;
    {
        Quiet quiet;
        Clock::time_point t0 = Clock::now();
        rc = road::Compute(state, message);
        compute = since(t0);
        t0 = Clock::now();
        if (rc == 0)
            rc = road::Results(state, 1, best, commands, message);
        results = since(t0);
    }
    if (rc != 0)
        return false;
    const double search = kelvo_search_seconds();
    run.t.attenuation = gQmainSeconds;
    run.t.search = search;
    run.t.equations = gKelvoSeconds - search;
    run.t.spectra = compute - gKelvoSeconds - gQmainSeconds;
    run.t.results = results;
    run.files = snapshot(std::string(state.Result_Directory) + "/KEL_VO");
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]));
}

// Samples of every record of the loader case: New reads none, so the
// records are as short as the synthetic's band allows.
constexpr int kLoaderSamples = 64;

// One creation of the loader case.
struct LoaderRun {
    double wall = -1.0, processor = -1.0; // s
    int records = 0;                      // records loaded
    char answer[160] = "";                // "project created", or the refusal with its code
};

LoaderRun createProject(const std::string &out, int run)
{
    road::HeadlessState state;
    road::ProjectSettings p;
    p.projectFile = out + "/load" + std::to_string(run) + ".rvl";
    p.database = out + "/synth";
    p.minimumPeriod = 40.0f;
    p.maximumPeriod = 150.0f;
    p.points = 13;
    // The FFT length of full-length records: the range reads no samples.
    p.fft = 2048;
    std::string message;
    int rc;
    LoaderRun t;
    const Clock::time_point t0 = Clock::now();
    const double c0 = processorSeconds();
    {
        Quiet quiet;
        rc = road::CreateProject(state, p, message);
    }
    t.processor = processorSeconds() - c0;
    t.wall = since(t0);
    const std::string answer = rc == 0 ? "project created" : message + " (code " + std::to_string(rc) + ")";
    std::snprintf(t.answer, sizeof t.answer, "%s", answer.c_str());
    t.records = state.Database ? state.Database->Sei()->nsei : 0;
    return t;
}

// The database of the loader case, written by a child process, so that the
// memory of the generation stays out of this one.  False with the reason.
bool generateInAChild(const std::string &out, int rows, std::string &error)
{
    struct Made {
        bool made;
        char error[512];
    };
    const Made made = inAChild(
        [&] {
            synthetic::Options o;
            o.samples = kLoaderSamples;
            std::string why;
            Made m{};
            {
                Quiet quiet;
                m.made = synthetic::generate(out, synthetic::referenceThrust(), around(rows / 3),
                                             synthetic::premStructure(), o, why);
            }
            std::snprintf(m.error, sizeof m.error, "%s", why.c_str());
            return m;
        },
        Made{false, ""});
    if (!made.made)
        error = made.error[0] ? made.error : "the generation failed";
    return made.made;
}

// createProject in a child process: each creation starts from the memory a
// new ravlin-batch starts from, not from what the creations before it left
// behind (a larger table after a smaller one would find part of its memory
// ready, a smaller one after a larger one all of it).  The wall time is
// negative when the child sent nothing.
LoaderRun createProjectInAChild(const std::string &out, int run)
{
    return inAChild([&] { return createProject(out, run); }, LoaderRun{});
}

// The loader case: for every row count a database of rows / 3 stations
// with 3 channels each, and a project created `repeat` times on each, the
// row counts taking turns so that a busy spell of the machine falls on all
// of them alike.  Prints, per row count, the median wall time and processor
// time, the answer of the creation and, after the first count, the ratios
// of the times to those of the count before.
bool loaderCase(const std::string &dir, const std::vector<int> &rows, int repeat, std::string &error)
{
    std::vector<std::string> out;
    for (int n : rows) {
        out.push_back(dir + "/loader" + std::to_string(n));
        if (!generateInAChild(out.back(), n, error))
            return false;
    }
    std::vector<std::vector<LoaderRun>> runs(rows.size());
    for (int r = 0; r < repeat; ++r)
        for (size_t k = 0; k < rows.size(); ++k) {
            runs[k].push_back(createProjectInAChild(out[k], r + 1));
            if (runs[k].back().wall < 0.0) {
                error = "the creation on " + out[k] + " sent no times";
                return false;
            }
        }

    double previousWall = 0.0, previousProcessor = 0.0;
    for (size_t k = 0; k < rows.size(); ++k) {
        std::vector<double> wall, processor;
        for (const LoaderRun &run : runs[k]) {
            wall.push_back(run.wall);
            processor.push_back(run.processor);
        }
        const double w = median(wall), p = median(processor);
        const std::string stage = std::to_string(rows[k]) + " rows";
        std::printf("%-10s %-12s %9.3f %9s %8s\n", "loader", stage.c_str(), w, "-", "-");
        std::printf("%-10s %d records of %d samples loaded; answer: %s\n", "", runs[k].back().records,
                    kLoaderSamples, runs[k].back().answer);
        std::printf("%-10s processor time %.3f s\n", "", p);
        if (k > 0 && previousWall > 0.0 && previousProcessor > 0.0)
            std::printf("%-10s %.2f x the time of %d rows, processor time %.2f x (%.2f x the rows)\n", "",
                        w / previousWall, rows[k - 1], p / previousProcessor,
                        static_cast<double>(rows[k]) / rows[k - 1]);
        std::printf("\n");
        previousWall = w;
        previousProcessor = p;
    }
    std::fflush(stdout);
    return true;
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

// "1 thread", "8 threads", "5 runs".
std::string counted(int n, const char *thing)
{
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

int fail(const std::string &text)
{
    std::fprintf(stderr, "ravlin-bench: %s\n", text.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    seiskit_pin_numeric_locale();
    int repeat = 5;
    const int processors = seiskit_usable_processors();
    int threads = processors;
    std::vector<std::string> only;
    std::vector<int> rows;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc)
            return fail("option " + arg + " needs a value (see --help)");
        const std::string value = argv[++i];
        if (arg == "--repeat")
            repeat = std::atoi(value.c_str());
        else if (arg == "--threads")
            threads = std::atoi(value.c_str());
        else if (arg == "--case")
            only.push_back(value);
        else if (arg == "--rows") {
            const int n = std::atoi(value.c_str());
            if (n < 6 || n % 3 != 0)
                return fail("--rows wants a multiple of 3, at least 6");
            rows.push_back(n);
        } else if (arg == "--dir")
            dir = value;
        else
            return fail("unknown option " + arg + " (see --help)");
    }
    if (repeat < 1 || threads < 1)
        return fail("--repeat and --threads want a positive number");
    if (rows.empty())
        rows.push_back(6000);
    setenv("ZEL_ARCHITECTURE_", "x86_64-pc-linux-gnu", 0);
    bool removeDir = false;
    if (dir.empty()) {
        char tmpl[] = "/tmp/ravlin-bench-XXXXXX";
        if (!mkdtemp(tmpl))
            return fail("cannot make a scratch directory");
        dir = tmpl;
        removeDir = true;
    }
    mkdir(dir.c_str(), 0755);

    if (!Numeric_Routines().ravlin)
        Install_Numeric_Routines();
    Numeric_Routines().qmain = &timedQmain;
    Numeric_Routines().kelvo = &timedKelvo;

    std::printf("ravlin-bench: %s per case and thread count; parallel runs on %s; the process may use %s\n",
                counted(repeat, "run").c_str(), counted(threads, "thread").c_str(),
                counted(processors, "processor").c_str());
    std::printf("median wall time in seconds (1 thread / %s, speed-up)\n\n", counted(threads, "thread").c_str());
    std::printf("%-10s %-12s %9s %9s %8s\n", "case", "stage", "1 thread", "parallel", "speed-up");
    bool allSame = true;
    for (const Case &c : allCases()) {
        if (!only.empty() && std::find(only.begin(), only.end(), c.name) == only.end())
            continue;
        const std::string out = dir + "/" + c.name;
        std::string error;
        synthetic::Options o;
        bool made;
        {
            Quiet quiet;
            made = synthetic::generate(out, synthetic::referenceThrust(), c.stations, synthetic::premStructure(), o, error);
        }
        if (!made)
            return fail(c.name + ": " + error);
        road::HeadlessState state;
        road::ProjectSettings p;
        p.projectFile = out + "/quake.rvl";
        p.database = out + "/synth";
        p.minimumPeriod = c.tmin;
        p.maximumPeriod = c.tmax;
        p.points = c.points;
        p.initialDepth = c.z0;
        p.depthStep = c.dz;
        p.depthCount = c.nz;
        std::string message;
        int rc;
        {
            Quiet quiet;
            rc = road::CreateProject(state, p, message);
        }
        if (rc != 0)
            return fail(c.name + ": " + message);

        std::vector<StageTimes> serial, parallel;
        std::map<std::string, std::string> serialFiles;
        bool same = true;
        for (int r = 0; r < repeat; ++r) {
            // The one-thread run, then the parallel one (on one thread too
            // when the process may use one processor only).
            for (int pass = 0; pass < 2; ++pass) {
                Run run;
                if (!analyse(state, pass == 0 ? 1 : threads, run, message))
                    return fail(c.name + ": " + message);
                (pass == 0 ? serial : parallel).push_back(run.t);
                if (serialFiles.empty())
                    serialFiles = run.files;
                else if (run.files != serialFiles)
                    same = false;
            }
        }
        allSame = allSame && same;
        const char *names[6] = {"spectra", "attenuation", "equations", "grid search", "results", "total"};
        for (int s = 0; s < 6; ++s) {
            std::vector<double> a, b;
            for (const StageTimes &t : serial)
                a.push_back(s == 0 ? t.spectra : s == 1 ? t.attenuation : s == 2 ? t.equations
                                   : s == 3 ? t.search : s == 4 ? t.results : t.total());
            for (const StageTimes &t : parallel)
                b.push_back(s == 0 ? t.spectra : s == 1 ? t.attenuation : s == 2 ? t.equations
                                   : s == 3 ? t.search : s == 4 ? t.results : t.total());
            const double ma = median(a), mb = median(b);
            std::printf("%-10s %-12s %9.3f %9.3f %7.2fx\n", s == 0 ? c.name.c_str() : "", names[s], ma, mb,
                        mb > 0 ? ma / mb : 0.0);
        }
        std::printf("%-10s result files of all runs byte-identical: %s (%zu files)\n\n", "",
                    same ? "yes" : "NO", serialFiles.size());
        std::fflush(stdout);
    }
    if (only.empty() || std::find(only.begin(), only.end(), "loader") != only.end()) {
        std::string error;
        if (!loaderCase(dir, rows, repeat, error))
            return fail("loader: " + error);
    }
    if (removeDir && nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS) != 0)
        std::fprintf(stderr, "ravlin-bench: %s not removed\n", dir.c_str());
    return allSame ? 0 : 1;
}
