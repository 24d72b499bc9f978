// The application object of ZelOrigin: it opens the one main window and
// ends the process.
#pragma once

#include <vkit/vapp.h>

class ZelOriginCmdWindow;

// The program's name, its main window's name and its status text.
extern const char ZELORIGIN_APP_NAME[];

class ZelOriginApp : public vApp {
public:
    ZelOriginApp(const char *name, int a, int b, int c);
    ~ZelOriginApp() override;

    void AppCommand(vWindow *win, ItemVal id, ItemVal val, CmdType cType) override;
    int CloseAppWin(vWindow *win) override;
    void Exit() override;
    void KeyIn(vWindow *win, vKey key, unsigned int shift) override;
    // Builds the main window when none is given (an empty name becomes
    // ZELORIGIN_APP_NAME) and registers the window.
    vWindow *NewAppWin(vWindow *win, const char *name, int w, int h, vAppWinInfo *winInfo) override;

    // The main window, null before NewAppWin and after it was closed.
    ZelOriginCmdWindow *MainWindow() const { return Main_Window; }

private:
    ZelOriginCmdWindow *Main_Window = nullptr;
};
