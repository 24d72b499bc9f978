// Where depth puts its plot on a printed page (device units of the page).
#pragma once

#include <QRect>

// Print, PDF and PostScript export: with r = plot width / plot height, a
// wide plot (r > 1) takes 0.8 of the page width and keeps its shape, any
// other half the page height; centred, 5 % of the page height from the top.
QRect printLayout(int plotWidth, int plotHeight, int pageWidth, int pageHeight);

// The PostScript file of the command line, the same for every window: half
// the page height high, two thirds of that wide, centred, 5 % from the top.
QRect commandLineFileLayout(int pageWidth, int pageHeight);
