#include "NumberField.h"

#include <cmath>

bool readNumberField(const QString &text, float &value)
{
    // Qt gives 0 for text that is no number, NaN or infinity for "nan" and
    // "inf", and infinity for a number beyond single precision.
    value = text.toFloat();
    return std::isfinite(value);
}
