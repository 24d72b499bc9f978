/*
 * Builds the window around one plot and supplies what the base class asks for when it prints,
 * exports, zooms or stores settings. The constructor fixes the order: shell and settings, plot,
 * picker and panner, fonts, and last the PostScript file. Both paint methods hand the plot a page
 * rectangle and differ only in how it is computed. The text export reads the same two lists that
 * filled the plot.
 */
#include "MainWindow.h"

#include "DepthTexts.h"
#include "PageLayout.h"
#include "ViewerTexts.h"
#include "ViewerUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QSettings>
#include <QTextStream>

#include <qwt_picker_machine.h>
#include <qwt_plot_panner.h>
#include <qwt_plot_picker.h>
#include <qwt_text.h>

MainWindow::MainWindow(QList<float> &depths_, QList<float> &residuals_, QString postScriptFile, ViewerUi &ui)
    : ViewerWindowBase(ui), depths(depths_), residuals(residuals_)
{
    ShellTexts texts;
    texts.settingsApplication = QStringLiteral("Kelvo Draw Depth");
    texts.pdfStatusTip = tr("Save depth curve as p&df file");
    texts.textExport = true;
    // Reads the settings too, through readViewerSettings(). The plot does not exist yet at this
    // point, so that hook must not touch it.
    buildShell(texts);

    plot = new Plot(this, depths, residuals);

    picker = new QwtPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, QwtPicker::CrossRubberBand, QwtPicker::AlwaysOn,
                               plot->canvas());
    picker->setStateMachine(new QwtPickerDragPointMachine);
    picker->setRubberBandPen(QPen(Qt::green));
    picker->setTrackerPen(QPen(Qt::black));

    panner = new QwtPlotPanner(plot->canvas());
    panner->setMouseButton(Qt::MiddleButton, Qt::NoModifier);

    setCentralWidget(plot);

    const QFont f = font();
    // Also sets the plot's titles, which its constructor leaves empty. It has to run before the
    // PostScript file is painted, or that file would lack them.
    plot->ChangeFont(f);
    picker->setTrackerFont(f);

    // Must stay last: it paints through paintCommandLineFile(), which needs the finished plot.
    SavePSFile(postScriptFile);
}

MainWindow::~MainWindow() = default;

QString MainWindow::documentTitle() const { return plot->title().text(); }

void MainWindow::paintPages(QPrinter &printer, const PrintOptions &options)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // The plot's current size on screen decides the shape on paper, so resizing the window changes
    // the printed proportions.
    plot->print(&painter, printLayout(plot->width(), plot->height(), printer.width(), printer.height()), options);
}

void MainWindow::paintCommandLineFile(QPrinter &printer, const PrintOptions &options)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // Leaves the plot's size out, because during construction the window has not been shown and
    // that size means nothing yet.
    plot->print(&painter, commandLineFileLayout(printer.width(), printer.height()), options);
}

void MainWindow::afterExport() { plot->ChangeFont(font()); }

void MainWindow::afterZoom(const QFont &f)
{
    plot->ChangeFont(f);
    picker->setTrackerFont(f);
}

QString MainWindow::aboutText() const
{
    return tr("<h2>depth version 1.40.1</h2>"
              "<p><b>Lumaxis</b> is a program for drawing <b>Residuals</b> as a function of source depth. ") +
           aboutPackageParagraph();
}

void MainWindow::readViewerSettings(QSettings &settings)
{
    // Falls back to the home path when nothing is stored. The key must match the one in
    // writeViewerSettings().
    userTableDirectory =
        QDir::toNativeSeparators(settings.value(QStringLiteral("saveUserTableDirectory"), userHomePath()).toString());
}

void MainWindow::writeViewerSettings(QSettings &settings)
{
    settings.setValue(QStringLiteral("saveUserTableDirectory"), userTableDirectory);
}

void MainWindow::exportData()
{
    const QString name = askExportFileName(tr("Save the curves as text file under a new name"), userTableDirectory,
                                           saveCurveFilters(), saveCurveFileFilterLocator());
    if (name.isEmpty())
        return;
    // Remembered even when the file cannot be written.
    userTableDirectory = QFileInfo(name).absoluteDir().absolutePath();

    QFile file(name);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate);
    if (ok) {
        QTextStream out(&file);
        // One index serves both lists, which relies on their equal length. Six significant digits
        // turn 0.1234567 into 0.123457, and the blank between the fields lets readCurve() read the
        // file back.
        for (int i = 0; i < depths.size(); ++i)
            out << QStringLiteral("%1 %2\n").arg(QString::number(double(depths[i]), 'g', 6),
                                                 QString::number(double(residuals[i]), 'g', 6));
        out.flush();
        // A full disk shows only when the data reach the file.
        ok = out.status() == QTextStream::Ok;
        // Closing writes out what the file object still buffers, so its error state is final only
        // afterwards.
        file.close();
        ok = ok && file.error() == QFileDevice::NoError;
    }
    if (!ok)
        ui().message(this, QMessageBox::Warning, QString(), tr("Can't open file for writing\n %1").arg(name),
                     QMessageBox::Ok);
}
