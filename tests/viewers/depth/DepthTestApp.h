#pragma once

// The test application with depth's compiled-in images registered.
void depthTestApp();
