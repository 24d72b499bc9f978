// The inversion driver: runs the grid search in KEL_VO and reports its
// errors in a notice.
#include <ravlin/Drivers.h>
#include <ravlin/NumericRoutines.h>
#include <ravlin/ProjectState.h>

#include <f2cio/f2cio.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Largest text of the inversion's notice.
const size_t KELVO_NOTICE_SIZE = 4096;
// Control ids: Compute and Results.
const int COMPUTE_ID = 106;
const int RESULTS_ID = 145;
const int CONTROL_SENSITIVE = 1;
const int CONTROL_VALUE = 2;

const char *const HEAD = "Info : Kelvo Program: \nFatal Error:\n";

// "Station  " and the station-and-orbit key of pair number station (from 1)
// of the project's description list.
std::string stationLine(const RavlinProjectState &state, int station)
{
    const std::vector<std::string> keys = Station_Orbit_Keys(state.Min_Max_Discretization_List);
    char line[128];
    if (station >= 1 && station <= static_cast<int>(keys.size()))
        std::snprintf(line, sizeof line, "Station   %s\n", keys[static_cast<size_t>(station - 1)].c_str());
    else
        std::snprintf(line, sizeof line, "Station   number %d (not in the station list)\n", station);
    return line;
}

// The model file of the structure that the inversion computed modes of for
// pair number station (from 1; 0 the source region): "Model file '<path>'
// of the source region\n" or "... of station ST02 orbit 1\n" ("of
// station ST02" without an orbit); empty when the pair is not known.
std::string modelLine(const RavlinProjectState &state, int station)
{
    std::string model, pair;
    if (station == 0) {
        model = std::string(state.Source_Models).compare(0, 5, "3Smac") == 0 ? std::string("000@")
                                                                                : std::string(state.Source_Models);
        pair = "the source region";
    } else {
        const std::vector<std::string> keys = Station_Orbit_Keys(state.Min_Max_Discretization_List);
        if (station < 1 || station > static_cast<int>(keys.size()))
            return std::string();
        const std::string &key = keys[static_cast<size_t>(station - 1)];
        const size_t colon = key.find(':');
        const std::string name = key.substr(0, colon);
        model = Station_Model(state.Model_Equivalence_Station_List, name);
        pair = "station " + name + (colon == std::string::npos ? std::string() : " orbit " + key.substr(colon + 1));
    }
    if (model.empty())
        return std::string();
    return "Model file '" + Model_File_Path(state, model) + "' of " + pair + "\n";
}

std::string waveLine(int wave)
{
    return wave == 1 ? "Love wave\n" : wave == 2 ? "Rayleigh wave\n" : "Bad iwave\n";
}

} // namespace

int KelvoCalc(RavlinProjectState &state)
{
    NumericRoutines &routines = Numeric_Routines();
    if (!routines.kelvo) {
        char text[DRIVER_MESSAGE_SIZE];
        Missing_Routine_Text("kelvo_", text, sizeof text);
        std::fprintf(stderr, "%s\n", text);
        state.Show_Notice(text);
        return -1;
    }
    const std::string kelvo = std::string(state.Result_Directory) + "/KEL_VO";
    if (chdir(kelvo.c_str()) != 0) {
        const std::string text = "Can't change directory \n'" + kelvo + "'\n";
        std::fputs(text.c_str(), stderr);
        state.Show_Notice(text.c_str());
        return -1;
    }

    int err = 0, station = 0, wave = 0;
    float period = 0.0f;
    char msg[f2cio::kMessageLength];
    std::memset(msg, ' ', sizeof msg);
    int ptAxes = state.PT_axes;
    int polarityVariant = state.Definition_Polary_Variant;
    Forget_File_Failure();
    routines.kelvo(&err, &station, &wave, &period, msg, &ptAxes, &state.PT_azimuth, &state.PT_deviation,
                   &state.PT_minimum_Tension_Compression, &polarityVariant, &state.Value_Polary_Minimum,
                   f2cio::kMessageLength);

    // A file the system refused to open or write fails the run even when
    // the inversion itself went through; the file and the reason follow the
    // inversion's own message.
    std::string fileFailure;
    std::string message = f2cio::messageText(msg, f2cio::kMessageLength);
    if (f2cio::takeWriteFailure(fileFailure)) {
        if (err == 0)
            err = 4;
        message = message.empty() ? fileFailure : message + ": " + fileFailure;
    }
    message += "\n";

    if (err != 0) {
        std::string text = HEAD;
        switch (err) {
        case 1: {
            if (station != 0)
                text += stationLine(state, station);
            text += modelLine(state, station);
            text += waveLine(wave);
            char line[64];
            std::snprintf(line, sizeof line, "Period = %8.2f\n", static_cast<double>(period));
            text += line;
            text += message;
            break;
        }
        case 2:
            text += stationLine(state, station);
            text += message;
            break;
        case 3: {
            std::ifstream in("list.err");
            if (!in) {
                text = std::string(HEAD) + "Cannot open file 'list.err'\n";
                state.Show_Notice(text.c_str());
                return err;
            }
            text += station == 0 ? std::string("Source Model\n") : stationLine(state, station);
            text += modelLine(state, station);
            text += waveLine(wave);
            std::string line;
            while (text.size() < KELVO_NOTICE_SIZE && std::getline(in, line))
                text += line + "\n";
            break;
        }
        case 4:
            // A structure the mode routines cannot take names its model.
            if (message.compare(0, 16, "Error: structure") == 0)
                text += modelLine(state, station);
            text += message;
            break;
        default: {
            char line[64];
            std::snprintf(line, sizeof line, "Error code %d\n", err);
            text += line;
            text += message;
            break;
        }
        }
        if (text.size() > KELVO_NOTICE_SIZE)
            text.resize(KELVO_NOTICE_SIZE);
        state.Show_Notice(text.c_str());
    }

    if (chdir(state.Working_directory) != 0)
        std::fprintf(stderr, "Can't change directory \n'%s'\n", state.Working_directory);
    state.Set_Control(COMPUTE_ID, CONTROL_VALUE, 0);
    state.Set_Text(STATUS_TEXT_ID, "Ready");
    // Results only from a run that went through: after a failed one the
    // result files are missing or partly written.
    if (err == 0) {
        state.Set_Control(RESULTS_ID, CONTROL_SENSITIVE, 1);
        state.Set_Control(RESULTS_ID, CONTROL_VALUE, 0);
    }
    return err;
}
