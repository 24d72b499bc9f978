// Period and description lists from the record table: the single-orbit
// form.
#include "SingleOrbitLists.h"

int RavlinProjectState::Fill_RecPeriodList(char *message)
{
    return Period_Lists_From_Records(Single_Orbit_Lists(), message);
}
