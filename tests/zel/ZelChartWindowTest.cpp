// The "Expected Velocities" window: start-up, paging buttons, printing,
// closing and the stub commands.
#include <zelorigin/myCmdWindow.h>

#include "TestSupport.h"
#include "vkit/vkit_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QPointer>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace {

// An origin table: the main shock first, then events at the same epicentre
// and origin time, so every station row shows the diagonal.
struct Origins {
    explicit Origins(int n)
    {
        set.nori = n;
        set.ori = new zel::OriRecord *[n];
        for (int i = 0; i < n; ++i) {
            set.ori[i] = new zel::OriRecord;
            set.ori[i]->lat = 0.0f;
            set.ori[i]->lon = 0.0f;
            set.ori[i]->time = 1e9;
            set.ori[i]->year = 2001, set.ori[i]->month = 9, set.ori[i]->day = 9, set.ori[i]->doy = 252;
        }
    }
    ~Origins() { zel::FreeSeiSet(&set); }
    zel::set_sei set;
};

// Station lines on the equator, 9 degrees (about 1000 km) from the epicentre.
struct Lines {
    explicit Lines(int n)
    {
        for (int i = 0; i < n; ++i) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "S%02d      0.000   9.000", i);
            text.emplace_back(buf);
        }
        for (std::string &t : text)
            ptrs.push_back(&t[0]);
        ptrs.push_back(nullptr);
    }
    char **get() { return ptrs.data(); }
    std::vector<std::string> text;
    std::vector<char *> ptrs;
};

std::string Slurp(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

// The texts drawn in the caption font, in drawing order, from the PostScript
// file itself.
//
// The PostScript route draws every glyph on its own ("(\000\001) [..] Tj")
// from font subsets without a Unicode map: glyph codes 1, 2, 3, ... are
// handed out in the order in which characters are first drawn, one code
// space per font.  `painted` (the caption font's texts in drawing order)
// gives the table that turns the codes back into characters; the caption
// font is the first font selected ("/F.. size Tf"), told apart from the row
// font by its size.
std::string CaptionText(const std::string &ps, const std::vector<std::string> &painted)
{
    std::string order;
    for (const std::string &t : painted)
        for (char c : t)
            if (order.find(c) == std::string::npos)
                order += c;
    std::string text, captionSize, size;
    std::istringstream in(ps);
    for (std::string line; std::getline(in, line);) {
        if (line.size() > 3 && line[0] == '/' && line.compare(line.size() - 3, 3, " Tf") == 0) {
            size = line.substr(line.find(' ') + 1);
            if (captionSize.empty())
                captionSize = size;
            continue;
        }
        if (line.empty() || line[0] != '(' || size != captionSize)
            continue;
        std::vector<int> bytes; // the string's bytes, octal escapes read
        for (size_t k = 1; k < line.size() && line[k] != ')'; ++k) {
            if (line[k] == '\\' && k + 3 < line.size() && std::isdigit(static_cast<unsigned char>(line[k + 1]))) {
                bytes.push_back(std::stoi(line.substr(k + 1, 3), nullptr, 8));
                k += 3;
            } else if (line[k] == '\\' && k + 1 < line.size()) {
                bytes.push_back(static_cast<unsigned char>(line[++k]));
            } else {
                bytes.push_back(static_cast<unsigned char>(line[k]));
            }
        }
        for (size_t k = 0; k + 1 < bytes.size(); k += 2) {
            const size_t code = static_cast<size_t>(bytes[k] * 256 + bytes[k + 1]);
            text += code >= 1 && code <= order.size() ? order[code - 1] : '?';
        }
    }
    return text;
}

// The texts of a chart's first page in the caption font, in drawing order:
// title and explanation lines (the row font is a subset of its own).
std::vector<std::string> FirstPageTexts(const zel::chart::ChartData &data)
{
    std::vector<std::string> texts{data.title};
    for (const std::string &l : zel::chart::ExplanationLines(data.eventRow, 0, data.pages))
        texts.push_back(l);
    return texts;
}

} // namespace

TEST(ZelChartWindow, OpensOnPageOneAndShowsIt)
{
    Harness h;
    vApp app("chart", 1, 0, 0);
    Origins o(2);
    Lines lines(1);
    WndCmdOK = 0;
    auto *win = new myCmdWindow("Expected Velocities", app.DefaultWidth(), app.DefaultHeight(), &o.set,
                                lines.get(), 0, 1, 0);
    app.NewAppWin(win, "Expected Velocities", app.DefaultWidth(), app.DefaultHeight());
    QApplication::processEvents();
    EXPECT_EQ(WndCmdOK, 2);
    EXPECT_FALSE(h.isSensitive(*win, CHART_PREV_ID));
    EXPECT_TRUE(h.isSensitive(*win, CHART_NEXT_ID));
    EXPECT_EQ(h.statusText(*win, CHART_STATUS_ID), "V App");
    EXPECT_TRUE(h.overlaps(*win).empty());

    CDrawIntervalsPane *pane = win->pane();
    const zel::chart::Margins m = pane->margins();
    const int screenHeight = QGuiApplication::primaryScreen()->size().height();
    EXPECT_EQ(m.side, std::min(static_cast<int>(0.85 * screenHeight), zel::chart::kBackBufferSide));
    ASSERT_EQ(pane->data().rows.size(), 1u);
    EXPECT_EQ(pane->data().title.substr(0, 10), "EVENT(2): ");

    // The screen shows the back buffer: navy on the diagonal of the plot.
    QImage shown = pane->widget()->grab().toImage();
    ASSERT_GE(shown.width(), m.side);
    const zel::chart::Rect a = zel::chart::LayoutPage({0, 0, m.side, m.side}, m.gap, m.offset).plot[0];
    int x = 0, y = 0;
    ASSERT_TRUE(zel::chart::DisplayX(3.75, a, x));
    ASSERT_TRUE(zel::chart::DisplayY(3.75, a, y));
    EXPECT_EQ(shown.pixelColor(x, y), QColor(0, 0, 128));
    ASSERT_TRUE(zel::chart::DisplayY(1.25, a, y));
    ASSERT_TRUE(zel::chart::DisplayX(6.25, a, x));
    EXPECT_EQ(shown.pixelColor(x, y), QColor(230, 230, 230));
    EXPECT_TRUE(h.screenshot(*win, std::string(RAVLIN_SCREENSHOT_DIR) + "/zel_chart_window.png"));
    app.Exit();
}

TEST(ZelChartWindow, PagingButtonsFollowThePage)
{
    struct Case {
        int rows;
        std::vector<ItemVal> presses;
        int page;
        bool prev, next;
    };
    const Case cases[] = {
        {1, {}, 0, false, true},
        {1, {CHART_NEXT_ID}, 0, false, false},         // one page: next goes insensitive at once
        {13, {CHART_NEXT_ID}, 1, true, false},
        {13, {CHART_NEXT_ID, CHART_PREV_ID}, 0, false, true},
        {25, {CHART_NEXT_ID}, 1, true, true},
        {0, {CHART_NEXT_ID}, 0, false, false},         // no rows: the page stays 0
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.rows);
        Harness h;
        vApp app("chart", 1, 0, 0);
        Origins o(2);
        Lines lines(k.rows);
        auto *win = new myCmdWindow("Expected Velocities", 600, 600, &o.set, lines.get(), 0, 1, 0);
        app.NewAppWin(win, "Expected Velocities", 600, 600);
        for (ItemVal id : k.presses)
            h.press(*win, id);
        EXPECT_EQ(win->pane()->paging().page, k.page);
        EXPECT_EQ(h.isSensitive(*win, CHART_PREV_ID), k.prev);
        EXPECT_EQ(h.isSensitive(*win, CHART_NEXT_ID), k.next);
        if (!k.next) {
            EXPECT_EQ(h.value(*win, CHART_NEXT_ID), 1); // left shown pressed
        }
        app.Exit();
    }
}

// A chart of one page has no page to turn to: next page leaves the page,
// its picture on the screen and in the back buffer, and the previous-page
// button as they were.
TEST(ZelChartWindow, NextPageOfAOnePageChartChangesNothingShown)
{
    Harness h;
    vApp app("chart", 1, 0, 0);
    Origins o(2);
    Lines lines(3);
    auto *win = new myCmdWindow("Expected Velocities", 600, 600, &o.set, lines.get(), 0, 1, 0);
    app.NewAppWin(win, "Expected Velocities", 600, 600);
    QApplication::processEvents();
    CDrawIntervalsPane *pane = win->pane();
    ASSERT_EQ(pane->data().pages, 1);
    const QImage buffer = pane->backBuffer().image().copy();
    const QImage shown = pane->widget()->grab().toImage();
    EXPECT_EQ(buffer.pixelColor(0, 0), QColor(255, 255, 255)); // the page's white ground

    h.press(*win, CHART_NEXT_ID);
    QApplication::processEvents();
    EXPECT_EQ(pane->paging().page, 0);
    EXPECT_FALSE(h.isSensitive(*win, CHART_PREV_ID));
    EXPECT_FALSE(h.isSensitive(*win, CHART_NEXT_ID));
    EXPECT_EQ(pane->backBuffer().image(), buffer);
    EXPECT_EQ(pane->widget()->grab().toImage(), shown);
    app.Exit();
}

TEST(ZelChartWindow, PrintsEveryPageWithItsTitle)
{
    Harness h;
    vApp app("chart", 1, 0, 0);
    ravtest::TempDir tmp;
    Origins o(2);
    Lines lines(13);
    auto *win = new myCmdWindow("Expected Velocities", 600, 600, &o.set, lines.get(), 0, 1, 0);
    app.NewAppWin(win, "Expected Velocities", 600, 600);
    h.press(*win, CHART_NEXT_ID);
    const std::string file = tmp.file("EventsStaVel.ps");
    h.onDialog([&](DialogDriver &d) {
        EXPECT_EQ(d.text(10), "EventsStaVel.ps");
        d.type(10, file);
        d.press(M_OK);
    });
    h.press(*win, CHART_PRINT_ID);
    const std::string ps = Slurp(file);
    EXPECT_EQ(Count(ps, "\n%%Page:"), 2);
    EXPECT_EQ(std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage '" + file + "' >/dev/null 2>&1").c_str()),
              0) << "ghostscript could not read " << file;
    const std::string text = CaptionText(ps, FirstPageTexts(win->pane()->data()));
    EXPECT_EQ(Count(text, win->pane()->data().title), 2) << text;
    EXPECT_NE(text.find("(p.  1 of  2)"), std::string::npos);
    EXPECT_NE(text.find("(p.  2 of  2)"), std::string::npos);
    // The window still shows the page it showed before printing.
    EXPECT_EQ(win->pane()->paging().page, 1);
    EXPECT_EQ(win->pane()->drawRect().x, 0);
    EXPECT_EQ(win->pane()->drawRect().width, win->pane()->margins().side);

    // A cancelled set-up prints nothing.
    const std::string other = tmp.file("other.ps");
    h.onDialog([&](DialogDriver &d) {
        d.type(10, other);
        d.press(M_Cancel);
    });
    h.press(*win, CHART_PRINT_ID);
    EXPECT_FALSE(ravtest::fileExists(other));
    app.Exit();
}

TEST(ZelChartWindow, ExitClosesOnlyTheChart)
{
    Harness h;
    vApp app("chart", 1, 0, 0);
    Origins o(2);
    Lines lines(2);
    auto *first = new myCmdWindow("Expected Velocities", 600, 600, &o.set, lines.get(), 0, 1, 0);
    app.NewAppWin(first, "Expected Velocities", 600, 600);
    auto *second = new myCmdWindow("Expected Velocities", 600, 600, &o.set, lines.get(), 0, 1, 0);
    app.NewAppWin(second, "Expected Velocities", 600, 600);
    QPointer<QWidget> gone = second->qwidget();
    h.press(*second, M_Exit);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(app.windowCount(), 1);
    EXPECT_FALSE(app.exitRequested());
    EXPECT_TRUE(first->qwidget()->isVisible());
    app.Exit();
}

TEST(ZelChartWindow, StubCommandsShowTheirWord)
{
    Harness h;
    vApp app("chart", 1, 0, 0);
    Origins o(2);
    Lines lines(1);
    auto *win = new myCmdWindow("Expected Velocities", 600, 600, &o.set, lines.get(), 0, 1, 0);
    app.NewAppWin(win, "Expected Velocities", 600, 600);
    const std::vector<std::pair<ItemVal, std::string>> words = {
        {M_New, "New"},          {M_Open, "Open"}, {M_Save, "Save"},  {M_SaveAs, "Save As"},
        {M_CloseFile, "Close File"}, {M_Cut, "Cut"}, {M_Copy, "Copy"}, {M_Paste, "Paste"}};
    for (const auto &w : words)
        win->WindowCommand(w.first, w.first, C_Menu);
    ASSERT_EQ(h.notices().size(), words.size());
    for (size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(h.notices()[i].second, words[i].second);
    app.Exit();
}

TEST(ZelChartWindow, KeepsItsOwnCopiesOfLinesAndOrigins)
{
    Harness h;
    vApp app("chart", 1, 0, 0);
    auto *o = new Origins(3);
    auto *lines = new Lines(1);
    auto *win = new myCmdWindow("Expected Velocities", 600, 600, &o->set, lines->get(), 1, 0, 0);
    app.NewAppWin(win, "Expected Velocities", 600, 600);
    const std::string title = win->pane()->data().title;
    delete o;
    delete lines;
    h.press(*win, CHART_NEXT_ID); // draws again from the kept values
    EXPECT_EQ(win->pane()->data().title, title);
    EXPECT_EQ(win->pane()->data().rows.size(), 2u);
    app.Exit();
}

// The paper does not depend on the screen the window opened on.  Run alone
// this prints Letter and A4 from the window and renders the pages; the script
// chart_print_screens.sh runs it on X screens of several heights, with
// ZEL_CHART_PRINT_DIR naming where the pages go, and compares the renderings.
TEST(ZelChartWindow, PrintsTheSamePaperOnEveryScreen)
{
    Harness h;
    vApp app("chart", 1, 0, 0);
    ravtest::TempDir tmp;
    const char *given = std::getenv("ZEL_CHART_PRINT_DIR");
    const std::string dir = given && *given ? given : tmp.path();
    Origins o(2);
    Lines lines(13);
    auto *win = new myCmdWindow("Expected Velocities", 600, 600, &o.set, lines.get(), 0, 1, 0);
    app.NewAppWin(win, "Expected Velocities", 600, 600);
    // The window's own chart follows this screen.
    const int screenHeight = QGuiApplication::primaryScreen()->size().height();
    ravtest::writeFile(dir + "/screen-height", std::to_string(screenHeight) + "\n");
    EXPECT_EQ(win->pane()->margins().side,
              std::min(static_cast<int>(0.85 * screenHeight), zel::chart::kBackBufferSide));
    const struct {
        const char *name;
        int choice;
    } papers[] = {{"letter", 0}, {"a4", 1}};
    for (const auto &paper : papers) {
        const std::string file = dir + "/" + paper.name + ".ps";
        h.onDialog([&](DialogDriver &d) {
            d.type(10, file);
            d.choose(20, paper.choice);
            d.press(M_OK);
        });
        h.press(*win, CHART_PRINT_ID);
        const std::string render = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -r72 -sOutputFile='" + dir + "/" +
                                   paper.name + "-%d.png' '" + file + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(render.c_str()), 0) << "ghostscript could not render " << file;
        EXPECT_TRUE(ravtest::fileExists(dir + "/" + paper.name + "-2.png"));
    }
    app.Exit();
}

// A print that cannot be converted leaves the file of an earlier print as
// it was, with one line on stderr; the next print with pdftops replaces it.
TEST(ZelChartWindow, FailedPrintKeepsTheEarlierFile)
{
    Harness h;
    vApp app("chart", 1, 0, 0);
    ravtest::TempDir tmp;
    Origins o(2);
    Lines lines(2);
    auto *win = new myCmdWindow("Expected Velocities", 600, 600, &o.set, lines.get(), 0, 1, 0);
    app.NewAppWin(win, "Expected Velocities", 600, 600);
    ravtest::makeDirs(tmp.file("out"));
    ravtest::makeDirs(tmp.file("no-pdftops"));
    const std::string file = tmp.file("out/EventsStaVel.ps");
    const std::string earlier = "%!PS-Adobe-3.0\n%%Title: the chart printed before\n%%EOF\n";
    ravtest::writeFile(file, earlier);
    auto print = [&] {
        h.onDialog([&](DialogDriver &d) {
            d.type(10, file);
            d.press(M_OK);
        });
        h.press(*win, CHART_PRINT_ID);
    };
    std::string err;
    {
        ravtest::ScopedEnv path("PATH", tmp.file("no-pdftops"));
        ravtest::StderrCapture capture;
        print();
        err = capture.stop();
    }
    EXPECT_EQ(ravtest::readFile(file), earlier);
    EXPECT_EQ(Count(err, "\n"), 1) << err;
    EXPECT_NE(err.find(file + ": PostScript not written: cannot start pdftops"), std::string::npos) << err;
    EXPECT_EQ(QDir(QString::fromStdString(tmp.file("out"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"EventsStaVel.ps"}));
    print();
    EXPECT_EQ(Count(ravtest::readFile(file), "\n%%Page:"), 1);
    app.Exit();
}
