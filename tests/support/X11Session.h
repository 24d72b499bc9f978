// Helpers of the analysis sessions on a real X server: the real viewers
// started by their plain names from a program's results command, the
// PostScript files they write, and screenshots of their windows.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ravtest {

// The standard output of a shell command line; status, when given, receives
// its wait status (-1 when it could not be started).
std::string commandOutput(const std::string &line, int *status = nullptr);

// True on a real X server: the application's platform is xcb (before the
// application object exists, QT_QPA_PLATFORM names it).
bool onX11();

// Where a session's screenshot goes: "<dir>/xcb/<x11Prefix><name>.png" on a
// real X server (the directory is made), else
// "<dir>/<offscreenPrefix><name>.png".
std::string sessionScreenshot(const std::string &dir, const std::string &x11Prefix,
                              const std::string &offscreenPrefix, const std::string &name);

// The real viewers in a directory of their own: each one notes its name and
// process id and becomes the built program, started by its plain name.  The
// viewers still running are stopped when the object goes.
class RealViewers {
public:
    RealViewers(const std::string &grisp, const std::string &depth);
    ~RealViewers();
    RealViewers(const RealViewers &) = delete;
    RealViewers &operator=(const RealViewers &) = delete;

    // The directory of the two starters (to be put first on PATH).
    const std::string &path() const { return path_; }
    // The viewers started, by name and process id.
    std::vector<std::pair<std::string, long>> running() const;
    // Runs a viewer's command line in the current directory through sh,
    // with the starters' directory first on PATH.
    int run(const std::string &line) const;
    // Waits until each of the viewers started shows a window (waitUntil:
    // at most a minute each) and saves a screenshot of each of their windows to shot(name) ("grisp", "depth",
    // "grisp_2", ...).  Needs the test's application object.
    void screenshots(const std::function<std::string(const std::string &)> &shot) const;

private:
    std::string pids() const { return path_ + "/pids"; }
    std::string path_;
};

// Waits until ghostscript reads the PostScript file (waitUntil: at most a
// minute by the clock).
bool ghostscriptReads(const std::string &file);

} // namespace ravtest
