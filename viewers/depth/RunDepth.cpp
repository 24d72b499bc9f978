/*
 * Checks the arguments, reads the curve file completely, then builds the window and runs it. Input
 * failures return before a window exists, so the PostScript file is not touched.
 */
#include "RunDepth.h"

#include "CurveFile.h"
#include "DepthTexts.h"
#include "MainWindow.h"
#include "ViewerRun.h"
#include "ViewerTexts.h"
#include "ViewerUi.h"

#include <QFile>
#include <QTextStream>

int runDepth(const QStringList &args, ViewerUi &ui, RunMode mode, const std::function<void(MainWindow &)> &built)
{
    if (args.size() < 3) {
        ui.message(nullptr, QMessageBox::Critical, mainWindowCaption(), depthUsage(), QMessageBox::Ok);
        return 1;
    }
    const QString curveFile = args[1];
    if (!QFile::exists(curveFile)) {
        ui.message(nullptr, QMessageBox::Critical, mainWindowCaption(),
                   QStringLiteral("File '%1' does not exist").arg(curveFile), QMessageBox::Close);
        return 1;
    }
    QFile file(curveFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ui.message(nullptr, QMessageBox::Warning, mainWindowCaption(),
                   QStringLiteral("Cannot open file for reading\n%1:\n%2.").arg(curveFile, file.errorString()),
                   QMessageBox::Ok);
        return 1;
    }
    QList<float> depths, residuals;
    {
        // The inner scope ends the stream before the file it reads from is closed.
        QTextStream in(&file);
        readCurve(in, depths, residuals);
    }
    file.close();

    prepareViewer();

    // The constructor already writes the PostScript file. The window refers to the two local
    // lists; declared after them, it is destroyed first.
    MainWindow window(depths, residuals, args[2], ui);
    return runViewerWindow(window, mode, built);
}
