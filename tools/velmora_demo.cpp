// velmora-demo: pushes a test signal through the encoder core at a few source positions and
// prints the channel gains it settles on. A quick look at the encoder without any host.
#include "PluginCore.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double kSampleRate = 48000.0;
constexpr uint32_t kBlock = 512;
constexpr uint32_t kChannels = 16;

struct Position {
    const char* label;
    double x;
    double y;
};

// Runs the core at one position until the gains have settled and returns, per channel, the
// ratio of the output to the input at the last frame.
std::vector<double> settledGains(PluginCore& core, const Position& at)
{
    core.setPIParamValue(ControlID::kX, at.x);
    core.setPIParamValue(ControlID::kY, at.y);

    std::vector<float> input(kBlock);
    std::vector<std::vector<float>> output(kChannels, std::vector<float>(kBlock));
    std::vector<float*> inputs{input.data()};
    std::vector<float*> outputs;
    for (auto& channel : output)
        outputs.push_back(channel.data());

    HostInfo hostInfo;
    ProcessBufferInfo block;
    block.inputs = inputs.data();
    block.outputs = outputs.data();
    block.numInputChannels = 1;
    block.numOutputChannels = kChannels;
    block.numFrames = kBlock;
    block.channelIOConfig = {formatAmbisonics3, formatAmbisonics3};
    block.hostInfo = &hostInfo;

    // A 440 Hz tone; 20 blocks are about 20 time constants of the gain smoothers.
    double phase = 0.0;
    for (int b = 0; b < 20; ++b) {
        for (float& sample : input) {
            sample = static_cast<float>(0.5 * std::sin(phase));
            phase += 2.0 * M_PI * 440.0 / kSampleRate;
        }
        core.processAudioBuffers(block);
    }

    std::vector<double> gains(kChannels);
    const double last = input[kBlock - 1];
    for (uint32_t c = 0; c < kChannels; ++c)
        gains[c] = last != 0.0 ? output[c][kBlock - 1] / last : 0.0;
    return gains;
}

}  // namespace

int main()
{
    PluginCore core;
    ResetInfo resetInfo{kSampleRate, 32};
    core.reset(resetInfo);

    const Position positions[] = {
        {"front (4, 0)", 4.0, 0.0},  {"left (0, 4)", 0.0, 4.0},      {"back (-4, 0)", -4.0, 0.0},
        {"right (0, -4)", 0.0, -4.0}, {"half-way (2, 0)", 2.0, 0.0}, {"centre (0, 0)", 0.0, 0.0},
    };

    std::printf("%s %s: third-order gains (ACN 0..15, SN3D) at %.0f Hz\n", kPluginName, "encoder", kSampleRate);
    for (const Position& at : positions) {
        const std::vector<double> gains = settledGains(core, at);
        std::printf("%-16s", at.label);
        for (double g : gains)
            std::printf(" %6.3f", std::fabs(g) < 5e-4 ? 0.0 : g);
        std::printf("\n");
    }
    return 0;
}
