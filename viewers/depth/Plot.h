// The residual curve of depth: residual (vertical) against source depth in
// km (horizontal) on a dotted grid.
#pragma once

#include "PlotRender.h"

#include <QList>

#include <qwt_plot.h>

class QwtPlotCurve;
class QwtPlotGrid;

class Plot : public QwtPlot {
public:
    // Copies the points (depths[i], residuals[i]); the lists have equal
    // length.
    Plot(QWidget *parent, QList<float> &depths, QList<float> &residuals);

    // Titles in the font + 2 points, bold, dark blue; axis labels in the
    // font itself.
    void ChangeFont(const QFont &font);

    // At least as wide as the title: it spans the plot between the two
    // y axes' outer edges, and Qwt cuts what does not fit.
    QSize minimumSizeHint() const override;
    // Qwt's own size hint, widened to the title where that needs more.
    QSize sizeHint() const override;

    // Paints the plot into `target` and frames it with a black line.
    void print(QPainter *painter, const QRect &target, const PrintOptions &options);

    QwtPlotCurve *curve = nullptr;
    QwtPlotGrid *grid = nullptr;
};
