// The installed program as the main program starts it: in the background,
// from a KEL_VO directory, "depth epsamdpt ../RESULTS/DEPTH.PS/am_depth.ps".
// The window stays open after writing the file; the test ends it by its
// process id.
#include "DepthTestApp.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <string>

namespace {

// A KEL_VO directory with the curve file, a RESULTS/DEPTH.PS directory and
// a home directory inside dir.
void makeProject(const ravtest::TempDir &dir)
{
    ravtest::makeDirs(dir.file("home"));
    ravtest::makeDirs(dir.file("KEL_VO"));
    ravtest::makeDirs(dir.file("RESULTS/DEPTH.PS"));
    ravtest::writeFile(dir.file("KEL_VO/epsamdpt"), ravtest::readFile(ravtest::dataPath("viewers/depth/epsamdpt")));
}

// Starts depth from KEL_VO as the main program does; `path`, when given,
// becomes its PATH.
void startDepth(QProcess &depth, const ravtest::TempDir &dir, const std::string &path = std::string())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString(dir.file("home")));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir.file("home/.config")));
    if (!path.empty())
        env.insert("PATH", QString::fromStdString(path));
    depth.setProcessEnvironment(env);
    depth.setWorkingDirectory(QString::fromStdString(dir.file("KEL_VO")));
    depth.start(DEPTH_PROGRAM, {"epsamdpt", "../RESULTS/DEPTH.PS/am_depth.ps"});
}

// Ends depth by its process id; true when it was still running.
bool stopDepth(QProcess &depth)
{
    const bool running = depth.state() == QProcess::Running;
    if (running) {
        ::kill(static_cast<pid_t>(depth.processId()), SIGTERM);
        if (!depth.waitForFinished(10000)) {
            depth.kill();
            depth.waitForFinished();
        }
    }
    return running;
}

TEST(DepthProcess, WritesItsPostScriptFileAndStaysOpen)
{
    depthTestApp();
    ravtest::TempDir dir;
    makeProject(dir);
    const std::string ps = dir.file("RESULTS/DEPTH.PS/am_depth.ps");

    QProcess depth;
    startDepth(depth, dir);
    ASSERT_TRUE(depth.waitForStarted(ravtest::kOtherProcessSeconds * 1000));

    // Wait (bounded) for the complete file.
    QElapsedTimer clock;
    clock.start();
    std::string text;
    while (clock.elapsed() < 60000 && depth.state() == QProcess::Running) {
        text = ravtest::readFile(ps);
        if (text.find("%%EOF") != std::string::npos)
            break;
        QThread::msleep(100);
    }
    EXPECT_TRUE(stopDepth(depth)) << "the window stays open after writing the file";
    EXPECT_EQ(text.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_NE(text.find("\n%%Pages: 1\n"), std::string::npos);
    EXPECT_NE(text.find("%%EOF"), std::string::npos);
}

// Without a working pdftops the window still opens, the PostScript file of
// an earlier run keeps its bytes, nothing else appears beside it, and one
// line on stderr says why.
TEST(DepthProcess, FailedPostScriptKeepsTheEarlierFile)
{
    depthTestApp();
    ravtest::TempDir dir;
    makeProject(dir);
    ravtest::makeDirs(dir.file("no-pdftops"));
    const std::string ps = dir.file("RESULTS/DEPTH.PS/am_depth.ps");
    std::string earlier = "%!PS-Adobe-3.0\n%%Title: am_depth.ps of the run before\n";
    while (earlier.size() < 37000)
        earlier += "0 0 moveto 100 100 lineto stroke\n";
    ravtest::writeFile(ps, earlier);

    QProcess depth;
    startDepth(depth, dir, dir.file("no-pdftops"));
    ASSERT_TRUE(depth.waitForStarted(ravtest::kOtherProcessSeconds * 1000));

    // Wait (bounded) for the line on stderr.
    QElapsedTimer clock;
    clock.start();
    QByteArray err;
    while (clock.elapsed() < 60000 && depth.state() == QProcess::Running && !err.contains("PostScript not written")) {
        depth.waitForReadyRead(100);
        err += depth.readAllStandardError();
    }
    QThread::msleep(200);
    err += depth.readAllStandardError();
    EXPECT_TRUE(stopDepth(depth)) << "the window stays open";
    EXPECT_TRUE(ravtest::readFile(ps) == earlier) << "the earlier file was changed";
    EXPECT_EQ(QDir(QString::fromStdString(dir.file("RESULTS/DEPTH.PS"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"am_depth.ps"}));
    const QStringList lines = QString::fromLocal8Bit(err).split('\n').filter("PostScript not written");
    ASSERT_EQ(lines.size(), 1) << err.toStdString();
    EXPECT_TRUE(lines[0].contains("am_depth.ps")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("pdftops")) << lines[0].toStdString();
}

} // namespace
