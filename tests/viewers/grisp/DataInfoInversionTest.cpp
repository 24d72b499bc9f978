// The reader on a KEL_VO written by the real road: synthetic-event writes
// the database of an earthquake recorded at eight stations, ravlin-batch
// runs the spectra preparation, the inversion and the results, and the
// reader's data sets are checked against the run protocol that the road
// wrote.
#include "DataInfo.h"
#include "GrispTestApp.h"
#include "GrispTexts.h"
#include "ScriptedViewerUi.h"
#include "ViewerTestApp.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

#include <cstdio>

namespace {

TEST(ReaderOnARealInversion, DataSetsFollowTheProtocol)
{
    grispTestApp();
    ravtest::TempDir dir;
    const ProgramRun batch =
        runRealInversion(SYNTHETIC_EVENT_PROGRAM, RAVLIN_BATCH_PROGRAM, "12,140,20", "120,90,0,3e19", "10,5,4");
    ASSERT_EQ(batch.code, 0) << batch.out.toStdString();
    const std::string kelvo = dir.file("db/quake.RVL/KEL_VO");

    // The protocol's records, read here independently: key (wave letter and
    // station number), station with orbit, azimuth.
    struct Record {
        QString station;
        double azimuth;
    };
    QMap<QString, Record> records;
    const QString protocol = QString::fromStdString(ravtest::readFile(kelvo + "/protocol.txt"));
    QRegularExpression block(R"(Name: ([lr]\d\d)att1 .*Station_Name = (\S+) Seis_Name.*\nSt:>.*Aztost = (\S+)\n)");
    for (auto it = block.globalMatch(protocol); it.hasNext();) {
        const auto m = it.next();
        records[m.captured(1)] = {m.captured(2), m.captured(3).toDouble()};
    }
    ASSERT_EQ(records.size(), 16) << "8 stations, Love and Rayleigh";

    ScriptedViewerUi ui;
    CDataInfo info(QString::fromStdString(kelvo), momentTensorProfileName(), ui);
    EXPECT_TRUE(ui.calls.empty());
    ASSERT_EQ(info.dataSets.size(), 16u);
    int love = 0;
    for (size_t i = 0; i < info.dataSets.size(); ++i) {
        const CDataSet &s = *info.dataSets[i];
        SCOPED_TRACE(s.label.toStdString());
        const QString base = s.files[0]->fileName.section('/', -1);
        const QString key = base.section('_', 0, 0);
        ASSERT_TRUE(records.contains(key));
        const Record &r = records[key];
        // Love data sets come first.
        if (s.label.startsWith('l')) {
            EXPECT_EQ(int(i), love++);
        }
        EXPECT_EQ(s.label.left(1), key.left(1));
        EXPECT_EQ(s.station, r.station);
        char az[32];
        std::snprintf(az, sizeof az, "%.2f", r.azimuth);
        EXPECT_EQ(s.azimuth, az);
        // One orbit: the path azimuth is the azimuth (an odd orbit).
        const int orbit = r.station.section(':', 1).toInt();
        EXPECT_EQ(orbit % 2, 1);
        EXPECT_EQ(s.pathAzimuth, s.azimuth);
        EXPECT_GT(s.files[0]->count, 0);
        EXPECT_EQ(s.files[0]->count, s.files[1]->count);
    }
    EXPECT_EQ(love, 8);
}

} // namespace
