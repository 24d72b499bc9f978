// Travel-time entry points over the ak135 tables: attach, arrivals of one
// source depth at one distance, release.  They share the model name, the
// print flags and the second-derivative array.
#include <ravlin/polarity/TravelTimes.h>

#include <ravlin/polarity/TauArrivals.h>
#include <ravlin/polarity/TauDepth.h>

#include <cmath>

namespace {

char modelName[20];
logical printFlags[3];
real secondDerivative[kMaxArrivals];

} // namespace

void ttimes_on__(integer &ierr)
{
    f2cio::toFixed("ak135", modelName, 20);
    printFlags[0] = 0;
    printFlags[1] = 0;
    printFlags[2] = 1;

    // The listing is attached for the table routines' print flags, which
    // stay off; an installed table directory is read-only, so a failure to
    // attach it is ignored.
    integer unit = kListingUnit, mode = 2, st = 0;
    static const char listing[] = "ttim1.lis";
    assign_(unit, mode, listing, st, static_cast<ftnlen>(sizeof listing - 1));

    integer tableUnit = kTableUnit;
    ierr = 0;
    tabin_(tableUnit, modelName, ierr, 20);
    if (ierr != 0)
        return;
    integer one = 1;
    static const char query[1][8] = {{'q', 'u', 'e', 'r', 'y', ' ', ' ', ' '}};
    brnsetp_(one, query, printFlags);
}

void ttimes_(real &depth, real &distance, integer &error, integer &n, char (*phaseCodes)[8], real *tt,
             integer *minutes, real *seconds, real *dtdd, real *dtdh)
{
    n = 0;
    real usrc[2];
    integer st = 0;
    depset_(depth, usrc, st);
    if (st != 0) {
        error = st == kDepthTooDeep ? kTtTooDeep : kTtBeyondSamples;
        return;
    }
    integer max = kMaxArrivals;
    trtm_(distance, max, n, tt, dtdd, dtdh, secondDerivative, phaseCodes);
    if (n <= 0) {
        error = kTtNoArrival;
        return;
    }
    // Damaged tables can give values no arrival has; none is converted.
    for (integer i = 0; i < n; ++i) {
        if (!std::isfinite(tt[i]) || std::fabs(tt[i]) > 1.0e6f || !std::isfinite(dtdd[i]) ||
            !std::isfinite(dtdh[i])) {
            n = 0;
            error = kTtDamagedTables;
            return;
        }
    }
    for (integer i = 0; i < n; ++i) {
        minutes[i] = static_cast<integer>(tt[i] / 60.0f);
        seconds[i] = static_cast<real>(f2cio::r_mod(tt[i], 60.0f));
    }
}

void ttimes_off__()
{
    integer unit = kTableUnit;
    retrns_(unit);
    unit = kListingUnit;
    retrns_(unit);
}
