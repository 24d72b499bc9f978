// Declarations of the numerical routines of ravlin_numerics.
//
// Calling convention shared by every routine here: all arguments by
// reference (arrays as pointers to their first element, 1-based in the
// descriptions), CHARACTER arguments as fixed-width blank-padded char
// buffers without hidden lengths, COMPLEX arrays as std::complex<float>.
// The routines keep their working storage static and are not re-entrant.
// C++ linkage on purpose: a wrong argument list fails at link time.
#pragma once

#include <complex>

// ---------------------------------------------------------------- observed spectrum

// Instrument-corrected spectrum of one record, written as the att1 spectra
// file `name` (7 characters) on unit 11.
//
// One of the five routines the computation drivers call (with qmain_,
// kelvo_, gmtgraph_ and obscal_): every argument by pointer, the CHARACTER
// arguments (wave, name) followed by their hidden lengths at the end, as
// the Fortran calling convention has it.
//   x      trace of N samples (zero beyond nsamp), replaced by the real part
//          of the transform; y is the imaginary work array (N values)
//   re, im, omega, amp, phase   kmax values each
//   comp   1 vertical, 2 or 3 horizontal; wave 'r' Rayleigh, else Love
//   ierr   0 success, 1 response amplitude at or below 1e-30 (no file
//          written), 2 frequency grid or FFT length unusable (no file
//          written), 3 the file could not be written, 4 the corrected
//          spectrum holds non-finite values (no file written)
void ravlin_(const int *N, float *x, float *y, float *re, float *im, float *omega, const int *kmax,
             float *amp, float *phase, const int *nsamp, const float *t0, const float *dt,
             const int *comp, const char *wave, const float *Tmin, const float *Tmax,
             const char *name, int *ierr, const float *AMP, const float *dist, const float *az,
             const int *nzeros, const int *npoles, const float *A0, const std::complex<float> *zeros,
             const std::complex<float> *poles, const int *orbit, int wave_len, int name_len);

namespace spectrum {

// The computation behind ravlin_ with the orbit number as a plain value
// (1 minor arc, 2 major arc, ...: a horizontal trace of an even orbit is
// projected with the azimuth turned by 180 degrees); arguments and results
// as ravlin_'s.
void observedSpectrum(const int &N, float *x, float *y, float *re, float *im, float *omega, const int &kmax,
                      float *amp, float *phase, const int &nsamp, const float &t0, const float &dt,
                      const int &comp, const char *wave, const float &Tmin, const float &Tmax,
                      const char *name, int &ierr, const float &AMP, const float &az, const int &nzeros,
                      const int &npoles, const float &A0, const std::complex<float> *zeros,
                      const std::complex<float> *poles, const int &orbit);

} // namespace spectrum

// Fourier transform of 2^n complex values (x real, y imaginary parts) over a
// window of length T starting t0 after the reference time: the unscaled
// transform of nlogn_, times T/2^n and exp(i*sign*t0*omega_j) with
// omega_j = (j-1)*6.283185/T.
void fft_(const int &n, float *x, float *y, const int &sign, const float &t0, const float &T);

// In-place X_k = sum_j (x_j + i*y_j) * exp(i*sign*2*pi*j*k/N), N = 2^n, unscaled.
void nlogn_(const int &n, float *x, float *y, const int &sign);

// ---------------------------------------------------------------- instrument response

// Amplitude and phase of a seismograph at n frequencies f0, f0+df, ... (Hz).
// type <= 0 nothing; 1 pendulum-galvanometer with the built-in constants;
// 2 pendulum-galvanometer with the constants of the file "APPAR"; >= 3 poles
// and zeros (rad/s) with the normalisation A0.
void respon_(const int &type, const int &n, const float &f0, const float &df, float *amp, float *phase,
             const int &nzeros, const int &npoles, const float &A0, const std::complex<float> *zeros,
             const std::complex<float> *poles);

// Amplitude am and phase ph at one frequency f; point 0 marks the first
// frequency of a run.
void corin_(float &am, float &ph, const float &f, const int &type, const int &point,
            const std::complex<float> *zeros, const std::complex<float> *poles, const int &nzeros,
            const int &npoles);

// Angle of q + i*p in [0, 2*pi); 0 for q = p = 0.
float pha_(const float &p, const float &q);

// ---------------------------------------------------------------- cubic spline

// Second derivatives M of the cubic spline through (x, y), n knots (2..100),
// strictly monotonic, ascending or descending.  End codes: 1 the first
// derivative at that end is given, 2 the second derivative.  Returns 0, or
// 1 for a bad end code, 2 for more than 100 knots (both with a line on the
// error listing, unit 2, or on stderr when it is not open), 3 for fewer
// than 2 knots; M is left untouched on an error.
int spline_(const int &n, const float *x, const float *y, float *M, const int &code1,
            const float &value1, const int &coden, const float &valuen);

// Value s, slope s1 and curvature s2 at t from the knots i1..i2; returns 1
// (outputs 0) when t lies outside [x(i1), x(i2)], else 0.
int splder_(const int &i1, const int &i2, const float *x, const float *y, const float *M,
            const float &t, float &s, float &s1, float &s2);

// Integral of the spline from a to b (knots i1..i2); returns 1 when a or b
// lies outside [x(i1), x(i2)], else 0.
int splint_(const int &i1, const int &i2, const float *x, const float *y, const float *M,
            const float &a, const float &b, float &result);

// Natural spline through the table (x, y) looked up at q = 6.283186/r.
// ierr 0: value set, or left unchanged when q lies outside the table;
// 1: fewer than two points (value unchanged); 2: more than 100 points.
void intpol1_(const float *x, const float *y, const int &n, const float &r, float &value, int &ierr);

// ---------------------------------------------------------------- attenuation correction

// Attenuation correction of the spectra named in "qjwq.inp" (current
// directory): reads the att1 spectra files and writes the mod spectra
// files.  Called by the computation driver, so every argument by pointer.
//   status  out: 0 success, also when "qjwq.inp" is missing or unreadable
//           or a recorder band leaves its source band (then no spectra
//           file is written); 3 the root search failed (its lines in
//           "list.err"); 4 the input, an att1 or a mod spectra file could
//           not be used (one line in "list.err")
//   orbit   orbit number of the pair: 1 minor arc, 2 major arc, 3 minor arc
//           and one turn, ...
void qmain_(int *status, int *orbit);
