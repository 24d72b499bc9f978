// Smoke test on a real X server: a command window with menu, bar and status
// bar, a modal dialog in a real nested event loop closed by a mouse click,
// then Exit.  Exit status 0 and "x11 smoke ok" on success.
#include <cstdio>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "vkit/vkit.h"

namespace {

vMenu fileMenu[] = {
    {"E&xit", M_Exit, isSens, nullptr, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0},
};
vMenu menuBar[] = {
    {"&File", M_File, isSens, nullptr, 0, fileMenu, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0},
};
CommandObject bar[] = {
    {C_Button, 1, 1, "Dialog", nullptr, 0, isSens, 0, 0, 0, 0, nullptr},
    {C_Button, M_Exit, M_Exit, "Exit", nullptr, 0, isSens, 0, 1, 0, 0, nullptr},
    {C_EndOfList, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr},
};
CommandObject dialogCmds[] = {
    {C_Label, 1000, 0, "X", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
    {C_Button, M_Cancel, M_Cancel, "Cancel", nullptr, 0, isSens, 0, 0, 1000, 0, nullptr},
    {C_Button, M_OK, M_OK, "OK", nullptr, CA_DefaultButton, isSens, 0, M_Cancel, 1000, 0, nullptr},
    {C_EndOfList, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr},
};
vStatus status[] = {
    {"Ready                     ", 115, CA_NoBorder, isSens, 0},
    {nullptr, 0, 0, 0, 0},
};

const char *g_shot = nullptr;
int g_result = 1;

class SmokeWindow : public vCmdWindow {
public:
    SmokeWindow() : vCmdWindow("vkit smoke", 400, 200), menu_(menuBar), bar_(bar), status_(status)
    {
        AddPane(&menu_);
        AddPane(&bar_);
        AddPane(&status_);
    }
    int WindowCommand(ItemVal id, ItemVal val, CmdType type) override
    {
        if (id == 1) {
            vModalDialog d(this, "Smoke dialog");
            d.AddDialogCmds(dialogCmds);
            QWidget *ok = d.qwidget()->findChildren<QPushButton *>().value(1);
            QTimer::singleShot(200, [ok] {
                if (ok)
                    QTest::mouseClick(ok, Qt::LeftButton);
            });
            ItemVal r;
            g_result = d.ShowModalDialog("A real dialog on X", r) == M_OK ? 0 : 1;
            SetString(115, g_result == 0 ? "dialog closed with OK" : "dialog failed");
            if (g_shot) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                qwidget()->grab().save(g_shot);
            }
            if (g_result == 0)
                printf("x11 smoke ok\n");
            // Exit deletes this window: nothing of it is used afterwards.
            theApp->Exit();
            QCoreApplication::exit(g_result);
            return 0;
        }
        return vCmdWindow::WindowCommand(id, val, type);
    }

private:
    vMenuPane menu_;
    vCommandPane bar_;
    vStatusPane status_;
};

vApp smokeApp("vkit smoke");

} // namespace

int AppMain(int argc, char **argv)
{
    g_shot = argc > 1 ? argv[1] : nullptr;
    auto *w = new SmokeWindow;
    theApp->NewAppWin(w, "vkit smoke", 400, 200);
    QTimer::singleShot(100, [w] { w->WindowCommand(1, 1, C_Button); });
    // Never hang: give up after 20 s.
    QTimer::singleShot(20000, [] { theApp->Exit(); });
    return 0;
}

