// The grid computation of the spectral range dialog: the main program's
// form, which refuses a grid step below 0.0001 rad/s.
#include <ravlin/gui/RavlinMDRange.h>

int RavlinMDRange::Fill_RecDescrList(char *message)
{
    return ::Fill_RecDescrList(Range(), SmallestStepCheck::On, message);
}
