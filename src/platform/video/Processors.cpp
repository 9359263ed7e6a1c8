/*
 * Counts the processors the affinity mask allows, else takes the standard library's figure.
 */
#include "Processors.h"

#include <algorithm>
#include <thread>

#include <sched.h>

int UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    // Reached also when the kernel's mask outgrows cpu_set_t; hardware_concurrency may return 0,
    // hence the max.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}
