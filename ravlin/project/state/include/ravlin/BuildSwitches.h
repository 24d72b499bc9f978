// Build switches of the main program.
#pragma once

// 1 adds the angle between moment tensor and double couple to the grid, the
// P/T-axis a-priori settings and the minimum-amplitude polarity settings.
// Both builds of the main program use 0.
#ifndef VERSIONKELVO
#define VERSIONKELVO 0
#endif
