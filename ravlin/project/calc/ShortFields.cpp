// Short number fields and the angular-frequency grid.
#include <ravlin/CalcInput.h>

#include <cstdio>
#include <cstring>

float AMPe = 0.0f;
float AMPn = 0.0f;

namespace {

// The printed text without its leading "0"; only "0.ddd" texts fit.
bool shortField(float value, const char *format, std::string &out)
{
    out.clear();
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    if (text[0] != '0' || text[1] != '.')
        return false;
    out = text + 1;
    return true;
}

} // namespace

bool FormatF7(float value, std::string &out)
{
    return shortField(value, "%7.5f", out);
}

bool FormatF6(float value, std::string &out)
{
    return shortField(value, "%6.4f", out);
}

AttGrid ComputeAttGrid(float tmin, float tmax, long kmax)
{
    AttGrid g;
    g.wmax = TWO_PI_F / tmin;
    g.dw = (TWO_PI_F / tmin - TWO_PI_F / tmax) / static_cast<float>(kmax - 1);
    g.w1 = g.wmax + g.dw / 2.0f;
    g.w2 = TWO_PI_F / tmax - g.dw / 2.0f;
    return g;
}

void RecordBand(float tmin, float tmax, long points, float dw, float &wmax, float &wmin)
{
    if (points < 1) {
        wmax = 0.0f;
        wmin = 0.0f;
        return;
    }
    wmax = TWO_PI_F / tmin + dw / 2.0f;
    wmin = TWO_PI_F / tmax - dw / 2.0f;
}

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
    std::fprintf(f, "%s\n%s\n", lines[1].c_str(), lines[2].c_str());
    std::fprintf(f, "%s\n", gridLine.c_str());
    std::fprintf(f, "%s\n%s\n%s\n", lines[4].c_str(), lines[5].c_str(), bandLine.c_str());
    std::fprintf(f, "%s\n%s\n%s\n\n", lines[7].c_str(), lines[8].c_str(), bandLine.c_str());
}
