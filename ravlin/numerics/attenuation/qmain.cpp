// The attenuation correction program as the drivers call it: the form with
// an orbit number, and the first-orbit form over the ten-column structure
// layout.
#include <ravlin/numerics/attenuation.h>
#include <ravlin/numerics/spectrum.h>

void qmain_(int *status, int *orbit)
{
    attenuation::run(*status, *orbit, attenuation::StructureLayout::FreeFormat);
}

void qmain_(int *status)
{
    attenuation::run(*status, 1, attenuation::StructureLayout::TenColumn);
}
