// The five numerical routines that the computation drivers call, and the
// table through which they call them.
//
// The routines follow the calling convention of the numerical code: every
// argument by pointer, each CHARACTER argument followed, at the end of the
// list, by its hidden length.  The table holds one pointer per routine; the
// program fills it at start-up with Install_Numeric_Routines(), and tests
// put stand-ins of the same types in its place.  A driver that finds an
// entry empty stops with a message naming the routine.
#pragma once

#include <ravlin/numerics/inversion.h>
#include <ravlin/numerics/spectrum.h>
#include <ravlin/numerics/result_graphics.h>

#include <complex>

struct NumericRoutines {
    using Ravlin = void (*)(const int *N, float *x, float *y, float *re, float *im, float *omega,
                            const int *kmax, float *amp, float *phase, const int *nsamp,
                            const float *t0, const float *dt, const int *comp, const char *wave,
                            const float *Tmin, const float *Tmax, const char *name, int *ierr,
                            const float *AMP, const float *dist, const float *az,
                            const int *nzeros, const int *npoles, const float *A0,
                            const std::complex<float> *zeros, const std::complex<float> *poles,
                            const int *orbit, int wave_len, int name_len);
    using Qmain = void (*)(int *status, int *orbit);
    using Kelvo = void (*)(int *err, int *station, int *wave, float *period, char *msg,
                           int *PT_axes, float *PT_azimuth, float *PT_deviation,
                           float *PT_minimum, int *polvar, float *polmin, int msg_len);
    using Gmtgraph = void (*)(f2cio::integer *variant, f2cio::real *range, f2cio::integer *colour,
                              f2cio::integer *nbest, f2cio::integer *err, char *msg, char *s1,
                              char *s2, char *s3, char *s4, f2cio::integer *PT_axes,
                              f2cio::ftnlen msg_len, f2cio::ftnlen s1_len, f2cio::ftnlen s2_len,
                              f2cio::ftnlen s3_len, f2cio::ftnlen s4_len);
    using Obscal = void (*)(float *depth, float *m0, float *strike, float *dip, float *slip,
                            float *angle);

    Ravlin ravlin = nullptr;
    Qmain qmain = nullptr;
    Kelvo kelvo = nullptr;
    Gmtgraph gmtgraph = nullptr;
    Obscal obscal = nullptr;
};

// The process-wide table (all entries empty until filled).
NumericRoutines &Numeric_Routines();

// Fills the table with the program's routines.
void Install_Numeric_Routines();

// The message of an empty entry: "Fatal Error: Numerical routine '%s' is
// not available" with the routine's name.
const char *Missing_Routine_Text(const char *routine, char *buffer, int size);
