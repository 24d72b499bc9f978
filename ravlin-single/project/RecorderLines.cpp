// The pair walk, the recorder lines of the single-orbit attenuation input,
// the per-pair "qjwq.inp" and "torvix.inp".
#include <ravlin-single/spectra.h>

#include <ravlin/CalcOrbit.h>
#include <ravlin/Drivers.h>
#include <ravlin/ProjectState.h>
#include <ravlin/StringList.h>
#include <ravlin/WriteChecks.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Turns the model-station list into pairs with their records, builds one array of input lines from
// them in memory, and writes the inversion inputs out of that array. Plan_Single_Pairs comes
// first; wave, distance and azimuth of the records must then be filled in before
// Build_Single_Lines uses them. Write_Single_Qjwq and Prepare_Torvix take the finished array with
// its entry count and recover the number of pairs from that count through SingleLayout, which
// fixes where each pair's lines stand. Failures come back as a nonzero code with a text in
// message.
std::string stationOf(const std::string &name)
{
    return name.substr(0, name.find(':'));
}

// When FormatF6 refuses the value, message is already complete on return, so callers only have to
// pass the failure on.
bool fitF6(float value, std::string &text, const char *fileName, char *message)
{
    if (FormatF6(value, text))
        return true;
    ShortFieldMessage(value, fileName, message);
    return false;
}

} // namespace

int Single_Grid_Lines(int kstr, long kmax, float tmin, float tmax, const char *fileName, std::string &grid,
              std::string &band, char *message)
{
    // Build_Single_Lines repeats this call for the step of the record bands; both need the same
    // tmin, tmax and kmax, or the bands would no longer match the printed grid.
    const AttGrid g = ComputeAttGrid(tmin, tmax, kmax);
    std::string wmax, dw;
    if (!FormatF7(g.wmax, wmax)) {
        ShortFieldMessage(g.wmax, fileName, message);
        return 5;
    }
    if (!FormatF7(g.dw, dw)) {
        ShortFieldMessage(g.dw, fileName, message);
        return 5;
    }
    std::string w1, w2;
    // One point is passed because no record stands behind the head's band; with no points both
    // ends would take the empty form .0000.
    if (!Single_Band(tmin, tmax, 1, w1, w2, fileName, message))
        return 5;
    char line[160];
    std::snprintf(line, sizeof line, "kstr=%2d  kmax=%3ld  wmax=%s  dw  =%s  maxLmodes= 1  maxRmodes= 1", kstr,
                  kmax, wmax.c_str(), dw.c_str());
    grid = line;
    band = " " + w1 + " " + w2;
    return 0;
}

bool Single_Is_Love(const std::string &name)
{
    // tolower is defined only for unsigned char values and EOF, so a negative char has to be
    // converted first.
    return !name.empty() && std::tolower(static_cast<unsigned char>(name.back())) == 't';
}

SingleLayout::SingleLayout(int pairs) : Pairs(pairs)
{
    // Two pairs make 5 * 2 + 96 = 106 entries, which puts Count at 88, FirstBlock at 89, the
    // recorder lines at 90 and 94 and the band lines at 101 and 102. The 96 used to recover the
    // pairs from a count includes the length of the reference structure, so a template of another
    // length makes the count checks fail.
    Count = Prem + TemplateLineCount(Att_Prem_structure) + 4;
    FirstBlock = Count + 1;
}

int Plan_Single_Pairs(const StringList &modelStation, const StringList &description,
                      std::vector<SinglePair> &pairs, char *message)
{
    // Cleared ahead of the checks, so too many pairs return an empty list. A later refusal leaves
    // the pairs finished before it; use the list only when the code is 0.
    pairs.clear();
    const int count = modelStation.count();
    if (count > SINGLE_MAX_PAIRS) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE,
                      "Error: %d model-station pairs; the inversion takes at most %d stations", count,
                      SINGLE_MAX_PAIRS);
        return 2;
    }
    std::vector<DescriptionEntry> entries;
    if (int rc = Scan_Description_List(description, entries, message))
        return rc;
    for (int i = 0; i < count; ++i) {
        std::istringstream words(modelStation.entry(i));
        SinglePair pair;
        std::string model;
        words >> model >> pair.Station;
        // A one-word entry leaves Station empty and is refused here too, with '' in the message.
        if (pair.Station.empty() || model.empty() || model.find("??") != std::string::npos) {
            std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: Station '%s' has no structural model",
                          pair.Station.c_str());
            return 3;
        }
        pair.Own_Model = model == "3Smac";
        pair.Model = pair.Own_Model ? pair.Station + "@" : model;
        int love = 0, rayleigh = 0;
        for (size_t e = 0; e < entries.size(); ++e) {
            if (stationOf(entries[e].Name) != pair.Station)
                continue;
            // The waveform reader takes any other last letter for a
            // horizontal pair and would put the station's rotated north and
            // east records in this record's place.
            char wave = 'r';
            int component = 0;
            // Called for its refusal alone: wave and component are dropped, and r.Wave keeps its
            // default until the samples are read. The count below therefore goes by the name.
            if (!Record_Component(entries[e].Name, 0.0f, wave, component, message))
                return 4;
            SingleRecord r;
            r.Name = entries[e].Name;
            r.Minimum_Period = entries[e].Minimum_Period;
            r.Points = entries[e].Points;
            r.Maximum_Period = entries[e].Maximum_Period;
            r.Position = static_cast<int>(e);
            ++(Single_Is_Love(r.Name) ? love : rayleigh);
            pair.Records.push_back(r);
        }
        // After the first two tests one or two records are left, so the third can only mean two of
        // one wave. KIV:LHZ with KIV:LHR counts two Rayleigh records and is refused; KIV:LHZ with
        // KIV:LHT passes.
        const char *fault = nullptr;
        if (pair.Records.empty())
            fault = "has no record in the discretization list";
        else if (pair.Records.size() > 2)
            fault = "has more than two records";
        else if (love > 1 || rayleigh > 1)
            fault = "has two records of one wave (z and R give Rayleigh, T Love waves)";
        if (fault) {
            std::snprintf(message, DRIVER_MESSAGE_SIZE, "Error: Station '%s' %s", pair.Station.c_str(), fault);
            return 3;
        }
        pairs.push_back(pair);
    }
    return 0;
}

bool Single_Band(float tmin, float tmax, long points, std::string &wmax, std::string &wmin,
                 const char *fileName, char *message)
{
    float hi = 0.0f, lo = 0.0f;
    // For periods from 100 to 300 s the ends are 0.0628 + 0.0003 = 0.0631 and 0.0209 - 0.0003 =
    // 0.0206, written .0631 and .0206. A tmin of 6 s gives 1.0475, which has no place in the short
    // field and is refused.
    MarginBand(tmin, tmax, points, SINGLE_BAND_MARGIN, hi, lo);
    return fitF6(hi, wmax, fileName, message) && fitF6(lo, wmin, fileName, message);
}

int Build_Single_Lines(long kmax, float tmin, float tmax, const std::vector<SinglePair> &pairs,
                       std::vector<std::string> &lines, char *message)
{
    const char *const file = "qjwq.inp";
    std::string grid, band;
    int rc = Single_Grid_Lines(1, kmax, tmin, tmax, file, grid, band, message);
    if (rc != 0)
        return rc;
    // Each record's band inside the source window of the head's band line.
    const AttGrid g = ComputeAttGrid(tmin, tmax, kmax);
    const LineBand window = Band_Line(tmin, tmax, 1, g.dw, SINGLE_BAND_MARGIN);
    std::vector<std::string> bands;
    for (const SinglePair &pair : pairs) {
        // A wave without a record in the pair keeps .0000 in both its fields.
        std::string text[4] = {".0000", ".0000", ".0000", ".0000"}; // Love max, min, Rayleigh max, min
        for (const SingleRecord &r : pair.Records) {
            // Needs Wave as set from the samples: a Love record still at the default 'r' would
            // land in the Rayleigh fields.
            const int at = r.Wave == 'l' ? 0 : 2;
            const RecordBandLine written =
                Record_Band_Line(window, r.Minimum_Period, r.Maximum_Period, r.Points, g.dw, SINGLE_BAND_MARGIN);
            const bool topFits = !written.Top_Text.empty();
            // An empty text marks an end that does not fit; if both fail, the top one is reported.
            if (!topFits || written.Bottom_Text.empty()) {
                ShortFieldMessage(topFits ? written.Band.Bottom : written.Band.Top, file, message);
                return 5;
            }
            text[at] = written.Top_Text;
            text[at + 1] = written.Bottom_Text;
        }
        bands.push_back(" " + text[0] + " " + text[1] + "                         " + text[2] + " " + text[3]);
    }

    std::vector<std::string> recorders;
    for (const SinglePair &pair : pairs) {
        int f[4];
        AttModeFields(pair.Records, f);
        // The last record's distance and azimuth stand for the whole recorder. back() needs a
        // record, which Plan_Single_Pairs ensures by refusing pairs without one.
        const SingleRecord &last = pair.Records.back();
        recorders.push_back(AttRecorderText(last.Distance, last.Azimuth, f));
    }
    // Both vectors were filled in the order of pairs, so entry i of each belongs to pair i. The
    // caller's array is assigned only here and stays as it was after a failure above.
    lines = AssembleAttLines(grid, band, false, recorders, bands);
    lines.emplace_back(); // one entry more than filled, empty
    return 0;
}

int Write_Single_Qjwq(const char *path, const std::vector<std::string> &lines, int count, int cB, char *message)
{
    // The division drops a remainder, which the comparison with Total() catches: 106 gives 2 pairs
    // and a total of 106, while 108 also gives 2 and is refused.
    const int pairs = (count - 96) / 5;
    const SingleLayout layout(pairs);
    if (count != layout.Total() || static_cast<int>(lines.size()) < count || cB < 0 || cB >= pairs) {
        std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: RveCalcw: no recorder %d for %s", cB + 1, path);
        return 22;
    }
    return WriteAttInput(path, lines, layout.Filled(), layout.FirstBlock, pairs, cB, lines[layout.Recorder(cB)],
                         message);
}

void Write_Single_Recorders(std::FILE *f, const std::vector<std::string> &lines, int count, const StructurePlan &plan)
{
    // The count is not checked here. The caller must have compared it with Total() and the array
    // size, since Recorder(q) indexes lines directly.
    const int n = (count - 96) / 5;
    const SingleLayout layout(n);
    WriteRecorderHead(f, lines, layout.Count);
    std::fprintf(f, "   dist      fi   Lmod Lcmp Rmod Rcmp nstr take-off P-sgn\n");
    for (int q = 0; q < n; ++q) {
        // The line up to the Rcmp field and the blanks before the nstr digit.
        std::string cut = lines[layout.Recorder(q)].substr(0, 39);
        // Padding a shorter line keeps the structure number in columns 40 and 41.
        cut.resize(39, ' ');
        std::fprintf(f, "%s%2d %8.4f   %4.1f\n", cut.c_str(), q < static_cast<int>(plan.Numbers.size()) ? plan.Numbers[q] : 1, 0.0, 0.0);
    }

    WriteBandBlock(f, lines, n, layout.FirstBlock);
}

int Prepare_Torvix(const CalcFileInput &input, const std::vector<std::string> &lines, int count, char *message,
                   std::string *fileFailure)
{
    // Filled only when the file cannot be opened or written, so a caller can tell that from a
    // refusal of the input, which leaves it empty.
    if (fileFailure)
        fileFailure->clear();
    const std::string path = input.Directory.empty() ? std::string("torvix.inp") : input.Directory + "/torvix.inp";
    const int n = (count - 96) / 5;
    const SingleLayout layout(n);
    if (count != layout.Total() || static_cast<int>(lines.size()) < layout.Filled()) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error:(Prepare_Torvix) %d input lines hold no whole recorders",
                      count);
        return 5;
    }
    const StructurePlan plan = PlanStructures(input.Model_Station);
    std::string grid, band;
    int rc = Single_Grid_Lines(plan.Kstr, input.Kmax, input.Tmin, input.Tmax, "torvix.inp", grid, band, message);
    if (rc != 0)
        return rc;
    const std::string sourceFile = TorvixSourceFile(input);
    std::fprintf(stderr, "Source Model '%s' Model File Name '%s'\n", input.Source_Model.c_str(), sourceFile.c_str());
    rc = CheckStructureModels(input.Models, "Prepare_Torvix", sourceFile, plan, message);
    if (rc != 0)
        return rc;
    if (static_cast<int>(plan.Numbers.size()) < n) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error:(Prepare_Torvix) %d recorders, %d model-station pairs",
                      n, static_cast<int>(plan.Numbers.size()));
        return 5;
    }

    // The checks of the input stand before this call because mode "w" empties an existing file at
    // once.
    std::FILE *f = std::fopen(path.c_str(), "w");
    if (!f) {
        // Saved first, since the formatting calls that follow may change errno.
        const int why = errno;
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error:(Prepare_Torvix) Cannot open file  %s: %s", path.c_str(),
                      Open_Reason(why).c_str());
        if (fileFailure)
            *fileFailure = Open_Failure(path, why);
        return 5;
    }
    WriteTorvixHead(f, input, lines, grid, band, sourceFile, plan);
    Write_Single_Recorders(f, lines, count, plan);
    WriteMechanismSteps(f, input);
    std::string error;
    // Buffered output can still fail while it is being flushed, so success is reported only after
    // closing.
    if (!Close_Written(f, path, error)) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error:(Prepare_Torvix) %s", error.c_str());
        if (fileFailure)
            *fileFailure = error;
        return 5;
    }
    return 0;
}

int Prepare_Torvix(RavlinProjectState &state, const std::vector<std::string> &lines, int count, char *message,
                   std::string *fileFailure)
{
    return Prepare_Torvix(CalcFileInputFrom(state), lines, count, message, fileFailure);
}
