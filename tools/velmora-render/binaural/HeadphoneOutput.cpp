#include "HeadphoneOutput.h"

#include "HeadphoneFilters.h"
#include "HrtfSet.h"
#include "RenderError.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>

namespace VelmoraRender {

namespace {

// The filters of a set and a design, kept for the life of the process, so that the jobs of a
// batch read their set and design its filters once (reading the default set alone takes 80 ms).
// A file is known by its path, size and modification time: a set changed on disk is read again.
// `seconds` gets the time the design took (0 when it was kept).
const HeadphoneFilters& filtersFrom(const std::string& hrtfFile, const HeadphoneDesign& design, double& seconds)
{
    using Key = std::tuple<std::string, std::uintmax_t, std::filesystem::file_time_type, HeadphoneDesign>;
    static std::mutex lock;
    static std::map<Key, std::unique_ptr<const HeadphoneFilters>> folded;

    // A file that cannot be looked at is read (and refused) by HrtfSet, and so never kept.
    std::error_code sizeError, timeError, pathError;
    const std::uintmax_t size = std::filesystem::file_size(hrtfFile, sizeError);
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(hrtfFile, timeError);
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(hrtfFile, pathError);
    const Key key{pathError ? hrtfFile : canonical.string(), sizeError ? 0 : size,
                  timeError ? std::filesystem::file_time_type{} : time, design};
    std::lock_guard<std::mutex> guard(lock);
    auto& entry = folded[key];
    seconds = 0.0;
    if (!entry) {
        const auto start = std::chrono::steady_clock::now();
        try {
            const HrtfSet set(hrtfFile);
            entry = std::make_unique<const HeadphoneFilters>(designHeadphoneFilters(set, design));
        } catch (...) {
            folded.erase(key);  // a bad set stays unkept
            throw;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return *entry;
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

HeadphoneOutput::HeadphoneOutput(const std::string& target, const std::string& hrtfFile, const HeadphoneDesign& design,
                                 int maxFrames, std::int64_t frames)
    : sampleRate_(static_cast<int>(design.sampleRate)),
      renderer_(filtersFrom(hrtfFile, design, designSeconds_), maxFrames),
      file_(target, ExitCode::outputUnwritable),
      writer_(file_, headphoneLayout(), sampleRate_, SF_FORMAT_FLOAT, frames),
      meter_(2, sampleRate_, true, maxFrames),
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
    if (measure_) {
        measure_(left_.data(), right_.data(), frames);
    } else {
        const float* ears[2] = {left_.data(), right_.data()};
        meter_.add(ears, frames);
    }
    writer_.write(interleaved_.data(), frames);
    written_ += frames;
}

}  // namespace VelmoraRender
