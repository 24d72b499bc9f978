// The wfdisc subset of chosen records: the main program's form.
#include "MultiOrbitLists.h"

char *RavlinProjectState::GetProjectWfdisc(int count, const char *const *chosen, char *message)
{
    return Wfdisc_Subset(Multi_Orbit_Lists(), count, chosen, message);
}
