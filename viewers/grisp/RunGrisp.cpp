#include "RunGrisp.h"

#include "GrispStartup.h"
#include "MainWindow.h"
#include "ViewerStyle.h"
#include "ViewerTexts.h"
#include "ViewerUi.h"

#include <QApplication>

int runGrisp(const QStringList &args, ViewerUi &ui, RunMode mode, const std::function<void(MainWindow &)> &built)
{
    const StartupCheck check = checkGrispStartup(args);
    if (!check.ok) {
        ui.message(nullptr, QMessageBox::Critical, mainWindowCaption(), check.text, check.button);
        return 1;
    }
    applyViewerStyle();
    setRootPaths(QCoreApplication::applicationDirPath());

    QString dataDirectory = args[1], word = args[2];
    MainWindow window(dataDirectory, word, args[3], ui);
    window.show();
    if (built)
        built(window);
    if (mode == RunMode::BuildOnly) {
        window.close();
        return 0;
    }
    return QApplication::exec();
}
