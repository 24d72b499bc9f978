// The grid computation of the spectral range dialog: the single-orbit form,
// which accepts every grid step the other checks let through.
#include <ravlin/gui/RavlinMDRange.h>

int RavlinMDRange::Fill_RecDescrList(char *message)
{
    return ::Fill_RecDescrList(Range(), SmallestStepCheck::Off, message);
}
