/*
 * Draws amplitude curves over period, scaled by a common rule to a 0 to 1 axis, for the screen or
 * for paper. The central concern is the period labels: their number is reduced until they fit the
 * axis length, measured from the canvas on screen and from the renderer's scale maps in print.
 * Resizing, a font change and printing all go through setPeriodSteps(), whose result tells whether
 * another replot or measurement is needed. A second plot class has the same layout but paints
 * itself in the window colour, so it fills a cell without showing anything.
 */
#include "BodePlot.h"

#include "DataInfo.h"
#include "PageRules.h"

#include <QApplication>
#include <QPainter>

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <QFontMetrics>
#include <QResizeEvent>

#include <cmath>
#include <vector>

namespace {

// Without a slash lastIndexOf() gives -1, so the text is returned whole from position 0.
QString baseName(const QString &path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
int roundHalfUp(double v) { return int(std::floor(v + 0.5)); }

// Qwt's own default for the number of major steps of an axis.
constexpr int kDefaultMaxMajor = 8;

// With one major step and no minor ones, the 0 to 1 scale that both plots set later is labelled
// just at its ends.
void setTicks(QwtPlot &plot)
{
    plot.enableAxis(QwtPlot::yLeft);
    plot.enableAxis(QwtPlot::xBottom);
    plot.setAxisMaxMajor(QwtPlot::yLeft, 0); // Qwt raises it to one step
    plot.setAxisMaxMinor(QwtPlot::yLeft, 0);
    plot.setAxisMaxMinor(QwtPlot::xBottom, 0);
}

void setCanvasLineWidth(QwtPlot &plot, int width)
{
    if (auto *canvas = qobject_cast<QwtPlotCanvas *>(plot.canvas()))
        canvas->setLineWidth(width);
}

} // namespace

// The label is used whenever station and path azimuth are both empty, whatever the azimuth holds.
// Otherwise a station "ABC" with path azimuth "45" gives "ABC  az: 45 ".
QString plotTitle(const CDataSet &s)
{
    if (s.azimuth.isEmpty() && s.pathAzimuth.isEmpty() && s.station.isEmpty())
        return s.label;
    if (!s.azimuth.isEmpty() && s.pathAzimuth.isEmpty() && s.station.isEmpty())
        return s.label;
    return QStringLiteral("%1  az: %2 ").arg(s.station, s.pathAzimuth);
}

// Limits that are not finite, not in rising order or beyond 1e300 in size leave the axis with its
// present scaling.
void setPeriodScale(QwtPlot &plot, const CDataInfo &info)
{
    if (std::isfinite(info.minPeriod) && std::isfinite(info.maxPeriod) && info.minPeriod < info.maxPeriod &&
        info.minPeriod > -1e300 && info.maxPeriod < 1e300)
        plot.setAxisScale(QwtPlot::xBottom, info.minPeriod, info.maxPeriod, 0);
}

// --- BodePlot ---------------------------------------------------------------

BodePlot::BodePlot(QWidget *parent, CDataSet *dataSet_, CDataInfo *dataInfo_, int normalizationType_,
                   bool printMode_)
    : QwtPlot(parent), dataSet(dataSet_), dataInfo(dataInfo_), normalizationType(normalizationType_),
      printMode(printMode_)
{
    setContentsMargins(5, 5, 5, 5);
    // Only stored here; the title appears on the plot when ChangeFont() sets it together with its
    // font.
    titleText = plotTitle(*dataSet);
    setTicks(*this);

    const QString profile = currentProfileName();
    for (CDoubleData *file : dataSet->files) {
        auto *curve = new QwtPlotCurve();
        curve->setPen(QPen(QColor(curveColour(profile, baseName(file->fileName), printMode)), 0, Qt::SolidLine));
        std::vector<double> y(size_t(std::max(file->count, 0)));
        NormalizationCurve(y.data(), file->amplitudes, file->maxAmplitude, file->count);
        // setSamples() copies the values, so the buffer may go at the end of this pass.
        curve->setSamples(file->periods, y.data(), file->count);
        curve->attach(this);
    }

    setPeriodScale(*this, *dataInfo);
    setCanvasBackground(currentWindowColour());
    if (printMode) {
        setCanvasBackground(QColor(Qt::white));
        setCanvasLineWidth(*this, 0);
    }
    setAxisScale(QwtPlot::yLeft, 0.0, 1.0, 0);

    // These dotted lines mark the edges of the data range on screen. A print plot gets solid lines
    // from print() instead, and its marker pointers are not set here.
    if (!printMode) {
        const QPen pen(QColor(Qt::gray), 0, Qt::DotLine);
        auto marker = [&](QwtPlotMarker::LineStyle style, double x, double y) {
            auto *m = new QwtPlotMarker();
            m->setLineStyle(style);
            m->setLinePen(pen);
            m->setValue(x, y);
            m->attach(this);
            return m;
        };
        leftMarker = marker(QwtPlotMarker::VLine, dataInfo->minPeriod, 0.0);
        rightMarker = marker(QwtPlotMarker::VLine, dataInfo->maxPeriod, 0.0);
        topMarker = marker(QwtPlotMarker::HLine, 0.0, 1.0);
        bottomMarker = marker(QwtPlotMarker::HLine, 0.0, 0.0);
    }
}

BodePlot::~BodePlot() = default;

// One divisor applies to the whole curve, so its shape is kept: with a divisor of 4, the values 1,
// 2, 4 become 0.25, 0.5, 1. A count of zero or less writes nothing.
void BodePlot::NormalizationCurve(double *out, const double *in, double fileMax, int count) const
{
    const double divisor = normalizationDivisor(normalizationType, dataSet->label, *dataInfo, fileMax);
    for (int i = 0; i < count; ++i)
        out[i] = in[i] / divisor;
}

// Tries step counts downwards from maxSteps and returns the first at which neighbouring labels
// stay at least one digit's width apart. A single step is the last resort and is returned without
// a test. An axis without length or range cannot be measured and gets maxSteps, raised to at least
// 1; the negated comparisons catch NaN as well.
int periodStepsThatFit(const QwtScaleEngine &engine, const QwtScaleDraw &draw, const QFont &font, double lower,
                       double upper, double length, int maxSteps)
{
    if (!(length > 0.0) || !(upper > lower))
        return std::max(maxSteps, 1);
    const QFontMetricsF fm(font);
    const double gap = fm.horizontalAdvance(QLatin1Char('0'));
    for (int steps = std::max(maxSteps, 1); steps > 1; --steps) {
        const QwtScaleDiv div = engine.divideScale(lower, upper, steps, 0, 0.0);
        bool apart = true;
        double lastRight = 0.0;
        bool first = true;
        for (double v : div.ticks(QwtScaleDiv::MajorTick)) {
            if (v < lower || v > upper)
                continue;
            // On a scale from 10 to 50 over 400 pixels, the tick at 20 has its centre at 100. A
            // label 24 wide then covers 88 to 112, and with a gap of 8 the next one may start at
            // 120. The proportion holds for a linear scale.
            const double centre = (v - lower) / (upper - lower) * length;
            const double half = fm.horizontalAdvance(draw.label(v).text()) / 2.0;
            if (!first && centre - half < lastRight + gap) {
                apart = false;
                break;
            }
            lastRight = centre + half;
            first = false;
        }
        if (apart)
            return steps;
    }
    return 1;
}

QSize BodePlot::sizeHint() const
{
    // The plot's size policy makes its hint its smallest size: as wide as
    // its minimum (which does not count the period labels shown).
    return QSize(minimumSizeHint().width(), plotSizeHint(*this).height());
}

QSize BodePlot::minimumSizeHint() const
{
    // Qwt's own minimum makes room for every period label shown.  They are
    // thinned to the axis's length, so the axis needs no more than its
    // first and last label apart; otherwise a plot, once wide, could never
    // be made narrower again.
    QSize hint = QwtPlot::minimumSizeHint();
    const QwtScaleWidget *axis = axisWidget(QwtPlot::xBottom);
    const QwtScaleDiv &div = axisScaleDiv(QwtPlot::xBottom);
    const QFontMetricsF fm(axis->font());
    const double labels = fm.horizontalAdvance(axis->scaleDraw()->label(div.lowerBound()).text()) +
                          fm.horizontalAdvance(axis->scaleDraw()->label(div.upperBound()).text()) +
                          2 * fm.horizontalAdvance(QLatin1Char('0'));
    // The labels and the title each set a lower limit, and the larger one wins.
    hint.setWidth(std::max(besideCanvasWidth(*this, int(std::ceil(labels)), true), titleFittingWidth(*this, true)));
    return hint;
}

void BodePlot::resizeEvent(QResizeEvent *event)
{
    // The base class lays out the canvas first; the labels are then fitted to the new width, not
    // the old one.
    QwtPlot::resizeEvent(event);
    fitPeriodTicks();
}

void BodePlot::fitPeriodTicks()
{
    if (setPeriodSteps(canvasMap(QwtPlot::xBottom)))
        replot();
}

// Returns true only when the step count changed. fitPeriodTicks() replots on that result, and
// print() stops measuring when it is false.
bool BodePlot::setPeriodSteps(const QwtScaleMap &map)
{
    const QwtScaleDiv &div = axisScaleDiv(QwtPlot::xBottom);
    // The search starts from the default maximum, not from the present count, so labels dropped in
    // a narrow plot come back when it widens. The difference is taken as a magnitude because a map
    // may run in either direction.
    const int steps = periodStepsThatFit(*axisScaleEngine(QwtPlot::xBottom), *axisScaleDraw(QwtPlot::xBottom),
                                         axisWidget(QwtPlot::xBottom)->font(), div.lowerBound(),
                                         div.upperBound(), std::fabs(map.p2() - map.p1()), kDefaultMaxMajor);
    if (steps == axisMaxMajor(QwtPlot::xBottom))
        return false;
    setAxisMaxMajor(QwtPlot::xBottom, steps);
    // Rebuilds the scale division at once, so that the next measurement or painting already uses
    // the new steps.
    updateAxes();
    return true;
}

void BodePlot::ChangeFont(const QFont &font)
{
    // The title is one unit larger than the axis labels. A font is sized in points or in pixels
    // and reports -1 for the other, so whichever is set grows: 10 points become 11.
    QFont f(font);
    if (f.pointSize() > 0)
        f.setPointSize(f.pointSize() + 1);
    else if (f.pixelSize() > 0)
        f.setPixelSize(f.pixelSize() + 1);
    f.setWeight(printMode ? QFont::Normal : QFont::Bold);
    QwtText title(titleText, QwtText::AutoText);
    title.setFont(f);
    title.setColor(QColor(printMode ? Qt::black : Qt::darkBlue));
    setTitle(title);
    setAxisFont(QwtPlot::xBottom, font);
    setAxisFont(QwtPlot::yLeft, font);
    setAxisFont(QwtPlot::yRight, font);
    // The title and the tick labels decide the smallest width and the
    // number of period labels that fit.
    updateGeometry();
    // The canvas must take its new size before the labels are measured, since title and label
    // fonts change the room left for it.
    updateLayout();
    fitPeriodTicks();
    // Needed although fitPeriodTicks() can replot, because it does so only when the step count
    // changes.
    replot();
}

// Converts the scale limits to whole device units, so the frame lies on the ends of the axes.
// Device y grows downwards, so y0, the lower limit, is the larger number.
BodePlot::Frame BodePlot::frameFor(const QwtScaleMap *maps) const
{
    const QwtScaleDiv &xs = axisScaleDiv(QwtPlot::xBottom);
    const QwtScaleDiv &ys = axisScaleDiv(QwtPlot::yLeft);
    const QwtScaleMap &xm = maps[QwtPlot::xBottom];
    const QwtScaleMap &ym = maps[QwtPlot::yLeft];
    return {roundHalfUp(xm.transform(xs.lowerBound())), roundHalfUp(xm.transform(xs.upperBound())),
            roundHalfUp(ym.transform(ys.lowerBound())), roundHalfUp(ym.transform(ys.upperBound()))};
}

void BodePlot::print(QPainter *painter, const QRectF &target, const PrintOptions &options)
{
    // A print plot is never laid out on screen: its period labels are
    // thinned for the length its axis has in `target`.  Fewer labels can
    // move the canvas edges a little, so the length is measured again.
    for (int pass = 0; pass < 3; ++pass) {
        const std::vector<QwtScaleMap> maps = renderedScaleMaps(*this, *painter->device(), target, options);
        // Stops once the count is settled or no maps are available; the limit of three passes ends
        // a search that would swing between two counts.
        if (maps.empty() || !setPeriodSteps(maps[QwtPlot::xBottom]))
            break;
    }
    // The callback receives the maps of this very rendering, so the frame matches the curves even
    // where the layout on paper differs from the screen.
    renderPlot(*this, painter, target, options, [this](QPainter *p, const QwtScaleMap *maps) {
        const Frame f = frameFor(maps);
        p->save();
        p->setPen(QPen(QColor(Qt::black), 0, Qt::SolidLine));
        p->drawLine(f.x0, f.y0, f.x0, f.y1);
        p->drawLine(f.x1, f.y0, f.x1, f.y1);
        p->drawLine(f.x0, f.y1, f.x1, f.y1);
        p->drawLine(f.x0, f.y0, f.x1, f.y0);
        p->restore();
    });
}

// --- CdScaleDraw, BodePlotHide -------------------------------------------------

void CdScaleDraw::draw(QPainter *painter, const QPalette &) const { painter->setPen(color); }

// Sets the title, margins and scales as BodePlot does, so that they take up room, but gives them
// the background colour. Hiding them instead would free that room and change the canvas position.
BodePlotHide::BodePlotHide(QWidget *parent, CDataSet *dataSet_, CDataInfo *dataInfo_, int normalizationType_)
    : QwtPlot(parent), dataSet(dataSet_), dataInfo(dataInfo_), normalizationType(normalizationType_)
{
    setContentsMargins(5, 5, 5, 5);
    const QColor window = currentWindowColour();
    // The whole cell, margins and scales included, in the window colour.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, window);
    setPalette(palette);
    setAutoFillBackground(true);
    setCanvasBackground(window);
    QwtText title(plotTitle(*dataSet), QwtText::AutoText);
    title.setColor(window);
    setTitle(title);
    setTicks(*this);
    setCanvasLineWidth(*this, 0);
    setPeriodScale(*this, *dataInfo);
    // This scale draw sets a pen and paints no ticks or labels, while Qwt still reserves the space
    // they would need. The plot takes ownership of it.
    setAxisScaleDraw(QwtPlot::xBottom, new CdScaleDraw(window));
    setAxisScale(QwtPlot::yLeft, 0.0, 1.0, 0);
    setAxisScaleDraw(QwtPlot::yLeft, new CdScaleDraw(window));
    replot();
}

// No width is asked for, so the cell can shrink with its column, while Qwt's height is kept for
// the row.
QSize BodePlotHide::minimumSizeHint() const { return QSize(0, QwtPlot::minimumSizeHint().height()); }

QSize BodePlotHide::sizeHint() const { return QSize(0, QwtPlot::sizeHint().height()); }
