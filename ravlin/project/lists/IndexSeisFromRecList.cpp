// The record of a list entry: the main program's form.
#include "MultiOrbitLists.h"

int RavlinProjectState::IndexSeisFromRecList(const char *entry)
{
    return Record_Of_Entry(Multi_Orbit_Lists(), entry);
}
