// RenderEncoder: BlockEncoder, what the renderer needs of one Velmora instance, and the factory
// that makes one.
// The real implementation loads the Velmora.vst3 bundle and drives it through the VST3
// interfaces exactly as a host does: it proposes the order's ACN arrangement for input and
// output, sets up and activates processing for the sample rate and block size, feeds the source
// into input channel 0 and silence into the other input channels, and turns positions into
// parameter changes of X and Y. Tests use a reference encoder instead.
// The renderer owns one encoder per source and calls it from its only thread, in this order:
// create, setState (optional), bypassed, then per block setPosition (optional) and process,
// then state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VelmoraRender {

struct EncoderSetup {
    int order = 3;               // 1, 2 or 3: the output carries (order + 1)^2 ACN/SN3D channels
    double sampleRate = 48000.0;
    int maxBlockSize = 512;      // no process call is longer
    std::string bundlePath;      // --plugin; empty: the encoder looks in the usual VST3 folders
};

class BlockEncoder {
public:
    virtual ~BlockEncoder() = default;

    // Restores a state blob saved by `state` (for Velmora, the plug-in's own state bytes).
    // False when the encoder refuses it; the renderer then stops with an error.
    virtual bool setState(const std::vector<std::uint8_t>& blob) = 0;

    // The encoder's state now, as the plug-in would save it in a project.
    virtual std::vector<std::uint8_t> state() = 0;

    // True when the plug-in's Bypass is on (a restored state can switch it on): it then passes
    // the source to W and leaves every other channel silent.
    virtual bool bypassed() = 0;

    // The source position for the next process call, in metres (+X front, +Y left), as one
    // automation point at the start of that block. The renderer keeps it within 4 m of the
    // centre (moving farther points onto the 4 m circle along their direction, which is what the
    // plug-in does with them), so it always fits the plug-in's X and Y parameters (-4..4 m).
    // Without a call the encoder keeps its position (its default, or the restored state's).
    virtual void setPosition(double x, double y) = 0;

    // Encodes `frames` (1..maxBlockSize) samples of mono input into the (order + 1)^2 output
    // channels, ACN order, SN3D; each output buffer holds `frames` floats and is overwritten.
    // The input and the output buffers never overlap.
    virtual void process(const float* input, float* const* outputs, int frames) = 0;
};

// Makes one encoder; throws RenderError with ExitCode::encoderUnavailable when the bundle cannot
// be found or loaded and ExitCode::encoderRefused when it refuses the order's bus arrangement.
using EncoderFactory = std::function<std::unique_ptr<BlockEncoder>(const EncoderSetup&)>;

// The factory velmora-render uses: Velmora.vst3 hosted through the VST3 interfaces.
std::unique_ptr<BlockEncoder> createPluginEncoder(const EncoderSetup& setup);

}  // namespace VelmoraRender
