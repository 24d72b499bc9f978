// The pieces of the result graphics: maps, palettes, solution lists, nodal
// planes and mechanism files (conventions as in result_graphics.h).
#pragma once

#include <ravlin/numerics/result_graphics.h>

#include <f2cio/f2cio.h>

#include <string>

// ------------------------------------------------------------- maps

// Residual maps of the amplitude inversion ("am__te.map", "am__co.map") and
// their palette "am__ax.cpt".  eps: residuals (nnode x 2).
void map1_(f2cio::real *eps, f2cio::real *au1z, f2cio::real *au1x, f2cio::real *au1y, f2cio::real *au2z, f2cio::real *au2x, f2cio::real *au2y, f2cio::real *angmin,
           f2cio::real *ang_min, f2cio::real *range, f2cio::integer *colour, f2cio::integer *node, f2cio::integer *col, f2cio::real *resmin,
           f2cio::integer *nnode, f2cio::integer *nvar4, char *cptname, char *tename, char *coname, f2cio::integer *nmaps,
           f2cio::integer *PT_axes, f2cio::ftnlen cpt_len, f2cio::ftnlen te_len, f2cio::ftnlen co_len);

// Residual maps of the polarity (map2_) and phase (map3_) inversions.
// eps: residuals (nnode x 4); nsol: the larger kept point count of the two
// maps, at least 1.
void map2_(f2cio::real *eps, f2cio::real *au1z, f2cio::real *au1x, f2cio::real *au1y, f2cio::real *au2z, f2cio::real *au2x, f2cio::real *au2y, f2cio::real *angmin,
           f2cio::real *range, f2cio::integer *colour, f2cio::integer *node, f2cio::integer *col, f2cio::integer *nsol, f2cio::integer *nnode,
           f2cio::integer *nvar4, char *cptname, char *tename, char *coname, f2cio::ftnlen cpt_len, f2cio::ftnlen te_len,
           f2cio::ftnlen co_len);
void map3_(f2cio::real *eps, f2cio::real *au1z, f2cio::real *au1x, f2cio::real *au1y, f2cio::real *au2z, f2cio::real *au2x, f2cio::real *au2y, f2cio::real *angmin,
           f2cio::real *range, f2cio::integer *colour, f2cio::integer *node, f2cio::integer *col, f2cio::integer *nsol, f2cio::integer *nnode,
           f2cio::integer *nvar4, char *cptname, char *tename, char *coname, f2cio::ftnlen cpt_len, f2cio::ftnlen te_len,
           f2cio::ftnlen co_len);

// 11-line palette from the smallest residual and the residual range
// (colour 0: colour table, otherwise grey).
void cpt_(char *name, f2cio::integer *unit, f2cio::real *resmin, f2cio::real *range, f2cio::integer *colour, f2cio::ftnlen name_len);

// Map point of an axis h: latitude and longitude in degrees, value = 1 - res.
void gmt_inp__(f2cio::real *h, f2cio::real *alat, f2cio::real *alon, f2cio::real *res, f2cio::real *value);

// ------------------------------------------------------------- solution lists

// Solutions (node, column) with residual <= limit in ascending order of
// residual, equal residuals in node-then-column order; m: their number.
void asort1_(f2cio::real *eps, f2cio::integer *node, f2cio::integer *col, f2cio::integer *nnode, f2cio::real *limit, f2cio::integer *m, f2cio::integer *ld);
void asort2_(f2cio::real *eps, f2cio::integer *node, f2cio::integer *col, f2cio::integer *nnode, f2cio::real *limit, f2cio::integer *m, f2cio::integer *ld);

// ------------------------------------------------------------- nodal planes

// Strike, dip and slip (degrees) of both nodal planes of the double couple
// given by w1 and w2 (components 1 vertical down, 2 north, 3 east).
void ns_angle__(f2cio::real *w1, f2cio::real *w2, f2cio::real *strike1, f2cio::real *dip1, f2cio::real *slip1, f2cio::real *strike2, f2cio::real *dip2,
                f2cio::real *slip2);
// One plane (radians) from its normal n and slip vector s (east, north, up).
void dcnstoan_(f2cio::real *n, f2cio::real *s, f2cio::real *strike, f2cio::real *dip, f2cio::real *slip);
void planebed_(f2cio::real *n, f2cio::real *strike, f2cio::real *dip);
// atan2(y, x); 0 when |y| + |x| <= 1e-20.
f2cio::real arctang_(f2cio::real *y, f2cio::real *x);
void vect_pro__(f2cio::real *a, f2cio::real *b, f2cio::real *c);
f2cio::real scal_pro__(f2cio::real *a, f2cio::real *b);
f2cio::real rmix_pro__(f2cio::real *a, f2cio::real *b, f2cio::real *c);

// ------------------------------------------------------------- mechanism files

void bestsolu_(f2cio::real *w1, f2cio::real *w2, f2cio::real *res, f2cio::real *moment, f2cio::integer *unit, char *name, char *title,
               f2cio::ftnlen name_len, f2cio::ftnlen title_len);
void equisol_(f2cio::real *w1, f2cio::real *w2, f2cio::real *res, f2cio::real *moment, f2cio::integer *unit, char *name, f2cio::ftnlen name_len);
void solgr04_(f2cio::real *w1, f2cio::real *w2, f2cio::real *res, f2cio::real *moment, f2cio::integer *unit, char *name, f2cio::ftnlen name_len);
// w1, w2: (ld x 3) vectors of n solutions.
void n_mech__(f2cio::real *w1, f2cio::real *w2, f2cio::real *moments, f2cio::real *residuals, f2cio::integer *ld, f2cio::integer *n, f2cio::integer *unit,
              char *name, char *title, f2cio::ftnlen name_len, f2cio::ftnlen title_len);

// "equimech" from the best solution of the amplitude inversion; name is set
// to "equimech".  am0: moments (nnode x 2).
void ball1_(f2cio::real *am0, f2cio::real *au1z, f2cio::real *au1x, f2cio::real *au1y, f2cio::real *au2z, f2cio::real *au2x, f2cio::real *au2y, f2cio::real *angmin,
            f2cio::real *ang_min, f2cio::integer *node, f2cio::integer *col, f2cio::real *resmin, f2cio::integer *nnode, char *name,
            f2cio::integer *PT_axes, f2cio::ftnlen name_len);

// The best and the n best distinct solutions of the polarity (ball2_) and
// phase (ball3_) inversions.  am0, eps: moments and residuals (nnode x 4);
// nsolu: the number wanted; nmax: the list position after which the scan
// stops once a solution was taken.
void ball2_(f2cio::real *am0, f2cio::real *eps, f2cio::real *au1z, f2cio::real *au1x, f2cio::real *au1y, f2cio::real *au2z, f2cio::real *au2x, f2cio::real *au2y,
            f2cio::real *angmin, f2cio::integer *node, f2cio::integer *col, f2cio::integer *nsolu, f2cio::integer *nmax, f2cio::integer *nnode,
            f2cio::integer *nvar4, char *name1, char *namen, f2cio::ftnlen name1_len, f2cio::ftnlen namen_len);
void ball3_(f2cio::real *am0, f2cio::real *eps, f2cio::real *au1z, f2cio::real *au1x, f2cio::real *au1y, f2cio::real *au2z, f2cio::real *au2x, f2cio::real *au2y,
            f2cio::real *angmin, f2cio::integer *node, f2cio::integer *col, f2cio::integer *nsolu, f2cio::integer *nmax, f2cio::integer *nnode,
            f2cio::integer *nvar4, char *name1, char *namen, f2cio::ftnlen name1_len, f2cio::ftnlen namen_len);

// ------------------------------------------------------------- shared cores

// The routines above are thin forms over these cores (gmtgraph_ over
// resultGraphics, result_graphics.h).
namespace resultgraphics {

constexpr f2cio::integer kNodes = 864;
constexpr f2cio::integer kCandidates = 3456;       // 864 nodes x 4 variants
constexpr f2cio::integer kMaxBestSolutions = 864;  // store of distinct mechanisms

// Fixed-point field Fw.d with a zero before the point of values below 1
// (0.123 in F5.3 is "0.123"); asterisks when the value does not fit.
std::string fixedField(f2cio::real value, int width, int decimals);

// Strike or dip (degrees) to whole degrees as the mechanism files give them.
f2cio::integer wholeDegrees(f2cio::real angle);
// Slip (degrees) to whole degrees, halves away from zero.
f2cio::integer wholeDegreesSlip(f2cio::real slip);

// map1_.
void amplitudeMaps(f2cio::real *eps, f2cio::real *au1z, f2cio::real *au1x, f2cio::real *au1y, f2cio::real *au2z, f2cio::real *au2x, f2cio::real *au2y,
                   f2cio::real angmin, f2cio::real ang_min, f2cio::real range, f2cio::integer colour, f2cio::integer *node, f2cio::integer *col,
                   f2cio::real &resmin, f2cio::integer nnode, f2cio::integer nvar4, char *cptname, char *tename, char *coname,
                   f2cio::integer &nmaps, f2cio::integer PT_axes, f2cio::ftnlen cpt_len, f2cio::ftnlen te_len, f2cio::ftnlen co_len);

// map2_ (variant 1) or map3_ (variant 2).
void variantMaps(f2cio::integer variant, f2cio::real *eps, f2cio::real *au1z, f2cio::real *au1x, f2cio::real *au1y, f2cio::real *au2z, f2cio::real *au2x,
                 f2cio::real *au2y, f2cio::real angmin, f2cio::real range, f2cio::integer colour, f2cio::integer *node, f2cio::integer *col, f2cio::integer &nsol,
                 f2cio::integer nnode, f2cio::integer nvar4, char *cptname, char *tename, char *coname, f2cio::ftnlen cpt_len,
                 f2cio::ftnlen te_len, f2cio::ftnlen co_len);

// ball2_ (variant 1) or ball3_ (variant 2): scanBound is the list position
// at or after which taking a solution ends the scan.
void bestMechanisms(f2cio::integer variant, f2cio::real *am0, f2cio::real *eps, f2cio::real *au1z, f2cio::real *au1x, f2cio::real *au1y, f2cio::real *au2z,
                    f2cio::real *au2x, f2cio::real *au2y, f2cio::real angmin, f2cio::integer *node, f2cio::integer *col, f2cio::integer nsolu,
                    f2cio::integer scanBound, f2cio::integer nnode, f2cio::integer nvar4, char *name1, char *namen,
                    f2cio::ftnlen name1_len, f2cio::ftnlen namen_len);

} // namespace resultgraphics
