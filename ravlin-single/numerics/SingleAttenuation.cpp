// The attenuation correction program of the single-orbit build.
#include <ravlin-single/numerics.h>
#include <ravlin/numerics/attenuation.h>

void qmain_(int *status)
{
    attenuation::run(*status, 1, attenuation::StructureLayout::TenColumn);
}
