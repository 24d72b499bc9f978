// The one-second clock of the main window.
#pragma once

#include <vkit/vtimer.h>

class RavlinCmdWindow;

class RavlinTimer : public vTimer {
public:
    explicit RavlinTimer(RavlinCmdWindow *window) : Window(window) {}
    // Sends the clock command 114 (value 114, button) to the window.
    void TimerTick() override;

private:
    RavlinCmdWindow *Window;   // not owned
};
