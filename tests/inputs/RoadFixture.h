// A synthetic earthquake database and runs of the main road on it, for the
// tests of bad and foreign inputs and the end-to-end analyses.
#pragma once

#include "AnalysisRoad.h"
#include "SyntheticEvent.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace inputs {

// Writes the synthetic database (synth.*, wf/, response/, MODELS/) into dir:
// the reference thrust recorded at eventStations().
void generateEvent(const std::string &dir);
std::vector<synthetic::Station> eventStations();

// Sets a field of the wfdisc row of sta and chan in dir/synth.wfdisc,
// right-aligned in its columns (1-based first column and width of the CSS
// 3.0 layout).
void setWfdiscField(const std::string &dir, const std::string &sta, const std::string &chan, int column, int width,
                    const std::string &value);

// What a run of the road leaves.
struct RoadRun {
    int code = -1;
    std::string message;
    road::BestSolution best;
};

// Stations PREFIX01, PREFIX02, ... at the distances and azimuths (degrees,
// pairwise) from the event.
std::vector<synthetic::Station> stationsAround(const synthetic::Event &event, const char *prefix,
                                               const std::vector<double> &distances,
                                               const std::vector<double> &azimuths);

// The settings of the new project dir/quake.rvl on dir/synth: depthCount
// depths from initialDepth in steps of depthStep (km), the rest as given.
road::ProjectSettings projectSettings(const std::string &dir, float initialDepth, float depthStep, int depthCount);

// New project with the settings, Compute and the amplitude results, into
// state (the programs' messages on stderr kept out of the test's output).
RoadRun runRoad(road::HeadlessState &state, const road::ProjectSettings &settings);

// New project dir/quake.rvl on dir/synth (depths 20, 30, 40 km), Compute
// and the amplitude results.
RoadRun runRoad(const std::string &dir);

// The first two numbers of every line of a text file that starts with two.
std::vector<std::pair<float, float>> twoColumns(const std::string &path);

// The largest difference of the unit moment tensors of two mechanisms
// (strike, dip, slip in degrees); with upToSignAndMirror the smallest such
// difference against the second, its negative, its mirror image (M12 and
// M13 negated) and both, the mechanisms amplitude spectra cannot tell apart.
double tensorDistance(double s1, double d1, double l1, double s2, double d2, double l2, bool upToSignAndMirror);

// Every regular file below dir (relative path -> content), without the
// database tables and waveform files.
std::map<std::string, std::string> resultFiles(const std::string &dir);

} // namespace inputs
