/*
 * Keeps track of the main window for the toolkit's application object. NewAppWin builds that
 * window when called without one, while chart windows arrive ready-made and leave Main_Window
 * alone. CloseAppWin and Exit clear the pointer before the base class acts, so MainWindow() does
 * not return a window being torn down.
 */
#include <zelorigin/gui/ZelOriginApp.h>
#include <zelorigin/gui/ZelOriginCmdWindow.h>

#include <vkit/vutil.h>

const char ZELORIGIN_APP_NAME[] = "Vostrel V App";

namespace {
constexpr unsigned int kTraceApp = 0x410;
} // namespace

ZelOriginApp::ZelOriginApp(const char *name, int a, int b, int c) : vApp(name, a, b, c) {}

ZelOriginApp::~ZelOriginApp()
{
    // getAppWinInfo confirms that the window is still registered before the windows are destroyed.
    if (Main_Window && getAppWinInfo(Main_Window))
        destroyAllWindows();
    Main_Window = nullptr;
}

void ZelOriginApp::AppCommand(vWindow *win, ItemVal id, ItemVal val, CmdType cType)
{
    vTrace(kTraceApp, "ZelOriginApp::AppCmd(ID: %d)\n", id);
    vApp::AppCommand(win, id, val, cType);
}

int ZelOriginApp::CloseAppWin(vWindow *win)
{
    vTrace(kTraceApp, "ZelOriginApp::CloseAppWin()\n");
    if (win && win == Main_Window)
        Main_Window = nullptr;
    return vApp::CloseAppWin(win);
}

void ZelOriginApp::Exit()
{
    vTrace(kTraceApp, "ZelOriginApp::Exit()\n");
    Main_Window = nullptr; // the toolkit deletes every window
    vApp::Exit();
}

void ZelOriginApp::KeyIn(vWindow *win, vKey key, unsigned int shift) { vApp::KeyIn(win, key, shift); }

vWindow *ZelOriginApp::NewAppWin(vWindow *win, const char *name, int w, int h, vAppWinInfo *winInfo)
{
    const char *appName = name && *name ? name : ZELORIGIN_APP_NAME;
    vTrace(kTraceApp, "ZelOriginApp::NewAppWin(%s)\n", appName);
    vWindow *window = win;
    if (!window) {
        Main_Window = new ZelOriginCmdWindow(appName, w, h, DefaultWidth(), DefaultHeight());
        window = Main_Window;
    }
    // The caller may pass no info record, as openChart does; one is then made from the resolved
    // name.
    if (!winInfo)
        winInfo = new vAppWinInfo(appName);
    return vApp::NewAppWin(window, appName, w, h, winInfo);
}
