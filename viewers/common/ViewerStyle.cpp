/*
 * Tries two style names in turn and adopts the palette of the one found.
 */
#include "ViewerStyle.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

void applyViewerStyle()
{
    QStyle *style = QStyleFactory::create(QStringLiteral("plastique"));
    if (!style)
        style = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!style)
        return;
    // The application takes ownership of the style here.
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
}
