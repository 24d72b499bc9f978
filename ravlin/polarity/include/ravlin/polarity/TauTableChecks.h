// Value checks of the tau-p tables as read: a damaged table is refused with
// a status instead of giving angles from non-finite or absurd numbers.
#pragma once

#include <ravlin/polarity/TauTables.h>

// Largest magnitude of any value of the tables (all are normalised: slowness,
// tau and distance are of order 1).
constexpr double kTauValueBound = 1.0e6;

// True when the header values in the shared storage (scale factors, model,
// slowness samples, tau, distance limits, up-going samples) are finite and
// within kTauValueBound, the scale factors positive.
bool Tau_Header_Values_Ok();

// True when the n values of a table record are finite and within
// kTauValueBound.
bool Tau_Record_Values_Ok(const doublereal *values, integer n);
