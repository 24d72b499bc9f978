// Source-depth correction of the tau branches (the re-fit of a corrected
// branch is in TauFit.h).
//
// Works on the shared storage of the tau-p tables (TauTables.h).  Status
// values replace the places where the correction cannot go on: the
// routines then return with a status and leave the branches disabled.
#pragma once

#include <ravlin/polarity/TauTables.h>

// Status values of the depth correction (0 = success).
constexpr integer kDepthTooDeep = 1;        // source below the deepest model point
constexpr integer kDepthBeyondSamples = 2;  // slowness beyond the last up-going sample

// Units of the table file and of the listing file of the table routines.
constexpr integer kTableUnit = 31;
constexpr integer kListingUnit = 32;

// Working end distances of the branches for the current depth (radians):
// the first and the last end.  The surface-focus values in brkc_.xt stay
// as read.
struct DepthWork {
    doublereal xe[2][kMaxBranches];
};
extern DepthWork depthWork;

// Prepares every selected segment for a source at depth (km); usrc gets
// the P and S slowness at the source divided by pn.  ierr: 0 or one of the
// status values above.
void depset_(real &depth, real *usrc, integer &ierr);

// Corrects the up-going data and the selected segments of wave type w
// (1 P, 2 S) for the current depth.
void depcor_(integer &waveType, integer &ierr);

// True when branch jb (1-based) holds samples for the current depth.
bool branchEnabled(int jb);
// Marks branch jb (1-based) as holding no samples.
void disableBranch(int jb);
