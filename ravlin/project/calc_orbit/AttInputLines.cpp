// The line array of the attenuation input and the file "qjwq.inp" written
// from it for one station and orbit at a time.
#include <ravlin/WriteChecks.h>
#include <ravlin/CalcOrbit.h>

#include <cstdio>
#include <cstring>

namespace {

const char *const ATT_FILE = "qjwq.inp";

// The band line of a pair, each record's band inside the source window, or 5
// with the message of a value that does not fit.
int bandLine(const AttPair &pair, const LineBand &window, float dw, std::string &line, char *message)
{
    float band[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // Love max, min, Rayleigh max, min
    std::string text[4] = {".0000", ".0000", ".0000", ".0000"};
    for (const AttRecord &r : pair.Records) {
        const int at = r.Wave == 'l' ? 0 : 2;
        const RecordBandLine written =
            Record_Band_Line(window, r.Minimum_Period, r.Maximum_Period, r.Points, dw, 0.0f);
        band[at] = written.Band.Top;
        band[at + 1] = written.Band.Bottom;
        text[at] = written.Top_Text;
        text[at + 1] = written.Bottom_Text;
    }
    for (int i = 0; i < 4; ++i) {
        if (text[i].empty()) {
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
    // The source window as the head's band line writes it.
    const AttGrid g = ComputeAttGrid(tmin, tmax, kmax);
    const LineBand window = Band_Line(tmin, tmax, 1, g.dw, 0.0f);

    std::vector<std::string> bands;
    for (const AttPair &pair : pairs) {
        std::string line;
        rc = bandLine(pair, window, g.dw, line, message);
        if (rc != 0)
            return rc;
        bands.push_back(line);
    }

    std::vector<std::string> recorders;
    for (const AttPair &pair : pairs) {
        int f[4];
        AttModeFields(pair.Records, f);
        const float distance = pair.Records.empty() ? 0.0f : pair.Records.back().Distance;
        const float azimuth = pair.Records.empty() ? 0.0f : pair.Records.back().Azimuth;
        recorders.push_back(AttRecorderText(distance, azimuth, f) + " @" + pair.Orbit);
    }
    lines = AssembleAttLines(grid, band, true, recorders, bands);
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
    return WriteAttInput(path, lines, static_cast<int>(lines.size()), ATT_FIRST_RECORDER_BLOCK, n, p, own, message);
}
