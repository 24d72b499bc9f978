// Arrivals of the selected branches at a distance, and the selection of
// branches by phase keyword.
#pragma once

#include <ravlin/polarity/TauTables.h>

// Largest number of arrivals of one search.
constexpr integer kMaxArrivals = 60;

// Arrivals at distance (degrees), sorted by travel time: n of them, at
// most max (and at most kMaxArrivals); tt (s), dtdd (s/degree), dtdh
// (s/km), dddp and the phase names (8 characters each).
void trtm_(real &distance, integer &max, integer &n, real *tt, real *dtdd, real *dtdh, real *dddp,
           char (*phaseNames)[8]);

// Appends the arrivals of branch jb (1-based) at the three distance images
// x[0..2] (radians) to the arrays, which hold n arrivals on entry.
void findtt_(integer &branch, doublereal *x, integer &max, integer &n, real *tt, real *dtdd, real *dtdh,
             real *dddp, char (*phaseNames)[8]);

// Index sort of n keys, ascending: index gets the 1-based positions.
void r4sort_(integer &n, const real *keys, integer *index);

// Copies the n arrivals out in the order of index (1-based), dropping an
// arrival whose name equals that of the previous one kept and whose time
// differs from it by at most 0.005 s.  Returns the number kept.
integer keepArrivals(integer n, const integer *index, const real *tt, const real *dtdd, const real *dtdh,
                     const real *dddp, const char (*names)[8], real *ttOut, real *dtddOut, real *dtdhOut,
                     real *dddpOut, char (*namesOut)[8]);

// Branch selection by a control list of count 8-character entries (phase
// keywords or generic phase codes); flags: print flags 1 and 2, and
// verification of the selection.
void brnsetp_(integer &count, const char (*controlList)[8], const logical *flags);
// The same, asking for the list on the console when it is the single
// entry "query".
void brnset_(integer &count, const char (*controlList)[8], const logical *flags);

// Distance (degrees) and time (s) of the up-going P ("P"/"p") or S
// ("S"/"s") branch at the slowness |dtdd| (s/degree); returns 1, or -1
// with both 0 when there is no such branch or slowness.
integer iupcor_(const char *phase, real &dtdd, real &x, real &t, ftnlen phaseLength);
