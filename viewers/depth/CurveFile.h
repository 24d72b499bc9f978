// The residual-against-depth file ("epsamdpt", "epspdpt", "epsphdpt").
#pragma once

#include <QList>

class QTextStream;

// Reads lines of blank-separated fields (only ' ' separates; a tab does
// not) into depths (field 1, km) and residuals (field 2).  The first line
// with fewer than two fields ends the reading (end of file, an empty line,
// a single field).  A residual of 99.0 marks a depth without a value: the
// line is skipped, and so is a line whose depth or residual reads as "nan"
// or "inf" or lies beyond single precision.  Text that is no number
// counts as 0.
void readCurve(QTextStream &in, QList<float> &depths, QList<float> &residuals);
