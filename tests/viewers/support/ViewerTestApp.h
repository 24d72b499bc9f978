// Application set-up shared by the viewer tests.
#pragma once

#include <QString>
#include <QStringList>

class QApplication;

// The one QApplication of the test program (offscreen), with the numeric
// locale pinned and a fixed application font (DejaVu Sans 9 pt), so that
// sizes do not depend on the machine's fonts.
QApplication &viewerTestApp();

// Points the user settings store at `directory` (for a fresh store per
// test).
void useSettingsDirectory(const QString &directory);

// Runs a program with arguments (no shell); exit code (-1 when it could
// not start or did not end within the limit) and standard output.
struct ProgramRun {
    int code = -1;
    QByteArray out;
};
ProgramRun runProgram(const QString &program, const QStringList &args, int timeoutMs = 60000);

// A real inversion in the current directory: the generator (synthetic-event)
// writes the database db/ of an earthquake at event ("lat,lon,depth") with
// mechanism ("strike,dip,slip,moment") recorded at eight stations 35 to 88
// degrees around 12 N, 140 E; the batch program (ravlin-batch) analyses
// db/quake.rvl over the trial depths ("first,step,count") and leaves
// db/quake.RVL/KEL_VO.  The run of the step that failed, or of the batch
// program.
ProgramRun runRealInversion(const QString &generator, const QString &batch, const QString &event,
                            const QString &mechanism, const QString &depths);
