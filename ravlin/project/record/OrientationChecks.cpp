// Checks of the vang and hang that the waveform reader uses.
#include <ravlin/Orientation.h>
#include <ravlin/record.h>
#include <ravlin/util.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// "quake/synth.sitechan line 6": where a record's sitechan row stands.
std::string rowPlace(const SeiRecord &rec, const char *rootPath)
{
    // A null rootPath is split as an empty string. If the split fails, generic words stand in for
    // the file name, so the message still reads as a sentence.
    std::string descriptor, name;
    const std::string file =
        SplitTablePath(rootPath ? rootPath : "", &descriptor, &name) ? descriptor + ".sitechan" : "the sitechan table";
    return file + " line " + std::to_string(rec.sitechan_line);
}

// Whether a finite angle lies within the tolerance of target, mod 360.
bool near(double angle, double target)
{
    // std::remainder folds the difference into -180 to 180, so d is the shorter way round the
    // circle. With angle -270 and target 90 the difference is -360, which folds to 0 and matches.
    const double d = std::fabs(std::remainder(angle - target, 360.0));
    return d <= SEI_ORIENTATION_TOLERANCE;
}

} // namespace

// Returns 0 if the orientation is accepted, else 1 with the reason in message, cut to size
// characters. A null east selects the test of a single vertical channel; otherwise the two records
// are judged as a horizontal pair by their hang alone.
int Check_Record_Orientation(const SeiRecord &north, const SeiRecord *east, const char *rootPath, char *message,
                             std::size_t size)
{
    if (!east) {
        const double vang = north.vang;
        // Up and down are both accepted. This test does not wrap round 360 degrees as near does.
        if (std::isfinite(vang) && (std::fabs(vang) <= SEI_ORIENTATION_TOLERANCE ||
                                    std::fabs(vang - 180.0) <= SEI_ORIENTATION_TOLERANCE))
            return 0;
        std::snprintf(message, size,
                      "Error: Record '%s': vang %g of its sitechan row (%s) is not vertical: a vertical channel "
                      "is taken with vang within %g degrees of 0 (up; -1, the empty value, counts as up) or of 180 "
                      "(down); set vang to 0 or 180, or leave the record out in the record selection",
                      RecordName(north).c_str(), vang, rowPlace(north, rootPath).c_str(), SEI_ORIENTATION_TOLERANCE);
        return 1;
    }
    const double hN = north.hang, hE = east->hang;
    // East may lie 90 degrees to either side of north; only the right angle matters. For hN 350
    // and hE 80 the difference is -270, which near takes as 90.
    if (std::isfinite(hN) && std::isfinite(hE) && (near(hE - hN, 90.0) || near(hE - hN, -90.0)))
        return 0;
    // The angle quoted is the shorter one, 0 to 180: hang 10 and 300 give 70. Non-finite values
    // get their own words, because the remainder would be NaN.
    char apart[64] = "";
    if (std::isfinite(hN) && std::isfinite(hE))
        std::snprintf(apart, sizeof apart, "are %g degrees apart", std::fabs(std::remainder(hE - hN, 360.0)));
    else
        std::snprintf(apart, sizeof apart, "are not two finite angles");
    std::snprintf(message, size,
                  "Error: Records '%s' and '%s': hang %g (%s) and hang %g (%s) %s; the two horizontal channels "
                  "are rotated as a pair at right angles, their hang 90 degrees apart within %g degrees (mod 360): "
                  "set the hang of each row to the azimuth its channel records, or leave the records out in the "
                  "record selection",
                  RecordName(north).c_str(), RecordName(*east).c_str(), hN, rowPlace(north, rootPath).c_str(), hE,
                  rowPlace(*east, rootPath).c_str(), apart, SEI_ORIENTATION_TOLERANCE);
    return 1;
}
