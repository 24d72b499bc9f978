// Map writers: residual maps of the amplitude, polarity and phase
// inversions, the same in both builds.
#include "result_parts.h"

using f2cio::ftnlen;
using f2cio::integer;
using f2cio::real;

// Pointer-argument entry points for the residual maps, with the character lengths passed by value
// at the end. Each one dereferences its scalars and hands the work to a core in resultgraphics:
// the amplitude maps have their own, while polarity and phase share one and differ only in the
// variant number. Nothing is checked here, so every scalar pointer must be valid.
void map1_(real *eps, real *au1z, real *au1x, real *au1y, real *au2z, real *au2x, real *au2y, real *angmin,
           real *ang_min, real *range, integer *colour, integer *node, integer *col, real *resmin,
           integer *nnode, integer *nvar4, char *cptname, char *tename, char *coname, integer *nmaps,
           integer *PT_axes, ftnlen cpt_len, ftnlen te_len, ftnlen co_len)
{
    // *resmin and *nmaps bind to non-const references, so the core can change the caller's
    // variables; the other dereferenced scalars go by value.
    resultgraphics::amplitudeMaps(eps, au1z, au1x, au1y, au2z, au2x, au2y, *angmin, *ang_min, *range, *colour,
                                  node, col, *resmin, *nnode, *nvar4, cptname, tename, coname, *nmaps, *PT_axes,
                                  cpt_len, te_len, co_len);
}

void map2_(real *eps, real *au1z, real *au1x, real *au1y, real *au2z, real *au2x, real *au2y, real *angmin,
           real *range, integer *colour, integer *node, integer *col, integer *nsol, integer *nnode,
           integer *nvar4, char *cptname, char *tename, char *coname, ftnlen cpt_len, ftnlen te_len,
           ftnlen co_len)
{
    // Variant 1 selects the polarity maps. *nsol is passed by reference and must be writable.
    resultgraphics::variantMaps(1, eps, au1z, au1x, au1y, au2z, au2x, au2y, *angmin, *range, *colour, node, col,
                                *nsol, *nnode, *nvar4, cptname, tename, coname, cpt_len, te_len, co_len);
}

void map3_(real *eps, real *au1z, real *au1x, real *au1y, real *au2z, real *au2x, real *au2y, real *angmin,
           real *range, integer *colour, integer *node, integer *col, integer *nsol, integer *nnode,
           integer *nvar4, char *cptname, char *tename, char *coname, ftnlen cpt_len, ftnlen te_len,
           ftnlen co_len)
{
    // Variant 2 selects the phase maps; the arguments otherwise match map2_.
    resultgraphics::variantMaps(2, eps, au1z, au1x, au1y, au2z, au2x, au2y, *angmin, *range, *colour, node, col,
                                *nsol, *nnode, *nvar4, cptname, tename, coname, cpt_len, te_len, co_len);
}
