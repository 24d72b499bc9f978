// Runs a piece of a test confined to some processors, as `taskset` confines
// a program, without touching the test process's own mask.
#pragma once

#include "TestSupport.h"

#include <sched.h>

#include <functional>
#include <string>
#include <vector>

namespace ravtest {

// The processors the test process may run on, by number, lowest first.
inline std::vector<int> allowedProcessors()
{
    std::vector<int> out;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return out;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            out.push_back(cpu);
    return out;
}

// Runs body in a child (runInChild) whose affinity mask holds exactly the
// processors given; programs the body starts inherit it.  A child that
// cannot take the mask ends with status 125 and "child: " and the reason.
inline ChildRun runOnProcessors(const std::vector<int> &processors,
                                const std::function<int(std::string &report)> &body, unsigned seconds)
{
    return runInChild(
        [&](std::string &report) {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int cpu : processors)
                CPU_SET(cpu, &set);
            if (sched_setaffinity(0, sizeof set, &set) != 0) {
                report = "child: sched_setaffinity failed";
                return 125;
            }
            return body(report);
        },
        seconds);
}

} // namespace ravtest
