// Observed and calculated amplitude spectra of the chosen solution.
#include <ravlin/numerics/inversion.h>

#include "excitation.h"
#include "inversion_input.h"

#include <f2cio/f2cio.h>

#include <cmath>
#include <cstdio>

namespace {

using inversion::kMaxFrequencies;
using inversion::kMaxModes;
using inversion::kMaxStations;
using inversion::kNoEquation;
using inversion::kWaves;

constexpr float kPi2 = 6.283184f;
constexpr f2cio::integer kListUnit = 2;
constexpr f2cio::integer kObservedUnit = 11;
constexpr f2cio::integer kCalculatedUnit = 12;

// Kept in static storage and shared by the functions here: observedCalculated fills it, and
// writeSpectra looks up its rows.
inversion::EquationSystem equations;
// Calculated amplitude of each pair.
float calculated[inversion::kMaxPairs];

// Writes to the error listing, so unit 2 must be open when this is called.
void note(const char *text)
{
    f2cio::WriteFmt out(kListUnit, "(a)");
    out << f2cio::text(text);
    out.finish();
}

// One line "period amplitude" per frequency index with a pair of (wave,
// mode, station) into the two files of the wave and station.
void writeSpectra(const inversion::InversionInput &in, int wave, int j, int m)
{
    // Seven characters and the terminator, as in "l01_obs"; this relies on station numbers of at
    // most two digits.
    char obsName[8], calName[8];
    std::snprintf(obsName, sizeof obsName, "%c%02d_obs", wave == 1 ? 'l' : 'r', j);
    std::snprintf(calName, sizeof calName, "%c%02d_cal", wave == 1 ? 'l' : 'r', j);
    if (f2cio::open(kObservedUnit, obsName) != 0) {
        char text[64];
        std::snprintf(text, sizeof text, "Cannot write file %s", obsName);
        note(text);
        return;
    }
    if (f2cio::open(kCalculatedUnit, calName) != 0) {
        // The observed file is already open at this point and must be released before returning,
        // or its unit would stay in use.
        f2cio::close(kObservedUnit);
        char text[64];
        std::snprintf(text, sizeof text, "Cannot write file %s", calName);
        note(text);
        return;
    }
    for (int iw = 1; iw <= in.iwmax && iw <= kMaxFrequencies; ++iw) {
        const int row = equations.numeq(wave, iw, m, j);
        if (row == kNoEquation)
            continue;
        // A pair occupies two consecutive rows, so row 5 belongs to pair 3, the inverse of r = 2 *
        // p - 1 in observedCalculated.
        const int p = (row + 1) / 2;
        const float omega = in.wmax - in.dw * static_cast<float>(iw - 1);
        // The division relies on the reader having refused a grid whose lowest frequency is not
        // positive.
        const float period = kPi2 / omega;
        {
            f2cio::WriteList obs(kObservedUnit);
            obs << f2cio::real(period) << f2cio::real(std::abs(in.com_spe[wave - 1][m - 1][j - 1][iw - 1]));
        }
        {
            f2cio::WriteList cal(kCalculatedUnit);
            cal << f2cio::real(period) << f2cio::real(calculated[p - 1]);
        }
    }
    f2cio::close(kObservedUnit);
    f2cio::close(kCalculatedUnit);
}

} // namespace

// Loads the input, builds the equations for the given depth, evaluates the mechanism for each pair
// and then writes the spectra. Apart from depth, the pointed-to arguments are converted in place,
// so the caller gets back scaled and radian values and must not pass them in again as they are.
void inversion::observedCalculated(float *depth, float *m0, float *strike, float *dip, float *slip, float *angle,
                                   StationLines lines)
{
    using namespace inversion;
    InversionInput &in = inversionInput();
    char msg[f2cio::kMessageLength];

    ReadOptions ro;
    ro.grid = false;
    ro.stationOrbit = lines == StationLines::WithOrbit;
    // On success the loader leaves the error listing open on unit 2, so the exits further down
    // have to close it; on failure it is not open and must be opened here for the message.
    if (loadInversionInput(in, equations, ro, msg) != 0) {
        // The reader leaves no unit open and writes nothing: the reason goes
        // to the error listing alone.
        if (f2cio::open(kListUnit, "list.err") == 0) {
            note(f2cio::messageText(msg).c_str());
            f2cio::close(kListUnit);
        }
        return;
    }

    BuildOptions options;
    options.phases = false;
    options.startRule = false;
    options.checkErrors = false;
    options.normalise = false;
    options.stationOrbit = ro.stationOrbit;
    BuildError be;
    if (buildEquations(in, *depth, options, equations, be) != 0) {
        note(f2cio::messageText(be.msg).c_str());
        f2cio::close(kListUnit);
        return;
    }

    // The arguments become what the formulas use.
    *m0 *= 1e-13f;
    *slip = 180.0f - *slip;
    const float degree = kPi2 / 360.0f;
    *angle *= degree;
    *dip *= degree;
    *strike *= degree;
    *slip *= degree;

    const float sd = std::sin(*dip), cd = std::cos(*dip);
    const float sf = std::sin(*strike), cf = std::cos(*strike);
    const float sl = std::sin(*slip), cl = std::cos(*slip);
    // The fault normal n and slip direction u are perpendicular unit vectors, with the vertical
    // component first.
    const float n[3] = {cd, sf * sd, -cf * sd};
    const float u[3] = {sd * sl, cf * cl - cd * sf * sl, cd * cf * sl + sf * cl};
    // Five components of the symmetric tensor u n + n u. The sixth, vertical-vertical, is left out
    // because u and n are perpendicular, which makes the trace zero and fixes it as minus the sum
    // of the third and fifth.
    const float g[5] = {u[0] * n[1] + u[1] * n[0], u[0] * n[2] + u[2] * n[0], 2.0f * u[1] * n[1],
                        u[1] * n[2] + u[2] * n[1], 2.0f * u[2] * n[2]};
    // The angle divides the source between two parts: at 0 only the double couple in g
    // contributes, at 90 degrees practically only vect_ex.
    const float rsin = std::sin(*angle), rcos = std::cos(*angle);

    for (int p = 1; p <= equations.npairs(); ++p) {
        // Pair p has its real part in row 2p - 1 and its imaginary part in the next, so pair 3
        // uses rows 5 and 6.
        const int r = 2 * p - 1;
        float re = rsin * equations.vect_ex(r);
        float im = rsin * equations.vect_ex(r + 1);
        for (int c = 1; c <= kReducedColumns; ++c) {
            re += g[c - 1] * rcos * equations.amatr(r, c);
            im += g[c - 1] * rcos * equations.amatr(r + 1, c);
        }
        // The modulus removes the phase; parts of 3 and 4 give 5, which the converted moment then
        // scales.
        calculated[p - 1] = std::sqrt(re * re + im * im) * *m0;
    }

    for (int wave = 1; wave <= kWaves; ++wave)
        for (int j = 1; j <= kMaxStations; ++j)
            for (int m = 1; m <= kMaxModes; ++m) {
                // Looks for a first pair before calling writeSpectra, so that a combination
                // without equations does not open files.
                bool any = false;
                for (int iw = 1; iw <= kMaxFrequencies && !any; ++iw)
                    any = equations.numeq(wave, iw, m, j) != kNoEquation;
                if (any)
                    writeSpectra(in, wave, j, m);
            }
    f2cio::close(kListUnit);
}
