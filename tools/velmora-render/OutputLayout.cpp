#include "OutputLayout.h"

#include "CircularHarmonics.h"
#include "RenderError.h"

#include <cmath>
#include <xmmintrin.h>

namespace VelmoraRender {

namespace {

// Four frames at a time: each group of four channels is loaded as four vectors of four frames,
// scaled, transposed into four vectors of four channels and stored into the four frames; the
// channels left over after the groups (the ninth of second order) are copied one by one. The
// products are the same as one `from[c][i] * gain[c]` per sample. SSE2, which every x86-64
// processor has; the compiler's own code for the plain loop stays scalar and runs three times
// slower. The stores go through the cache: the chunk is small enough to stay there until the
// writing thread copies it into the file, and stores around the cache made that copy read memory
// instead (the mixing of a third-order render took 2.7 times as long).
template <int kChannels>
void interleaveFrames(const OutputLayout& layout, const float* const* acn, int frames, float* out)
{
    constexpr int kGroups = kChannels / 4;
    const float* from[kChannels];
    float gain[kChannels];
    __m128 gains[kChannels];
    for (int c = 0; c < kChannels; ++c) {
        from[c] = acn[layout.sourceChannel[c]];
        gain[c] = layout.gain[c];
        gains[c] = _mm_set1_ps(gain[c]);
    }
    int i = 0;
    for (; i + 4 <= frames; i += 4, out += 4 * kChannels) {
        for (int g = 0; g < kGroups; ++g) {
            const int c = 4 * g;
            __m128 f0 = _mm_mul_ps(_mm_loadu_ps(from[c] + i), gains[c]);
            __m128 f1 = _mm_mul_ps(_mm_loadu_ps(from[c + 1] + i), gains[c + 1]);
            __m128 f2 = _mm_mul_ps(_mm_loadu_ps(from[c + 2] + i), gains[c + 2]);
            __m128 f3 = _mm_mul_ps(_mm_loadu_ps(from[c + 3] + i), gains[c + 3]);
            _MM_TRANSPOSE4_PS(f0, f1, f2, f3);
            _mm_storeu_ps(out + c, f0);
            _mm_storeu_ps(out + kChannels + c, f1);
            _mm_storeu_ps(out + 2 * kChannels + c, f2);
            _mm_storeu_ps(out + 3 * kChannels + c, f3);
        }
        for (int c = 4 * kGroups; c < kChannels; ++c)
            for (int f = 0; f < 4; ++f)
                out[f * kChannels + c] = from[c][i + f] * gain[c];
    }
    for (; i < frames; ++i, out += kChannels)
        for (int c = 0; c < kChannels; ++c)
            out[c] = from[c][i] * gain[c];
}

}  // namespace

OutputLayout makeOutputLayout(int order, Normalisation normalisation)
{
    OutputLayout layout;
    layout.order = order;
    layout.normalisation = normalisation;
    layout.channels = channelCountForOrder(order);

    if (normalisation == Normalisation::fuma) {
        if (order != 1)
            throw RenderError(ExitCode::usage, "--fuma is defined for first order only (use --order 1)");
        layout.sourceChannel = {0, 3, 1, 2};  // W X Y Z from ACN W Y Z X
        layout.gain = {static_cast<float>(1.0 / std::sqrt(2.0)), 1.0f, 1.0f, 1.0f};
        layout.channelOrder = {0, 1, 1, 1};
        layout.names = {"W", "X", "Y", "Z"};
        layout.convention = "FuMa";
        return layout;
    }

    for (int acn = 0; acn < layout.channels; ++acn) {
        const int n = orderOfChannel(acn);
        layout.sourceChannel.push_back(acn);
        layout.gain.push_back(normalisation == Normalisation::n3d ? static_cast<float>(std::sqrt(2.0 * n + 1.0)) : 1.0f);
        layout.channelOrder.push_back(n);
        layout.names.push_back(std::to_string(acn));
    }
    layout.convention = normalisation == Normalisation::n3d ? "ACN/N3D" : "ACN/SN3D";
    return layout;
}

void interleaveForFile(const OutputLayout& layout, const float* const* acn, int frames, float* out)
{
    switch (layout.channels) {
    case 4:
        return interleaveFrames<4>(layout, acn, frames, out);
    case 9:
        return interleaveFrames<9>(layout, acn, frames, out);
    default:
        return interleaveFrames<16>(layout, acn, frames, out);
    }
}

}  // namespace VelmoraRender
