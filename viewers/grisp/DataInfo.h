// grisp's data model, read once from a data directory (KEL_VO): the
// spectrum files, the data sets (one station and wave type each) and the
// directory with its extremes.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class ViewerUi;

// One spectrum file: lines "period amplitude" (blank-separated, further
// fields ignored) up to the first line with fewer than two fields.  A line
// whose period or amplitude reads as "nan" or "inf" (or lies beyond single
// precision) gives no point and does not end the reading.
class CDoubleData {
public:
    // Reads the file; a file that cannot be opened is reported through
    // `ui` ("Cannot read file ...") and leaves the object empty.
    CDoubleData(const QString &fileName, ViewerUi &ui);
    ~CDoubleData();
    CDoubleData(const CDoubleData &) = delete;
    CDoubleData &operator=(const CDoubleData &) = delete;

    QString fileName;
    int count = 0;
    double *periods = nullptr;    // s
    double *amplitudes = nullptr;
    double minPeriod, maxPeriod, minAmplitude, maxAmplitude;
};

// One plot's data: the files of one station and wave type (observed, then
// synthetic; three files in the second-moment profile) and its label.
class CDataSet {
public:
    // Makes the label from the first path and the texts, then reads every
    // path in order.
    CDataSet(QStringList &paths, QString azimuth, QString pathAzimuth, QString station, ViewerUi &ui);
    ~CDataSet();
    CDataSet(const CDataSet &) = delete;
    CDataSet &operator=(const CDataSet &) = delete;

    QString label;
    QString azimuth;     // "%7.2f" of the protocol's azimuth, blanks removed
    QString pathAzimuth; // azimuth + 180 for an even orbit (wrapped into (0, 360])
    QString station;     // "CODE:orbit"
    std::vector<CDoubleData *> files;
};

// The label rule: the stem (base name of the first path up to its first
// '_') alone when the texts are empty; with only an azimuth, the letter,
// "   az:" and the aligned "% 4.0f" azimuth; otherwise the letter, the
// aligned path azimuth and the station.  Aligned: one blank in front when
// |x| < 100, another when |x| < 10.
QString dataSetLabel(const QString &firstPath, const QString &azimuth, const QString &pathAzimuth,
                     const QString &station);

// Display order: Love before Rayleigh (the lower-cased first letter of the
// labels), then the labels under QString's less-than.
bool data_Comp(const CDataSet *a, const CDataSet *b);

void delDataSetAndNullify(CDataSet *&p);
void delDoubleDataAndNullify(CDoubleData *&p);

class CDataInfo {
public:
    // Reads the directory for the profile (momentTensorProfileName() or
    // secondMomentProfileName(); another name gives no data sets).
    // Problems are reported through `ui` and the reading goes on.
    CDataInfo(const QString &dataDirectory, const QString &profileName, ViewerUi &ui);
    ~CDataInfo();
    CDataInfo(const CDataInfo &) = delete;
    CDataInfo &operator=(const CDataInfo &) = delete;

    // Recomputes the twelve extremes from every file of every data set: a
    // file counts as Love or Rayleigh by the first letter (l/L, r/R) of its
    // base name.  A wave type without files keeps the starting values
    // (DBL_MAX for minima, -DBL_MAX for maxima).
    void GetMinMaxValues();

    // The station, azimuth and path azimuth of the protocol block whose
    // name begins with `labelKey`.  When the block lacks any of the
    // searched texts, all three are left empty.
    void GetHeaderItems(QString labelKey, QString &protocolText, QString &azimuth, QString &pathAzimuth,
                        QString &station);

    QString dataDirectory;
    QString profileName;
    double loveMinPeriod, rayleighMinPeriod, minPeriod;
    double loveMaxPeriod, rayleighMaxPeriod, maxPeriod;
    double loveMinAmplitude, rayleighMinAmplitude, minAmplitude;
    double loveMaxAmplitude, rayleighMaxAmplitude, maxAmplitude;
    std::vector<CDataSet *> dataSets;

private:
    void readMomentTensorProfile(const QStringList &names);
    void readSecondMomentProfile(const QStringList &names);
    QString readProtocol(const QString &warning);

    ViewerUi &ui_;
};
