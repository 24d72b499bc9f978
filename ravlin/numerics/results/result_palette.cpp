// Colour palette of the residual maps.
#include "result_parts.h"

#include <string>

using f2cio::ftnlen;
using f2cio::integer;
using f2cio::real;

namespace {

// Writes an eleven-line palette file that splits the residual scale into equal steps, each with a
// colour at its lower and upper bound. The bounds come from the smallest residual and the range,
// the colours from one of two fixed tables.
struct PaletteLine {
    integer low[3];
    integer high[3];
};

// Each entry starts with the colour that ended the one before, so the scale has no jumps; the last
// entry is uniform.
const PaletteLine kColour[11] = {
    {{255, 0, 255}, {255, 100, 100}},   {{255, 100, 100}, {255, 150, 150}},
    {{255, 150, 150}, {255, 200, 0}},   {{255, 200, 0}, {255, 255, 100}},
    {{255, 255, 100}, {255, 255, 150}}, {{255, 255, 150}, {150, 255, 150}},
    {{150, 255, 150}, {175, 255, 175}}, {{175, 255, 175}, {170, 230, 255}},
    {{170, 230, 255}, {200, 235, 255}}, {{200, 235, 255}, {230, 255, 255}},
    {{230, 255, 255}, {230, 255, 255}},
};

// Twelve shades bound eleven intervals: line i runs from shade i to i + 1.
const integer kGrey[12] = {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 240, 255};

} // namespace

void cpt_(char *name, integer *unit, real *resmin, real *range, integer *colour, ftnlen name_len)
{
    // Cut to hundredths: 0.237 becomes 0.23.
    const real first = static_cast<real>(static_cast<integer>(100.0f * *resmin)) * 0.01f;
    // A tenth of the range, rounded to hundredths: 0.37 gives 4.2, cut to 4, so 0.04.
    const real step = static_cast<real>(static_cast<integer>(10.0f * *range + 0.5f)) * 0.01f;
    if (f2cio::open(*unit, f2cio::fromFixed(name, name_len), f2cio::Status::Replace) != 0)
        return;
    for (integer i = 0; i < 11; ++i) {
        real low = first + step * static_cast<real>(i);
        real high = low + step;
        integer lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
            lo[k] = *colour == 0 ? kColour[i].low[k] : kGrey[i];
            hi[k] = *colour == 0 ? kColour[i].high[k] : kGrey[i + 1];
        }
        const std::string lowText = resultgraphics::fixedField(low, 5, 2);
        const std::string highText = resultgraphics::fixedField(high, 5, 2);
        f2cio::WriteFmt(*unit, "(a,3(3x,i3),3x,a,3(3x,i3))")
            << f2cio::text(lowText) << lo[0] << lo[1] << lo[2] << f2cio::text(highText) << hi[0] << hi[1] << hi[2];
    }
    f2cio::close(*unit);
}
