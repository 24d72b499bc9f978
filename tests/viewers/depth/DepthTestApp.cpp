/*
 * Starts the shared viewer test application, then registers depth's images once.
 */
#include "DepthTestApp.h"

#include "ViewerTestApp.h"

#include <QtGlobal>

void depthTestApp()
{
    viewerTestApp();
    static const bool registered = [] {
        Q_INIT_RESOURCE(depth);
        return true;
    }();
    (void)registered;
}
