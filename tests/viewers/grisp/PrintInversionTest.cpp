// grisp's printed pages of the README's example: synthetic-event writes
// the thrust earthquake at 30 km recorded at eight stations, ravlin-batch
// runs the amplitude inversion, and grisp, started on KEL_VO as the main
// program starts it, exports its pages to PDF.
#include "DataInfo.h"
#include "GrispTestApp.h"
#include "MainWindow.h"
#include "PdfWords.h"
#include "ScriptedViewerUi.h"
#include "ViewerTestApp.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintOfARealInversion, PeriodLabelsStandApart)
{
    grispTestApp();
    ravtest::TempDir dir;
    useSettingsDirectory(QString::fromStdString(dir.file("settings")));
    const ProgramRun batch =
        runRealInversion(SYNTHETIC_EVENT_PROGRAM, RAVLIN_BATCH_PROGRAM, "12,140,30", "30,45,90,1e20", "10,5,8");
    ASSERT_EQ(batch.code, 0) << batch.out.toStdString();

    ScriptedViewerUi ui;
    QString data = QString::fromStdString(dir.file("db/quake.RVL/KEL_VO")), mode = "first";
    MainWindow w(data, mode, QString::fromStdString(dir.file("am_obs_calc.ps")), ui);
    ASSERT_EQ(w.pageCount, 2);
    const QString pdf = QString::fromStdString(dir.file("am_obs_calc.pdf"));
    ui.fileNames << pdf;
    w.pdf();
    ASSERT_EQ(pdfPageCount(pdf), 2);
    expectPeriodLabelsApart(pdf, *w.dataInfo, 8);
    EXPECT_TRUE(ui.calls.size() == 1u) << "the save dialog only";
}

} // namespace
