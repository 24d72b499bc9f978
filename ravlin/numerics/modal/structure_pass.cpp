// One pass of the mode routines over one layered structure at one period.
#include <ravlin/numerics/structure_pass.h>

#include "modal.h"
#include "pass_count.h"

namespace structure_pass {

namespace {

int gIfunc = 1;          // wave type of the current pass
int gCalls = 0;          // eigenfunction calls made in the current pass
// Runs on across passes, unlike gCalls, which beginPass sets back to 0.
long gRootSearches = 0;

} // namespace

// Loads one structure and one period into the shared blocks, then lets disper_ search the roots.
// It must run before passMode, which takes its state from those blocks. Returns 4 with found 0
// when a layer or mode count is out of range, otherwise the error code of disper_.
int beginPass(const LayeredStructure &s, const PassSettings &p, int &found)
{
    static double d[kModalLayers], rho[kModalLayers], a[kModalLayers], b[kModalLayers];

    found = 0;
    int n = s.mmax;
    if (n < 2 || n > kModalLayers || p.nmode < 1 || p.nmode > kModalModes)
        return 4;
    for (int i = 0; i < n; ++i) {
        // The last layer is the half-space, so its thickness is forced to 0 and s.d[n - 1] is not
        // read.
        d[i] = i < n - 1 ? static_cast<double>(s.d[i]) : 0.0;
        rho[i] = s.rho[i];
        a[i] = s.a[i];
        b[i] = s.b[i];
    }
    int ifunc = p.ifunc;
    flat_(d, rho, a, b, n, ifunc);
    for (int i = 0; i < n; ++i) {
        d_.d[i] = static_cast<float>(d[i]);
        d_.a[i] = static_cast<float>(a[i]);
        d_.b[i] = static_cast<float>(b[i]);
        d_.rho[i] = static_cast<float>(rho[i]);
        q_.qa[i] = p.qscale * s.qa[i];
        q_.qb[i] = p.qscale * s.qb[i];
    }
    d_.d[n - 1] = 0.0f;

    c_.m = n;
    c_.mmax = n;
    c_.kmax = 1;
    c_.icut = 0;
    c_.isrc = p.isrc;
    c_.ndiv = s.ndiv;
    c_.nmode = p.nmode;
    c_.fact = s.fact;
    o_.t[0] = p.period;
    new_.c1 = s.c1;
    new_.dc = s.dc;
    new_.nevfail = 0;
    // The source fields are set for isrc 2 alone, the same condition under which passMode reads
    // results from deriv_.
    if (p.isrc == 2) {
        deriv_.nder = 1;
        deriv_.nsrc = 1;
        deriv_.zsrc = p.zsrc;
    }

    gIfunc = p.ifunc;
    gCalls = 0;
    ++gRootSearches;
    int ierr = 0;
    disper_(ifunc, ierr);
    found = p.nmode;
    if (ierr != 0)
        return ierr;
    // A mode with kmx 0 has no root at this period: nmode 5 with two zero entries gives found 3.
    for (int j = 0; j < p.nmode && j < kModalModes; ++j)
        if (new_.kmx[j] == 0)
            --found;
    return 0;
}

ModeValues passMode(int m, bool attenuation)
{
    ModeValues v;
    new_.jmode = m;
    // The eigenfunction routine gets the count before the increment, so the first call after
    // beginPass passes 0 and the next 1.
    int counter = gCalls++;
    int period = 1;
    if (gIfunc == 1)
        leigen_(counter, period, new_.jmode);
    else
        reigen_(counter, period, new_.jmode);
    v.c = rco_.c;
    v.u = rco_.u;
    v.sumi0 = rco1_.sumi0;
    v.ur1 = rar_.ur[0];
    if (c_.isrc == 2) {
        v.vz = deriv_.vz;
        v.vr = deriv_.vr;
        for (int i = 0; i < 4; ++i) {
            v.dvz[i] = deriv_.dvz[i];
            v.dvr[i] = deriv_.dvr[i];
        }
    }
    if (attenuation) {
        int ifunc = gIfunc;
        qatt_(ifunc, v.gamma);
    }
    return v;
}

long rootSearchCount() { return gRootSearches; }

} // namespace structure_pass
