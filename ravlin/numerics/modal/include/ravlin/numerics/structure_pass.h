// One pass of the mode routines over one layered structure at one period.
//
// A pass is what every user of the mode routines does for a structure, a
// wave type and a period: copy the layers into double arrays, flatten them
// (flat_), store the flattened model, the Q values and the switches in the
// mode records, find the roots (disper_), then compute mode after mode the
// eigenfunctions (leigen_ / reigen_) and, when wanted, the attenuation
// coefficient (qatt_).  The call counter of the eigenfunction routines is
// kept here: 0 for the first mode computed in the pass, positive after.
//
// The pass works on the process-wide mode records of the mode routines, so only one
// pass can be in progress at a time; beginPass starts a new one.
#pragma once

#include <ravlin/numerics/modal_limits.h>

namespace structure_pass {

// A layered structure as an input file gives it; layer j is element j-1,
// the last of the mmax layers is the half-space (its thickness is ignored
// and taken as 0).
struct LayeredStructure {
    int mmax;                  // layers, half-space included (2..100)
    int ndiv;                  // sublayers per layer
    float d[kModalLayers];     // thickness, km
    float a[kModalLayers];     // P velocity, km/s
    float b[kModalLayers];     // S velocity, km/s; 0 in a liquid
    float rho[kModalLayers];   // density
    float qb[kModalLayers];    // Q of S waves (<= 0: no attenuation)
    float qa[kModalLayers];    // Q of P waves (<= 0: no attenuation)
    float fact;                // depth factor in wavelengths
    float c1;                  // start phase velocity of the root search
    float dc;                  // its step, km/s
};

struct PassSettings {
    int ifunc = 1;          // 1 Love, 2 Rayleigh
    float period = 0.0f;    // s
    int nmode = 1;          // modes searched, 1..3
    float qscale = 1.0f;    // q_ receives qscale * qa and qscale * qb
    int isrc = 1;           // 2: also the values at the source depth zsrc
    float zsrc = 0.0f;      // km
};

// The results of one mode.
struct ModeValues {
    float c = 0.0f;        // phase velocity, km/s
    float u = 0.0f;        // group velocity, km/s
    float sumi0 = 0.0f;    // energy integral
    float ur1 = 0.0f;      // horizontal displacement at the surface node
    float gamma = 0.0f;    // attenuation coefficient, 1/km (when asked for)
    // Source-depth values (isrc 2): displacements and their depth
    // derivatives of order 1..4 (only order 1 is asked for).
    float vz = 0.0f, vr = 0.0f;
    float dvz[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float dvr[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// Starts a pass: flattens the structure for the wave type, fills d_, q_,
// c_ (m = mmax = the layer count, kmax 1), o_.t(1), new_ and, with isrc 2,
// deriv_ (nder 1, nsrc 1, zsrc), and runs the root search.  Returns the
// status of disper_ (0, or 3 with its lines written to unit 2), or 4 without
// touching anything when mmax lies outside 2..100 or nmode outside 1..3.  On success
// `found` is the number of modes searched minus the number of modes without
// a root.
int beginPass(const LayeredStructure &s, const PassSettings &p, int &found);

// Eigenfunctions of mode m (1-based, a mode with a root) in the structure
// of the current pass; with `attenuation` also its attenuation coefficient
// from the Q values of the pass.
ModeValues passMode(int m, bool attenuation);

} // namespace structure_pass
