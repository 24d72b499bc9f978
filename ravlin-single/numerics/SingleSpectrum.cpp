// The observed-spectrum routine of the single-orbit build.
#include <ravlin-single/numerics.h>
#include <ravlin/numerics/spectrum.h>

// Scalars arrive as pointers and are dereferenced here, so none of those may be null; the arrays
// are handed on as they are. The distance and both string lengths are accepted for the calling
// convention alone and have no effect on the result.
void ravlin_(const int *N, float *x, float *y, float *re, float *im, float *omega, const int *kmax,
             float *amp, float *phase, const int *nsamp, const float *t0, const float *dt,
             const int *comp, const char *wave, const float *Tmin, const float *Tmax,
             const char *name, int *ierr, const float *AMP, const float * /*dist*/, const float *az,
             const int *nzeros, const int *npoles, const float *A0, const std::complex<float> *zeros,
             const std::complex<float> *poles, int /*wave_len*/, int /*name_len*/)
{
    static const int firstOrbit = 1;
    spectrum::observedSpectrum(*N, x, y, re, im, omega, *kmax, amp, phase, *nsamp, *t0, *dt, *comp, wave, *Tmin, *Tmax,
                     name, *ierr, *AMP, *az, *nzeros, *npoles, *A0, zeros, poles, firstOrbit);
}
