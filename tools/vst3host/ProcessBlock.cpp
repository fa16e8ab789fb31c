/*
 * Binds the buffers, changes, events and context to one ProcessData and passes it to the
 * processor. Fill the block, call run, then clear: run empties nothing itself, so leftover changes
 * and events would be handed over again.
 */
#include "ProcessBlock.h"

namespace VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

ProcessBlock::ProcessBlock(int32 inputChannels, int32 outputChannels, int32 maxFrames, double sampleRate)
    : audio(inputChannels, outputChannels, maxFrames)
{
    context.sampleRate = sampleRate;
    context.tempo = 120.0;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;
    // These flags tell the plug-in which optional context fields it may read; here tempo and time
    // signature.
    context.state = ProcessContext::kTempoValid | ProcessContext::kTimeSigValid;
}

void ProcessBlock::clear()
{
    inputChanges.clear();
    outputChanges.clear();
    events.clear();
}

bool ProcessBlock::addNoteOn(int32 offset, int16 pitch, float velocity)
{
    Event event{};
    event.type = Event::kNoteOnEvent;
    event.sampleOffset = offset;
    event.noteOn.pitch = pitch;
    event.noteOn.velocity = velocity;
    return events.addEvent(event) == kResultOk;
}

tresult ProcessBlock::run(IAudioProcessor& processor, int32 frames)
{
    audio.prepare(data, frames);
    data.processMode = kRealtime;
    data.inputParameterChanges = &inputChanges;
    data.outputParameterChanges = &outputChanges;
    data.inputEvents = &events;
    data.processContext = &context;
    const tresult result = processor.process(data);
    // Advances after the call, so the plug-in sees the block's start position, and does so even
    // when process fails.
    context.projectTimeSamples += data.numSamples;
    return result;
}

}  // namespace VST3Host
