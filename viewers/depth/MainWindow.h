// depth's main window: the residual curve with a cross-hair picker and a
// panner on the middle button, print and export, and the text export of
// the curve.
#pragma once

#include "Plot.h"
#include "ViewerWindowBase.h"

#include <QList>
#include <QString>

class QwtPlotPanner;
class QwtPlotPicker;

class MainWindow : public ViewerWindowBase {
    Q_OBJECT

public:
    // Keeps the lists by reference (they must outlive the window), builds
    // the window and writes `postScriptFile`.
    MainWindow(QList<float> &depths, QList<float> &residuals, QString postScriptFile, ViewerUi &ui);
    ~MainWindow() override;

    Plot *plot = nullptr;
    QwtPlotPicker *picker = nullptr;
    QwtPlotPanner *panner = nullptr;

    // The start directory of the next text export.
    const QString &exportDirectory() const { return userTableDirectory; }

public slots:
    void exportData() override;

protected:
    void paintPages(QPrinter &printer, const PrintOptions &options) override;
    void paintCommandLineFile(QPrinter &printer, const PrintOptions &options) override;
    void afterExport() override;
    QPageLayout::Orientation pageOrientation() const override { return QPageLayout::Portrait; }
    QString documentTitle() const override;
    void afterZoom(const QFont &font) override;
    QString aboutText() const override;
    void readViewerSettings(QSettings &settings) override;
    void writeViewerSettings(QSettings &settings) override;

private:
    QString userTableDirectory;
    QList<float> &depths;
    QList<float> &residuals;
};
