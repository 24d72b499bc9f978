// grisp's printing: every page onto the PDF export and the PostScript file
// of the command line, read back with poppler's pdfinfo/pdftotext and with
// ghostscript.
#include "DataInfo.h"
#include "GrispTestApp.h"
#include "MainWindow.h"
#include "PdfWords.h"
#include "ScriptedViewerUi.h"
#include "SpectraDirectory.h"
#include "ViewerTestApp.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <memory>

namespace {

QString q(const std::string &s) { return QString::fromStdString(s); }

class GrispPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        grispTestApp();
        useSettingsDirectory(q(dir.file("settings")));
        writeSpectraDirectory(dir.file("KEL_VO"), {9, 5});
        ravtest::makeDirs(dir.file("RESULTS/OBS_CALC.PS"));
    }
    std::unique_ptr<MainWindow> open(const std::string &ps = "RESULTS/OBS_CALC.PS/am_obs_calc.ps")
    {
        QString data = q(dir.file("KEL_VO")), mode = "first";
        return std::make_unique<MainWindow>(data, mode, q(dir.file(ps)), ui);
    }
    // Exports a PDF through the scripted save dialog; the text of each page.
    QStringList exportPdf(MainWindow &w, const std::string &name)
    {
        ui.fileNames << q(dir.file(name));
        w.pdf();
        const ProgramRun info = runProgram("pdfinfo", {q(dir.file(name))});
        EXPECT_EQ(info.code, 0);
        const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(QString::fromUtf8(info.out));
        const int pages = m.hasMatch() ? m.captured(1).toInt() : 0;
        QStringList texts;
        for (int p = 1; p <= pages; ++p) {
            const ProgramRun t = runProgram("pdftotext", {"-f", QString::number(p), "-l", QString::number(p),
                                                         q(dir.file(name)), "-"});
            EXPECT_EQ(t.code, 0);
            texts << QString::fromUtf8(t.out).simplified();
        }
        return texts;
    }
    // The height of the first occurrence of `word` on page 1 (pdftotext's
    // word boxes), or -1.
    double wordHeight(const std::string &pdf, const QString &word)
    {
        const ProgramRun t = runProgram("pdftotext", {"-bbox", "-f", "1", "-l", "1", q(dir.file(pdf)), "-"});
        const QRegularExpression re(R"re(<word xMin="[^"]+" yMin="([^"]+)" xMax="[^"]+" yMax="([^"]+)">)re" +
                                    QRegularExpression::escape(word) + "</word>");
        const auto m = re.match(QString::fromUtf8(t.out));
        return m.hasMatch() ? m.captured(2).toDouble() - m.captured(1).toDouble() : -1;
    }
    ravtest::TempDir dir;
    ScriptedViewerUi ui;
};

TEST_F(GrispPrint, PdfExportHoldsEveryPage)
{
    auto w = open();
    const QStringList pages = exportPdf(*w, "common.pdf");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Love amplitude spectra as function of period")) << pages[0].toStdString();
    // The largest amplitude of the generated files: 1.1 * (9 + 5).
    EXPECT_TRUE(pages[0].contains("Max Y: 1.540000e+01")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("black - observed; gray - synthetic.")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("S09:1 az: 90.00")) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains("Rayleigh amplitude spectra as function of period")) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains("Max Y: 1.540000e+01"));
    EXPECT_FALSE(pages[1].contains("S06:1")) << "five Rayleigh stations";
    // The cells start from the on-screen plot and only shrink.
    EXPECT_NE(w->printStartCell, QSize(100, 30));
    EXPECT_GT(w->printStartCell.width(), 0);
    EXPECT_LE(w->printEndCell.width(), w->printStartCell.width());
}

TEST_F(GrispPrint, NormalizationAndShownPageInThePrint)
{
    auto w = open();
    w->setNormalization(2);
    QStringList pages = exportPdf(*w, "own.pdf");
    ASSERT_EQ(pages.size(), 2);
    for (const QString &p : pages) {
        EXPECT_FALSE(p.contains("Max Y")) << p.toStdString();
        EXPECT_TRUE(p.contains("black - observed; gray - synthetic."));
    }

    w->setNormalization(1);
    w->forward(); // the Rayleigh page is shown while printing
    pages = exportPdf(*w, "group.pdf");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Love amplitude spectra as function of period")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("Max Y: 1.540000e+01")) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains("Rayleigh amplitude spectra as function of period"));
    EXPECT_TRUE(pages[1].contains("Max Y: 1.100000e+01")) << pages[1].toStdString();

    // Zooming the window does not change the fonts of the print: the
    // height of the page title's and a plot title's words stays.
    exportPdf(*w, "a.pdf");
    w->zoomin();
    w->zoomin();
    w->zoomin();
    exportPdf(*w, "b.pdf");
    for (const char *word : {"Love", "S09:1"}) {
        SCOPED_TRACE(word);
        const double before = wordHeight("a.pdf", word), after = wordHeight("b.pdf", word);
        EXPECT_GT(before, 0);
        EXPECT_NEAR(after, before, 0.01);
    }
}

// Every printed page: the tick labels in the painter's font, the plot
// titles one point larger, whatever font the window was stored with; the
// pages printed at a stored 10 and 16 points hold the same words in the
// same sizes.  (Where the plots stand, and so how many period labels fit,
// follows the on-screen size of the first plot, from which the print's
// cells start.)
TEST_F(GrispPrint, StoredWindowFontDoesNotReachThePrint)
{
    // The painter's font on a printer is the application's.  Word heights
    // grow with the point size, give or take the rounding of the font to
    // whole pixels (a few per cent).
    const double painterPoints = QApplication::font().pointSizeF();
    const double titleToTick = (painterPoints + 1) / painterPoints;
    auto key = [](const PdfWord &w) { return w.text + QString::asprintf(" %.2f", w.height()); };
    QVector<QStringList> pagesAt10;
    for (int stored : {10, 16}) {
        SCOPED_TRACE("stored font " + std::to_string(stored));
        {
            QSettings s(ViewerWindowBase::settingsOrganization(), "Kelvo Draw ObsCal");
            s.setValue("FontPointSize", stored);
        }
        const std::string ps = "stored" + std::to_string(stored) + ".ps";
        const std::string pdf = "stored" + std::to_string(stored) + ".pdf";
        auto w = open(ps);
        ASSERT_EQ(w->font().pointSize(), stored);
        exportPdf(*w, pdf);
        EXPECT_EQ(runProgram("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", q(dir.file(ps))})
                      .code,
                  0);
        const int pages = pdfPageCount(q(dir.file(pdf)));
        ASSERT_EQ(pages, 2);
        QVector<QStringList> keys;
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            const QVector<PdfWord> words = pdfWords(q(dir.file(pdf)), page);
            keys.push_back({});
            double title = -1, tick = -1;
            int titles = 0, ticks = 0;
            const QVector<PdfWord> labels = tickLabels(words);
            for (const PdfWord &word : words) {
                // The period labels are thinned to the width of the cells,
                // which start from the on-screen plot.
                const bool periodLabel = std::any_of(labels.begin(), labels.end(), [&](const PdfWord &l) {
                    return l.xMin == word.xMin && l.yMin == word.yMin && l.text != "0" && l.text != "1";
                });
                if (!periodLabel)
                    keys.back() << key(word);
                // Plot titles begin with the station ("S03:1"); the
                // amplitude axis carries the labels 0 and 1.
                double *height = QRegularExpression(R"(^S\d\d:\d$)").match(word.text).hasMatch() ? &title
                                 : (word.text == "0" || word.text == "1")                    ? &tick
                                                                                              : nullptr;
                if (!height)
                    continue;
                ++(height == &title ? titles : ticks);
                if (*height < 0)
                    *height = word.height();
                EXPECT_NEAR(word.height(), *height, 0.01) << word.text.toStdString();
            }
            keys.back().sort();
            EXPECT_EQ(titles, page == 1 ? 9 : 5);
            EXPECT_EQ(ticks, 2 * titles);
            EXPECT_NEAR(title / tick, titleToTick, 0.04);
        }
        if (stored == 10)
            pagesAt10 = keys;
        else
            EXPECT_EQ(keys, pagesAt10);
    }
}

TEST_F(GrispPrint, PeriodLabelsStandApartOnA15To200SecondBand)
{
    SpectraDirectoryOptions o;
    o.love = 9;
    o.rayleigh = 3;
    o.points = 10;
    o.firstW = 6.283185307179586 / 15; // 15 s
    o.stepW = (o.firstW - 6.283185307179586 / 200) / 9; // down to 200 s
    writeSpectraDirectory(dir.file("band"), o);
    QString data = q(dir.file("band")), mode = "first";
    MainWindow w(data, mode, q(dir.file("band.ps")), ui);
    ASSERT_NEAR(w.dataInfo->minPeriod, 15, 1e-3);
    ASSERT_NEAR(w.dataInfo->maxPeriod, 200, 1e-3);
    exportPdf(w, "band.pdf");
    expectPeriodLabelsApart(q(dir.file("band.pdf")), *w.dataInfo, 9);
    // The same after zooming the window in and out.
    w.zoomin();
    w.zoomin();
    exportPdf(w, "band-zoomed.pdf");
    expectPeriodLabelsApart(q(dir.file("band-zoomed.pdf")), *w.dataInfo, 9);
}

TEST_F(GrispPrint, CommandLinePostScript)
{
    auto w = open();
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_NE(w->printStartCell, QSize(100, 30)) << "the on-screen plot size is real";
    EXPECT_GT(w->printStartCell.height(), 0);
    const std::string path = dir.file("RESULTS/OBS_CALC.PS/am_obs_calc.ps");
    const std::string ps = ravtest::readFile(path);
    EXPECT_NE(ps.find("\n%%Pages: 2\n"), std::string::npos);
    const auto m = QRegularExpression(R"(%%BoundingBox: 0 0 (\d+) (\d+))").match(q(ps));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_GT(m.captured(1).toInt(), m.captured(2).toInt()) << "landscape";
    EXPECT_EQ(runProgram("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", q(path)}).code, 0);
    w.reset();

    auto missing = open("no/such/dir/x.ps");
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_FALSE(ravtest::fileExists(dir.file("no/such/dir/x.ps")));
    EXPECT_TRUE(missing->isVisible());
}

} // namespace
