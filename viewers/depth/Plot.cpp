/*
 * Copies the curve into a Qwt plot once, at construction, and fixes both vertical scales to the
 * range of the residuals. Titles and fonts are missing until ChangeFont() is called, which the
 * window does after building the plot and after a zoom. Painting on paper goes through the shared
 * renderer, with the frame added on top.
 */
#include "Plot.h"

#include "ViewerWindowBase.h"

#include <QPainter>
#include <QVector>

#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_text.h>

#include <algorithm>

Plot::Plot(QWidget *parent, QList<float> &depths, QList<float> &residuals)
    : QwtPlot(parent)
{
    QVector<double> x, y;
    for (int i = 0; i < depths.size(); ++i) {
        x.append(depths[i]);
        y.append(residuals[i]);
    }

    for (int axis : {QwtPlot::yRight, QwtPlot::yLeft, QwtPlot::xBottom}) {
        enableAxis(axis, true);
        setAxisAutoScale(axis, true);
    }
    setAutoReplot(true);

    // The base window sets self when it starts being built, so its palette is normally at hand; a
    // plot made without a main window uses its own.
    const QWidget *colours = ViewerWindowBase::self ? static_cast<QWidget *>(ViewerWindowBase::self) : this;
    setCanvasBackground(colours->palette().brush(QPalette::Window).color());
    setContentsMargins(10, 10, 10, 10);

    grid = new QwtPlotGrid;
    grid->enableXMin(true);
    grid->enableYMin(true);
    grid->setMajorPen(QPen(Qt::darkGray, 0, Qt::DotLine));
    grid->setMinorPen(QPen(Qt::lightGray, 0, Qt::DotLine));
    // Attaching hands the item to the plot, which deletes it by default; the same holds for the
    // curve.
    grid->attach(this);

    curve = new QwtPlotCurve(QStringLiteral("First branch"));
    curve->setRenderHint(QwtPlotItem::RenderAntialiased);
    curve->setPen(QPen(Qt::blue, 3));
    curve->setSamples(x, y);

    // Both residual scales span the curve.  With no point, one point or a
    // flat curve the span would be empty or inverted: the scales stay
    // automatic then.
    if (!y.isEmpty()) {
        const auto [lo, hi] = std::minmax_element(y.begin(), y.end());
        if (*lo < *hi) {
            // A step of 0 lets Qwt choose the tick distance. Residuals 1.5, 0.8 and 2.1 give a
            // scale from 0.8 to 2.1 on both sides.
            setAxisScale(QwtPlot::yRight, *lo, *hi, 0);
            setAxisScale(QwtPlot::yLeft, *lo, *hi, 0);
        }
    }
    curve->attach(this);
}

void Plot::ChangeFont(const QFont &font)
{
    QFont titleFont = font;
    titleFont.setPointSize(font.pointSize() + 2);
    titleFont.setWeight(QFont::Bold);
    // One text object serves both titles, so the axis title takes over the font and colour set
    // here.
    QwtText text;
    text.setFont(titleFont);
    text.setColor(Qt::darkBlue);
    text.setText(QStringLiteral("Residual as function of source depth"), QwtText::AutoText);
    setTitle(text);
    text.setText(QStringLiteral("Depth,km"), QwtText::AutoText);
    setAxisTitle(QwtPlot::xBottom, text);
    for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft, QwtPlot::yRight})
        setAxisFont(axis, font);
    updateGeometry(); // the title decides the smallest width
    replot();
}

QSize Plot::sizeHint() const
{
    return plotSizeHint(*this);
}

QSize Plot::minimumSizeHint() const
{
    return titleFittingMinimum(*this, false);
}

void Plot::print(QPainter *painter, const QRect &target, const PrintOptions &options)
{
    renderPlot(*this, painter, target, options);
    // The caller's pen and brush are put back after the frame. Without the empty brush, a filled
    // rectangle could cover the plot just painted.
    const QPen saved = painter->pen();
    const QBrush savedBrush = painter->brush();
    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(target);
    painter->setPen(saved);
    painter->setBrush(savedBrush);
}
