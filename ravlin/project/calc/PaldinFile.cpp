// The input "paldin.inp" of the outside program PALDIN, the part that does
// not depend on the build's recorder lines.
#include <ravlin/CalcInput.h>
#include <ravlin/WriteChecks.h>

#include <cstdio>

namespace {

// Writes the PALDIN input in one pass: title, shared head, source depth, source structure, station
// structures, the caller's recorder block and this fixed tail. The caller prepares the lines and
// the structure plan, and its callback writes to the file while it is open. The result is 0 only
// after the file has been closed without an error.
const char *const PALDIN_TAIL[] = {
    "  0. 285.   20      -   lmax1,lmax2,nlmax",
    "  0. 135.   10      -   lmin1,lmin2,nlmin",
    "  0. 160.    9     -   fiaxis1,fiaxis2,nfiaxis",
    "  0. 340.   18     -   fivel1,fivel2,nfivel",
    "  0.  3.6   10       -   vel1,vel2,nvel",
    " 10. 100.   10      -   time1,time2,ntime",
    ".965926 -.224144 -.129409  .258819  .836517  .482962  un(i),du(i)",
    "0.43e28  0     -  m0, im0 - if im0=1 then m0 will be recalculated",
};

} // namespace

int WritePaldinFile(const CalcFileInput &input, const std::string &path, const std::vector<std::string> &lines,
                    const std::string &gridLine, const std::string &bandLine, const StructurePlan &plan,
                    const std::function<void(std::FILE *)> &writeRecorders, char *message)
{
    // The source structure is looked up under this fixed name, whatever input.Source_Model holds.
    const std::string sourceFile = "model.000";
    // Opening with "w" empties an existing file, so the models are checked first. The check also
    // covers each structure written below, where a missing model would leave its block out.
    const int rc = CheckStructureModels(input.Models, "Prepare_Paldin", sourceFile, plan, message);
    if (rc != 0)
        return rc;

    std::FILE *f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error:(Prepare_Paldin) Cannot open file  %s", path.c_str());
        return 5;
    }
    std::fprintf(f, "\t                        Input data for program PALDIN\n");
    WriteInputHead(f, lines, gridLine, bandLine);
    std::fprintf(f, "z0 =%6.2f - depth of the source\n", static_cast<double>(input.Event_Depth));

    std::fprintf(f, "\nSource region - 000.MOD\n");
    Write_structure(input.Models, sourceFile.c_str(), f);
    WriteStationStructures(f, input.Models, plan);

    writeRecorders(f);
    for (const char *line : PALDIN_TAIL)
        std::fprintf(f, "%s\n", line);

    std::string error;
    // Output is buffered, so a full disk may show only now; success cannot be reported before the
    // close.
    if (!Close_Written(f, path, error)) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error:(Prepare_Paldin) %s", error.c_str());
        return 5;
    }
    return 0;
}
