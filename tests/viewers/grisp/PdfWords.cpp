/*
 * Runs poppler's command-line tools on a PDF and narrows the words they report to the axis labels
 * that the layout check examines. For each page, words pass from pdfWords through tickLabels to
 * labelLines, and expectPeriodLabelsApart judges the resulting lines. The words must stay in
 * extraction order until tickLabels has run, because it looks at the word before each number.
 */
#include "PdfWords.h"

#include "DataInfo.h"
#include "ViewerTestApp.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

int pdfPageCount(const QString &pdf)
{
    const ProgramRun info = runProgram("pdfinfo", {pdf});
    const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(QString::fromUtf8(info.out));
    return info.code == 0 && m.hasMatch() ? m.captured(1).toInt() : 0;
}

QVector<PdfWord> pdfWords(const QString &pdf, int page)
{
    const ProgramRun t =
        runProgram("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    const QRegularExpression re(
        R"re(<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">([^<]*)</word>)re");
    QVector<PdfWord> words;
    for (auto it = re.globalMatch(QString::fromUtf8(t.out)); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

QVector<PdfWord> tickLabels(const QVector<PdfWord> &words)
{
    const QRegularExpression number(R"(^-?\d+(\.\d+)?$)");
    QVector<PdfWord> labels;
    // In "az: 90.00" the number is dropped because the word before it is "az:"; the i > 0 test
    // keeps the first word from looking back.
    for (int i = 0; i < words.size(); ++i)
        if (number.match(words[i].text).hasMatch() && !(i > 0 && words[i - 1].text == "az:"))
            labels.push_back(words[i]);
    return labels;
}

QVector<QVector<PdfWord>> labelLines(const QVector<PdfWord> &labels)
{
    QVector<QVector<PdfWord>> lines;
    for (const PdfWord &w : labels) {
        // Each top is compared with the line's first label, not its latest, so small offsets
        // cannot add up and merge two rows.
        auto line = std::find_if(lines.begin(), lines.end(),
                                 [&](const QVector<PdfWord> &l) { return std::fabs(l[0].yMin - w.yMin) < 0.5; });
        if (line == lines.end())
            lines.push_back({w});
        else
            line->push_back(w);
    }
    // The overlap check compares neighbours, so it relies on this order.
    for (auto &l : lines)
        std::sort(l.begin(), l.end(), [](const PdfWord &a, const PdfWord &b) { return a.xMin < b.xMin; });
    return lines;
}

void expectPeriodLabelsApart(const QString &pdf, const CDataInfo &info, int plotsOnPage1)
{
    const int pages = pdfPageCount(pdf);
    // A failure here leaves only this function; the calling test goes on.
    ASSERT_GT(pages, 0);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        int periodLabels = 0;
        for (const QVector<PdfWord> &line : labelLines(tickLabels(pdfWords(pdf, page)))) {
            for (int i = 0; i < line.size(); ++i) {
                const double v = line[i].text.toDouble();
                // The amplitude axis prints 0 and 1, which are exempt from the period range but
                // still must not touch a neighbour.
                const bool amplitude = line[i].text == "0" || line[i].text == "1";
                if (!amplitude) {
                    ++periodLabels;
                    EXPECT_GE(v, info.minPeriod - 1e-6) << line[i].text.toStdString();
                    // With a 200 s maximum, "100" and "150" read as "100150" fail here.
                    EXPECT_LE(v, info.maxPeriod + 1e-6) << line[i].text.toStdString() << " runs labels together";
                }
                if (i > 0) {
                    EXPECT_GT(line[i].xMin, line[i - 1].xMax)
                        << line[i - 1].text.toStdString() << " touches " << line[i].text.toStdString();
                }
            }
        }
        // At least two labels on every plot's period axis.
        if (page == 1) {
            EXPECT_GE(periodLabels, 2 * plotsOnPage1);
        }
    }
}
