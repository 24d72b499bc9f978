/*
 * Loads a directory of spectrum text files into an owned tree: the directory object holds data
 * sets, and these hold the period and amplitude arrays of their files. The CDataInfo constructor
 * picks a reader by profile name; the reader sorts file names into groups by locator text, matches
 * the groups position by position and builds one data set per match, with header texts cut from
 * the protocol file if there is one. Files find their own extremes while loading, but the
 * directory-wide ones keep their starting values until GetMinMaxValues() is called. Destructors
 * free the level below.
 */
#include "DataInfo.h"

#include "GrispTexts.h"
#include "NumberField.h"
#include "ViewerTexts.h"
#include "ViewerUi.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

namespace {

// Without a slash lastIndexOf() gives -1, so mid(0) returns the whole path.
QString baseName(const QString &path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// Text up to, not including, the first `c` (the whole text without it).
QString upTo(const QString &text, QChar c)
{
    const int i = text.indexOf(c);
    return i >= 0 ? text.left(i) : text;
}

// One blank in front when |x| < 100, another when |x| < 10 (x the text
// read as a number, 0 when it is none).
QString aligned(const QString &number)
{
    // Both tests apply below 10: "7.25" gains two blanks, "45.00" one and "123.00" none.
    const double x = std::fabs(number.trimmed().toDouble());
    QString s = number;
    if (x < 100)
        s.prepend(QLatin1Char(' '));
    if (x < 10)
        s.prepend(QLatin1Char(' '));
    return s;
}

// The field width only pads, and the padding is removed again: 45.5 gives "45.50".
QString fixed2(float v) { return QString::asprintf("%7.2f", double(v)).remove(QLatin1Char(' ')); }

} // namespace

// --- CDoubleData ------------------------------------------------------------

CDoubleData::CDoubleData(const QString &name, ViewerUi &ui)
    : fileName(name), minPeriod(DBL_MAX), maxPeriod(-DBL_MAX), minAmplitude(DBL_MAX), maxAmplitude(-DBL_MAX)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ui.message(nullptr, QMessageBox::Warning, mainWindowCaption(),
                   QStringLiteral("Cannot read file %1:\n%2.").arg(fileName, file.errorString()), QMessageBox::Ok);
        // Leaves count 0, null arrays and the inverted starting extremes, which change nothing
        // when GetMinMaxValues() merges them.
        return;
    }
    // The lines are collected first because the arrays need their size before any number is
    // stored.
    std::vector<QStringList> taken;
    {
        QTextStream in(&file);
        QString line;
        while (in.readLineInto(&line)) {
            QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() < 2)
                break;
            taken.push_back(parts);
        }
    }
    file.close();

    // Sized by the lines taken, which is an upper bound: skipped lines leave unused slots at the
    // end, so loops must run to count.
    periods = new double[taken.size()];
    amplitudes = new double[taken.size()];
    int n = 0;
    for (const QStringList &parts : taken) {
        float period = 0.0f, amplitude = 0.0f;
        // A point is stored only when both fields are accepted, which keeps the arrays in step:
        // index i is the same point in both.
        const bool finitePeriod = readNumberField(parts[0], period);
        if (!readNumberField(parts[1], amplitude) || !finitePeriod)
            continue;
        periods[n] = period;
        amplitudes[n] = amplitude;
        ++n;
    }
    count = n;
    // Minimum and maximum are tested separately because the first point has to replace both
    // starting values; a single point gives equal extremes.
    for (int i = 0; i < n; ++i) {
        if (periods[i] < minPeriod)
            minPeriod = periods[i];
        if (periods[i] > maxPeriod)
            maxPeriod = periods[i];
        if (amplitudes[i] < minAmplitude)
            minAmplitude = amplitudes[i];
        if (amplitudes[i] > maxAmplitude)
            maxAmplitude = amplitudes[i];
    }
}

CDoubleData::~CDoubleData()
{
    delete[] periods;
    periods = nullptr;
    delete[] amplitudes;
    amplitudes = nullptr;
}

// Takes the pointer by reference, so the owner's own slot becomes null and a second call does
// nothing.
void delDoubleDataAndNullify(CDoubleData *&p)
{
    delete p;
    p = nullptr;
}

// --- CDataSet ---------------------------------------------------------------

QString dataSetLabel(const QString &firstPath, const QString &azimuth, const QString &pathAzimuth,
                     const QString &station)
{
    // "dir/L05_x.dat" gives the stem "L05" and the letter "L".
    const QString stem = upTo(baseName(firstPath), QLatin1Char('_'));
    const QString letter = stem.isEmpty() ? QString(QChar(0)) : stem.left(1);
    if (azimuth.isEmpty() && pathAzimuth.isEmpty() && station.isEmpty())
        return stem;
    // An azimuth of "45.00" prints as "  45" and gains one blank, so the label is "L   az:   45";
    // "123.00" gives "L   az: 123".
    if (pathAzimuth.isEmpty() && station.isEmpty())
        return letter + QStringLiteral("   az:") +
               aligned(QString::asprintf("% 4.0f", azimuth.trimmed().toDouble()));
    // Nothing separates the parts: "L", "45.00" and "ABC:2" give "L 45.00ABC:2". The alignment
    // also matters to data_Comp(), since a blank sorts before a digit and 45 therefore comes
    // before 225.
    return letter + aligned(pathAzimuth) + station;
}

CDataSet::CDataSet(QStringList &paths, QString azimuth_, QString pathAzimuth_, QString station_, ViewerUi &ui)
    : azimuth(azimuth_), pathAzimuth(pathAzimuth_), station(station_)
{
    label = dataSetLabel(paths.isEmpty() ? QString() : paths.first(), azimuth, pathAzimuth, station);
    // A file that cannot be read still gets its object, so files[i] belongs to paths[i].
    for (const QString &path : paths)
        files.push_back(new CDoubleData(path, ui));
}

CDataSet::~CDataSet()
{
    // The loop variable is a reference, so the vector's own entries become null and the erase
    // below empties it.
    for (CDoubleData *&f : files)
        delDoubleDataAndNullify(f);
    files.erase(std::remove(files.begin(), files.end(), nullptr), files.end());
}

void delDataSetAndNullify(CDataSet *&p)
{
    delete p;
    p = nullptr;
}

// Both comparisons are strict, as std::stable_sort requires: equal labels compare false both ways
// and keep their order. An empty label counts as character 0 and comes first.
bool data_Comp(const CDataSet *a, const CDataSet *b)
{
    const QChar la = a->label.isEmpty() ? QChar(0) : a->label[0].toLower();
    const QChar lb = b->label.isEmpty() ? QChar(0) : b->label[0].toLower();
    if (la != lb)
        return la < lb;
    return a->label < b->label;
}

// --- CDataInfo --------------------------------------------------------------

CDataInfo::CDataInfo(const QString &dataDirectory_, const QString &profileName_, ViewerUi &ui)
    : dataDirectory(dataDirectory_), profileName(profileName_), ui_(ui)
{
    loveMinPeriod = rayleighMinPeriod = minPeriod = DBL_MAX;
    loveMaxPeriod = rayleighMaxPeriod = maxPeriod = -DBL_MAX;
    loveMinAmplitude = rayleighMinAmplitude = minAmplitude = DBL_MAX;
    loveMaxAmplitude = rayleighMaxAmplitude = maxAmplitude = -DBL_MAX;

    const QStringList names = QDir(dataDirectory).entryList();
    if (profileName == momentTensorProfileName())
        readMomentTensorProfile(names);
    if (profileName == secondMomentProfileName())
        readSecondMomentProfile(names);
}

CDataInfo::~CDataInfo()
{
    for (CDataSet *&s : dataSets)
        delDataSetAndNullify(s);
    dataSets.erase(std::remove(dataSets.begin(), dataSets.end(), nullptr), dataSets.end());
}

// Returns the protocol with "\n" after every line, the last one included, because GetHeaderItems()
// needs a line end behind the azimuth. An unopened file and an empty one both give an empty text,
// which the callers treat as no protocol.
QString CDataInfo::readProtocol(const QString &warning)
{
    QString text;
    QFile file(dataDirectory + QStringLiteral("/") + QStringLiteral("protocol.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        ui_.message(nullptr, QMessageBox::Warning, mainWindowCaption(), warning.arg(QStringLiteral("protocol.txt")),
                    QMessageBox::Ok);
        return text;
    }
    QTextStream in(&file);
    while (!in.atEnd())
        text += in.readLine() + QStringLiteral("\n");
    file.close();
    return text;
}

// Pairs the k-th observed name with the k-th synthetic name in the sets' sorted order. The names
// of a pair are not compared, so both kinds must sort alike; surplus names of the longer set are
// dropped.
void CDataInfo::readMomentTensorProfile(const QStringList &names)
{
    // The text must hold at least two words, in lower case because they are searched for in
    // lower-cased names.
    const QStringList locators = momentTensorLocatorFileName().split(QLatin1Char(' '));
    std::set<QString> observed, synthetic;
    bool protocol = false;
    for (const QString &name : names) {
        const QString lower = name.toLower();
        if (lower.contains(locators[0]))
            observed.insert(name);
        if (lower.contains(locators[1]))
            synthetic.insert(name);
        if (lower.contains(QLatin1String("protocol.txt")))
            protocol = true;
    }
    QString protocolText;
    if (protocol)
        protocolText = readProtocol(QStringLiteral("Get data for plot::> Can't open flle for reading\n%1'"));

    auto o = observed.begin();
    auto s = synthetic.begin();
    for (; o != observed.end() && s != synthetic.end(); ++o, ++s) {
        // The protocol is searched by the synthetic name up to its first '_', so "L05_syn" looks
        // for "L05".
        const QString key = upTo(*s, QLatin1Char('_'));
        QStringList paths{dataDirectory + QStringLiteral("/") + *o, dataDirectory + QStringLiteral("/") + *s};
        QString azimuth, pathAzimuth, station;
        if (!protocolText.isEmpty())
            GetHeaderItems(key, protocolText, azimuth, pathAzimuth, station);
        dataSets.push_back(new CDataSet(paths, azimuth, pathAzimuth, station, ui_));
    }
    // Without header texts the data sets stay in file name order.
    if (!protocolText.isEmpty() && !dataSets.empty())
        std::stable_sort(dataSets.begin(), dataSets.end(), data_Comp);
}

// Matches three groups by position, as the moment tensor reader does with two, and stops at the
// end of the shortest.
void CDataInfo::readSecondMomentProfile(const QStringList &names)
{
    // Three words are needed here, since the loop below reads locators[0] to locators[2].
    const QStringList locators = secondMomentLocatorFileName().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::set<QString> sets[3];
    bool protocol = false;
    for (const QString &name : names) {
        const QString lower = name.toLower();
        for (int i = 0; i < 3; ++i)
            if (lower.contains(locators[i]))
                sets[i].insert(name);
        if (lower.contains(QLatin1String("protocol.txt")))
            protocol = true;
    }
    QString protocolText;
    if (protocol)
        protocolText = readProtocol(QStringLiteral("Get data for plot::> Can't open flle for reading.\n%1'"));

    auto a = sets[0].begin(), b = sets[1].begin(), c = sets[2].begin();
    for (; a != sets[0].end() && b != sets[1].end() && c != sets[2].end(); ++a, ++b, ++c) {
        const QString key = upTo(*a, QLatin1Char('.'));
        QStringList paths{dataDirectory + QStringLiteral("/") + *a, dataDirectory + QStringLiteral("/") + *b,
                          dataDirectory + QStringLiteral("/") + *c};
        QString azimuth, pathAzimuth, station;
        if (!protocolText.isEmpty()) {
            GetHeaderItems(key, protocolText, azimuth, pathAzimuth, station);
        } else {
            // Without a protocol the azimuth comes from the file name, as the text behind the
            // first dot: "L05.120" gives "120", and the label then takes its "az:" form.
            const int dot = a->indexOf(QLatin1Char('.'));
            azimuth = dot >= 0 ? a->mid(dot + 1) : *a;
        }
        dataSets.push_back(new CDataSet(paths, azimuth, pathAzimuth, station, ui_));
    }
    // Sorted with or without a protocol, unlike the moment tensor profile.
    if (!dataSets.empty())
        std::stable_sort(dataSets.begin(), dataSets.end(), data_Comp);
}

void CDataInfo::GetHeaderItems(QString labelKey, QString &protocolText, QString &azimuth, QString &pathAzimuth,
                               QString &station)
{
    azimuth.clear();
    pathAzimuth.clear();
    station.clear();
    // Each search starts at the previous hit and a miss passes -1 down the chain, so the last
    // position alone tells whether all were found. The items must stand in the searched order.
    const QString &t = protocolText;
    const int p0 = t.indexOf(labelKey);
    const int p1 = p0 < 0 ? -1 : t.indexOf(QLatin1String("Station_Name"), p0);
    const int p2 = p1 < 0 ? -1 : t.indexOf(QLatin1Char('='), p1);
    const int p3 = p2 < 0 ? -1 : t.indexOf(QLatin1String("Seis_Name"), p2);
    const int p4 = p3 < 0 ? -1 : t.indexOf(QLatin1String("Aztost"), p3);
    const int p5 = p4 < 0 ? -1 : t.indexOf(QLatin1Char('='), p4);
    const int p6 = p5 < 0 ? -1 : t.indexOf(QLatin1Char('\n'), p5);
    if (p6 < 0)
        return; // a block without its items: no header texts

    const QString stationText = t.mid(p2 + 1, p3 - p2 - 1).remove(QLatin1Char(' '));
    const float a = t.mid(p5 + 1, p6 - p5 - 1).remove(QLatin1Char(' ')).toFloat();
    const int colon = stationText.indexOf(QLatin1Char(':'));
    bool ok = false;
    // The orbit is the number behind the colon: "ABC:2" gives 2. Text that is no number counts as
    // 0, hence as even.
    int orbit = (colon >= 0 ? stationText.mid(colon + 1) : stationText).toInt(&ok, 10);
    if (!ok)
        orbit = 0;
    float b = a;
    // An even orbit turns the azimuth by 180 degrees: 270 becomes 450 and wraps to 90, while 180
    // becomes 360 and stays. An odd orbit keeps it.
    if (orbit % 2 == 0) {
        b = a + 180.0f;
        if (b > 360.0f)
            b = b - 360.0f;
    }
    azimuth = fixed2(a);
    pathAzimuth = fixed2(b);
    station = stationText;
}

void CDataInfo::GetMinMaxValues()
{
    // Starting afresh makes repeated calls give the same result instead of keeping extremes of
    // earlier data.
    loveMinPeriod = rayleighMinPeriod = DBL_MAX;
    loveMaxPeriod = rayleighMaxPeriod = -DBL_MAX;
    loveMinAmplitude = rayleighMinAmplitude = DBL_MAX;
    loveMaxAmplitude = rayleighMaxAmplitude = -DBL_MAX;
    for (const CDataSet *set : dataSets)
        for (const CDoubleData *f : set->files) {
            const QString base = baseName(f->fileName);
            const QChar c = base.isEmpty() ? QChar(0) : base[0].toLower();
            double *minP, *maxP, *minA, *maxA;
            if (c == QLatin1Char('l')) {
                minP = &loveMinPeriod, maxP = &loveMaxPeriod, minA = &loveMinAmplitude, maxA = &loveMaxAmplitude;
            } else if (c == QLatin1Char('r')) {
                minP = &rayleighMinPeriod, maxP = &rayleighMaxPeriod, minA = &rayleighMinAmplitude,
                maxA = &rayleighMaxAmplitude;
            } else {
                // Files with another first letter count nowhere, not even in the overall extremes,
                // which are built from the two wave types alone.
                continue;
            }
            *minP = std::min(*minP, f->minPeriod);
            *maxP = std::max(*maxP, f->maxPeriod);
            *minA = std::min(*minA, f->minAmplitude);
            *maxA = std::max(*maxA, f->maxAmplitude);
        }
    // A wave type without files still has its starting values, so the other one decides.
    minPeriod = std::min(loveMinPeriod, rayleighMinPeriod);
    maxPeriod = std::max(loveMaxPeriod, rayleighMaxPeriod);
    minAmplitude = std::min(loveMinAmplitude, rayleighMinAmplitude);
    maxAmplitude = std::max(loveMaxAmplitude, rayleighMaxAmplitude);
}
