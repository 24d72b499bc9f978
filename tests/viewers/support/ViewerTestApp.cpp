#include "ViewerTestApp.h"

#include <QApplication>
#include <QFont>
#include <QProcess>
#include <QSettings>

#include <clocale>

QApplication &viewerTestApp()
{
    static QApplication *app = [] {
        static int argc = 1;
        static char name[] = "viewer-test";
        static char *argv[] = {name, nullptr};
        auto *a = new QApplication(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        return a;
    }();
    return *app;
}

void useSettingsDirectory(const QString &directory)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, directory);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, directory);
}

ProgramRun runProgram(const QString &program, const QStringList &args, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    ProgramRun r;
    if (!p.waitForStarted() || !p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    return r;
}
