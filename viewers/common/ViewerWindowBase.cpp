/*
 * Builds a viewer's main window and runs what its viewers have in common: actions, menu, tool bar,
 * saved geometry and font, zooming, printing and export. buildShell() sets it up in a fixed order,
 * since the menu and tool bar need the actions and the settings are applied to the finished shell.
 * Printing and interactive export share paintPages() and differ in the printer they hand to it.
 * userSize_ holds the size the user chose, apart from growth forced by the contents, so that
 * zooming, showing and closing can return to it or save it.
 */
#include "ViewerWindowBase.h"

#include "ExtensionRule.h"
#include "ViewerTexts.h"
#include "ViewerUi.h"

#include <psout/PostScriptFile.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include <qwt_global.h>

// The window constructed last, or null once that one is destroyed.
ViewerWindowBase *ViewerWindowBase::self = nullptr;

namespace {

const char *const kCreator = "Bode example";

} // namespace

ViewerWindowBase::ViewerWindowBase(ViewerUi &ui)
    : QMainWindow(nullptr), ui_(ui)
{
    self = this;
}

ViewerWindowBase::~ViewerWindowBase()
{
    // An older window that goes away must not clear the pointer to a newer one.
    if (self == this)
        self = nullptr;
}

void ViewerWindowBase::buildShell(const ShellTexts &texts)
{
    // Stored first, because the steps below read the texts for tips, the text export choice and
    // the settings name.
    texts_ = texts;
    setWindowTitle(mainWindowCaption());
    setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));
    createActions();
    createMenus();
    createToolBars();
    createStatusBar();
    readSettings();
}

void ViewerWindowBase::createActions()
{
    // Describes one action and the member that receives it. A null icon or shortcut is left out; a
    // null tip stands for the viewer's own PDF tip, which is known only at run time.
    struct Row {
        QAction **action;
        const char *icon;
        const char *text;
        const char *shortcut;
        const char *tip;
    };
    const QString pdfTip = texts_.pdfStatusTip;
    const Row rows[] = {
        {&exitAct, ":/images/exit.png", "E&xit", "Ctrl+Q", "Exit the application"},
        {&zoomInAct, ":/images/zoom-in.png", "Zoom &In", "Ctrl++", "Zoom in"},
        {&zoomOutAct, ":/images/zoom-out.png", "Zoom &Out", "Ctrl+-", "Zoom out"},
        {&printAct, ":/images/print.png", "&Print", "Ctrl+P", "Print depth curve"},
        {&pdfAct, ":/images/pdf.png", "Save as p&df file", "Ctrl+D", nullptr},
        {&psAct, ":/images/printps.png", "Sav&e as ps file", "Ctrl+E", "Save plots as postscript file"},
        {&exportAct, ":/images/fileexport.png", "Save as &text file", "Ctrl+T", "Save depth curve as text file"},
        {&aboutAct, nullptr, "&About", nullptr, "Show the application's About box"},
        {&aboutQwtAct, nullptr, "&About Q&wt", nullptr, "Show the Qwt library's About box"},
        {&aboutQtAct, nullptr, "About &Qt", nullptr, "Show the Qt library's About box"},
    };
    for (const Row &r : rows) {
        QAction *a = r.icon ? new QAction(QIcon(QString::fromLatin1(r.icon)), tr(r.text), this)
                            : new QAction(tr(r.text), this);
        if (r.shortcut)
            a->setShortcut(QKeySequence(tr(r.shortcut)));
        a->setStatusTip(r.tip ? tr(r.tip) : pdfTip);
        *r.action = a;
    }
    // Exit goes through close(), so closeEvent() saves the settings on this way out too.
    connect(exitAct, &QAction::triggered, this, &QWidget::close);
    connect(zoomInAct, &QAction::triggered, this, &ViewerWindowBase::zoomin);
    connect(zoomOutAct, &QAction::triggered, this, &ViewerWindowBase::zoomout);
    connect(printAct, &QAction::triggered, this, &ViewerWindowBase::print);
    connect(pdfAct, &QAction::triggered, this, &ViewerWindowBase::pdf);
    connect(psAct, &QAction::triggered, this, &ViewerWindowBase::ps);
    connect(exportAct, &QAction::triggered, this, &ViewerWindowBase::exportData);
    connect(aboutAct, &QAction::triggered, this, &ViewerWindowBase::about);
    connect(aboutQwtAct, &QAction::triggered, this, &ViewerWindowBase::aboutQwt);
    connect(aboutQtAct, &QAction::triggered, this, [this] { ui_.aboutQt(); });
    createViewerActions();
}

void ViewerWindowBase::createMenus()
{
    helpMenu = menuBar()->addMenu(tr("&Help"));
    helpMenu->addAction(printAct);
    helpMenu->addAction(psAct);
    helpMenu->addAction(pdfAct);
    // The action exists in either case; a viewer without text export only leaves it off the menu
    // and the tool bar.
    if (texts_.textExport)
        helpMenu->addAction(exportAct);
    helpMenu->addSeparator();
    helpMenu->addAction(zoomInAct);
    helpMenu->addAction(zoomOutAct);
    helpMenu->addAction(aboutAct);
    helpMenu->addAction(aboutQwtAct);
    helpMenu->addAction(aboutQtAct);
    helpMenu->addSeparator();
    helpMenu->addAction(exitAct);
}

void ViewerWindowBase::createToolBars()
{
    fileToolBar = addToolBar(tr("File"));
    fileToolBar->addAction(printAct);
    fileToolBar->addAction(psAct);
    fileToolBar->addAction(pdfAct);
    if (texts_.textExport)
        fileToolBar->addAction(exportAct);
    fileToolBar->addSeparator();
    fileToolBar->addAction(zoomInAct);
    fileToolBar->addAction(zoomOutAct);
    fileToolBar->addSeparator();
    addViewerToolBarControls(fileToolBar);
    fileToolBar->addAction(exitAct);
}

void ViewerWindowBase::createStatusBar() { statusBar()->showMessage(tr("Ready")); }

void ViewerWindowBase::readSettings()
{
    // Must name the same organization and application as writeSettings(), or the saved values are
    // not found again.
    QSettings settings(QString::fromLatin1(settingsOrganization()), texts_.settingsApplication);
    const QPoint pos = settings.value(QStringLiteral("pos"), QPoint(100, 100)).toPoint();
    const QSize size = settings.value(QStringLiteral("size"), QSize(400, 600)).toSize();
    resize(size);
    // Taken from the settings and not from size(), because a minimum size may already have made
    // the window larger than asked.
    userSize_ = size;
    move(pos);
    bool ok = false;
    int points = settings.value(QStringLiteral("FontPointSize"), 10).toInt(&ok);
    // Text that is no number clears ok; that and values below 1 fall back to 10, so setPointSize()
    // gets a positive size.
    if (!ok || points < 1)
        points = 10;
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
    readViewerSettings(settings);
}

void ViewerWindowBase::writeSettings()
{
    QSettings settings(QString::fromLatin1(settingsOrganization()), texts_.settingsApplication);
    settings.setValue(QStringLiteral("pos"), pos());
    // Saves the chosen size, not the one on screen, so that growth forced by a large font does not
    // carry over into the next session.
    settings.setValue(QStringLiteral("size"), userSize());
    settings.setValue(QStringLiteral("FontPointSize"), font().pointSize());
    writeViewerSettings(settings);
}

void ViewerWindowBase::closeEvent(QCloseEvent *event)
{
    writeSettings();
    event->accept();
}

// Tells the user's size from one forced by the layout, each side on its own. With a kept width of
// 400 and a minimum of 520, a window 520 wide reports 400; dragged to 600 it is above the minimum
// and reports 600.
QSize ViewerWindowBase::userSize() const
{
    // A side that stands at the window's minimum and is longer than the
    // size kept is the layout's doing: the window shows the kept size again
    // when its contents need less.
    QSize s = size();
    const QSize least = minimumSize();
    if (s.width() <= least.width() && userSize_.width() < s.width())
        s.setWidth(userSize_.width());
    if (s.height() <= least.height() && userSize_.height() < s.height())
        s.setHeight(userSize_.height());
    return s;
}

void ViewerWindowBase::setFontPointSize(int points)
{
    // Has to come before the font changes: the test in userSize() compares the window with the
    // minimum size that belongs to the old font.
    userSize_ = userSize();
    // Qt refuses sizes below one point; the font stays as it is then.
    if (points >= 1) {
        QFont f = font();
        f.setPointSize(points);
        setFont(f);
    }
    // Runs even when the new size was refused; font() is then the unchanged font.
    afterZoom(font());
    showUserSize();
}

void ViewerWindowBase::showUserSize()
{
    // The minimum sizes of the contents take effect now, so that the
    // window grows only as far as they need and returns to the size kept
    // when they shrink.  A resize can thin a plot's labels and so lower
    // its minimum once more.
    for (int round = 0; round < 3; ++round) {
        // Handling a layout request can post another one for the parent, so a single pass may not
        // carry a new minimum from a nested widget up to the window.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QSize before = size();
        // Qt holds resize() to the minimum size, so each side ends up as the larger of the kept
        // size and the minimum.
        resize(userSize_);
        // A round that changes nothing ends the loop; the limit of three stops sizes that would
        // swing back and forth.
        if (size() == before)
            break;
    }
}

void ViewerWindowBase::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Built before its contents had their fonts, the window may have grown
    // to minimum sizes it no longer has.
    showUserSize();
}

void ViewerWindowBase::zoomin() { setFontPointSize(font().pointSize() + 1); }
// At 1 point this asks for 0, which setFontPointSize() refuses, so the font stays at 1.
void ViewerWindowBase::zoomout() { setFontPointSize(font().pointSize() - 1); }

void ViewerWindowBase::about() { ui_.about(this, tr("About Application"), aboutText()); }

void ViewerWindowBase::aboutQwt()
{
    const QString text =
        tr("<h2>About Qwt</h2><p>Qwt version is %1 <p><b>Qwt</b> is <b>Qt</b> windows for technical applications."
           "<p><b>Qwt library</b>contains GUI Components and utility classes, which are primarily useful for "
           "programs with a technical background (2D plots, histograms and etc.).<p><b>Qwt</b> provides "
           "single-source portability across <b>Linux</b> , <b>Unix</b> , <b>Windows</b>  and <b>Macintosh</b>."
           "<p>The library's home page is <a href=\"https://qwt.sourceforge.io\">qwt.sourceforge.io</a>.")
            .arg(QStringLiteral(QWT_VERSION_STR));
    QPixmap picture(QStringLiteral(":/images/qwtwidget.png"));
    // If the image cannot be loaded, the null pixmap is passed on unscaled and the box appears
    // without a picture.
    if (!picture.isNull())
        picture = picture.scaled(60, 60);
    ui_.plainBox(tr("About Qwt"), text, picture, QIcon(QStringLiteral(":/images/icon.png")));
}

void ViewerWindowBase::print()
{
    QPrinter printer(QPrinter::ScreenResolution);
    const QString title = documentTitle();
    if (!title.isEmpty()) {
        QString name = title;
        // A job name should be one line: a title of "A" and "B" on two lines becomes "A -- B".
        name.replace(QLatin1Char('\n'), tr(" -- "));
        printer.setDocName(name);
    }
    printer.setCreator(QString::fromLatin1(kCreator));
    printer.setPageOrientation(pageOrientation());
    // The options are read only after the dialog, since the user may switch the colour mode there;
    // cancelling paints nothing.
    if (ui_.printDialog(printer))
        paintPages(printer, printOptionsFor(printer));
}

void ViewerWindowBase::pdf() { exportTo(true); }
void ViewerWindowBase::ps() { exportTo(false); }
void ViewerWindowBase::exportData() {}

// An empty result means that the user cancelled, either in the file dialog or at the overwrite
// question, and the caller must then write nothing.
QString ViewerWindowBase::askExportFileName(const QString &caption, const QString &directory, const QString &filter,
                                            const QString &extension)
{
    const QString typed = ui_.saveFileName(this, caption, directory, filter);
    if (typed.isEmpty())
        return QString();
    const ExtensionChoice c = withExtension(typed, extension);
    // Qt's file dialog asks about overwriting only for the name as typed. For "plot" it checks
    // "plot", so the appended "plot.pdf" needs a question of its own; a name that already had its
    // extension is not asked about twice.
    if (c.appended && QFile::exists(c.name)) {
        const QString text = tr("File %1 already exists.\n Do you want to overwrite it?")
                                 .arg(QDir::toNativeSeparators(c.name));
        if (!ui_.askOverwrite(this, mainWindowCaption(), text))
            return QString();
    }
    return c.name;
}

void ViewerWindowBase::exportTo(bool pdfFormat)
{
    const QString name = askExportFileName(tr("Export File Name"), userHomePath(),
                                           pdfFormat ? tr("PDF Documents (*.pdf)") : tr("PostScript Documents (*.ps)"),
                                           pdfFormat ? QStringLiteral(".pdf") : QStringLiteral(".ps"));
    if (name.isEmpty())
        return;
    if (pdfFormat) {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageOrientation(pageOrientation());
        printer.setOutputFileName(name);
        printer.setCreator(QString::fromLatin1(kCreator));
        paintPages(printer, printOptionsFor(printer));
    } else {
        // The order matters here: begin() comes before its printer is set up, and finish() after
        // the pages are painted.
        psout::PostScriptFile file(name);
        if (!file.begin())
            return;
        file.printer().setPageOrientation(pageOrientation());
        file.printer().setCreator(QString::fromLatin1(kCreator));
        paintPages(file.printer(), printOptionsFor(file.printer()));
        file.finish();
    }
    // Reached after either format, but not after a cancelled dialog or a failed begin().
    afterExport();
}

// Writes without any dialog: the name is used as given, with no extension added and no overwrite
// question, and paintCommandLineFile() does the painting instead of paintPages(). If begin()
// fails, it returns without a message and without afterExport().
void ViewerWindowBase::SavePSFile(QString fileName)
{
    psout::PostScriptFile file(fileName);
    if (!file.begin())
        return;
    file.printer().setPageOrientation(pageOrientation());
    file.printer().setCreator(QString::fromLatin1(kCreator));
    paintCommandLineFile(file.printer(), printOptionsFor(file.printer()));
    file.finish();
    afterExport();
}

// Gives the folder that holds a file: "/data/a/curve.txt" yields "/data/a". A relative name is
// resolved against the current directory, and an empty one yields the home directory.
QString ViewerWindowBase::AbsDir(QString path) const
{
    if (path.isEmpty())
        return QDir::homePath();
    return QFileInfo(path).absoluteDir().absolutePath();
}

// Keeps what follows the last slash: "/data/a/curve.txt" yields "curve.txt", and a path ending in
// a slash yields an empty string.
QString ViewerWindowBase::strippedName(const QString &fullFileName) { return QFileInfo(fullFileName).fileName(); }
