// The results routine: reads the map input record of the last inversion
// and writes the maps, palette and mechanism files of one inversion
// variant, the copy of its depth curve and the plot command lines.
#include "map_input.h"
#include "result_parts.h"

#include <algorithm>
#include <cstring>
#include <string>

using f2cio::ftnlen;
using f2cio::integer;
using f2cio::real;

namespace {

constexpr integer kMapInputUnit = 3;
constexpr integer kCurveUnit = 11;
constexpr integer kCurveCopyUnit = 12;
constexpr integer kMaxCurvePairs = 1000;
constexpr ftnlen kNameLength = 12;

// Shared by all calls and filled afresh by each one. The moments are scaled in place, so they must
// not be used again without a new read.
MapInputRecord rec;
// Parallel lists of node and column numbers, filled by the map routines and then read by the
// mechanism routines. The maps must therefore come first.
integer node[resultgraphics::kCandidates];
integer col[resultgraphics::kCandidates];

// Brings a name to exactly 12 characters, so a 10-character file name takes two blanks in the
// command line.
std::string field12(const char *name, ftnlen len = kNameLength)
{
    return f2cio::toFixedString(f2cio::fromFixed(name, len), kNameLength);
}

// Copies up to 1000 (depth, residual) pairs of a depth curve to "eps_dpt";
// a missing curve gives an empty copy.
void copyCurve(const char *curve)
{
    if (f2cio::open(kCurveCopyUnit, "eps_dpt", f2cio::Status::Replace) != 0)
        return;
    if (f2cio::open(kCurveUnit, curve, f2cio::Status::Old) == 0) {
        for (integer i = 0; i < kMaxCurvePairs; ++i) {
            real depth = 0.0f, residual = 0.0f;
            // A new statement for each pair reads one record at a time. End of file or an
            // unreadable value ends the copy, and the pairs already written stay.
            f2cio::ReadList in(kCurveUnit);
            in >> depth >> residual;
            if (in.finish() != 0)
                break;
            f2cio::WriteList(kCurveCopyUnit) << depth << residual;
        }
        f2cio::close(kCurveUnit);
    }
    f2cio::close(kCurveCopyUnit);
}

// Works in place: applied twice to the same array it would give a factor of 1e-14.
void scale(real *moments, integer count)
{
    for (integer i = 0; i < count; ++i)
        moments[i] *= 1e-7f;
}

} // namespace

namespace resultgraphics {

// Reads the record, checks that the variant has its data, then writes the maps, the mechanism
// files and the depth curve, setting each command line once its files have been handled. Any
// failure leaves through fail with err 1 and a message.
void resultGraphics(integer variant, real range, integer colour, integer &nbest, integer &err, char *msg,
                    ftnlen msg_len, char *const lines[4], const ftnlen line_len[4], integer PT_axes,
                    const BuildForm &form)
{
    // Blanked before anything can fail, so command lines not set later hold blanks and no
    // leftovers from an earlier call.
    for (int i = 0; i < 4; ++i)
        std::memset(lines[i], ' ', static_cast<std::size_t>(line_len[i]));
    auto setLine = [&](int i, const std::string &s) { f2cio::toFixed(s, lines[i], line_len[i]); };
    // Returns void, which lets the callers report and leave in one return statement.
    auto fail = [&](const char *text) {
        f2cio::setMessage(msg, text, msg_len);
        err = 1;
    };

    if (readMapInput(rec, kMapInputUnit, "map_gmt.inp") != 0)
        return fail("Cannot read map_gmt.inp");
    if (variant != 1 && variant != 2)
        variant = 0;
    // Tested before any output is opened, so a variant without data leaves existing map and
    // mechanism files alone.
    if (variant == 1 && rec.npsg == 0)
        return fail("There is no any P-wave polarity information in data");
    if (variant == 2 && rec.nph == 0)
        return fail("There is no any reference on the phase information in data");

    const integer nnode = MapInputRecord::kNodes;
    const integer nvar4 = kCandidates;
    char cpt[kNameLength], te[kNameLength], co[kNameLength];
    const char *noSolution = "No solution within the residual range";

    if (variant == 0) {
        // Only the moments of the chosen variant are scaled; the other arrays stay as read.
        scale(rec.am0, nnode * MapInputRecord::kSigns);
        real resmin = 0.0f;
        integer nmaps = 0;
        amplitudeMaps(rec.epsamp, rec.au1z, rec.au1x, rec.au1y, rec.au2z, rec.au2x, rec.au2y, rec.angmin,
                      rec.ang_min, range, colour, node, col, resmin, nnode, nvar4, cpt, te, co, nmaps, PT_axes,
                      kNameLength, kNameLength, kNameLength);
        if (nmaps == 0)
            return fail(noSolution);
        std::string s1 = "maps.com " + field12(cpt) + " ../RESULTS/MAPS.PS/am_map.ps " + field12(te);
        // The compression map is named only when amplitudeMaps produced two maps; with one map the
        // script gets a single map name.
        if (nmaps == 2)
            s1 += " " + field12(co);
        setLine(0, s1 + " &@");

        char equi[kNameLength];
        integer pt = PT_axes;
        integer nn = nnode;
        // Uses node, col and resmin as amplitudeMaps left them, so nothing may change the list
        // between the two calls.
        ball1_(rec.am0, rec.au1z, rec.au1x, rec.au1y, rec.au2z, rec.au2x, rec.au2y, &rec.angmin, &rec.ang_min,
               node, col, &resmin, &nn, equi, &pt, kNameLength);
        setLine(1, "mech.com " + field12(equi) + " ../RESULTS/MECHA.PS/equi_mech.ps &@");
        copyCurve("epsamdpt");
    } else {
        const bool phases = variant == 2;
        // Moments and residuals must come from the same inversion because both are addressed with
        // the same node and column.
        real *moments = phases ? rec.am0_ph : rec.am0_p;
        real *eps = phases ? rec.epsph : rec.epsp;
        scale(moments, nnode * MapInputRecord::kVariants);
        integer nsol = 0;
        variantMaps(variant, eps, rec.au1z, rec.au1x, rec.au1y, rec.au2z, rec.au2x, rec.au2y, rec.angmin, range,
                    colour, node, col, nsol, nnode, nvar4, cpt, te, co, kNameLength, kNameLength, kNameLength);
        if (nsol == 0)
            return fail(noSolution);
        setLine(0, "maps.com " + field12(cpt) + " ../RESULTS/MAPS.PS/" + (phases ? "am_ph_map.ps " : "am_po_map.ps ") +
                       field12(te) + " " + field12(co) + " &@");

        // nbest is a reference, so the caller sees the reduced number too.
        nbest = std::min(nbest, kMaxBestSolutions);
        const integer nsolu = std::min(nbest, nsol);
        // With 40 points on the larger map and 5 solutions wanted, the bound is 40 in one build
        // form and 5 in the other. The number kept is limited to nsolu either way, unless nsolu is
        // below 1.
        const integer bound = form.scanBound == ScanBound::SolutionLimit ? nsol : nsolu;
        char one[kNameLength], many[kNameLength];
        bestMechanisms(variant, moments, eps, rec.au1z, rec.au1x, rec.au1y, rec.au2z, rec.au2x, rec.au2y,
                       rec.angmin, node, col, nsolu, bound, nnode, nvar4, one, many, kNameLength, kNameLength);
        if (phases) {
            setLine(1, "mech.com " + field12(one) + " ../RESULTS/MECHA.PS/am_ph_1_sol.ps &@");
            setLine(2, "mech.com " + field12(many) + " ../RESULTS/MECHA.PS/am_ph_n_sol.ps &@");
            copyCurve("epsphdpt");
        } else {
            setLine(1, "mech.com " + field12(one) + " ../RESULTS/MECHA.PS/am_po_1_sol.ps & ");
            setLine(2, "fmech_pol.com pol_proj ../RESULTS/MECHA.PS/sol_1_pol.ps " + f2cio::fromFixed(one, kNameLength) +
                           " &@");
            setLine(3, "mech.com " + field12(many) + " ../RESULTS/MECHA.PS/am_po_n_sol.ps &@");
            copyCurve("epspdpt");
        }
    }
    // Reached on success alone; msg is left as the caller passed it.
    err = 0;
}

} // namespace resultgraphics
