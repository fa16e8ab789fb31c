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
// A full-scale float (3.4e38) squared is 770 dB; the K-weighting's shelf adds 4 dB and a second
// channel 3 dB: no block of finite samples is louder.
constexpr double kHighestLufs = 800.0;
constexpr double kBinLu = 0.01;
// 140 LU in steps of 0.01 makes 14000 bins.
constexpr int kBins = static_cast<int>((kHighestLufs - kLowestLufs) / kBinLu);

double lufsOf(double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); }
double meanSquareOf(double lufs) { return std::pow(10.0, (lufs + 0.691) / 10.0); }

}  // namespace

std::string loudnessText(double lufs)
{
    if (std::isnan(lufs))
        return "unavailable";
    if (!std::isfinite(lufs))
        return "silent";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f LUFS", lufs);
    return text;
}

std::string truePeakText(double peak)
{
    if (!(peak > 0.0))
        return "silent";
    if (std::isinf(peak))
        return "beyond what a float holds";  // crests between samples near 3.4e38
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
    // libebur128 refuses rates it cannot filter at (it answers nothing, which is also its answer
    // when memory runs out); below the shelf's rate its filter would run away.
    if (sampleRate > kLowestMeteredRate)
        state_->meter = ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(sampleRate), mode);
    available_ = state_->meter != nullptr;
    if (available_) {
        // One channel is a front channel, not dual mono: BS.1770's reference reading.
        ebur128_set_channel(state_->meter, 0, EBUR128_LEFT);
        if (channels > 1)
            ebur128_set_channel(state_->meter, 1, EBUR128_RIGHT);
        if (channels > 1)
            interleaved_.resize(static_cast<std::size_t>(maxFrames_) * channels);
    }
    // As libebur128 counts its blocks: the first after 400 ms, then one every 100 ms.
    hop_ = static_cast<int>(std::max<long long>(1, (static_cast<long long>(sampleRate) + 5) / 10));
    // libebur128's window of 100 ms holds sampleRate / 10 frames, rounded down.
    hopWindow_ = sampleRate / 10 == hop_;
    // Summed hop by hop, the first block is complete after its fourth hop.
    untilBlock_ = hopWindow_ ? hop_ : 4 * hop_;
    counts_.reset(static_cast<long long*>(std::calloc(kBins, sizeof(long long))));
    energies_.reset(static_cast<double*>(std::calloc(kBins, sizeof(double))));
    if (!counts_ || !energies_)
        throw std::bad_alloc();
}

void LoudnessMeter::feed(const float* interleaved, int frames)
{
    while (frames > 0) {
        const int n = std::min(frames, untilBlock_);
        ebur128_add_frames_float(state_->meter, interleaved, static_cast<std::size_t>(n));
        interleaved += static_cast<std::size_t>(n) * channels_;
        frames -= n;
        untilBlock_ -= n;
        if (untilBlock_ > 0)
            continue;
        untilBlock_ = hop_;
        double lufs = 0.0;
        if (!nextBlockLoudness(lufs))
            continue;
        if (std::isnan(lufs) || lufs == std::numeric_limits<double>::infinity()) {
            available_ = false;  // the filter ran away: nothing it measures from now on holds
            return;
        }
        if (!(lufs > kLowestLufs))
            continue;
        const int bin = static_cast<int>(std::min<double>(kBins - 1, (lufs - kLowestLufs) / kBinLu));
        ++counts_[bin];
        energies_[bin] += meanSquareOf(lufs);
        lowestBin_ = std::min(lowestBin_, bin);
        highestBin_ = std::max(highestBin_, bin);
    }
}

// The loudness of the 400 ms block that ends now. Where a 100 ms window of libebur128 is exactly
// one hop, the block's mean square is the mean of its four hops' (each summed once, where the
// momentary loudness sums all four again every hop); elsewhere it is the momentary loudness.
// False until the first block is complete.
bool LoudnessMeter::nextBlockLoudness(double& lufs)
{
    if (!hopWindow_)
        return ebur128_loudness_momentary(state_->meter, &lufs) == EBUR128_SUCCESS;
    double hop = 0.0;
    if (ebur128_loudness_window(state_->meter, 100, &hop) != EBUR128_SUCCESS)
        return false;
    if (std::isnan(hop) || hop == std::numeric_limits<double>::infinity()) {
        lufs = hop;
        return true;
    }
    hops_[hopsSeen_++ % hops_.size()] = hop > -std::numeric_limits<double>::infinity() ? meanSquareOf(hop) : 0.0;
    if (hopsSeen_ < static_cast<long long>(hops_.size()))
        return false;
    const double meanSquare = (hops_[0] + hops_[1] + hops_[2] + hops_[3]) / 4.0;
    lufs = meanSquare > 0.0 ? lufsOf(meanSquare) : -std::numeric_limits<double>::infinity();
    return true;
}

// Must stand after State's definition, since unique_ptr needs the complete type to delete it.
LoudnessMeter::~LoudnessMeter() = default;

void LoudnessMeter::add(const float* const* channels, int frames)
{
    if (truePeak_)
        truePeak_->add(channels, frames);
    if (!available_)
        return;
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
    if (!available_)
        return std::numeric_limits<double>::quiet_NaN();
    long long count = 0;
    double energy = 0.0;
    for (int b = lowestBin_; b <= highestBin_; ++b) {
        count += counts_[b];
        energy += energies_[b];
    }
    if (count == 0)
        return -std::numeric_limits<double>::infinity();
    // The relative gate: 10 LU below the loudness of the blocks above the absolute one; a bin
    // counts when its middle lies above it.
    const double gate = lufsOf(energy / count) - 10.0;
    count = 0;
    energy = 0.0;
    for (int b = lowestBin_; b <= highestBin_; ++b)
        if (kLowestLufs + (b + 0.5) * kBinLu > gate) {
            count += counts_[b];
            energy += energies_[b];
        }
    return count == 0 ? -std::numeric_limits<double>::infinity() : lufsOf(energy / count);
}

double LoudnessMeter::truePeak() const { return truePeak_ ? truePeak_->peak() : 0.0; }

}  // namespace VelmoraRender
