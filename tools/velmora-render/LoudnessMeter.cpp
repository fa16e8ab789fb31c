/*
 * Measures loudness block by block while audio arrives and gates the blocks only when asked. add
 * interleaves the channels in pieces of at most maxFrames_, feed passes them to libebur128 and
 * files each finished block in the histogram, and integrated reads that histogram without changing
 * it, so it can be called between adds. The optional true peak runs beside this on the same input.
 */
#include "LoudnessMeter.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

namespace VelmoraRender {

namespace {

constexpr double kLowestLufs = -70.0;   // the absolute gate
constexpr double kHighestLufs = 70.0;   // louder blocks share the top bin
constexpr double kBinLu = 0.01;
// 140 LU in steps of 0.01 makes 14000 bins.
constexpr int kBins = static_cast<int>((kHighestLufs - kLowestLufs) / kBinLu);

// The offset is the one BS.1770 defines: a weighted mean square of 1 reads -0.691 LUFS. feed
// inverts this formula, so the two must change together.
double lufsOf(double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); }

}  // namespace

std::string loudnessText(double lufs)
{
    if (!std::isfinite(lufs))
        return "silent";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f LUFS", lufs);
    return text;
}

std::string truePeakText(double peak)
{
    // Written as a negation so that NaN also lands here and never reaches the logarithm.
    if (!(peak > 0.0))
        return "silent";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dBTP", 20.0 * std::log10(peak));
    return text;
}

// Defined here so that the header does without ebur128.h. When the constructor throws, the members
// already built are still destroyed, so State, not the meter's destructor, releases the library's
// handle.
struct LoudnessMeter::State {
    ebur128_state* meter = nullptr;
    ~State()
    {
        if (meter != nullptr)
            ebur128_destroy(&meter);
    }
};

LoudnessMeter::LoudnessMeter(int channels, int sampleRate, bool truePeak, int maxFrames)
    : channels_(channels), maxFrames_(std::max(1, maxFrames))
{
    if (truePeak)
        truePeak_ = std::make_unique<TruePeakMeter>(channels, sampleRate, maxFrames_);
    const int mode = EBUR128_MODE_M;
    state_ = std::make_unique<State>();
    state_->meter = ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(sampleRate), mode);
    if (state_->meter == nullptr)
        throw std::bad_alloc();
    ebur128_state* state = state_->meter;
    // One channel is a front channel, not dual mono: BS.1770's reference reading.
    ebur128_set_channel(state, 0, EBUR128_LEFT);
    if (channels > 1)
        ebur128_set_channel(state, 1, EBUR128_RIGHT);
    // A single channel is fed straight from the caller's array and needs no buffer.
    if (channels > 1)
        interleaved_.resize(static_cast<std::size_t>(maxFrames_) * channels);
    // As libebur128 counts its blocks: the first after 400 ms, then one every 100 ms.
    hop_ = (sampleRate + 5) / 10;
    // At 48000 Hz hop_ is 4800, so the first block completes after 19200 frames.
    untilBlock_ = 4 * hop_;
    counts_.assign(kBins, 0);
    energies_.assign(kBins, 0.0);
}

void LoudnessMeter::feed(const float* interleaved, int frames)
{
    while (frames > 0) {
        // Never feeds past a block's end, because the momentary loudness covers the latest 400 ms
        // at the moment it is read. At 48000 Hz a first call with 20000 frames feeds 19200, reads
        // the block, then feeds 800 and leaves untilBlock_ at 4000.
        const int n = std::min(frames, untilBlock_);
        ebur128_add_frames_float(state_->meter, interleaved, static_cast<std::size_t>(n));
        interleaved += static_cast<std::size_t>(n) * channels_;
        frames -= n;
        untilBlock_ -= n;
        if (untilBlock_ > 0)
            continue;
        untilBlock_ = hop_;
        double lufs = 0.0;
        // The negated comparison drops silence (-infinity) and NaN along with blocks at or below
        // the absolute gate, so the bin index below cannot be negative.
        if (ebur128_loudness_momentary(state_->meter, &lufs) != EBUR128_SUCCESS || !(lufs > kLowestLufs))
            continue;
        // A block at -22.995 LUFS goes to bin 4700. Above the top bin only the index is capped;
        // the energy added is still the block's own.
        const int bin = std::min(kBins - 1, static_cast<int>((lufs - kLowestLufs) / kBinLu));
        ++counts_[bin];
        energies_[bin] += std::pow(10.0, (lufs + 0.691) / 10.0);
    }
}

// Must stand after State's definition, since unique_ptr needs the complete type to delete it.
LoudnessMeter::~LoudnessMeter() = default;

void LoudnessMeter::add(const float* const* channels, int frames)
{
    if (truePeak_)
        truePeak_->add(channels, frames);
    for (int done = 0; done < frames; done += maxFrames_) {
        const int n = std::min(maxFrames_, frames - done);
        if (channels_ == 1) {
            feed(channels[0] + done, n);
            continue;
        }
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels_; ++c)
                interleaved_[static_cast<std::size_t>(i) * channels_ + c] = channels[c][done + i];
        feed(interleaved_.data(), n);
    }
}

double LoudnessMeter::integrated() const
{
    long long count = 0;
    double energy = 0.0;
    for (int b = 0; b < kBins; ++b) {
        count += counts_[b];
        energy += energies_[b];
    }
    if (count == 0)
        return -std::numeric_limits<double>::infinity();
    // The relative gate: 10 LU below the loudness of the blocks above the absolute one; a bin
    // counts when its middle lies above it.
    const double gate = lufsOf(energy / count) - 10.0;
    // The second pass starts afresh and keeps only bins above the gate. With equal numbers of
    // blocks at -20 and -40 LUFS, the first mean is about -22.97 and the gate -32.97, so the quiet
    // half drops out and the result is about -20.
    count = 0;
    energy = 0.0;
    for (int b = 0; b < kBins; ++b)
        if (kLowestLufs + (b + 0.5) * kBinLu > gate) {
            count += counts_[b];
            energy += energies_[b];
        }
    return count == 0 ? -std::numeric_limits<double>::infinity() : lufsOf(energy / count);
}

double LoudnessMeter::truePeak() const { return truePeak_ ? truePeak_->peak() : 0.0; }

}  // namespace VelmoraRender
