// Lists after a change of the record selection: the main program's form.
#include "MultiOrbitLists.h"

void RavlinProjectState::Change_Lists()
{
    Lists_After_Selection(Multi_Orbit_Lists());
}
