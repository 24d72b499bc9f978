// Drawing: colours, pens, brushes, fonts and drawing contexts.
#pragma once

#include <memory>

class QFont;
class QImage;
class QPainter;
class QPaintDevice;

class vColor {
public:
    vColor(int red = 0, int green = 0, int blue = 0) : r_(red), g_(green), b_(blue) {}
    void Set(int red, int green, int blue)
    {
        r_ = red;
        g_ = green;
        b_ = blue;
    }
    int r() const { return r_; }
    int g() const { return g_; }
    int b() const { return b_; }
    bool operator==(const vColor &o) const { return r_ == o.r_ && g_ == o.g_ && b_ == o.b_; }
    bool operator!=(const vColor &o) const { return !(*this == o); }

private:
    int r_, g_, b_;
};

// Pen and brush styles.
enum : int { vSolid = 0, vTransparent = 1, vDash = 2, vDot = 3 };

class vPen {
public:
    vPen(const vColor &color = vColor(), int width = 1, int style = vSolid)
        : color_(color), width_(width), style_(style)
    {
    }
    void SetColor(const vColor &c) { color_ = c; }
    void SetWidth(int w) { width_ = w; }
    void SetStyle(int s) { style_ = s; }
    const vColor &GetColor() const { return color_; }
    int GetWidth() const { return width_; }
    int GetStyle() const { return style_; }

private:
    vColor color_;
    int width_;
    int style_;
};

class vBrush {
public:
    vBrush(const vColor &color = vColor(255, 255, 255), int style = vSolid) : color_(color), style_(style) {}
    void SetColor(const vColor &c) { color_ = c; }
    void SetStyle(int s) { style_ = s; }
    const vColor &GetColor() const { return color_; }
    int GetStyle() const { return style_; }

private:
    vColor color_;
    int style_;
};

enum vFontID : int { vfDefaultSystem = 0, vfSansSerif = 1, vfSerif = 2, vfFixed = 3 };
// Font style (vNormal, vItalic) and weight (vNormal, vBold).
enum : int { vNormal = 0, vItalic = 1, vBold = 2 };

class vFont {
public:
    vFont(vFontID family = vfSansSerif, int points = 10, int style = vNormal, int weight = vNormal,
          int underline = 0)
        : family_(family), points_(points), style_(style), weight_(weight), underline_(underline)
    {
    }
    void SetFontValues(vFontID family, int points, int style, int weight, int underline = 0)
    {
        *this = vFont(family, points, style, weight, underline);
    }
    vFontID GetFamily() const { return family_; }
    int GetPointSize() const { return points_; }
    int GetStyle() const { return style_; }
    int GetWeight() const { return weight_; }
    int GetUnder() const { return underline_; }
    // A font whose size counts device pixels (PostScript points on a
    // PostScript context) instead of points.
    static vFont Pixels(vFontID family, int pixels, int style = vNormal, int weight = vNormal)
    {
        vFont f(family, pixels, style, weight);
        f.pixels_ = true;
        return f;
    }
    bool IsPixelSize() const { return pixels_; }
    // The matching Qt font.
    QFont qfont() const;

private:
    vFontID family_;
    int points_;
    int style_;
    int weight_;
    int underline_;
    bool pixels_ = false;
};

// A drawing context.  Coordinates are device pixels (points for PostScript),
// x to the right, y down; texts are placed by their baseline.
class vDC {
public:
    vDC();
    virtual ~vDC();
    vDC(const vDC &) = delete;
    vDC &operator=(const vDC &) = delete;

    // Fills everything with the background colour.
    virtual void Clear();
    virtual void DrawLine(int x1, int y1, int x2, int y2);
    // Filled with the brush, outlined with the pen, w x h pixels.
    virtual void DrawRectangle(int x, int y, int width, int height);
    // y is the baseline; the text stands on the background colour.
    virtual void DrawText(int x, int y, const char *text);

    virtual void SetPen(const vPen &pen) { pen_ = pen; }
    vPen GetPen() const { return pen_; }
    virtual void SetBrush(const vBrush &brush) { brush_ = brush; }
    vBrush GetBrush() const { return brush_; }
    virtual void SetFont(const vFont &font) { font_ = font; }
    vFont GetFont() const { return font_; }
    virtual void SetBackground(const vColor &color) { background_ = color; }
    vColor GetBackground() const { return background_; }

    virtual int TextWidth(const char *text);
    // Height of a text line; ascent and descent are returned too.
    virtual int TextHeight(int &ascent, int &descent);

    virtual int GetPhysWidth() = 0;
    virtual int GetPhysHeight() = 0;

    // Printing: 1 when printing started (only printing contexts start it).
    virtual int BeginPrinting() { return 0; }
    virtual void BeginPage() {}
    virtual void EndPage() {}
    virtual void EndPrinting() {}

protected:
    // The painter for one drawing call, or null when there is nowhere to
    // draw; endPaint is called after every drawing call.
    virtual QPainter *beginPaint() = 0;
    virtual void endPaint(QPainter *painter) = 0;
    // Whole drawing area, for Clear.
    virtual void drawingSize(int &width, int &height);
    // Device the font metrics refer to (null: the screen).
    virtual QPaintDevice *metricsDevice() { return nullptr; }

private:
    vPen pen_;
    vBrush brush_;
    vFont font_;
    vColor background_;
};

// An off-screen RGB image of a fixed size; drawing beyond it is clipped.
class vMemoryDC : public vDC {
public:
    vMemoryDC(int width, int height);
    ~vMemoryDC() override;

    int GetPhysWidth() override;
    int GetPhysHeight() override;
    const QImage &image() const;

protected:
    QPainter *beginPaint() override;
    void endPaint(QPainter *painter) override;
    QPaintDevice *metricsDevice() override;

private:
    std::unique_ptr<QImage> image_;
};
