// depth on the residual curve of a real inversion: synthetic-event writes
// the database of a thrust earthquake at 30 km, ravlin-batch runs the
// amplitude inversion over the trial depths 10 to 45 km, and depth, started
// as the main program starts it from KEL_VO, plots a curve whose minimum
// lies at the true depth.
#include "DepthTestApp.h"
#include "MainWindow.h"
#include "RunDepth.h"
#include "ScriptedViewerUi.h"
#include "ViewerTestApp.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <qwt_plot_curve.h>

namespace {

TEST(DepthOnARealInversion, PlottedMinimumIsAtTheTrueDepth)
{
    depthTestApp();
    ravtest::TempDir dir;
    useSettingsDirectory(QString::fromStdString(dir.file("settings")));
    const double trueDepth = 30.0;

    const ProgramRun batch =
        runRealInversion(SYNTHETIC_EVENT_PROGRAM, RAVLIN_BATCH_PROGRAM, "12,140,30", "30,45,90,1e20", "10,5,8");
    ASSERT_EQ(batch.code, 0) << batch.out.toStdString();

    const std::string kelvo = dir.file("db/quake.RVL/KEL_VO");
    ASSERT_TRUE(ravtest::fileExists(kelvo + "/epsamdpt"));
    ravtest::makeDirs(dir.file("db/quake.RVL/RESULTS/DEPTH.PS"));
    ASSERT_EQ(chdir(kelvo.c_str()), 0);

    ScriptedViewerUi ui;
    int points = 0;
    double minDepth = -1, minResidual = 1e30;
    const int status = runDepth({"depth", "epsamdpt", "../RESULTS/DEPTH.PS/am_depth.ps"}, ui, RunMode::BuildOnly,
                                [&](MainWindow &w) {
                                    const QwtPlotCurve *c = w.plot->curve;
                                    points = int(c->dataSize());
                                    for (size_t i = 0; i < c->dataSize(); ++i)
                                        if (c->sample(i).y() < minResidual) {
                                            minResidual = c->sample(i).y();
                                            minDepth = c->sample(i).x();
                                        }
                                });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_EQ(points, 8);
    EXPECT_DOUBLE_EQ(minDepth, trueDepth);
    const std::string ps = ravtest::readFile(dir.file("db/quake.RVL/RESULTS/DEPTH.PS/am_depth.ps"));
    EXPECT_EQ(ps.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_NE(ps.find("\n%%Pages: 1\n"), std::string::npos);
}

} // namespace
