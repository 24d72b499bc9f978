// The main program's kelvo_: station lines with their orbit numbers.
#include <ravlin/numerics/inversion.h>

void kelvo_(int *err, int *station, int *wave, float *period, char *msg, int *PT_axes, float *PT_azimuth,
            float *PT_deviation, float *PT_minimum, int *polvar, float *polmin, int msg_len)
{
    inversion::gridInversion(err, station, wave, period, msg, PT_axes, PT_azimuth, PT_deviation, PT_minimum, polvar,
                             polmin, msg_len, inversion::StationLines::WithOrbit);
}
