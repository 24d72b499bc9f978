// The processors the process may run on.
#include "seiskit/seiskit.h"

#include <sched.h>

#include <cerrno>
#include <thread>

int seiskit_usable_processors()
{
    // The mask grows until it holds every processor the kernel knows of.
    for (int size = 1024; size <= (1 << 20); size *= 2) {
        cpu_set_t *set = CPU_ALLOC(size);
        if (!set)
            break;
        const size_t bytes = CPU_ALLOC_SIZE(size);
        CPU_ZERO_S(bytes, set);
        const int rc = sched_getaffinity(0, bytes, set);
        const int count = rc == 0 ? CPU_COUNT_S(bytes, set) : 0;
        const bool tooSmall = rc != 0 && errno == EINVAL;
        CPU_FREE(set);
        if (rc == 0)
            return count >= 1 ? count : 1;
        if (!tooSmall)
            break;
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n >= 1 ? static_cast<int>(n) : 1;
}
