// LevelMeter: peak and RMS of every written channel, and per Ambisonic order, over a whole
// render. It measures the ACN/SN3D mix (contiguous channels, which is several times faster than
// walking the interleaved file frames) and reports each file channel as its source channel
// scaled by the convention's gain. The RMS of an order is the square root of the summed mean
// squares of its channels: for a horizontal source in SN3D each order then carries the level of
// W, wherever the source is. Renderer thread only.
#pragma once

#include "OutputLayout.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace VelmoraRender {

struct Level {
    double peak = 0.0;  // largest absolute sample
    double rms = 0.0;
};

// The quietest level a float sample can carry, 2^-149 (the smallest positive float, about
// -897.1 dBFS): levels below it, silence included, are reported as this floor.
constexpr double kLevelFloor = std::numeric_limits<float>::denorm_min();

// 20 log10 of a level, never below that of kLevelFloor.
double toDecibels(double level);

class LevelMeter {
public:
    // The widest the processor offers (AVX where it has it), or the x86-64 baseline (SSE2); both
    // give the same bits.
    enum class Instructions { widest, baseline };

    explicit LevelMeter(const OutputLayout& layout, Instructions instructions = Instructions::widest);

    // The next `frames` frames of the mix's ACN channels (as many as the layout's order has).
    void add(const float* const* acn, int frames);

    std::int64_t frames() const { return frames_; }
    // False once a sample of the mix, or of a written channel (the mix scaled by the
    // convention's gain), was infinite or NaN.
    bool finite() const;
    // Levels of the written file's channel `index` (in the layout's channel order).
    Level channel(int index) const;
    Level order(int n) const;

private:
    using MeasureAll = void (*)(const float* const* acn, int channels, int frames, float* peaks,
                                double* sumsOfSquares);

    OutputLayout layout_;
    MeasureAll measureAll_;
    std::int64_t frames_ = 0;
    std::vector<float> peaks_;           // per ACN channel
    std::vector<double> sumsOfSquares_;  // per ACN channel
};

}  // namespace VelmoraRender
