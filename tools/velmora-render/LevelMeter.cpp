#include "LevelMeter.h"

#include "CircularHarmonics.h"

#include <algorithm>
#include <cmath>

namespace VelmoraRender {

namespace {

// Eight independent lanes: the compiler turns them into vector operations, which it may not do
// for one running sum (that would reorder the additions). The squares are taken in double: the
// channels that vanish on the horizon carry values near 1e-28, whose float squares underflow,
// and underflow costs the processor a slow assist on every sample.
constexpr int kLanes = 8;

void measure(const float* x, int frames, float& peak, double& sumOfSquares)
{
    double sums[kLanes] = {};
    float peaks[kLanes] = {};
    int i = 0;
    for (; i + kLanes <= frames; i += kLanes)
        for (int k = 0; k < kLanes; ++k) {
            const double v = x[i + k];
            sums[k] += v * v;
            const float magnitude = std::fabs(v);
            peaks[k] = peaks[k] < magnitude ? magnitude : peaks[k];
        }
    double sum = 0.0;
    for (int k = 0; k < kLanes; ++k) {
        sum += sums[k];
        peak = std::max(peak, peaks[k]);
    }
    for (; i < frames; ++i) {
        sum += static_cast<double>(x[i]) * x[i];
        peak = std::max(peak, std::fabs(x[i]));
    }
    sumOfSquares += sum;
}

}  // namespace

double toDecibels(double level) { return 20.0 * std::log10(std::max(level, kLevelFloor)); }

LevelMeter::LevelMeter(const OutputLayout& layout)
    : layout_(layout),
      peaks_(channelCountForOrder(layout.order), 0.0f),
      sumsOfSquares_(channelCountForOrder(layout.order), 0.0)
{
}

void LevelMeter::add(const float* const* acn, int frames)
{
    for (std::size_t c = 0; c < peaks_.size(); ++c)
        measure(acn[c], frames, peaks_[c], sumsOfSquares_[c]);
    frames_ += frames;
}

bool LevelMeter::finite() const
{
    for (int c = 0; c < layout_.channels; ++c) {
        const int acn = layout_.sourceChannel[c];
        // The product in float, as the file's samples are made.
        if (!std::isfinite(sumsOfSquares_[acn]) || std::isinf(peaks_[acn] * layout_.gain[c]))
            return false;
    }
    return true;
}

Level LevelMeter::channel(int index) const
{
    if (frames_ == 0)
        return {};
    const int acn = layout_.sourceChannel[index];
    const double gain = layout_.gain[index];
    return {peaks_[acn] * gain, std::sqrt(sumsOfSquares_[acn] / static_cast<double>(frames_)) * gain};
}

Level LevelMeter::order(int n) const
{
    Level level;
    double meanSquares = 0.0;
    for (int c = 0; c < layout_.channels; ++c) {
        if (layout_.channelOrder[c] != n)
            continue;
        const Level of = channel(c);
        level.peak = std::max(level.peak, of.peak);
        meanSquares += of.rms * of.rms;
    }
    level.rms = std::sqrt(meanSquares);
    return level;
}

}  // namespace VelmoraRender
