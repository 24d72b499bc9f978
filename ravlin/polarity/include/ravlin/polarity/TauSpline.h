// Tau-spline basis of a branch's slowness samples and its fit to tau.
//
// The tau spline is a weighted sum of basis functions, three of them
// non-zero at each sample k:
//   tau(k) = c(1,k) w(k-1) + w(k) + c(2,k) w(k+1)
//   x(k)   = c(3,k) w(k-1) + c(4,k) w(k) + c(5,k) w(k+1)
// with x = -dtau/dp.  Sample indices are 1-based and address the arrays
// directly: p(first..last), c(5,first..last), tau(4,first..last).
#pragma once

#include <ravlin/polarity/TauTables.h>

// Basis coefficients c(5,k) from the slowness samples p(first..last).
void tauspl_(integer &first, integer &last, const doublereal *p, doublereal (*c)[5]);

// Fits the weights to tau(1,k) with the end distances x0 at the first and x1
// at the last sample and stores the distance at each sample in tau(2,k).
void fitspl_(integer &first, integer &last, doublereal (*tau)[4], doublereal &x0, doublereal &x1,
             const doublereal (*c)[5]);
