// The installed program as the main program starts it: in the background,
// from a KEL_VO directory, "depth epsamdpt ../RESULTS/DEPTH.PS/am_depth.ps".
// The window stays open after writing the file; the test ends it by its
// process id.
#include "DepthTestApp.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <string>

namespace {

TEST(DepthProcess, WritesItsPostScriptFileAndStaysOpen)
{
    depthTestApp();
    ravtest::TempDir dir;
    ravtest::makeDirs(dir.file("home"));
    ravtest::makeDirs(dir.file("KEL_VO"));
    ravtest::makeDirs(dir.file("RESULTS/DEPTH.PS"));
    ravtest::writeFile(dir.file("KEL_VO/epsamdpt"), ravtest::readFile(ravtest::dataPath("viewers/depth/epsamdpt")));
    const std::string ps = dir.file("RESULTS/DEPTH.PS/am_depth.ps");

    QProcess depth;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString(dir.file("home")));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir.file("home/.config")));
    depth.setProcessEnvironment(env);
    depth.setWorkingDirectory(QString::fromStdString(dir.file("KEL_VO")));
    depth.start(DEPTH_PROGRAM, {"epsamdpt", "../RESULTS/DEPTH.PS/am_depth.ps"});
    ASSERT_TRUE(depth.waitForStarted());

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
    const bool running = depth.state() == QProcess::Running;
    if (running) {
        ::kill(static_cast<pid_t>(depth.processId()), SIGTERM);
        if (!depth.waitForFinished(10000)) {
            depth.kill();
            depth.waitForFinished();
        }
    }
    EXPECT_TRUE(running) << "the window stays open after writing the file";
    EXPECT_EQ(text.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_NE(text.find("\n%%Pages: 1\n"), std::string::npos);
    EXPECT_NE(text.find("%%EOF"), std::string::npos);
}

} // namespace
