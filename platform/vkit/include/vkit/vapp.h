// The application object, its window registry and the program entry hook.
#pragma once

#include <string>
#include <vector>

#include "v_defs.h"

class vWindow;

// What the application keeps beside each registered window.
class vAppWinInfo {
public:
    explicit vAppWinInfo(const char *name = "", void *ptr = nullptr);
    virtual ~vAppWinInfo();
    const char *infoName() const { return name_.c_str(); }
    void *getInfoPtr() const { return ptr_; }

private:
    std::string name_;
    void *ptr_;
};

// The one application object.  Programs build it as a static object before
// any Qt object exists, so the constructor touches no Qt; the start-up
// (vkit_main) initialises it once the Qt application is built.
class vApp {
public:
    // The three numbers have no meaning here and are ignored.
    explicit vApp(const char *name, int a = 0, int b = 0, int c = 0);
    virtual ~vApp();

    virtual void AppCommand(vWindow *win, ItemVal id, ItemVal val, CmdType cType);
    // Called when the last command window was closed; default: Exit().
    virtual void CloseLastCmdWindow(vWindow *win, int exitcode);
    // win->CloseWin(), unregister, delete; the last command window closed
    // calls CloseLastCmdWindow.  Returns 1 when the window was registered.
    // Called while a command runs (typically the window's own
    // WindowCommand), the deletion waits until that command has returned.
    virtual int CloseAppWin(vWindow *win);
    virtual int CloseHelpWin(vWindow *win);
    // Closes and deletes every registered window, newest first (once the
    // running command has returned, when called from one), then leaves the
    // event loop with status 0.
    virtual void Exit();
    virtual void KeyIn(vWindow *win, vKey key, unsigned int shift);
    // Registers the window, sizes it to w x h, shows it and returns it.
    virtual vWindow *NewAppWin(vWindow *win, const char *name, int w, int h,
                               vAppWinInfo *winInfo = nullptr);
    virtual vWindow *NewHelpWin(vWindow *win, const char *name, int w, int h);
    virtual void DropFile(const char *fileName);
    virtual void WorkSlice();

    // Size of the primary screen in pixels, read at start-up.
    int DefaultWidth() const { return screenWidth_; }
    int DefaultHeight() const { return screenHeight_; }
    const char *name() const { return name_.c_str(); }

    // Number of registered windows (test and start-up use).
    int windowCount() const { return static_cast<int>(windows_.size()); }
    vAppWinInfo *getAppWinInfo(vWindow *win) const;

    // Start-up and shutdown support (vkit_main, test harness).
    void initialize(int screenWidth, int screenHeight);
    bool exitRequested() const { return exitRequested_; }
    void clearExitRequest() { exitRequested_ = false; }
    // Deletes every registered window, newest first, without virtual calls.
    void destroyAllWindows();

private:
    friend class vWindow;   // a window deleted directly leaves the registry
    struct Entry {
        vWindow *win;
        vAppWinInfo *info;
    };
    bool unregister(vWindow *win);

    std::string name_;
    std::vector<Entry> windows_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool exitRequested_ = false;
    bool exiting_ = false;
};

extern vApp *theApp;

// Trace mask, set by the start-up option "-vDebug MASK".
extern unsigned int DebugState;

// Defined by each program: called once after the application object is set
// up; a non-zero result ends the process with that status.
int AppMain(int argc, char **argv);

namespace vkit {
// The whole start-up: Qt application, "-vDebug", locale, style, AppMain and
// the event loop (defined in vkit_main, which owns main()).
int runApplication(int &argc, char **argv);
// Removes "-vDebug MASK" (decimal or 0x hex) from argv and returns the mask
// (0 when absent).
unsigned int takeDebugOption(int &argc, char **argv);
} // namespace vkit
