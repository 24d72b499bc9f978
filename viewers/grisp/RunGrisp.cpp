/*
 * Chains check, preparation, window and run. A failed check ends before prepareViewer(); a passed
 * one guarantees the argument indices used for the window, which lives on the stack until the run
 * returns.
 */
#include "RunGrisp.h"

#include "GrispStartup.h"
#include "MainWindow.h"
#include "ViewerRun.h"
#include "ViewerTexts.h"
#include "ViewerUi.h"

int runGrisp(const QStringList &args, ViewerUi &ui, RunMode mode, const std::function<void(MainWindow &)> &built)
{
    const StartupCheck check = checkGrispStartup(args);
    if (!check.ok) {
        ui.message(nullptr, QMessageBox::Critical, mainWindowCaption(), check.text, check.button);
        return 1;
    }
    prepareViewer();

    QString dataDirectory = args[1], word = args[2];
    MainWindow window(dataDirectory, word, args[3], ui);
    return runViewerWindow(window, mode, built);
}
