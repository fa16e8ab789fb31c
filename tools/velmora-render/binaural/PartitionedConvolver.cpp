/*
 * Convolves by overlap-save with FFTW: the constructor turns each non-empty filter into partition
 * spectra, process gathers input while handing out finished output, and convolvePartition runs
 * whenever a partition fills. The transforms go through the shared scratch buffers time_ and
 * spectrum_, so a step must copy its result out before the next one starts. Per-input buffers are
 * indexed by position in active_, not by input number, and feeds_ maps an output and that position
 * to a filter's spectra.
 */
#include "PartitionedConvolver.h"

#include "FftwPlanning.h"
#include "WidestVectors.h"

#include <fftw3.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace VelmoraRender {

namespace {

// Zeroed, or bad_alloc.
float* allocate(std::size_t floats)
{
    // At least one float is requested: with no active input or no output the size is 0, and a null
    // result for that would be mistaken for a failed allocation.
    float* block = fftwf_alloc_real(std::max<std::size_t>(floats, 1));
    if (block == nullptr)
        throw std::bad_alloc();
    std::memset(block, 0, std::max<std::size_t>(floats, 1) * sizeof(float));
    return block;
}

// sum += x * h, bin by bin, for spectra of `bins` interleaved complex values.
VELMORA_WIDEST_VECTORS void multiplyAdd(float* sum, const float* x, const float* h, int bins)
{
    // Complex product: x = 1 + 2i and h = 3 + 4i add -5 to the real part and 10 to the imaginary
    // part.
    for (int k = 0; k < bins; ++k) {
        const float xr = x[2 * k], xi = x[2 * k + 1], hr = h[2 * k], hi = h[2 * k + 1];
        sum[2 * k] += xr * hr - xi * hi;
        sum[2 * k + 1] += xr * hi + xi * hr;
    }
}

}  // namespace

struct PartitionedConvolver::Plan {
    fftwf_plan forward = nullptr;
    fftwf_plan inverse = nullptr;
};

void PartitionedConvolver::FftwFree::operator()(float* block) const { fftwf_free(block); }

// Also runs when the constructor throws after planning, so either plan may be null. The inner
// scope limits the planner's lock to the FFTW calls.
void PartitionedConvolver::PlanDelete::operator()(Plan* plan) const
{
    {
        std::lock_guard<std::mutex> guard(fftwPlannerLock());
        if (plan->forward != nullptr)
            fftwf_destroy_plan(plan->forward);
        if (plan->inverse != nullptr)
            fftwf_destroy_plan(plan->inverse);
    }
    delete plan;
}

int PartitionedConvolver::partitionSizeFor(int length)
{
    // Doubles from 64: a length of 1000 gives 1024, while 5000 stops at 4096 and so needs two
    // partitions. Zero or negative lengths give 64.
    int size = 64;
    while (size < length && size < 4096)
        size *= 2;
    return size;
}

PartitionedConvolver::PartitionedConvolver(const std::vector<std::vector<std::vector<float>>>& filters,
                                           int partitionSize)
    : inputs_(static_cast<int>(filters.size())), outputs_(filters.empty() ? 0 : static_cast<int>(filters[0].size())),
      partition_(std::max(1, partitionSize)), bins_(partition_ + 1)
{
    // Starting at 1 keeps partitions_ at least 1 even when every filter is empty, so the modulo in
    // convolvePartition never divides by zero.
    std::size_t longest = 1;
    for (int i = 0; i < inputs_; ++i) {
        bool reaches = false;
        for (const std::vector<float>& filter : filters[i]) {
            longest = std::max(longest, filter.size());
            reaches = reaches || !filter.empty();
        }
        // An input whose filters are all empty gets no buffers and no transforms, and process
        // never reads its pointer.
        if (reaches)
            active_.push_back(i);
    }
    // Rounded up: a longest filter of 1000 samples in partitions of 256 gives 1255 / 256 = 4.
    // Shorter filters get the same count.
    partitions_ = static_cast<int>((longest + partition_ - 1) / partition_);
    const std::size_t size = 2 * static_cast<std::size_t>(partition_);
    const std::size_t spectrumFloats = spectrumStride();
    const std::size_t active = active_.size();

    int filterCount = 0;
    feeds_.assign(outputs_, std::vector<int>(active, -1));
    for (std::size_t a = 0; a < active; ++a)
        for (int o = 0; o < outputs_; ++o)
            if (!filters[active_[a]][o].empty())
                feeds_[o][a] = filterCount++;

    time_.reset(allocate(size));
    gathered_.reset(allocate(active * size));
    // The zeros from allocate are what process hands out as its first partition of output.
    ready_.reset(allocate(static_cast<std::size_t>(outputs_) * partition_));
    spectrum_.reset(allocate(spectrumFloats));
    delayLine_.reset(allocate(active * partitions_ * spectrumFloats));
    filterSpectra_.reset(allocate(static_cast<std::size_t>(filterCount) * partitions_ * spectrumFloats));

    plan_.reset(new Plan);
    {
        std::lock_guard<std::mutex> guard(fftwPlannerLock());
        const int n = static_cast<int>(size);
        fftwf_complex* spectrum = reinterpret_cast<fftwf_complex*>(spectrum_.get());
        // FFTW_ESTIMATE leaves the arrays untouched while planning. The plans later run on other
        // memory too, which FFTW allows only at the alignment planned with.
        plan_->forward = fftwf_plan_dft_r2c_1d(n, time_.get(), spectrum, FFTW_ESTIMATE);
        plan_->inverse = fftwf_plan_dft_c2r_1d(n, spectrum, time_.get(), FFTW_ESTIMATE);
    }
    if (plan_->forward == nullptr || plan_->inverse == nullptr)
        throw std::runtime_error("FFTW made no plan for a transform of " + std::to_string(size) + " samples");

    // Each partition of each filter, zero-padded to the transform's size; the 1 / size of the
    // unnormalised inverse transform is folded in here.
    const float norm = 1.0f / static_cast<float>(size);
    for (std::size_t a = 0; a < active; ++a)
        for (int o = 0; o < outputs_; ++o) {
            const int index = feeds_[o][a];
            if (index < 0)
                continue;
            const std::vector<float>& filter = filters[active_[a]][o];
            for (int p = 0; p < partitions_; ++p) {
                std::fill(time_.get(), time_.get() + size, 0.0f);
                const std::size_t from = static_cast<std::size_t>(p) * partition_;
                // Past the filter's end the loop does not run and the partition stays zero: with
                // partitions of 256, a filter of 300 samples fills the first, puts 44 samples in
                // the second and leaves the rest silent.
                for (std::size_t k = from; k < std::min(filter.size(), from + partition_); ++k)
                    time_.get()[k - from] = filter[k] * norm;
                float* out = filterSpectra_.get() + (static_cast<std::size_t>(index) * partitions_ + p) * spectrumFloats;
                fftwf_execute_dft_r2c(plan_->forward, time_.get(), reinterpret_cast<fftwf_complex*>(out));
            }
        }
}

PartitionedConvolver::~PartitionedConvolver() = default;

void PartitionedConvolver::process(const float* const* inputs, float* const* outputs, int frames)
{
    const std::size_t size = 2 * static_cast<std::size_t>(partition_);
    int done = 0;
    while (done < frames) {
        // Stops at the partition's end: with partitions of 256, 200 samples gathered and 512
        // frames asked for, the steps are 56, 256 and 200.
        const int n = std::min(frames - done, partition_ - filled_);
        // New samples go into the second half of each input's buffer, behind the previous
        // partition. All inputs are copied before any output is written.
        for (std::size_t a = 0; a < active_.size(); ++a)
            std::memcpy(gathered_.get() + a * size + partition_ + filled_, inputs[active_[a]] + done, n * sizeof(float));
        for (int o = 0; o < outputs_; ++o)
            std::memcpy(outputs[o] + done, ready_.get() + static_cast<std::size_t>(o) * partition_ + filled_, n * sizeof(float));
        filled_ += n;
        done += n;
        if (filled_ == partition_) {
            convolvePartition();
            filled_ = 0;
        }
    }
}

void PartitionedConvolver::convolvePartition()
{
    const std::size_t size = 2 * static_cast<std::size_t>(partition_);
    const std::size_t spectrumFloats = spectrumStride();
    newest_ = (newest_ + 1) % partitions_;

    // Each input's last two partitions, transformed into the delay line; the current partition
    // then moves into the first half for the next round.
    for (std::size_t a = 0; a < active_.size(); ++a) {
        float* both = gathered_.get() + a * size;
        float* slot = delayLine_.get() + (a * partitions_ + newest_) * spectrumFloats;
        // Transformed from time_ because an input's place in gathered_ need not have the alignment
        // of the plan, as with very small partitions.
        std::memcpy(time_.get(), both, size * sizeof(float));
        fftwf_execute_dft_r2c(plan_->forward, time_.get(), reinterpret_cast<fftwf_complex*>(slot));
        std::memcpy(both, both + partition_, partition_ * sizeof(float));
    }

    for (int o = 0; o < outputs_; ++o) {
        // Cleared for each output, as the sum accumulates and the inverse transform overwrites its
        // input.
        std::fill(spectrum_.get(), spectrum_.get() + 2 * bins_, 0.0f);
        for (std::size_t a = 0; a < active_.size(); ++a) {
            const int index = feeds_[o][a];
            if (index < 0)
                continue;
            for (int p = 0; p < partitions_; ++p) {
                // Partition p of the filter meets the input spectrum of p partitions ago.
                const int age = (newest_ - p + partitions_) % partitions_;
                const float* x = delayLine_.get() + (a * partitions_ + age) * spectrumFloats;
                const float* h = filterSpectra_.get() + (static_cast<std::size_t>(index) * partitions_ + p) * spectrumFloats;
                multiplyAdd(spectrum_.get(), x, h, bins_);
            }
        }
        fftwf_execute_dft_c2r(plan_->inverse, reinterpret_cast<fftwf_complex*>(spectrum_.get()), time_.get());
        // Overlap-save: the second half is the linear convolution of the current partition.
        std::memcpy(ready_.get() + static_cast<std::size_t>(o) * partition_, time_.get() + partition_, partition_ * sizeof(float));
    }
}

}  // namespace VelmoraRender
