/*
 * Builds a synthetic event database in a directory, drives project creation, computation and
 * results over it, and reads back what was written so that tests can compare runs. generateEvent
 * has to fill the directory before a run; setWfdiscField can alter a row in between. Each run
 * leaves its code, message and best solution in a RoadRun. resultFiles takes a snapshot keyed by
 * relative path, so two runs compare with a plain ==.
 */
#include "RoadFixture.h"

#include "SyntheticEvent.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace inputs {

namespace {

void walk(const std::string &root, const std::string &rel, std::map<std::string, std::string> &out)
{
    DIR *d = opendir((root + "/" + rel).c_str());
    if (!d)
        return;
    while (const dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string r = rel.empty() ? name : rel + "/" + name;
        struct stat st;
        // lstat does not follow links, so a symbolic link is neither a directory nor a regular
        // file here: a spectrum linked to /dev/full is skipped, not read without end.
        if (lstat((root + "/" + r).c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            // r is the path from the root, so only the top-level wf and response are left out; a
            // directory of that name deeper down is still walked.
            if (r != "wf" && r != "response")
                walk(root, r, out);
        } else if (S_ISREG(st.st_mode) && name.rfind("synth.", 0) != 0) {
            out[r] = ravtest::readFile(root + "/" + r);
        }
    }
    closedir(d);
}

} // namespace

void setWfdiscField(const std::string &dir, const std::string &sta, const std::string &chan, int column, int width,
                    const std::string &value)
{
    const std::string path = dir + "/synth.wfdisc";
    std::vector<std::string> lines = ravtest::readLines(path);
    std::string text;
    for (std::string &l : lines) {
        // The blank after sta keeps ST01 from matching ST012. The channel is compared as a prefix
        // from offset 7, so LH would match LHZ, LHN and LHE alike.
        if (l.compare(0, sta.size() + 1, sta + " ") == 0 && l.compare(7, chan.size(), chan) == 0) {
            std::string v = value;
            // Padding keeps the later columns in place: "5000" in width 8 becomes four blanks and
            // the digits. A value longer than width is not cut and shifts the rest of the row.
            if (static_cast<int>(v.size()) < width)
                v = std::string(static_cast<size_t>(width) - v.size(), ' ') + v;
            l.replace(static_cast<size_t>(column - 1), static_cast<size_t>(width), v);
        }
        text += l + "\n";
    }
    ravtest::writeFile(path, text);
}

std::vector<synthetic::Station> stationsAround(const synthetic::Event &event, const char *prefix,
                                               const std::vector<double> &distances,
                                               const std::vector<double> &azimuths)
{
    std::vector<synthetic::Station> out;
    for (std::size_t i = 0; i < distances.size() && i < azimuths.size(); ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%02d", prefix, int(i + 1));
        out.push_back(synthetic::stationAt(name, event, distances[i], azimuths[i]));
    }
    return out;
}

std::vector<synthetic::Station> eventStations()
{
    return stationsAround(synthetic::referenceThrust(), "ST", {35, 48, 62, 75, 40, 55},
                          {10, 70, 130, 190, 250, 310});
}

void generateEvent(const std::string &dir)
{
    const synthetic::Event e = synthetic::referenceThrust();
    const std::vector<synthetic::Station> stations = eventStations();
    synthetic::Options o;
    o.samples = 4096;
    std::string error;
    // A failed ASSERT returns from this function only; the caller goes on unless it checks for the
    // failure itself.
    ASSERT_TRUE(synthetic::generate(dir, e, stations, synthetic::premStructure(), o, error)) << error;
}

road::ProjectSettings projectSettings(const std::string &dir, float initialDepth, float depthStep, int depthCount)
{
    road::ProjectSettings p;
    p.projectFile = dir + "/quake.rvl";
    p.database = dir + "/synth";
    p.initialDepth = initialDepth;
    p.depthStep = depthStep;
    p.depthCount = depthCount;
    return p;
}

RoadRun runRoad(road::HeadlessState &state, const road::ProjectSettings &settings)
{
    RoadRun run;
    ravtest::StderrCapture quiet;
    run.code = road::CreateProject(state, settings, run.message);
    // Each step runs only after the one before returned 0, so code is that of the first step to
    // fail.
    if (run.code == 0)
        run.code = road::Compute(state, run.message);
    std::vector<std::string> commands;
    if (run.code == 0)
        run.code = road::Results(state, 1, run.best, commands, run.message);
    quiet.stop();
    return run;
}

RoadRun runRoad(const std::string &dir)
{
    road::HeadlessState state;
    return runRoad(state, projectSettings(dir, 20.0f, 10.0f, 3));
}

std::vector<std::pair<float, float>> twoColumns(const std::string &path)
{
    std::vector<std::pair<float, float>> out;
    for (const std::string &line : ravtest::readLines(path)) {
        float a, b;
        if (std::sscanf(line.c_str(), "%f%f", &a, &b) == 2)
            out.emplace_back(a, b);
    }
    return out;
}

double tensorDistance(double s1, double d1, double l1, double s2, double d2, double l2, bool upToSignAndMirror)
{
    const auto t = synthetic::momentTensor(s1, d1, l1, 1.0);
    const auto r = synthetic::momentTensor(s2, d2, l2, 1.0);
    double best = 1e30;
    for (double sign : {1.0, -1.0})
        for (double mirror : {1.0, -1.0}) {
            // Without the flag only sign = mirror = 1 passes, and best is the plain difference.
            if (!upToSignAndMirror && (sign < 0 || mirror < 0))
                continue;
            double worst = 0.0;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    // The mirror flips entries with exactly one index 0, such as (0,1) and (2,0);
                    // (0,0) and (1,2) keep their sign.
                    const double m = (i == 0) != (j == 0) ? mirror : 1.0;
                    worst = std::max(worst, std::fabs(t[i][j] - sign * m * r[i][j]));
                }
            best = std::min(best, worst);
        }
    return best;
}

std::map<std::string, std::string> resultFiles(const std::string &dir)
{
    std::map<std::string, std::string> out;
    walk(dir, "", out);
    return out;
}

} // namespace inputs
