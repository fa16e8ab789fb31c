#include "TruePeakMeter.h"

#include "WidestVectors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VelmoraRender {

namespace {

constexpr int kStretch = 256;  // frames interpolated at a time
constexpr double kPi = 3.14159265358979323846;
constexpr double kKaiserBeta = 6.0;

double besselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 64; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        if (term < sum * 1e-17)
            break;
    }
    return sum;
}

// The largest of `peak` and the interpolated points of phases 1 .. factor - 1 of the m outputs
// whose newest samples are line[taps - 1 ..]: tap k of phase p (coefficients[p * taps + k])
// reads k samples before. `sum` holds m floats.
VELMORA_WIDEST_VECTORS float interpolatedPeak(const float* line, int m, const float* coefficients, int taps, int factor,
                                              float* sum, float peak)
{
    for (int p = 1; p < factor; ++p) {
        const float* h = coefficients + static_cast<std::size_t>(p) * taps;
        std::fill(sum, sum + m, 0.0f);
        for (int k = 0; k < taps; ++k) {
            const float weight = h[k];
            const float* x = line + (taps - 1 - k);
            for (int i = 0; i < m; ++i)
                sum[i] += weight * x[i];
        }
        for (int i = 0; i < m; ++i)
            peak = std::max(peak, std::fabs(sum[i]));
    }
    return peak;
}

}  // namespace

TruePeakMeter::TruePeakMeter(int channels, int sampleRate, int maxFrames)
    : channels_(channels), factor_(sampleRate < 96000 ? 4 : sampleRate < 192000 ? 2 : 1),
      maxFrames_(std::max(1, maxFrames)), coefficients_(static_cast<std::size_t>(factor_) * kTaps),
      history_(static_cast<std::size_t>(channels) * (kTaps - 1 + maxFrames_), 0.0f),
      sum_(static_cast<std::size_t>(kStretch))
{
    // Phase p interpolates the point p / factor of a sample after the one kTaps / 2 samples back;
    // tap k weighs the sample k samples back, which lies k - kTaps / 2 + p / factor before it.
    // The window ends where the taps end, so no tap is cut off while it still weighs.
    const double halfWidth = kTaps / 2;
    for (int p = 0; p < factor_; ++p)
        for (int k = 0; k < kTaps; ++k) {
            const double t = (k - kTaps / 2) + static_cast<double>(p) / factor_;
            const double u = t / halfWidth;
            const double window = besselI0(kKaiserBeta * std::sqrt(std::max(0.0, 1.0 - std::min(1.0, u * u)))) / besselI0(kKaiserBeta);
            const double sinc = t == 0.0 ? 1.0 : std::sin(kPi * t) / (kPi * t);
            coefficients_[static_cast<std::size_t>(p) * kTaps + k] = static_cast<float>(sinc * window);
        }
}

void TruePeakMeter::add(const float* const* channels, int frames)
{
    const std::size_t stride = kTaps - 1 + static_cast<std::size_t>(maxFrames_);
    for (int done = 0; done < frames; done += maxFrames_) {
        const int n = std::min(maxFrames_, frames - done);
        for (int c = 0; c < channels_; ++c) {
            float* line = history_.data() + static_cast<std::size_t>(c) * stride;  // kTaps - 1 old, then n new
            std::memcpy(line + kTaps - 1, channels[c] + done, static_cast<std::size_t>(n) * sizeof(float));
            float peak = peak_;
            // Phase 0 is the samples themselves, which the last loop below takes. The other phases
            // go a stretch at a time, small enough to stay in the first-level cache.
            for (int from = 0; from < n; from += kStretch)
                peak = interpolatedPeak(line + from, std::min(kStretch, n - from), coefficients_.data(), kTaps, factor_,
                                        sum_.data(), peak);
            // The newest samples themselves, also those whose interpolation still waits for more.
            for (int i = 0; i < n; ++i)
                peak = std::max(peak, std::fabs(channels[c][done + i]));
            peak_ = peak;
            std::memmove(line, line + n, (kTaps - 1) * sizeof(float));
        }
    }
}

}  // namespace VelmoraRender
