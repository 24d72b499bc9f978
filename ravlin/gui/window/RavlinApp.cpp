// The application object: opening the main window and ending the process.
#include <ravlin/gui/RavlinApp.h>
#include <ravlin/gui/RavlinCmdWindow.h>

#include <vkit/vutil.h>

const char RAVLIN_APP_NAME[] = "Vadozu Rirozi V Avo";

namespace {
constexpr unsigned int kTraceApp = 0x410;
constexpr int kMainWidth = 700;
constexpr int kMainHeight = 480;
} // namespace

RavlinApp::RavlinApp(const char *name) : vApp(name) {}

RavlinApp::~RavlinApp()
{
    // The event loop's end normally took the window already; a window still
    // registered (an application object that never ran the loop) goes here.
    if (Main_Window && getAppWinInfo(Main_Window))
        destroyAllWindows();
    Main_Window = nullptr;
}

void RavlinApp::AppCommand(vWindow *win, ItemVal id, ItemVal val, CmdType cType)
{
    vTrace(kTraceApp, "RavlinApp::AppCmd(ID: %d)\n", id);
    vApp::AppCommand(win, id, val, cType);
}

int RavlinApp::CloseAppWin(vWindow *win)
{
    vTrace(kTraceApp, "RavlinApp::CloseAppWin()\n");
    if (win && win == Main_Window)
        Main_Window = nullptr;
    return vApp::CloseAppWin(win);
}

void RavlinApp::Exit()
{
    vTrace(kTraceApp, "RavlinApp::Exit()\n");
    // The toolkit deletes every window.
    Main_Window = nullptr;
    vApp::Exit();
}

void RavlinApp::KeyIn(vWindow *win, vKey key, unsigned int shift)
{
    vApp::KeyIn(win, key, shift);
}

vWindow *RavlinApp::NewAppWin(vWindow *win, const char *name, int, int, vAppWinInfo *winInfo)
{
    const char *appName = name && *name ? name : RAVLIN_APP_NAME;
    vTrace(kTraceApp, "RavlinApp::NewAppWin(%s)\n", appName);
    vWindow *window = win;
    if (!window) {
        auto *main = new RavlinCmdWindow(appName, kMainWidth, kMainHeight);
        main->Screen_Width = DefaultWidth();
        main->Screen_Height = DefaultHeight();
        Main_Window = main;
        window = main;
    } else if (auto *main = dynamic_cast<RavlinCmdWindow *>(win)) {
        Main_Window = main;
    }
    if (!winInfo)
        winInfo = new vAppWinInfo(appName);
    return vApp::NewAppWin(window, appName, kMainWidth, kMainHeight, winInfo);
}
