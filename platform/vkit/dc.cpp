// Drawing contexts over QPainter: the common drawing calls and the memory
// context.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "internal.h"
#include "vkit/vdc.h"

namespace {

// Images are drawn at 96 dots per inch, so that font points match widgets.
constexpr int kDotsPerMeter = 3780;

// Each component is clamped because QColor treats values outside 0 to 255 as invalid: (300, -5,
// 10) becomes (255, 0, 10).
QColor qcolor(const vColor &c)
{
    return QColor(qBound(0, c.r(), 255), qBound(0, c.g(), 255), qBound(0, c.b(), 255));
}

QPen qpen(const vPen &p)
{
    if (p.GetStyle() == vTransparent)
        return QPen(Qt::NoPen);
    QPen pen(qcolor(p.GetColor()));
    pen.setWidth(p.GetWidth() > 1 ? p.GetWidth() : 0);   // 0: one device pixel
    if (p.GetStyle() == vDash)
        pen.setStyle(Qt::DashLine);
    else if (p.GetStyle() == vDot)
        pen.setStyle(Qt::DotLine);
    return pen;
}

} // namespace

QFont vFont::qfont() const
{
    QFont f;
    switch (family_) {
    case vfSerif:
        f.setFamily(QStringLiteral("Serif"));
        f.setStyleHint(QFont::Serif);
        break;
    case vfFixed:
        f.setFamily(QStringLiteral("Monospace"));
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
        break;
    default:
        f.setFamily(QStringLiteral("Sans Serif"));
        f.setStyleHint(QFont::SansSerif);
        break;
    }
    // points_ counts pixels or points depending on pixels_. Qt rejects sizes of zero or less,
    // hence the fallbacks, which nearly agree: 10 points at 96 dots per inch are 13.3 pixels.
    if (pixels_)
        f.setPixelSize(points_ > 0 ? points_ : 13);
    else
        f.setPointSize(points_ > 0 ? points_ : 10);
    f.setItalic(style_ == vItalic);
    f.setBold(weight_ == vBold);
    f.setUnderline(underline_ != 0);
    return f;
}

vDC::vDC() : brush_(vColor(255, 255, 255)), background_(255, 255, 255) {}

vDC::~vDC() = default;

// Clear() takes its area from here and not from GetPhysWidth(), so that a context whose physical
// size is not its drawing area, such as vCanvasPaneDC, can override it.
void vDC::drawingSize(int &width, int &height)
{
    width = GetPhysWidth();
    height = GetPhysHeight();
}

void vDC::Clear()
{
    int w = 0, h = 0;
    drawingSize(w, h);
    // A null painter means there is nothing to draw on and the call is dropped. A painter that was
    // obtained has to go back through endPaint(), which ends the painting and releases it.
    if (QPainter *p = beginPaint()) {
        p->fillRect(QRect(0, 0, w, h), qcolor(background_));
        endPaint(p);
    }
}

void vDC::DrawLine(int x1, int y1, int x2, int y2)
{
    if (QPainter *p = beginPaint()) {
        p->setPen(qpen(pen_));
        p->drawLine(x1, y1, x2, y2);
        endPaint(p);
    }
}

void vDC::DrawRectangle(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    if (QPainter *p = beginPaint()) {
        // The fill covers the full size, while a one-pixel outline reaches one pixel beyond the
        // size given to drawRect. For width 10 at x 0 both therefore end at column 9.
        if (brush_.GetStyle() != vTransparent)
            p->fillRect(QRect(x, y, width, height), qcolor(brush_.GetColor()));
        if (pen_.GetStyle() != vTransparent) {
            p->setPen(qpen(pen_));
            p->setBrush(Qt::NoBrush);
            // The outline covers the rectangle's own edge pixels.
            p->drawRect(QRect(x, y, width - 1, height - 1));
        }
        endPaint(p);
    }
}

void vDC::DrawText(int x, int y, const char *text)
{
    if (!text || !*text)
        return;
    if (QPainter *p = beginPaint()) {
        p->setFont(font_.qfont());
        // Only the pen's colour is carried over to the text, not its style or width.
        p->setPen(qpen(vPen(pen_.GetColor())));
        p->setBackgroundMode(Qt::OpaqueMode);
        p->setBackground(qcolor(background_));
        // y is the baseline of the text, not its top edge.
        p->drawText(QPoint(x, y), vkit::toQ(text));
        endPaint(p);
    }
}

int vDC::TextWidth(const char *text)
{
    if (!text)
        return 0;
    const QFont f = font_.qfont();
    // Measuring against the target device makes the widths follow its resolution; without a device
    // Qt's default metrics serve.
    QPaintDevice *dev = metricsDevice();
    const QFontMetrics fm = dev ? QFontMetrics(f, dev) : QFontMetrics(f);
    return fm.horizontalAdvance(vkit::toQ(text));
}

int vDC::TextHeight(int &ascent, int &descent)
{
    const QFont f = font_.qfont();
    QPaintDevice *dev = metricsDevice();
    const QFontMetrics fm = dev ? QFontMetrics(f, dev) : QFontMetrics(f);
    ascent = fm.ascent();
    descent = fm.descent();
    return ascent + descent;
}

// Sizes below 1 become 1, because an image without pixels cannot be painted on.
vMemoryDC::vMemoryDC(int width, int height)
    : image_(new QImage(width > 0 ? width : 1, height > 0 ? height : 1, QImage::Format_RGB32))
{
    image_->setDotsPerMeterX(kDotsPerMeter);
    image_->setDotsPerMeterY(kDotsPerMeter);
    // A new QImage has undefined pixels until it is filled.
    image_->fill(Qt::white);
}

vMemoryDC::~vMemoryDC() = default;

int vMemoryDC::GetPhysWidth() { return image_->width(); }
int vMemoryDC::GetPhysHeight() { return image_->height(); }
const QImage &vMemoryDC::image() const { return *image_; }

// Each drawing call gets a fresh painter with default settings, so pen, brush and font must be set
// every time. Deleting it in endPaint() frees the image for the next painter.
QPainter *vMemoryDC::beginPaint()
{
    return new QPainter(image_.get());
}

void vMemoryDC::endPaint(QPainter *painter)
{
    delete painter;
}

QPaintDevice *vMemoryDC::metricsDevice()
{
    return image_.get();
}
