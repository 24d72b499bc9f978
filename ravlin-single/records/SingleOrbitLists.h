// The single-orbit settings of the record-list operations: keys "sta:chan",
// period and discretization entries of the build's width (48, ListWidths.cpp),
// the "Reley" notice.
#pragma once

#include <ravlin/ProjectState.h>

inline const RecordListPolicy &Single_Orbit_Lists()
{
    static const RecordListPolicy policy{false, PROJECT_PERIOD_WIDTH, "Reley"};
    return policy;
}
