// The words of a PDF page with their boxes, as poppler's pdftotext -bbox
// gives them (points, y downwards), and the checks of printed axis labels.
#pragma once

#include <QString>
#include <QVector>

class CDataInfo;

struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;
    double height() const { return yMax - yMin; }
};

// The number of pages of `pdf` (pdfinfo); 0 when it cannot be read.
int pdfPageCount(const QString &pdf);
// The words of page `page` (from 1) in reading order.
QVector<PdfWord> pdfWords(const QString &pdf, int page);

// The tick labels of a printed grisp page: the words that are numbers,
// except the path azimuth that follows "az:" in a plot title.
QVector<PdfWord> tickLabels(const QVector<PdfWord> &words);

// Labels standing on one line (the same top, to 0.5 pt) from left to
// right: the period labels of the plots of one row of the page.
QVector<QVector<PdfWord>> labelLines(const QVector<PdfWord> &labels);

// Checks (gtest) that the period labels of every page of a printed grisp
// PDF stand apart: pdftotext reads each as one number within the reader's
// period range, no two boxes of a line touch, and page 1 has at least two
// period labels for each of its `plotsOnPage1` plots.
void expectPeriodLabelsApart(const QString &pdf, const CDataInfo &info, int plotsOnPage1);
