// Lists after a change of the record selection: the single-orbit form.
#include "SingleOrbitLists.h"

void RavlinProjectState::Change_Lists()
{
    Lists_After_Selection(Single_Orbit_Lists());
}
