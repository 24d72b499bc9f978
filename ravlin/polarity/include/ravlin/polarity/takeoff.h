// Take-off angle of the P ray at the source from the ak135 travel-time
// tables (numerical-routine convention: every argument by reference, the
// 80-character message ends at its first '@').
#pragma once

// depth (km), distance (degrees), velocity (km/s; below 1e-6 counts as
// absent and may be replaced by the table velocity at the depth or by
// 8.04), takeoff (out, degrees from the downward vertical), error (out:
// 0 success, 1 no P arrival, 2 no real emergence angle), message (out, 80
// characters).  The current directory must be the travel-time table
// directory.
void takeoff_(float &depth, float &distance, float &velocity, float &takeoff, int &error, char *message);
