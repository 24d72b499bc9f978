// Colour-mapped icons.
#include <cstdio>

#include <QImage>

#include "vkit/vicon.h"

// Decodes a colour-mapped byte array into an ARGB image on the first call of image() and keeps
// that image until destruction. The constructor stores only the pointer, so the bytes must stay
// valid until then.
vIcon::vIcon(const unsigned char *ic, int h, int w, int d, IconType it)
    : icon(ic), height(h), width(w), depth(d), iType(it)
{
}

vIcon::~vIcon()
{
    delete image_;
}

const QImage &vIcon::image() const
{
    if (image_)
        return *image_;
    const int w = width > 0 ? width : 0;
    const int h = height > 0 ? height : 0;
    image_ = new QImage(w, h, QImage::Format_ARGB32);
    image_->fill(Qt::transparent);
    if (!icon || w == 0 || h == 0)
        return *image_;
    // The first byte is the colour count minus one: a value of 1 means 2 colours, whose 6 map
    // bytes follow, and the pixels start at byte 7.
    const int colours = icon[0] + 1;
    const unsigned char *map = icon + 1;
    const unsigned char *pixels = map + 3 * colours;
    bool reported = false;
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image_->scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int index = pixels[y * w + x];
            // Such pixels stay transparent from the fill above, and only the first is reported.
            if (index >= colours) {
                if (!reported) {
                    fprintf(stderr, "vkit: icon %dx%d uses colour index %d beyond its %d colours\n", h, w, index,
                            colours);
                    reported = true;
                }
                continue;
            }
            line[x] = qRgb(map[3 * index], map[3 * index + 1], map[3 * index + 2]);
        }
    }
    return *image_;
}
