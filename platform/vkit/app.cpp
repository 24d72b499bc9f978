// The application object, its window registry and the start-up.
#include <clocale>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QScreen>
#include <QThread>
#include <QStyleFactory>

#include "internal.h"
#include "vkit/vapp.h"
#include "vkit/vwindow.h"

vApp *theApp = nullptr;

vAppWinInfo::vAppWinInfo(const char *name, void *ptr) : name_(name ? name : ""), ptr_(ptr) {}

vAppWinInfo::~vAppWinInfo() = default;

vApp::vApp(const char *name, int, int, int) : name_(name ? name : "")
{
    theApp = this;
}

vApp::~vApp()
{
    // Runs after the Qt application is gone: the windows were deleted when
    // the event loop ended; only the registry records may remain.
    for (Entry &e : windows_)
        delete e.info;
    windows_.clear();
    if (theApp == this)
        theApp = nullptr;
}

void vApp::initialize(int screenWidth, int screenHeight)
{
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    exitRequested_ = false;
}

void vApp::AppCommand(vWindow *, ItemVal, ItemVal, CmdType) {}

void vApp::CloseLastCmdWindow(vWindow *, int)
{
    Exit();
}

bool vApp::unregister(vWindow *win)
{
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
        if (it->win == win) {
            delete it->info;
            windows_.erase(it);
            return true;
        }
    }
    return false;
}

vAppWinInfo *vApp::getAppWinInfo(vWindow *win) const
{
    for (const Entry &e : windows_)
        if (e.win == win)
            return e.info;
    return nullptr;
}

int vApp::CloseAppWin(vWindow *win)
{
    if (!win || !getAppWinInfo(win))
        return 0;
    const bool wasCmd = win->IsCmdWindow();
    win->CloseWin();
    unregister(win);
    // Closed from inside a command (its own WindowCommand, a menu item, the
    // window manager's close): deleted once that command has returned.
    if (vkit::detail::dispatchDepth() > 0)
        vkit::detail::retireWindow(win);
    else
        delete win;
    if (wasCmd && !exiting_) {
        bool anyCmd = false;
        for (const Entry &e : windows_)
            anyCmd = anyCmd || e.win->IsCmdWindow();
        if (!anyCmd)
            CloseLastCmdWindow(nullptr, 0);
    }
    return 1;
}

int vApp::CloseHelpWin(vWindow *win)
{
    return CloseAppWin(win);
}

void vApp::Exit()
{
    exiting_ = true;
    while (!windows_.empty()) {
        Entry e = windows_.back();
        windows_.pop_back();
        delete e.info;
        e.win->CloseWin();
        // Exit is usually a command of one of these windows.
        if (vkit::detail::dispatchDepth() > 0)
            vkit::detail::retireWindow(e.win);
        else
            delete e.win;
    }
    exiting_ = false;
    exitRequested_ = true;
    // Only a running event loop is told to end; without one (during
    // AppMain, under the test driver) the request flag is enough.
    if (QCoreApplication::instance() && QCoreApplication::instance()->thread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void vApp::KeyIn(vWindow *, vKey, unsigned int) {}

vWindow *vApp::NewAppWin(vWindow *win, const char *name, int w, int h, vAppWinInfo *winInfo)
{
    if (!win)
        return nullptr;
    if (!getAppWinInfo(win))
        windows_.push_back({win, winInfo ? winInfo : new vAppWinInfo(name)});
    if (QWidget *qw = win->qwidget()) {
        if (w > 0 && h > 0)
            qw->resize(w, h);
    }
    win->ShowWindow();
    return win;
}

vWindow *vApp::NewHelpWin(vWindow *win, const char *name, int w, int h)
{
    return NewAppWin(win, name, w, h, nullptr);
}

void vApp::DropFile(const char *) {}

void vApp::WorkSlice() {}

void vApp::destroyAllWindows()
{
    exiting_ = true;
    while (!windows_.empty()) {
        Entry e = windows_.back();
        windows_.pop_back();
        delete e.info;
        delete e.win;
    }
    exiting_ = false;
}

namespace vkit {

unsigned int takeDebugOption(int &argc, char **argv)
{
    unsigned int mask = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-vDebug") != 0)
            continue;
        int drop = 1;
        if (i + 1 < argc) {
            const char *v = argv[i + 1];
            const bool hex = v[0] == '0' && (v[1] == 'x' || v[1] == 'X');
            mask = static_cast<unsigned int>(std::strtoul(hex ? v + 2 : v, nullptr, hex ? 16 : 10));
            drop = 2;
        }
        for (int j = i; j + drop <= argc; ++j)
            argv[j] = argv[j + drop];
        argc -= drop;
        --i;
    }
    return mask;
}

void applyStyle()
{
    QStyle *style = QStyleFactory::create(QStringLiteral("plastique"));
    if (!style)
        style = QStyleFactory::create(QStringLiteral("Fusion"));
    if (style)
        QApplication::setStyle(style);
}

} // namespace vkit
