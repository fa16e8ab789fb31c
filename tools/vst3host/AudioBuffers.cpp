#include "AudioBuffers.h"

namespace VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Channels lie this many floats apart: the block length rounded up to a cache line, plus one
// line, so that channels of a power-of-two length do not all fall into the same cache sets.
int32 channelStride(int32 maxFrames) { return (maxFrames + 15) / 16 * 16 + 16; }

}  // namespace

AudioBuffers::AudioBuffers(int32 inputChannels, int32 outputChannels, int32 maxFrames)
    : frameCapacity(maxFrames),
      samples(static_cast<size_t>((inputChannels + outputChannels) * channelStride(maxFrames)), 0.0f)
{
    const int32 stride = channelStride(maxFrames);
    float* next = samples.data();
    for (int32 c = 0; c < inputChannels; ++c, next += stride)
        inputPointers.push_back(next);
    for (int32 c = 0; c < outputChannels; ++c, next += stride)
        outputPointers.push_back(next);
    inputBusBuffers.numChannels = inputChannels;
    inputBusBuffers.channelBuffers32 = inputPointers.data();
    outputBusBuffers.numChannels = outputChannels;
    outputBusBuffers.channelBuffers32 = outputPointers.data();
}

void AudioBuffers::prepare(ProcessData& data, int32 frames)
{
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames < frameCapacity ? frames : frameCapacity;
    data.numInputs = 1;
    data.inputs = &inputBusBuffers;
    data.numOutputs = 1;
    data.outputs = &outputBusBuffers;
}

}  // namespace VST3Host
