// The shell's helpers that do not depend on a viewer: the export
// extension rule, the root and help paths, and how a plot is rendered
// onto a page.
#include "ExtensionRule.h"
#include "PlotRender.h"
#include "ViewerTestApp.h"
#include "ViewerTexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>

// Checks the viewer shell's helpers in two ways. The extension and path rules are plain functions,
// so tables of input and expected result cover them. Plot rendering is checked by drawing one
// brightly coloured plot into an image in memory and counting pixels of an exact colour, so each
// unwanted or missing layer shows up as a number. The window caption is defined at global scope,
// outside the unnamed namespace that holds the tests.
QString mainWindowCaption() { return QStringLiteral("Viewer under test"); }

namespace {

TEST(ExtensionRule, Table)
{
    // Letter case counts as a whole: ".pdf" and ".PDF" are both accepted, but the mixed
    // "plots.Pdf" matches neither and becomes "plots.Pdf.pdf".
    struct Case {
        const char *typed, *extension, *name;
        bool appended;
    } cases[] = {
        {"plots", ".pdf", "plots.pdf", true},
        {"plots.pdf", ".pdf", "plots.pdf", false},
        {"plots.PDF", ".pdf", "plots.PDF", false},
        {"plots.Pdf", ".pdf", "plots.Pdf.pdf", true},
        {"/a/b/plots", ".ps", "/a/b/plots.ps", true},
        {"curve.TXT", ".txt", "curve.TXT", false},
        // The extension must stand at the end (one character of slack).
        {"x.pdf.old", ".pdf", "x.pdf.old.pdf", true},
        {"x.pdfa", ".pdf", "x.pdfa", false},
        // Names shorter than the extension.
        {"ps", ".ps", "ps.ps", true},
        {".ps", ".ps", ".ps", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const ExtensionChoice r = withExtension(QString::fromUtf8(c.typed), QString::fromUtf8(c.extension));
        EXPECT_EQ(r.name.toStdString(), c.name);
        EXPECT_EQ(r.appended, c.appended);
    }
}

TEST(RootPath, Table)
{
    // The match is on text, not on whole path components: in "/opt/binaries/x" the four characters
    // "/bin" are cut out of "/binaries", leaving "/opt" + "aries/x".
    struct Case {
        const char *dir, *root;
    } cases[] = {
        {"/opt/x/bin", "/opt/x"},
        {"/home/u/tools", "/home/u/tools"},
        // Only the last "/bin" goes, wherever it stands.
        {"/bin/opt/bin", "/bin/opt"},
        {"/opt/binaries/x", "/optaries/x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dir);
        EXPECT_EQ(rootPathFor(c.dir).toStdString(), c.root);
        EXPECT_EQ(helpPathFor(c.root).toStdString(), std::string("file://") + c.root + "/doc");
    }
    // Takes the program's directory, not the root. The result is kept for the whole process, so
    // later tests see it until it is set again.
    setRootPaths("/opt/x/bin");
    EXPECT_EQ(rootPath(), "/opt/x");
    EXPECT_EQ(searchHelpPath(), "file:///opt/x/doc");
}

// A plot with a red canvas, a green widget background, a grid and a curve.
struct ColouredPlot {
    QwtPlot plot;
    // The plot deletes its attached items by default, so after attach() this pointer only borrows
    // the grid and must not be deleted here.
    QwtPlotGrid *grid = new QwtPlotGrid;
    ColouredPlot()
    {
        plot.setContentsMargins(10, 10, 10, 10);
        // Without this the widget would not fill itself with the palette's green, and the check
        // that no green is printed would prove little.
        plot.setAutoFillBackground(true);
        QPalette p = plot.palette();
        p.setColor(QPalette::Window, Qt::green);
        plot.setPalette(p);
        plot.setCanvasBackground(Qt::red);
        grid->setMajorPen(QPen(Qt::blue, 0, Qt::DotLine));
        // Qwt leaves minor grid lines off by default, so cyan serves the check that rendering
        // restores the pen, not a pixel count.
        grid->setMinorPen(QPen(Qt::cyan, 0, Qt::DotLine));
        grid->attach(&plot);
        auto *curve = new QwtPlotCurve;
        curve->setSamples(QVector<double>{0, 1, 2}, QVector<double>{0, 2, 1});
        curve->attach(&plot);
        plot.resize(300, 200);
        plot.replot();
    }
};

// Counts exact matches only, with alpha masked off, so blended edge pixels do not count. QRect's
// bottom() and right() are the last pixels inside, hence the <= bounds.
int countColour(const QImage &img, QRgb rgb, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (img.pixel(x, y) & 0xffffff) == (rgb & 0xffffff);
    return n;
}

// The target leaves a white border of 20 pixels on each side of the 400 x 300 image.
QImage render(ColouredPlot &p, bool grey)
{
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    PrintOptions o;
    o.greyScale = grey;
    renderPlot(p.plot, &painter, QRectF(20, 20, 360, 260), o);
    return img;
}

TEST(PlotRender, ColourAndGreyModes)
{
    // A QWidget needs the application object, so this comes before the plot is made.
    viewerTestApp();
    ColouredPlot p;
    const QRect all(0, 0, 400, 300);

    const QImage colour = render(p, false);
    EXPECT_GT(countColour(colour, qRgb(255, 0, 0), all), 1000) << "canvas background is printed in colour";
    EXPECT_EQ(countColour(colour, qRgb(0, 255, 0), all), 0) << "widget background is never printed";
    EXPECT_GT(countColour(colour, qRgb(0, 0, 255), all), 0) << "grid in its own colour";
    // The contents margins stay empty inside the target.
    const QImage band = colour.copy(20, 20, 360, 10);
    // The band is the top 10 rows of the target, as high as the plot's contents margin, so all 360
    // * 10 = 3600 pixels must still be white.
    EXPECT_EQ(countColour(band, qRgb(255, 255, 255), band.rect()), band.width() * band.height());

    const QImage grey = render(p, true);
    EXPECT_EQ(countColour(grey, qRgb(255, 0, 0), all), 0) << "no canvas background in grey mode";
    EXPECT_EQ(countColour(grey, qRgb(0, 255, 0), all), 0);
    EXPECT_EQ(countColour(grey, qRgb(0, 0, 255), all), 0) << "grid drawn grey";
    EXPECT_GT(countColour(grey, QColor(Qt::darkGray).rgb(), all), 0);

    // The grid pens are the plot's own again afterwards.
    EXPECT_EQ(p.grid->majorPen().color(), QColor(Qt::blue));
    EXPECT_EQ(p.grid->minorPen().color(), QColor(Qt::cyan));
    EXPECT_FALSE(p.plot.autoReplot());
}

TEST(PlotRender, GreyScaleFollowsThePrinter)
{
    viewerTestApp();
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setColorMode(QPrinter::Color);
    EXPECT_FALSE(printOptionsFor(printer).greyScale);
    printer.setColorMode(QPrinter::GrayScale);
    EXPECT_TRUE(printOptionsFor(printer).greyScale);
}

} // namespace
