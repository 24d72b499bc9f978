// grisp's main window: the viewer shell with grisp's texts, the profile
// chosen by the mode word and the data read from the data directory, cut
// into pages of at most nine plots (all Love pages before all Rayleigh
// pages), shown one at a time with Forward/Back and a normalization box.
// Every page goes to the PostScript file of the command line.
#pragma once

#include "ViewerWindowBase.h"

#include <QSize>
#include <QString>

#include <vector>

class CDataInfo;
class CDataSet;
class GraphWin;
class QComboBox;

class MainWindow : public ViewerWindowBase {
    Q_OBJECT

public:
    // Reads the data directory for the mode word's profile, shows the
    // first page and writes `postScriptFileName` before it returns.
    MainWindow(QString &dataDirectory, QString &mode, QString postScriptFileName, ViewerUi &ui);
    ~MainWindow() override;

    // The running grisp window, or null.
    static MainWindow *grispWindow();

    void loadProjectDirectory(const QString &directory);
    // Computes the pages and shows the first one.
    void configure();
    // Shows the page of the data sets from pageBounds[first] up to, not
    // including, pageBounds[last].
    void SetGraphWidget(int first, int last);
    // The window font to the shown page's plots, one point more to its labels.
    void SetFontToGraph();
    // Paints every page onto `printer`; nothing when it cannot begin.
    void PrintPrinterPainter(QPrinter &printer, const PrintOptions &options);

    QString mode;
    QString profileName;
    QAction *forwardAct = nullptr;
    QAction *backAct = nullptr;
    QComboBox *normalizationCombo = nullptr;
    QString dataDirectory;
    CDataInfo *dataInfo = nullptr;
    QString postScriptFileName;
    int normalizationType = 0;
    int pageIndex = 0;
    GraphWin *graphWin = nullptr;
    std::vector<CDataSet *> dataSets;
    std::vector<int> pageBounds;
    int loveFullPages = 0, loveRemainder = 0;
    int rayleighFullPages = 0, rayleighRemainder = 0;
    int pageCount = 0;
    int rows = 3, cols = 3;
    // The cell size the last print run started from (the on-screen size
    // of the first plot) and the one it ended with.
    QSize printStartCell, printEndCell;

public slots:
    void forward();
    void back();
    void setNormalization(int type);
    void exportData() override;

protected:
    void createViewerActions() override;
    void addViewerToolBarControls(QToolBar *toolBar) override;
    void paintPages(QPrinter &printer, const PrintOptions &options) override;
    QPageLayout::Orientation pageOrientation() const override { return QPageLayout::Landscape; }
    QString aboutText() const override;
    void afterZoom(const QFont &font) override;

private:
    void showPage();
    std::vector<CDataSet *> pageDataSets(int page) const;
};
