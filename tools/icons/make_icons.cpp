// Draws the package's icon set and writes it as C++ byte arrays:
//
//   QT_QPA_PLATFORM=offscreen make_icons > ravlin/gui/icons/IconSet.cpp
//
// Each picture is painted with QPainter, without anti-aliasing, in the
// colours of its own palette; the image is then quantised to that palette
// (every pixel to the nearest palette colour) and only the colours that
// occur are kept.  The array layout is the toolkit's colour-mapped icon:
// one byte n-1, n red-green-blue triples, then height*width colour indices
// row by row from the top.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Colours of the pictures.
const QColor kFace(212, 208, 200);     // button face
// These are file-scope constants, so a picture and its palette can name exactly the same colour. A
// pixel painted in a colour that is also in the palette has distance 0 in nearest() and survives
// quantisation unchanged.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kLightGrey(176, 176, 176);
const QColor kRed(210, 0, 0);
const QColor kYellow(255, 214, 0);
const QColor kDarkYellow(190, 140, 0);
const QColor kBlue(0, 64, 200);
const QColor kLightBlue(120, 170, 255);
const QColor kNavy(0, 0, 120);
const QColor kGreen(0, 150, 0);
const QColor kCyan(170, 235, 255);
const QColor kBrown(140, 80, 20);

// One picture of the set. The order of the fields matters because icons() fills them by position:
// height comes before width, as in the vIcon constructor calls that main() prints.
struct Icon {
    // Printed by main() as a C++ identifier, once bare and once with _bits appended, so it must be
    // a valid identifier and unique in the set.
    const char *name;
    int height;
    int width;
    // Must not be empty, since encode() fills the image with entry 0. A colour that draw uses but
    // that is not listed here is replaced by the nearest listed one.
    std::vector<QColor> palette;   // the first colour is the background
    // Takes width before height, the reverse of the field order above. It paints on an image
    // already filled with the background colour.
    std::function<void(QPainter &, int w, int h)> draw;
};

// ---- drawing helpers ------------------------------------------------------

void pen(QPainter &p, const QColor &c, int width = 1)
{
    // Square caps let thick strokes run half their width past their end points, and miter joins
    // keep polygon corners sharp. Only the pen changes here; the brush stays as the previous shape
    // left it, so a filled shape needs its own setBrush().
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

// Writes s centred in r unless other flags are given. It leaves the painter's pen in the text
// colour at width 1, so a caller that goes on drawing lines must set its own pen again.
void text(QPainter &p, const QRect &r, const char *s, const QColor &c, int pixels, bool bold = true,
          int flags = Qt::AlignCenter)
{
    // If this family is not installed, Qt substitutes another one, so the arrays generated for
    // captioned icons can differ between machines.
    QFont f("DejaVu Sans");
    // A size in pixels, unlike one in points, does not depend on the resolution of the screen.
    f.setPixelSize(pixels);
    f.setBold(bold);
    // Smoothed glyph edges would be blends of text and background colour, and quantisation would
    // turn them into ragged spots of whatever palette colour lies nearest.
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    pen(p, c);
    // The source strings are UTF-8; the Greek letters of some icons would be garbled by a Latin-1
    // conversion.
    p.drawText(r, flags, QString::fromUtf8(s));
}

// A sheet of paper with a folded corner.
void sheet(QPainter &p, int x, int y, int w, int h, bool lines)
{
    // The fold is a quarter of the width, rounded down: a sheet 13 wide gets a fold of 3 pixels.
    const int fold = w / 4;
    QPolygon outline;
    outline << QPoint(x, y) << QPoint(x + w - fold, y) << QPoint(x + w, y + fold) << QPoint(x + w, y + h)
            << QPoint(x, y + h);
    pen(p, kBlack);
    p.setBrush(kWhite);
    p.drawPolygon(outline);
    // These two strokes complete the turned-down triangle; the slanted edge is already part of the
    // outline.
    p.drawLine(x + w - fold, y, x + w - fold, y + fold);
    p.drawLine(x + w - fold, y + fold, x + w, y + fold);
    if (lines) {
        pen(p, kGrey);
        // Rules every second row, starting below the fold and stopping short of the bottom edge.
        // For a sheet at y = 2 with w = 13 and h = 16 they fall on rows 7, 9, 11, 13 and 15.
        for (int ly = y + fold + 2; ly < y + h - 1; ly += 2)
            p.drawLine(x + 2, ly, x + w - 3, ly);
    }
}

// A folder seen from the front.
void folder(QPainter &p, int x, int y, int w, int h)
{
    pen(p, kBlack);
    p.setBrush(kDarkYellow);
    // The tab goes first so that the body, whose top edge is at y + 4, covers its lower rows. The
    // top two rows of the given box stay empty.
    p.drawRect(x, y + 2, w / 2, 3);
    p.setBrush(kYellow);
    p.drawRect(x, y + 4, w, h - 4);
}

// A straight arrow from (x1, y1) to (x2, y2) with a filled head.
void arrow(QPainter &p, int x1, int y1, int x2, int y2, const QColor &c, int width = 2, int head = 4)
{
    pen(p, c, width);
    p.drawLine(x1, y1, x2, y2);
    const QPointF tip(x2, y2);
    // Runs from the tip back towards the tail. The two end points must differ, because a line of
    // no length has no direction to build the head from.
    QLineF back(QPointF(x2, y2), QPointF(x1, y1));
    // Each side of the head is 1.6 times head long, 6.4 pixels for the default of 4, and is turned
    // 30 degrees away from the shaft, which gives a 60 degree point.
    back.setLength(head * 1.6);
    QLineF left = back;
    left.setAngle(back.angle() + 30);
    QLineF right = back;
    right.setAngle(back.angle() - 30);
    // Back to width 1, so that the outline of the head is not thickened by the shaft's width. The
    // pen and brush are left in the arrow's colour for whatever is drawn next.
    pen(p, c);
    p.setBrush(c);
    p.drawPolygon(QPolygonF() << tip << left.p2() << right.p2());
}

// A seismogram-like trace: a wave train that grows and decays.
void trace(QPainter &p, int x0, int y0, int w, int amplitude, const QColor &c)
{
    pen(p, c);
    QPoint last(x0, y0);
    for (int i = 1; i < w; ++i) {
        // Position along the trace as a fraction from 0 to 1. The cast is needed, as an integer
        // division would give 0 at every step.
        const double t = static_cast<double>(i) / w;
        // Rises linearly from 0 to 1 over the first 30 percent, then falls linearly towards 0 at
        // the end, so the two branches meet at 1.
        const double envelope = t < 0.3 ? t / 0.3 : (1.0 - t) / 0.7;
        // The phase advances 1.9 radians per pixel, about 3.3 pixels per cycle. Rows count
        // downwards, hence the minus sign for upward swings. With y0 = 13, w = 22 and amplitude 8,
        // step i = 7 has t = 0.318, envelope 0.974 and sine 0.670, so y = 7.8 and the point lands
        // on row 8.
        const double y = y0 - amplitude * envelope * std::sin(i * 1.9);
        const QPoint next(x0 + i, static_cast<int>(std::lround(y)));
        p.drawLine(last, next);
        last = next;
    }
}

// A camera with a word under it.
void camera(QPainter &p, int w, const char *word)
{
    pen(p, kBlack);
    p.setBrush(kGrey);
    // The offsets are taken from w / 2 to keep the camera centred, but the rows are fixed: the
    // body ends on row 21 and the word fills rows 22 to 34, so the icon must be 35 high.
    p.drawRect(w / 2 - 17, 4, 34, 17);
    p.drawRect(w / 2 - 10, 1, 9, 3);
    p.setBrush(kRed);
    p.drawRect(w / 2 + 10, 6, 3, 2);
    p.setBrush(kWhite);
    // The white disc must come before the smaller blue one, which would otherwise be painted over.
    p.drawEllipse(QPoint(w / 2, 12), 6, 6);
    p.setBrush(kBlue);
    p.drawEllipse(QPoint(w / 2, 12), 3, 3);
    text(p, QRect(0, 22, w, 13), word, kNavy, 10);
}

// Two stacked list sheets, an arrow and a two-line caption.
void listButton(QPainter &p, bool down, const QColor &arrowColour, const char *line1, const char *line2)
{
    // The second sheet is drawn over the first and hides its lower right part, which gives the
    // look of a stack.
    sheet(p, 2, 2, 13, 16, true);
    sheet(p, 7, 7, 13, 16, true);
    if (down)
        arrow(p, 24, 3, 24, 22, arrowColour);
    else
        arrow(p, 3, 20, 22, 13, arrowColour);
    // An empty second line selects a single caption centred over the full height of 26. The test
    // reads the first character, so line2 must be "" and not null.
    if (*line2) {
        text(p, QRect(29, 1, 46, 12), line1, kBlack, 10);
        text(p, QRect(29, 13, 46, 12), line2, kBlack, 10);
    } else {
        text(p, QRect(27, 0, 49, 26), line1, kBlack, 10);
    }
}

// Paints the mark over the folder's body: the body covers rows 7 to 23 and the text box rows 8 to
// 22, so the letters stay clear of the tab.
void folderButton(QPainter &p, const char *mark, const QColor &markColour)
{
    folder(p, 3, 3, 26, 20);
    text(p, QRect(3, 8, 26, 15), mark, markColour, 11);
}

// The coloured focal-sphere ball of the programs.
void ball(QPainter &p, int cx, int cy, int r)
{
    // The white disc is the ground on which the sectors lie; whatever they leave free stays white.
    pen(p, kBlack);
    p.setBrush(kWhite);
    p.drawEllipse(QPoint(cx, cy), r, r);
    const QRect box(cx - r, cy - r, 2 * r, 2 * r);
    p.setBrush(kRed);
    // Qt takes pie angles in sixteenths of a degree, counter-clockwise from three o'clock. This
    // sector runs from 30 to 90 degrees, and the next one is the same sector turned by 180.
    p.drawPie(box, 30 * 16, 60 * 16);
    p.drawPie(box, 210 * 16, 60 * 16);
    p.setBrush(kYellow);
    // Shrinking the box by r / 2 on each side halves its size about the same centre. For r = 12
    // the box goes from 24 to 12 pixels, so the yellow and blue sectors form an inner ball of half
    // the radius.
    p.drawPie(box.adjusted(r / 2, r / 2, -r / 2, -r / 2), 30 * 16, 60 * 16);
    p.drawPie(box.adjusted(r / 2, r / 2, -r / 2, -r / 2), 210 * 16, 60 * 16);
    p.setBrush(kBlue);
    p.drawPie(box.adjusted(r / 2, r / 2, -r / 2, -r / 2), 120 * 16, 20 * 16);
    p.drawPie(box.adjusted(r / 2, r / 2, -r / 2, -r / 2), 300 * 16, 20 * 16);
    // The rim is drawn once more over the finished sectors. Without clearing the brush this
    // ellipse would be filled and wipe out the ball.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPoint(cx, cy), r, r);
}

// An isometric cube with three faces.
void cube(QPainter &p, int x, int y, int s, const QColor &top, const QColor &front, const QColor &side,
          bool cells)
{
    // The depth of the receding edges, in both x and y, so they run at 45 degrees. The whole cube
    // takes s + d pixels each way: s = 15 gives d = 7, and with x = y = 3 it reaches column and
    // row 25.
    const int d = s / 2;
    pen(p, kBlack);
    p.setBrush(front);
    p.drawRect(x, y + d, s, s);
    p.setBrush(top);
    p.drawPolygon(QPolygon() << QPoint(x, y + d) << QPoint(x + d, y) << QPoint(x + s + d, y)
                             << QPoint(x + s, y + d));
    p.setBrush(side);
    p.drawPolygon(QPolygon() << QPoint(x + s, y + d) << QPoint(x + s + d, y) << QPoint(x + s + d, y + s)
                             << QPoint(x + s, y + s + d));
    if (cells) {
        // Two dividers in each direction cut each face into three by three cells. The six lines
        // come in pairs: front face, top face, side face.
        for (int k = 1; k < 3; ++k) {
            // Multiplying before dividing keeps the rounding error below one pixel: s = 15 gives 5
            // and 10. On the receding edges k * d / 3 does the same job for the depth.
            const int o = k * s / 3;
            p.drawLine(x + o, y + d, x + o, y + d + s);
            p.drawLine(x, y + d + o, x + s, y + d + o);
            p.drawLine(x + o, y + d, x + o + d, y);
            p.drawLine(x + k * d / 3, y + d - k * d / 3, x + s + k * d / 3, y + d - k * d / 3);
            p.drawLine(x + s + k * d / 3, y + d - k * d / 3, x + s + k * d / 3, y + s + d - k * d / 3);
            p.drawLine(x + s, y + d + o, x + s + d, y + o);
        }
    }
}

// ---- the icons --------------------------------------------------------------

std::vector<Icon> icons()
{
    // The order of the entries is the order of the arrays and of the table in the generated
    // source, and of the cells in the preview. Each entry is name, height, width, palette and
    // painting function, and the function gets width before height.
    std::vector<Icon> v;
    // Main window and dialogs.
    v.push_back({"colorIcon", 32, 32, {kFace, kBlack, kRed, kYellow, kBlue, kWhite, kNavy},
                 [](QPainter &p, int, int) {
                     ball(p, 15, 13, 12);
                     trace(p, 3, 29, 26, 3, kNavy);
                 }});
    v.push_back({"RecordListIcon", 26, 28, {kFace, kWhite, kBlue, kBlack}, [](QPainter &p, int w, int h) {
                     pen(p, kBlack);
                     p.setBrush(kWhite);
                     // With a one-pixel pen drawRect covers one column and one row more than the
                     // size it is given, so this frame takes columns 1 to 26 and rows 2 to 23 of a
                     // 28 by 26 picture.
                     p.drawRect(1, 2, w - 3, h - 5);
                     trace(p, 3, h / 2, w - 6, 8, kBlue);
                 }});
    v.push_back({"ModStaIcon", 26, 29, {kFace, kBlack, kBlue, kBrown}, [](QPainter &p, int w, int) {
                     text(p, QRect(0, 0, w, 13), "αβρ", kBlack, 12);
                     pen(p, kBlue);
                     p.drawLine(1, 15, w - 2, 15);
                     p.drawLine(1, 19, w - 2, 19);
                     pen(p, kBrown, 2);
                     p.drawLine(1, 23, w - 2, 23);
                 }});
    v.push_back({"btnDcru", 26, 28, {kFace, kBlue, kRed, kBlack, kWhite}, [](QPainter &p, int w, int) {
                     text(p, QRect(0, 0, w, 16), "ω", kBlue, 17);
                     pen(p, kRed, 2);
                     p.drawLine(2, 21, w - 3, 21);
                     pen(p, kRed);
                     // A ruler with alternating marks: x = 2, 10 and 18 leave remainder 2 and
                     // start at row 16, while x = 6, 14 and 22 start two rows lower.
                     for (int x = 2; x < w - 2; x += 4)
                         p.drawLine(x, 16 + (x % 8 == 2 ? 0 : 2), x, 20);
                 }});
    v.push_back({"btnDepth", 26, 28, {kFace, kBlack, kLightBlue, kBlue, kNavy}, [](QPainter &p, int, int) {
                     cube(p, 3, 3, 15, kLightBlue, kBlue, kNavy, true);
                 }});
    v.push_back({"IbtnPolari", 26, 28, {kFace, kRed, kBlue, kBlack}, [](QPainter &p, int w, int) {
                     arrow(p, 8, 14, 8, 1, kRed);
                     // arrow() has set the pen back to width 1, so the thick stroke for the plus
                     // sign must be requested again.
                     pen(p, kRed, 2);
                     p.drawLine(15, 6, 23, 6);
                     p.drawLine(19, 2, 19, 10);
                     trace(p, 2, 20, w - 4, 4, kBlue);
                 }});
    v.push_back({"IbtnKelvo", 26, 28, {kFace, kBlack, kRed, kGreen, kYellow, kCyan, kBrown, kWhite},
                 [](QPainter &p, int, int) {
                     cube(p, 2, 6, 12, kYellow, kRed, kGreen, false);
                     // The handle is drawn before the lens so that the lens outline lies on top
                     // where they meet. The lens in turn covers part of the cube.
                     pen(p, kBrown, 3);
                     p.drawLine(20, 14, 25, 22);
                     pen(p, kBlack);
                     p.setBrush(kCyan);
                     p.drawEllipse(QPoint(15, 9), 6, 6);
                     pen(p, kWhite);
                     p.drawLine(12, 7, 14, 5);
                 }});
    v.push_back({"IbtnNewFile", 26, 26, {kFace, kWhite, kBlack, kGrey, kYellow}, [](QPainter &p, int, int) {
                     sheet(p, 5, 3, 15, 20, false);
                     pen(p, kYellow, 2);
                     p.drawLine(19, 1, 19, 7);
                     p.drawLine(16, 4, 22, 4);
                 }});
    v.push_back({"IbtnOpenFile", 26, 26, {kFace, kYellow, kDarkYellow, kBlack, kRed},
                 [](QPainter &p, int, int) {
                     folder(p, 2, 9, 18, 14);
                     pen(p, kBlack);
                     p.setBrush(kDarkYellow);
                     // The front flap shares the lower left corner (2, 23) with the folder behind
                     // it and leans to the right, which makes the folder look open.
                     p.drawPolygon(QPolygon() << QPoint(5, 15) << QPoint(24, 15) << QPoint(20, 23)
                                              << QPoint(2, 23));
                     arrow(p, 14, 12, 21, 2, kRed);
                 }});
    v.push_back({"IbtnSaveFile", 26, 26, {kFace, kNavy, kWhite, kLightGrey, kBlack}, [](QPainter &p, int, int) {
                     pen(p, kBlack);
                     p.setBrush(kNavy);
                     p.drawRect(3, 3, 19, 19);
                     p.setBrush(kWhite);
                     // The shutter and the label below share the black top and bottom edges of the
                     // disk (rows 3 and 22), so they look set into it.
                     p.drawRect(6, 3, 13, 8);
                     p.setBrush(kLightGrey);
                     p.drawRect(7, 15, 11, 7);
                     p.setBrush(kNavy);
                     p.drawRect(9, 16, 2, 4);
                 }});
    v.push_back({"IbtnExit", 26, 29, {kFace, kBrown, kBlack, kGreen, kWhite, kYellow},
                 [](QPainter &p, int, int) {
                     pen(p, kBlack);
                     p.setBrush(kBlack);
                     // The dark opening comes first and the door leaf covers its left part. The
                     // leaf's free edge ends on row 25, two rows below the opening, which makes it
                     // seem to swing towards the viewer.
                     p.drawRect(15, 2, 10, 21);
                     p.setBrush(kBrown);
                     p.drawPolygon(QPolygon() << QPoint(15, 2) << QPoint(20, 5) << QPoint(20, 25)
                                              << QPoint(15, 23));
                     pen(p, kYellow);
                     p.drawPoint(18, 14);
                     arrow(p, 1, 13, 13, 13, kGreen, 3, 4);
                 }});
    v.push_back({"IbtnViewInfo", 35, 53, {kFace, kGrey, kBlack, kBlue, kWhite, kRed, kNavy},
                 [](QPainter &p, int w, int) { camera(p, w, "INFO"); }});
    v.push_back({"IbtnViewDbMap", 35, 53, {kFace, kGrey, kBlack, kBlue, kWhite, kRed, kNavy},
                 [](QPainter &p, int w, int) { camera(p, w, "DB MAP"); }});
    v.push_back({"IbtnViewResults", 35, 53, {kFace, kGrey, kBlack, kBlue, kWhite, kRed, kNavy},
                 [](QPainter &p, int w, int) { camera(p, w, "RESULTS"); }});
    v.push_back({"btnOk", 26, 64, {kFace, kGreen, kBlack}, [](QPainter &p, int w, int) {
                     pen(p, kGreen, 3);
                     // The two strokes share the point (9, 19), so the tick has no gap at its
                     // corner.
                     p.drawLine(4, 13, 9, 19);
                     p.drawLine(9, 19, 19, 5);
                     text(p, QRect(22, 0, w - 24, 26), "OK", kBlack, 14);
                 }});
    v.push_back({"btnCancel", 26, 64, {kFace, kRed, kBlack}, [](QPainter &p, int w, int) {
                     pen(p, kRed, 3);
                     p.drawLine(4, 6, 15, 19);
                     p.drawLine(15, 6, 4, 19);
                     text(p, QRect(18, 0, w - 19, 26), "Cancel", kBlack, 12);
                 }});
    // The buttons built by listButton() differ in palette only by the arrow colour. The colour
    // passed to listButton() must match the list used, or the arrow is quantised to some other
    // entry.
    const std::vector<QColor> listColoursBlue{kFace, kWhite, kBlack, kGrey, kBlue};
    const std::vector<QColor> listColoursRed{kFace, kWhite, kBlack, kGrey, kRed};
    v.push_back({"IbtnAddSel", 26, 76, listColoursBlue,
                 [](QPainter &p, int, int) { listButton(p, false, kBlue, "Add", "Sel"); }});
    v.push_back({"IbtnAddAll", 26, 76, listColoursRed,
                 [](QPainter &p, int, int) { listButton(p, false, kRed, "Add", "All"); }});
    v.push_back({"IbtnDelSel", 26, 76, listColoursBlue,
                 [](QPainter &p, int, int) { listButton(p, true, kBlue, "Del", "Sel"); }});
    v.push_back({"IbtnDelAll", 26, 76, listColoursRed,
                 [](QPainter &p, int, int) { listButton(p, true, kRed, "Del", "All"); }});
    v.push_back({"IbtnAddProject", 26, 76, listColoursRed,
                 [](QPainter &p, int, int) { listButton(p, false, kRed, "Project", ""); }});
    v.push_back({"IbtnInWfDisk", 26, 76, listColoursRed,
                 [](QPainter &p, int, int) { listButton(p, false, kRed, "Wfdisc", ""); }});
    v.push_back({"Ibtn3SmacModel", 26, 64, {kFace, kBlue, kGreen, kBlack, kWhite, kRed},
                 [](QPainter &p, int w, int) {
                     pen(p, kBlack);
                     p.setBrush(kBlue);
                     p.drawEllipse(QPoint(12, 13), 9, 9);
                     // The land patches go on before the white grid lines, which must stay visible
                     // across them.
                     pen(p, kGreen);
                     p.setBrush(kGreen);
                     p.drawEllipse(QRect(7, 7, 5, 6));
                     p.drawEllipse(QRect(13, 13, 5, 5));
                     pen(p, kWhite);
                     p.drawLine(3, 13, 21, 13);
                     // The meridian is an ellipse over the finished globe; with the green brush
                     // still set it would hide what lies inside it.
                     p.setBrush(Qt::NoBrush);
                     p.drawEllipse(QRect(8, 4, 8, 18));
                     arrow(p, 0, 24, 5, 19, kRed, 1, 3);
                     arrow(p, 24, 2, 19, 7, kRed, 1, 3);
                     text(p, QRect(25, 1, w - 26, 12), "3 SMAC", kBlack, 9);
                     text(p, QRect(25, 13, w - 26, 12), "MODEL", kBlack, 9);
                 }});
    v.push_back({"IbtnHome", 26, 32, {kFace, kYellow, kDarkYellow, kBlack},
                 [](QPainter &p, int, int) { folderButton(p, "~/", kBlack); }});
    // The folder entries list the folder's own colours plus the colour of the mark. The "~/" entry
    // needs no extra one, since its mark is black like the outline.
    v.push_back({"IbtnSelDir", 26, 32, {kFace, kYellow, kDarkYellow, kBlack, kBlue},
                 [](QPainter &p, int, int) { folderButton(p, "Sel", kBlue); }});
    v.push_back({"IbtnMakeDir", 26, 32, {kFace, kYellow, kDarkYellow, kBlack, kGreen},
                 [](QPainter &p, int, int) { folderButton(p, "mk", kGreen); }});
    v.push_back({"IbtnRmDir", 26, 32, {kFace, kYellow, kDarkYellow, kBlack, kRed},
                 [](QPainter &p, int, int) { folderButton(p, "rm", kRed); }});

    // ZelOrigin's tool bars.
    v.push_back({"IbtnVelVeiw", 32, 32, {kFace, kWhite, kBlack, kRed, kGreen, kBlue},
                 [](QPainter &p, int, int) {
                     pen(p, kBlack);
                     p.setBrush(kWhite);
                     p.drawRect(3, 3, 26, 25);
                     // Both axes start from (5, 26). They are drawn after the white panel, which
                     // would cover them, and before the curves.
                     arrow(p, 5, 26, 27, 26, kBlack, 1, 2);
                     arrow(p, 5, 26, 5, 5, kBlack, 1, 2);
                     pen(p, kRed, 2);
                     p.drawLine(7, 22, 26, 8);
                     pen(p, kGreen, 2);
                     p.drawLine(7, 24, 26, 14);
                     pen(p, kBlue, 2);
                     p.drawLine(7, 25, 26, 20);
                 }});
    v.push_back({"IbtnMakeGroup", 32, 32, {kFace, kRed, kBlue, kBlack}, [](QPainter &p, int, int) {
                     pen(p, kBlue, 2);
                     p.setBrush(Qt::NoBrush);
                     p.drawEllipse(QPoint(16, 16), 13, 11);
                     pen(p, kBlack);
                     p.setBrush(kRed);
                     // Each point is the middle of a triangle with its apex three pixels above and
                     // its base three pixels below.
                     for (const QPoint &c : {QPoint(11, 12), QPoint(20, 11), QPoint(15, 20), QPoint(22, 19)})
                         p.drawPolygon(QPolygon() << c + QPoint(0, -3) << c + QPoint(3, 3) << c + QPoint(-3, 3));
                 }});
    v.push_back({"IbtnNext", 26, 35, {kFace, kGreen, kBlack}, [](QPainter &p, int, int) {
                     pen(p, kBlack);
                     p.setBrush(kGreen);
                     p.drawPolygon(QPolygon() << QPoint(4, 9) << QPoint(18, 9) << QPoint(18, 3)
                                              << QPoint(30, 13) << QPoint(18, 23) << QPoint(18, 17)
                                              << QPoint(4, 17));
                 }});
    v.push_back({"IbtnPrev", 26, 35, {kFace, kGreen, kBlack}, [](QPainter &p, int, int) {
                     pen(p, kBlack);
                     p.setBrush(kGreen);
                     // The mirror image of IbtnNext about column 17, the middle of a picture 35
                     // wide: each x becomes 34 - x, so 4 turns into 30 and 18 into 16. A change to
                     // one arrow needs the same change in the other.
                     p.drawPolygon(QPolygon() << QPoint(30, 9) << QPoint(16, 9) << QPoint(16, 3)
                                              << QPoint(4, 13) << QPoint(16, 23) << QPoint(16, 17)
                                              << QPoint(30, 17));
                 }});
    v.push_back({"IbtnA1Add", 26, 26, {kFace, kGreen, kBlack}, [](QPainter &p, int, int) {
                     pen(p, kBlack);
                     p.setBrush(kGreen);
                     p.drawRect(10, 3, 5, 19);
                     p.drawRect(3, 10, 19, 5);
                     pen(p, kGreen);
                     p.drawRect(11, 11, 3, 3);
                 }});
    v.push_back({"IbtnA1Del", 26, 26, {kFace, kRed, kBlack}, [](QPainter &p, int, int) {
                     pen(p, kBlack);
                     p.setBrush(kRed);
                     p.drawRect(3, 10, 19, 5);
                 }});
    v.push_back({"IbtnB2Undo", 26, 26, {kFace, kBlue, kBlack}, [](QPainter &p, int, int) {
                     pen(p, kBlue, 3);
                     p.setBrush(Qt::NoBrush);
                     // A negative span runs clockwise. The arc starts at the top, goes 250 degrees
                     // round by the right and the bottom, and stops 20 degrees short of the
                     // leftmost point, leaving the upper left open for the arrow head.
                     p.drawArc(QRect(5, 6, 16, 14), 90 * 16, -250 * 16);
                     pen(p, kBlue);
                     p.setBrush(kBlue);
                     p.drawPolygon(QPolygon() << QPoint(7, 1) << QPoint(14, 6) << QPoint(7, 11));
                 }});
    v.push_back({"IbtnPrint", 26, 26, {kFace, kGrey, kWhite, kBlack, kLightGrey, kGreen},
                 [](QPainter &p, int, int) {
                     pen(p, kBlack);
                     p.setBrush(kWhite);
                     // Painted from back to front: the printer's body covers the lower end of the
                     // paper, and the tray then covers the lower edge of the body.
                     p.drawRect(7, 2, 12, 10);
                     p.setBrush(kGrey);
                     p.drawRect(2, 10, 22, 9);
                     p.setBrush(kLightGrey);
                     p.drawRect(5, 17, 16, 6);
                     pen(p, kGreen);
                     p.drawPoint(20, 13);
                 }});
    return v;
}

// ---- quantisation and output --------------------------------------------------

int nearest(const std::vector<QColor> &palette, QRgb px)
{
    // Compares squared distances in red, green and blue, which give the same order as true
    // distances without a square root. Navy (0, 0, 120) in a palette with black and blue but no
    // navy goes to blue: 64² + 80² = 10496 against 120² = 14400 for black.
    int best = 0;
    // A negative value means that nothing has been compared yet, so the first entry is accepted
    // whatever its distance.
    long bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        const long dr = qRed(px) - palette[i].red();
        const long dg = qGreen(px) - palette[i].green();
        const long db = qBlue(px) - palette[i].blue();
        const long d = dr * dr + dg * dg + db * db;
        // The strict comparison leaves a tie with the earlier palette entry, so the order of a
        // palette can affect the result.
        if (bestDistance < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

// Paints one icon and returns its array. It needs a living QGuiApplication, because the painting
// function may draw text. Painting, matching, renumbering and writing must run in this order,
// since the new colour numbers are known only after the last pixel has been matched.
std::vector<unsigned char> encode(const Icon &icon)
{
    QImage image(icon.width, icon.height, QImage::Format_RGB32);
    image.fill(icon.palette[0]);
    {
        // The inner block ends the painter before the pixels are read back below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        icon.draw(p, icon.width, icon.height);
    }
    // Quantise to the palette, then keep only the colours in use (the
    // background first, the others in palette order).
    std::vector<int> index(static_cast<size_t>(icon.width * icon.height));
    std::vector<bool> used(icon.palette.size(), false);
    // The background is kept even if the drawing covers it completely, so colour 0 of the array is
    // always the background and kept is never empty.
    used[0] = true;
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            const int k = nearest(icon.palette, image.pixel(x, y));
            // Row by row from the top, the order in which the indices are written out at the end.
            index[static_cast<size_t>(y * icon.width + x)] = k;
            used[static_cast<size_t>(k)] = true;
        }
    // Maps old palette positions to new ones, with -1 for dropped colours. That value never
    // reaches the output, because each k stored in index was also marked as used. For IbtnB2Undo
    // black is listed but not painted, so face, blue and black map to 0, 1 and -1.
    std::vector<int> renumber(icon.palette.size(), -1);
    std::vector<QColor> kept;
    for (size_t i = 0; i < icon.palette.size(); ++i)
        if (used[i]) {
            renumber[i] = static_cast<int>(kept.size());
            kept.push_back(icon.palette[i]);
        }
    std::vector<unsigned char> bytes;
    // Stored as count minus one, so one byte can describe up to 256 colours. IbtnB2Undo keeps two
    // colours: the byte is 1, and the array has 1 + 2 * 3 + 26 * 26 = 683 bytes.
    bytes.push_back(static_cast<unsigned char>(kept.size() - 1));
    for (const QColor &c : kept) {
        bytes.push_back(static_cast<unsigned char>(c.red()));
        bytes.push_back(static_cast<unsigned char>(c.green()));
        bytes.push_back(static_cast<unsigned char>(c.blue()));
    }
    for (int k : index)
        bytes.push_back(static_cast<unsigned char>(renumber[static_cast<size_t>(k)]));
    return bytes;
}

} // namespace

// Without arguments the generated source goes to standard output; with --preview and a file name
// the encoded icons are drawn into one image instead. Both ways go through encode().
int main(int argc, char **argv)
{
    // Must happen before the application object is built, as Qt picks its platform plugin there. A
    // value already set by the user is kept; otherwise no display is needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Qt removes the options it recognises from argc and argv, so the test for --preview below
    // sees only what is left.
    QGuiApplication app(argc, argv);
    const std::vector<Icon> set = icons();
    // make_icons --preview sheet.png: every icon decoded from its array,
    // four times enlarged, for looking at the pictures.
    if (argc == 3 && std::string(argv[1]) == "--preview") {
        // A cell is 80 by 36 icon pixels, enlarged four times. That leaves a gap around the
        // largest width, 76, and the largest height, 35; a bigger icon would run into its
        // neighbour.
        const int scale = 4, cell = 80 * scale;
        // Adding 5 before dividing by 6 rounds the number of rows up: 35 icons give 6 rows, so the
        // sheet is 1920 by 864 pixels.
        QImage sheetImage(cell * 6, (static_cast<int>(set.size()) + 5) / 6 * 36 * scale, QImage::Format_RGB32);
        sheetImage.fill(Qt::white);
        QPainter p(&sheetImage);
        for (size_t i = 0; i < set.size(); ++i) {
            // The picture is rebuilt from the bytes and not painted directly, so the preview shows
            // the quantised result and also exercises the array layout.
            const std::vector<unsigned char> b = encode(set[i]);
            const int n = b[0] + 1;
            QImage img(set[i].width, set[i].height, QImage::Format_RGB32);
            for (int y = 0; y < set[i].height; ++y)
                for (int x = 0; x < set[i].width; ++x) {
                    // The inner subscript fetches the pixel's colour index, which lies behind the
                    // count byte and the n triples; the outer one finds that colour's triple. With
                    // n = 3 the indices start at byte 10, and index 2 points to bytes 7 to 9.
                    const unsigned char *c = &b[1 + 3 * b[1 + 3 * n + y * set[i].width + x]];
                    img.setPixel(x, y, qRgb(c[0], c[1], c[2]));
                }
            p.drawImage(QRect(static_cast<int>(i % 6) * cell, static_cast<int>(i / 6) * 36 * scale,
                              set[i].width * scale, set[i].height * scale),
                        img);
        }
        // The painter is still in scope, so it has to be ended by hand before the image is saved.
        p.end();
        // The file name's suffix selects the image format. A failed save becomes exit status 1.
        return sheetImage.save(argv[2]) ? 0 : 1;
    }

    // The printed code uses the types vIcon and IconSetEntry, which have to come from the header
    // it includes.
    std::printf("// The icon set of the window programs.  Generated by tools/icons/make_icons;\n"
                "// edit the generator, not this file.\n"
                "#include <ravlin/gui/icons.h>\n\n"
                "namespace {\n\n");
    for (const Icon &icon : set) {
        const std::vector<unsigned char> bytes = encode(icon);
        std::printf("// %s: %d x %d pixels, %d colours.\n", icon.name, icon.height, icon.width, bytes[0] + 1);
        // The size is written out in full, and the comma after the last value is legal in a C++
        // initialiser.
        std::printf("const unsigned char %s_bits[%zu] = {", icon.name, bytes.size());
        // A line break goes before every 24th value, starting with the first.
        for (size_t i = 0; i < bytes.size(); ++i)
            std::printf("%s%u,", i % 24 == 0 ? "\n    " : "", bytes[i]);
        std::printf("\n};\n\n");
    }
    // The arrays stay private to the generated file, while the vIcon objects that follow stand
    // outside the unnamed namespace and can be used from other files.
    std::printf("} // namespace\n\n");
    for (const Icon &icon : set)
        std::printf("vIcon %s(%s_bits, %d, %d);\n", icon.name, icon.name, icon.height, icon.width);
    // Comes after the arrays and objects because each entry takes the object's address and the
    // array's sizeof, which need both to be declared already.
    std::printf("\nconst IconSetEntry IconSet[] = {\n");
    for (const Icon &icon : set)
        std::printf("    {\"%s\", &%s, sizeof %s_bits},\n", icon.name, icon.name, icon.name);
    // The entry with null pointers marks the end, so a reader can walk the table without knowing
    // its length.
    std::printf("    {nullptr, nullptr, 0},\n};\n");
    return 0;
}
