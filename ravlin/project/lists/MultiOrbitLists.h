// The main program's settings of the record-list operations: keys with the
// orbit, period and discretization entries of the window's width, the
// "Rayleigh" notice.
#pragma once

#include <ravlin/ProjectState.h>

inline const RecordListPolicy &Multi_Orbit_Lists()
{
    static const RecordListPolicy policy{true, PROJECT_PERIOD_WIDTH, "Rayleigh"};
    return policy;
}
