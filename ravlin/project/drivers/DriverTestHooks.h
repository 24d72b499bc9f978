// Seams of the computation drivers for tests; the program never sets them.
#pragma once

// Called, when set, between the counting read and the second read of a
// mode-1 file by Phase_Velocity_Correction; another process may remove or
// replace the file there, and tests use it to do so.
extern void (*Phase_Velocity_Between_Reads)(const char *modName);
