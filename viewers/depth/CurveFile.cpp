/*
 * Appends depth and residual together or not at all, so the two lists stay matched by index.
 */
#include "CurveFile.h"

#include "NumberField.h"

#include <QStringList>
#include <QTextStream>

#include <cmath>

void readCurve(QTextStream &in, QList<float> &depths, QList<float> &residuals)
{
    QString line;
    while (in.readLineInto(&line)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 2)
            break;
        float depth = 0.0f, residual = 0.0f;
        const bool finiteResidual = readNumberField(fields[1], residual);
        if (!readNumberField(fields[0], depth) || !finiteResidual)
            continue;
        // Floats near 99 lie about 7.6e-6 apart, so this matches exactly 99.0; 99.00001 is kept as
        // data.
        if (std::fabs(residual - 99.0f) < 1e-7f)
            continue;
        depths.append(depth);
        residuals.append(residual);
    }
}
