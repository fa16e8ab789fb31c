/*
 * Collects input into partitions and, whenever one is full, computes the next partition of output
 * from products of spectra. process moves samples in and finished samples out; convolvePartition
 * advances the ring of spectra, decides which bank plays and calls renderBank, a second time while
 * a fade runs. Both renderings read the same ring but share the FFT arrays and the accumulator, so
 * they must run one after the other.
 */
#include "BinauralConvolver.h"

#include "FftwPlanning.h"

#include <fftw3.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace VelmoraMonitor {

// Both plans are bound to these two arrays, so data has to be copied into and out of them around
// each fftwf_execute.
struct BinauralConvolver::Transforms {
    float* time = nullptr;              // 2 x kPartition
    fftwf_complex* spectrum = nullptr;  // kBins
    fftwf_plan forward = nullptr;
    fftwf_plan inverse = nullptr;
};

namespace {

constexpr size_t kLineStride = 2 * kBinStride;  // one spectrum: real part, then imaginary part

float* allocateFloats(size_t count)
{
    // fftwf_malloc gives the alignment FFTW's SIMD code wants; such a block must go back through
    // fftwf_free, not free or delete.
    auto* block = static_cast<float*>(fftwf_malloc(sizeof(float) * count));
    std::fill(block, block + count, 0.0f);
    return block;
}

}  // namespace

BinauralConvolver::BinauralConvolver() : transforms_(new Transforms)
{
    transforms_->time = allocateFloats(2 * kPartition);
    transforms_->spectrum = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * kBins));
    {
        // FFTW's planner, which includes destroying plans, is not thread-safe; only executing a
        // plan is. Hence the lock here and in the destructor.
        std::lock_guard<std::mutex> lock(VelmoraRender::fftwPlannerLock());
        transforms_->forward = fftwf_plan_dft_r2c_1d(2 * kPartition, transforms_->time, transforms_->spectrum,
                                                     FFTW_ESTIMATE);
        transforms_->inverse = fftwf_plan_dft_c2r_1d(2 * kPartition, transforms_->spectrum, transforms_->time,
                                                     FFTW_ESTIMATE);
    }
    gathered_ = allocateFloats(static_cast<size_t>(kSectoralChannels) * 2 * kPartition);
    line_ = allocateFloats(static_cast<size_t>(kSectoralChannels) * kMaxPartitions * kLineStride);
    ready_ = allocateFloats(2 * kPartition);
    faded_ = allocateFloats(2 * kPartition);
    accumulator_ = allocateFloats(2 * kBinStride);
}

BinauralConvolver::~BinauralConvolver()
{
    {
        std::lock_guard<std::mutex> lock(VelmoraRender::fftwPlannerLock());
        fftwf_destroy_plan(transforms_->forward);
        fftwf_destroy_plan(transforms_->inverse);
    }
    fftwf_free(transforms_->spectrum);
    fftwf_free(transforms_->time);
    delete transforms_;
    for (float* block : {gathered_, line_, ready_, faded_, accumulator_})
        fftwf_free(block);
}

float* BinauralConvolver::lineRe(int slot, int index) const
{
    return line_ + (static_cast<size_t>(slot) * kMaxPartitions + static_cast<size_t>(index)) * kLineStride;
}

float* BinauralConvolver::lineIm(int slot, int index) const { return lineRe(slot, index) + kBinStride; }

void BinauralConvolver::reset(const FilterBank* bank)
{
    std::fill(gathered_, gathered_ + static_cast<size_t>(kSectoralChannels) * 2 * kPartition, 0.0f);
    std::fill(line_, line_ + static_cast<size_t>(kSectoralChannels) * kMaxPartitions * kLineStride, 0.0f);
    std::fill(ready_, ready_ + 2 * kPartition, 0.0f);
    // With active and requested equal and no fade, the next partition starts no cross-fade. faded_
    // needs no clearing, as it is rewritten before each use.
    active_ = requested_ = bank;
    fading_ = nullptr;
    fadeDone_ = 0;
    filled_ = 0;
    newest_ = 0;
}

void BinauralConvolver::process(const float* const* sectoral, float* left, float* right, int frames)
{
    int done = 0;
    while (done < frames) {
        // A pass stops at the partition's end: with 10 samples still to gather, a call of 30
        // frames takes 10, convolves, then takes the other 20.
        const int n = std::min(frames - done, kPartition - filled_);
        for (int slot = 0; slot < kSectoralChannels; ++slot) {
            float* to = gathered_ + static_cast<size_t>(slot) * 2 * kPartition + kPartition + filled_;
            if (sectoral[slot])
                std::memcpy(to, sectoral[slot] + done, sizeof(float) * static_cast<size_t>(n));
            else
                std::memset(to, 0, sizeof(float) * static_cast<size_t>(n));
        }
        // ready_ still holds the result of the previous partition here, which is where the latency
        // of one partition comes from. Copying after convolvePartition would hand out the wrong
        // block.
        std::memcpy(left + done, ready_ + filled_, sizeof(float) * static_cast<size_t>(n));
        std::memcpy(right + done, ready_ + kPartition + filled_, sizeof(float) * static_cast<size_t>(n));
        filled_ += n;
        done += n;
        if (filled_ == kPartition) {
            convolvePartition();
            filled_ = 0;
        }
    }
}

void BinauralConvolver::convolvePartition()
{
    // The newest spectrum of every channel into the delay line; the current partition becomes
    // the previous one.
    newest_ = newest_ + 1 == kMaxPartitions ? 0 : newest_ + 1;
    for (int slot = 0; slot < kSectoralChannels; ++slot) {
        float* gathered = gathered_ + static_cast<size_t>(slot) * 2 * kPartition;
        std::memcpy(transforms_->time, gathered, sizeof(float) * 2 * kPartition);
        fftwf_execute(transforms_->forward);
        float* re = lineRe(slot, newest_);
        float* im = lineIm(slot, newest_);
        for (int b = 0; b < kBins; ++b) {
            re[b] = transforms_->spectrum[b][0];
            im[b] = transforms_->spectrum[b][1];
        }
        std::memcpy(gathered, gathered + kPartition, sizeof(float) * kPartition);
    }

    // A requested bank starts playing, faded in when another plays and no fade is under way.
    if (requested_ != active_ && !fading_) {
        // Only a change between two banks fades; to or from null it switches at once. A request
        // made during a fade waits in requested_, where a later one replaces it.
        if (active_ && requested_) {
            fading_ = active_;
            fadeDone_ = 0;
        }
        active_ = requested_;
    }

    float* out[2] = {ready_, ready_ + kPartition};
    if (active_)
        renderBank(*active_, out);
    else
        std::fill(ready_, ready_ + 2 * kPartition, 0.0f);
    // A fade implies a non-null active_, since it starts only between two banks and active_ stays
    // put until it ends.
    if (fading_) {
        float* old[2] = {faded_, faded_ + kPartition};
        renderBank(*fading_, old);
        const float step = 1.0f / (kFadePartitions * kPartition);
        for (int ear = 0; ear < 2; ++ear) {
            for (int i = 0; i < kPartition; ++i) {
                // The gain climbs per sample across the whole fade: the first sample gets 1 / (16
                // * kPartition), and the last, with fadeDone_ 15 and i = kPartition - 1, gets 1,
                // so dropping the old bank leaves no step.
                const float g = static_cast<float>(fadeDone_ * kPartition + i + 1) * step;
                out[ear][i] = g * out[ear][i] + (1.0f - g) * old[ear][i];
            }
        }
        if (++fadeDone_ == kFadePartitions)
            fading_ = nullptr;
    }
}

void BinauralConvolver::renderBank(const FilterBank& bank, float* out[2])
{
    float* accRe = accumulator_;
    float* accIm = accumulator_ + kBinStride;
    // The ring holds kMaxPartitions spectra, so any filter partitions beyond that are left out.
    const int partitions = std::min(bank.partitions(), kMaxPartitions);
    for (int ear = 0; ear < 2; ++ear) {
        std::fill(accRe, accRe + kBinStride, 0.0f);
        std::fill(accIm, accIm + kBinStride, 0.0f);
        for (int slot = 0; slot < bank.channels(); ++slot) {
            // Filter partition p meets the input spectrum from p partitions ago, walking backwards
            // round the ring: from newest_ = 1 the slots are 1, 0, kMaxPartitions - 1.
            int index = newest_;
            for (int p = 0; p < partitions; ++p) {
                const float* xRe = lineRe(slot, index);
                const float* xIm = lineIm(slot, index);
                const float* hRe = bank.real(slot, ear, p);
                const float* hIm = bank.imaginary(slot, ear, p);
                for (int b = 0; b < kBinStride; ++b) {
                    accRe[b] += xRe[b] * hRe[b] - xIm[b] * hIm[b];
                    accIm[b] += xRe[b] * hIm[b] + xIm[b] * hRe[b];
                }
                index = index == 0 ? kMaxPartitions - 1 : index - 1;
            }
        }
        // The spectrum is refilled for each ear because FFTW's complex-to-real transform
        // overwrites its input. That transform is also unnormalised and nothing is scaled here, so
        // the output level depends on the scale of the bank's spectra.
        for (int b = 0; b < kBins; ++b) {
            transforms_->spectrum[b][0] = accRe[b];
            transforms_->spectrum[b][1] = accIm[b];
        }
        fftwf_execute(transforms_->inverse);
        // The first half of the result is spoiled by circular wrap-around; the second half equals
        // the linear convolution as long as a filter partition has at most kPartition + 1 taps.
        std::memcpy(out[ear], transforms_->time + kPartition, sizeof(float) * kPartition);
    }
}

}  // namespace VelmoraMonitor
