/*
 * Draws a Qwt plot into a rectangle of a painter and works out the sizes that keep its title
 * visible. renderPlot() draws through a renderer that calls a hook once the canvas is done;
 * renderedScaleMaps() repeats the same drawing on a tiny image and uses that hook to capture the
 * scale maps. Grey mode changes the grid pens of the live plot itself, so they are put back before
 * the function returns.
 */
#include "PlotRender.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <qwt_plot.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>
#include <qwt_text_label.h>

#include <algorithm>
#include <utility>
#include <vector>

PrintOptions printOptionsFor(const QPrinter &printer)
{
    PrintOptions o;
    o.greyScale = printer.colorMode() == QPrinter::GrayScale;
    return o;
}

namespace {

// Extends the canvas step because Qwt hands over the axis maps of the current layout there; the
// hook runs after the base class and so draws on top of the curves.
class DecoratingRenderer : public QwtPlotRenderer {
public:
    explicit DecoratingRenderer(const CanvasDecoration &after) : after_(after) {}
    void renderCanvas(const QwtPlot *plot, QPainter *painter, const QRectF &canvasRect,
                      const QwtScaleMap *maps) const override
    {
        QwtPlotRenderer::renderCanvas(plot, painter, canvasRect, maps);
        if (after_)
            after_(painter, maps);
    }

private:
    // Only a reference: the callable must outlive the renderer, as it does within renderPlot().
    const CanvasDecoration &after_;
};

} // namespace

void renderPlot(QwtPlot &plot, QPainter *painter, const QRectF &target, const PrintOptions &options,
                const CanvasDecoration &afterCanvas)
{
    DecoratingRenderer renderer(afterCanvas);
    renderer.setDiscardFlag(QwtPlotRenderer::DiscardBackground, true);
    renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasFrame, true);

    struct SavedPens {
        QwtPlotGrid *grid;
        QPen major, minor;
    };
    // The pens each grid had before grey mode; stays empty in colour, so the restoring loop then
    // does nothing.
    std::vector<SavedPens> saved;
    // The pens change for this picture only: the window is not repainted.
    const bool autoReplot = plot.autoReplot();
    plot.setAutoReplot(false);
    if (options.greyScale) {
        renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasBackground, true);
        renderer.setLayoutFlag(QwtPlotRenderer::FrameWithScales, true);
        for (QwtPlotItem *item : plot.itemList(QwtPlotItem::Rtti_PlotGrid)) {
            auto *grid = static_cast<QwtPlotGrid *>(item);
            saved.push_back({grid, grid->majorPen(), grid->minorPen()});
            // Changing copies of the pens keeps their width and style; only the colour is
            // replaced.
            QPen major = grid->majorPen(), minor = grid->minorPen();
            major.setColor(Qt::darkGray);
            minor.setColor(Qt::gray);
            grid->setMajorPen(major);
            grid->setMinorPen(minor);
        }
    }

    const QMargins m = plot.contentsMargins();
    renderer.render(&plot, painter, target.adjusted(m.left(), m.top(), -m.right(), -m.bottom()));

    for (const SavedPens &s : saved) {
        s.grid->setMajorPen(s.major);
        s.grid->setMinorPen(s.minor);
    }
    // Comes after the pens are back, since setting them with replotting on would repaint the
    // window.
    plot.setAutoReplot(autoReplot);
}

std::vector<QwtScaleMap> renderedScaleMaps(QwtPlot &plot, const QPaintDevice &device, const QRectF &target,
                                           const PrintOptions &options)
{
    // A one-pixel picture of the device's resolution lays the plot out as
    // the device would; everything drawn falls outside it.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    // An inch is 0.0254 m, so 96 dpi becomes 96 / 0.0254 = 3779.5, rounded to 3780 dots per metre.
    scratch.setDotsPerMeterX(qRound(device.logicalDpiX() / 0.0254));
    scratch.setDotsPerMeterY(qRound(device.logicalDpiY() / 0.0254));
    std::vector<QwtScaleMap> maps;
    QPainter painter(&scratch);
    // The maps are copied inside the hook because the array belongs to the renderer; if drawing
    // never reaches the canvas, the result stays empty.
    renderPlot(plot, &painter, target, options, [&maps](QPainter *, const QwtScaleMap *m) {
        maps.assign(m, m + QwtPlot::axisCnt);
    });
    return maps;
}

int titleFittingWidth(const QwtPlot &plot, bool titleOverCanvas)
{
    const QwtTextLabel *label = plot.titleLabel();
    if (!label || label->text().isEmpty())
        return 0;
    return besideCanvasWidth(plot, label->sizeHint().width(), titleOverCanvas);
}

int besideCanvasWidth(const QwtPlot &plot, int width, bool withVerticalAxes)
{
    const QMargins m = plot.contentsMargins();
    // The frame counts once per side: margins of 5 and a frame of 1 turn 300 into 300 + 10 + 2 =
    // 312.
    width += m.left() + m.right() + 2 * plot.frameWidth();
    if (withVerticalAxes)
        for (int axis : {int(QwtPlot::yLeft), int(QwtPlot::yRight)})
            if (plot.axisEnabled(axis))
                width += plot.axisWidget(axis)->sizeHint().width();
    return width;
}

QSize titleFittingMinimum(const QwtPlot &plot, bool titleOverCanvas)
{
    // The qualified call skips a subclass's override, which could itself call this function and
    // recurse without end.
    QSize hint = plot.QwtPlot::minimumSizeHint();
    hint.setWidth(std::max(hint.width(), titleFittingWidth(plot, titleOverCanvas)));
    return hint;
}

QSize plotSizeHint(const QwtPlot &plot)
{
    const QSize own = plot.minimumSizeHint();
    // QwtPlot::sizeHint() adds the tick room to the virtual minimumSizeHint(), so subtracting that
    // minimum leaves the room alone. With an own minimum of 300, a hint of 340 and Qwt's minimum
    // of 200, the width is max(200 + 40, 300) = 300.
    const QSize tickRoom = plot.QwtPlot::sizeHint() - own;
    return (plot.QwtPlot::minimumSizeHint() + tickRoom).expandedTo(own);
}
