#include "LevelMeter.h"

#include "CircularHarmonics.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>

namespace VelmoraRender {

namespace {

// Eight independent lanes, each summing every eighth square: one running sum could not be split
// across vector registers without reordering its additions. The squares are taken in double:
// the channels that vanish on the horizon carry values near 1e-28, whose float squares
// underflow, and underflow costs the processor a slow assist on every sample. Each lane does
// exactly the arithmetic of a plain loop (the lanes' sums are added in lane order, then the
// samples after the last whole group of eight), so the sums are the same to the bit whichever
// instruction set runs them: SSE2, which every x86-64 processor has, holds two lanes to a
// register; AVX holds four and measures two channels side by side, so that the additions of one
// channel run while those of the other wait for their result. The compiler's own code for the
// plain loop stays scalar.
constexpr int kLanes = 8;

// Adds the lanes' sums and peaks and the remaining samples from `i` on to the totals.
void finishChannel(const double* sums, const float* peaks, const float* x, int i, int frames, float& peak,
                   double& sumOfSquares)
{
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

void measurePortable(const float* x, int frames, float& peak, double& sumOfSquares)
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
    finishChannel(sums, peaks, x, i, frames, peak, sumOfSquares);
}

void measureAllPortable(const float* const* acn, int channels, int frames, float* peaks, double* sumsOfSquares)
{
    for (int c = 0; c < channels; ++c)
        measurePortable(acn[c], frames, peaks[c], sumsOfSquares[c]);
}

__attribute__((target("avx"))) void measurePairAVX(const float* x, const float* y, int frames, float* peak,
                                                   double* sumOfSquares)
{
    __m256d xSums0123 = _mm256_setzero_pd(), xSums4567 = _mm256_setzero_pd();
    __m256d ySums0123 = _mm256_setzero_pd(), ySums4567 = _mm256_setzero_pd();
    __m256 xPeaks = _mm256_setzero_ps(), yPeaks = _mm256_setzero_ps();
    const __m256 magnitudeMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    int i = 0;
    for (; i + kLanes <= frames; i += kLanes) {
        const __m256d x0123 = _mm256_cvtps_pd(_mm_loadu_ps(x + i));
        const __m256d x4567 = _mm256_cvtps_pd(_mm_loadu_ps(x + i + 4));
        const __m256d y0123 = _mm256_cvtps_pd(_mm_loadu_ps(y + i));
        const __m256d y4567 = _mm256_cvtps_pd(_mm_loadu_ps(y + i + 4));
        xSums0123 = _mm256_add_pd(xSums0123, _mm256_mul_pd(x0123, x0123));
        xSums4567 = _mm256_add_pd(xSums4567, _mm256_mul_pd(x4567, x4567));
        ySums0123 = _mm256_add_pd(ySums0123, _mm256_mul_pd(y0123, y0123));
        ySums4567 = _mm256_add_pd(ySums4567, _mm256_mul_pd(y4567, y4567));
        xPeaks = _mm256_max_ps(_mm256_and_ps(_mm256_loadu_ps(x + i), magnitudeMask), xPeaks);
        yPeaks = _mm256_max_ps(_mm256_and_ps(_mm256_loadu_ps(y + i), magnitudeMask), yPeaks);
    }
    double sums[2][kLanes];
    float peaks[2][kLanes];
    _mm256_storeu_pd(sums[0], xSums0123);
    _mm256_storeu_pd(sums[0] + 4, xSums4567);
    _mm256_storeu_pd(sums[1], ySums0123);
    _mm256_storeu_pd(sums[1] + 4, ySums4567);
    _mm256_storeu_ps(peaks[0], xPeaks);
    _mm256_storeu_ps(peaks[1], yPeaks);
    finishChannel(sums[0], peaks[0], x, i, frames, peak[0], sumOfSquares[0]);
    finishChannel(sums[1], peaks[1], y, i, frames, peak[1], sumOfSquares[1]);
}

__attribute__((target("avx"))) void measureAllAVX(const float* const* acn, int channels, int frames, float* peaks,
                                                  double* sumsOfSquares)
{
    int c = 0;
    for (; c + 2 <= channels; c += 2)
        measurePairAVX(acn[c], acn[c + 1], frames, peaks + c, sumsOfSquares + c);
    if (c < channels)
        measurePortable(acn[c], frames, peaks[c], sumsOfSquares[c]);
}

bool hasAVX()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

}  // namespace

double toDecibels(double level) { return 20.0 * std::log10(std::max(level, kLevelFloor)); }

LevelMeter::LevelMeter(const OutputLayout& layout, Instructions instructions)
    : layout_(layout),
      measureAll_(instructions == Instructions::widest && hasAVX() ? &measureAllAVX : &measureAllPortable),
      peaks_(channelCountForOrder(layout.order), 0.0f),
      sumsOfSquares_(channelCountForOrder(layout.order), 0.0)
{
}

void LevelMeter::add(const float* const* acn, int frames)
{
    measureAll_(acn, static_cast<int>(peaks_.size()), frames, peaks_.data(), sumsOfSquares_.data());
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
