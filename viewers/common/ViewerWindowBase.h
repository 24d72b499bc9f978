// The main window skeleton shared by the viewers: title and icon, the
// actions with their "&Help" menu and "File" tool bar, the status bar, the
// persistent settings, font zoom, the about boxes, printing, export to PDF
// and PostScript, and the PostScript file written without asking.
//
// A viewer derives its MainWindow from this class, calls buildShell() first
// in its constructor, builds its view, and ends its constructor with
// SavePSFile().  It paints its view through the hooks below.
#pragma once

#include "PlotRender.h"

#include <QMainWindow>
#include <QPageLayout>
#include <QString>

class QAction;
class QMenu;
class QPrinter;
class QSettings;
class QToolBar;
class ViewerUi;

class ViewerWindowBase : public QMainWindow {
    Q_OBJECT

public:
    // The one main window of the program (set when it starts being built).
    static ViewerWindowBase *self;

    ~ViewerWindowBase() override;

    // Writes the view to `fileName` as PostScript: no dialog, no question,
    // no report; an existing file is replaced, and nothing is painted when
    // the file cannot be opened.
    void SavePSFile(QString fileName);

    // The home directory for an empty path, else the absolute path of the
    // directory that holds `path`.
    QString AbsDir(QString path) const;
    static QString strippedName(const QString &fullFileName);

    // The size the user gave the window (or the stored one): the window's
    // size, except where it was only widened or heightened to its minimum.
    // This is the size stored, and the one a zoom returns to.
    QSize userSize() const;

    // The settings store of this viewer.
    static const char *settingsOrganization() { return "Kelvo"; }

public slots:
    void about();
    void aboutQwt();
    void zoomin();
    void zoomout();
    void print();
    void pdf();
    void ps();
    virtual void exportData();

protected:
    struct ShellTexts {
        QString settingsApplication; // "Kelvo Draw Depth", ...
        QString pdfStatusTip = QStringLiteral("Save plots as p&df file");
        bool textExport = false;     // exportAct in the menu and tool bar
    };

    explicit ViewerWindowBase(ViewerUi &ui);

    // Title, icon, actions, menu, tool bar, status bar, then the settings.
    void buildShell(const ShellTexts &texts);

    // Paints the view onto a printer for print(), pdf() and ps().  Nothing
    // is painted when painting on the printer cannot start.
    virtual void paintPages(QPrinter &printer, const PrintOptions &options) = 0;
    // The same for the PostScript file of the command line.
    virtual void paintCommandLineFile(QPrinter &printer, const PrintOptions &options)
    {
        paintPages(printer, options);
    }
    // Called after an export or the command-line file was painted.
    virtual void afterExport() {}
    virtual QPageLayout::Orientation pageOrientation() const = 0;
    // The title of the view; the document name of a print when not empty.
    virtual QString documentTitle() const { return QString(); }
    // Called with the new window font after a zoom.
    virtual void afterZoom(const QFont &) {}
    // The rich text of the about box.
    virtual QString aboutText() const = 0;
    // A viewer's own actions, made after the shell's.
    virtual void createViewerActions() {}
    // A viewer's own tool bar controls, placed before exitAct.
    virtual void addViewerToolBarControls(QToolBar *) {}
    virtual void readViewerSettings(QSettings &) {}
    virtual void writeViewerSettings(QSettings &) {}

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // The save-file dialog followed by the extension rule and, when the
    // extension was added and the file exists, the overwrite question.
    // Returns the file name, or an empty text when nothing is to be written.
    QString askExportFileName(const QString &caption, const QString &directory, const QString &filter,
                              const QString &extension);

    ViewerUi &ui() { return ui_; }

    void createActions();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void readSettings();
    void writeSettings();

    QMenu *helpMenu = nullptr;
    QToolBar *fileToolBar = nullptr;
    QAction *exitAct = nullptr;
    QAction *zoomInAct = nullptr;
    QAction *zoomOutAct = nullptr;
    QAction *printAct = nullptr;
    QAction *psAct = nullptr;
    QAction *pdfAct = nullptr;
    QAction *exportAct = nullptr;
    QAction *aboutAct = nullptr;
    QAction *aboutQwtAct = nullptr;
    QAction *aboutQtAct = nullptr;

private:
    void exportTo(bool pdfFormat);
    void setFontPointSize(int points);
    // Resizes the window to userSize() once its layout is up to date.
    void showUserSize();

    ViewerUi &ui_;
    ShellTexts texts_;
    QSize userSize_;
};
