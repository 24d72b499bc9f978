/*
 * Computes what the screen page and the printed page must agree on, from counts, labels and names,
 * without touching a widget. Page bounds and grid cells come from the fixed 3 x 3 size, while the
 * wave letter of a label steers both the divisor and the title. The results depend on the
 * arguments alone, so the functions may be called in any order.
 */
#include "PageRules.h"

#include "DataInfo.h"
#include "GrispTexts.h"

#include <QStringList>

#include <cmath>

namespace {

const int kRows = 3, kCols = 3, kPageSize = kRows * kCols;

// Continues from the last bound, so `bounds` must not be empty. After a bound of 0, n = 20 adds 9,
// 18 and 20; n = 18 adds 9 and 18 and no empty remainder page.
void addPages(std::vector<int> &bounds, int n)
{
    if (n <= 0)
        return;
    for (int i = 0; i < n / kPageSize; ++i)
        bounds.push_back(bounds.back() + kPageSize);
    if (n % kPageSize > 0)
        bounds.push_back(bounds.back() + n % kPageSize);
}

} // namespace

std::vector<int> computePageBounds(int nL, int nR)
{
    std::vector<int> bounds{0};
    addPages(bounds, nL);
    addPages(bounds, nR);
    return bounds;
}

std::vector<GridCell> gridCells(int n)
{
    std::vector<GridCell> cells;
    for (int k = 0; k < n; ++k)
        cells.push_back({k / kCols, k % kCols});
    return cells;
}

std::vector<GridCell> placeholderCells(int n)
{
    std::vector<GridCell> cells;
    if (n <= 0)
        return cells;
    // One plot gives (0,1), (0,2), (1,0), (2,0). Five plots end at (1,1), so just (2,0) follows.
    const GridCell last{(n - 1) / kCols, (n - 1) % kCols};
    if (n < kCols)
        for (int c = last.col + 1; c < kCols; ++c)
            cells.push_back({last.row, c});
    for (int r = last.row + 1; r < kRows; ++r)
        cells.push_back({r, 0});
    return cells;
}

QChar waveLetter(const QString &label) { return label.isEmpty() ? QChar() : label.toLower().at(0); }

double normalizationDivisor(int type, const QString &label, const CDataInfo &reader, double fileMax)
{
    double d = 1.0;
    switch (type) {
    case 0:
        d = reader.maxAmplitude;
        break;
    case 1: {
        const QChar w = waveLetter(label);
        if (w == QLatin1Char('l'))
            d = reader.loveMaxAmplitude;
        else if (w == QLatin1Char('r'))
            d = reader.rayleighMaxAmplitude;
        break;
    }
    case 2:
        d = fileMax;
        break;
    default:
        break;
    }
    // The comparison alone would let infinity through, and NaN fails every comparison, so
    // finiteness is tested first.
    if (!std::isfinite(d) || d <= 0.0)
        d = 1.0;
    return d;
}

QString curveColour(const QString &profile, const QString &fileBaseName, bool printMode)
{
    const QString text = fileBaseName.toLower();
    QStringList locators, screen, print;
    if (profile == momentTensorProfileName()) {
        locators = momentTensorLocatorFileName().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        screen = QStringList{"red", "blue"};
        print = QStringList{"black", "gray"};
    } else if (profile == secondMomentProfileName()) {
        locators = secondMomentLocatorFileName().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        screen = QStringList{"red", "blue", "green"};
        print = QStringList{"black", "darkGray", "lightGray"};
    }
    QString colour = QStringLiteral("red");
    const QStringList &names = printMode ? print : screen;
    // The loop runs on after a match, so a later locator overrides an earlier one. The second
    // bound keeps the index inside the colour list.
    for (int i = 0; i < locators.size() && i < names.size(); ++i)
        if (text.contains(locators[i].toLower()))
            colour = names[i];
    return colour;
}

// Height is fitted first, then width with the cell already reduced. Cells of 400 x 300 in W =
// 1000, A = 600 become 266 x 200, and 3 * 266 = 798 fits the width. Both sizes must be positive on
// entry, as they are divisors.
void shrinkCells(int W, int A, int &cellW, int &cellH, int rows, int cols)
{
    if (rows > 1 && A < rows * cellH) {
        const int h = A / rows;
        cellW = int(cellW * (double(h) / cellH));
        cellH = h;
    } else if (rows == 1 && A < cellH) {
        cellW = int(cellW * (double(A) / cellH));
        cellH = A;
    }
    if (cols > 1 && W < cols * cellW) {
        const int w = W / cols;
        cellH = int(cellH * (double(w) / cellW));
        cellW = w;
    } else if (cols == 1 && cellW > W) {
        cellH = int(cellH * (double(W) / cellW));
        cellW = W;
    }
}

QString titleForLabel(QString title, const QString &label)
{
    const QChar w = waveLetter(label);
    if (w == QLatin1Char('l')) {
        // The replacement is case-sensitive, so the capitalized and the lower-case word are
        // handled separately and keep their case.
        title.replace(QLatin1String("Rayleigh"), QLatin1String("Love"));
        title.replace(QLatin1String("rayleigh"), QLatin1String("love"));
    } else if (w == QLatin1Char('r')) {
        title.replace(QLatin1String("Love"), QLatin1String("Rayleigh"));
        title.replace(QLatin1String("love"), QLatin1String("rayleigh"));
    }
    return title;
}
