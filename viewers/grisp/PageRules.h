// The rules of grisp's pages and plots that need no window: the cut of the
// data sets into pages, the grid cells of a page, the divisor of a curve,
// the colour of a curve and the cell size of a printed page.
#pragma once

#include <QString>

#include <vector>

class CDataInfo;

// Cuts nL Love and then nR Rayleigh data sets into pages of at most nine:
// the full pages of each wave type, then its remainder on one shorter page.
// The result holds the first position of every page and, last, the end of
// the last page; it starts with 0.  No data sets give {0} (no page).
std::vector<int> computePageBounds(int nL, int nR);

struct GridCell {
    int row = 0, col = 0;
    bool operator==(const GridCell &o) const { return row == o.row && col == o.col; }
};

// The cells of plots 0 .. n-1 on a page: row by row in the 3 x 3 grid.
std::vector<GridCell> gridCells(int n);
// The cells that get a placeholder on a page of n plots (1 to 9): with one
// or two plots the rest of their row, then column 0 of every lower row.
std::vector<GridCell> placeholderCells(int n);

// The number every amplitude of a curve is divided by: type 0 the largest
// amplitude of all files, 1 the largest of the label's wave type (by its
// first letter, l or r in either case; 1 for another letter), 2 the file's
// own largest amplitude, any other type 1.  A divisor that is not a finite
// positive number is replaced by 1, so that an all-zero or empty spectrum
// is drawn along 0 instead of as NaN.
double normalizationDivisor(int type, const QString &label, const CDataInfo &reader, double fileMax);

// The colour name of a curve of the file with base name `fileBaseName`:
// that of the profile's last locator the lower-cased name contains, from
// the print column in print mode; "red" when none matches.
QString curveColour(const QString &profile, const QString &fileBaseName, bool printMode);

// Shrinks a printed page's cells so that `rows` rows fit into the height
// A and `cols` columns into the width W, keeping the aspect ratio; cells
// never grow.  Every step is truncated.
void shrinkCells(int W, int A, int &cellW, int &cellH, int rows = 3, int cols = 3);

// The page title for the wave letter of a label: "Rayleigh" and "Love"
// swapped in by its lower-cased first letter; another letter leaves
// `title` as it is.
QString titleForLabel(QString title, const QString &label);

// The lower-cased first letter of a label, or 0 for an empty label.
QChar waveLetter(const QString &label);
