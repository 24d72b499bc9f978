// The input "paldin.inp" of the outside program PALDIN.
#include <ravlin/CalcOrbit.h>
#include <ravlin/ProjectState.h>

#include <cstdio>

namespace {

// Turns the attenuation line array and the project values into the PALDIN input. The recorder
// count comes from the array's length, the plan supplies the structure count for the grid line,
// and WritePaldinFile does the writing and calls back for the recorder block. The overload for the
// project state only collects the values and passes them on.
const char *const ROUTINE = "Prepare_Paldin";

} // namespace

int Prepare_Paldin(const CalcFileInput &input, const std::vector<std::string> &lines,
                   char *message)
{
    const std::string path =
        input.Directory.empty() ? std::string("paldin.inp") : input.Directory + "/paldin.inp";
    const int extra = static_cast<int>(lines.size()) - AttLineCount(0);
    // A recorder adds five lines, four in its block and one band line. Ten extra lines mean two
    // recorders, twelve are refused, and none is accepted as zero recorders.
    if (extra < 0 || extra % 5 != 0) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error:(%s) %d input lines hold no whole recorders", ROUTINE,
                     static_cast<int>(lines.size()));
        return 5;
    }
    const int n = extra / 5;

    const StructurePlan plan = PlanStructures(input.Model_Station);
    std::string grid, band;
    int rc = FormatGridLines(plan.Kstr, input.Kmax, input.Tmin, input.Tmax, "paldin.inp", grid,
                             band, message);
    if (rc != 0)
        return rc;
    // The lambda holds references to locals, which is sound because WritePaldinFile calls it
    // before returning.
    return WritePaldinFile(input, path, lines, grid, band, plan, [&](std::FILE *f) {
        WriteRecorderHead(f, lines);
        std::fprintf(f, "   dist      fi   Lmod Lcmp Rmod Rcmp nstr take-off P-sgn\n");
        for (int q = 0; q < n; ++q) {
            std::string cut = lines[AttRecorderLine(q)].substr(0, 39);
            cut.resize(39, ' ');
            // Numbers are taken by position, so recorder q must match entry q of the station list.
            // Recorders past the end of that list get 1, the source structure.
            const int nstr = q < static_cast<int>(plan.Numbers.size()) ? plan.Numbers[q] : 1;
            std::fprintf(f, "%s%2d %8.4f   %4.1f\n", cut.c_str(), nstr, 0.0, 0.0);
        }
        WriteBandBlock(f, lines, n);
    }, message);
}

int Prepare_Paldin(RavlinProjectState &state, const std::vector<std::string> &lines,
                   char *message)
{
    return Prepare_Paldin(CalcFileInputFrom(state), lines, message);
}
