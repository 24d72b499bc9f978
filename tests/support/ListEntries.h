// The entries of a project list as strings, for comparing lists in tests.
#pragma once

#include <ravlin/StringList.h>

#include <string>
#include <vector>

namespace ravtest {

inline std::vector<std::string> entries(const StringList &list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i)
        out.emplace_back(list.entry(i));
    return out;
}

} // namespace ravtest
