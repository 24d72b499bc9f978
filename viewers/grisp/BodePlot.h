// One cell of a grisp page: the spectra of one data set against period,
// normalized so that the amplitude axis runs from 0 to 1.  BodePlotHide is
// an invisible stand-in of the same geometry for the empty cells of a page;
// CdScaleDraw is the scale draw that draws nothing which it uses.
#pragma once

#include "PlotRender.h"

#include <QColor>
#include <QString>

#include <qwt_plot.h>
#include <qwt_scale_draw.h>

class CDataInfo;
class CDataSet;
class QwtPlotMarker;
class QwtScaleEngine;
class QResizeEvent;

// The profile name and the window colour of the running grisp window; an
// empty profile and the application palette's window colour when no
// window is open (so that plots can be built alone).
QString currentProfileName();
QColor currentWindowColour();

// The plot title of a data set: "<station>  az: <path azimuth> ", or the
// label when the header texts are all empty or only the azimuth is set.
QString plotTitle(const CDataSet &dataSet);

class BodePlot : public QwtPlot {
    Q_OBJECT

public:
    // Builds everything but the title; ChangeFont() sets it.  In print mode
    // the canvas is white and has no markers; on screen it has the window
    // colour and a dotted grey frame of markers around the data range.
    BodePlot(QWidget *parent, CDataSet *dataSet, CDataInfo *dataInfo, int normalizationType, bool printMode);
    ~BodePlot() override;

    // Title in the font + 1 point (bold dark blue on screen, normal black
    // in print mode), axes in the font itself; then replots.
    void ChangeFont(const QFont &font);

    // out[i] = in[i] / the divisor of this plot's normalization type
    // (fileMax is the divisor of type 2).
    void NormalizationCurve(double *out, const double *in, double fileMax, int count) const;

    // Renders the plot into `target` and draws a black frame exactly
    // around the data range (smallest to largest period, amplitude 0 to 1).
    // The period labels are first thinned for the axis's length there.
    void print(QPainter *painter, const QRectF &target, const PrintOptions &options);

    // The frame's pixel positions for the maps of a rendered canvas:
    // x0, x1 from the x-bottom scale, y0, y1 from the y-left scale, each
    // rounded to the nearest pixel with halves up.
    struct Frame {
        int x0, x1, y0, y1;
    };
    Frame frameFor(const QwtScaleMap *maps) const;

    // At least as wide as the title needs (Qwt centres the title over the
    // canvas alone when one y axis is shown, and cuts what does not fit)
    // and as the first and the last period label side by side.
    QSize minimumSizeHint() const override;
    // As wide as the minimum, as high as Qwt's own hint.
    QSize sizeHint() const override;

    CDataSet *dataSet;
    CDataInfo *dataInfo;
    int normalizationType;
    bool printMode;
    QwtPlotMarker *leftMarker = nullptr;
    QwtPlotMarker *topMarker = nullptr;
    QwtPlotMarker *rightMarker = nullptr;
    QwtPlotMarker *bottomMarker = nullptr;
    QString titleText;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Thins the period axis's major ticks until their labels stand apart
    // at the axis's present length (at most Qwt's default of 8 steps).
    void fitPeriodTicks();
    // Thins the period ticks for the length of the x-bottom axis under
    // `map`; true when the number of steps changed.
    bool setPeriodSteps(const QwtScaleMap &map);
};

// The largest number of major steps, from `maxSteps` down to 1, for which
// the labels of the major ticks of [lower, upper], drawn on an axis of
// `length` pixels by `draw` with `font`, keep at least the width of a digit
// between neighbours.
int periodStepsThatFit(const QwtScaleEngine &engine, const QwtScaleDraw &draw, const QFont &font, double lower,
                       double upper, double length, int maxSteps);

class CdScaleDraw : public QwtScaleDraw {
public:
    explicit CdScaleDraw(QColor c) : color(c) {}
    // Sets the pen and draws nothing: the scale keeps its room.
    void draw(QPainter *painter, const QPalette &palette) const override;

    QColor color;
};

class BodePlotHide : public QwtPlot {
    Q_OBJECT

public:
    BodePlotHide(QWidget *parent, CDataSet *dataSet, CDataInfo *dataInfo, int normalizationType);

    // No width of its own: the page gives every column the width of its
    // widest plot, so a placeholder is as wide as the plots beside it.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    CDataSet *dataSet;
    CDataInfo *dataInfo;
    int normalizationType;
};

// Sets the x-bottom scale to the reader's period range; a range that is
// empty or not finite (no spectra) is left to the autoscaler.
void setPeriodScale(QwtPlot &plot, const CDataInfo &dataInfo);
