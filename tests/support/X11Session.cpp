/*
 * Starts the viewer programs of a session through generated shell scripts and saves pictures of
 * their windows. Each script appends its name and process id to one shared pids file before it
 * turns into the program. running() reads that file afresh on each call, and both screenshots()
 * and the destructor work from its result. A viewer must therefore have been started through
 * run(), or with path() first on PATH, before screenshots() can find it.
 */
#include "X11Session.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace ravtest {

namespace {

std::vector<std::string> words(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

} // namespace

std::string commandOutput(const std::string &line, int *status)
{
    std::string out;
    int rc = -1;
    if (FILE *p = popen(line.c_str(), "r")) {
        char buf[256];
        // A line longer than 255 characters arrives in pieces, which the appending joins again.
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        rc = pclose(p);
    }
    if (status)
        *status = rc;
    return out;
}

bool onX11()
{
    if (QCoreApplication::instance())
        return QGuiApplication::platformName() == "xcb";
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    return platform && std::string(platform).rfind("xcb", 0) == 0;
}

std::string sessionScreenshot(const std::string &dir, const std::string &x11Prefix,
                              const std::string &offscreenPrefix, const std::string &name)
{
    if (onX11()) {
        makeDirs(dir + "/xcb");
        return dir + "/xcb/" + x11Prefix + name + ".png";
    }
    return dir + "/" + offscreenPrefix + name + ".png";
}

RealViewers::RealViewers(const std::string &grisp, const std::string &depth)
{
    char name[] = "/tmp/ravlin-viewers-XXXXXX";
    if (mkdtemp(name))
        path_ = name;
    for (const auto &v : {std::make_pair("grisp", grisp), std::make_pair("depth", depth)}) {
        const std::string file = path_ + "/" + v.first;
        // exec keeps the shell's process id, so the $$ noted just before it is the viewer's own.
        writeFile(file, std::string("#!/bin/sh\necho ") + v.first + " $$ >> '" + pids() + "'\nexec '" + v.second +
                            "' \"$@\"\n");
        chmod(file.c_str(), 0755);
    }
}

RealViewers::~RealViewers()
{
    // This has to come before the removal below, since running() reads the pids file inside path_.
    for (const auto &v : running())
        kill(static_cast<pid_t>(v.second), SIGTERM);
    // With an error code remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::pair<std::string, long>> RealViewers::running() const
{
    std::vector<std::pair<std::string, long>> out;
    if (fileExists(pids()))
        for (const std::string &line : readLines(pids())) {
            const std::vector<std::string> w = words(line);
            // A line that does not have exactly a name and a number is skipped.
            if (w.size() == 2)
                out.emplace_back(w[0], std::atol(w[1].c_str()));
        }
    return out;
}

int RealViewers::run(const std::string &line) const
{
    // The result is the wait status of std::system, not the plain exit code: on Linux exit 1 gives
    // 256.
    return std::system(("PATH='" + path_ + "':\"$PATH\"; " + line).c_str());
}

void RealViewers::screenshots(const std::function<std::string(const std::string &)> &shot) const
{
    for (const auto &v : running()) {
        const std::string search = "xdotool search --onlyvisible --pid " + std::to_string(v.second) + " 2>/dev/null";
        std::vector<std::string> ids;
        // ids keeps the words of the last check; after a time-out it is empty and the check on n
        // below fails.
        waitUntil([&] {
            ids = words(commandOutput(search));
            return !ids.empty();
        });
        int n = 0;
        for (const std::string &id : ids) {
            // Without a window manager the windows overlap at the screen's
            // corner: the one taken comes to the top first.
            commandOutput("xdotool windowraise " + id + " 2>/dev/null");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            QCoreApplication::processEvents();
            const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(std::strtoul(id.c_str(), nullptr, 10));
            // The first window gives "grisp" with n going from 0 to 1, the second "grisp_2", as
            // n++ takes effect before to_string(n).
            const std::string name = v.first + (n++ ? "_" + std::to_string(n) : std::string());
            EXPECT_TRUE(p.save(QString::fromStdString(shot(name)))) << name;
        }
        EXPECT_GT(n, 0) << "no window of " << v.first;
    }
}

bool ghostscriptReads(const std::string &file)
{
    const std::string line = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage '" + file + "' >/dev/null 2>&1";
    // A file still being written may make gs fail, so a failure only leads to another try until
    // the time is up.
    return waitUntil([&] { return fileExists(file) && std::system(line.c_str()) == 0; });
}

} // namespace ravtest
