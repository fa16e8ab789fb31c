/*
 * Allocates both buffers and plans both directions on them, so forward and inverse need no planner
 * lock; the destructor takes it again to destroy the plans before freeing the buffers.
 */
#include "RealTransform.h"

#include "FftwPlanning.h"

#include <cstddef>
#include <mutex>

namespace VelmoraRender {

RealTransform::RealTransform(int size) : size_(size)
{
    time_ = fftw_alloc_real(static_cast<std::size_t>(size));
    // 512 real samples have 257 distinct bins.
    spectrum_ = fftw_alloc_complex(static_cast<std::size_t>(size / 2 + 1));
    std::lock_guard<std::mutex> guard(fftwPlannerLock());
    forward_ = fftw_plan_dft_r2c_1d(size, time_, spectrum_, FFTW_ESTIMATE);
    inverse_ = fftw_plan_dft_c2r_1d(size, spectrum_, time_, FFTW_ESTIMATE);
}

RealTransform::~RealTransform()
{
    {
        std::lock_guard<std::mutex> guard(fftwPlannerLock());
        fftw_destroy_plan(forward_);
        fftw_destroy_plan(inverse_);
    }
    fftw_free(time_);
    fftw_free(spectrum_);
}

}  // namespace VelmoraRender
