/*
 * Computes centred plot rectangles in whole device units, cutting off fractions.
 */
#include "PageLayout.h"

QRect printLayout(int plotWidth, int plotHeight, int pageWidth, int pageHeight)
{
    // A 600 x 400 plot on a 1000 x 1400 page has r = 1.5, giving w = 800, h = 533, x = 100, y =
    // 70.
    const float r = static_cast<float>(plotWidth) / static_cast<float>(plotHeight);
    int w, h;
    if (r > 1) {
        w = static_cast<int>(0.8 * pageWidth);
        h = static_cast<int>(w / r);
    } else {
        h = static_cast<int>(0.5 * pageHeight);
        w = static_cast<int>(h * r);
    }
    return QRect((pageWidth - w) / 2, static_cast<int>(0.05 * pageHeight), w, h);
}

QRect commandLineFileLayout(int pageWidth, int pageHeight)
{
    const int h = static_cast<int>(0.5 * pageHeight);
    const int w = static_cast<int>(h / 1.5);
    return QRect((pageWidth - w) / 2, static_cast<int>(0.05 * pageHeight), w, h);
}
