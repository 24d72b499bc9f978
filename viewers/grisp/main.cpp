// grisp: observed against synthetic surface-wave amplitude spectra, station
// by station, written as PostScript.
// Usage: grisp DATA_DIRECTORY first|second POSTSCRIPT_FILE
#include "RunGrisp.h"
#include "ViewerUi.h"

#include <QApplication>

#include <winstart/WindowPlatform.h>

#include <clocale>

int main(int argc, char **argv)
{
    Q_INIT_RESOURCE(grisp);
    if (!windowPlatformUsable(argc, argv))
        return 1;
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QtViewerUi ui;
    return runGrisp(QApplication::arguments(), ui, RunMode::EventLoop);
}
