// Input of the grid-search inversion and of the observed and calculated
// spectra: the inversion input file "torvix.inp", the polarity file
// "polari" and the mode spectra files "l01mod1" .. "r45mod3", read into one
// static record shared by the two routines.
//
// Index convention: arrays are 0-based; an item numbered n in the file
// (structure, station, mode, frequency index) is element n - 1, and the
// wave index is 0 for Love, 1 for Rayleigh.
#pragma once

#include "equation_system.h"

#include <ravlin/numerics/inversion.h>

#include <complex>

namespace inversion {

constexpr int kMaxLayers = 100;        // per structure, half-space included
constexpr int kMaxPolarities = 500;

// Error code of an input that cannot be used (unreadable, malformed or
// beyond the storage limits).
constexpr int kInputError = 4;

struct Structure {
    int mmax1 = 0;                // layers, half-space included
    int ndiv1 = 0;                // sublayers per layer
    float d1[kMaxLayers];         // thickness (the half-space 0)
    float a1[kMaxLayers];         // P velocity
    float b1[kMaxLayers];         // S velocity
    float rho1[kMaxLayers];       // density
    float fact1 = 0;              // depth factor (<= 0 in the file becomes 4)
    float c11 = 0;                // start phase velocity of the root search
    float dc1 = 0;                // its step
};

// The trial grid of depths and mechanisms, as read from "torvix.inp".
// Angles of dip, strike and slip in degrees; the slip start and step as
// held internally (180 - given start, - given step); the angle between
// moment tensor and double couple in radians.
struct SearchGrid {
    float z00 = 0, dz = 0;
    int nz = 0;
    float ang_dc_0 = 0, d_ang_dc = 0;
    int n_ang_dc = 0;
    float dip0 = 0, ddip = 0;
    int ndip = 0;
    float strik0 = 0, dstrik = 0;
    int nstrik = 0;
    float slip0 = 0, dslip = 0;
    int nslip = 0;
};

struct InversionInput {
    // Frequency grid: omega(iw) = wmax - dw (iw - 1), iw = 1..iwmax.
    int kstr = 0;
    int iwmax = 0;
    float wmax = 0, dw = 0;
    int mode0[kWaves];                             // source mode counts (lowered during a run)
    float wmxsor[kWaves][kMaxModes], wmnsor[kWaves][kMaxModes];

    // Depths z00 + dz (d - 1), d = 1..nz, and the mechanism grid.
    SearchGrid grid;

    Structure str[kMaxStructures];                 // structure 1 is the source region

    int krec = 0;
    float dist[kMaxStations], fi[kMaxStations];    // km; azimuth from the epicentre, radians
    int mode1[kWaves][kMaxStations];               // working mode counts
    int mode1_in[kWaves][kMaxStations];            // as read
    int ncomp[kWaves][kMaxStations];               // Green's function row, 1..3
    int nstr[kMaxStations];                        // structure number, 1..kstr
    int norb[kMaxStations];                        // orbit number
    float wmxrec[kWaves][kMaxStations][kMaxModes], wmnrec[kWaves][kMaxStations][kMaxModes];

    // Observed spectra and path-average phase velocities, 0 without a line.
    std::complex<float> com_spe[kWaves][kMaxModes][kMaxStations][kMaxFrequencies];
    float caver0[kWaves][kMaxModes][kMaxStations][kMaxFrequencies];
    // Lattice frequency of the observed spectrum (rad/s) where its line
    // gives it, else 0 (the grid frequency of "torvix.inp" holds).
    float omega0[kWaves][kMaxModes][kMaxStations][kMaxFrequencies];
    char spectraName[kWaves][kMaxStations][kMaxModes][8];   // "l01mod1", NUL-terminated

    // P polarities: angles in radians, the unit ray (cos i, sin i cos a,
    // sin i sin a) and the observed sign.
    int npsg = 0;
    float polAzimuth[kMaxPolarities], polTakeoff[kMaxPolarities];
    float psg[kMaxPolarities];
    float ray[kMaxPolarities][3];
};

struct ReadOptions {
    // Station lines end with the orbit number in columns 42-47; without it
    // every station is on orbit 1.
    bool stationOrbit = true;
    // Read the depth line and the mechanism grid; without them the depth
    // line is passed over and reading ends after the station windows.
    bool grid = true;
};

// The one record shared by the inversion and the spectra routine.
InversionInput &inversionInput();

// Forms the spectra file names, clears the station windows and the
// observed spectra, reads "torvix.inp" (unit 1), the polarities of "polari"
// (up to 500; none without the file) and the spectra files (unit 11; a
// missing file leaves zeros), sets every numeq entry of eqs to kNoEquation
// and opens the error listing "list.err" on unit 2.  Returns 0 with
// "list.err" left open, or kInputError with an '@'-ended message in msg (80
// characters) naming the file and line or the limit; then no unit is left
// open and no file is created.
int loadInversionInput(InversionInput &in, EquationSystem &eqs, const ReadOptions &options, char *msg);

} // namespace inversion

// Writes n as left-justified decimal digits (a leading '-' when negative)
// into the blank-padded text of text_len characters; count is the number
// of characters of the number (cut to text_len).
void charka_(const int &n, char *text, int &count, int text_len);
