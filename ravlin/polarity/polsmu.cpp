// Polarity smoothing: groups of nearby polarities on the focal sphere are
// replaced by one polarity with the sign of their sum.
#include <ravlin/polarity/polsmu.h>

#include <f2cio/f2cio.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using f2cio::integer;

// Thins first-motion polarities on the focal sphere: each polarity not yet covered gathers its
// neighbours, and the group is written as one polarity if its signs agree well enough. polsmu_
// opens the outputs, readPolarities fills the parallel arrays and writes the original projection
// as it goes, and the grouping loop then writes the thinned files. Groups start in file order, so
// reordering the input can change the result. Arrays and unit numbers are shared by the whole
// file, so calls must not overlap.
constexpr int kMaxPolarities = 500;
constexpr integer kUnitOriginal = 1;
constexpr integer kUnitPolari = 7;
constexpr integer kUnitProjectionOriginal = 8;
constexpr integer kUnitProjection = 9;
constexpr int kLineLength = 256;

// The same relative path that the polarity preparation writes, so both depend on the same current
// directory.
const char *const kOriginalFile = "../../POLAR/polarity.ori";
const char *const kPlotCommand = "fpol.com ../RESULTS/POLARITY.PS/polarity.ps pol_proj_ori pol_proj";

// Working storage.
float azimuth[kMaxPolarities];
float takeoff[kMaxPolarities];
float signValue[kMaxPolarities];
// Unit vector of each direction, computed once while reading so that the grouping needs only dot
// products.
float ux[kMaxPolarities];
float uy[kMaxPolarities];
float uz[kMaxPolarities];
// A covered polarity cannot start a group, but it is still counted in later groups whose cone it
// lies in.
bool covered[kMaxPolarities];
int count;

// The carriage return is included so that lines ending in CR LF parse like plain ones.
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; }

// The first three free-form numbers of a line ("1.5", ".5", "99.", "1e2",
// "1d2"); false when the line holds fewer.
bool parsePolarity(const char *line, float values[3])
{
    // Anything after the third number is ignored: "120 45 1 STA" gives 120, 45 and 1.
    const char *p = line;
    for (int k = 0; k < 3; ++k) {
        while (*p && isSeparator(*p))
            ++p;
        const char *start = p;
        while (*p && !isSeparator(*p))
            ++p;
        if (p == start)
            return false;
        std::string token(start, p);
        for (char &c : token)
            if (c == 'd' || c == 'D')
                c = 'e';
        // Keeps out words and forms that strtod would accept, such as "nan", "inf" or "0x10".
        if (token.find_first_not_of("0123456789+-.eE") != std::string::npos)
            return false;
        char *end = nullptr;
        double v = std::strtod(token.c_str(), &end);
        // The whole token must be used up: "1.5-2" stops at the minus and is refused. "1e999"
        // overflows to infinity and is refused too.
        if (end != token.c_str() + token.size() || !std::isfinite(v))
            return false;
        values[k] = static_cast<float>(v);
    }
    return true;
}

bool isBlank(const char *line)
{
    for (; *line; ++line)
        if (!isSeparator(*line))
            return false;
    return true;
}

// Reads one record into line (terminated, trailing blanks removed); false
// at the end of the file or on an error.  A last line without its newline
// ends the file but still counts as a record.
bool readRecord(char (&line)[kLineLength + 1], bool &atEnd)
{
    if (atEnd)
        return false;
    std::memset(line, ' ', kLineLength);
    line[kLineLength] = '\0';
    f2cio::ReadFmt rd(kUnitOriginal, "(a)");
    rd >> f2cio::chars(line, kLineLength);
    const integer status = rd.finish();
    int n = kLineLength;
    while (n > 0 && line[n - 1] == ' ')
        --n;
    line[n] = '\0';
    if (status > 0)
        return false;
    if (status < 0) {
        atEnd = true;
        return n > 0;
    }
    return true;
}

void writeText(integer unit, const char *text)
{
    f2cio::WriteFmt wr(unit, "(a)");
    wr << f2cio::text(text);
}

// The unit must already be open. Azimuth 120, take-off 45 and sign -1 give " 120.0", "  45.0" and
// "ipd0"; a sign of 0 is written as up.
void writeProjection(integer unit, float a, float t, float s)
{
    char line[96];
    std::snprintf(line, sizeof line, "980527  19  00  STA  %6.1f  %6.1f  ip%c0", a, t, s >= 0.0f ? 'u' : 'd');
    writeText(unit, line);
}

void readPolarities()
{
    // Reset first, so that a missing file means no polarities instead of those of the previous
    // call.
    count = 0;
    if (f2cio::open(kUnitOriginal, kOriginalFile, f2cio::Status::Old) != 0) {
        std::fprintf(stderr, "Warning: The file '%s' was not opened, no polarities.\n", kOriginalFile);
        return;
    }
    const float rad = 3.141593f / 180.0f;
    char line[kLineLength + 1];
    int lineNumber = 0;
    bool atEnd = false;
    while (readRecord(line, atEnd)) {
        // Blank and refused lines are counted as well, so the number in a warning matches the line
        // in the file.
        ++lineNumber;
        if (isBlank(line))
            continue;
        float v[3];
        if (!parsePolarity(line, v)) {
            std::fprintf(stderr, "Warning: '%s' line %d is not a polarity and is skipped: '%s'\n", kOriginalFile,
                         lineNumber, line);
            continue;
        }
        // Tested after parsing, so only a further valid polarity raises the warning, not trailing
        // blank or refused lines.
        if (count == kMaxPolarities) {
            std::fprintf(stderr, "Warning: '%s' holds more than %d polarities; the first %d are used.\n",
                         kOriginalFile, kMaxPolarities, kMaxPolarities);
            break;
        }
        const int i = count++;
        azimuth[i] = v[0];
        takeoff[i] = v[1];
        signValue[i] = v[2];
        writeProjection(kUnitProjectionOriginal, azimuth[i], takeoff[i], signValue[i]);
        // Take-off 0 gives (0, 0, 1), and take-off 90 with azimuth 0 gives (1, 0, 0), up to
        // rounding.
        const float t = takeoff[i] * rad;
        const float a = azimuth[i] * rad;
        ux[i] = std::sin(t) * std::cos(a);
        uy[i] = std::sin(t) * std::sin(a);
        uz[i] = std::cos(t);
        covered[i] = false;
    }
    f2cio::close(kUnitOriginal);
}

} // namespace

int polsmu_(float &angle)
{
    const float pi = 3.141593f;
    // Comparing cosines avoids an arc cosine for each pair. A half-angle of 10 degrees gives about
    // 0.985, and a wider cone gives a smaller limit.
    const float cosmin = std::cos(angle * pi / 180.0f);

    const struct {
        integer unit;
        const char *name;
    } outputs[] = {{kUnitPolari, "polari"}, {kUnitProjectionOriginal, "pol_proj_ori"}, {kUnitProjection, "pol_proj"}};
    // If one output fails, the units opened before it are closed again, so none stays attached for
    // the next call.
    for (int k = 0; k < 3; ++k)
        if (f2cio::open(outputs[k].unit, outputs[k].name, f2cio::Status::Replace) != 0) {
            std::fprintf(stderr, "Fatal Error: The file '%s' was not opened\n", outputs[k].name);
            for (int m = 0; m < k; ++m)
                f2cio::close(outputs[m].unit);
            return 1;
        }
    writeText(kUnitProjectionOriginal, "tOriginal first arrival polarities");
    writeText(kUnitProjection, "tSelected and rarefied first arrival polarities");

    readPolarities();
    writeText(kUnitProjectionOriginal, "000000");

    for (int i = 0; i < count; ++i) {
        if (covered[i])
            continue;
        // The starting polarity always belongs to its own group, also for a
        // cone so narrow that rounding would leave it out.
        covered[i] = true;
        int members = 1;
        float sum = signValue[i];
        for (int j = 0; j < count; ++j) {
            if (j == i)
                continue;
            const float c = ux[i] * ux[j] + uy[i] * uy[j] + uz[i] * uz[j];
            // The absolute value brings in the antipode: c = -0.99 passes a limit of 0.985 just as
            // 0.99 does.
            if (std::fabs(c) > cosmin) {
                covered[j] = true;
                ++members;
                sum += signValue[j];
            }
        }
        // Three up and one down give 2 / 2 = 1 and are kept; three up and two down give 1 / 2.24 =
        // 0.45 and are dropped. Members of a dropped group stay covered and start no group of
        // their own. A lone polarity is kept whatever its weight.
        const double r = sum / std::sqrt(static_cast<double>(members));
        if (std::fabs(r) >= 1.0 || members == 1) {
            const float sign = r >= 0.0 ? 1.0f : -1.0f;
            {
                f2cio::WriteList wr(kUnitPolari);
                // The group takes the position of its starting polarity, not a mean direction.
                wr << azimuth[i] << takeoff[i] << sign;
            }
            writeProjection(kUnitProjection, azimuth[i], takeoff[i], sign);
        }
    }
    writeText(kUnitProjection, "000000");
    // The outputs are closed before the plot script runs, because it reads the two projection
    // files by name.
    f2cio::close(kUnitPolari);
    f2cio::close(kUnitProjectionOriginal);
    f2cio::close(kUnitProjection);

    char command[80];
    f2cio::toFixed(kPlotCommand, command, sizeof command);
    f2cio::system_(command, sizeof command);
    return 0;
}
