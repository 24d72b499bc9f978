// The single-orbit settings of the record-list operations: keys "sta:chan",
// period and discretization entries of 48 characters, the "Reley" notice.
#pragma once

#include <ravlin/ProjectState.h>

constexpr int SINGLE_PERIOD_WIDTH = 48;

inline const RecordListPolicy &Single_Orbit_Lists()
{
    static const RecordListPolicy policy{false, SINGLE_PERIOD_WIDTH, "Reley"};
    return policy;
}
