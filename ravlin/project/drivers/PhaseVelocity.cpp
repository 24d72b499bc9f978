// Phase-velocity correction of the mode-1 spectra files: the model phase
// velocity is replaced by the observed one of the station's table, or by 0
// at periods up to the chosen minimum.
#include <ravlin/RegularFiles.h>
#include <ravlin/WriteChecks.h>
#include <ravlin/util.h>
#include <ravlin/Drivers.h>

#include "DriverTestHooks.h"

#include <ravlin/numerics/spectrum.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

namespace {

// Largest number of pairs a table may hold (the spline's knot limit).
const int MAX_TABLE_PAIRS = 100;

struct ModLine {
    float re = 0.0f, im = 0.0f, c = 0.0f, w = 0.0f, period = 0.0f;
};


// Number of pairs the table yields ("%e%e" until the end or the first
// failure), counting at most limit + 1; -1 when it cannot be opened, and
// when it names no regular file (a FIFO, a device, a directory), with what
// it names in kind.
int countPairs(const std::string &path, int limit, std::string &kind)
{
    std::FILE *f = Open_Regular_File(path.c_str(), kind);
    if (!f)
        return -1;
    int count = 0;
    float a, b;
    while (count <= limit && std::fscanf(f, "%e%e\n", &a, &b) == 2)
        ++count;
    std::fclose(f);
    return count;
}

// The header and the data lines of a mode-1 file, read line by line: the
// data end at the first line that does not give five numbers.  false when
// the file cannot be opened.
bool readModFile(const char *name, float header[3], std::vector<ModLine> &lines)
{
    std::ifstream in(name);
    if (!in)
        return false;
    header[0] = header[1] = header[2] = 0.0f;
    lines.clear();
    std::string text;
    if (std::getline(in, text))
        std::sscanf(text.c_str(), "%e%e%e", &header[0], &header[1], &header[2]);
    while (std::getline(in, text)) {
        ModLine m;
        if (std::sscanf(text.c_str(), "%e%e%e%e%e", &m.re, &m.im, &m.c, &m.w, &m.period) != 5)
            break;
        lines.push_back(m);
    }
    return true;
}

} // namespace

void (*Phase_Velocity_Between_Reads)(const char *modName) = nullptr;

int Phase_Velocity_Correction(std::FILE *protocol, const StringList &entries, float minimumPeriod,
                              const std::string &phvelDir, char *message)
{
    std::fprintf(protocol, "*******************************************\n");
    std::fprintf(protocol, "phvcheck = %d phvmax = %8.3f\n", 0, static_cast<double>(minimumPeriod));

    for (int e = 0; e < entries.count(); ++e) {
        const std::string entry = entries.entry(e);
        const size_t blank = entry.find(' ');
        if (entry.size() < 3 || blank == std::string::npos)
            continue;
        const std::string key = entry.substr(blank + 1);
        const std::string modName = entry.substr(0, 3) + "mod1";
        const std::string table = phvelDir + "/" + StrToLowerCopy(key) + "." + StrToLowerCopy(entry.substr(0, 1));
        std::fprintf(protocol, "%s\n", entry.c_str());
        std::fprintf(protocol, "%s  rl = %s ph = %s\n", entry.c_str(), modName.c_str(), table.c_str());

        // The observed table: count first, so that no more pairs are read
        // than the spline takes.
        std::vector<float> periods, velocities;
        bool haveTable = false;
        std::string kind;
        const int count = countPairs(table, MAX_TABLE_PAIRS, kind);
        if (!kind.empty()) {
            // Missing, the table is passed over; a FIFO or a device in its
            // place is refused rather than waited on or read without end.
            std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: Cannot open file \n'%s': %s", table.c_str(),
                          kind.c_str());
            std::fflush(protocol);
            return 35;
        }
        if (count > MAX_TABLE_PAIRS) {
            std::snprintf(message, DRIVER_MESSAGE_SIZE,
                          "Fatal Error: Phase velocity table '%s' holds more than %d pairs", table.c_str(),
                          MAX_TABLE_PAIRS);
            std::fflush(protocol);
            return 34;
        }
        if (count >= 0) {
            if (std::FILE *f = Open_Regular_File(table.c_str(), kind)) {
                haveTable = true;
                float a, b;
                for (int i = 0; i < count && std::fscanf(f, "%e%e\n", &a, &b) == 2; ++i) {
                    std::fprintf(protocol, "%e %e\n", static_cast<double>(a), static_cast<double>(b));
                    periods.push_back(a);
                    velocities.push_back(b);
                }
                std::fclose(f);
            }
        }

        // The mode-1 file: skipped when missing; read again and rewritten.
        float header[3];
        std::vector<ModLine> lines;
        if (!readModFile(modName.c_str(), header, lines))
            continue;
        if (Phase_Velocity_Between_Reads)
            Phase_Velocity_Between_Reads(modName.c_str());
        errno = 0;
        if (!readModFile(modName.c_str(), header, lines)) {
            std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: Cannot open file \n'%s': %s", modName.c_str(),
                          Open_Reason(errno).c_str());
            std::fflush(protocol);
            return 32;
        }
        std::remove(modName.c_str());
        std::FILE *out = std::fopen(modName.c_str(), "w");
        if (!out) {
            std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: Cannot open file \n'%s': %s", modName.c_str(),
                          Open_Reason(errno).c_str());
            std::fflush(protocol);
            return 33;
        }
        std::fprintf(out, "%13.6e  %13.6e  %13.6e\n", static_cast<double>(header[0]),
                     static_cast<double>(header[1]), static_cast<double>(header[2]));
        const int n = static_cast<int>(periods.size());
        for (const ModLine &m : lines) {
            const float period = 6.283185f / m.w;
            float corrected = m.c;
            if (minimumPeriod >= period) {
                corrected = 0.0f;
            } else if (haveTable) {
                float value = std::numeric_limits<float>::quiet_NaN();
                int ierr = 0;
                intpol1_(periods.data(), velocities.data(), n, m.w, value, ierr);
                if (ierr == 0 && !std::isnan(value))
                    corrected = value;
                else
                    std::fprintf(protocol, "T = %e s: no velocity from '%s', model velocity %e kept\n",
                                 static_cast<double>(period), table.c_str(), static_cast<double>(m.c));
            }
            std::fprintf(out, "%13.6e %13.6e %13.6e %13.6e %13.6e %13.6e\n", static_cast<double>(m.re),
                         static_cast<double>(m.im), static_cast<double>(corrected), static_cast<double>(m.c),
                         static_cast<double>(m.w), static_cast<double>(period));
        }
        std::string error;
        if (!Close_Written(out, modName, error)) {
            std::snprintf(message, DRIVER_MESSAGE_SIZE, "Fatal Error: %s", error.c_str());
            std::fflush(protocol);
            return 33;
        }
    }
    std::fflush(protocol);
    return 0;
}
