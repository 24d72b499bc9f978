// The grid-search inversion and the observed and calculated spectra of its
// chosen solution.
//
// Both are called by the computation drivers: every argument by pointer,
// the CHARACTER argument (msg) followed by its hidden length at the end.
// Static working storage, not re-entrant; files are opened by bare names in
// the current directory (the inversion working directory).
#pragma once

#include <string>

// Grid-search inversion over "torvix.inp", the mode spectra files and
// "polari"; writes the residual tables "epsamang", "epsamdpt", "epsphang",
// "epsphdpt", "epspang", "epspdpt" and the map input "map_gmt.inp".
//   err      0 success; 1 no mode left (station, wave, period, msg set);
//            2 station too close to the antipode (station, msg); 3 root
//            search failed (station, wave; details in "list.err"); 4 input
//            refused or a result file not written (msg)
//   station  on an error: position in the station list, 0 for the source
//   wave     on codes 1 and 3: 1 Love, 2 Rayleigh
//   period   on code 1: the period (s)
//   msg      80 characters, the text ended by '@'
//   PT_axes, PT_azimuth, PT_deviation, PT_minimum   P/T-axis constraint
//            (0 none, -1 P axis, 1 T axis; degrees; minimum ratio)
//   polvar, polmin   variant and minimum of the P-sign prediction
// On an error no result file is written.
void kelvo_(int *err, int *station, int *wave, float *period, char *msg, int *PT_axes, float *PT_azimuth,
            float *PT_deviation, float *PT_minimum, int *polvar, float *polmin, int msg_len);

// Wall time in seconds that the last kelvo_ call spent in the grid search
// (all depths); the rest of the call reads the input, builds the equations
// and writes the result files.  For the benchmark (tools/bench).
double kelvo_search_seconds();

// Observed and calculated amplitude spectra of one solution: for every wave,
// station and mode with data, "<w><NN>_obs" and "<w><NN>_cal" (w = l or r,
// NN the station number), one line "period amplitude" per frequency with an
// equation, shortest period first.  Depth in km, moment as read from the
// mechanism file, strike, dip, slip and the angle between moment tensor and
// double couple in degrees; changed in place (moment x 1e-13, slip replaced
// by 180 - slip, the angles converted to radians).  No error argument: a
// refused input or a failed modal computation is noted in "list.err".
void obscal_(float *depth, float *m0, float *strike, float *dip, float *slip, float *angle);

namespace inversion {

// The most values of each parameter of the grid that the inversion input
// may give: source depths, angles between moment tensor and double couple,
// dips, strikes and slips.
constexpr int kMaxDepths = 100;
constexpr int kMaxAngles = 100;
constexpr int kMaxDips = 6;
constexpr int kMaxStrikes = 12;
constexpr int kMaxSlips = 12;

// The most structures (the source region first) and stations (lines of the
// station list) that the inversion input may give.
constexpr int kMaxStructures = 46;
constexpr int kMaxStations = 45;

// The distance (km) of a station line of "torvix.inp" as the input reader
// takes it: the line's first 8 columns read with the format f8.0.  False
// when they do not read.
bool stationLineDistance(const std::string &line, float &distance);

// Whether the input reader takes a station at the distance (km) read from
// its line: only a positive one.
bool stationDistanceTaken(float distance);

// How the station lines of "torvix.inp" are read, after the column-header
// line that precedes them.
enum class StationLines {
    // "(2f8.0,5i5,i6)": the orbit number of each station in columns 42-47.
    WithOrbit,
    // "(2f8.0,5i5)": columns 1-41 only, every station on the first orbit
    // (its Green's functions without orbit-dependent changes).
    FirstOrbit,
};

// The computations behind kelvo_ and obscal_ with the station-line layout
// of the build; arguments and results as theirs.
void gridInversion(int *err, int *station, int *wave, float *period, char *msg, int *PT_axes,
                   float *PT_azimuth, float *PT_deviation, float *PT_minimum, int *polvar, float *polmin,
                   int msg_len, StationLines lines);
void observedCalculated(float *depth, float *m0, float *strike, float *dip, float *slip, float *angle,
                        StationLines lines);

} // namespace inversion
