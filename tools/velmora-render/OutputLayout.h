// OutputLayout: how the encoder's ACN/SN3D channels become the channels of the written file in
// the convention asked for: SN3D as it is, N3D (order n scaled by sqrt(2n + 1)) or FuMa (first
// order only: W scaled by 1/sqrt(2), channels in the order W X Y Z). Built once per render on
// the renderer's thread; the writer, the level meter and the plot read it.
#pragma once

#include <string>
#include <vector>

namespace VelmoraRender {

enum class Normalisation { sn3d, n3d, fuma };

struct OutputLayout {
    int order = 3;
    Normalisation normalisation = Normalisation::sn3d;
    int channels = 16;
    std::vector<int> sourceChannel;  // the ACN channel each file channel is taken from
    std::vector<float> gain;         // its factor from SN3D
    std::vector<int> channelOrder;   // the Ambisonic order of each file channel
    std::vector<std::string> names;  // "0".."15", or "W" "X" "Y" "Z"
    std::string convention;          // "ACN/SN3D", "ACN/N3D" or "FuMa"
};

// FuMa with an order other than 1 is a usage error (RenderError).
OutputLayout makeOutputLayout(int order, Normalisation normalisation);

// Writes `frames` frames of the file's channels, interleaved, from the ACN/SN3D channels.
void interleaveForFile(const OutputLayout& layout, const float* const* acn, int frames, float* out);

}  // namespace VelmoraRender
