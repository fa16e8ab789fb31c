#include "LoudnessMeter.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

namespace VelmoraRender {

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
    if (!(peak > 0.0))
        return "silent";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dBTP", 20.0 * std::log10(peak));
    return text;
}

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
    const int mode = EBUR128_MODE_I | EBUR128_MODE_HISTOGRAM;
    state_ = std::make_unique<State>();
    state_->meter = ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(sampleRate), mode);
    if (state_->meter == nullptr)
        throw std::bad_alloc();
    ebur128_state* state = state_->meter;
    // One channel is a front channel, not dual mono: BS.1770's reference reading.
    ebur128_set_channel(state, 0, EBUR128_LEFT);
    if (channels > 1)
        ebur128_set_channel(state, 1, EBUR128_RIGHT);
    if (channels > 1)
        interleaved_.resize(static_cast<std::size_t>(maxFrames_) * channels);
}

LoudnessMeter::~LoudnessMeter() = default;

void LoudnessMeter::add(const float* const* channels, int frames)
{
    if (truePeak_)
        truePeak_->add(channels, frames);
    for (int done = 0; done < frames; done += maxFrames_) {
        const int n = std::min(maxFrames_, frames - done);
        if (channels_ == 1) {
            ebur128_add_frames_float(state_->meter, channels[0] + done, static_cast<std::size_t>(n));
            continue;
        }
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels_; ++c)
                interleaved_[static_cast<std::size_t>(i) * channels_ + c] = channels[c][done + i];
        ebur128_add_frames_float(state_->meter, interleaved_.data(), static_cast<std::size_t>(n));
    }
}

double LoudnessMeter::integrated() const
{
    double loudness = 0.0;
    if (ebur128_loudness_global(state_->meter, &loudness) != EBUR128_SUCCESS || !std::isfinite(loudness))
        return -std::numeric_limits<double>::infinity();
    return loudness;
}

double LoudnessMeter::truePeak() const { return truePeak_ ? truePeak_->peak() : 0.0; }

}  // namespace VelmoraRender
