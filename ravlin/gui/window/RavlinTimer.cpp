// The one-second clock of the main window.
#include <ravlin/gui/RavlinCmdWindow.h>
#include <ravlin/gui/RavlinTimer.h>

void RavlinTimer::TimerTick()
{
    if (Window)
        Window->WindowCommand(RAVLIN_CLOCK_ID, RAVLIN_CLOCK_ID, C_Button);
}
