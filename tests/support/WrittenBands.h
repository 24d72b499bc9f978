// The band lines of an attenuation input read back from their text as the
// attenuation program reads them, and the spectral ranges of the README's
// example to build them for.
//
// The program reads each band line as six-column fields (Love modes 1 to 3,
// then Rayleigh modes 1 to 3, each wmax then wmin, blanks read as 0); a
// recorder's band counts when one of its ends is above 1e-6 and must lie
// inside the source band of its wave and mode, which the head's two band
// lines give (Love, then Rayleigh).  Otherwise the program ends without a
// word and without a spectrum.
#pragma once

#include <ravlin/SpectralRange.h>
#include <ravlin/StringList.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace ravtest {

// Field k (from 0) of a band line: six columns, blank or missing as 0.
inline float sixColumnField(const std::string &line, int k)
{
    const size_t at = static_cast<size_t>(6 * k);
    if (at >= line.size())
        return 0.0f;
    const std::string field = line.substr(at, 6);
    return field.find_first_not_of(' ') == std::string::npos ? 0.0f : std::strtof(field.c_str(), nullptr);
}

struct WrittenBandCheck {
    int set = 0;        // recorder bands that count (mode 1, Love and Rayleigh)
    std::string fault;  // the first band outside its source band, or the layout not found
};

// Every recorder band of the lines of an attenuation input (the line array
// or the file's lines), found by the captions around them.
inline WrittenBandCheck checkWrittenBands(const std::vector<std::string> &lines)
{
    WrittenBandCheck c;
    int love = -1, rayleigh = -1, first = -1;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string &l = lines[i];
        if (l.find("all recorders for each Love mode") != std::string::npos)
            love = static_cast<int>(i + 1);
        else if (l.find("all recorders for each Rayleigh mode") != std::string::npos)
            rayleigh = static_cast<int>(i + 1);
        else if (l.find("wmax and wmin for all Love and Rayleigh modes for each recorder") != std::string::npos)
            first = static_cast<int>(i + 3);
    }
    if (love < 0 || rayleigh < 0 || first < 0 || first >= static_cast<int>(lines.size())) {
        c.fault = "no head band lines or recorder band block";
        return c;
    }
    const std::string *source[2] = {&lines[static_cast<size_t>(love)], &lines[static_cast<size_t>(rayleigh)]};
    for (size_t i = static_cast<size_t>(first); i < lines.size() && lines[i].rfind("if qk", 0) != 0; ++i) {
        for (int wave = 0; wave < 2; ++wave) {
            const float wmax = sixColumnField(lines[i], 6 * wave), wmin = sixColumnField(lines[i], 6 * wave + 1);
            if (!(wmax > 1e-6f || wmin > 1e-6f))
                continue;
            ++c.set;
            const float smax = sixColumnField(*source[wave], 0), smin = sixColumnField(*source[wave], 1);
            if (wmin < smin || wmax > smax) {
                c.fault = std::string(wave == 0 ? "Love" : "Rayleigh") + " band '" + lines[i] +
                          "' outside the source band '" + *source[wave] + "'";
                return c;
            }
        }
    }
    return c;
}

// The README's example: stations ST01 to ST08, 8192 samples of 1 s.
constexpr int kReadmeStations = 8;
constexpr long kReadmeFft = 8192;

// The whole-number spectral ranges typed for it: TMIN from 5 to 100 s in
// steps of tminStep, TMAX from TMIN + 1 up to 400 s in steps of tmaxStep,
// NW from 2 to 18; the extra ranges (TMIN, TMAX, NW) first.
struct TypedRange {
    int tmin, tmax, nw;
};
inline void forEachTypedRange(int tminStep, int tmaxStep, const std::vector<TypedRange> &extra,
                              const std::function<void(const TypedRange &)> &visit)
{
    for (const TypedRange &r : extra)
        visit(r);
    for (int tmin = 5; tmin <= 100; tmin += tminStep)
        for (int tmax = tmin + 1; tmax <= 400; tmax += tmaxStep)
            for (int nw = 2; nw <= 18; ++nw)
                visit({tmin, tmax, nw});
}

// Ranges whose written bands reached outside the source band: the top
// (40 to 100 s in 18 points, ...) and the bottom (25 to 73 s in 13).
inline std::vector<TypedRange> rangesAtARoundingEdge()
{
    return {{40, 100, 18}, {24, 250, 10}, {52, 300, 13}, {54, 300, 13}, {25, 73, 13}};
}

// The discretization of a range as typed, for the records of db, as the
// spectral dialog makes it ("Set list" with the common range, then "Get"):
// Fill_RecDescrList's result, 0 when the range is accepted.
inline int discretizeTypedRange(const TypedRange &typed, CDbeSeis *db, StringList &periods,
                                StringList &descriptions, SmallestStepCheck check, SpectralRange &range,
                                char *message)
{
    char tmin[16], tmax[16];
    std::snprintf(tmin, sizeof tmin, "%.2f", static_cast<double>(typed.tmin));
    std::snprintf(tmax, sizeof tmax, "%.2f", static_cast<double>(typed.tmax));
    Set_Period_List(periods, tmin, tmax);
    range = SpectralRange();
    range.Database = db;
    range.Period_List = &periods;
    range.Description_List = &descriptions;
    range.N2N_FFT = kReadmeFft;
    range.Common_Minimum_Period = static_cast<float>(typed.tmin);
    range.Common_Maximum_Period = static_cast<float>(typed.tmax);
    range.Number_Points_for_every_Record = typed.nw;
    return Fill_RecDescrList(range, check, message);
}

} // namespace ravtest
