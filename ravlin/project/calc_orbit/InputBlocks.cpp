// Blocks of the line array that the inversion and PALDIN inputs both copy.
#include <ravlin/CalcOrbit.h>
#include <ravlin/WriteChecks.h>

#include <cerrno>
#include <cstdio>

// Builds the line array of the attenuation input and writes blocks of the computation inputs from
// it. AssembleAttLines sets the order: head, structure, recorder count, four lines per recorder,
// four band headings, one band line per recorder and two closing lines. WriteRecorderHead,
// WriteBandBlock and WriteAttInput find their lines by index alone, so a change of that order has
// to be made in them too. The TORVIX routines add that program's source and search values, with
// the head written before the recorders and the mechanism steps after them.
void WriteRecorderHead(std::FILE *f, const std::vector<std::string> &lines, int countLine)
{
    std::fprintf(f, "\n      Recorder's location, number of modes, component's number\n");
    std::fprintf(f, "and number of corresponding structure, take-off angle and sign of P-wave\n");
    std::fprintf(f, "      (If nstr(i)=nstr(j)=...=nstr(k), then lines i,j,...,k should\n");
    std::fprintf(f, "follow each other and if Lmod(j)+Rmod(j) < Lmode(k)+Rmode(k), then j > k)\n");
    std::fprintf(f, "%s\n", lines[countLine].c_str());
}

void WriteBandBlock(std::FILE *f, const std::vector<std::string> &lines, int n, int firstBlock)
{
    std::fprintf(f, "\n   wmax and wmin for all Love and Rayleigh modes for each recorder\n");
    // The recorder blocks end here and the band headings start. The first two headings, a blank
    // line and the title, are passed over because the title has just been printed. With n = 2 the
    // band lines are firstBlock + 12 and firstBlock + 13.
    const int bandHead = firstBlock + 4 * n;
    std::fprintf(f, "%s\n%s\n", lines[bandHead + 2].c_str(), lines[bandHead + 3].c_str());
    for (int q = 0; q < n; ++q)
        std::fprintf(f, "%s\n", lines[bandHead + 4 + q].c_str());
}

namespace {

void appendTable(std::vector<std::string> &lines, const char *const *table, int from, int to)
{
    // Both ends are included, which is why a whole table is copied up to its line count minus 1.
    for (int i = from; i <= to; ++i)
        lines.emplace_back(table[i]);
}

} // namespace

std::string AttRecorderText(float distance, float azimuth, const int fields[4])
{
    char text[160];
    // The azimuth goes from degrees to radians, so 5000 and 90 give "  5000.0  1.5708". These two
    // fields fill 16 columns and the five integers 5 each, 41 in all. Other routines cut the text
    // at columns 16 and 39, so a distance above 999999.9 would shift their cuts. The closing 1 is
    // the structure number.
    std::snprintf(text, sizeof text, "%8.1f%8.4f %4d %4d %4d %4d %4d", static_cast<double>(distance),
                  static_cast<double>(azimuth * TWO_PI_F / 360.0f), fields[0], fields[1], fields[2], fields[3], 1);
    return text;
}

std::vector<std::string> AssembleAttLines(const std::string &grid, const std::string &band, bool blankEntry,
                                          const std::vector<std::string> &recorders,
                                          const std::vector<std::string> &bands)
{
    std::vector<std::string> out;
    appendTable(out, Att_String_List1, 0, 2);
    out.push_back(grid);
    appendTable(out, Att_String_List1, 4, 5);
    out.push_back(band);
    appendTable(out, Att_String_List1, 7, 8);
    // Both forms give the same text in the file, a band line and an empty line. The first uses two
    // entries and the second only one, so all later indexes differ by one. The firstBlock and
    // countLine that readers use must belong to the form chosen here.
    if (blankEntry) {
        out.push_back(band);
        out.emplace_back("");
    } else {
        out.push_back(band + "\n");
    }
    appendTable(out, Att_Prem_structure, 0, TemplateLineCount(Att_Prem_structure) - 1);
    appendTable(out, Att_String_List2, 0, 3);
    char text[160];
    std::snprintf(text, sizeof text, "%3d - krec - number of recorders            ",
                  static_cast<int>(recorders.size()));
    out.emplace_back(text);
    for (const std::string &recorder : recorders) {
        out.emplace_back(Att_String_List3[0]);
        // The recorder's line is the second of its four, the position WriteAttInput looks for.
        out.push_back(recorder);
        appendTable(out, Att_String_List3, 2, 3);
    }
    appendTable(out, Att_String_List4, 0, 3);
    // Readers expect one band line per recorder, in the same order as the recorders.
    out.insert(out.end(), bands.begin(), bands.end());
    appendTable(out, Att_String_List5, 0, 1);
    return out;
}

int WriteAttInput(const char *path, const std::vector<std::string> &lines, int count, int firstBlock, int n,
                  int p, const std::string &own, char *message)
{
    // The other recorders repeat the distance and azimuth of recorder p, the first 16 columns,
    // with zero mode fields and structure 1. Only recorder p thus has modes to compute, while the
    // recorder count in the file stays valid.
    const std::string other = own.substr(0, 16) + "    0    0    0    0    1";
    std::FILE *f = std::fopen(path, "w");
    if (!f) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error: RveCalcw: Cannot open file (r:22) %s: %s", path,
                      Open_Reason(errno).c_str());
        return 22;
    }
    for (int i = 0; i < count; ++i) {
        // The range test keeps the remainder test away from the head and the band lines. With n =
        // 2 and p = 1, line firstBlock + 1 becomes other and firstBlock + 5 becomes own; the
        // remaining lines are copied unchanged.
        const bool recorder = i >= firstBlock && i < firstBlock + 4 * n && (i - firstBlock) % 4 == 1;
        const std::string &line = !recorder ? lines[i] : (i == firstBlock + 4 * p + 1 ? own : other);
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
    }
    std::string error;
    if (!Close_Written(f, path, error)) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error: RveCalcw: %s", error.c_str());
        return 22;
    }
    return 0;
}

std::string TorvixSourceFile(const CalcFileInput &input)
{
    // Any name that starts with "3Smac" maps to "000@.mod", with the same '@' that PlanStructures
    // appends for stations. "ARU" gives "ARU.mod"; names shorter than five characters simply
    // compare unequal.
    return input.Source_Model.compare(0, 5, "3Smac") == 0 ? std::string("000@.mod") : input.Source_Model + ".mod";
}

void WriteTorvixHead(std::FILE *f, const CalcFileInput &input, const std::vector<std::string> &lines,
                     const std::string &grid, const std::string &band, const std::string &sourceFile,
                     const StructurePlan &plan)
{
    std::fprintf(f, "                 Input data for program TORVIX \n");
    WriteInputHead(f, lines, grid, band);
    std::fprintf(f, "%6.2f %6.2f  %d  - depth of the source\n", static_cast<double>(input.Initial_Depth),
                 static_cast<double>(input.Depth_Step), input.Amount_of_Depth_Step);
    std::fprintf(f, "\nSource region - %s\n", sourceFile.c_str());
    // The source block has to precede the station blocks, because it is structure 1 and the plan
    // numbers the others from 2.
    Write_structure(input.Models, sourceFile.c_str(), f);
    WriteStationStructures(f, input.Models, plan);
}

void WriteMechanismSteps(std::FILE *f, const CalcFileInput &input)
{
    // Each format starts with a line break, so an empty line stands before each of the four
    // groups, each of which holds start, step and number of steps.
    std::fprintf(f, "\n%f %f %d %s\n", static_cast<double>(input.Initial_Dip), static_cast<double>(input.Dip_Step),
                 input.Amount_of_Dip_Step, "  - dip0, ddip, ndip");
    std::fprintf(f, "\n%f %f %d %s\n", static_cast<double>(input.Initial_Strik),
                 static_cast<double>(input.Strik_Step), input.Amount_of_Strik_Step, "  - strik0, dstrik, nstrik");
    std::fprintf(f, "\n%f %f %d %s\n", static_cast<double>(input.Initial_Slip), static_cast<double>(input.Slip_Step),
                 input.Amount_of_Slip_Step, "  - slip0, dslip, nslip");
    std::fprintf(f, "\n%f %f %d %s\n", static_cast<double>(input.Initial_Angle),
                 static_cast<double>(input.Angle_Step), input.Amount_of_Angle_Step,
                 "  - angl_dc0, dangl_dc, nangl_dc");
}
