/*
 * Holds the planner mutex as a function-local static, initialised thread-safely on first use.
 */
#include "FftwPlanning.h"

namespace VelmoraRender {

std::mutex& fftwPlannerLock()
{
    static std::mutex lock;
    return lock;
}

}  // namespace VelmoraRender
