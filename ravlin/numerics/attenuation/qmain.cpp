// The main program's attenuation correction program: the orbit number of
// the pair as its second argument, structure layers in the free layout.
#include <ravlin/numerics/attenuation.h>
#include <ravlin/numerics/spectrum.h>

void qmain_(int *status, int *orbit)
{
    attenuation::run(*status, *orbit, attenuation::StructureLayout::FreeFormat);
}
