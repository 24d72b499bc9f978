// Take-off angle of the P ray at the source from the ak135 travel-time
// tables (numerical-routine convention: every argument by reference, the
// 80-character message ends at its first '@').
#pragma once

// depth (km), distance (degrees), velocity (km/s; below 1e-6 counts as
// absent and may be replaced by the table velocity at the depth or by
// 8.04), takeoff (out, degrees from the downward vertical), error (out:
// 0 success, 1 no P arrival or no usable tables, 2 no real emergence
// angle), message (out, 80 characters).  The current directory must be the
// travel-time table directory.
void takeoff_(float &depth, float &distance, float &velocity, float &takeoff, int &error, char *message);

// P velocity at depth (km), linearly interpolated in "ak135.loc" of the
// current directory.  error: 0, or 1 when the file is missing, holds a
// line that is not two numbers or ends above the depth (velocity unchanged).
void vploc_(float &depth, float &velocity, int &error);

// Emergence angle (degrees from the horizontal, negative for dT/dh >= 0)
// of a ray of slowness dtdd (s/degree) at depth (km) where the velocity is
// velocity (km/s; may be set to 8.04).  error 2 with the message when the
// ray cannot exist there.
void emerge_(float &velocity, float &depth, float &dtdd, float &dtdh, float &angle, int &error, char *message);
