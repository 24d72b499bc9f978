// The main program's obscal_: station lines with their orbit numbers.
#include <ravlin/numerics/inversion.h>

void obscal_(float *depth, float *m0, float *strike, float *dip, float *slip, float *angle)
{
    inversion::observedCalculated(depth, m0, strike, dip, slip, angle, inversion::StationLines::WithOrbit);
}
