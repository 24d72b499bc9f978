// Result graphics of the inversion: residual maps of the principal stress
// axes with their colour palettes, sorted solution lists, nodal planes and
// the mechanism files read by the plot scripts maps.com, mech.com and
// fmech_pol.com.  The driver's entry is gmtgraph_; the pieces it is made of
// are internal to the library (result_parts.h).
//
// Each build has a gmtgraph_ of its own, a thin form over resultGraphics
// with the build's form: the main program's ends the scan for distinct
// solutions at the solution limit, the single-orbit program's at the number
// of solutions wanted.  Maps, palettes, mechanism files, command lines and
// messages are the same in both builds.
//
// Calling convention of the numerical routines: every argument by pointer,
// CHARACTER arguments as blank-padded buffers whose lengths follow as
// trailing ftnlen arguments in the order of the buffers.  Tables are stored
// column by column: entry (node j, column c) of a table with leading
// dimension ld is t[(c - 1) * ld + j - 1]; node and column numbers in the
// solution lists count from 1.  A solution list shorter than its capacity
// ends with a node number 0.
#pragma once

#include <f2cio/f2cio.h>

#include <string>

// ------------------------------------------------------------- driver

// Maps, palette, mechanism files, depth curve copy and up to four plot
// command lines for one inversion variant (0 amplitudes, 1 with P
// polarities, 2 with phases; other values act as 0).
void gmtgraph_(f2cio::integer *variant, f2cio::real *range, f2cio::integer *colour, f2cio::integer *nbest, f2cio::integer *err, char *msg,
               char *s1, char *s2, char *s3, char *s4, f2cio::integer *PT_axes, f2cio::ftnlen msg_len, f2cio::ftnlen s1_len,
               f2cio::ftnlen s2_len, f2cio::ftnlen s3_len, f2cio::ftnlen s4_len);

namespace resultgraphics {

enum class ScanBound {
    SolutionLimit,  // scan ends after a solution taken at position >= the solution limit
    Wanted,         // ... at position >= the number wanted
};

struct BuildForm {
    ScanBound scanBound;
};
constexpr BuildForm kMultiOrbitForm{ScanBound::SolutionLimit};
constexpr BuildForm kSingleOrbitForm{ScanBound::Wanted};

// The whole of gmtgraph_ for one build form: arguments as gmtgraph_'s,
// lines[i] of line_len[i] characters standing for s1 .. s4.
void resultGraphics(f2cio::integer variant, f2cio::real range, f2cio::integer colour, f2cio::integer &nbest, f2cio::integer &err, char *msg,
                    f2cio::ftnlen msg_len, char *const lines[4], const f2cio::ftnlen line_len[4], f2cio::integer PT_axes,
                    const BuildForm &form);

} // namespace resultgraphics
