// Travel-time entry points over the ak135 tables of the current directory:
// attach the tables with the P branches selected, the P arrivals at one
// distance for one source depth, release the tables.
#pragma once

#include <ravlin/polarity/TauTables.h>

// Status values of ttimes_ (0 = success).
constexpr integer kTtNoArrival = 1;
constexpr integer kTtTooDeep = 2;
constexpr integer kTtBeyondSamples = 3;
constexpr integer kTtDamagedTables = 4;   // the tables give values no arrival has

// Reads the tables of model "ak135" and selects the phases of keyword
// "P".  ierr: 0, or the table reader's status when the tables cannot be
// read.  A listing file that cannot be attached is ignored.
void ttimes_on__(integer &ierr);

// Arrivals at distance (degrees) for a source at depth (km), at most 60:
// phase codes, travel times (s), whole minutes and remaining seconds,
// dT/ddelta (s/degree) and dT/dh (s/km).  error: 0 or a status above.
void ttimes_(real &depth, real &distance, integer &error, integer &n, char (*phaseCodes)[8], real *tt,
             integer *minutes, real *seconds, real *dtdd, real *dtdh);

// Closes the table file and the listing file.
void ttimes_off__();
