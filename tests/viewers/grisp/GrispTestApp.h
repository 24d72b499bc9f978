#pragma once

// The test application with grisp's compiled-in images registered.
void grispTestApp();
