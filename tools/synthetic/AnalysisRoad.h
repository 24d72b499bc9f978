// The main road of one analysis without windows: a new project on a
// database (the New command's steps), the spectral range discretization
// (the dialog's Get), the parameter grid, Save, the spectra preparation and
// the inversion, and the results of one inversion variant, each through
// the drivers that the main window calls.  The user-interface hooks are
// recorded instead of shown; plot command lines are kept, not run, and no
// viewer is started.
#pragma once

#include <ravlin/KeptResults.h>
#include <ravlin/ProjectState.h>

#include <string>
#include <vector>

namespace road {

// A project state whose notices, beeps, reports, status texts and control
// changes are recorded.  Questions are answered yes.
class HeadlessState : public RavlinProjectState {
public:
    void Show_Notice(const char *text) override;
    bool Ask_Yes_No(const char *question) override;
    void Beep() override;
    void Set_Text(int id, const char *text) override;
    void Set_Control(int id, int kind, int value) override;
    void Report(const char *text) override;

    std::vector<std::string> notices, questions, reports, texts;
    int beeps = 0;
    bool echo = false;   // also write notices to the standard error stream
};

struct ProjectSettings {
    std::string projectFile;   // NAME.rvl; its directory is the working directory (with MODELS)
    std::string database;      // descriptor path D of the tables D.wfdisc, D.sensor, ... D.origin
    std::string stationModel = "000";   // the model paired with every station
    std::string sourceModel = "000";
    float minimumPeriod = 40.0f, maximumPeriod = 150.0f;   // common spectral range, s
    int points = 13;            // Nw, at most 18
    long fft = 0;               // FFT length; 0: the first of the FFT length list
    float initialDepth = 5.0f, depthStep = 5.0f;
    int depthCount = 10;
};

// New without the dialog: reset, database, lists, records (every record of
// the database), models, stations paired with stationModel, the spectral
// discretization and the depth range (the mechanism grid keeps the
// new-project values).  0, or a non-zero code with the reason in message.
int CreateProject(HeadlessState &state, const ProjectSettings &settings, std::string &message);

// The spectral range dialog's Get and OK: every record gets the common
// range, the grid is fitted to the FFT lattice and the description list
// rebuilt.  0, or 1 to 4 (the dialog's notices) and 5 (Nw above 18 or more
// than 900 points) with the text in message.
int Discretize(HeadlessState &state, float minimumPeriod, float maximumPeriod, int points, long fft,
               std::string &message);

// Save: the window's values into the project object and the project file.
int SaveProject(HeadlessState &state, std::string &message);

// The refusal of a run with polarities when neither polarity.sup nor
// bulletin is in directory/POLAR (directory the project's working
// directory), naming where they must be; an empty text when one of them
// is.
std::string PolarityFilesRefusal(const std::string &directory);

// Build > Polarity without its dialog: the source is what the files in
// POLAR of the working directory allow (polarity.sup alone, the bulletin
// alone, or both), with the state's P velocity and, as the dialog offers
// it, the smoothing angle of the state's Enable_Polary (the first listed
// angle for a new project's 0); the source and the angle stay in the
// state.  The original polarity file is made and smoothed into "polari"
// in KEL_VO by the same step as the window's.  0, or 1 with the reason in
// message; the working directory is current again on return.
int PreparePolarities(HeadlessState &state, std::string &message);

// Compute: the checks of the project and its records (a refusal writes
// nothing), Save with the inversion-done mark cleared, with polarities
// PreparePolarities, spectra preparation, inversion, the mark set when it
// went through, Save.  0; or the checks' or the spectra driver's code with
// its message; or 100 + kelvo's error code with kelvo's notice (and, after
// it, the message of a re-save that failed too); or 200 + the polarity
// step's code with its message; or the code of a failed Save.  With kept,
// the project file, the result directory and, with polarities, POLAR's
// original polarity file are kept there once the checks have passed (the
// caller puts them back or drops them); KEEP_REFUSED when they cannot be,
// with the message, before anything is written.
enum { KEEP_REFUSED = 90 };
int Compute(HeadlessState &state, std::string &message, bool polarities = false, KeptResults *kept = nullptr);

// The best solution as the results driver read it back.
struct BestSolution {
    float depth = 0, moment = 0, strike = 0, dip = 0, slip = 0, angle = 0;
};

// Results of a variant (1 amplitudes, 2 with P polarities, 3 with phases) in
// KEL_VO: maps, mechanism files and the observed and calculated spectra;
// commands receives the plot command lines that would run.  0 or the
// driver's code.
int Results(HeadlessState &state, int variant, BestSolution &best, std::vector<std::string> &commands,
            std::string &message);

} // namespace road
