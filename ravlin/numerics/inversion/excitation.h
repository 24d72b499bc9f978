// Excitation equations of one trial source depth: for every wave type,
// frequency, station and mode with an observation, a pair of rows relating
// the moment tensor components and an isotropic part to the observed
// spectrum, built from the Green's function of the mode (green.h) with the
// modal values of the source structure at the source depth and of the
// station structures at the surface.
#pragma once

#include "equation_system.h"
#include "inversion_input.h"

#include <complex>

namespace inversion {

// What differs between the inversion and the observed and calculated
// spectra, which build the same system for one depth.
struct BuildOptions {
    bool phases = true;        // form yph and nph; otherwise every pair is marked without phase
    bool startRule = true;     // source start velocity cs(1) - 0.1 only once a source mode was
                               // evaluated; otherwise at every frequency after the first
    bool checkErrors = true;   // end at the first root-search, mode-count or antipode error;
                               // otherwise go on, leaving out (with a line on unit 2) the
                               // pairs whose modal values or Green's function failed
    bool normalise = true;     // divide each (wave, frequency, mode) group by its rms amplitude
    bool stationOrbit = true;  // pass the station's orbit number to green1_; otherwise 1
};

// An error of the build (code 0 when none): 1 no mode left, 2 a station
// near the antipode, 3 a failed root search (lines in "list.err"), 4 more
// than kMaxPairs pairs.  station: its number, 0 for the source structure;
// wave 1 Love, 2 Rayleigh (codes 1, 3); period in s (code 1); msg
// '@'-ended (codes 1, 2, 4).
struct BuildError {
    int code = 0;
    int station = 0;
    int wave = 0;
    float period = 0.0f;
    char msg[80];
};

// Root searches made by one build.
struct BuildStats {
    int source = 0;      // source passes
    int isotropic = 0;   // source passes at depth 0 (Rayleigh)
    int station = 0;     // station passes
};

// Builds the system of depth z0 (km) from the input: rows, index table
// (cleared first), normalisation and reduction to the five deviatoric
// columns.  Source mode counts lost on the way stay lowered in in.mode0;
// the station mode counts start from their input values.  The modal
// routines write their root-search messages to unit 2.  Returns err.code.
int buildEquations(InversionInput &in, float z0, const BuildOptions &options, EquationSystem &eqs,
                   BuildError &err, BuildStats *stats = nullptr);

// The two rows of pair p = eqs.nequ / 2 + 1 from the Green's function G of
// the mode (and, for Rayleigh waves, Gex computed with the source values at
// depth 0): column (l, k) = (1,1), (1,2), (1,3), (2,2), (2,3), (3,3) holds
// (G(c, k, l) + G(c, l, k)) / (i kappa omega), kappa 2 on the diagonal
// and 1 off it; vect_ex holds sqrt(2/3) (Gex(c,1,1) + Gex(c,2,2) +
// Gex(c,3,3)) / (i omega), 0 for Love waves (rayleigh false).  Leaves nequ,
// y and yph as they are.
void setPairRows(EquationSystem &eqs, const std::complex<float> *G, const std::complex<float> *Gex, int c,
                 float omega, bool rayleigh);

// Divides y and both rows of amatr (six columns) and vect_ex of every pair
// of one (wave, frequency, mode) by the rms of its y.  A group whose
// amplitudes are all 0 carries no observation: its rows become 0 and its
// pairs lose their phase (nph counts them no more).
void normaliseEquations(EquationSystem &eqs);

// Columns (M11, M12, M13, M22, M23, M33) of every row to (M12, M13,
// M22 - M11, M23, M33 - M11).
void reduceToDeviatoric(EquationSystem &eqs);

} // namespace inversion
