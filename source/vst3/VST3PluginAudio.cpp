// VST3Plugin's audio side: set-up and activation (main thread, processing stopped) and the
// processing pass (audio thread): the block's parameter changes go into the core, the block's
// buffers, MIDI and host time are handed to the core, and its meters go back to the host.
// Nothing here allocates or locks once the first block has run.
#include "VST3Plugin.h"

#include "ReservedIDs.h"
#include "SpeakerArrangements.h"

#include "NumericConversions.h"
#include "ParameterTaper.h"
#include "SilenceFlags.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Steinberg {
namespace Vst {
namespace Korvo {

namespace {

// The channels of a bus that both its arrangement and the block carry: hosts may hand more or
// fewer channels than they negotiated, and nothing beyond what the block holds is touched.
uint32_t usableChannels(uint32_t arrangementChannels, const AudioBusBuffers& bus)
{
    if (!bus.channelBuffers32 || bus.numChannels <= 0)
        return 0;
    return std::min(arrangementChannels, static_cast<uint32_t>(bus.numChannels));
}

// The value of the queue's last point that is a finite number: a point of NaN or infinity is
// ignored as if the host had not sent it. False when the last point cannot be read or no point
// is finite.
bool lastFiniteValue(IParamValueQueue& queue, ParamValue& value)
{
    int32 offset = 0;
    for (int32 index = queue.getPointCount() - 1; index >= 0; --index) {
        if (queue.getPoint(index, offset, value) != kResultTrue)
            return false;
        if (std::isfinite(value))
            return true;
    }
    return false;
}

}  // namespace

void VST3Plugin::resetCore()
{
    if (!core)
        return;
    ResetInfo resetInfo;
    resetInfo.sampleRate = processSetup.sampleRate;
    resetInfo.bitDepth = static_cast<uint32_t>(processSetup.symbolicSampleSize);
    core->reset(resetInfo);
}

tresult PLUGIN_API VST3Plugin::setupProcessing(ProcessSetup& setup)
{
    // A rate that is no number, infinite, zero or below would turn the parameter smoothers and the
    // host time into NaN for good: refused before anything changes, the last good setup stays.
    if (!std::isfinite(setup.sampleRate) || setup.sampleRate <= 0.0)
        return kInvalidArgument;
    // The core runs with the setup stored so far; the new one reaches it at activation.
    resetCore();
    return SingleComponentEffect::setupProcessing(setup);
}

tresult PLUGIN_API VST3Plugin::setActive(TBool state)
{
    if (state)
        resetCore();
    return kResultOk;
}

tresult PLUGIN_API VST3Plugin::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultOk : kResultFalse;
}

tresult PLUGIN_API VST3Plugin::setProcessing(TBool) { return kResultOk; }

uint32 PLUGIN_API VST3Plugin::getTailSamples()
{
    if (!core)
        return 0;
    if (core->tailIsInfinite)
        return kInfiniteTail;
    return static_cast<uint32>(truncateToUInt32(core->tailTimeMs / 1000.0 * processSetup.sampleRate));
}

tresult PLUGIN_API VST3Plugin::process(ProcessData& data)
{
    if (!core)
        return kResultFalse;
    doControlUpdate(data);

    // Only 32-bit samples are processed: 64-bit buffers are never read as floats.
    if (data.symbolicSampleSize != kSample32)
        return kResultFalse;
    const bool synthesizer = this->synthesizer();
    const bool hasInputs = data.inputs && data.numInputs > 0;
    const bool hasOutputs = data.outputs && data.numOutputs > 0;
    if (!hasOutputs || (!synthesizer && !hasInputs))
        return kResultOk;  // a flush: the parameter changes are in, there is no audio to run

    // The main buses' arrangements, read from the buses themselves (what getBusArrangement
    // answers, without a virtual call per block).
    const AudioBus* inputBus = synthesizer ? nullptr : getAudioInput(0);
    const AudioBus* outputBus = getAudioOutput(0);
    const SpeakerArrangement inputArrangement = inputBus ? inputBus->getArrangement() : SpeakerArr::kEmpty;
    const SpeakerArrangement outputArrangement = outputBus ? outputBus->getArrangement() : SpeakerArr::kEmpty;

    const ArrangementFormat& input = formatOf(inputFormat, inputArrangement);
    const ArrangementFormat& output = formatOf(outputFormat, outputArrangement);

    ProcessBufferInfo info;
    info.channelIOConfig = {formatStereo, formatStereo};
    info.auxChannelIOConfig = {formatStereo, formatStereo};
    if (!synthesizer) {
        info.inputs = data.inputs[0].channelBuffers32;
        info.numInputChannels = usableChannels(input.channels, data.inputs[0]);
        info.inputSilenceFlags = data.inputs[0].silenceFlags;
    }
    info.outputs = data.outputs[0].channelBuffers32;
    info.numOutputChannels = usableChannels(output.channels, data.outputs[0]);
    info.channelIOConfig.inputChannelFormat = synthesizer ? 0 : input.format;
    info.channelIOConfig.outputChannelFormat = output.format;
    if (data.numSamples <= 0)
        return kResultOk;
    info.numFrames = static_cast<uint32_t>(data.numSamples);

    if (!synthesizer && isBypassed() && !core->rendersBypass) {
        info.outputSilenceFlags = passThrough(data, info.numInputChannels, info.numOutputChannels);
        reportSilence(data, info);
        updateMeters(data, true);
        return kResultOk;
    }

    AudioBus* auxBus = sidechainWanted ? getAudioInput(1) : nullptr;
    if (auxBus && auxBus->isActive() && data.numInputs > 1 && data.inputs[1].channelBuffers32 &&
        data.inputs[1].numChannels > 0) {
        info.auxInputs = data.inputs[1].channelBuffers32;
        info.numAuxInputChannels = static_cast<uint32_t>(data.inputs[1].numChannels);
    }
    info.auxChannelIOConfig.inputChannelFormat = getChannelFormatForAuxChannelCount(info.numAuxInputChannels);
    info.auxChannelIOConfig.outputChannelFormat = formatNone;

    midiQueue->setEventList(data.inputEvents);
    info.midiEventQueue = midiQueue.get();

    HostInfo hostInfo;
    updateHostInfo(data, &hostInfo);
    info.hostInfo = &hostInfo;

    info.outputSilenceFlags = 0;
    info.bypassed = isBypassed();
    core->processAudioBuffers(info);
    reportSilence(data, info);
    updateMeters(data, info.bypassed);
    return kResultOk;
}

const VST3Plugin::ArrangementFormat& VST3Plugin::formatOf(ArrangementFormat& remembered,
                                                           SpeakerArrangement arrangement)
{
    if (remembered.arrangement != arrangement) {
        remembered.arrangement = arrangement;
        remembered.format = getChannelFormatForSpkrArrangement(arrangement);
        remembered.channels = getChannelCount(arrangement);
    }
    return remembered;
}

uint64 VST3Plugin::passThrough(ProcessData& data, uint32_t inputChannels, uint32_t outputChannels)
{
    const uint32_t frames = static_cast<uint32_t>(data.numSamples);
    float** inputs = data.inputs[0].channelBuffers32;
    float** outputs = data.outputs[0].channelBuffers32;
    uint64 silent = 0;
    for (uint32_t c = 0; c < outputChannels; ++c) {
        if (!outputs[c])
            continue;
        // Channels the input has pass through; the others (an Ambisonic output beyond a mono
        // input) are silent rather than whatever the host left in its buffers.
        if (c < inputChannels && inputs[c]) {
            if (inputs[c] != outputs[c])
                std::memmove(outputs[c], inputs[c], frames * sizeof(float));
            if (SilenceFlags::isSilent(outputs[c], frames))
                silent |= SilenceFlags::bit(c);
        } else {
            std::memset(outputs[c], 0, frames * sizeof(float));
            silent |= SilenceFlags::bit(c);
        }
    }
    return silent;
}

void VST3Plugin::reportSilence(ProcessData& data, const ProcessBufferInfo& info)
{
    // The channels the block engine wrote come flagged; the host's buffers beyond them (a block
    // with more channels than the negotiated arrangement) hold what the host left there.
    AudioBusBuffers& bus = data.outputs[0];
    uint64 flags = info.outputSilenceFlags;
    const uint32_t channels = std::min<uint32_t>(static_cast<uint32_t>(bus.numChannels), SilenceFlags::kFlaggedChannels);
    for (uint32_t c = info.numOutputChannels; c < channels; ++c)
        if (bus.channelBuffers32 && bus.channelBuffers32[c] &&
            SilenceFlags::isSilent(bus.channelBuffers32[c], info.numFrames))
            flags |= SilenceFlags::bit(c);
    bus.silenceFlags = flags;
}

bool VST3Plugin::doControlUpdate(ProcessData& data)
{
    if (midiQueue)
        midiQueue->clearProxyEvents();
    // Sample-accurate bindings last one block: the host's queues of an earlier block are gone.
    for (auto& bound : updateQueueByID) {
        bound.second->setParamValueQueue(nullptr, 0);
        if (PluginParameter* parameter = core->getPluginParameterByID(bound.first))
            parameter->setParameterUpdateQueue(nullptr);
    }

    IParameterChanges* changes = data.inputParameterChanges;
    const int32 count = changes ? changes->getParameterCount() : 0;
    bool coreUpdated = false;
    for (int32 i = 0; i < count; ++i) {
        IParamValueQueue* queue = changes->getParameterData(i);
        if (!queue)
            continue;
        const ParamID id = queue->getParameterId();
        // A core parameter with the ID comes before the reserved IDs; the points of an ID that is
        // neither are not read.
        PluginParameter* parameter = core->getPluginParameterByID(static_cast<int32>(id));
        const bool proxy = id >= kMIDIProxyFirstID && id < kMIDIProxyFirstID + kMIDIProxyCount;
        if (!parameter && id != kBypassParamID && !proxy)
            continue;
        ParamValue value = 0.0;
        if (!lastFiniteValue(*queue, value))
            continue;

        if (parameter) {
            if (sampleAccurate) {
                auto bound = updateQueueByID.find(parameter->controlID);
                if (bound != updateQueueByID.end()) {
                    bound->second->setParamValueQueue(queue, static_cast<unsigned int>(std::max(data.numSamples, 0)));
                    parameter->setParameterUpdateQueue(bound->second);
                }
            } else {
                parameter->writeValue(TaperCurve::normalizedToPlain(parameter->controlTaper, parameter->minValue,
                                                                    parameter->maxValue, value));
            }
            coreUpdated = true;
        } else if (id == kBypassParamID) {
            bypassOn.store(value > 0.5, std::memory_order_relaxed);
        } else {
            issueMIDICCProxyMessage(id, value);
        }
    }
    return coreUpdated;
}

bool VST3Plugin::issueMIDICCProxyMessage(ParamID id, ParamValue value)
{
    if (!midiQueue || id < kMIDIProxyFirstID || id >= kMIDIProxyFirstID + kMIDIProxyCount)
        return false;
    midiEvent event;
    event.status = 0xB0;
    event.channel = 0;
    event.data1 = id - kMIDIProxyFirstID;
    event.data2 = truncateToUInt32(127.0 * value);
    event.sampleOffset = 0;
    if (event.data1 == static_cast<uint32_t>(kMIDIPitchBendNumber)) {
        event.status = 0xE0;
        const uint32_t bend = std::min<uint32_t>(truncateToUInt32(16384.0 * value), 16383);
        event.data1 = bend & 0x7F;
        event.data2 = (bend >> 7) & 0x7F;
    } else if (event.data1 == static_cast<uint32_t>(kMIDIAftertouchNumber)) {
        event.status = 0xD0;
    }
    midiQueue->addProxyEvent(event);
    return true;
}

void VST3Plugin::updateHostInfo(ProcessData& data, HostInfo* hostInfo)
{
    if (ProcessContext* context = data.processContext) {
        // The whole 64-bit position: projects longer than 2^32 samples (a day at 48 kHz) keep
        // their time. Pre-roll before the project start counts as position 0.
        const int64 position = context->projectTimeSamples;
        hostInfo->absoluteFrameIndex = position > 0 ? static_cast<uint64_t>(position) : 0;
        hostInfo->absoluteTime = static_cast<double>(hostInfo->absoluteFrameIndex) * core->getSamplePeriod();
        hostInfo->bpm = context->tempo;
        hostInfo->timeSignatureNumerator = static_cast<float>(context->timeSigNumerator);
        hostInfo->timeSignatureDenominator = static_cast<uint32_t>(context->timeSigDenominator);
    }
    hostInfo->sampleAccurateUpdates = core->sampleAccurateAutomation;
}

void VST3Plugin::updateMeters(ProcessData& data, bool forceOff)
{
    IParameterChanges* changes = data.outputParameterChanges;
    if (!changes)
        return;
    int32 written = 0;
    for (PluginParameter* meter : core->getMeterParameters()) {
        int32 queueIndex = 0;
        IParamValueQueue* queue = changes->addParameterData(static_cast<ParamID>(meter->controlID), queueIndex);
        if (!queue)
            continue;
        int32 pointIndex = 0;
        queue->addPoint(written++, forceOff ? 0.0 : static_cast<double>(meter->readValue()), pointIndex);
    }
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
