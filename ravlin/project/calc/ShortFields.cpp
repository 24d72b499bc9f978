// The grid lines of the computation inputs.
#include <ravlin/CalcInput.h>

#include <cstdio>
#include <cstring>

// Formats the grid and band lines and writes the head that carries them. FormatGridLines has to
// succeed first, and its two strings then go to WriteInputHead together with the attenuation line
// array. The two floats are separate shared state that the functions below leave alone.
float AMPe = 0.0f;
float AMPn = 0.0f;

void ShortFieldMessage(float value, const char *fileName, char *message)
{
    std::snprintf(message, CALC_MESSAGE_SIZE, "Error: angular frequency %f cannot be written to %s",
                 static_cast<double>(value), fileName);
}

int FormatGridLines(int kstr, long kmax, float tmin, float tmax, const char *fileName,
                    std::string &gridLine, std::string &bandLine, char *message)
{
    const AttGrid g = ComputeAttGrid(tmin, tmax, kmax);
    std::string wmax, dw, w1, w2;
    const float values[] = {g.wmax, g.dw, g.w1, g.w2};
    const bool fits[] = {FormatF7(g.wmax, wmax), FormatF7(g.dw, dw), FormatF6(g.w1, w1),
                         FormatF6(g.w2, w2)};
    // The order of values matches that of fits, so the message shows the first frequency that
    // failed. gridLine and bandLine are still unchanged at that point.
    for (int i = 0; i < 4; ++i) {
        if (!fits[i]) {
            ShortFieldMessage(values[i], fileName, message);
            return 5;
        }
    }
    char line[160];
    std::snprintf(line, sizeof line,
                  "kstr=%2d  kmax=%3ld  wmax=%s  dw  =%s  maxLmodes= 1  maxRmodes= 1", kstr, kmax,
                  wmax.c_str(), dw.c_str());
    gridLine = line;
    bandLine = " " + w1 + " " + w2;
    return 0;
}

void WriteInputHead(std::FILE *f, const std::vector<std::string> &lines, const std::string &gridLine,
                    const std::string &bandLine)
{
    // Entries 3 and 6 are passed over because they hold the attenuation input's own grid and band
    // lines. That grid line is made with kstr 1, while this file may need another count. The array
    // must reach at least entry 8.
    std::fprintf(f, "%s\n%s\n", lines[1].c_str(), lines[2].c_str());
    std::fprintf(f, "%s\n", gridLine.c_str());
    std::fprintf(f, "%s\n%s\n%s\n", lines[4].c_str(), lines[5].c_str(), bandLine.c_str());
    std::fprintf(f, "%s\n%s\n%s\n\n", lines[7].c_str(), lines[8].c_str(), bandLine.c_str());
}
