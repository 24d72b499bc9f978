// Drawing contexts, canvas and text panes, PostScript printing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include "TestDialogs.h"
#include "TestSupport.h"
#include "vkit/vkit_test.h"

using vkit::test::DialogDriver;
using vkit::test::Harness;

namespace {

// qRgb sets alpha to 255, so the result compares equal to QImage::pixel for an opaque pixel of
// that colour.
QRgb rgb(const vColor &c)
{
    return qRgb(c.r(), c.g(), c.b());
}

// Runs a command line; returns its exit status and standard output.
int run(const std::string &cmd, std::string *out = nullptr)
{
    // popen hands the line to a shell, so callers can use quotes, redirections and pipes. Standard
    // error is captured only if the command itself says 2>&1, and for a pipeline the status is
    // that of its last command.
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return -1;
    char buf[512];
    std::string text;
    while (fgets(buf, sizeof buf, p))
        text += buf;
    const int st = pclose(p);
    if (out)
        *out = text;
    // A command ended by a signal gives -1, the same as one that could not be started.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// The converter embeds each font as a subset without a Unicode map, so the
// text extraction gives glyph codes 1, 2, 3, ... handed out in the order in
// which characters are first drawn; the drawn strings, in drawing order,
// turn the codes back into characters.
std::string decodeGlyphCodes(const std::string &codes, const std::vector<std::string> &drawn)
{
    std::string order;
    for (const std::string &t : drawn)
        for (char c : t)
            if (order.find(c) == std::string::npos)
                order += c;
    std::string text;
    for (char b : codes) {
        // Going through unsigned char keeps bytes above 127 from turning into huge values when
        // widened to size_t. Codes without a character in the order become '?'.
        const size_t code = static_cast<unsigned char>(b);
        text += code >= 1 && code <= order.size() ? order[code - 1] : '?';
    }
    return text;
}

int count(const std::string &text, const std::string &what)
{
    int n = 0;
    // Advancing by one character also counts overlapping matches: "aa" is found twice in "aaa".
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

} // namespace

TEST(VkitMemoryDC, RectangleLineAndTextPixels)
{
    Harness h;
    vMemoryDC dc(60, 40);
    const vColor brush(10, 200, 30), pen(200, 20, 40), bg(250, 250, 250);
    dc.SetBackground(bg);
    dc.Clear();
    dc.SetBrush(vBrush(brush));
    dc.SetPen(vPen(pen));
    // The outline lies inside the given size: 20 by 10 pixels from (5, 6) cover columns 5 to 24
    // and rows 6 to 15, so (24, 15) is the last corner and (25, 11) and (15, 16) are already
    // background.
    dc.DrawRectangle(5, 6, 20, 10);
    // The reference is taken once and read again after later drawing, so image() has to give the
    // live image and not a snapshot.
    const QImage &img = dc.image();
    EXPECT_EQ(img.pixel(15, 11), rgb(brush));      // inside
    EXPECT_EQ(img.pixel(5, 6), rgb(pen));          // corners of the outline
    EXPECT_EQ(img.pixel(24, 15), rgb(pen));
    EXPECT_EQ(img.pixel(15, 6), rgb(pen));         // edges
    EXPECT_EQ(img.pixel(24, 11), rgb(pen));
    EXPECT_EQ(img.pixel(25, 11), rgb(bg));         // just outside: w x h pixels
    EXPECT_EQ(img.pixel(15, 16), rgb(bg));

    const vColor blue(0, 0, 255);
    dc.SetPen(vPen(blue));
    // Columns 30 and 49 are checked but 50 is not, so the test leaves open whether the end point
    // itself is drawn.
    dc.DrawLine(30, 30, 50, 30);
    EXPECT_EQ(img.pixel(30, 30), rgb(blue));
    EXPECT_EQ(img.pixel(49, 30), rgb(blue));
    EXPECT_EQ(img.pixel(40, 31), rgb(bg));

    dc.SetBrush(vBrush(brush, vTransparent));
    // The pen is still the blue one, so the outline must appear although the inside keeps the
    // background.
    dc.DrawRectangle(40, 2, 10, 10);
    EXPECT_EQ(img.pixel(45, 7), rgb(bg));          // transparent brush: no fill
    EXPECT_EQ(img.pixel(40, 7), rgb(blue));

    dc.SetFont(vFont(vfSansSerif, 12));
    EXPECT_GT(dc.TextWidth("WW"), dc.TextWidth("W"));
    EXPECT_GT(dc.TextWidth("W"), 0);
    int ascent = 0, descent = 0;
    // TextHeight returns the total and hands back its two parts through the reference arguments.
    const int height = dc.TextHeight(ascent, descent);
    EXPECT_EQ(height, ascent + descent);
    EXPECT_GT(ascent, descent);
}

TEST(VkitMemoryDC, DrawingBeyondTheImageIsClipped)
{
    Harness h;
    vMemoryDC dc(2024, 2024);
    const vColor brush(1, 2, 3);
    dc.SetBrush(vBrush(brush));
    dc.SetPen(vPen(brush));
    // Would reach column and row 2499; the part inside the image ends at 2023.
    dc.DrawRectangle(2000, 2000, 500, 500);
    // Covers -100 to 0 in both directions, so pixel (0, 0) is the one pixel of it that lies in the
    // image.
    dc.DrawRectangle(-100, -100, 101, 101);
    dc.DrawLine(-5000, 1000, 9000, 1000);
    dc.DrawText(3000, 3000, "far away");
    const QImage &img = dc.image();
    EXPECT_EQ(img.size(), QSize(2024, 2024));
    EXPECT_EQ(img.pixel(2023, 2023), rgb(brush));
    EXPECT_EQ(img.pixel(0, 0), rgb(brush));
    EXPECT_EQ(img.pixel(0, 1000), rgb(brush));
    EXPECT_EQ(img.pixel(2023, 1000), rgb(brush));
    // Clear was not called, so this also checks that a new memory image starts out white, and that
    // the line stays one pixel high.
    EXPECT_EQ(img.pixel(1000, 999), qRgb(255, 255, 255));
}

// A pixel-size font is as tall in pixels as asked, whatever the device's
// resolution; a point-size font grows with it (96 dpi: 4/3 pixel a point).
TEST(VkitMemoryDC, PixelSizeFontsIgnoreTheResolution)
{
    Harness h;
    vMemoryDC dc(200, 200);
    int ascent = 0, descent = 0;
    dc.SetFont(vFont::Pixels(vfSansSerif, 30));
    EXPECT_TRUE(vFont::Pixels(vfSansSerif, 30).IsPixelSize());
    dc.TextHeight(ascent, descent);
    const int pixels = ascent + descent;
    dc.SetFont(vFont(vfSansSerif, 30));
    dc.TextHeight(ascent, descent);
    const int points = ascent + descent;
    EXPECT_GE(pixels, 30);
    // Ascent plus descent may exceed the nominal size, so up to 10 pixels are allowed on top of
    // the 30 asked for.
    EXPECT_LE(pixels, 40);
    // 30 points at 96 dpi are 40 pixels, a ratio of 1.33 to the 30-pixel font; the tolerance
    // absorbs the rounding of the font metrics.
    EXPECT_NEAR(static_cast<double>(points) / pixels, 96.0 / 72.0, 0.1);
}

namespace {

// Records the order of the callbacks and draws nothing, so pixels found in the pane later cannot
// come from Redraw.
class RecordingCanvas : public vCanvasPane {
public:
    std::vector<std::string> calls;
    void Redraw(int, int, int, int) override { calls.push_back("Redraw"); }
    void Resize(int w, int h) override { calls.push_back("Resize " + std::to_string(w) + "x" + std::to_string(h)); }
};

} // namespace

TEST(VkitCanvas, ResizeThenRedrawAndCopiedPixels)
{
    Harness h;
    RecordingWindow win("Canvas", 300, 200);
    RecordingCanvas canvas;
    win.AddPane(&canvas);
    win.ShowWindow();
    QApplication::processEvents();
    // grab paints the widget at once, so a Redraw is certain to have happened before the calls are
    // examined.
    canvas.widget()->grab();
    ASSERT_GE(canvas.calls.size(), 2u);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(canvas.calls.front().rfind("Resize ", 0), 0u) << canvas.calls.front();
    EXPECT_EQ(canvas.calls.back(), "Redraw");

    // Cleared so that front() below is the first call caused by the new size, which must be a
    // Resize that already carries the final width and height.
    canvas.calls.clear();
    win.qwidget()->resize(400, 300);
    QApplication::processEvents();
    canvas.widget()->grab();
    ASSERT_GE(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls.front(),
              "Resize " + std::to_string(canvas.GetWidth()) + "x" + std::to_string(canvas.GetHeight()));
    EXPECT_EQ(canvas.calls.back(), "Redraw");
    EXPECT_GT(canvas.GetWidth(), 300 - 50);

    // A memory image in four colours; a region of it goes to (5, 7).
    vMemoryDC mem(50, 40);
    const vColor a(200, 0, 0), b(0, 150, 0), c(0, 0, 220), d(120, 120, 0);
    const vColor colours[4] = {a, b, c, d};
    // q % 2 picks the column and q / 2 the row: q = 2 fills the quarter at (0, 20), q = 3 the one
    // at (25, 20).
    for (int q = 0; q < 4; ++q) {
        mem.SetBrush(vBrush(colours[q]));
        mem.SetPen(vPen(colours[q]));
        mem.DrawRectangle((q % 2) * 25, (q / 2) * 20, 25, 20);
    }
    vCanvasPaneDC *dc = canvas.GetDC();
    EXPECT_GT(dc->GetPhysHeight(), 0);
    // The physical size is the screen's, whatever the pane's size.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(dc->GetPhysWidth(), screen.width());
    EXPECT_EQ(dc->GetPhysHeight(), screen.height());
    // Target (5, 7), source (15, 12), size 20 by 15. The source spans columns 15 to 34 and rows 12
    // to 26, across both colour borders at 25 and 20, so all four colours are in the copy and a
    // shifted offset shows up.
    dc->CopyFromMemoryDC(&mem, 5, 7, 15, 12, 20, 15);
    // This grab paints the pane again while Redraw draws nothing, so the copied pixels must have
    // been kept by the pane itself.
    const QImage shot = canvas.widget()->grab().toImage();
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(shot.pixel(5 + x, 7 + y), mem.image().pixel(15 + x, 12 + y)) << x << "," << y;
    // The neighbours just outside the copy: column 4, column 25 (5 + 20) and row 22 (7 + 15) must
    // still be white.
    EXPECT_EQ(shot.pixel(4, 7), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(25, 7), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(5, 22), qRgb(255, 255, 255));
}

namespace {

// Saves the grid as it stands when ResizeText is called, before the base class handles the call,
// so a test can see what was cleared beforehand.
class RecordingText : public vTextCanvasPane {
public:
    std::vector<std::pair<int, int>> resizes;
    std::vector<std::vector<std::string>> gridAtResize;
    void ResizeText(int rows, int cols) override
    {
        resizes.emplace_back(rows, cols);
        gridAtResize.push_back(ScreenText());
        vTextCanvasPane::ResizeText(rows, cols);
    }
};

std::vector<std::string> firstRows(const vTextCanvasPane &p, size_t n)
{
    std::vector<std::string> rows = p.ScreenText();
    // Also pads with empty rows if the grid has fewer than n.
    rows.resize(n);
    return rows;
}

} // namespace

TEST(VkitTextCanvas, GridCursorWrapAndResize)
{
    Harness h;
    RecordingWindow win("Text", 400, 300);
    RecordingText text;
    win.AddPane(&text);
    win.ShowWindow();
    QApplication::processEvents();
    ASSERT_FALSE(text.resizes.empty());
    EXPECT_EQ(text.resizes.back(), std::make_pair(text.GetRows(), text.GetCols()));

    // ClearToEnd also moves the cursor to the given place, which is why the following DrawText
    // starts there.
    text.ClearToEnd(0, 0);
    text.DrawText("a\nbb");
    EXPECT_EQ(firstRows(text, 3), (std::vector<std::string>{"a", "bb", ""}));

    text.ClearToEnd(0, 0);
    text.DrawText("new");
    EXPECT_EQ(firstRows(text, 2), (std::vector<std::string>{"new", ""}));
    // Clears from column 1 on: the n of "new" stays and the X lands beside it.
    text.ClearToEnd(0, 1);
    text.DrawText("X");
    EXPECT_EQ(firstRows(text, 1), (std::vector<std::string>{"nX"}));

    const int cols = text.GetCols();
    text.ClearToEnd(0, 0);
    // Without a blank to break at, the text is split at the last column and the two extra letters
    // go to the next row.
    text.DrawText(std::string(static_cast<size_t>(cols) + 2, 'w').c_str());
    EXPECT_EQ(firstRows(text, 2), (std::vector<std::string>{std::string(static_cast<size_t>(cols), 'w'), "ww"}));

    // Past the last row the grid scrolls up by one.
    const int rows = text.GetRows();
    text.ClearToEnd(0, 0);
    for (int r = 0; r <= rows; ++r)
        text.DrawText(("line " + std::to_string(r) + (r < rows ? "\n" : "")).c_str());
    EXPECT_EQ(text.ScreenText().front(), "line 1");
    EXPECT_EQ(text.ScreenText().back(), "line " + std::to_string(rows));

    // A resize clears the grid before ResizeText sees the new size.
    const size_t before = text.resizes.size();
    text.DrawTextCursor(-1, -1);
    text.SetFont(vFont(vfSansSerif, 14, vNormal, vBold));
    win.qwidget()->resize(520, 420);
    QApplication::processEvents();
    // Makes sure that the entries read from back() below belong to this resize and not to the one
    // at start-up.
    ASSERT_GT(text.resizes.size(), before);
    EXPECT_EQ(text.resizes.back(), std::make_pair(text.GetRows(), text.GetCols()));
    for (const std::string &line : text.gridAtResize.back())
        EXPECT_EQ(line, "");

    // The look of the main window's message pane.
    text.SetBackground(vColor(255, 245, 238));
    text.SetPen(vPen(vColor(165, 42, 42)));
    text.ClearToEnd(0, 0);
    text.DrawText("Info: project opened\nError: a longer message that shows the font of the pane\n");
    text.DrawTextCursor(2, 0);
    QApplication::processEvents();
    EXPECT_TRUE(h.screenshot(win, std::string(VKIT_SCREENSHOT_DIR) + "/vkit_textpane.png"));
}

// A full row breaks at its last blank, also when the word came in pieces;
// only a word longer than a row is split.
TEST(VkitTextCanvas, FullRowBreaksBetweenWords)
{
    Harness h;
    RecordingWindow win("Text", 400, 300);
    vTextCanvasPane text;
    win.AddPane(&text);
    win.ShowWindow();
    QApplication::processEvents();
    const size_t cols = static_cast<size_t>(text.GetCols());
    // Keeps cols - 7 below from wrapping around, as it is unsigned, and leaves room for "such
    // file" in one row.
    ASSERT_GT(cols, 12u);
    // The string a leaves three columns free. With 20 columns it has 17 letters, so " su" exactly
    // fills the row and the c no longer fits; the break then goes back to the blank and takes "su"
    // down, even if it was drawn by an earlier call.
    const std::string a(cols - 3, 'a'), full(cols, 'a'), w(cols, 'w');
    struct WrapCase {
        const char *name;
        std::vector<std::string> pieces;
        std::vector<std::string> rows;
    };
    const std::vector<WrapCase> cases = {
        {"the word that does not fit moves down", {a + " such file"}, {a, "such file", ""}},
        {"a word drawn in two pieces", {a + " su", "ch file"}, {a, "such file", ""}},
        {"the blank at the row's end is dropped", {full + " next"}, {full, "next", ""}},
        {"the blanks at the break are dropped", {"No " + std::string(cols - 7, 'b') + "  file"},
         {"No " + std::string(cols - 7, 'b'), "file", ""}},
        {"a word longer than a row is split", {w + "ww"}, {w, "ww", ""}},
        {"a long word after a short one", {"ab " + w + "w"}, {"ab", w, "w"}},
        {"a line break needs no wrap", {a + "\nsuch file"}, {a, "such file", ""}},
    };
    for (const WrapCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The pane is shared by the cases, so each one starts by emptying the grid and returning
        // the cursor to the top.
        text.ClearToEnd(0, 0);
        for (const std::string &piece : c.pieces)
            text.DrawText(piece.c_str());
        // Most cases end with an empty row, which shows that nothing spilled beyond the expected
        // text.
        EXPECT_EQ(firstRows(text, c.rows.size()), c.rows);
    }
}

TEST(VkitPrinter, CancelledSetupWritesNothing)
{
    Harness h;
    ravtest::TempDir tmp;
    vPrinter printer;
    h.onDialog([](DialogDriver &d) {
        EXPECT_EQ(d.text(10), "EventsStaVel.ps");
        d.press(M_Cancel);
    });
    // Setup returns 0 after Cancel and 1 after OK; its argument is the file name offered in text
    // field 10.
    EXPECT_EQ(printer.Setup("EventsStaVel.ps"), 0);
    EXPECT_FALSE(ravtest::fileExists(tmp.file("EventsStaVel.ps")));

    h.onDialog([&](DialogDriver &d) {
        d.type(10, tmp.file("chart.ps"));
        // Entry 1 of this combo box is A4, as GetPaper confirms below.
        d.choose(20, 1);
        d.press(M_OK);
    });
    EXPECT_EQ(printer.Setup("EventsStaVel.ps"), 1);
    EXPECT_EQ(std::string(printer.GetFileName()), tmp.file("chart.ps"));
    EXPECT_EQ(printer.GetPaper(), vPrinter::A4);
    // A4 is 210 by 297 mm; at 72 points to 25.4 mm that is 595.3 by 841.9, rounded to 595 by 842.
    EXPECT_EQ(printer.GetWidth(), 595);
    EXPECT_EQ(printer.GetHeight(), 842);
}

TEST(VkitPostScript, TwoPagesWithEscapedText)
{
    Harness h;
    ravtest::TempDir tmp;
    vPrinter printer;
    printer.SetFileName(tmp.file("two.ps").c_str());
    vPostScriptDC ps;
    // The printer supplies the file name and paper, so it has to be set before BeginPrinting.
    ps.SetPrinter(printer);
    ASSERT_EQ(ps.BeginPrinting(), 1);
    // No paper was chosen, so the default applies: 8.5 by 11 inches at 72 points an inch.
    EXPECT_EQ(ps.GetPhysWidth(), 612);
    EXPECT_EQ(ps.GetPhysHeight(), 792);
    // Parentheses delimit strings in PostScript and the backslash is its escape character, so the
    // text survives only if the output escapes them.
    const char *tricky = "a(b)c\\";
    for (int page = 0; page < 2; ++page) {
        ps.BeginPage();
        ps.SetPen(vPen(vColor(0, 0, 128), 2));
        ps.DrawLine(72, 72, 540, 720);
        ps.SetBrush(vBrush(vColor(230, 230, 230)));
        ps.SetPen(vPen(vColor(180, 180, 180)));
        ps.DrawRectangle(100, 100, 200, 120);
        ps.SetFont(vFont(vfSansSerif, 24));
        ps.SetPen(vPen(vColor(0, 0, 0)));
        ps.DrawText(110, 300, page == 0 ? tricky : "page two");
        if (page == 0)
            ps.EndPage();   // the last page is ended by EndPrinting
    }
    ps.EndPrinting();

    const std::string text = ravtest::readFile(tmp.file("two.ps"));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0", 0), 0u);
    EXPECT_NE(text.find("%%Pages: 2"), std::string::npos);
    EXPECT_EQ(count(text, "%%Page: "), 2);
    // The word may also occur where the file defines it, as "/showpage" or just before a closing
    // brace; those matches are added to the expected number so that two real calls remain.
    EXPECT_EQ(count(text, "showpage"), 2 + count(text, "/showpage") + count(text, "showpage}"))
        << "showpage per page";
    EXPECT_NE(text.find("%%EOF"), std::string::npos);

    // Ghostscript reads the file, and the text comes back unchanged.
    const std::string ps_file = "'" + tmp.file("two.ps") + "'";
    // The nullpage device produces no output, so this run checks just that the interpreter gets
    // through the file without an error.
    EXPECT_EQ(run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage " + ps_file + " 2>&1"), 0);
    std::string extracted;
    // Standard error is not redirected here, since messages mixed into the text would be decoded
    // as glyph codes.
    EXPECT_EQ(run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile=- " + ps_file, &extracted), 0);
    // The strings must be listed in the order the pages drew them, or the codes would map to the
    // wrong characters.
    const std::string decoded = decodeGlyphCodes(extracted, {tricky, "page two"});
    EXPECT_NE(decoded.find("a(b)c\\"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("page two"), std::string::npos) << decoded;

    // Pictures of both pages for a person to look at.
    const std::string shots = std::string(VKIT_SCREENSHOT_DIR);
    ravtest::makeDirs(shots);
    EXPECT_EQ(run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -r50 -sOutputFile='" + shots +
                  "/vkit_postscript-%d.png' " + ps_file),
              0);
}

// Three pages, each ended by EndPage, as a chart printed page by page.
TEST(VkitPostScript, ThreePagesReadByGhostscript)
{
    Harness h;
    ravtest::TempDir tmp;
    vPrinter printer;
    printer.SetFileName(tmp.file("three.ps").c_str());
    printer.SetPaper(vPrinter::A4);
    vPostScriptDC ps;
    ps.SetPrinter(printer);
    ASSERT_EQ(ps.BeginPrinting(), 1);
    EXPECT_EQ(ps.GetPhysWidth(), 595);
    EXPECT_EQ(ps.GetPhysHeight(), 842);
    for (int page = 1; page <= 3; ++page) {
        ps.BeginPage();
        ps.SetBackground(vColor(255, 255, 255));
        // Colour and width grow with the page number, 40 to 120 and 100 to 300, so the three pages
        // differ.
        ps.SetBrush(vBrush(vColor(40 * page, 0, 0)));
        ps.SetPen(vPen(vColor(0, 0, 128), 2));
        ps.DrawRectangle(50, 50, 100 * page, 80);
        ps.SetFont(vFont(vfSansSerif, 12));
        ps.DrawText(50, 200, ("(page " + std::to_string(page) + ")").c_str());
        ps.EndPage();
    }
    ps.EndPrinting();

    const std::string text = ravtest::readFile(tmp.file("three.ps"));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0", 0), 0u);
    EXPECT_NE(text.find("%%Pages: 3"), std::string::npos);
    EXPECT_EQ(count(text, "%%Page: "), 3);
    // The comment carries the page label and then its position in the file, both 3 for the last
    // page.
    EXPECT_NE(text.find("%%Page: 3 3"), std::string::npos);
    const std::string ps_file = "'" + tmp.file("three.ps") + "'";
    std::string out;
    EXPECT_EQ(run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage " + ps_file + " 2>&1", &out), 0) << out;
    // Standard error was merged into the output, so even a warning fails the test.
    EXPECT_EQ(out, "");
    // Ghostscript counts the pages it rendered.
    EXPECT_EQ(run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox " + ps_file + " 2>&1 | grep -c '%%BoundingBox'",
                  &out),
              0);
    EXPECT_EQ(out, "3\n");
}

TEST(VkitPostScript, FileThatCannotBeCreatedStartsNoPrinting)
{
    Harness h;
    ravtest::TempDir tmp;
    vPrinter printer;
    // The parent directories do not exist, and printing is expected neither to create them nor to
    // write elsewhere under this name.
    printer.SetFileName(tmp.file("no/such/dir/out.ps").c_str());
    vPostScriptDC ps;
    ps.SetPrinter(printer);
    EXPECT_EQ(ps.BeginPrinting(), 0);
    // A caller may ignore the 0 from BeginPrinting, so the page, drawing and end calls must all be
    // harmless without an open file.
    ps.BeginPage();
    ps.DrawLine(0, 0, 10, 10);   // nowhere to draw: nothing happens
    ps.EndPrinting();
    EXPECT_FALSE(ravtest::fileExists(tmp.file("no/such/dir/out.ps")));
}
