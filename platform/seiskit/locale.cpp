// The numeric locale of every program of the package.
#include "seiskit/seiskit.h"

#include <clocale>

bool seiskit_pin_numeric_locale()
{
    return std::setlocale(LC_NUMERIC, "C") != nullptr;
}
