// The application object of the main program: it opens the one main window
// and ends the process.
#pragma once

#include <vkit/vapp.h>

class RavlinCmdWindow;

// The program's one instance is titled with this name; it is also the name
// of the main window.
extern const char RAVLIN_APP_NAME[];

class RavlinApp : public vApp {
public:
    explicit RavlinApp(const char *name);
    ~RavlinApp() override;

    void AppCommand(vWindow *win, ItemVal id, ItemVal val, CmdType cType) override;
    int CloseAppWin(vWindow *win) override;
    void Exit() override;
    void KeyIn(vWindow *win, vKey key, unsigned int shift) override;
    // Builds the main window (700 x 480 whatever size is asked) when none is
    // given; an empty name becomes RAVLIN_APP_NAME.
    vWindow *NewAppWin(vWindow *win, const char *name, int w, int h, vAppWinInfo *winInfo) override;

    // The main window, null before NewAppWin and after it was closed.
    RavlinCmdWindow *MainWindow() const { return Main_Window; }

private:
    RavlinCmdWindow *Main_Window = nullptr;
};
