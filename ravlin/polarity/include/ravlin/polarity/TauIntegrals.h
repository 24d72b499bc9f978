// Model slowness, depth of a slowness and the tau and distance integrals of
// one layer, for a slowness that varies linearly with radius between the
// model points of the tau-p tables.
#pragma once

#include <ravlin/polarity/TauTables.h>

// Slowness at the normalised depth zs for wave type w (1 P, 2 S); sets the
// model layer index of the source.  A depth below the deepest model point
// prints "Source depth (...) too deep." and sets ierr to 1 (result 0).
doublereal umod_(doublereal &zs, integer &sourceIndex, integer &waveType, integer &ierr);

// Depth variable at which the slowness reaches u between model points j and
// j + 1 of wave type w.
doublereal zmod_(doublereal &u, integer &j, integer &waveType);

// Tau and distance of a ray of slowness p across the layer from depth
// variable zTop (slowness pTop) to zBottom (slowness pBottom).
void tauint_(doublereal &p, doublereal &pTop, doublereal &pBottom, doublereal &zTop, doublereal &zBottom,
             doublereal &tau, doublereal &x);
