// The grid-search inversion: input, equations depth by depth, search,
// result files.
#include <ravlin/numerics/inversion.h>

#include "excitation.h"
#include "gridsearch.h"
#include "inversion_input.h"

#include <f2cio/f2cio.h>

namespace {

// Both exits after a successful load close this unit.
constexpr f2cio::integer kListUnit = 2;

// The whole working storage of the routine.
inversion::EquationSystem equations;
// Static, so it still holds the previous run's minima until beginSearch resets it.
inversion::SearchResults results;

// Reads up to kMessageLength characters of text whatever its content, so pass a full-size buffer,
// not a short literal; a longer msg is blank-padded.
void setText(char *msg, int msg_len, const char *text)
{
    f2cio::s_copy(msg, text, msg_len, f2cio::kMessageLength);
}

} // namespace

void inversion::gridInversion(int *err, int *station, int *wave, float *period, char *msg, int *PT_axes,
                              float *PT_azimuth, float *PT_deviation, float *PT_minimum, int *polvar,
                              float *polmin, int msg_len, StationLines lines)
{
    using namespace inversion;
    // Without the orbit column every station is read with the orbit number 1.
    ReadOptions readOptions;
    readOptions.stationOrbit = lines == StationLines::WithOrbit;
    *err = 0;
    InversionInput &in = inversionInput();
    char text[f2cio::kMessageLength];

    if (loadInversionInput(in, equations, readOptions, text) != 0) {
        *err = kInputError;
        setText(msg, msg_len, text);
        return;
    }

    const SearchGrid &grid = in.grid;

    SearchSettings settings;
    settings.pt = PTConstraint{*PT_axes, *PT_azimuth, *PT_deviation, *PT_minimum};
    settings.polvar = *polvar;
    settings.polmin = *polmin;
    // Borrows the arrays of in without copying; the rays are passed as one flat run, three
    // components each.
    settings.polarities = PolaritySet{in.npsg, &in.ray[0][0], in.psg};

    beginSearch(results, grid, settings);
    for (int d = 1; d <= grid.nz; ++d) {
        // Computed from the index, so rounding does not build up over the depths: z00 = 10, dz =
        // 5, d = 3 gives 20.
        const float z0 = grid.z00 + grid.dz * static_cast<float>(d - 1);
        BuildError be;
        // Each depth overwrites the same equations, so it must be searched before the next build.
        // A failure at any depth returns before the result files are written.
        if (buildEquations(in, z0, BuildOptions(), equations, be) != 0) {
            f2cio::close(kListUnit);
            *err = be.code;
            *station = be.station;
            if (be.code == 1 || be.code == 3)
                *wave = be.wave;
            if (be.code == 1)
                *period = be.period;
            // Code 3 leaves the caller's msg unchanged.
            if (be.code != 3)
                setText(msg, msg_len, be.msg);
            return;
        }
        searchDepth(results, equations, d, grid, settings);
    }

    if (writeInversionResults(results, grid, text) != 0) {
        *err = kInputError;
        setText(msg, msg_len, text);
    }
    f2cio::close(kListUnit);
}
