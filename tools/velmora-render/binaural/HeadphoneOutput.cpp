#include "HeadphoneOutput.h"

#include "HeadphoneFilters.h"
#include "HrtfSet.h"
#include "RenderError.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace VelmoraRender {

namespace {

HeadphoneFilters filtersFrom(const std::string& hrtfFile, int order, int sampleRate)
{
    const HrtfSet set(hrtfFile);
    return foldHeadphoneFilters(set, order, sampleRate);
}

// Two plain channels: the writer needs no more of a layout than that.
OutputLayout headphoneLayout()
{
    OutputLayout layout;
    layout.order = 0;
    layout.channels = 2;
    layout.names = {"left", "right"};
    layout.convention = "headphones";
    return layout;
}

}  // namespace

HeadphoneOutput::HeadphoneOutput(const std::string& target, const std::string& hrtfFile, int order, int sampleRate,
                                 int maxFrames, std::int64_t frames)
    : sampleRate_(sampleRate), renderer_(filtersFrom(hrtfFile, order, sampleRate), maxFrames),
      file_(target, ExitCode::outputUnwritable),
      writer_(file_, headphoneLayout(), sampleRate, SF_FORMAT_FLOAT, frames),
      meter_(2, sampleRate, true, maxFrames),
      left_(static_cast<std::size_t>(std::max(maxFrames, renderer_.latency()))), right_(left_.size()),
      interleaved_(2 * left_.size())
{
}

void HeadphoneOutput::add(const float* const* acn, int frames)
{
    write(renderer_.process(acn, frames, left_.data(), right_.data()), written_);
}

void HeadphoneOutput::finish()
{
    write(renderer_.finish(left_.data(), right_.data()), written_);
    writer_.finish();
}

void HeadphoneOutput::write(int frames, std::int64_t firstFrame)
{
    for (int i = 0; i < frames; ++i) {
        if (!std::isfinite(left_[i]) || !std::isfinite(right_[i])) {
            char when[32];
            std::snprintf(when, sizeof when, "%.3f", static_cast<double>(firstFrame + i) / sampleRate_);
            throw RenderError(ExitCode::outputNotFinite, "the headphone rendering would not be finite at " +
                                                             std::string(when) + " s; lower the gain");
        }
        interleaved_[2 * static_cast<std::size_t>(i)] = left_[i];
        interleaved_[2 * static_cast<std::size_t>(i) + 1] = right_[i];
    }
    const float* ears[2] = {left_.data(), right_.data()};
    meter_.add(ears, frames);
    writer_.write(interleaved_.data(), frames);
    written_ += frames;
}

}  // namespace VelmoraRender
