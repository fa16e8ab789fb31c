// A small host for the encoder core in tests: owns one input and up to sixteen output buffers,
// builds the block record and runs blocks through processAudioBuffers. Core is PluginCore or a
// test's class derived from it.
#pragma once

#include "PluginCore.h"

#include <cstdint>
#include <vector>

template <class Core>
class BasicEncoderHarness {
public:
    explicit BasicEncoderHarness(uint32_t outputFormat = formatAmbisonics3, uint32_t blockSize = 512,
                            uint32_t outputChannels = 16)
        : input(blockSize, 0.0f), outputs(outputChannels, std::vector<float>(blockSize, 0.0f))
    {
        inputPointers.push_back(input.data());
        for (auto& channel : outputs)
            outputPointers.push_back(channel.data());
        block.inputs = inputPointers.data();
        block.outputs = outputPointers.data();
        block.numInputChannels = 1;
        block.numOutputChannels = outputChannels;
        block.numFrames = blockSize;
        block.channelIOConfig = {outputFormat, outputFormat};
        block.hostInfo = &hostInfo;
    }

    void reset(double sampleRate = 48000.0)
    {
        ResetInfo info{sampleRate, 32};
        core.reset(info);
    }

    void fillInput(float value) { std::fill(input.begin(), input.end(), value); }

    // Runs one block and returns the frames of every output channel.
    const std::vector<std::vector<float>>& run()
    {
        core.processAudioBuffers(block);
        return outputs;
    }

    Core core;
    std::vector<float> input;
    std::vector<std::vector<float>> outputs;
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;
    HostInfo hostInfo;
    ProcessBufferInfo block;
};

using EncoderHarness = BasicEncoderHarness<PluginCore>;
