// Painting a Qwt plot onto a printer page.
#pragma once

#include <QRectF>
#include <QSize>

#include <functional>
#include <vector>

class QPaintDevice;
class QPainter;
class QPrinter;
class QwtPlot;
class QwtScaleMap;

// What a printed plot leaves out: on a grey-scale printer also the canvas
// background, and the scales are framed.
struct PrintOptions {
    bool greyScale = false;
};

// The options for a printer: grey scale when its colour mode is grey scale.
PrintOptions printOptionsFor(const QPrinter &printer);

// Renders `plot` into `target` (device units of the painter).  The widget
// and canvas backgrounds and the canvas frame are never painted; in grey
// mode neither is the canvas background, the scales are framed and the
// grid lines are drawn dark grey and grey.  The plot's contents margins
// are kept free inside the target, as on screen.
// `afterCanvas`, when set, draws over the rendered canvas with the
// painter and the four axes' maps (in Qwt's axis order).
using CanvasDecoration = std::function<void(QPainter *, const QwtScaleMap *)>;
void renderPlot(QwtPlot &plot, QPainter *painter, const QRectF &target, const PrintOptions &options,
                const CanvasDecoration &afterCanvas = CanvasDecoration());

// The scale maps (in Qwt's axis order) that renderPlot() lays `plot` out
// with when it renders into `target` on a painter of `device`: their pixel
// ends are in the plot's own (screen) coordinates, in which its fonts are
// measured.  Nothing is painted on the device.
std::vector<QwtScaleMap> renderedScaleMaps(QwtPlot &plot, const QPaintDevice &device, const QRectF &target,
                                           const PrintOptions &options);

// The smallest size of a plot that shows its whole title: Qwt's own
// minimum, widened to the title and, when `titleOverCanvas` (the title
// stands over the canvas alone), to the vertical axes beside it as well.
QSize titleFittingMinimum(const QwtPlot &plot, bool titleOverCanvas);
// The width of the title alone in that sense (0 without a title).
int titleFittingWidth(const QwtPlot &plot, bool titleOverCanvas);
// The width of a plot whose canvas is `width` wide: its margins and frame
// and, when `withVerticalAxes`, its vertical axes.
int besideCanvasWidth(const QwtPlot &plot, int width, bool withVerticalAxes);

// The size hint of a plot whose minimumSizeHint() is its own: Qwt's room
// for the ticks on top of Qwt's minimum, and at least the plot's minimum
// (the plot's size policy makes the hint its smallest size, so the room
// goes on top of Qwt's own minimum, not on top of the title's width).
QSize plotSizeHint(const QwtPlot &plot);
