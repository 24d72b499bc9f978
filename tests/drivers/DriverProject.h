// A project on a small CSS 3.0 database for the computation drivers: event
// at latitude 0, longitude 0; station KIEV on the equator at longitude 60
// (azimuth 90) with LHZ, LHN and LHE records of orbit 1; station OBN at
// latitude -40 on the meridian (azimuth 180) with an LHZ record of orbit 2.
// Waveforms of 2048 samples at 1 Hz are generated at construction.  KIEV
// has the user model ARU, OBN its 3SMAC model (OBN@), the source model is
// 000.  The project grid runs from 50 s to 200 s in 8 points.
#pragma once

#include <ravlin/ProjectState.h>

#include <string>
#include <utility>
#include <vector>

// Project state that records what the drivers show.
class RecordingState : public RavlinProjectState {
public:
    std::vector<std::string> notices;
    int beeps = 0;
    std::vector<std::pair<int, std::string>> texts;
    std::vector<std::vector<int>> controls; // id, kind, value

    void Show_Notice(const char *text) override { notices.emplace_back(text); }
    void Beep() override { ++beeps; }
    void Set_Text(int id, const char *text) override { texts.emplace_back(id, text); }
    void Set_Control(int id, int kind, int value) override { controls.push_back({id, kind, value}); }
};

struct DescriptionLine {
    std::string name;  // record name, "KIEV:1:LHT"
    float tmin;
    long points;
    float tmax;
};

class DriverProject {
public:
    // Writes the database, waveforms, models and the phase-velocity table
    // PHVEL/kiev:1.r into dir and loads the project into state.
    DriverProject(const std::string &dir, RecordingState &state);

    // Replaces the description list (and the project record list beside it).
    void setDescription(const std::vector<DescriptionLine> &lines);
    // The default list: KIEV:1:LHT 63.6 s 6 points 200 s (two lines above
    // the record's range), KIEV:1:LHZ 50 8 200, OBN:2:LHZ 50 8 200.
    static std::vector<DescriptionLine> defaultDescription();

    std::string dir;
    std::string result;  // dir + "/quake.RVL"
    std::string kelvo;   // result + "/KEL_VO"
    RecordingState &state;
};
