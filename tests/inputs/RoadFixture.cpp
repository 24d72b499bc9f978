#include "RoadFixture.h"

#include "SyntheticEvent.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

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
        if (lstat((root + "/" + r).c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            if (r != "wf" && r != "response")
                walk(root, r, out);
        } else if (name.rfind("synth.", 0) != 0) {
            out[r] = ravtest::readFile(root + "/" + r);
        }
    }
    closedir(d);
}

} // namespace

void generateEvent(const std::string &dir)
{
    const synthetic::Event e = synthetic::referenceThrust();
    const double azimuths[6] = {10, 70, 130, 190, 250, 310};
    const double distances[6] = {35, 48, 62, 75, 40, 55};
    std::vector<synthetic::Station> stations;
    for (int i = 0; i < 6; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "ST%02d", i + 1);
        stations.push_back(synthetic::stationAt(name, e, distances[i], azimuths[i]));
    }
    synthetic::Options o;
    o.samples = 4096;
    std::string error;
    ASSERT_TRUE(synthetic::generate(dir, e, stations, synthetic::premStructure(), o, error)) << error;
}

RoadRun runRoad(const std::string &dir)
{
    road::HeadlessState state;
    road::ProjectSettings p;
    p.projectFile = dir + "/quake.rvl";
    p.database = dir + "/synth";
    p.minimumPeriod = 40.0f;
    p.maximumPeriod = 150.0f;
    p.points = 13;
    p.initialDepth = 20.0f;
    p.depthStep = 10.0f;
    p.depthCount = 3;
    RoadRun run;
    ravtest::StderrCapture quiet;
    run.code = road::CreateProject(state, p, run.message);
    if (run.code == 0)
        run.code = road::Compute(state, run.message);
    std::vector<std::string> commands;
    if (run.code == 0)
        run.code = road::Results(state, 1, run.best, commands, run.message);
    quiet.stop();
    return run;
}

std::map<std::string, std::string> resultFiles(const std::string &dir)
{
    std::map<std::string, std::string> out;
    walk(dir, "", out);
    return out;
}

} // namespace inputs
