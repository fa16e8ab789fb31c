// fftwPlannerLock: FFTW's planner keeps global state and is not thread-safe, so every plan of the
// renderer is made and destroyed under this one lock (the headphone filters and the convolvers
// of a batch's workers plan side by side). Executing a plan on other arrays is safe from any
// thread.
#pragma once

#include <mutex>

namespace VelmoraRender {

std::mutex& fftwPlannerLock();

}  // namespace VelmoraRender
