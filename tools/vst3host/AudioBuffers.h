// AudioBuffers: the sample memory of one main input bus and one main output bus and the
// ProcessData bus records that point into it, sized once for the largest block so that preparing
// a block never allocates. Owned by the test or renderer that processes; used on the thread that
// calls process.
#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <vector>

namespace VST3Host {

class AudioBuffers {
public:
    AudioBuffers(Steinberg::int32 inputChannels, Steinberg::int32 outputChannels, Steinberg::int32 maxFrames);

    float* input(Steinberg::int32 channel) { return inputPointers[static_cast<size_t>(channel)]; }
    float* output(Steinberg::int32 channel) { return outputPointers[static_cast<size_t>(channel)]; }
    Steinberg::int32 inputChannels() const { return static_cast<Steinberg::int32>(inputPointers.size()); }
    Steinberg::int32 outputChannels() const { return static_cast<Steinberg::int32>(outputPointers.size()); }
    Steinberg::int32 maxFrames() const { return frameCapacity; }

    // Points the block's bus records at these buffers for `frames` samples (32-bit).
    void prepare(Steinberg::Vst::ProcessData& data, Steinberg::int32 frames);

    // The bus records themselves: the input's silence flags are the host's to set before a
    // block, the output's are what the plug-in reported in the last one.
    Steinberg::Vst::AudioBusBuffers& inputBus() { return inputBusBuffers; }
    Steinberg::Vst::AudioBusBuffers& outputBus() { return outputBusBuffers; }

private:
    Steinberg::int32 frameCapacity;
    std::vector<float> samples;
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;
    Steinberg::Vst::AudioBusBuffers inputBusBuffers;
    Steinberg::Vst::AudioBusBuffers outputBusBuffers;
};

}  // namespace VST3Host
