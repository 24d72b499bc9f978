// depth: shows the residual of the inversion as a function of source depth
// and writes it as PostScript.  Usage: depth CURVE_FILE POSTSCRIPT_FILE
#include "RunDepth.h"
#include "ViewerUi.h"

#include <QApplication>

#include <winstart/WindowPlatform.h>

#include <clocale>

int main(int argc, char **argv)
{
    Q_INIT_RESOURCE(depth);
    if (!windowPlatformUsable(argc, argv))
        return 1;
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QtViewerUi ui;
    return runDepth(QApplication::arguments(), ui, RunMode::EventLoop);
}
