// A number field of the viewers' data files.
#pragma once

#include <QString>

// Reads `text` as a single-precision number into `value`: 0 when the text
// is no number.  Returns false, and leaves the point out of the curve and
// of the scales, when the text reads as "nan" or "inf" or lies beyond the
// range of single precision.
bool readNumberField(const QString &text, float &value);
