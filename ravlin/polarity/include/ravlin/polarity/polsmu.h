// Smoothing and thinning of the original first-motion polarities on the
// focal sphere.
#pragma once

// Reads "../../POLAR/polarity.ori" (at most 500 polarities), groups the
// polarities within a cone of half-angle angle (degrees) around each
// polarity not yet covered and its antipode, and keeps a group as one
// polarity when its sign sum is clear.  Writes "polari", "pol_proj_ori" and
// "pol_proj" into the current directory and runs the polarity plot script.
// Returns 0; 1 (nothing written, no plot) when an output cannot be created.
int polsmu_(float &angle);
