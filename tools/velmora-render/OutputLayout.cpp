#include "OutputLayout.h"

#include "CircularHarmonics.h"
#include "RenderError.h"

#include <cmath>

namespace VelmoraRender {

namespace {

// Frame by frame with the channel count known to the compiler: each frame becomes a few vector
// stores, about three times faster than one strided pass per channel.
template <int kChannels>
void interleaveFrames(const OutputLayout& layout, const float* const* acn, int frames, float* out)
{
    const float* from[kChannels];
    float gain[kChannels];
    for (int c = 0; c < kChannels; ++c) {
        from[c] = acn[layout.sourceChannel[c]];
        gain[c] = layout.gain[c];
    }
    for (int i = 0; i < frames; ++i, out += kChannels)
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
