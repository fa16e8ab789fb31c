/*
 * Turns a decoder's time-domain ear filters into partition spectra, ready to be multiplied in the
 * frequency domain. The constructor does all the work: it pads the filters to a common lag, counts
 * the partitions the longest one needs, then sends each partition through one reused transform and
 * stores the scaled result. Both checks throw before the spectra are allocated, so a caller gets a
 * complete bank or none.
 */
#include "FilterBank.h"

#include "FftwPlanning.h"

#include <fftw3.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

namespace VelmoraMonitor {

namespace {

// One forward transform of 2 x kPartition samples, planned and destroyed under the lock.
class PartitionTransform {
public:
    PartitionTransform()
        : time(static_cast<float*>(fftwf_malloc(sizeof(float) * 2 * kPartition))),
          spectrum(static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * kBins)))
    {
        // FFTW's planner is not thread-safe, while fftwf_execute is: planning and plan destruction
        // take the lock, the transforms themselves do not.
        std::lock_guard<std::mutex> lock(VelmoraRender::fftwPlannerLock());
        plan = fftwf_plan_dft_r2c_1d(2 * kPartition, time, spectrum, FFTW_ESTIMATE);
    }
    ~PartitionTransform()
    {
        {
            std::lock_guard<std::mutex> lock(VelmoraRender::fftwPlannerLock());
            fftwf_destroy_plan(plan);
        }
        fftwf_free(spectrum);
        fftwf_free(time);
    }
    PartitionTransform(const PartitionTransform&) = delete;
    PartitionTransform& operator=(const PartitionTransform&) = delete;

    float* time;
    fftwf_complex* spectrum;
    fftwf_plan plan = nullptr;
};

}  // namespace

FilterBank::FilterBank(const DecodingFilters& filters) : order_(filters.order)
{
    if (filters.delay > kFilterDelay)
        throw UnusableSet("the decoder's filters lag " + std::to_string(filters.delay) + " samples, more than " +
                          std::to_string(kFilterDelay));
    const int padding = kFilterDelay - filters.delay;
    int length = 0;
    for (int slot = 0; slot < channels(); ++slot)
        for (int ear = 0; ear < 2; ++ear)
            length = std::max(length, static_cast<int>(filters.filters[kSectoralAcn[slot]][ear].size()));
    length += padding;
    if (length > kMaxFilterLength)
        throw UnusableSet("its filters are " + std::to_string(length) + " samples long at " +
                          std::to_string(static_cast<int>(filters.sampleRate)) + " Hz, more than " +
                          std::to_string(kMaxFilterLength));
    // Rounded up to keep a partly filled last partition: 500 taps with a lag of 100 get 219
    // samples of padding, 719 in all, and (719 + 63) / 64 gives 12. Must be set before offset() is
    // used, which multiplies by it.
    partitions_ = std::max(1, (length + kPartition - 1) / kPartition);
    const size_t size = static_cast<size_t>(channels()) * 2 * static_cast<size_t>(partitions_) * kBinStride;
    re_.assign(size, 0.0f);
    im_.assign(size, 0.0f);

    PartitionTransform transform;
    const float scale = 1.0f / (2 * kPartition);
    for (int slot = 0; slot < channels(); ++slot) {
        for (int ear = 0; ear < 2; ++ear) {
            const std::vector<float>& filter = filters.filters[kSectoralAcn[slot]][ear];
            for (int p = 0; p < partitions_; ++p) {
                // Cleared each time, since the loop below writes only where the filter has a tap.
                // The upper half stays zero, so that a partition's convolution with 64 samples
                // does not wrap round.
                std::fill(transform.time, transform.time + 2 * kPartition, 0.0f);
                for (int i = 0; i < kPartition; ++i) {
                    // With 219 samples of padding the first tap lands at p = 3, i = 27, as 3 x 64
                    // + 27 - 219 = 0.
                    const int at = p * kPartition + i - padding;  // index into the unpadded filter
                    if (at >= 0 && at < static_cast<int>(filter.size()))
                        transform.time[i] = filter[static_cast<size_t>(at)];
                }
                fftwf_execute(transform.plan);
                const size_t base = offset(slot, ear, p);
                for (int b = 0; b < kBins; ++b) {
                    re_[base + static_cast<size_t>(b)] = transform.spectrum[b][0] * scale;
                    im_[base + static_cast<size_t>(b)] = transform.spectrum[b][1] * scale;
                }
            }
        }
    }
}

}  // namespace VelmoraMonitor
