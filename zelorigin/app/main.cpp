// ZelOrigin: its one application object and AppMain.
#include <zelorigin/gui/ZelOriginApp.h>

static ZelOriginApp ZelOrigin_App(ZELORIGIN_APP_NAME, 1, 0, 0);

int AppMain(int, char **)
{
    theApp->NewAppWin(nullptr, ZELORIGIN_APP_NAME, 560, 20, nullptr);
    return 0;
}
