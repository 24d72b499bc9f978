// ravlin-single, the single-orbit program: its one application object and
// AppMain.
#include <ravlin/gui/RavlinApp.h>

#include <ravlin/NumericRoutines.h>

static RavlinApp Ravlin_App("Vadozu Rirozi V Avo");

int AppMain(int, char **)
{
    // The computation drivers call the numerical routines through their table.
    Install_Numeric_Routines();
    theApp->NewAppWin(nullptr, RAVLIN_APP_NAME, 450, 250, nullptr);
    return 0;
}
