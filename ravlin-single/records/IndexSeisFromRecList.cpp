// The record of a list entry: the single-orbit form.
#include "SingleOrbitLists.h"

int RavlinProjectState::IndexSeisFromRecList(const char *entry)
{
    return Record_Of_Entry(Single_Orbit_Lists(), entry);
}
