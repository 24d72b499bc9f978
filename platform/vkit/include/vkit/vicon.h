// Colour-mapped icons.
#pragma once

class QImage;

enum IconType : int { Normal = 0, Transparent = 1 };

// A colour-mapped picture: the array holds one byte n-1 (n colours), 3*n
// bytes of red, green, blue, then height*width colour indices, row after row
// from the top.  Built as a static object; the conversion to an image happens
// the first time a control shows it.
class vIcon {
public:
    vIcon(const unsigned char *ic, int h, int w, int d = 8, IconType it = Normal);
    ~vIcon();
    vIcon(const vIcon &) = delete;
    vIcon &operator=(const vIcon &) = delete;

    const unsigned char *icon;
    int height;
    int width;
    int depth;
    IconType iType;

    // The picture as an ARGB image; an index beyond the colour map draws
    // transparent and is reported once on stderr.
    const QImage &image() const;

private:
    mutable QImage *image_ = nullptr;
};
