#include "MainWindow.h"

#include "DataInfo.h"
#include "GrispTexts.h"

#include <QPainter>
#include <QPrinter>
#include <QWidget>

MainWindow::MainWindow(QString &dataDirectory, QString &mode, QString postScriptFileName_, ViewerUi &ui)
    : ViewerWindowBase(ui), postScriptFileName(postScriptFileName_)
{
    ShellTexts texts;
    texts.settingsApplication = QStringLiteral("Kelvo Draw ObsCal");
    buildShell(texts);

    if (mode.contains(QLatin1String("first")))
        profileName = momentTensorProfileName();
    if (mode.contains(QLatin1String("second")))
        profileName = secondMomentProfileName();
    dataInfo = new CDataInfo(dataDirectory, profileName, ui);

    setCentralWidget(new QWidget(this));
    SavePSFile(postScriptFileName);
}

MainWindow::~MainWindow() { delete dataInfo; }

void MainWindow::paintPages(QPrinter &printer, const PrintOptions &)
{
    QPainter painter;
    painter.begin(&printer);
}

QString MainWindow::aboutText() const
{
    return tr("<h2>depth version 1.40.1</h2>"
              "<p><b>Lumaxis</b> is a program for drawing <b>observed and synthetic</b> surface wave amplitude "
              "spectra calculated for the best values of variable parameters. "
              "<p>It belongs to the Ravlin package for the inversion of long-period surface-wave spectra; "
              "see the package's documentation under the installation directory's doc folder.");
}
