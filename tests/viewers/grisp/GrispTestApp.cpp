/*
 * Starts the shared viewer test application, then registers grisp's images once.
 */
#include "GrispTestApp.h"

#include "ViewerTestApp.h"

#include <QtGlobal>

void grispTestApp()
{
    viewerTestApp();
    static const bool registered = [] {
        Q_INIT_RESOURCE(grisp);
        return true;
    }();
    (void)registered;
}
