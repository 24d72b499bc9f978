// Best and n best distinct mechanisms of the multi-orbit build: the scan
// ends after a solution taken at list position nmax or later.
#include "result_parts.h"

using f2cio::ftnlen;
using f2cio::integer;
using f2cio::real;

void ball2_(real *am0, real *eps, real *au1z, real *au1x, real *au1y, real *au2z, real *au2x, real *au2y,
            real *angmin, integer *node, integer *col, integer *nsolu, integer *nmax, integer *nnode,
            integer *nvar4, char *name1, char *namen, ftnlen name1_len, ftnlen namen_len)
{
    resultgraphics::bestMechanisms(1, am0, eps, au1z, au1x, au1y, au2z, au2x, au2y, *angmin, node, col, *nsolu,
                                   *nmax, *nnode, *nvar4, name1, namen, name1_len, namen_len);
}

void ball3_(real *am0, real *eps, real *au1z, real *au1x, real *au1y, real *au2z, real *au2x, real *au2y,
            real *angmin, integer *node, integer *col, integer *nsolu, integer *nmax, integer *nnode,
            integer *nvar4, char *name1, char *namen, ftnlen name1_len, ftnlen namen_len)
{
    resultgraphics::bestMechanisms(2, am0, eps, au1z, au1x, au1y, au2z, au2x, au2y, *angmin, node, col, *nsolu,
                                   *nmax, *nnode, *nvar4, name1, namen, name1_len, namen_len);
}
