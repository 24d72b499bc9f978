// gmtgraph_: the results routine of the single-orbit program.  It differs
// from the main program's only in the scan for distinct solutions
// (variants 1 and 2), which ends at the number of solutions written: the
// requested number (at most 864) or the solution limit if that is smaller.
// The map writers and everything else are shared.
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
                                   resultgraphics::kSingleOrbitForm);
}
