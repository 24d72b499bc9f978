// Sorted solution lists: every (node, column) whose residual lies within a
// limit, in ascending order of residual.
#include "result_parts.h"

using f2cio::integer;
using f2cio::real;

namespace {

// Stable insertion: a solution goes before the first listed one whose
// residual is strictly greater, so equal residuals keep the visiting order
// (node by node, columns within a node).
void sortColumns(integer ncol, const real *eps, integer *node, integer *col, integer nnode, real limit,
                 integer &m, integer ld)
{
    auto value = [&](integer j, integer c) { return eps[(c - 1) * ld + j - 1]; };
    m = 0;
    for (integer j = 1; j <= nnode; ++j) {
        for (integer c = 1; c <= ncol; ++c) {
            const real r = value(j, c);
            if (!(r <= limit))
                continue;
            integer pos = 0;
            while (pos < m && !(value(node[pos], col[pos]) > r))
                ++pos;
            for (integer k = m; k > pos; --k) {
                node[k] = node[k - 1];
                col[k] = col[k - 1];
            }
            node[pos] = j;
            col[pos] = c;
            ++m;
        }
    }
}

} // namespace

void asort1_(real *eps, integer *node, integer *col, integer *nnode, real *limit, integer *m, integer *ld)
{
    sortColumns(4, eps, node, col, *nnode, *limit, *m, *ld);
}

void asort2_(real *eps, integer *node, integer *col, integer *nnode, real *limit, integer *m, integer *ld)
{
    sortColumns(2, eps, node, col, *nnode, *limit, *m, *ld);
}
