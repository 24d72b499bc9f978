/*
 * Provides the viewer tests with one lazily created QApplication, a redirected settings store and
 * blocking runs of other programs. runRealInversion chains two such runs in the current directory:
 * the batch program starts only after the generator has exited with 0, because it reads what the
 * generator wrote.
 */
#include "ViewerTestApp.h"

#include "TestSupport.h"

#include <QApplication>
#include <QFont>
#include <QProcess>
#include <QSettings>

#include <clocale>

QApplication &viewerTestApp()
{
    static QApplication *app = [] {
        // QApplication keeps referring to argc and argv, so they must outlive it, hence static.
        static int argc = 1;
        static char name[] = "viewer-test";
        static char *argv[] = {name, nullptr};
        auto *a = new QApplication(argc, argv);
        // Must follow the constructor, which on Unix sets the locale from the environment.
        std::setlocale(LC_NUMERIC, "C");
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        return a;
    }();
    return *app;
}

void useSettingsDirectory(const QString &directory)
{
    // QSettings objects that already exist keep their old path.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, directory);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, directory);
}

ProgramRun runProgram(const QString &program, const QStringList &args, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    ProgramRun r;
    if (!p.waitForStarted(ravtest::kOtherProcessSeconds * 1000) || !p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // A crash gives -2, distinct from the -1 of a failed start or timeout.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    return r;
}

ProgramRun runRealInversion(const QString &generator, const QString &batch, const QString &event,
                            const QString &mechanism, const QString &depths)
{
    QStringList gen{"--out", "db", "--event", event, "--mechanism", mechanism};
    for (const char *s : {"ST01,46.289,148.287", "ST02,33.783,-172.910", "ST03,-3.002,-159.457",
                          "ST04,-46.066,-167.012", "ST05,-72.832,103.989", "ST06,-11.617,107.483",
                          "ST07,14.975,83.377", "ST08,55.491,67.940"})
        gen << "--station" << s;
    const ProgramRun generated = runProgram(generator, gen);
    if (generated.code != 0)
        return generated;
    ravtest::ScopedEnv arch("ZEL_ARCHITECTURE_", "linux");
    return runProgram(batch, {"--project", "db/quake.rvl", "--database", "db/synth", "--depths", depths}, 300000);
}
