// The observed-spectrum computation behind both forms of ravlin_.
#pragma once

#include <complex>

namespace spectrum {

// The spectrum of one record for a given orbit number (1 minor arc, 2 major
// arc, ...); arguments as ravlin_'s, by reference.
void observedSpectrum(const int &N, float *x, float *y, float *re, float *im, float *omega, const int &kmax,
                      float *amp, float *phase, const int &nsamp, const float &t0, const float &dt,
                      const int &comp, const char *wave, const float &Tmin, const float &Tmax,
                      const char *name, int &ierr, const float &AMP, const float &az, const int &nzeros,
                      const int &npoles, const float &A0, const std::complex<float> *zeros,
                      const std::complex<float> *poles, const int &orbit);

} // namespace spectrum
