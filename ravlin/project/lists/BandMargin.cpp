// The main program's band lines reach half the grid step beyond a band.
#include <ravlin/GridLines.h>

const float COMPUTATION_BAND_MARGIN = 0.0f;
