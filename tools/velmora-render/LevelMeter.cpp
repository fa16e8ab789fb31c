#include "LevelMeter.h"

#include "CircularHarmonics.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace VelmoraRender {

namespace {

// Eight independent lanes, each summing every eighth square: one running sum could not be split
// across vector registers without reordering its additions. The squares are taken in double:
// the channels that vanish on the horizon carry values near 1e-28, whose float squares
// underflow, and underflow costs the processor a slow assist on every sample. The lanes are
// written out in SSE2 (every x86-64 processor has it), two doubles to a register, since the
// compiler keeps the float-to-double conversions scalar; each lane does exactly the arithmetic
// of a plain loop, so the sums are the same to the bit.
constexpr int kLanes = 8;

void measure(const float* x, int frames, float& peak, double& sumOfSquares)
{
    __m128d sums01 = _mm_setzero_pd(), sums23 = _mm_setzero_pd(), sums45 = _mm_setzero_pd(),
            sums67 = _mm_setzero_pd();
    __m128 peaks0123 = _mm_setzero_ps(), peaks4567 = _mm_setzero_ps();
    const __m128 magnitudeMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    int i = 0;
    for (; i + kLanes <= frames; i += kLanes) {
        const __m128 low = _mm_loadu_ps(x + i);
        const __m128 high = _mm_loadu_ps(x + i + 4);
        const __m128d v01 = _mm_cvtps_pd(low);
        const __m128d v23 = _mm_cvtps_pd(_mm_movehl_ps(low, low));
        const __m128d v45 = _mm_cvtps_pd(high);
        const __m128d v67 = _mm_cvtps_pd(_mm_movehl_ps(high, high));
        sums01 = _mm_add_pd(sums01, _mm_mul_pd(v01, v01));
        sums23 = _mm_add_pd(sums23, _mm_mul_pd(v23, v23));
        sums45 = _mm_add_pd(sums45, _mm_mul_pd(v45, v45));
        sums67 = _mm_add_pd(sums67, _mm_mul_pd(v67, v67));
        // max(magnitude, peak) keeps the peak when the magnitude is NaN, as `peak < magnitude` does.
        peaks0123 = _mm_max_ps(_mm_and_ps(low, magnitudeMask), peaks0123);
        peaks4567 = _mm_max_ps(_mm_and_ps(high, magnitudeMask), peaks4567);
    }
    double sums[kLanes];
    float peaks[kLanes];
    _mm_storeu_pd(sums, sums01);
    _mm_storeu_pd(sums + 2, sums23);
    _mm_storeu_pd(sums + 4, sums45);
    _mm_storeu_pd(sums + 6, sums67);
    _mm_storeu_ps(peaks, peaks0123);
    _mm_storeu_ps(peaks + 4, peaks4567);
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
