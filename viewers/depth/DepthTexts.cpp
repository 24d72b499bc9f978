/*
 * Keeps depth's fixed texts as constants and returns copies of them.
 */
#include "DepthTexts.h"

#include "ViewerTexts.h"

namespace {

const QString MAIN_WINDOW_CAPTION = QStringLiteral("The Function of Source Depth");
const QString CURVE_FILE_FILTER_LOCATOR = QStringLiteral(".txt");
// Must stay below the extension constant it is built from: constants in one file are initialised
// from top to bottom.
const QString SAVE_CURVE_FILE_FILTERS =
    QStringLiteral("Polarity files (*") + CURVE_FILE_FILTER_LOCATOR + QStringLiteral(");;Any files (*)");

} // namespace

QString mainWindowCaption() { return MAIN_WINDOW_CAPTION; }
QString saveCurveFileFilterLocator() { return CURVE_FILE_FILTER_LOCATOR; }
QString saveCurveFilters() { return SAVE_CURVE_FILE_FILTERS; }
QString depthUsage() { return QStringLiteral("usage: depth \"curve file name\" \"PostScript file name\""); }
