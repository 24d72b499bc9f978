// grisp's main window: the viewer shell with grisp's texts, the profile
// chosen by the mode word and the data read from the data directory.  The
// pages of spectra are painted through paintPages().
#pragma once

#include "ViewerWindowBase.h"

#include <QString>

class CDataInfo;

class MainWindow : public ViewerWindowBase {
    Q_OBJECT

public:
    // Reads the data directory for the mode word's profile and writes
    // `postScriptFileName` before it returns.
    MainWindow(QString &dataDirectory, QString &mode, QString postScriptFileName, ViewerUi &ui);
    ~MainWindow() override;

    QString profileName;
    CDataInfo *dataInfo = nullptr;
    QString postScriptFileName;

protected:
    // Until the spectra pages exist: one blank page.
    void paintPages(QPrinter &printer, const PrintOptions &options) override;
    QPageLayout::Orientation pageOrientation() const override { return QPageLayout::Landscape; }
    QString aboutText() const override;
};
