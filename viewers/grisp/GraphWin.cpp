/*
 * Builds one page: a title, a grid of plots in a group box and a line with the largest amplitude
 * and the colour legend. The constructor refreshes the extremes in the shared CDataInfo before
 * composing the texts, then places the plots and fills the empty cells with placeholders. The page
 * deletes its plots but not the data sets or the CDataInfo, which must outlive it. ChangeFont()
 * enlarges the texts and evens out the columns.
 */
#include "GraphWin.h"

#include "BodePlot.h"
#include "DataInfo.h"
#include "GrispTexts.h"
#include "PageRules.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

// The maximum follows the normalization: type 0 takes the overall one, type 1 that of the label's
// wave type. An amplitude of 1234.5 gives "Max Y: 1.234500e+03".
QString maxYText(int normalization, const QString &label, const CDataInfo &info)
{
    const QChar w = waveLetter(label);
    if (normalization == 0)
        return QString::asprintf("Max Y: %le", info.maxAmplitude);
    if (normalization == 1 && w == QLatin1Char('l'))
        return QString::asprintf("Max Y: %le", info.loveMaxAmplitude);
    if (normalization == 1 && w == QLatin1Char('r'))
        return QString::asprintf("Max Y: %le", info.rayleighMaxAmplitude);
    // Other types and other letters show no maximum.
    return QStringLiteral(" ");
}

QString legendText(const QString &profile)
{
    const QString mt =
        QStringLiteral(" observed: <font color=red>red</font>; synthetic: <font color=blue>blue</font> ");
    if (profile == momentTensorProfileName())
        return mt;
    if (profile == secondMomentProfileName())
        return mt + QStringLiteral("- zero-moments, <font color=green>green</font> - 2nd moments");
    return QString();
}

QString pageTitleFor(const QString &label)
{
    return titleForLabel(QStringLiteral("Rayleigh amplitude spectra as function of period"), label);
}

GraphWin::GraphWin(QWidget *parent, CDataInfo *dataInfo_, const std::vector<CDataSet *> &pageDataSets,
                   int normalization_)
    : QWidget(parent), dataInfo(dataInfo_), normalization(normalization_)
{
    // Must come before maxYText() below, which prints these extremes.
    dataInfo->GetMinMaxValues();
    // Data sets beyond the page's cells are not shown.
    dataSetCount = int(std::min<size_t>(pageDataSets.size(), size_t(rows * columns)));

    pageLayout = new QGridLayout(this);
    groupBox = new QGroupBox(this);
    plotLayout = new QGridLayout(groupBox);
    plotLayout->setAlignment(Qt::AlignTop);

    // The first data set speaks for the whole page in the title and in the maximum.
    const QString firstLabel = dataSetCount > 0 ? pageDataSets[0]->label : QString();
    titleLabel = new QLabel(this);
    titleLabel->setAlignment(Qt::AlignHCenter);
    titleLabel->setTextFormat(Qt::RichText);
    pageTitle = pageTitleFor(firstLabel);
    titleLabel->setText(pageTitle);

    infoLabel = new QLabel(this);
    infoLabel->setAlignment(Qt::AlignHCenter);
    infoLabel->setTextFormat(Qt::RichText);
    infoText = maxYText(normalization, firstLabel, *dataInfo) + legendText(currentProfileName());
    infoLabel->setText(infoText);

    for (int k = 0; k < dataSetCount; ++k)
        plots.push_back(new BodePlot(groupBox, pageDataSets[size_t(k)], dataInfo, normalization, false));
    const std::vector<GridCell> cells = gridCells(dataSetCount);
    for (int k = 0; k < dataSetCount; ++k)
        plotLayout->addWidget(plots[size_t(k)], cells[size_t(k)].row, cells[size_t(k)].col);
    // Placeholders borrow the first data set, so an empty page gets none.
    if (dataSetCount > 0)
        for (const GridCell &c : placeholderCells(dataSetCount))
            plotLayout->addWidget(new BodePlotHide(groupBox, pageDataSets[0], dataInfo, normalization), c.row,
                                  c.col);

    pageLayout->addWidget(titleLabel, 0, 0);
    pageLayout->addWidget(groupBox, 1, 0);
    pageLayout->addWidget(infoLabel, 2, 0);
}

GraphWin::~GraphWin()
{
    // Deleting a child widget takes it out of its parent, so Qt does not delete the plots again
    // with the group box.
    for (BodePlot *&p : plots)
        delBodePlotAndNullify(p);
    plots.erase(std::remove(plots.begin(), plots.end(), nullptr), plots.end());
}

void GraphWin::delBodePlotAndNullify(BodePlot *&p)
{
    delete p;
    p = nullptr;
}

void GraphWin::ChangeFont(QFont font)
{
    // A QFont sized in pixels reports -1 as its point size, so whichever size is set grows by one.
    if (font.pointSize() > 0)
        font.setPointSize(font.pointSize() + 1);
    else if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() + 1);
    titleLabel->setFont(font);
    titleLabel->setText(pageTitle);
    infoLabel->setFont(font);
    infoLabel->setText(infoText);
    // The plots' titles set their smallest widths; every column takes the
    // widest, so that the cells of a page keep one size.
    int width = 0;
    // The plots' own fonts are not changed here, so they must be set before this call for the
    // width to fit.
    for (const BodePlot *p : plots)
        width = std::max(width, p->minimumSizeHint().width());
    for (int c = 0; c < columns; ++c)
        plotLayout->setColumnMinimumWidth(c, width);
}
