// Grid search of the inversion: for every trial source depth, every node of
// the mechanism grid (angle between moment tensor and double couple, dip,
// strike, slip) and every sign and mirror variant of a node, the scalar
// moment fitted to the observed amplitudes and three relative residuals
// (amplitudes; amplitudes and phases; amplitudes and P polarities).  The
// smallest residuals per node, angle and depth are kept for the result
// files.
//
// Node numbering: node = slip + 12 (strike - 1) + 144 (dip - 1), all
// 1-based; a table with a sign or variant column c stores node j at
// (c - 1) * 864 + j - 1 (the layout of "map_gmt.inp").
// Variants: 1 sign +, 2 sign + mirrored (M12, M13 negated), 3 sign -,
// 4 sign - mirrored; sign columns: 1 +, 2 -.
#pragma once

#include "inversion_input.h"
#include "map_input.h"

#include <string>
#include <vector>

namespace inversion {

struct EquationSystem;

// A-priori constraint on the horizontal azimuth of the P or T axis.
struct PTConstraint {
    int axes = 0;          // 0 none, -1 P axis, any other value T axis
    float azimuth = 0;     // degrees
    float deviation = 0;   // degrees
    float minimum = 0;     // minimum ratio of the axis eigenvalues
};

// P first-motion polarities: npsg unit rays (3 components each, axis 1
// down, 2 north, 3 east) with their observed signs.
struct PolaritySet {
    int npsg = 0;
    const float *ray = nullptr;   // ray[3 * k + i]
    const float *psg = nullptr;
};

struct SearchSettings {
    PTConstraint pt;
    int polvar = 0;        // passed to the P-sign prediction
    float polmin = 0;
    PolaritySet polarities;
};

// The screen clear before each progress line: the bytes that the command
// "clear" writes, captured through the shell seam the first time they are
// needed in a run (beginSearch forgets them) and written to the standard
// output again for every later line when that is a terminal.
class ProgressLine {
public:
    void clearScreen();
    void forget()
    {
        captured_ = false;
        terminal_ = false;
        bytes_.clear();
    }

private:
    bool captured_ = false;
    bool terminal_ = false;
    std::string bytes_;
};

// Everything the search keeps over one inversion run.  The node tables,
// vectors, angmin, nph, npsg and the overall best angle live in the map
// record as they are written to "map_gmt.inp".
struct SearchResults {
    static constexpr int kAngles = 100;
    static constexpr int kDepths = 100;
    static constexpr float kUnset = 99.0f;

    MapInputRecord map;
    float epsamang[kAngles], epsphang[kAngles], epspang[kAngles];
    float epsamdpt[kDepths], epsphdpt[kDepths], epspdpt[kDepths];
    float eps0 = kUnset;   // smallest amplitude residual of the run (its angle: map.ang_min)
    int nvar = 0;          // nodes passed
    int kvar = 1;          // node count of the next progress line
    int nvar_max = 0;
    ProgressLine line;     // the screen clear of the progress lines
};

// Residuals, the six tables, eps0 and the best angle := 99; moments and node
// vectors := 0; progress counters reset for the grid, the screen clear
// forgotten.  npsg and angmin of
// the map record are set from the settings and the grid steps.
void beginSearch(SearchResults &res, const SearchGrid &grid, const SearchSettings &settings);

// Searches the grid at depth index d (1-based) over the equations of that
// depth and updates the results; writes a progress line every 100 nodes.
void searchDepth(SearchResults &res, const EquationSystem &eqs, int d, const SearchGrid &grid,
                 const SearchSettings &settings);

// The equations of depth index d (1-based).
struct DepthEquations {
    int d;
    const EquationSystem *eqs;
};

// Searches the given depths, in the order given, as searchDepth does one
// after the other, with the work of every depth and dip index spread over
// `threads` threads (1: all on the calling thread).  Each thread has its own
// work arrays and touches neither the I/O units nor the results; the calling
// thread merges the depths in order and writes the progress lines, so the
// results and the lines are those of the serial search, bit for bit.  All
// threads have ended when it returns.
void searchDepths(SearchResults &res, const std::vector<DepthEquations> &depths, const SearchGrid &grid,
                  const SearchSettings &settings, int threads);

// Threads of the search: the environment variable RAVLIN_THREADS when it
// holds a whole number of at least 1 (1 is the serial search), else one a
// processor the process may use (seiskit_usable_processors).
int searchThreads();


// Horizontal principal axes of the unit double couple m = (M11, M12, M13,
// M22, M23, M33): the eigenvalues l1 <= l2 of its horizontal part (scaled to
// l1^2 + l2^2 = 1) and the azimuths (degrees clockwise from north, 0..180)
// hp of the axis of l1 and ht of the perpendicular one.  False when every
// horizontal element is at most 0.1 in magnitude.
bool horizontalAxes(const float *m, float &l1, float &l2, float &hp, float &ht);

// Signs admitted at a node by the P/T-axis constraint, from the unit double
// couple m = (M11, M12, M13, M22, M23, M33): i1..i2 (1 sign +, 2 sign -).
// Returns false when the constraint leaves no sign (or the horizontal part
// of the tensor is too small to give axes); without a constraint 1..2.
bool admittedSigns(const PTConstraint &pt, const float *m, int &i1, int &i2);

// Smallest of |ddip|, |dstrik|, |dslip| (degrees).
float smallestStep(const SearchGrid &grid);

// Writes the six residual tables and "map_gmt.inp" on unit 1.  Returns 0,
// or 4 with "Cannot write file <name>@" in msg (80 characters) for the
// first file that cannot be created or written.
int writeInversionResults(const SearchResults &res, const SearchGrid &grid, char *msg);

} // namespace inversion

// Eigen-axes of a symmetric 2 x 2 matrix a, stored column by column
// (a11, a21, a12, a22; a21 serves only the smallness test).  ihtp 0 when no
// element exceeds accur in magnitude (nothing else set), else 1 with the
// eigenvalues eig in ascending order scaled to eig1^2 + eig2^2 = 1 and the
// unit eigenvectors in the rows of vec, stored column by column:
// eigenvector i = (vec[i - 1], vec[i + 1]).
void eig_2dim__(const float &accur, int &ihtp, const float *a, float *eig, float *vec);
