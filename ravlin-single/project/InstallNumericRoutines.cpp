// The single-orbit numerical routines in the drivers' table.  The spectrum
// and attenuation routines take no orbit; the table's entries hand theirs
// on to nothing.
#include <ravlin/NumericRoutines.h>
#include <ravlin-single/numerics.h>

#include <ravlin/numerics/result_graphics.h>

namespace {

void singleSpectrum(const int *N, float *x, float *y, float *re, float *im, float *omega, const int *kmax, float *amp,
              float *phase, const int *nsamp, const float *t0, const float *dt, const int *comp, const char *wave,
              const float *Tmin, const float *Tmax, const char *name, int *ierr, const float *AMP,
              const float *dist, const float *az, const int *nzeros, const int *npoles, const float *A0,
              const std::complex<float> *zeros, const std::complex<float> *poles, const int *, int wave_len,
              int name_len)
{
    ravlin_(N, x, y, re, im, omega, kmax, amp, phase, nsamp, t0, dt, comp, wave, Tmin, Tmax, name, ierr, AMP, dist,
            az, nzeros, npoles, A0, zeros, poles, wave_len, name_len);
}

void singleAttenuation(int *status, int *)
{
    qmain_(status);
}

} // namespace

void Install_Numeric_Routines()
{
    NumericRoutines &table = Numeric_Routines();
    table.ravlin = &singleSpectrum;
    table.qmain = &singleAttenuation;
    table.kelvo = &kelvo_;
    table.gmtgraph = &gmtgraph_;
    table.obscal = &obscal_;
}
