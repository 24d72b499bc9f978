// The PostScript route: what a PostScript reader sees in the file (DSC
// comments, pages, page size, text read back by ghostscript) and what
// happens when the target or the converter is not usable.
#include "psout/PostScriptFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>

#include <sys/stat.h>

namespace {

QApplication &app()
{
    static int argc = 1;
    static char name[] = "test_psout";
    static char *argv[] = {name, nullptr};
    static QApplication *a = new QApplication(argc, argv);
    return *a;
}

struct Run {
    int code = -1;
    QByteArray out;
};

Run run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    Run r;
    if (!p.waitForStarted(ravtest::kOtherProcessSeconds * 1000) || !p.waitForFinished(60000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    return r;
}

// Text of a PostScript file as ghostscript's text extraction finds it.
//
// The converter embeds each font as a subset without a Unicode map, so the
// extraction gives the subset's glyph codes instead of characters.  Codes
// are handed out 1, 2, 3, ... in the order in which characters are first
// drawn in the document, so the painted strings (in painting order) give
// the table that turns the codes back into text.
QString gsText(const std::string &ps, const QStringList &painted)
{
    Run r = run("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-",
                       QString::fromStdString(ps)});
    EXPECT_EQ(r.code, 0) << "gs txtwrite failed";
    QString order;
    for (const QString &t : painted)
        for (QChar c : t)
            if (!order.contains(c))
                order += c;
    QString text;
    for (char b : r.out) {
        const int code = static_cast<unsigned char>(b);
        text += code >= 1 && code <= order.size() ? order[code - 1] : QChar('?');
    }
    return text;
}

int gsNullpage(const std::string &ps)
{
    return run("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", QString::fromStdString(ps)}).code;
}

// Paints `pages` pages, each with a frame, a diagonal and a text line.
void paintPages(QPrinter &printer, int pages, const QString &text)
{
    QPainter p(&printer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer.newPage();
        p.drawRect(10, 10, 100, 50);
        p.drawLine(0, 0, 200, 200);
        p.setFont(QFont("DejaVu Sans", 12));
        p.drawText(20, 120, text + QString::number(i + 1));
    }
}

// The four numbers of "%%BoundingBox: llx lly urx ury", or an empty list.
QList<int> boundingBox(const std::string &ps)
{
    QRegularExpression re(R"(%%BoundingBox: (-?\d+) (-?\d+) (-?\d+) (-?\d+))");
    auto m = re.match(QString::fromStdString(ps));
    QList<int> v;
    if (m.hasMatch())
        for (int i = 1; i <= 4; ++i)
            v << m.captured(i).toInt();
    return v;
}

class PostScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override { app(); }
    ravtest::TempDir dir;
};

TEST_F(PostScriptFileTest, TwoPagesGiveDscStructureAndReadableText)
{
    const std::string target = dir.file("two.ps");
    {
        psout::PostScriptFile ps(QString::fromStdString(target));
        ASSERT_TRUE(ps.begin());
        ps.printer().setCreator("psout test");
        paintPages(ps.printer(), 2, "a(b)c\\ page ");
        // Painted as "a(b)c\ page 1", then "a(b)c\ page 2".
        ravtest::StderrCapture err;
        EXPECT_TRUE(ps.finish());
        EXPECT_EQ(err.stop(), "");
    }
    const std::string s = ravtest::readFile(target);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_NE(s.find("\n%%Pages: 2"), std::string::npos);
    EXPECT_NE(s.find("\n%%Page: 1 1"), std::string::npos);
    EXPECT_NE(s.find("\n%%Page: 2 2"), std::string::npos);
    EXPECT_NE(s.find("\n%%Creator: psout test"), std::string::npos);
    EXPECT_NE(s.find("%%EOF"), std::string::npos);

    const QString text = gsText(target, {"a(b)c\\ page 1", "a(b)c\\ page 2"});
    EXPECT_TRUE(text.contains("a(b)c\\ page 1")) << text.toStdString();
    EXPECT_TRUE(text.contains("a(b)c\\ page 2")) << text.toStdString();
    EXPECT_EQ(gsNullpage(target), 0);
}

// Data text must stay text: PostScript operators inside a string are not run.
TEST_F(PostScriptFileTest, OperatorsInTextAreNotExecuted)
{
    const std::string target = dir.file("inject.ps");
    const QString evil = ") showpage (x) quit (";
    psout::PostScriptFile ps(QString::fromStdString(target));
    ASSERT_TRUE(ps.begin());
    paintPages(ps.printer(), 1, evil);
    ASSERT_TRUE(ps.finish());
    EXPECT_EQ(gsNullpage(target), 0);
    EXPECT_NE(ravtest::readFile(target).find("\n%%Pages: 1"), std::string::npos);
    EXPECT_TRUE(gsText(target, {evil + "1"}).contains(evil + "1"));
}

// Device units follow the chosen resolution, and the page size (portrait
// or landscape A4) reaches the PostScript bounding box.
TEST_F(PostScriptFileTest, ResolutionAndPageSize)
{
    const double a4w = 595.0, a4h = 842.0; // A4 in points (210 x 297 mm)
    struct Case {
        int dpi;
        QPageLayout::Orientation orientation;
        double w, h;
    } cases[] = {
        {72, QPageLayout::Portrait, a4w, a4h},
        {72, QPageLayout::Landscape, a4h, a4w},
        {0, QPageLayout::Portrait, a4w, a4h},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        const std::string target = dir.file("page" + std::to_string(n++) + ".ps");
        psout::PostScriptFile ps(QString::fromStdString(target), c.dpi);
        ASSERT_TRUE(ps.begin());
        QPrinter &pr = ps.printer();
        pr.setPageSize(QPageSize(QPageSize::A4));
        pr.setPageOrientation(c.orientation);
        pr.setFullPage(true);
        const int dpi = c.dpi > 0 ? c.dpi : app().primaryScreen()->logicalDotsPerInch();
        EXPECT_EQ(pr.resolution(), dpi);
        // The full page measured in device units is the page size in inches
        // times the resolution.
        EXPECT_NEAR(pr.width(), c.w / 72.0 * dpi, 1.5);
        EXPECT_NEAR(pr.height(), c.h / 72.0 * dpi, 1.5);
        {
            QPainter p(&pr);
            p.fillRect(QRect(0, 0, pr.width(), pr.height()), Qt::gray);
        }
        ASSERT_TRUE(ps.finish());
        const QList<int> bb = boundingBox(ravtest::readFile(target));
        ASSERT_EQ(bb.size(), 4);
        EXPECT_NEAR(bb[2] - bb[0], c.w, 1.5);
        EXPECT_NEAR(bb[3] - bb[1], c.h, 1.5);
    }
}

TEST_F(PostScriptFileTest, ExistingTargetIsReplaced)
{
    const std::string target = dir.file("old.ps");
    const std::string old(200000, 'x');
    ravtest::writeFile(target, old);
    psout::PostScriptFile ps(QString::fromStdString(target));
    ASSERT_TRUE(ps.begin());
    paintPages(ps.printer(), 1, "new");
    ASSERT_TRUE(ps.finish());
    const std::string s = ravtest::readFile(target);
    EXPECT_EQ(s.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_EQ(s.find("xxxxxxxx"), std::string::npos);
}

TEST_F(PostScriptFileTest, UnopenableTargetGivesNoFileAndNoMessage)
{
    const std::string target = dir.file("missing/dir/out.ps");
    ravtest::StderrCapture err;
    {
        psout::PostScriptFile ps(QString::fromStdString(target));
        EXPECT_FALSE(ps.begin());
        EXPECT_FALSE(ps.isActive());
        EXPECT_FALSE(ps.finish());
    }
    EXPECT_EQ(err.stop(), "");
    EXPECT_FALSE(ravtest::fileExists(target));
}

// The names in a directory, sorted ("." and ".." left out).
QStringList entries(const std::string &dir)
{
    return QDir(QString::fromStdString(dir)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                                        QDir::Name);
}

// Without a working converter nothing replaces the target: an earlier file
// keeps its bytes, where there was none there is still none, no temporary
// file is left beside it or in the temporary directory, and one line on
// stderr says why.
TEST_F(PostScriptFileTest, MissingOrFailingConverterKeepsTheEarlierFile)
{
    ravtest::makeDirs(dir.file("bin-failing"));
    ravtest::makeDirs(dir.file("bin-empty"));
    const std::string failing = dir.file("bin-failing/pdftops");
    ravtest::writeFile(failing, "#!/bin/sh\necho 'Syntax Error: broken' >&2\necho 'more' >&2\nexit 3\n");
    chmod(failing.c_str(), 0755);
    const std::string silentDir = dir.file("bin-silent");
    ravtest::makeDirs(silentDir);
    ravtest::writeFile(silentDir + "/pdftops", "#!/bin/sh\nexit 0\n");
    chmod((silentDir + "/pdftops").c_str(), 0755);
    // A converter that writes half a file and then fails.
    const std::string partialDir = dir.file("bin-partial");
    ravtest::makeDirs(partialDir);
    ravtest::writeFile(partialDir + "/pdftops", "#!/bin/sh\necho '%!PS-Adobe-3.0'\necho 'I/O Error' >&2\nexit 1\n");
    chmod((partialDir + "/pdftops").c_str(), 0755);

    // An earlier plot: PostScript of some size with bytes of every value.
    std::string earlier = "%!PS-Adobe-3.0\n";
    for (int i = 0; earlier.size() < 37000; ++i)
        earlier += static_cast<char>(i % 256);

    // PATH holds only directories without a real pdftops; /bin keeps sh.
    struct Case {
        std::string path;
        const char *expect;
    } cases[] = {
        {dir.file("bin-empty"), "cannot start pdftops"},
        {dir.file("bin-failing") + ":/bin", "pdftops failed: Syntax Error: broken"},
        {silentDir + ":/bin", "pdftops gave no output"},
        {partialDir + ":/bin", "pdftops failed: I/O Error"},
    };
    int n = 0;
    for (const Case &c : cases) {
        for (bool hadFile : {true, false}) {
            SCOPED_TRACE(c.path + (hadFile ? ", earlier file" : ", no earlier file"));
            const std::string out = dir.file("out" + std::to_string(n++));
            const std::string tmp = out + "/tmp";
            ravtest::makeDirs(tmp);
            const std::string target = out + "/am_depth.ps";
            if (hadFile)
                ravtest::writeFile(target, earlier);
            std::string msg;
            {
                ravtest::ScopedEnv tmpdir("TMPDIR", tmp);
                psout::PostScriptFile ps(QString::fromStdString(target));
                ASSERT_TRUE(ps.begin());
                paintPages(ps.printer(), 1, "x");
                ravtest::ScopedEnv path("PATH", c.path);
                ravtest::StderrCapture err;
                EXPECT_FALSE(ps.finish());
                msg = err.stop();
            }
            if (hadFile) {
                EXPECT_EQ(entries(out), QStringList({"am_depth.ps", "tmp"}));
                EXPECT_TRUE(ravtest::readFile(target) == earlier) << "the earlier file was changed";
            } else {
                EXPECT_EQ(entries(out), QStringList({"tmp"}));
            }
            EXPECT_TRUE(entries(tmp).isEmpty()) << entries(tmp).join(' ').toStdString();
            EXPECT_EQ(std::count(msg.begin(), msg.end(), '\n'), 1) << msg;
            EXPECT_NE(msg.find(target), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
        }
    }
}

// A successful conversion leaves the target alone beside it, with the
// permissions an earlier file had.
TEST_F(PostScriptFileTest, ReplacedTargetLeavesNothingBeside)
{
    ravtest::makeDirs(dir.file("out"));
    const std::string target = dir.file("out/chart.ps");
    ravtest::writeFile(target, "old\n");
    chmod(target.c_str(), 0640);
    psout::PostScriptFile ps(QString::fromStdString(target), 72);
    ASSERT_TRUE(ps.begin());
    paintPages(ps.printer(), 1, "new");
    ASSERT_TRUE(ps.finish());
    EXPECT_EQ(entries(dir.file("out")), QStringList({"chart.ps"}));
    EXPECT_EQ(ravtest::readFile(target).rfind("%!PS-Adobe", 0), 0u);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A file begun and never finished explicitly is still converted.
TEST_F(PostScriptFileTest, DestructorFinishes)
{
    const std::string target = dir.file("raii.ps");
    {
        psout::PostScriptFile ps(QString::fromStdString(target), 72);
        ASSERT_TRUE(ps.begin());
        paintPages(ps.printer(), 3, "p");
    }
    const std::string s = ravtest::readFile(target);
    EXPECT_NE(s.find("\n%%Pages: 3"), std::string::npos);
}

} // namespace
