// The input "paldin.inp" of the outside program PALDIN from the single-orbit
// recorder lines: the main program's file with the bands widened by the
// fixed margin of the single-orbit inputs.  No command calls it.
#include <ravlin-single/spectra.h>

#include <ravlin/CalcOrbit.h>
#include <ravlin/ProjectState.h>

#include <cstdio>

int Prepare_Paldin(const CalcFileInput &input, const std::vector<std::string> &lines, int count, char *message)
{
    const std::string path = input.Directory.empty() ? std::string("paldin.inp") : input.Directory + "/paldin.inp";
    const int n = (count - 96) / 5;
    const SingleLayout layout(n);
    if (count != layout.Total() || static_cast<int>(lines.size()) < layout.Filled()) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error:(Prepare_Paldin) %d input lines hold no whole recorders",
                      count);
        return 5;
    }
    const StructurePlan plan = PlanStructures(input.Model_Station);
    std::string grid, band;
    int rc = Single_Grid_Lines(plan.Kstr, input.Kmax, input.Tmin, input.Tmax, "paldin.inp", grid, band, message);
    if (rc != 0)
        return rc;
    return WritePaldinFile(input, path, lines, grid, band, plan,
                           [&](std::FILE *f) { Write_Single_Recorders(f, lines, count, plan); }, message);
}

int Prepare_Paldin(RavlinProjectState &state, const std::vector<std::string> &lines, int count, char *message)
{
    return Prepare_Paldin(CalcFileInputFrom(state), lines, count, message);
}
