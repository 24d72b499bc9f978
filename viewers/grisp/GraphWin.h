// One grisp page: up to nine data sets of one wave type as spectrum plots
// in a 3 x 3 grid, a title line above the grid and, below it, the largest
// amplitude used for normalization with the colour legend.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class BodePlot;
class CDataInfo;
class CDataSet;
class QGridLayout;
class QGroupBox;
class QLabel;

// The "Max Y: %le" part of a page's information line: the largest
// amplitude of all files (type 0), of the wave type of `label` (type 1; a
// single blank for another letter) or a single blank (type 2 and others).
QString maxYText(int normalization, const QString &label, const CDataInfo &dataInfo);
// The colour legend of the information line for a profile.
QString legendText(const QString &profile);
// The page title for a page whose first data set has `label`.
QString pageTitleFor(const QString &label);

class GraphWin : public QWidget {
    Q_OBJECT

public:
    // Builds the page for `pageDataSets` (1 to 9 data sets of the reader,
    // not owned).  Fonts are set by ChangeFont() and the plots' own.
    GraphWin(QWidget *parent, CDataInfo *dataInfo, const std::vector<CDataSet *> &pageDataSets, int normalization);
    ~GraphWin() override;

    // Both labels get the font one point larger.
    void ChangeFont(QFont font);

    static void delBodePlotAndNullify(BodePlot *&p);

    std::vector<BodePlot *> plots;
    QGroupBox *groupBox = nullptr;
    QGridLayout *pageLayout = nullptr;
    QGridLayout *plotLayout = nullptr;
    QString pageTitle;
    QString infoText;
    QLabel *titleLabel = nullptr;
    QLabel *infoLabel = nullptr;
    CDataInfo *dataInfo;
    int normalization;
    int rows = 3, columns = 3;
    int dataSetCount = 0;
};
