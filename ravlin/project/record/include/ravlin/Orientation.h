// The orientation of the channels whose samples the spectra take: the
// waveform reader multiplies a vertical record by cos(vang) and projects a
// horizontal pair on north and east by the two hang.  Both invert the
// recording only where the channel is vertical (vang 0 or 180) and the pair
// perpendicular (hang 90 degrees apart).
#pragma once

#include <cstddef>

struct SeiRecord;

// Largest departure, in degrees, of a vertical channel's vang from 0 or
// 180, and of the difference of a pair's hang from 90 or 270 (mod 360).
// CSS 3.0's empty vang, -1, lies within it.
constexpr double SEI_ORIENTATION_TOLERANCE = 2.0;

// The orientation of the records read for one project record: a vertical
// record (east null) or the north and east records of a horizontal pair,
// with their vang and hang from the sitechan table of the root database
// named by rootPath (any of its table files).  0, or 1 with a message of
// size characters naming the records, the sitechan file and line of each
// row, the field, its value and what to change.
int Check_Record_Orientation(const SeiRecord &north, const SeiRecord *east, const char *rootPath, char *message,
                             std::size_t size);
