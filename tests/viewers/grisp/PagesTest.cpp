// grisp's pages: the paging rules, the spectrum plots, the page layout,
// navigation, normalization and fonts, on data directories written by the
// test generator (station i has amplitudes (i + k + 1), synthetic x 1.1).
#include "BodePlot.h"
#include "DataInfo.h"
#include "GraphWin.h"
#include "GrispTestApp.h"
#include "GrispTexts.h"
#include "MainWindow.h"
#include "PageRules.h"
#include "ScriptedViewerUi.h"
#include "SpectraDirectory.h"
#include "ViewerTestApp.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSettings>
#include <QToolBar>

#include <qwt_plot_curve.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>
#include <qwt_text_label.h>

#include <cfloat>
#include <cmath>
#include <memory>

namespace {

QString q(const std::string &s) { return QString::fromStdString(s); }

// The largest amplitude the generator writes for n stations of 5 points:
// the synthetic file of the last station, 1.1 * (n + 5), read as float.
double generatedMax(int n) { return double(float(1.1 * (n + 5))); }

// Entry i is the index of page i's first data set and the last entry is the total, so there is one
// page fewer than entries. A page takes up to nine sets and Rayleigh starts a new one: 12 Love and
// 10 Rayleigh sets give the pages 0-8, 9-11, 12-20 and 21. With no sets the list is {0}, which
// means no page.
TEST(PageRules, PageBounds)
{
    struct Case {
        int nL, nR;
        std::vector<int> bounds;
    } cases[] = {{5, 5, {0, 5, 10}},         {9, 5, {0, 9, 14}},  {18, 0, {0, 9, 18}}, {12, 10, {0, 9, 12, 21, 22}},
                 {9, 9, {0, 9, 18}},         {0, 0, {0}},         {0, 3, {0, 3}},      {1, 0, {0, 1}},
                 {27, 1, {0, 9, 18, 27, 28}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.nL) + "+" + std::to_string(c.nR));
        EXPECT_EQ(computePageBounds(c.nL, c.nR), c.bounds);
    }
}

// Plots fill the grid of three by three row by row. Placeholders go into the free cells of the
// first row and first column, so that every row and column holds a widget; with four plots only
// the third row has none, hence {2, 0} alone.
TEST(PageRules, GridAndPlaceholderCells)
{
    using C = GridCell;
    struct Case {
        int n;
        std::vector<C> plots, placeholders;
    } cases[] = {
        {1, {{0, 0}}, {{0, 1}, {0, 2}, {1, 0}, {2, 0}}},
        {2, {{0, 0}, {0, 1}}, {{0, 2}, {1, 0}, {2, 0}}},
        {3, {{0, 0}, {0, 1}, {0, 2}}, {{1, 0}, {2, 0}}},
        {4, {{0, 0}, {0, 1}, {0, 2}, {1, 0}}, {{2, 0}}},
        {7, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}}, {}},
        {9, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(gridCells(c.n), c.plots);
        EXPECT_EQ(placeholderCells(c.n), c.placeholders);
    }
}

// Type 0 divides by the overall maximum, 1 by that of the label's wave group in either case of the
// letter, 2 by the file's own. Other types and letters give 1. So does a maximum that is zero,
// infinite, not a number or the -DBL_MAX of an empty file, because dividing by it would spoil the
// curve.
TEST(PageRules, NormalizationDivisor)
{
    grispTestApp();
    ravtest::TempDir dir;
    writeSpectraDirectory(dir.file("k"), {1, 1});
    ScriptedViewerUi ui;
    CDataInfo info(q(dir.file("k")), momentTensorProfileName(), ui);
    // Set by hand over what was read, so that Love's 5 differs from the overall 8 and from the
    // fileMax of 2.
    info.maxAmplitude = 8;
    info.loveMaxAmplitude = 5;
    info.rayleighMaxAmplitude = 8;
    const double nan = std::nan("");
    struct Case {
        int type;
        const char *label;
        double fileMax, divisor;
    } cases[] = {{0, "l 10 S01:1", 2, 8}, {1, "l 10", 2, 5},  {1, "L 10", 2, 5},     {1, "r 10", 2, 8},
                 {1, "R 10", 2, 8},      {1, "x 10", 2, 1},  {1, "", 2, 1},        {2, "r 10", 2.5, 2.5},
                 {3, "l 10", 2, 1},      {-1, "l", 2, 1},    {2, "l", 0, 1},       {2, "l", -DBL_MAX, 1},
                 {2, "l", nan, 1},       {2, "l", INFINITY, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " '" + c.label + "' " + std::to_string(c.fileMax));
        EXPECT_EQ(normalizationDivisor(c.type, c.label, info, c.fileMax), c.divisor);
    }
    info.maxAmplitude = 0; // an all-zero directory
    EXPECT_EQ(normalizationDivisor(0, "l", info, 0), 1.0);
}

// The colour follows a mark in the file name, in either case, and l01_obs_cal counts as synthetic.
// The marks belong to a profile: l01_cal is blue for the moment tensor but unknown to the second
// moments. An unknown name is red on screen and in print.
TEST(PageRules, CurveColour)
{
    const QString mt = momentTensorProfileName(), sm = secondMomentProfileName();
    struct Case {
        QString profile;
        const char *file, *screen, *print;
    } cases[] = {
        {mt, "l01_obs", "red", "black"},        {mt, "l01_cal", "blue", "gray"},
        {mt, "R01_CAL", "blue", "gray"},        {mt, "notes.txt", "red", "red"},
        {mt, "l01_obs_cal", "blue", "gray"},    {sm, "l01_m1oa_t.10", "red", "black"},
        {sm, "l01_inca_t.10", "blue", "darkGray"}, {sm, "l01_fica_t.10", "green", "lightGray"},
        {sm, "l01_cal", "red", "red"},          {QString(), "l01_cal", "red", "red"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.profile.toStdString() + " " + c.file);
        EXPECT_EQ(curveColour(c.profile, c.file, false), c.screen);
        EXPECT_EQ(curveColour(c.profile, c.file, true), c.print);
    }
}

// W and A are the width and height available to three columns and three rows. The height is
// limited first and the width scaled with it, then the width is limited and the height scaled. In
// the last case h = 100 / 3 = 33 and w = 301 * 33 / 99 = 100, which already fits 1000 / 3.
TEST(PageRules, ShrinkCellsKeepsTheAspectAndNeverGrows)
{
    struct Case {
        int W, A, w, h, expW, expH;
    } cases[] = {
        {1000, 900, 200, 100, 200, 100}, // fits: unchanged
        {1000, 240, 200, 100, 160, 80},  // rows: h = 80, w = 200 * 0.8
        {300, 900, 200, 100, 100, 50},   // columns: w = 100, h = 100 * 0.5
        {300, 150, 200, 100, 100, 50},   // rows first, then the columns fit
        {250, 150, 200, 100, 83, 41},    // both: 100x50, then w = 83, h = trunc(50 * 0.83)
        {1000, 100, 301, 99, 100, 33},   // truncated at each step
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.A));
        int w = c.w, h = c.h;
        shrinkCells(c.W, c.A, w, h);
        EXPECT_EQ(w, c.expW);
        EXPECT_EQ(h, c.expH);
        EXPECT_LE(w, c.w);
        EXPECT_LE(h, c.h);
        EXPECT_LE(3 * h, std::max(c.A, 3 * c.h));
        EXPECT_LE(3 * w, std::max(c.W, 3 * c.w));
        // Truncation bends the ratio a little, for instance 83 / 41 = 2.02 instead of 2, so a
        // tenth is allowed.
        EXPECT_NEAR(double(w) / h, double(c.w) / c.h, 0.1 * double(c.w) / c.h);
    }
}

TEST(PageRules, PlotTitle)
{
    grispTestApp();
    ravtest::TempDir dir;
    ravtest::writeFile(dir.file("l01_obs"), "20 1\n");
    ScriptedViewerUi ui;
    struct Case {
        const char *azimuth, *pathAzimuth, *station, *title;
    } cases[] = {
        {"", "", "", "<label>"},
        {"10.00", "190.00", "ABC:2", "ABC:2  az: 190.00 "},
        {"123.45", "123.45", "ABC:1", "ABC:1  az: 123.45 "},
        {"10.00", "", "", "<label>"},
        {"", "", "ABC:1", "ABC:1  az:  "},
    };
    for (const Case &c : cases) {
        QStringList paths{q(dir.file("l01_obs"))};
        CDataSet s(paths, c.azimuth, c.pathAzimuth, c.station, ui);
        const QString expected = QString(c.title) == "<label>" ? s.label : QString(c.title);
        EXPECT_EQ(plotTitle(s), expected) << c.azimuth << "|" << c.pathAzimuth << "|" << c.station;
    }
}

// A grisp window on a generated directory "<love>_<rayleigh>".
class GrispPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        grispTestApp();
        // Windows keep their size in the settings. Pointing these at the test's own directory
        // before a window is opened keeps the size stored by one test out of the next.
        useSettingsDirectory(q(dir.file("settings")));
    }
    // The directory is named after its counts, so opening the same counts twice in a test reads
    // the same files. The mode picks the profile: "first" is the moment tensor, "second" the
    // second moments.
    std::unique_ptr<MainWindow> open(int love, int rayleigh, const char *mode = "first")
    {
        const std::string d = dir.file("k" + std::to_string(love) + "_" + std::to_string(rayleigh));
        if (!ravtest::isDir(d))
            writeSpectraDirectory(d, {love, rayleigh});
        QString data = q(d), m = mode;
        return std::make_unique<MainWindow>(data, m, q(dir.file("out.ps")), ui);
    }
    static double curveMax(const QwtPlotCurve *c)
    {
        // An empty curve returns this start value, so it cannot pass for one that reaches 1.
        double m = -DBL_MAX;
        for (size_t i = 0; i < c->dataSize(); ++i)
            m = std::max(m, c->sample(i).y());
        return m;
    }
    ravtest::TempDir dir;
    ScriptedViewerUi ui;
};

TEST_F(GrispPages, PagingOfTheWindow)
{
    struct Case {
        int love, rayleigh;
        std::vector<int> bounds;
    } cases[] = {{5, 5, {0, 5, 10}}, {9, 5, {0, 9, 14}}, {12, 10, {0, 9, 12, 21, 22}}, {1, 0, {0, 1}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.love) + "+" + std::to_string(c.rayleigh));
        auto w = open(c.love, c.rayleigh);
        EXPECT_EQ(w->pageBounds, c.bounds);
        EXPECT_EQ(w->pageCount, int(c.bounds.size()) - 1);
        ASSERT_NE(w->graphWin, nullptr);
        // The window opens on page 0, which runs from bounds[0] = 0 to bounds[1], so bounds[1] is
        // its number of plots.
        EXPECT_EQ(w->graphWin->plots.size(), size_t(c.bounds[1]));
        EXPECT_EQ(w->centralWidget(), w->graphWin);
    }
}

TEST_F(GrispPages, ControlsOfTheToolBar)
{
    auto w = open(1, 1);
    EXPECT_EQ(w->forwardAct->text(), "&Forward");
    EXPECT_EQ(w->forwardAct->shortcut(), QKeySequence("Ctrl+F"));
    EXPECT_EQ(w->forwardAct->statusTip(), "Show next page ");
    EXPECT_EQ(w->backAct->text(), "&Back");
    EXPECT_EQ(w->backAct->shortcut(), QKeySequence("Ctrl+B"));
    EXPECT_EQ(w->backAct->statusTip(), "Show back page ");
    const QToolBar *bar = w->findChild<QToolBar *>();
    ASSERT_NE(bar, nullptr);
    QStringList entries;
    // widgetForAction() also returns the tool button of an ordinary action, so it is the cast to
    // QComboBox that tells the combo apart.
    for (QAction *a : bar->actions()) {
        if (a->isSeparator())
            entries << "|";
        else if (QWidget *widget = bar->widgetForAction(a); widget && qobject_cast<QComboBox *>(widget))
            entries << "combo";
        else
            entries << a->text();
    }
    EXPECT_EQ(entries.join(','), "&Print,Sav&e as ps file,Save as p&df file,|,Zoom &In,Zoom &Out,|,&Back,"
                                 "&Forward,|,combo,|,E&xit");
    QComboBox *box = w->normalizationCombo;
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0), "Common");
    EXPECT_EQ(box->itemText(1), "Group");
    EXPECT_EQ(box->itemText(2), "Own");
    EXPECT_EQ(box->toolTip(), "Normalization type");
    // lineEdit() is null unless a combo is editable. This one is editable, but its line is
    // read-only, so the text cannot be typed over.
    ASSERT_NE(box->lineEdit(), nullptr);
    EXPECT_TRUE(box->lineEdit()->isReadOnly());
}

TEST_F(GrispPages, NavigationAndNormalization)
{
    auto w = open(12, 10);
    EXPECT_FALSE(w->backAct->isEnabled());
    EXPECT_TRUE(w->forwardAct->isEnabled());
    // The number of plots on each page for the bounds {0, 9, 12, 21, 22}. The loop starts at 1
    // because page 0 is already open.
    const int sizes[] = {9, 3, 9, 1};
    for (int i = 1; i <= 3; ++i) {
        w->forwardAct->trigger();
        EXPECT_EQ(w->pageIndex, i);
        EXPECT_EQ(w->graphWin->plots.size(), size_t(sizes[i]));
        EXPECT_TRUE(w->backAct->isEnabled());
        EXPECT_EQ(w->forwardAct->isEnabled(), i < 3);
    }
    EXPECT_EQ(w->graphWin->pageTitle, "Rayleigh amplitude spectra as function of period");
    // Called directly, since trigger() does nothing on a disabled action and would not reach
    // forward() at all.
    w->forward(); // on the last page: nothing
    EXPECT_EQ(w->pageIndex, 3);
    w->backAct->trigger();
    EXPECT_EQ(w->pageIndex, 2);
    EXPECT_TRUE(w->forwardAct->isEnabled());

    // Qt sends activated for a user's choice and not for setCurrentIndex(), so the test emits it
    // itself. Index 2 is Own.
    emit w->normalizationCombo->activated(2);
    EXPECT_EQ(w->pageIndex, 2);
    EXPECT_EQ(w->graphWin->normalization, 2);
    w->forwardAct->trigger();
    EXPECT_EQ(w->graphWin->normalization, 2) << "the next page keeps Own";
    EXPECT_EQ(w->graphWin->plots.size(), 1u);
    for (int i = 0; i < 3; ++i)
        w->back();
    EXPECT_EQ(w->pageIndex, 0);
    EXPECT_FALSE(w->backAct->isEnabled());
    w->back(); // on the first page: nothing
    EXPECT_EQ(w->pageIndex, 0);
    // The first window goes before the second one opens. The new window starts at Common, so the
    // choice of Own is not carried over.
    w.reset();

    auto again = open(12, 10);
    EXPECT_EQ(again->normalizationType, 0);
    EXPECT_EQ(again->normalizationCombo->currentText(), "Common");
    EXPECT_EQ(again->graphWin->normalization, 0);
}

// The enabled action does not protect a single page, so forward() itself has to stop at the end.
// The pointer is the same afterwards, which means the page was not rebuilt either.
TEST_F(GrispPages, OnePageForwardStaysEnabledAndDoesNothing)
{
    auto w = open(1, 0);
    EXPECT_EQ(w->pageCount, 1);
    EXPECT_FALSE(w->backAct->isEnabled());
    EXPECT_TRUE(w->forwardAct->isEnabled());
    GraphWin *page = w->graphWin;
    w->forward();
    EXPECT_EQ(w->pageIndex, 0);
    EXPECT_EQ(w->graphWin, page);
}

// Labels that begin with x belong to neither group, so there are no pages and graphWin stays null
// although the files were readable. Paging, normalizing and zooming have to cope with that null
// page.
TEST_F(GrispPages, NoPageWhenNoLabelIsLoveOrRayleigh)
{
    ravtest::makeDirs(dir.file("x"));
    for (const char *n : {"x01_obs", "x01_cal"})
        ravtest::writeFile(dir.file(std::string("x/") + n), "20 1\n30 2\n");
    QString data = q(dir.file("x")), m = "first";
    MainWindow w(data, m, q(dir.file("x.ps")), ui);
    EXPECT_EQ(w.pageCount, 0);
    EXPECT_EQ(w.graphWin, nullptr);
    EXPECT_FALSE(w.forwardAct->isEnabled());
    EXPECT_FALSE(w.backAct->isEnabled());
    w.forward();
    w.back();
    w.setNormalization(2);
    w.zoomin();
    EXPECT_EQ(w.graphWin, nullptr);
    // The line breaks around the searched text make it match the whole line, so a count such as 10
    // would not pass for 1.
    const std::string ps = ravtest::readFile(dir.file("x.ps"));
    EXPECT_NE(ps.find("\n%%Pages: 1\n"), std::string::npos) << "one blank page";
}

TEST_F(GrispPages, CellsOfAPage)
{
    struct Case {
        int love;
        std::vector<std::vector<char>> grid; // P plot, H placeholder, . empty
    } cases[] = {
        {1, {{'P', 'H', 'H'}, {'H', '.', '.'}, {'H', '.', '.'}}},
        {4, {{'P', 'P', 'P'}, {'P', '.', '.'}, {'H', '.', '.'}}},
        {9, {{'P', 'P', 'P'}, {'P', 'P', 'P'}, {'P', 'P', 'P'}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.love);
        auto w = open(c.love, 0);
        QGridLayout *grid = w->graphWin->plotLayout;
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) {
                QLayoutItem *item = grid->itemAtPosition(r, col);
                QWidget *widget = item ? item->widget() : nullptr;
                // qobject_cast of a null widget is null, so an empty cell falls through to '.',
                // while '?' marks a widget of some other kind.
                const char kind = qobject_cast<BodePlot *>(widget)       ? 'P'
                                  : qobject_cast<BodePlotHide *>(widget) ? 'H'
                                  : widget                               ? '?'
                                                                         : '.';
                EXPECT_EQ(kind, c.grid[r][col]) << "cell " << r << "," << col;
            }
        // Plots of a partly filled page have the size of a full page's.
        if (c.love == 1) {
            auto full = open(9, 0);
            EXPECT_EQ(w->graphWin->plots[0]->size(), full->graphWin->plots[0]->size());
        }
    }
}

TEST_F(GrispPages, TitlesAndInformationLines)
{
    const QString mtLegend = " observed: <font color=red>red</font>; synthetic: <font color=blue>blue</font> ";
    // The last Love station has 1.1 * (9 + 5) = 15.4, the last Rayleigh one 1.1 * (5 + 5) = 11.
    // Love's maximum is thus also the overall one and stands on both pages under Common; under
    // Group the Rayleigh page shows 11. Own has no shared maximum, so its line has the legend
    // alone.
    const QString love = QString::asprintf("%e", generatedMax(9)), rayleigh = QString::asprintf("%e", generatedMax(5));
    ASSERT_EQ(love, "1.540000e+01");
    auto w = open(9, 5);
    struct Case {
        int type, page;
        QString title, info;
    } cases[] = {
        {0, 0, "Love amplitude spectra as function of period", "Max Y: " + love + mtLegend},
        {0, 1, "Rayleigh amplitude spectra as function of period", "Max Y: " + love + mtLegend},
        {1, 0, "Love amplitude spectra as function of period", "Max Y: " + love + mtLegend},
        {1, 1, "Rayleigh amplitude spectra as function of period", "Max Y: " + rayleigh + mtLegend},
        {2, 0, "Love amplitude spectra as function of period", " " + mtLegend},
        {2, 1, "Rayleigh amplitude spectra as function of period", " " + mtLegend},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " page " + std::to_string(c.page));
        // There are two pages, so a single step reaches the other one.
        if (w->pageIndex != c.page)
            c.page ? w->forward() : w->back();
        w->setNormalization(c.type);
        EXPECT_EQ(w->graphWin->pageTitle, c.title);
        EXPECT_EQ(w->graphWin->titleLabel->text(), c.title);
        EXPECT_EQ(w->graphWin->infoText, c.info);
        EXPECT_EQ(w->graphWin->infoLabel->textFormat(), Qt::RichText);
    }
    w.reset();
    auto second = open(1, 0, "second"); // no second-moment files: legend only
    EXPECT_EQ(second->profileName, secondMomentProfileName());
    EXPECT_EQ(legendText(secondMomentProfileName()),
              mtLegend + "- zero-moments, <font color=green>green</font> - 2nd moments");
}

// All sets are Love, so Common and Group both divide by 1.1 * (3 + 5) = 8.8, and just one curve,
// the synthetic one of the last station, reaches 1. Under Own all six curves do.
TEST_F(GrispPages, CurvesPerNormalization)
{
    auto w = open(3, 0);
    const double overall = generatedMax(3);
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        w->setNormalization(type);
        int reachingOne = 0;
        for (BodePlot *p : w->graphWin->plots) {
            const auto curves = p->itemList(QwtPlotItem::Rtti_PlotCurve);
            ASSERT_EQ(curves.size(), 2);
            for (size_t f = 0; f < 2; ++f) {
                auto *c = static_cast<QwtPlotCurve *>(curves[int(f)]);
                const CDoubleData &file = *p->dataSet->files[f];
                ASSERT_EQ(c->dataSize(), size_t(file.count));
                const double m = curveMax(c);
                // Under Own the largest value is divided by itself, which gives exactly 1, so no
                // tolerance is needed there.
                if (type == 2)
                    EXPECT_EQ(m, 1.0);
                else
                    EXPECT_NEAR(m, file.maxAmplitude / overall, 1e-12);
                reachingOne += m == 1.0;
            }
        }
        EXPECT_EQ(reachingOne, type == 2 ? 6 : 1);
    }
}

TEST_F(GrispPages, PlotColoursMarkersAndFonts)
{
    auto w = open(1, 0);
    BodePlot *p = w->graphWin->plots[0];
    const auto curves = p->itemList(QwtPlotItem::Rtti_PlotCurve);
    ASSERT_EQ(curves.size(), 2);
    EXPECT_EQ(static_cast<QwtPlotCurve *>(curves[0])->pen().color(), QColor("red"));
    EXPECT_EQ(static_cast<QwtPlotCurve *>(curves[1])->pen().color(), QColor("blue"));
    // Width 0 is Qt's cosmetic pen, which stays one pixel wide at any scale.
    EXPECT_EQ(static_cast<QwtPlotCurve *>(curves[0])->pen().width(), 0);
    EXPECT_EQ(p->itemList(QwtPlotItem::Rtti_PlotMarker).size(), 4);
    EXPECT_EQ(p->contentsMargins(), QMargins(5, 5, 5, 5));
    // The y axis runs from 0 to 1 because the curves are normalized. The x axis takes the period
    // range of the whole directory, not that of the one data set, so the cells of a page can be
    // compared.
    EXPECT_EQ(p->axisScaleDiv(QwtPlot::yLeft).lowerBound(), 0.0);
    EXPECT_EQ(p->axisScaleDiv(QwtPlot::yLeft).upperBound(), 1.0);
    EXPECT_EQ(p->axisScaleDiv(QwtPlot::xBottom).lowerBound(), w->dataInfo->minPeriod);
    EXPECT_EQ(p->axisScaleDiv(QwtPlot::xBottom).upperBound(), w->dataInfo->maxPeriod);

    // The same data set built for print: it has no markers, its observed curve is black and its
    // canvas white.
    BodePlot printed(w.get(), p->dataSet, w->dataInfo, 0, true);
    EXPECT_TRUE(printed.itemList(QwtPlotItem::Rtti_PlotMarker).isEmpty());
    EXPECT_EQ(static_cast<QwtPlotCurve *>(printed.itemList(QwtPlotItem::Rtti_PlotCurve)[0])->pen().color(),
              QColor("black"));
    EXPECT_EQ(printed.canvasBackground().color(), QColor(Qt::white));

    // Zoom: labels one point above the window font, plot titles one point
    // above and bold, axes the font itself; a page reached later too.
    auto big = open(9, 5);
    const int before = big->font().pointSize();
    big->zoomin();
    const int points = big->font().pointSize();
    EXPECT_EQ(points, before + 1);
    // Step 0 checks the page that was open during the zoom, step 1 the page built after it. The
    // last forward() does nothing, as 9 + 5 sets fill two pages.
    for (int step = 0; step < 2; ++step) {
        GraphWin *g = big->graphWin;
        EXPECT_EQ(g->titleLabel->font().pointSize(), points + 1);
        EXPECT_EQ(g->infoLabel->font().pointSize(), points + 1);
        EXPECT_EQ(g->plots[0]->title().font().pointSize(), points + 1);
        EXPECT_TRUE(g->plots[0]->title().font().bold());
        EXPECT_EQ(g->plots[0]->title().color(), QColor(Qt::darkBlue));
        EXPECT_EQ(g->plots[0]->axisFont(QwtPlot::xBottom).pointSize(), points);
        big->forward();
    }
    // For print, ChangeFont() makes the title one point larger than the font given, 9 to 10, but
    // neither bold nor blue.
    BodePlot print2(big.get(), p->dataSet, w->dataInfo, 0, true);
    print2.ChangeFont(QFont("DejaVu Sans", 9));
    EXPECT_EQ(print2.title().font().pointSize(), 10);
    EXPECT_FALSE(print2.title().font().bold());
    EXPECT_EQ(print2.title().color(), QColor(Qt::black));
}

// Nothing of a cell is cut or run together: the whole title shows over the
// canvas and the period labels stand apart, at the default window size,
// after zooming in, and without thinning the labels of a wide cell.
TEST_F(GrispPages, TitlesAndPeriodLabelsFitTheCells)
{
    SpectraDirectoryOptions o;
    o.love = 9;
    o.rayleigh = 0;
    o.azimuthStep = 39.5; // three-digit path azimuths: the longest titles
    o.firstW = 0.157;     // periods 40 to 150 s, as the inversion's
    // The periods are 2 pi over these frequencies: 6.283 / 0.157 = 40.0 s, and four steps lower,
    // at 0.0418, 6.283 / 0.0418 = 150.3 s.
    o.stepW = 0.0288;
    const std::string d = dir.file("long_titles");
    writeSpectraDirectory(d, o);
    QString data = q(d), m = "first";
    MainWindow w(data, m, q(dir.file("out.ps")), ui);
    w.resize(400, 600); // the default size
    w.show();
    // Walks the major ticks from left to right and returns their number. A label is centred on its
    // tick, so it reaches half its text width to each side and must begin to the right of where
    // the previous one ended. With centres 50 and 90 and a width of 30, the second begins at 75,
    // beyond the first one's end at 65.
    auto labelsOf = [](BodePlot *p) {
        const QwtScaleWidget *axis = p->axisWidget(QwtPlot::xBottom);
        const QwtScaleDraw *draw = axis->scaleDraw();
        const QFontMetricsF fm(axis->font());
        double lastRight = -1e9;
        int labels = 0;
        for (double v : p->axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick)) {
            const double centre = draw->scaleMap().transform(v);
            const double half = fm.horizontalAdvance(draw->label(v).text()) / 2.0;
            EXPECT_GT(centre - half, lastRight) << "label " << v << " runs into the one before";
            lastRight = centre + half;
            ++labels;
        }
        return labels;
    };
    for (int zoom = 0; zoom < 3; ++zoom) {
        // The layout follows a resize or a zoom once the pending events are handled, so the sizes
        // are read after this call.
        QApplication::processEvents();
        SCOPED_TRACE("zoomed in " + std::to_string(zoom) + " times");
        if (zoom == 0)
            w.grab().save(QString(RAVLIN_SCREENSHOT_DIR) + "/grisp_default_size.png");
        for (BodePlot *p : w.graphWin->plots) {
            const QwtTextLabel *title = p->titleLabel();
            // A title label narrower than its size hint would cut its text.
            EXPECT_GE(title->width(), title->sizeHint().width()) << title->text().text().toStdString();
            EXPECT_GE(labelsOf(p), 2);
        }
        // Zooming comes after the checks, so the cells are looked at with 0, 1 and 2 steps, and
        // the loop leaves three steps to undo.
        w.zoomin();
    }
    w.zoomout();
    w.zoomout();
    w.zoomout();
    // A wide cell has room for more labels. At least five must remain, so the gaps between them
    // may not be gained by dropping labels that would fit.
    w.resize(1600, 1100);
    QApplication::processEvents();
    for (BodePlot *p : w.graphWin->plots)
        EXPECT_GE(labelsOf(p), 5);
}

// The window grows only as far as its titles need at the present font:
// zooming back returns it to the size it had, and the size stored is the
// one the user left, not the one the titles forced.
TEST_F(GrispPages, ZoomReturnsTheWindowToItsSize)
{
    // Opens the settings anew on each call, so that it sees what a closing window has just
    // written.
    auto storedSize = [] {
        return QSettings(ViewerWindowBase::settingsOrganization(), "Kelvo Draw ObsCal").value("size").toSize();
    };
    {
        auto w = open(9, 5);
        w->show();
        QApplication::processEvents();
        const QSize atStart = w->size();
        // The titles may need more than the default width of 400, so the width at the start has
        // only a lower bound.
        EXPECT_GE(atStart.width(), 400);
        // Repeated so that a window that came back a little larger from each cycle would show it.
        for (int cycle = 0; cycle < 3; ++cycle) {
            SCOPED_TRACE("cycle " + std::to_string(cycle));
            for (int i = 0; i < 4; ++i)
                w->zoomin();
            QApplication::processEvents();
            EXPECT_GT(w->width(), atStart.width()) << "the larger titles need more room";
            for (int i = 0; i < 4; ++i)
                w->zoomout();
            QApplication::processEvents();
            EXPECT_EQ(w->size(), atStart);
        }
        // The size is in the settings once the window has closed. It is the default of 400 by 600,
        // even where the titles made the window itself wider.
        w->close();
        EXPECT_EQ(storedSize(), QSize(400, 600));
    }
    // A size the user chose is kept through the zooms and stored.
    auto w = open(9, 5);
    w->show();
    QApplication::processEvents();
    w->resize(1300, 900);
    // Handled before the zooms, so that the window has taken 1300 by 900 as its size when the
    // fonts begin to change.
    QApplication::processEvents();
    for (int i = 0; i < 4; ++i)
        w->zoomin();
    for (int i = 0; i < 4; ++i)
        w->zoomout();
    QApplication::processEvents();
    EXPECT_EQ(w->size(), QSize(1300, 900));
    w->close();
    EXPECT_EQ(storedSize(), QSize(1300, 900));
}

// The directory name run_cal contains the mark of a synthetic file. The observed curve is red only
// if the colour is chosen from the last part of the path; with the whole path, l01_obs would turn
// blue.
TEST_F(GrispPages, ObservedColourFollowsTheFileNotItsDirectory)
{
    const std::string d = dir.file("run_cal/KEL_VO");
    writeSpectraDirectory(d, {1, 0});
    QString data = q(d), m = "first";
    MainWindow w(data, m, q(dir.file("o.ps")), ui);
    const auto curves = w.graphWin->plots[0]->itemList(QwtPlotItem::Rtti_PlotCurve);
    ASSERT_EQ(curves.size(), 2);
    EXPECT_EQ(static_cast<QwtPlotCurve *>(curves[0])->pen().color(), QColor("red"));
}

// An empty file still gets its curve, with no points, so the three curves stay in step with the
// three files and green remains the colour of the last.
TEST_F(GrispPages, SecondMomentCurvesAndAnEmptySpectrum)
{
    ravtest::makeDirs(dir.file("sm"));
    ravtest::writeFile(dir.file("sm/l01_m1oa_t.10"), "20 1\n30 2\n");
    ravtest::writeFile(dir.file("sm/l01_inca_t.10"), "20 2\n30 4\n");
    ravtest::writeFile(dir.file("sm/l01_fica_t.10"), "");
    QString data = q(dir.file("sm")), m = "second";
    MainWindow w(data, m, q(dir.file("sm.ps")), ui);
    ASSERT_NE(w.graphWin, nullptr);
    ASSERT_EQ(w.graphWin->plots.size(), 1u);
    const auto curves = w.graphWin->plots[0]->itemList(QwtPlotItem::Rtti_PlotCurve);
    ASSERT_EQ(curves.size(), 3);
    const char *colours[] = {"red", "blue", "green"};
    const size_t sizes[] = {2, 2, 0};
    for (int i = 0; i < 3; ++i) {
        const auto *c = static_cast<QwtPlotCurve *>(curves[i]);
        EXPECT_EQ(c->pen().color(), QColor(colours[i])) << i;
        EXPECT_EQ(c->dataSize(), sizes[i]) << i;
    }
    // The window starts with Common. The largest amplitude of the directory, 4, is in the inca
    // file, so that curve reaches 1 while the m1oa curve ends at 2 / 4.
    EXPECT_EQ(curveMax(static_cast<QwtPlotCurve *>(curves[1])), 1.0);
    EXPECT_TRUE(w.graphWin->infoText.endsWith("- zero-moments, <font color=green>green</font> - 2nd moments"));
    EXPECT_NE(ravtest::readFile(dir.file("sm.ps")).find("\n%%Pages: 1\n"), std::string::npos);
}

// The frame is checked pixel by pixel in a printed image. The plot is first rendered to a scratch
// image to learn where the axis maps place the data limits, and then printed. Both passes use the
// same plot, target and options, because the positions hold only if the two layouts agree.
TEST_F(GrispPages, PrintFrameLiesOnTheDataRange)
{
    auto w = open(1, 0);
    BodePlot plot(w.get(), w->graphWin->plots[0]->dataSet, w->dataInfo, 0, true);
    plot.ChangeFont(QFont("DejaVu Sans", 9));
    const QRectF target(10, 10, 400, 300);
    // The maps of this layout, taken from a first rendering.
    QwtScaleMap maps[QwtPlot::axisCnt];
    {
        QImage scratch(420, 320, QImage::Format_RGB32);
        QPainter p(&scratch);
        renderPlot(plot, &p, target, PrintOptions(), [&](QPainter *, const QwtScaleMap *m) {
            for (int a = 0; a < QwtPlot::axisCnt; ++a)
                maps[a] = m[a];
        });
    }
    // Rounds to the nearest pixel: 57.5 gives 58 and 57.4 gives 57.
    auto px = [](double v) { return int(std::floor(v + 0.5)); };
    const int x0 = px(maps[QwtPlot::xBottom].transform(w->dataInfo->minPeriod));
    const int x1 = px(maps[QwtPlot::xBottom].transform(w->dataInfo->maxPeriod));
    const int y0 = px(maps[QwtPlot::yLeft].transform(0.0));
    const int y1 = px(maps[QwtPlot::yLeft].transform(1.0));
    // Image rows count downwards, so the value 1 lies at y1, above y0. The 50 pixels make sure
    // that the loops below run over lines of a real length and not over an empty range.
    ASSERT_LT(x0 + 50, x1);
    ASSERT_LT(y1 + 50, y0);

    QImage image(420, 320, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends this painter before the image is saved and its pixels are read.
        QPainter p(&image);
        plot.print(&p, target, PrintOptions());
    }
    image.save(q(dir.file("frame.png")));
    const QRgb black = qRgb(0, 0, 0);
    // Both ends are included, so the corners are checked with the sides and again with the top and
    // bottom.
    for (int y = y1; y <= y0; ++y) {
        EXPECT_EQ(image.pixel(x0, y), black) << "left " << y;
        EXPECT_EQ(image.pixel(x1, y), black) << "right " << y;
    }
    for (int x = x0; x <= x1; ++x) {
        EXPECT_EQ(image.pixel(x, y1), black) << "top " << x;
        EXPECT_EQ(image.pixel(x, y0), black) << "bottom " << x;
    }
}

TEST_F(GrispPages, ScreenshotOfAOneSetPage)
{
    auto w = open(1, 0);
    w->resize(900, 700);
    QApplication::processEvents();
    const QImage shot = w->graphWin->grab().toImage();
    // The picture is kept only when the variable names a file; the checks below work on the image
    // in memory.
    if (const char *keep = std::getenv("GRISP_SCREENSHOT"))
        shot.save(keep);
    // Placeholders: one colour over the whole cell (the title, drawn in the
    // window colour, may differ by a rounding step where it is smoothed).
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
               std::abs(qBlue(a) - qBlue(b)) <= 2;
    };
    QGridLayout *grid = w->graphWin->plotLayout;
    // A page with one set has placeholders at {0, 1}, {0, 2}, {1, 0} and {2, 0}. Each is compared
    // with its own top left pixel, so no particular colour is demanded.
    for (auto cell : placeholderCells(1)) {
        QWidget *hide = grid->itemAtPosition(cell.row, cell.col)->widget();
        // mapTo() gives the cell's corner in the coordinates of the page, which is the widget that
        // was grabbed.
        const QRect r(hide->mapTo(w->graphWin, QPoint(0, 0)), hide->size());
        const QRgb first = shot.pixel(r.topLeft());
        // Counts the pixels that deviate. Only the first is reported with its place, since a wrong
        // cell would otherwise give a failure for each of its pixels.
        int other = 0;
        // bottom() and right() of a QRect are the last row and column inside it, hence the <= in
        // both loops.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (!near(shot.pixel(x, y), first) && other++ == 0)
                    ADD_FAILURE() << "at " << x - r.left() << "," << y - r.top() << " of " << r.width() << "x"
                                  << r.height() << ": " << std::hex << shot.pixel(x, y) << " not " << first;
        EXPECT_EQ(other, 0) << "cell " << cell.row << "," << cell.col;
    }
    QWidget *plot = w->graphWin->plots[0];
    const QRect r(plot->mapTo(w->graphWin, QPoint(0, 0)), plot->size());
    int red = 0, blue = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            // Only pixels of the exact curve colours count, so blended ones are left out. More
            // than ten of each show that both curves were drawn in the cell.
            red += shot.pixel(x, y) == qRgb(255, 0, 0);
            blue += shot.pixel(x, y) == qRgb(0, 0, 255);
        }
    EXPECT_GT(red, 10);
    EXPECT_GT(blue, 10);
}

} // namespace
