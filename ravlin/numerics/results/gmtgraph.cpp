// gmtgraph_: the results routine of the main program (Ravlin).  The scan for
// distinct solutions ends at the solution limit, the larger point count of
// the two maps.
#include <ravlin/numerics/result_graphics.h>

using f2cio::ftnlen;
using f2cio::integer;
using f2cio::real;

void gmtgraph_(integer *variant, real *range, integer *colour, integer *nbest, integer *err, char *msg,
               char *s1, char *s2, char *s3, char *s4, integer *PT_axes, ftnlen msg_len, ftnlen s1_len,
               ftnlen s2_len, ftnlen s3_len, ftnlen s4_len)
{
    char *const lines[4] = {s1, s2, s3, s4};
    const ftnlen lens[4] = {s1_len, s2_len, s3_len, s4_len};
    resultgraphics::resultGraphics(*variant, *range, *colour, *nbest, *err, msg, msg_len, lines, lens, *PT_axes,
                                   resultgraphics::kMultiOrbitForm);
}
