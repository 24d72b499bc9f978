// Application set-up shared by the viewer tests.
#pragma once

#include <QString>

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
