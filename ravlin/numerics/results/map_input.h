// The map input record "map_gmt.inp": every grid node's residuals, moments
// and fault vectors as the grid search leaves them, read back by the result
// graphics.  One list-directed record of 16 items.
#pragma once

#include <f2cio/f2cio.h>

#include <string>

struct MapInputRecord {
    // 12 strikes x 12 slips x 6 dips; slip fastest, then strike, then dip.
    static constexpr f2cio::integer kNodes = 864;
    static constexpr f2cio::integer kSigns = 2;     // amplitude inversion: + and -
    static constexpr f2cio::integer kVariants = 4;  // +, + mirrored, -, - mirrored
    // Number of values in the record.
    static constexpr f2cio::integer kValueCount =
        kNodes * (kSigns + kVariants + kVariants + kSigns + kVariants + kVariants) + 6 * kNodes + 4;

    // Residuals per node and sign (amplitudes) or variant (with phases,
    // with polarities); column c of node j at index (c - 1) * kNodes + j - 1.
    f2cio::real epsamp[kNodes * kSigns];
    f2cio::real epsph[kNodes * kVariants];
    f2cio::real epsp[kNodes * kVariants];
    // Scalar moments belonging to epsamp, epsp and epsph.
    f2cio::real am0[kNodes * kSigns];
    f2cio::real am0_p[kNodes * kVariants];
    f2cio::real am0_ph[kNodes * kVariants];
    // Unit vectors n (au1) and u (au2) of each node: components 1 (vertical,
    // down), 2 (north), 3 (east).
    f2cio::real au1z[kNodes], au1x[kNodes], au1y[kNodes];
    f2cio::real au2z[kNodes], au2x[kNodes], au2y[kNodes];
    f2cio::real angmin;   // smallest grid step, degrees
    f2cio::integer nph;   // number of phase data, 0 none
    f2cio::integer npsg;  // number of P polarities, 0 none
    f2cio::real ang_min;  // moment tensor - double couple angle of the best amplitude fit
};

// Writes the record list-directed to `file` on `unit` (an old file is
// replaced) and closes it; returns the iostat (0 success).
f2cio::integer writeMapInput(const MapInputRecord &rec, f2cio::integer unit, const std::string &file);

// Reads the record from `file` on `unit` and closes it; returns the iostat
// of the open or of the read (0 success, negative when the file ends early,
// positive on a missing file or a value that is not a number).
f2cio::integer readMapInput(MapInputRecord &rec, f2cio::integer unit, const std::string &file);
