// Tau-spline fit of the branches corrected for the source depth.
//
// Works on the shared storage of the tau-p tables (TauTables.h) and on the
// working end distances of the depth correction (TauDepth.h).
#pragma once

#include <ravlin/polarity/TauTables.h>

// Re-fits the interval coefficients and distance ranges of branch jb
// (1-based) for the spline type of its segment.
void spfit_(integer &branch, integer &splineType);

// Thins the slowness samples first..last of a re-gridded branch whose end
// distances are x0 and x1, for a distance spacing of about xmin (radians);
// newLast gets the new last sample index.
void pdecu_(integer &first, integer &last, doublereal &x0, doublereal &x1, doublereal &xmin,
            integer &splineType, integer &newLast);
