#include "AudioBuffers.h"

namespace VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

AudioBuffers::AudioBuffers(int32 inputChannels, int32 outputChannels, int32 maxFrames)
    : frameCapacity(maxFrames), samples(static_cast<size_t>((inputChannels + outputChannels) * maxFrames), 0.0f)
{
    float* next = samples.data();
    for (int32 c = 0; c < inputChannels; ++c, next += maxFrames)
        inputPointers.push_back(next);
    for (int32 c = 0; c < outputChannels; ++c, next += maxFrames)
        outputPointers.push_back(next);
    inputBus.numChannels = inputChannels;
    inputBus.channelBuffers32 = inputPointers.data();
    outputBus.numChannels = outputChannels;
    outputBus.channelBuffers32 = outputPointers.data();
}

void AudioBuffers::prepare(ProcessData& data, int32 frames)
{
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames < frameCapacity ? frames : frameCapacity;
    data.numInputs = 1;
    data.inputs = &inputBus;
    data.numOutputs = 1;
    data.outputs = &outputBus;
}

}  // namespace VST3Host
