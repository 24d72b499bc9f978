// A synthetic earthquake database and one run of the main road on it, for
// the tests of bad and foreign inputs.
#pragma once

#include "AnalysisRoad.h"

#include <map>
#include <string>

namespace inputs {

// Writes the synthetic database (synth.*, wf/, response/, MODELS/) into dir.
void generateEvent(const std::string &dir);

// What a run of the road leaves.
struct RoadRun {
    int code = -1;
    std::string message;
    road::BestSolution best;
};

// New project dir/quake.rvl on dir/synth, Compute and the amplitude results.
RoadRun runRoad(const std::string &dir);

// Every regular file below dir (relative path -> content), without the
// database tables and waveform files.
std::map<std::string, std::string> resultFiles(const std::string &dir);

} // namespace inputs
