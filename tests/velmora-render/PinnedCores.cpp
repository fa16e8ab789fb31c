/*
 * Saves the calling thread's affinity mask, narrows it to the lowest-numbered allowed cores and
 * puts the saved mask back on destruction, so nested objects must end in reverse order of
 * creation.
 */
#include "PinnedCores.h"

#include <algorithm>

std::vector<int> allowedCores()
{
    cpu_set_t all;
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof all, &all) != 0)
        return cores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all))
            cores.push_back(cpu);
    return cores;
}

PinnedCores::PinnedCores(std::size_t cores)
{
    if (sched_getaffinity(0, sizeof before_, &before_) != 0)
        return;
    const std::vector<int> allowed = allowedCores();
    cores_ = std::min(cores, allowed.size());
    cpu_set_t some;
    CPU_ZERO(&some);
    for (std::size_t i = 0; i < cores_; ++i)
        CPU_SET(allowed[i], &some);
    // The kernel refuses an empty mask, so asking for 0 cores leaves pinned_ false and the
    // destructor restores nothing.
    pinned_ = sched_setaffinity(0, sizeof some, &some) == 0;
}

PinnedCores::~PinnedCores()
{
    if (pinned_)
        sched_setaffinity(0, sizeof before_, &before_);
}
