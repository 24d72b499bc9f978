// The grid-search inversion and the observed and calculated spectra of the
// single-orbit build: station lines without orbit number.
#include <ravlin-single/numerics.h>
#include <ravlin/numerics/inversion.h>

void kelvo_(int *err, int *station, int *wave, float *period, char *msg, int *PT_axes, float *PT_azimuth,
            float *PT_deviation, float *PT_minimum, int *polvar, float *polmin, int msg_len)
{
    inversion::gridInversion(err, station, wave, period, msg, PT_axes, PT_azimuth, PT_deviation, PT_minimum, polvar,
                             polmin, msg_len, inversion::StationLines::FirstOrbit);
}

void obscal_(float *depth, float *m0, float *strike, float *dip, float *slip, float *angle)
{
    inversion::observedCalculated(depth, m0, strike, dip, slip, angle, inversion::StationLines::FirstOrbit);
}
