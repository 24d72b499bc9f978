#include "CurveFile.h"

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
        const float residual = fields[1].toFloat();
        if (std::fabs(residual - 99.0f) < 1e-7f)
            continue;
        depths.append(fields[0].toFloat());
        residuals.append(residual);
    }
}
