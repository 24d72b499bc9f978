// A tiny window program over vkit_main, run by the lifecycle tests.  The
// first argument chooses what AppMain does; destructors and traces are
// written to stdout / stderr for the test to read.
#include <cstdio>
#include <cstring>

#include <QTimer>
#include <QWidget>

#include "vkit/vkit.h"

namespace {

class ProbeWindow : public vCmdWindow {
public:
    ProbeWindow(const char *name) : vCmdWindow(name, 200, 100) {}
    ~ProbeWindow() override { printf("destructor %s\n", name()); fflush(stdout); }
};

class ProbeApp : public vApp {
public:
    ProbeApp() : vApp("Probe App", 1, 0, 0) {}
    ~ProbeApp() override
    {
        printf("application destructor: window %s\n", main_ ? "still set" : "null");
        fflush(stdout);
    }
    vWindow *NewAppWin(vWindow *win, const char *name, int w, int h, vAppWinInfo *info) override
    {
        if (!win)
            win = main_ = new ProbeWindow(name);
        return vApp::NewAppWin(win, name, w, h, info);
    }
    int CloseAppWin(vWindow *win) override
    {
        if (win == main_)
            main_ = nullptr;
        return vApp::CloseAppWin(win);
    }
    void Exit() override
    {
        main_ = nullptr;
        vApp::Exit();
    }

private:
    vWindow *main_ = nullptr;
};

ProbeApp probeApp;

} // namespace

int AppMain(int argc, char **argv)
{
    printf("args:");
    for (int i = 1; i < argc; ++i)
        printf(" %s", argv[i]);
    printf("\n");
    fflush(stdout);
    const char *mode = argc > 1 ? argv[1] : "";
    if (!strcmp(mode, "return3")) {
        theApp->NewAppWin(nullptr, "first", 0, 0);
        return 3;
    }
    if (!strcmp(mode, "trace")) {
        vTrace(0x402, "trace 0x402\n");
        vTrace(0x410, "trace 0x410\n");
        return 0;   // no window: the program ends at once
    }
    if (!strcmp(mode, "closelast")) {
        vWindow *a = theApp->NewAppWin(nullptr, "first", 0, 0);
        vWindow *b = theApp->NewAppWin(new ProbeWindow("second"), "second", 200, 100);
        // Both closed by the window manager: the second close ends the loop.
        QTimer::singleShot(20, [a] { a->qwidget()->close(); });
        QTimer::singleShot(40, [b] { b->qwidget()->close(); });
        return 0;
    }
    if (!strcmp(mode, "exit")) {
        theApp->NewAppWin(nullptr, "first", 0, 0);
        theApp->NewAppWin(new ProbeWindow("second"), "second", 200, 100);
        QTimer::singleShot(20, [] { theApp->Exit(); });
        return 0;
    }
    return 2;
}
