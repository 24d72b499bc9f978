/*
 * Runs grisp from construction to printed output: the mode word picks a profile, the profile picks
 * the data, and configure() cuts the data sets into pages. The screen holds one GraphWin at a
 * time, which is rebuilt on each page turn or normalization change. Printing does not reuse that
 * page; it builds its own plots page by page and takes from the screen just the title and the
 * starting cell size. pageBounds, pageIndex and normalizationType are the state that both paths
 * share.
 */
#include "MainWindow.h"

#include "BodePlot.h"
#include "DataInfo.h"
#include "GraphWin.h"
#include "GrispTexts.h"
#include "PageRules.h"
#include "ViewerTexts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QToolBar>

#include <memory>

// The cast gives null both when no viewer window exists and when the existing one is of another
// class.
MainWindow *MainWindow::grispWindow() { return qobject_cast<MainWindow *>(ViewerWindowBase::self); }

QString currentProfileName()
{
    const MainWindow *w = MainWindow::grispWindow();
    return w ? w->profileName : QString();
}

QColor currentWindowColour()
{
    // Without a window the application palette stands in, so a colour is returned in either case.
    const QWidget *w = MainWindow::grispWindow();
    const QPalette palette = w ? w->palette() : QApplication::palette();
    return palette.brush(QPalette::Window).color();
}

MainWindow::MainWindow(QString &dataDirectory_, QString &mode_, QString postScriptFileName_, ViewerUi &ui)
    : ViewerWindowBase(ui), mode(mode_), dataDirectory(dataDirectory_), postScriptFileName(postScriptFileName_)
{
    ShellTexts texts;
    texts.settingsApplication = QStringLiteral("Kelvo Draw ObsCal");
    // The shell comes before the data: configure() uses the actions and the normalization box
    // without a null test.
    buildShell(texts);

    if (mode.contains(QLatin1String("first")))
        profileName = momentTensorProfileName();
    // A mode word holding both "first" and "second" ends with the second-moment profile, as this
    // assignment comes last.
    if (mode.contains(QLatin1String("second")))
        profileName = secondMomentProfileName();
    loadProjectDirectory(dataDirectory);

    // The page gets its on-screen geometry here, which the print takes as
    // its starting cell size.
    show();
    SavePSFile(postScriptFileName);
}

MainWindow::~MainWindow()
{
    // The page goes before dataInfo, because it holds pointers to the reader and its data sets.
    // takeCentralWidget() hands ownership to the caller, hence the explicit delete.
    if (QWidget *page = takeCentralWidget())
        delete page;
    graphWin = nullptr;
    delete dataInfo;
}

void MainWindow::createViewerActions()
{
    forwardAct = new QAction(QIcon(QStringLiteral(":/images/forward.png")), tr("&Forward"), this);
    forwardAct->setShortcut(QKeySequence(tr("Ctrl+F")));
    forwardAct->setStatusTip(tr("Show next page "));
    connect(forwardAct, &QAction::triggered, this, &MainWindow::forward);
    backAct = new QAction(QIcon(QStringLiteral(":/images/back.png")), tr("&Back"), this);
    backAct->setShortcut(QKeySequence(tr("Ctrl+B")));
    backAct->setStatusTip(tr("Show back page "));
    connect(backAct, &QAction::triggered, this, &MainWindow::back);
}

void MainWindow::addViewerToolBarControls(QToolBar *toolBar)
{
    toolBar->addAction(backAct);
    toolBar->addAction(forwardAct);
    toolBar->addSeparator();
    normalizationCombo = new QComboBox(toolBar);
    // An editable box with a read-only line edit shows its text in an edit field but accepts no
    // typing.
    normalizationCombo->setEditable(true);
    auto *edit = new QLineEdit(normalizationCombo);
    edit->setReadOnly(true);
    normalizationCombo->setLineEdit(edit);
    // The item positions are the normalization types: 0 Common, 1 Group, 2 Own. Reordering them
    // would change the divisor that normalizationDivisor() picks.
    normalizationCombo->addItem(tr("Common"));
    normalizationCombo->addItem(tr("Group"));
    normalizationCombo->addItem(tr("Own"));
    normalizationCombo->setToolTip(tr("Normalization type"));
    // activated() fires on a user's choice and not on setCurrentIndex(), so the reset in
    // configure() does not rebuild a page halfway through.
    connect(normalizationCombo, QOverload<int>::of(&QComboBox::activated), this, &MainWindow::setNormalization);
    toolBar->addWidget(normalizationCombo);
    toolBar->addSeparator();
}

// A profile name that matches neither text leaves dataInfo null, which configure() turns into an
// empty window.
void MainWindow::loadProjectDirectory(const QString &directory)
{
    delete dataInfo;
    dataInfo = nullptr;
    if (profileName == momentTensorProfileName())
        dataInfo = new CDataInfo(directory, momentTensorProfileName(), ui());
    else if (profileName == secondMomentProfileName())
        dataInfo = new CDataInfo(directory, secondMomentProfileName(), ui());
    configure();
}

void MainWindow::configure()
{
    normalizationType = 0;
    pageIndex = 0;
    normalizationCombo->setCurrentIndex(0);
    if (QWidget *page = takeCentralWidget())
        delete page;
    graphWin = nullptr;
    backAct->setEnabled(false);

    dataSets = dataInfo ? dataInfo->dataSets : std::vector<CDataSet *>();
    rows = 3;
    cols = 3;
    int nL = 0, nR = 0;
    // Just the counts are taken here. The bounds index dataSets directly, so the reader has to
    // deliver the Love sets first and the Rayleigh sets after them.
    for (const CDataSet *s : dataSets) {
        const QChar w = waveLetter(s->label);
        if (w == QLatin1Char('l'))
            ++nL;
        else if (w == QLatin1Char('r'))
            ++nR;
    }
    const int pageSize = rows * cols;
    loveFullPages = nL / pageSize;
    loveRemainder = nL % pageSize;
    rayleighFullPages = nR / pageSize;
    rayleighRemainder = nR % pageSize;
    pageBounds = computePageBounds(nL, nR);
    // There is one bound more than there are pages. With 11 Love and 4 Rayleigh sets the bounds
    // are 0, 9, 11, 15, which makes 3 pages.
    pageCount = int(pageBounds.size()) - 1;

    if (pageCount > 0) {
        SetGraphWidget(0, 1);
        SetFontToGraph();
    } else {
        // Nothing to page through: an empty window.
        setCentralWidget(new QWidget(this));
        forwardAct->setEnabled(false);
    }
}

std::vector<CDataSet *> MainWindow::pageDataSets(int page) const
{
    std::vector<CDataSet *> sets;
    // A page needs its own bound and the next one; any other number gives an empty list.
    if (page < 0 || page + 1 >= int(pageBounds.size()))
        return sets;
    const int end = std::min(pageBounds[size_t(page) + 1], int(dataSets.size()));
    for (int i = pageBounds[size_t(page)]; i < end; ++i)
        sets.push_back(dataSets[size_t(i)]);
    return sets;
}

void MainWindow::SetGraphWidget(int first, int)
{
    // The old page goes now, not at the next event loop turn.
    if (QWidget *page = takeCentralWidget())
        delete page;
    // The normalization type is handed over at construction, so a changed type needs a new page.
    // Fonts are not set here; SetFontToGraph() has to follow.
    graphWin = new GraphWin(this, dataInfo, pageDataSets(first), normalizationType);
    setCentralWidget(graphWin);
}

void MainWindow::SetFontToGraph()
{
    // The empty window of configure() has no graphWin, and a zoom can still arrive there.
    if (!graphWin)
        return;
    const QFont f = font();
    for (BodePlot *p : graphWin->plots)
        p->ChangeFont(f);
    graphWin->ChangeFont(f);
}

void MainWindow::showPage()
{
    SetGraphWidget(pageIndex, pageIndex + 1);
    SetFontToGraph();
}

void MainWindow::forward()
{
    if (pageIndex + 1 > pageCount - 1)
        return;
    // Tests whether the page about to be shown is the last. With 3 pages, leaving page 1 compares
    // 2 > 1 and disables Forward; leaving page 0 compares 1 > 1 and does not.
    if (pageIndex + 1 > pageCount - 2)
        forwardAct->setEnabled(false);
    ++pageIndex;
    backAct->setEnabled(true);
    showPage();
}

void MainWindow::back()
{
    if (pageIndex <= 0)
        return;
    if (pageIndex == 1)
        backAct->setEnabled(false);
    --pageIndex;
    forwardAct->setEnabled(true);
    showPage();
}

void MainWindow::setNormalization(int type)
{
    normalizationType = type;
    if (pageCount > 0)
        showPage();
}

void MainWindow::exportData() {}

void MainWindow::afterZoom(const QFont &) { SetFontToGraph(); }

void MainWindow::paintPages(QPrinter &printer, const PrintOptions &options) { PrintPrinterPainter(printer, options); }

void MainWindow::PrintPrinterPainter(QPrinter &printer, const PrintOptions &options)
{
    const int W = printer.width(), H = printer.height();
    // The cell size starts at zero and stays so when no plot is on screen; the scaling below is
    // then skipped, since it divides by the cell size.
    int cellW = 0, cellH = 0;
    if (graphWin && !graphWin->plots.empty()) {
        cellW = graphWin->plots[0]->width();
        cellH = graphWin->plots[0]->height();
    }
    printStartCell = QSize(cellW, cellH);

    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // The title belongs to the page on screen, which may show the other wave type; titleForLabel()
    // adapts it for each printed page.
    const QString screenTitle = graphWin ? graphWin->pageTitle : QString();
    // The painter's own font with every attribute set: the print plots are
    // the window's children and would otherwise take what the painter's
    // font leaves open (its size among them) from the window's zoomed font.
    QFont printFont = painter.font();
    printFont.resolve(QFont::AllPropertiesResolved);
    for (int i = 0; i < pageCount; ++i) {
        const std::vector<CDataSet *> sets = pageDataSets(i);
        if (sets.empty())
            continue;
        // The plots have the window as parent, but the unique_ptrs delete them after their page,
        // so they do not pile up over a long print.
        std::vector<std::unique_ptr<BodePlot>> plots;
        for (CDataSet *s : sets) {
            plots.emplace_back(new BodePlot(this, s, dataInfo, normalizationType, true));
            plots.back()->setFont(printFont);
            plots.back()->ChangeFont(printFont);
        }
        const int y0 = int(float(H) * 0.95f);
        // Saving and restoring keeps the larger title font from adding another 4 points on every
        // page.
        painter.save();

        const QString label = sets[0]->label;
        const QString title = titleForLabel(screenTitle, label);
        QFont big = painter.font();
        // pointSize() is -1 for a font sized in pixels, so that case is enlarged in pixels.
        if (big.pointSize() > 0)
            big.setPointSize(big.pointSize() + 4);
        else if (big.pixelSize() > 0)
            big.setPixelSize(big.pixelSize() + 4);
        painter.setFont(big);
        const int th = painter.boundingRect(QRect(0, 0, W, H), Qt::AlignHCenter, title).height();
        painter.drawText(QRect(QPoint(0, 2 * th), QPoint(W - 1, 3 * th - 1)), Qt::AlignHCenter, title);

        QString legend;
        if (profileName == momentTensorProfileName())
            legend = QStringLiteral(" black - observed; gray - synthetic. ");
        else if (profileName == secondMomentProfileName())
            legend = QStringLiteral(
                " black - observed; dark gray - synthetic zero-moments; light gray - synthetic 2nd moments");
        // The dereference holds because a page with data sets exists just when configure() found a
        // reader.
        QString maxY = maxYText(normalizationType, label, *dataInfo);
        if (maxY == QLatin1String(" "))
            maxY.clear();
        const QString caption = maxY + legend;
        const int ch = painter.boundingRect(QRect(0, 0, W, y0), Qt::AlignHCenter, caption).height();
        painter.drawText(QRect(QPoint(0, y0 + ch), QPoint(W - 1, y0 + 2 * ch - 1)), Qt::AlignHCenter, caption);
        painter.restore();

        // The grid gets the height left between title and caption. With y0 = 950 and th = ch = 20,
        // A is 870, so three rows of at most 290 start at 78 and end by 948. The cell size carries
        // over to the next page and can only shrink.
        if (cellW > 0 && cellH > 0)
            shrinkCells(W, y0 - 3 * th - ch, cellW, cellH, rows, cols);
        const int x0 = (W - cols * cellW) / 2;
        const int ytop = 4 * th - 2;
        for (size_t k = 0; k < plots.size(); ++k) {
            const int r = int(k) / cols, c = int(k) % cols;
            // The plot is inset by 1% of the cell and takes 98% of it: a cell 200 wide gives an
            // offset of 2 and a width of 196.
            const QRect target(x0 + c * cellW + int(0.01 * cellW), ytop + r * cellH + int(0.01 * cellH),
                               int(0.98 * cellW), int(0.98 * cellH));
            plots[k]->print(&painter, target, options);
        }
        plots.clear();
        // The break comes between pages, so no blank sheet follows the last one.
        if (i < pageCount - 1)
            printer.newPage();
    }
    painter.end();
    printEndCell = QSize(cellW, cellH);
}

QString MainWindow::aboutText() const
{
    return tr("<h2>depth version 1.40.1</h2>"
              "<p><b>Lumaxis</b> is a program for drawing <b>observed and synthetic</b> surface wave amplitude "
              "spectra calculated for the best values of variable parameters. ") +
           aboutPackageParagraph();
}
