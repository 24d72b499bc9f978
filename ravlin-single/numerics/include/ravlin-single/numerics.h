// The single-orbit forms of the numerical routines: every record lies on
// the first orbit, the minor arc from the epicentre to the station.  They
// keep the names, calling convention (every argument by reference, static
// working storage, not re-entrant) and results of the main program's forms
// and compute what those compute for the orbit number 1; ravlin_, qmain_
// and green1_ take no orbit argument.  Shared code never calls these five
// by name: it calls the cores (spectrum::observedSpectrum,
// attenuation::run, green::modeGreen, inversion::gridInversion,
// inversion::observedCalculated) or the routine table of the drivers.
#pragma once

#include <complex>

// Instrument-corrected spectrum of one record, written as the att1 spectra
// file `name` (7 characters): the main program's ravlin_ less its orbit
// argument, the horizontal trace projected with the azimuth as passed.
//   ierr   0 success, 1 response amplitude at or below 1e-30 (no file
//          written), 2 frequency grid or FFT length unusable, 3 the file
//          could not be written, 4 non-finite spectrum values
void ravlin_(const int *N, float *x, float *y, float *re, float *im, float *omega, const int *kmax,
             float *amp, float *phase, const int *nsamp, const float *t0, const float *dt,
             const int *comp, const char *wave, const float *Tmin, const float *Tmax,
             const char *name, int *ierr, const float *AMP, const float *dist, const float *az,
             const int *nzeros, const int *npoles, const float *A0, const std::complex<float> *zeros,
             const std::complex<float> *poles, int wave_len, int name_len);

// Attenuation correction of the spectra named in "qjwq.inp", whose
// structure layers are written in ten-column fields "(6f10.4)" in the
// order d, a, qa/qk, b, qb=qmu, rho (half-space "(10x,5f10.4)"), the
// layout of Att_Prem_structure.  Source-side distances are used as read.
//   status  out: 0 success (also when "qjwq.inp" is missing), 3 the root
//           search failed, 4 an input or spectra file could not be used
void qmain_(int *status);

// Green's function of one mode on the minor arc: green1_ of the main
// program less its orbit argument (18 arguments); the distance (km) and
// azimuth (radians) are used as passed, with no polar phase factor.
// ierr 2 and gr1 untouched when |180 - dist1/6371 * 180/3.141592| <= 10.
void green1_(const float &cs1, const float &ugrs1, const float &sum0s, const float &vzs1, const float &vrfs1,
             const float &dvzs1, const float &dvrfs1, const float &cr1, const float &ugrr1, const float &sum0r,
             const float &vrr1, const int &lr, const float &w, const float &dist1, const float &fi1,
             const float &caver, std::complex<float> *gr1, int &ierr);

// The grid-search inversion over "torvix.inp" whose station lines are read
// "(1x,/(2f8.0,5i5))" (columns 1-41; no orbit number), every Green's
// function on the first orbit.  Arguments, files and errors as the main
// program's kelvo_ (ravlin/numerics/inversion.h).
void kelvo_(int *err, int *station, int *wave, float *period, char *msg, int *PT_axes, float *PT_azimuth,
            float *PT_deviation, float *PT_minimum, int *polvar, float *polmin, int msg_len);

// Observed and calculated spectra of one solution, station lines read as
// kelvo_ reads them; arguments, files and side effects as the main
// program's obscal_.
void obscal_(float *depth, float *m0, float *strike, float *dip, float *slip, float *angle);

// The reference structure of the single-orbit attenuation input: 74 lines
// (title, mmax line, column header, 68 structure lines in ten-column
// fields, fact, c1/dc, a blank line) and the end mark "#".
extern const char *const Att_Prem_structure[];
