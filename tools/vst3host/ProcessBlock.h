// ProcessBlock: everything a host hands to one process call, owned together: the main-bus audio
// buffers, the input and output parameter changes, the input events and the process context,
// with the ProcessData that points at them. Sized once for the largest block, so preparing and
// running a block never allocates. Used on the thread that calls process.
#pragma once

#include "AudioBuffers.h"
#include "EventList.h"
#include "ParameterChanges.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

namespace VST3Host {

class ProcessBlock {
public:
    ProcessBlock(Steinberg::int32 inputChannels, Steinberg::int32 outputChannels, Steinberg::int32 maxFrames,
                 double sampleRate);

    // Empties the changes and events of the last block; the audio buffers keep their samples.
    void clear();
    // One automation point for the next block.
    bool addChange(Steinberg::Vst::ParamID id, Steinberg::int32 offset, Steinberg::Vst::ParamValue value)
    {
        return inputChanges.addChange(id, offset, value);
    }
    // A note-on for the next block.
    bool addNoteOn(Steinberg::int32 offset, Steinberg::int16 pitch, float velocity);

    // Runs one block of `frames` samples through `processor` and advances the project time.
    Steinberg::tresult run(Steinberg::Vst::IAudioProcessor& processor, Steinberg::int32 frames);

    AudioBuffers audio;
    ParameterChanges inputChanges;
    ParameterChanges outputChanges;
    EventList events;
    Steinberg::Vst::ProcessContext context{};
    Steinberg::Vst::ProcessData data{};
};

}  // namespace VST3Host
