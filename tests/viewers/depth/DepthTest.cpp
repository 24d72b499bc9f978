// depth in-process: the curve reader, the start-up checks through the
// scripted user interface, the window's settings, zoom, page layouts,
// PostScript, PDF and text output, and the panner.
#include "CurveFile.h"
#include "DepthTestApp.h"
#include "DepthTexts.h"
#include "InstalledDocumentation.h"
#include "MainWindow.h"
#include "PageLayout.h"
#include "RunDepth.h"
#include "ScriptedViewerUi.h"
#include "ViewerTestApp.h"
#include "ViewerTexts.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextStream>
#include <QToolBar>

#include <qwt_global.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_text_label.h>

#include <memory>

namespace {

// Runs the depth viewer inside the test process. Curve text goes through readCurve into two
// parallel lists; a MainWindow draws them and writes its PostScript file while it is being built,
// and the tests then call its actions directly. A scripted user interface takes the place of the
// dialogs: a test queues file names and answers before an action and reads the recorded calls
// after it. Each fixture test has its own directory, which also holds the settings, so a second
// window shows what the first one stored. Ghostscript and the PDF tools judge the files written.
QString q(const std::string &s) { return QString::fromStdString(s); }

// Parallel lists: the same index in both gives one point of the curve.
struct Curve {
    QList<float> depths, residuals;
};

Curve readText(const QString &text)
{
    // QTextStream needs a string it may modify, and it only points to it, so the copy must live as
    // long as the stream.
    QString copy = text;
    QTextStream in(&copy);
    Curve c;
    readCurve(in, c.depths, c.residuals);
    return c;
}

// The fixture's curve: lines 1, 3 and 4 (line 2 carries the fill value,
// the empty line 5 ends the reading).
const QList<float> kFixtureDepths{5.f, 15.f, 20.f};
// These are the single-precision neighbours of 0.8 and 0.6 written out, so they compare equal to
// 0.8f and 0.6f.
const QList<float> kFixtureResiduals{.800000012f, .600000024f, .5f};

// Two outcomes must be kept apart. A line with a fill value or a non-finite number is skipped and
// reading goes on; a line with fewer than two fields ends the reading. Only spaces separate
// fields, so "10\t0.6" is a single field and the good line after it is never reached.
TEST(CurveReader, Table)
{
    struct Case {
        const char *name;
        QString text;
        // Expected values are compared exactly. Floats near 99 are about 0.0000076 apart, so
        // 99.00001 is stored as a number different from 99 and must not be taken for the fill
        // value.
        QList<float> depths, residuals;
    } cases[] = {
        {"fixture", q(ravtest::readFile(ravtest::dataPath("viewers/depth/epsamdpt"))), kFixtureDepths,
         kFixtureResiduals},
        {"three fields", "5 0.8 7\n10 0.6\n", {5.f, 10.f}, {0.8f, 0.6f}},
        {"tab line ends", "5 0.8\n10\t0.6\n15 0.5\n", {5.f}, {0.8f}},
        {"blank line ends", "5 .8\n   \n10 .5\n", {5.f}, {0.8f}},
        {"99.00001 is a value", "5 99.00001\n10 99.\n", {5.f}, {99.00001f}},
        {"one word first", "depth\n5 0.8\n", {}, {}},
        {"all fill values", "5 99.\n10 99.0\n", {}, {}},
        {"libf2c forms", "  10.  3.49999992E-06\n  15.  -.5\n", {10.f, 15.f}, {3.49999992e-06f, -0.5f}},
        {"no number is 0", "abc xyz\n", {0.f}, {0.f}},
        {"empty file", "", {}, {}},
        // A depth or residual that reads as "nan" or "inf", or overflows
        // single precision, leaves its line out, as the fill value does.
        {"nan residual", "5 0.8\n10 nan\n15 0.6\n", {5.f, 15.f}, {0.8f, 0.6f}},
        {"inf residual", "5 inf\n10 -INF\n15 0.6\n", {15.f}, {0.6f}},
        {"Infinity is no number", "5 Infinity\n", {5.f}, {0.f}},
        {"nan depth", "NaN 0.8\n10 0.7\n", {10.f}, {0.7f}},
        {"beyond single precision", "5 1e39\n10 0.7\n", {10.f}, {0.7f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Curve r = readText(c.text);
        EXPECT_EQ(r.depths, c.depths);
        EXPECT_EQ(r.residuals, c.residuals);
    }
}

// Shared set-up for the window tests. Only one window is held at a time, and it works on the
// fixture's own lists, so a test can change the curve under an open window.
class DepthTest : public ::testing::Test {
protected:
    // The application must exist before any widget, and the settings must be redirected before a
    // window is built, because a new window takes its size, position and font from them.
    void SetUp() override
    {
        depthTestApp();
        useSettingsDirectory(q(dir.file("settings")));
    }

    // A window on the fixture's curve writing `ps` (default: in the test
    // directory).
    MainWindow &window(const std::string &ps = "window.ps")
    {
        // Refilled on each call, so changes a test made to the lists do not carry over into the
        // next window.
        curve.depths = kFixtureDepths;
        curve.residuals = kFixtureResiduals;
        // The new window is built before the assignment destroys the old one. A test that wants
        // the old one gone first has to call win.reset() itself.
        win = std::make_unique<MainWindow>(curve.depths, curve.residuals, q(dir.file(ps)), ui);
        return *win;
    }

    // Members are destroyed in reverse order, so the window goes first, while the lists, the
    // scripted interface and the directory it was given still exist. Keep win last.
    ravtest::TempDir dir;
    ScriptedViewerUi ui;
    Curve curve;
    std::unique_ptr<MainWindow> win;
};

TEST_F(DepthTest, StartUpTable)
{
    ravtest::makeDirs(dir.file("adir"));
    ravtest::writeFile(dir.file("epsamdpt"), ravtest::readFile(ravtest::dataPath("viewers/depth/epsamdpt")));
    const QString usage = "usage: depth \"curve file name\" \"PostScript file name\"";
    struct Case {
        // The program name is element 0, as in argv, so two file names make three elements. A
        // fourth is ignored without a message.
        QStringList args;
        int status;
        QMessageBox::Icon icon;
        QString text;
        // The table's good start comes last on purpose of the shared directory: it leaves out.ps
        // behind, and a failing case after it would find that file and break the check that a
        // failed start writes nothing.
        QMessageBox::StandardButton button;
    } cases[] = {
        {{"depth"}, 1, QMessageBox::Critical, usage, QMessageBox::Ok},
        {{"depth", "epsamdpt"}, 1, QMessageBox::Critical, usage, QMessageBox::Ok},
        {{"depth", "missing", "out.ps"}, 1, QMessageBox::Critical, "File 'missing' does not exist",
         QMessageBox::Close},
        {{"depth", "adir", "out.ps"}, 1, QMessageBox::Warning,
         "Cannot open file for reading\nadir:\nfile to open is a directory.", QMessageBox::Ok},
        {{"depth", "epsamdpt", "out.ps", "ignored"}, 0, QMessageBox::NoIcon, QString(), QMessageBox::NoButton},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // A fresh recorder per case keeps the call count from including messages of earlier cases.
        ScriptedViewerUi scripted;
        bool built = false;
        // The file arguments are relative while the checks look inside dir, so this relies on dir
        // being the current directory. The callback runs only if a window was built, which makes
        // it a witness of how far the start got.
        const int status = runDepth(c.args, scripted, RunMode::BuildOnly, [&](MainWindow &) { built = true; });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(built, c.status == 0);
        EXPECT_EQ(ravtest::fileExists(dir.file("out.ps")), c.status == 0);
        if (c.status == 0) {
            EXPECT_TRUE(scripted.calls.empty());
            EXPECT_EQ(ravtest::readFile(dir.file("out.ps")).rfind("%!PS-Adobe", 0), 0u);
            continue;
        }
        // Stops the test if there is no message, since the next line indexes the list.
        ASSERT_EQ(scripted.calls.size(), 1u);
        const UiCall &m = scripted.calls[0];
        EXPECT_EQ(m.kind, UiCall::Message);
        EXPECT_EQ(m.icon, c.icon);
        EXPECT_EQ(m.title, "The Function of Source Depth");
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.button, c.button);
        // These checks fail before there is a window, so the message has no parent to sit on.
        EXPECT_FALSE(m.hasParent);
    }
}

TEST_F(DepthTest, ActionsMenuToolBarAndStatus)
{
    MainWindow &w = window();
    EXPECT_EQ(w.windowTitle(), "The Function of Source Depth");
    EXPECT_FALSE(w.windowIcon().isNull());
    // A row whose text is null stands for a separator; the other columns are then not looked at.
    struct Row {
        const char *text, *shortcut, *tip;
        bool icon;
    };
    // Menu order: outputs, separator, zoom, about boxes, separator, exit.
    const Row menu[] = {
        {"&Print", "Ctrl+P", "Print depth curve", true},
        {"Sav&e as ps file", "Ctrl+E", "Save plots as postscript file", true},
        {"Save as p&df file", "Ctrl+D", "Save depth curve as p&df file", true},
        {"Save as &text file", "Ctrl+T", "Save depth curve as text file", true},
        {nullptr, nullptr, nullptr, false},
        {"Zoom &In", "Ctrl++", "Zoom in", true},
        {"Zoom &Out", "Ctrl+-", "Zoom out", true},
        {"&About", "", "Show the application's About box", false},
        {"&About Q&wt", "", "Show the Qwt library's About box", false},
        {"About &Qt", "", "Show the Qt library's About box", false},
        {nullptr, nullptr, nullptr, false},
        {"E&xit", "Ctrl+Q", "Exit the application", true},
    };
    // Restricted to direct children so that a menu nested inside another would not change the
    // count.
    const QList<QMenu *> menus = w.menuBar()->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->title(), "&Help");
    const QList<QAction *> acts = menus[0]->actions();
    // An assertion rather than an expectation, because the loop uses the same index for both
    // lists.
    ASSERT_EQ(acts.size(), int(std::size(menu)));
    for (int i = 0; i < acts.size(); ++i) {
        SCOPED_TRACE(i);
        if (!menu[i].text) {
            EXPECT_TRUE(acts[i]->isSeparator());
            continue;
        }
        EXPECT_EQ(acts[i]->text(), menu[i].text);
        EXPECT_EQ(acts[i]->shortcut().toString(), menu[i].shortcut);
        EXPECT_EQ(acts[i]->statusTip(), menu[i].tip);
        EXPECT_EQ(!acts[i]->icon().isNull(), menu[i].icon);
    }
    const QList<QToolBar *> bars = w.findChildren<QToolBar *>();
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars[0]->windowTitle(), "File");
    // Folding the bar into one string, with "|" for a separator, lets a single comparison check
    // the texts, their order and the grouping.
    QStringList tools;
    for (QAction *a : bars[0]->actions())
        tools << (a->isSeparator() ? QString("|") : a->text());
    EXPECT_EQ(tools.join(','), "&Print,Sav&e as ps file,Save as p&df file,Save as &text file,|,Zoom &In,Zoom &Out,|,"
                               "E&xit");
    EXPECT_EQ(w.statusBar()->currentMessage(), "Ready");
}

TEST_F(DepthTest, AboutBoxes)
{
    MainWindow &w = window();
    // Calls are recorded in the order they happen, so index 0 is the application's box and index 1
    // the Qwt box.
    w.about();
    w.aboutQwt();
    ASSERT_EQ(ui.calls.size(), 2u);
    EXPECT_EQ(ui.calls[0].kind, UiCall::About);
    EXPECT_EQ(ui.calls[0].title, "About Application");
    EXPECT_TRUE(ui.calls[0].text.startsWith(
        "<h2>depth version 1.40.1</h2><p><b>Lumaxis</b> is a program for drawing <b>Residuals</b> as a function "
        "of source depth. "));
    EXPECT_TRUE(ui.calls[0].hasParent);
    EXPECT_EQ(ui.calls[1].kind, UiCall::PlainBox);
    EXPECT_EQ(ui.calls[1].title, "About Qwt");
    // The version comes from the Qwt header by joining string literals, so the expected text
    // follows the Qwt the test is compiled against.
    EXPECT_TRUE(ui.calls[1].text.startsWith("<h2>About Qwt</h2><p>Qwt version is " QWT_VERSION_STR " <p>"));
    EXPECT_FALSE(ui.calls[1].picture) << "the Qwt picture is not compiled in";
}

// Installed into a fresh prefix, the program's About box names the folder
// that holds the README and its pictures.
TEST_F(DepthTest, AboutNamesTheInstalledDocumentation)
{
    const std::string prefix = dir.file("prefix");
    // An empty result means success; otherwise the returned text appears in the failure output.
    ASSERT_EQ(installDocumentation(prefix), "");
    // As main sets it for the program installed in prefix/bin.
    setRootPaths(q(prefix + "/bin"));
    MainWindow &w = window();
    w.about();
    ASSERT_FALSE(ui.calls.empty());
    ASSERT_EQ(ui.calls.back().kind, UiCall::About);
    // The folder is taken from the text the user would read, not from the prefix, so a wrong path
    // in the box is caught.
    const QString folder = namedFolder(ui.calls.back().text);
    EXPECT_EQ(folder.toStdString(), prefix + "/share/doc/ravlin") << ui.calls.back().text.toStdString();
    // Comparing with an empty list, rather than checking its size, makes a failure print the
    // problems found.
    EXPECT_EQ(documentationProblems(folder.toStdString()), std::vector<std::string>{});
}

TEST_F(DepthTest, SettingsDefaultsZoomAndReopen)
{
    {
        MainWindow &w = window();
        EXPECT_EQ(w.pos(), QPoint(100, 100));
        EXPECT_EQ(w.size(), QSize(400, 600));
        EXPECT_EQ(w.font().pointSize(), 10);
        EXPECT_EQ(w.plot->title().font().pointSize(), 12);
        EXPECT_EQ(w.plot->axisFont(QwtPlot::xBottom).pointSize(), 10);
        // Each step adds one point to every font: two steps take the window font from 10 to 12,
        // the plot title from 12 to 14 and the axis numbers from 10 to 12.
        w.zoomin();
        w.zoomin();
        EXPECT_EQ(w.plot->title().font().pointSize(), 14);
        EXPECT_TRUE(w.plot->title().font().bold());
        EXPECT_EQ(w.plot->axisTitle(QwtPlot::xBottom).font().pointSize(), 14);
        EXPECT_EQ(w.plot->axisFont(QwtPlot::yLeft).pointSize(), 12);
        w.resize(520, 380);
        w.move(140, 60);
        // The new size and position are set before closing, and the block ends here so that the
        // reference is out of scope when the window is destroyed.
        w.close();
    }
    // Needed before the next call, which would otherwise build the second window while the first
    // still existed.
    win.reset();
    MainWindow &w = window();
    // 12 is the default 10 plus the two zoom steps, read back from the settings by a window that
    // was never zoomed itself.
    EXPECT_EQ(w.font().pointSize(), 12);
    EXPECT_EQ(w.pos(), QPoint(140, 60));
    EXPECT_EQ(w.size(), QSize(520, 380));
}

// The plot's title is never cut: the window grows with it when zoomed in.
TEST_F(DepthTest, TitleFitsAfterZoomingIn)
{
    MainWindow &w = window();
    w.show();
    for (int zoom = 0; zoom <= 5; ++zoom) {
        // Lets the pending layout and resize events run, so the label is measured at its final
        // width and not at the one before the zoom.
        QApplication::processEvents();
        const QwtTextLabel *title = w.plot->titleLabel();
        // The size hint is the width the text needs in its current font; a smaller label would cut
        // it.
        EXPECT_GE(title->width(), title->sizeHint().width()) << "zoomed in " << zoom << " times";
        w.zoomin();
    }
}

TEST_F(DepthTest, ZoomOutStopsAtOnePoint)
{
    MainWindow &w = window();
    // Nine steps take the font from 10 to 1; the other three must change nothing.
    for (int i = 0; i < 12; ++i)
        w.zoomout();
    EXPECT_EQ(w.font().pointSize(), 1);
    // The title stays two points above the window font at every zoom, so it ends at 1 + 2 = 3.
    EXPECT_EQ(w.plot->title().font().pointSize(), 3);
}

TEST(PageLayout, Table)
{
    // Page 1000 x 1400 device units; expected rectangles worked out by hand
    // from the rule (wide plot: 0.8 of the width; otherwise half the height).
    struct Case {
        // With r = width / height, r = 2 gives a width of 0.8 * 1000 = 800 and a height of 800 / 2
        // = 400. For r = 0.5 the height is 0.5 * 1400 = 700 and the width 350, so the left edge is
        // (1000 - 350) / 2 = 325. The top is 0.05 * 1400 = 70 in each case.
        int plotW, plotH;
        QRect expected;
    } cases[] = {
        {800, 400, QRect(100, 70, 800, 400)}, // r = 2
        {400, 800, QRect(325, 70, 350, 700)}, // r = 0.5
        {500, 500, QRect(150, 70, 700, 700)}, // r = 1 takes the second branch
        {1000, 300, QRect(100, 70, 800, 240)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plotW);
        EXPECT_EQ(printLayout(c.plotW, c.plotH, 1000, 1400), c.expected);
    }
    // 700 / 1.5 = 466.67 -> 466; (1000 - 466) / 2 = 267.
    EXPECT_EQ(commandLineFileLayout(1000, 1400), QRect(267, 70, 466, 700));
    // Odd sizes truncate: 0.05 * 1123 = 56.15, 0.5 * 1123 = 561.5.
    EXPECT_EQ(commandLineFileLayout(794, 1123), QRect(210, 56, 374, 561));
}

// Pixel rectangle (at 72 dpi) of everything gs draws on page 1 of a file:
// the frame of the plot, since the plot is painted inside it.
QRect inkBox(const std::string &file)
{
    const std::string png = file + ".png";
    // At 72 dpi one pixel is one PostScript point, so the box can be compared with page sizes in
    // points.
    const ProgramRun r = runProgram("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m", "-r72",
                                           "-dFirstPage=1", "-dLastPage=1", "-sOutputFile=" + q(png), q(file)});
    EXPECT_EQ(r.code, 0);
    QImage img(q(png));
    // Starts as a null rectangle, and uniting a null rectangle with another gives the other one.
    // The first inked pixel therefore sets the box, and a blank page returns a null one.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) != 0xffffff)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(DepthTest, CommandLineFileIsDscPortraitAndParsable)
{
    // Building the window is what writes the file, so the returned reference is not needed.
    window("am_depth.ps");
    const std::string ps = ravtest::readFile(dir.file("am_depth.ps"));
    EXPECT_EQ(ps.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_NE(ps.find("\n%%Creator: Bode example\n"), std::string::npos);
    EXPECT_NE(ps.find("\n%%Pages: 1\n"), std::string::npos);
    // The paper's name is skipped and its width and height are captured in that order; the first
    // being smaller means portrait.
    QRegularExpression media(R"(%%DocumentMedia: \S+ (\d+) (\d+))");
    const auto m = media.match(q(ps));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_LT(m.captured(1).toInt(), m.captured(2).toInt()) << "portrait";
    // The nullpage device runs the whole PostScript program but draws nothing, so the exit code
    // alone tells whether the file can be interpreted.
    EXPECT_EQ(runProgram("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", q(dir.file("am_depth.ps"))})
                  .code,
              0);
}

// The command-line file has the same frame whatever the window's size and
// font: two thirds as wide as high, half the page high, centred, 5 % of
// the page below the top.
TEST_F(DepthTest, CommandLineFileDoesNotDependOnTheWindow)
{
    window("first.ps");
    win.reset();
    {
        // The block matters: QSettings writes its changes out at the latest when it is destroyed,
        // which must happen before the second window reads them.
        QSettings s(ViewerWindowBase::settingsOrganization(), "Kelvo Draw Depth");
        s.setValue("size", QSize(900, 300));
        s.setValue("FontPointSize", 16);
    }
    MainWindow &w = window("second.ps");
    // Confirms that the stored size was taken. Otherwise both files would come from equal windows
    // and their agreement would prove nothing.
    EXPECT_EQ(w.size(), QSize(900, 300));
    const QRect a = inkBox(dir.file("first.ps"));
    const QRect b = inkBox(dir.file("second.ps"));
    EXPECT_EQ(a, b);
    // A4 at 72 dpi is 595 x 842 points; the printable page inside Qt's
    // default margins is what the layout divides.  Check the proportions.
    EXPECT_NEAR(double(a.width()) / a.height(), 1.0 / 1.5, 0.01);
    // Half of 595 is 297.5, and two pixels are allowed for rounding and line width.
    EXPECT_NEAR(a.center().x(), 595 / 2.0, 2.0);
    // The frame is half of the printable height, which is less than the paper's 842 points, so it
    // must stay under 421 but above about 379.
    EXPECT_GT(a.height(), 842 * 0.45);
    EXPECT_LT(a.height(), 842 * 0.5);
}

TEST_F(DepthTest, CommandLineFileInAMissingDirectoryGivesNothing)
{
    // Capturing has to start before the window is built, because that is when the file is tried.
    ravtest::StderrCapture err;
    MainWindow &w = window("missing/dir/am_depth.ps");
    const std::string text = err.stop();
    EXPECT_FALSE(ravtest::fileExists(dir.file("missing/dir/am_depth.ps")));
    // The missing parent directories must not be created either.
    EXPECT_FALSE(ravtest::fileExists(dir.file("missing")));
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_EQ(text.find("am_depth"), std::string::npos) << text;
    EXPECT_TRUE(w.plot != nullptr);
}

TEST_F(DepthTest, PdfExport)
{
    MainWindow &w = window();
    w.resize(800, 400);
    // Queued for the save dialog, without an extension, so the export has to add ".pdf" itself.
    ui.fileNames << q(dir.file("plots"));
    w.pdf();
    // One call only: plots.pdf does not exist yet, so no overwrite question follows the dialog.
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].kind, UiCall::SaveFile);
    EXPECT_EQ(ui.calls[0].title, "Export File Name");
    EXPECT_EQ(ui.calls[0].directory, userHomePath());
    EXPECT_EQ(ui.calls[0].filter, "PDF Documents (*.pdf)");
    const std::string pdf = dir.file("plots.pdf");
    ASSERT_TRUE(ravtest::fileExists(pdf));
    const ProgramRun info = runProgram("pdfinfo", {q(pdf)});
    EXPECT_EQ(info.code, 0);
    // The line breaks in the pattern tie the match to a whole line, so "Pages: 1" cannot match the
    // start of a larger number.
    EXPECT_TRUE(QString::fromUtf8(info.out).contains(QRegularExpression("\\nPages: +1\\n"))) << info.out.toStdString();
    EXPECT_TRUE(QString::fromUtf8(info.out).contains(QRegularExpression("\\nCreator: +Bode example\\n")));
    // The dash sends the text to standard output. Finding the title there shows that it was
    // written as text and not as a picture.
    const ProgramRun text = runProgram("pdftotext", {q(pdf), "-"});
    EXPECT_TRUE(text.out.contains("Residual as function of source depth")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("Depth,km"));
}

TEST_F(DepthTest, PsExportAndOverwriteQuestion)
{
    MainWindow &w = window();
    // "plots" typed while plots.ps exists: asked; No writes nothing.
    ravtest::writeFile(dir.file("plots.ps"), "keep me");
    ui.fileNames << q(dir.file("plots"));
    // No overwrite answer is queued, and the scripted interface then answers No.
    w.ps();
    ASSERT_EQ(ui.calls.size(), 2u);
    EXPECT_EQ(ui.calls[0].filter, "PostScript Documents (*.ps)");
    EXPECT_EQ(ui.calls[1].kind, UiCall::Overwrite);
    EXPECT_EQ(ui.calls[1].title, "The Function of Source Depth");
    EXPECT_EQ(ui.calls[1].text, "File " + q(dir.file("plots.ps")) + " already exists.\n Do you want to overwrite it?");
    EXPECT_EQ(ravtest::readFile(dir.file("plots.ps")), "keep me");

    // Yes replaces it.
    ui.calls.clear();
    ui.fileNames << q(dir.file("plots"));
    // Answers are queued like file names and must be in place before the action runs.
    ui.overwriteAnswers << true;
    w.ps();
    const std::string ps = ravtest::readFile(dir.file("plots.ps"));
    EXPECT_EQ(ps.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_NE(ps.find("\n%%Pages: 1\n"), std::string::npos);

    // A name with the extension is not asked about (the dialog asked).
    ui.calls.clear();
    ui.fileNames << q(dir.file("plots.ps"));
    w.ps();
    // The single call is the save dialog; the existing file is replaced without a second question.
    ASSERT_EQ(ui.calls.size(), 1u);

    // Cancel writes nothing.
    ui.calls.clear();
    // With no file name queued the save dialog counts as cancelled, so it is the only call
    // recorded.
    w.ps();
    EXPECT_EQ(ui.calls.size(), 1u);
}

TEST_F(DepthTest, PrintSetUpAndCancel)
{
    MainWindow &w = window();
    // Nothing is scripted for the print dialog, so the action ends there and the test sees only
    // how the dialog was set up.
    w.print();
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].kind, UiCall::PrintDialog);
    EXPECT_EQ(ui.calls[0].title, "Residual as function of source depth");
    // The same name as the creator entry in the PostScript and PDF files.
    EXPECT_EQ(ui.calls[0].text, "Bode example");
    EXPECT_TRUE(ui.calls[0].portrait);
}

TEST_F(DepthTest, TextExportLinesAndRoundTrip)
{
    MainWindow &w = window();
    ui.fileNames << q(dir.file("curve"));
    w.exportData();
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].title, "Save the curves as text file under a new name");
    EXPECT_EQ(ui.calls[0].filter, "Polarity files (*.txt);;Any files (*)");
    EXPECT_EQ(ui.calls[0].directory, userHomePath());
    // The numbers are written in short form: the float 0.800000012 appears as 0.8, which reads
    // back as the same float.
    EXPECT_EQ(ravtest::readFile(dir.file("curve.txt")), "5 0.8\n15 0.6\n20 0.5\n");
    const Curve back = readText(q(ravtest::readFile(dir.file("curve.txt"))));
    EXPECT_EQ(back.depths, kFixtureDepths);
    EXPECT_EQ(back.residuals, (QList<float>{0.8f, 0.6f, 0.5f}));

    // The next dialog starts in the directory of the last export; the
    // lists are read again, so a changed list shows in the next export.
    curve.depths = {12.5f};
    curve.residuals = {0.25f};
    ui.calls.clear();
    // The all-capitals extension is accepted as it stands, so the file is curve.TXT and the
    // earlier curve.txt keeps its contents on a case-sensitive file system.
    ui.fileNames << q(dir.file("curve.TXT"));
    w.exportData();
    EXPECT_EQ(ui.calls[0].directory, q(dir.path()));
    EXPECT_EQ(ravtest::readFile(dir.file("curve.TXT")), "12.5 0.25\n");

    // "curve" typed while curve.txt exists: asked; No leaves it alone.
    ui.calls.clear();
    ui.fileNames << q(dir.file("curve"));
    w.exportData();
    ASSERT_EQ(ui.calls.size(), 2u);
    EXPECT_EQ(ui.calls[1].kind, UiCall::Overwrite);
    // Still the three lines of the first export, not the "12.5 0.25" that the changed lists would
    // have given.
    EXPECT_EQ(ravtest::readFile(dir.file("curve.txt")), "5 0.8\n15 0.6\n20 0.5\n");
}

TEST_F(DepthTest, TextExportFailureWarnsAndRemembersTheDirectory)
{
    {
        MainWindow &w = window();
        // The directory does not exist, so opening the file fails even though the name itself is
        // well formed.
        const QString name = q(dir.file("missing/curve.txt"));
        ui.fileNames << name;
        w.exportData();
        ASSERT_EQ(ui.calls.size(), 2u);
        EXPECT_EQ(ui.calls[1].kind, UiCall::Message);
        EXPECT_EQ(ui.calls[1].icon, QMessageBox::Warning);
        EXPECT_EQ(ui.calls[1].title, "");
        EXPECT_EQ(ui.calls[1].text, "Can't open file for writing\n " + name);
        EXPECT_EQ(ui.calls[1].button, QMessageBox::Ok);
        EXPECT_TRUE(ui.calls[1].hasParent);
        ui.calls.clear();
        // No name is queued, so this export is cancelled at the dialog. It serves only to show
        // which directory the dialog starts in after the failure.
        w.exportData();
        EXPECT_EQ(ui.calls[0].directory, q(dir.file("missing")));
        w.close();
    }
    // Kept in the settings.
    win.reset();
    // The recorder outlives the windows, so it is emptied to let index 0 be the new window's first
    // dialog.
    ui.calls.clear();
    MainWindow &w = window();
    w.exportData();
    EXPECT_EQ(ui.calls[0].directory, q(dir.file("missing")));
}

// A full disk shows only when the data reach the file: /dev/full (behind a
// link with the export's extension) accepts the open and fails every write.
TEST_F(DepthTest, TextExportWriteErrorWarns)
{
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // The device's own name lacks the extension and would get ".txt" appended, which would miss
    // the device; the link's name is used unchanged.
    ASSERT_TRUE(QFile::link("/dev/full", q(dir.file("full.txt"))));
    MainWindow &w = window();
    ui.fileNames << q(dir.file("full.txt"));
    w.exportData();
    // The save dialog and the warning. The file exists, but its name already has the extension, so
    // no overwrite question comes between them.
    ASSERT_EQ(ui.calls.size(), 2u);
    EXPECT_EQ(ui.calls.back().kind, UiCall::Message);
    EXPECT_EQ(ui.calls.back().text, "Can't open file for writing\n " + q(dir.file("full.txt")));
}

TEST_F(DepthTest, EmptyAndFlatCurvesBuildAWindow)
{
    // No points, a single point, and two points of equal residual: in none of them do the
    // residuals have a range from which a scale could be taken.
    struct Case {
        QList<float> d, r;
    } cases[] = {{{}, {}}, {{5.f}, {0.5f}}, {{5.f, 10.f}, {0.5f, 0.5f}}};
    for (Case &c : cases) {
        SCOPED_TRACE(c.d.size());
        MainWindow w(c.d, c.r, q(dir.file("flat.ps")), ui);
        EXPECT_EQ(int(w.plot->curve->dataSize()), c.d.size());
        const QwtInterval y = w.plot->axisInterval(QwtPlot::yLeft);
        // For a flat curve the lowest and highest residual are both 0.5, so the scale has to be
        // widened to have any height.
        EXPECT_LT(y.minValue(), y.maxValue()) << "no inverted or empty residual scale";
        EXPECT_EQ(ravtest::readFile(dir.file("flat.ps")).rfind("%!PS-Adobe", 0), 0u);
    }
}

TEST_F(DepthTest, ResidualScalesSpanTheCurve)
{
    MainWindow &w = window();
    // Both residual axes must show the same range, ending exactly at the curve's lowest and
    // highest values instead of at rounded tick marks.
    for (int axis : {QwtPlot::yLeft, QwtPlot::yRight}) {
        const QwtInterval y = w.plot->axisInterval(axis);
        EXPECT_FLOAT_EQ(y.minValue(), .5f);
        EXPECT_FLOAT_EQ(y.maxValue(), .800000012f);
    }
    EXPECT_EQ(w.plot->curve->title().text(), "First branch");
    EXPECT_EQ(w.plot->curve->pen(), QPen(Qt::blue, 3));
}

TEST_F(DepthTest, MiddleButtonPansTheDepthAxis)
{
    MainWindow &w = window();
    // The canvas gets its real size only when the window is shown and the events have run; the
    // mouse positions below are computed from that size.
    w.show();
    QApplication::processEvents();
    QWidget *canvas = w.plot->canvas();
    const QwtInterval before = w.plot->axisInterval(QwtPlot::xBottom);
    // The end point has the same height as the start, so the drag is purely horizontal.
    const QPoint from(canvas->width() / 2, canvas->height() / 2), to = from + QPoint(60, 0);
    // A drag is sent as press, move and release, in that order, straight to the canvas. The move
    // names no changed button but lists the middle one as held; the release lists none as held.
    QMouseEvent press(QEvent::MouseButtonPress, from, canvas->mapToGlobal(from), Qt::MiddleButton, Qt::MiddleButton,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas, &press);
    QMouseEvent move(QEvent::MouseMove, to, canvas->mapToGlobal(to), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, canvas->mapToGlobal(to), Qt::MiddleButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(canvas, &release);
    QApplication::processEvents();
    const QwtInterval after = w.plot->axisInterval(QwtPlot::xBottom);
    // Dragging right by 60 pixels moves the content right: the scale runs
    // 60 pixels' worth of depth lower, with the same width.
    const QwtScaleMap map = w.plot->canvasMap(QwtPlot::xBottom);
    // The map is taken after the pan, but the scale is linear and keeps its width, so 60 pixels
    // are worth the same depth before and after.
    const double shift = map.invTransform(to.x()) - map.invTransform(from.x());
    const double perPixel = shift / 60;
    EXPECT_GT(shift, 0);
    // Two pixels' worth of depth is allowed for rounding to whole pixels.
    EXPECT_NEAR(after.minValue(), before.minValue() - shift, 2 * perPixel);
    EXPECT_NEAR(after.width(), before.width(), 1e-9);

    // The left button does not pan.
    const QwtInterval kept = w.plot->axisInterval(QwtPlot::xBottom);
    // Press and release lie 60 pixels apart, as in the middle-button drag, so a left-button pan
    // would show as a changed lower bound.
    QMouseEvent lpress(QEvent::MouseButtonPress, from, canvas->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(canvas, &lpress);
    QMouseEvent lrelease(QEvent::MouseButtonRelease, to, canvas->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier);
    QApplication::sendEvent(canvas, &lrelease);
    EXPECT_EQ(w.plot->axisInterval(QwtPlot::xBottom).minValue(), kept.minValue());
}

TEST_F(DepthTest, RootPathsAfterStartUp)
{
    ravtest::writeFile(dir.file("epsamdpt"), "5 .5\n10 .4\n");
    ASSERT_EQ(runDepth({"depth", "epsamdpt", "o.ps"}, ui, RunMode::BuildOnly), 0);
    // The program runs inside the test, so its directory is that of the test executable, and the
    // start must have replaced any root set by an earlier test.
    const QString exeDir = QCoreApplication::applicationDirPath();
    EXPECT_EQ(rootPath(), rootPathFor(exeDir));
    EXPECT_EQ(searchHelpPath(), "file://" + rootPathFor(exeDir) + "/doc");
}

TEST(DepthWindowHelpers, AbsDirAndStrippedName)
{
    // This test does not use the fixture, so it repeats the set-up in the same order: application,
    // then settings directory, then window.
    depthTestApp();
    ravtest::TempDir dir;
    useSettingsDirectory(q(dir.file("settings")));
    // Empty lists are enough because only path functions are tested. They are declared before the
    // window and so outlive it.
    QList<float> d, r;
    ScriptedViewerUi ui;
    MainWindow w(d, r, q(dir.file("x.ps")), ui);
    EXPECT_EQ(w.AbsDir(""), QDir::homePath());
    // Works on the text of the path alone; /a/b does not have to exist.
    EXPECT_EQ(w.AbsDir("/a/b/c.ps"), "/a/b");
    EXPECT_EQ(MainWindow::strippedName("/a/b/c.ps"), "c.ps");
}

} // namespace
