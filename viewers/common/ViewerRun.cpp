/*
 * Applies the style, then derives the paths; the QApplication must already exist.
 */
#include "ViewerRun.h"

#include "ViewerStyle.h"
#include "ViewerTexts.h"

void prepareViewer()
{
    applyViewerStyle();
    setRootPaths(QCoreApplication::applicationDirPath());
}
