/*
 * Holds grisp's fixed strings behind plain functions, so the start-up checks, the window and the
 * colour rules compare and split the same texts.
 */
#include "GrispTexts.h"

#include "ViewerTexts.h"

namespace {

const QString MAIN_WINDOW_CAPTION = QStringLiteral("Comparison of synthetic & observed SW Spectra");
const QString MOMENT_TENSOR_PROFILE_NAME = QStringLiteral("observed&synthetic moment tensor");
const QString MOMENT_TENSOR_LOCATOR_FILE_NAME = QStringLiteral("_obs _cal");
const QString SECOND_MOMENT_PROFILE_NAME = QStringLiteral("observed&synthetic second moment");
// The outer blanks make empty parts in a plain split, so users must skip those. The order matters
// too: curveColour() pairs the locators with its colours by position.
const QString SECOND_MOMENT_LOCATOR_FILE_NAME = QStringLiteral(" m1oa_t inca_t fica_t ");

} // namespace

QString mainWindowCaption() { return MAIN_WINDOW_CAPTION; }
QString momentTensorProfileName() { return MOMENT_TENSOR_PROFILE_NAME; }
QString momentTensorLocatorFileName() { return MOMENT_TENSOR_LOCATOR_FILE_NAME; }
QString secondMomentProfileName() { return SECOND_MOMENT_PROFILE_NAME; }
QString secondMomentLocatorFileName() { return SECOND_MOMENT_LOCATOR_FILE_NAME; }
QString grispUsage()
{
    return QStringLiteral("usage: grisp \"data directory\" first/second \"PostScript file name\"");
}
