// BinauralConvolver: the monitor's headphone rendering on the audio thread. The sectoral channels
// of the mix (kSectoralAcn) are convolved with a FilterBank's filters and summed into the two
// ears: uniformly partitioned FFT convolution (overlap-save, partitions of kPartition samples).
// Each partition of input is transformed once per channel into a delay line of spectra that
// belongs to the convolver, not to a bank, so that a new bank (another HRTF set, the equaliser
// switched, another order) plays at once with the whole history of the input: the outputs of the
// old and the new bank are cross-faded over kFadePartitions partitions, with no gap and no click.
// The output lags the input by exactly kPartition samples (the partition being gathered); any
// number of frames per call.
//
// All memory is allocated and the transforms planned (under the renderer's FFTW lock) in the
// constructor; nothing after it allocates, locks or waits. One thread at a time (the audio
// thread while processing, the main thread while it is stopped). The banks are the caller's: it
// keeps a bank alive while references() says the convolver uses it.
#pragma once

#include "FilterBank.h"

namespace VelmoraMonitor {

class BinauralConvolver {
public:
    static constexpr int kLatency = kPartition;
    static constexpr int kFadePartitions = 16;

    BinauralConvolver();
    ~BinauralConvolver();
    BinauralConvolver(const BinauralConvolver&) = delete;
    BinauralConvolver& operator=(const BinauralConvolver&) = delete;

    // Forgets the input heard so far and plays `bank` (may be null: silence) from now on, without
    // a fade.
    void reset(const FilterBank* bank);
    // Plays `bank` from now on: at once when nothing plays, else cross-faded from the bank
    // playing, as soon as any fade under way has ended.
    void request(const FilterBank* bank) { requested_ = bank; }
    // True when `bank` plays alone (no fade under way, none pending).
    bool settledOn(const FilterBank* bank) const
    {
        return active_ == bank && !fading_ && requested_ == bank;
    }
    bool references(const FilterBank* bank) const { return bank && (active_ == bank || fading_ == bank); }

    // sectoral[slot]: `frames` samples of kSectoralAcn[slot] (null: silence). Writes `frames`
    // samples to each ear.
    void process(const float* const* sectoral, float* left, float* right, int frames);

private:
    void convolvePartition();
    void renderBank(const FilterBank& bank, float* out[2]);
    float* lineRe(int slot, int index) const;
    float* lineIm(int slot, int index) const;

    struct Transforms;
    Transforms* transforms_ = nullptr;
    const FilterBank* active_ = nullptr;
    const FilterBank* fading_ = nullptr;  // the bank faded out, while a fade is under way
    const FilterBank* requested_ = nullptr;
    int fadeDone_ = 0;  // partitions of the fade rendered
    int filled_ = 0;    // samples of the partition gathered
    int newest_ = 0;    // delay line slot of the newest spectrum
    // Blocks of floats, owned (fftwf_malloc), freed in the destructor.
    float* gathered_ = nullptr;  // kSectoralChannels x 2 x kPartition: previous and current partition
    float* line_ = nullptr;      // kSectoralChannels x kMaxPartitions x (re, im) x kBinStride
    float* ready_ = nullptr;     // 2 x kPartition: the output of the last partition
    float* faded_ = nullptr;     // 2 x kPartition: the fading bank's output of a partition
    float* accumulator_ = nullptr;  // 2 x kBinStride: the sum of products, real and imaginary parts
};

}  // namespace VelmoraMonitor
