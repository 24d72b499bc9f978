// The single-orbit band lines reach a fixed width beyond a band.
#include <ravlin-single/spectra.h>

#include <ravlin/GridLines.h>

const float COMPUTATION_BAND_MARGIN = SINGLE_BAND_MARGIN;
