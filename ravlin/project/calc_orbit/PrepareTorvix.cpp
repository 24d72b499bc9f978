// The inversion input "torvix.inp".
#include <ravlin/WriteChecks.h>
#include <ravlin/CalcOrbit.h>
#include <ravlin/ProjectState.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Writes the TORVIX input for a list of model-station pairs, one recorder per pair. Prepare_Torvix
// checks the line count, formats the grid, and has Torvix_Structures check the models and find
// each pair's structure number, all before it opens the file. It then writes head, recorders,
// bands and mechanism steps in that order. Lines and pairs are matched by position, so both must
// list the recorders in the same order.
const char *const ROUTINE = "Prepare_Torvix";

// The path of a file in the input's directory.
std::string filePath(const CalcFileInput &input, const char *name)
{
    return input.Directory.empty() ? std::string(name) : input.Directory + "/" + name;
}

// Station of a pair text "MODEL STA:orbit".
std::string pairStation(const std::string &pair)
{
    // "ARU  KIV:1" gives "KIV". Without a blank the whole text is searched, and without a colon
    // the rest of the text is the station.
    const size_t blank = pair.find(' ');
    std::string key = blank == std::string::npos ? pair : pair.substr(blank + 1);
    while (!key.empty() && key.front() == ' ')
        key.erase(0, 1);
    return key.substr(0, key.find(':'));
}

std::string pairModel(const std::string &pair)
{
    return pair.substr(0, pair.find(' '));
}

} // namespace

int Torvix_Structures(const CalcFileInput &input, const std::vector<std::string> &pairs, std::vector<int> &nstr,
                      char *message)
{
    nstr.clear();
    const StructurePlan plan = PlanStructures(input.Model_Station);
    // The models are checked before the pairs, so a model missing from the set is reported ahead
    // of a station missing from the list.
    const int rc = CheckStructureModels(input.Models, ROUTINE, TorvixSourceFile(input), plan, message);
    if (rc != 0)
        return rc;
    for (const std::string &pair : pairs) {
        // The lookup goes by station name, so the pairs may come in another order than the station
        // list. After a failure nstr may hold the numbers of the earlier pairs.
        const int number = StructureOfStation(plan, pairStation(pair));
        if (number == 0) {
            std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error:(%s) Model '%s' of station '%s' is not in MODELS",
                         ROUTINE, pairModel(pair).c_str(), pairStation(pair).c_str());
            std::fprintf(stderr, "%s\n", message);
            return 5;
        }
        nstr.push_back(number);
    }
    return 0;
}

int Prepare_Torvix(const CalcFileInput &input, const std::vector<std::string> &lines,
                   const std::vector<std::string> &pairs, char *message, std::string *fileFailure)
{
    // Clearing it first lets the caller tell a failure to open or write the file, which fills it,
    // from an error in the input, which leaves it empty.
    if (fileFailure)
        fileFailure->clear();
    std::fprintf(stderr, "RavlinCmdWindow::Prepare_Torvix\n");
    const std::string path = filePath(input, "torvix.inp");
    const int n = static_cast<int>(pairs.size());
    // The array must fit the pairs exactly, since the loops below index both with the same q.
    if (static_cast<int>(lines.size()) != AttLineCount(n)) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error:(%s) %d input lines do not hold %d recorders", ROUTINE,
                     static_cast<int>(lines.size()), n);
        return 5;
    }

    // Torvix_Structures makes its own plan from the same list; PlanStructures depends on nothing
    // else, so the numbers there agree with the blocks written from this plan.
    const StructurePlan plan = PlanStructures(input.Model_Station);
    std::string grid, band;
    int rc = FormatGridLines(plan.Kstr, input.Kmax, input.Tmin, input.Tmax, "torvix.inp", grid,
                             band, message);
    if (rc != 0)
        return rc;

    const std::string sourceFile = TorvixSourceFile(input);
    std::fprintf(stderr, "Source Model '%s' Model File Name '%s'\n", input.Source_Model.c_str(),
                 sourceFile.c_str());
    std::vector<int> nstr;
    rc = Torvix_Structures(input, pairs, nstr, message);
    if (rc != 0)
        return rc;

    std::FILE *f = std::fopen(path.c_str(), "w");
    if (!f) {
        // The error number is saved at once, because later library calls may change it before
        // Open_Failure needs it.
        const int why = errno;
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error:(Prepare_Torvix) Cannot open file  %s: %s", path.c_str(),
                      Open_Reason(why).c_str());
        if (fileFailure)
            *fileFailure = Open_Failure(path, why);
        return 5;
    }
    WriteTorvixHead(f, input, lines, grid, band, sourceFile, plan);

    WriteRecorderHead(f, lines);
    std::fprintf(f, "   dist      fi   Lmod Lcmp Rmod Rcmp nstr  norbit   P-sgn\n");
    for (int q = 0; q < n; ++q) {
        const std::string &rec = lines[AttRecorderLine(q)];
        // A recorder line ending in " @1" gives the orbit "1"; a line without the mark leaves the
        // field empty.
        const size_t mark = rec.find('@');
        const std::string orbit = mark == std::string::npos ? std::string() : rec.substr(mark + 1);
        // The first 39 columns hold distance, azimuth, the four mode fields and the blank start of
        // the structure field. The two-digit number printed next fills columns 40 and 41,
        // replacing the 1 that AttRecorderText put there, and the cut also drops the orbit mark.
        // Shorter lines are padded so that the columns still meet.
        std::string cut = rec.substr(0, 39);
        cut.resize(39, ' ');
        std::fprintf(f, "%s%2d    %s       %4.1f\n", cut.c_str(), nstr[q], orbit.c_str(), 0.0);
    }

    WriteBandBlock(f, lines, n);

    WriteMechanismSteps(f, input);

    std::string error;
    // A write error may surface only at the close, so this result decides between 5 and 0.
    if (!Close_Written(f, path, error)) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error:(Prepare_Torvix) %s", error.c_str());
        if (fileFailure)
            *fileFailure = error;
        return 5;
    }
    return 0;
}

int Prepare_Torvix(RavlinProjectState &state, const std::vector<std::string> &lines,
                   const std::vector<std::string> &pairs, char *message, std::string *fileFailure)
{
    // The temporary input lives until the call returns, which is long enough because it is used
    // only during the call.
    return Prepare_Torvix(CalcFileInputFrom(state), lines, pairs, message, fileFailure);
}
