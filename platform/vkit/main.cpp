// The entry point of every window program: the program itself starts in
// AppMain.
#include <clocale>

#include <QApplication>
#include <QScreen>

#include "internal.h"
#include "vkit/vapp.h"

#include <winstart/WindowPlatform.h>

namespace vkit {

int runApplication(int &argc, char **argv)
{
    DebugState = takeDebugOption(argc, argv);
    if (!windowPlatformUsable(argc, argv))
        return 1;
    QApplication app(argc, argv);
    // Qt took the C library's locale from the environment; numbers in files
    // are always written and read with a decimal point.
    setlocale(LC_NUMERIC, "C");
    applyStyle();
    app.setQuitOnLastWindowClosed(false);
    if (theApp) {
        QScreen *screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->size() : QSize(1024, 768);
        theApp->initialize(size.width(), size.height());
    }
    int rc = AppMain(argc, argv);
    if (rc == 0 && theApp && !theApp->exitRequested() && theApp->windowCount() > 0)
        rc = app.exec();
    // Windows still open are closed through the application object (so a
    // program's Exit sees it), all before the Qt application goes.
    if (theApp && theApp->windowCount() > 0) {
        const bool requested = theApp->exitRequested();
        theApp->Exit();
        if (!requested)
            theApp->clearExitRequest();
    }
    if (theApp)
        theApp->destroyAllWindows();
    detail::flushRetired();
    return rc;
}

} // namespace vkit

int main(int argc, char **argv)
{
    return vkit::runApplication(argc, argv);
}
