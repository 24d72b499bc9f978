// Period and description lists from the record table: the main program's
// form.
#include "MultiOrbitLists.h"

int RavlinProjectState::Fill_RecPeriodList(char *message)
{
    return Period_Lists_From_Records(Multi_Orbit_Lists(), message);
}
