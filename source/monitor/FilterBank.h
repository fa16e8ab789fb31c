// FilterBank: one headphone decoder (an order, with or without the equaliser) in the form the
// BinauralConvolver multiplies with: the two filters of each of the order's sectoral channels,
// cut into partitions of kPartition samples, each partition's spectrum (of a transform of
// 2 x kPartition samples, scaled by the inverse transform's 1 / (2 x kPartition)) kept as
// separate real and imaginary parts. Built off the audio thread (it allocates and plans under
// the renderer's FFTW lock); read-only afterwards, so any number of threads may read it.
#pragma once

#include "DecodingFilters.h"

#include <vector>

namespace VelmoraMonitor {

constexpr int kPartition = 64;
constexpr int kBins = kPartition + 1;
// Floats from one partition's real (or imaginary) part to the next: kBins rounded up to 8.
constexpr int kBinStride = (kBins + 7) / 8 * 8;
// The channels a horizontal mix carries, in the convolver's slots: W, then the sine and cosine
// channel of each order (ACN n^2 and n^2 + 2n).
constexpr int kSectoralChannels = 2 * kMaxOrder + 1;
constexpr int kSectoralAcn[kSectoralChannels] = {0, 1, 3, 4, 8, 9, 15};
// The longest filter a bank holds, and so the convolver's delay line.
constexpr int kMaxFilterLength = 8192;
constexpr int kMaxPartitions = kMaxFilterLength / kPartition;
// The lag of every bank's filters behind the rendering they stand for: the fitted decoder starts
// its filters 1 ms before the set's earliest arrival, and the equaliser (a linear-phase filter of
// 255 taps) lags 127 samples, so at rates up to 192 kHz no set lags more than 192 + 127. Shorter
// lags are padded to it, so that the latency is the same for every set, setting and rate.
constexpr int kFilterDelay = 192 + 127;

class FilterBank {
public:
    FilterBank() = default;
    // Throws UnusableSet when the filters are longer than kMaxFilterLength or lag more than
    // kFilterDelay.
    explicit FilterBank(const DecodingFilters& filters);

    int order() const { return order_; }
    int channels() const { return 2 * order_ + 1; }  // the first slots of kSectoralAcn
    int partitions() const { return partitions_; }
    const float* real(int slot, int ear, int partition) const { return &re_[offset(slot, ear, partition)]; }
    const float* imaginary(int slot, int ear, int partition) const { return &im_[offset(slot, ear, partition)]; }

private:
    size_t offset(int slot, int ear, int partition) const
    {
        return ((static_cast<size_t>(slot) * 2 + static_cast<size_t>(ear)) * static_cast<size_t>(partitions_) +
                static_cast<size_t>(partition)) *
               kBinStride;
    }

    int order_ = 0;
    int partitions_ = 0;
    std::vector<float> re_;
    std::vector<float> im_;
};

}  // namespace VelmoraMonitor
