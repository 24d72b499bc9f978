// The attenuation correction program and the pieces of it that the tests
// and both builds' qmain_ reach.  The main program's qmain_ is declared in
// spectrum.h, the single-orbit form in the single-orbit build's header.
#pragma once

#include <ravlin/numerics/structure_pass.h>

namespace attenuation {

// How the layers of a structure block of "qjwq.inp" are written.
enum class StructureLayout {
    // One layer per line read value by value: d, a, b, rho, qb, qa; the
    // half-space line a, b, rho, qb, qa.
    FreeFormat,
    // Ten-column fields "(6f10.4)": d, a, qa, b, qb, rho; the half-space
    // line "(10x,5f10.4)": a, qa, b, qb, rho.
    TenColumn,
};

// One run: what qmain_ does for the orbit number `orbit` with structure
// blocks in `layout`.  status 0 success (also when the input is missing or
// a recorder band leaves its source band: then nothing is written), 3 the
// root search failed (its lines in "list.err"), 4 the input, an att1 or a
// mod spectra file could not be used (one line in "list.err").
void run(int &status, int orbit, StructureLayout layout);

// Q of P waves from Q of S waves (qmu) and the bulk Q (qkappa):
// 1/Qa = (4/3) r / Qmu + (1 - (4/3) r) / Qkappa with r = (b/a)^2; the shear
// term is left out when qmu <= 0.  A result of 0 means no attenuation.
float qAlpha(float a, float b, float qmu, float qkappa);

// Distance in the source structure along orbit n (1 the minor arc, 2 the
// major arc, 3 the minor arc and one turn, ...): trunc(n/2) C + (-1)^(n+1) ds
// with C = 40030.173592 km.
float orbitDistance(int orbit, float ds);

// The layers of one structure block in the ten-column layout, read from
// the open formatted unit: the column-header line is passed over, then
// s.mmax - 1 layer lines "(1x,/(6f10.4))" (d, a, qa/qk, b, qb=qmu, rho) and
// the half-space line "(10x,5f10.4)" (a, qa/qk, b, qb=qmu, rho); the
// half-space thickness becomes 0.  Fortran F10.4 input: a point in the
// field is taken as written, without one the last four digits are
// decimals, blanks count for nothing and a blank field is 0.  s.mmax must
// lie in 2..kModalLayers (nothing is read otherwise, result 1).  Returns 0,
// or the failed read's status (negative at the end of the file).
int readTenColumnLayers(int unit, structure_pass::LayeredStructure &s);

} // namespace attenuation
