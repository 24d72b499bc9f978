// The line array of the attenuation input and the file "qjwq.inp" written
// from it for one station and orbit at a time.
#include <ravlin/WriteChecks.h>
#include <ravlin/CalcOrbit.h>

#include <cstdio>
#include <cstring>

namespace {

const char *const ATT_FILE = "qjwq.inp";

void appendTable(std::vector<std::string> &lines, const char *const *table, int from, int to)
{
    for (int i = from; i <= to; ++i)
        lines.emplace_back(table[i]);
}

// Lmod, Lcmp, Rmod, Rcmp of a pair.
void modeFields(const AttPair &pair, int fields[4])
{
    fields[0] = fields[1] = fields[2] = fields[3] = 0;
    for (const AttRecord &r : pair.Records) {
        const int at = r.Wave == 'l' ? 0 : 2;
        fields[at] = 1;
        fields[at + 1] = r.Component;
    }
}

// The band line of a pair, or 5 with the message of a value that does not
// fit.
int bandLine(const AttPair &pair, float dw, std::string &line, char *message)
{
    float band[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // Love max, min, Rayleigh max, min
    for (const AttRecord &r : pair.Records) {
        const int at = r.Wave == 'l' ? 0 : 2;
        RecordBand(r.Minimum_Period, r.Maximum_Period, r.Points, dw, band[at], band[at + 1]);
    }
    std::string text[4];
    for (int i = 0; i < 4; ++i) {
        if (!FormatF6(band[i], text[i])) {
            ShortFieldMessage(band[i], ATT_FILE, message);
            return 5;
        }
    }
    line = " " + text[0] + " " + text[1] + "                         " + text[2] + " " + text[3];
    return 0;
}

// Number of pairs of a line array, or -1 when it has no valid length.
int pairCount(const std::vector<std::string> &lines)
{
    const int extra = static_cast<int>(lines.size()) - AttLineCount(0);
    return extra >= 0 && extra % 5 == 0 ? extra / 5 : -1;
}

} // namespace

int Build_Att_Lines(long kmax, float tmin, float tmax, const std::vector<AttPair> &pairs,
                    std::vector<std::string> &lines, char *message)
{
    std::string grid, band;
    int rc = FormatGridLines(1, kmax, tmin, tmax, ATT_FILE, grid, band, message);
    if (rc != 0)
        return rc;
    const float dw = ComputeAttGrid(tmin, tmax, kmax).dw;

    std::vector<std::string> bands;
    for (const AttPair &pair : pairs) {
        std::string line;
        rc = bandLine(pair, dw, line, message);
        if (rc != 0)
            return rc;
        bands.push_back(line);
    }

    std::vector<std::string> out;
    appendTable(out, Att_String_List1, 0, 2);
    out.push_back(grid);
    appendTable(out, Att_String_List1, 4, 5);
    out.push_back(band);
    appendTable(out, Att_String_List1, 7, 8);
    out.push_back(band);
    out.emplace_back("");
    appendTable(out, Att_Prem_structure, 0, TemplateLineCount(Att_Prem_structure) - 1);
    appendTable(out, Att_String_List2, 0, 3);
    char text[160];
    std::snprintf(text, sizeof text, "%3d - krec - number of recorders            ",
                  static_cast<int>(pairs.size()));
    out.emplace_back(text);
    for (const AttPair &pair : pairs) {
        int f[4];
        modeFields(pair, f);
        const float distance = pair.Records.empty() ? 0.0f : pair.Records.back().Distance;
        const float azimuth = pair.Records.empty() ? 0.0f : pair.Records.back().Azimuth;
        std::snprintf(text, sizeof text, "%8.1f%8.4f %4d %4d %4d %4d %4d @%s",
                      static_cast<double>(distance),
                      static_cast<double>(azimuth * TWO_PI_F / 360.0f), f[0], f[1], f[2], f[3],
                      1, pair.Orbit.c_str());
        out.emplace_back(Att_String_List3[0]);
        out.emplace_back(text);
        appendTable(out, Att_String_List3, 2, 3);
    }
    appendTable(out, Att_String_List4, 0, 3);
    out.insert(out.end(), bands.begin(), bands.end());
    appendTable(out, Att_String_List5, 0, 1);
    lines = std::move(out);
    return 0;
}

int Write_Qjwq(const char *path, const std::vector<std::string> &lines, int p, char *message)
{
    const int n = pairCount(lines);
    if (n < 0 || p < 0 || p >= n) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error: RveCalcw: no recorder %d for %s", p + 1, path);
        return 22;
    }
    // Pair p's recorder line without its orbit mark, and its distance and
    // azimuth alone for the other recorders.
    std::string own = lines[AttRecorderLine(p)];
    const size_t mark = own.find(" @");
    if (mark != std::string::npos)
        own.erase(mark);
    const std::string other = own.substr(0, 16) + "    0    0    0    0    1";

    std::FILE *f = std::fopen(path, "w");
    if (!f) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error: RveCalcw: Cannot open file (r:22) %s", path);
        return 22;
    }
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string *line = &lines[i];
        if (i >= ATT_FIRST_RECORDER_BLOCK && i < ATT_FIRST_RECORDER_BLOCK + 4 * n &&
            (i - ATT_FIRST_RECORDER_BLOCK) % 4 == 1)
            line = (i == AttRecorderLine(p)) ? &own : &other;
        std::fputs(line->c_str(), f);
        std::fputc('\n', f);
    }
    std::string error;
    if (!Close_Written(f, path, error)) {
        std::snprintf(message, CALC_MESSAGE_SIZE, "Fatal Error: RveCalcw: %s", error.c_str());
        return 22;
    }
    return 0;
}
