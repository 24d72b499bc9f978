// The wfdisc subset of chosen records: the single-orbit form.
#include "SingleOrbitLists.h"

char *RavlinProjectState::GetProjectWfdisc(int count, const char *const *chosen, char *message)
{
    return Wfdisc_Subset(Single_Orbit_Lists(), count, chosen, message);
}
