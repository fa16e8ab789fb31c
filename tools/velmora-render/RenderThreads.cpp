/*
 * Splits a render's thread budget between file writing and loudness metering.
 */
#include "RenderThreads.h"

#include <algorithm>

namespace VelmoraRender {

ThreadPlan planThreads(int threads, const SideWork& work, int meterThreads)
{
    meterThreads = std::max(1, meterThreads);
    if (threads <= 0)
        return {true, meterThreads};
    const int helpers = threads - 1;
    if (helpers == 0)
        return {false, 0};
    if (helpers == 1) {
        // On equal costs the writer gets the helper.
        if (work.writeCost >= work.meterCost)
            return {true, 0};
        return {false, 1};
    }
    // One helper is the writer's: threads 4 leaves at most 2 for meters.
    return {true, std::min(meterThreads, helpers - 1)};
}

}  // namespace VelmoraRender
