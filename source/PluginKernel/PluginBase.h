// PluginBase: the framework's base of every plug-in object. It holds the descriptors and the
// supported channel format pairs, owns and indexes the parameters and presets, and turns one
// block of host buffers into per-frame (or per-sub-block) calls of the plug-in, keeping
// smoothing, sample-accurate automation and bound variables in step.
//
// Threads: processAudioBuffers and everything it calls run on the audio thread; reset and
// initialize run while processing is stopped. The controller thread may use the by-ID value
// operations (setPIParamValue, getPIParamValue*), which touch only the parameters' atomic
// values. Registration, presets and the format lists are set up while nothing processes.
#pragma once

#include "FrameTile.h"
#include "PluginParameter.h"
#include "PluginRecords.h"
#include "SilenceFlags.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class PluginBase {
public:
    static constexpr uint32_t kMaxChannelsPerBus = 128;

    PluginBase();
    PluginBase(const PluginBase&) = delete;
    PluginBase& operator=(const PluginBase&) = delete;
    virtual ~PluginBase();

    // --- plug-in hooks, in slot order ---
    virtual bool processAudioFrame(ProcessFrameInfo& processFrameInfo) = 0;
    virtual bool updatePluginParameter(int32_t controlID, double controlValue,
                                       ParameterUpdateInfo& paramInfo) = 0;
    virtual bool updatePluginParameterNormalized(int32_t controlID, double normalizedValue,
                                                 ParameterUpdateInfo& paramInfo) = 0;
    virtual bool postUpdatePluginParameter(int32_t controlID, double controlValue,
                                           ParameterUpdateInfo& paramInfo) = 0;
    virtual bool preProcessAudioBuffers(ProcessBufferInfo& processInfo) = 0;
    virtual bool postProcessAudioBuffers(ProcessBufferInfo& processInfo) = 0;
    virtual bool reset(ResetInfo& resetInfo);
    virtual bool initialize(PluginInfo& pluginInfo);
    virtual bool processAudioBuffers(ProcessBufferInfo& processInfo);
    virtual bool fireBlockMidiEvents(IMidiEventQueue* midiEventQueue);
    virtual bool renderAudioBlock(AudioBlockInfo& audioBlockInfo);
    virtual bool guiParameterChanged(int32_t controlID, double actualValue);
    virtual bool processMessage(MessageInfo& messageInfo);
    virtual bool processMIDIEvent(midiEvent& event);
    virtual bool setVectorJoystickParameters(const VectorJoystickData& vectorJoysickData);

    // --- parameter registry ---
    // Takes ownership; returns the parameter's index in registration order.
    int32_t addPluginParameter(PluginParameter* parameter, double sampleRate = 44100.0);
    void initPluginParameterArray();
    PluginParameter* getPluginParameterByIndex(int32_t index) const;
    // By ID: a small ID (the ones a plug-in numbers from 0) is an index into a flat table built at
    // registration, any other goes through the map; null when no parameter has the ID.
    PluginParameter* getPluginParameterByID(int32_t controlID) const
    {
        if (static_cast<uint32_t>(controlID) < parameterByDirectID.size())
            return parameterByDirectID[static_cast<uint32_t>(controlID)];
        return findPluginParameterInMap(controlID);
    }
    int32_t getPluginParameterCount() const { return static_cast<int32_t>(parameters.size()); }
    PluginParameter* getNextParameterOfType(int32_t& startIndex, controlVariableType controlType) const;
    // The meters (kind ctMeter) in registration order, as of the last initPluginParameterArray.
    const std::vector<PluginParameter*>& getMeterParameters() const { return meterParameters; }
    void setParamAuxAttribute(int32_t controlID, const AuxParameterAttribute& auxAttribute);

    // --- values by ID (controller thread allowed) ---
    void setPIParamValue(int32_t controlID, double actualValue);
    double setPIParamValueNormalized(int32_t controlID, double normalizedValue, bool applyTaper = true);
    double getPIParamValueDouble(int32_t controlID) const;
    float getPIParamValueFloat(int32_t controlID) const;
    int32_t getPIParamValueInt(int32_t controlID) const;
    uint32_t getPIParamValueUInt(int32_t controlID) const;
    bool updatePIParamBoundValue(int32_t controlID);
    bool compareSelectedString(int32_t controlID, const char* compareString) const;

    // --- channel format pairs ---
    void addSupportedIOCombination(ChannelIOConfig config);
    void addSupportedAuxIOCombination(ChannelIOConfig config);
    bool hasSupportedInputChannelFormat(uint32_t channelFormat) const;
    bool hasSupportedOutputChannelFormat(uint32_t channelFormat) const;
    uint32_t getInputChannelCount(uint32_t ioConfigIndex) const;
    uint32_t getOutputChannelCount(uint32_t ioConfigIndex) const;
    uint32_t getIOCombinationCount() const { return static_cast<uint32_t>(ioCombinations.size()); }
    uint32_t getAuxIOCombinationCount() const { return static_cast<uint32_t>(auxIOCombinations.size()); }
    ChannelIOConfig getIOCombination(uint32_t index) const;
    ChannelIOConfig getAuxIOCombination(uint32_t index) const;

    // --- meters ---
    bool hasProToolsGRMeters() const;
    double getProToolsGRValue() const;

    // --- GUI support ---
    // A copy of every parameter for the GUI side, which owns the result.
    std::vector<std::unique_ptr<PluginParameter>> makePluginParameterVectorCopy(bool disableSmoothing = false) const;
    void clearUpdateGUIParameters(std::vector<GUIParameter*>& guiParameterList) const;

    // --- presets ---
    bool initPresetParameters(std::vector<PresetParameter>& presetParameters, bool disableSmoothing = false) const;
    bool setPresetParameter(std::vector<PresetParameter>& presetParameters, int32_t controlID,
                            double actualValue) const;
    // Takes ownership; returns the number of presets afterwards.
    uint32_t addPreset(PresetInfo* preset);
    PresetInfo* getPreset(uint32_t index) const;
    std::string getPresetName(uint32_t index) const;
    uint32_t getPresetCount() const { return static_cast<uint32_t>(presets.size()); }
    void removePreset(uint32_t index);
    void removeAllPresets();

    // --- host side ---
    void setPluginHostConnector(IPluginHostConnector* connector) { hostConnector = connector; }
    double getSampleRate() const { return sampleRate; }
    // 1 / the sample rate, divided out again only when the rate has changed (audio thread, or
    // while processing is stopped).
    double getSamplePeriod() const
    {
        if (sampleRate != periodRate) {
            periodRate = sampleRate;
            period = 1.0 / sampleRate;
        }
        return period;
    }

    // --- descriptors, filled by the plug-in's constructor ---
    std::string pluginName = "Long Plugin Name";
    std::string shortPluginName = "ShortPIName";
    std::string vendorName = "Plugin Developer";
    uint32_t pluginTypeCode = 0;
    bool usesSidechain = false;
    bool processesFrames = true;
    uint32_t latencySamples = 0;
    double tailTimeMs = 0.0;
    bool tailIsInfinite = false;
    uint32_t aaxManufacturerCode = 0;
    uint32_t aaxProductCode = 0;
    std::string aaxEffectID;
    std::string aaxBundleID;
    uint32_t aaxCategoryCode = 0x2000;
    uint32_t fourCharCode = 0;
    std::string vstFUID;
    bool sampleAccurateAutomation = false;
    uint32_t sampleAccurateGranularity = 1;
    std::string vst3BundleID;
    std::string auBundleID;
    std::string auBundleName;
    // The saved state's layout: 0 for the adapter's plain blob of parameter values (read as far
    // as it goes); any other number marks a versioned blob that begins with it, ends with the
    // core's own trailer (saveStateTrailer) and is taken whole or not at all.
    uint64_t stateVersion = 0;
    // False: while bypassed, the adapter copies the main input to the output and the core does
    // not run. True: the core runs with ProcessBufferInfo::bypassed set and renders the bypass
    // itself (with its latency, say).
    bool rendersBypass = false;

    // Besides the channel formats it supports, a core may take a main input bus of any
    // arrangement by its channel count (hosts that name no layout, only a number of channels).
    virtual bool acceptsInputChannelCount(uint32_t channels) const;
    // UI thread: the value an editor's meter of parameter `controlID` shows now, for a core that
    // hands its meters to the editor itself (from the audio thread through a lock-free queue,
    // say) rather than through the host; false (the default) for the host's value.
    virtual bool readMeterForEditor(int32_t controlID, double& normalizedValue) const;

    // --- the core's own part of a versioned state (main thread; processing may run) ---
    // What the core keeps beside its parameter values (a file name, say).
    virtual std::string saveStateTrailer() const { return {}; }
    // Takes a trailer saved by saveStateTrailer; false, with nothing changed, when it is not one.
    virtual bool loadStateTrailer(const std::string& trailer);

protected:
    // Block-engine helpers the plug-in calls from its hooks (audio thread).
    // Every parameter's value into its bound variable, each one bound followed by
    // postUpdatePluginParameter. The With form takes that call as a callable, so a plug-in whose
    // hook is final can have it called directly (and inlined) instead of through the vtable.
    void syncInBoundVariables();
    template <class PostUpdate>
    void syncInBoundVariablesWith(PostUpdate&& postUpdate)
    {
        for (PluginParameter* parameter : parameterArray) {
            if (!parameter->pushToBoundVariable())
                continue;
            ParameterUpdateInfo info;
            info.boundVariableUpdated = true;
            info.blockStartUpdate = true;
            info.applyTaper = true;
            postUpdate(parameter->controlID, static_cast<double>(parameter->readValue()), info);
        }
    }
    bool doVST3SAAUpdates();
    // One frame of sample-accurate automation, or else one smoothing step of every smoothed
    // parameter; true when any parameter changed. Called by the plug-in once per frame.
    bool doParameterSmoothing()
    {
        if (sampleAccurateAutomation && !sampleAccurateParameters.empty() && doVST3SAAUpdates())
            return true;
        bool changed = false;
        for (PluginParameter* parameter : smoothedParameters) {
            if (parameter->smoothingEnabled && parameter->smoothingStep()) {
                reportSmoothingStep(*parameter);
                changed = true;
            }
        }
        return changed;
    }
    void updateOutBoundVariables();

    double sampleRate = 44100.0;
    uint32_t bitDepth = 16;
    PluginInfo pluginInfo;
    uint32_t subBlockSize = 64;
    AudioBlockInfo blockInfo;
    IPluginHostConnector* hostConnector = nullptr;

    // The prepared arrays the per-frame loops visit; they point into `parameters`.
    std::vector<PluginParameter*> parameterArray;
    std::vector<PluginParameter*> sampleAccurateParameters;
    std::vector<PluginParameter*> smoothedParameters;
    std::vector<PluginParameter*> meterParameters;

    // The block engine, with the frame hook given as a callable: processAudioBuffers passes a
    // virtual call of processAudioFrame; a plug-in class may pass a direct call of its own final
    // hook so the compiler can fuse the frame loop with it. Both run the same engine.
    // kFullOutputs, when not 0, promises that the hook writes that many output slots in every
    // frame; when the block has exactly that many output channels the engine specialises its
    // copy-out for the count (and may hand the hook a fresh output array each frame, since no
    // slot needs to keep a value from the frame before). kInputsRead, when not 0, promises that
    // the hook reads no more than that many input slots, so only those are moved in.
    // blockHook, called once the block's parameters are synchronised (after
    // preProcessAudioBuffers), may render the whole block itself and return true; the frame loop
    // then does not run, and the hook has done what it would have done: delivered the block's
    // MIDI, advanced parameter smoothing and the host time, written the outputs and set
    // outputSilenceFlags. Otherwise the frame loop runs and the engine sets the flags.
    // A null channel pointer inside a bus reads as silence (input) or is skipped (output).
    template <uint32_t kFullOutputs = 0, uint32_t kInputsRead = 0, class FrameHook, class BlockHook>
    [[gnu::always_inline]] bool processAudioBuffersWith(ProcessBufferInfo& processInfo, FrameHook&& processFrame,
                                                        BlockHook&& renderBlock);
    template <uint32_t kFullOutputs = 0, uint32_t kInputsRead = 0, class FrameHook>
    [[gnu::always_inline]] bool processAudioBuffersWith(ProcessBufferInfo& processInfo, FrameHook&& processFrame)
    {
        return processAudioBuffersWith<kFullOutputs, kInputsRead>(
            processInfo, processFrame, [](ProcessBufferInfo&, HostInfo&) { return false; });
    }

    // What a block hook does in place of the frame loop, for the frames of a block whose
    // audio it renders itself. runParameterSmoothing takes `frames` smoothing steps (it stops
    // early once a step changes nothing: every further step would change nothing either);
    // deliverMidiEvents hands the queue's events to processMIDIEvent at the frames they are due.
    // Neither may be used while sample-accurate automation is on (usesFrameAccurateUpdates).
    void runParameterSmoothing(uint32_t frames);
    static void deliverMidiEvents(IMidiEventQueue* queue, uint32_t frames);
    bool usesFrameAccurateUpdates() const { return sampleAccurateAutomation && !sampleAccurateParameters.empty(); }
    // The host time after `frames` frames (the frame loop adds one sample period per frame).
    void advanceHostInfo(HostInfo& hostInfo, uint32_t frames) const
    {
        hostInfo.absoluteFrameIndex += frames;
        hostInfo.absoluteTime += frames * getSamplePeriod();
    }

private:
    void reportSmoothingStep(PluginParameter& parameter);
    void beginBlock(HostInfo& hostInfo);
    void clearFrameArrays();
    static bool hasNullChannel(const ProcessBufferInfo& processInfo);
    // The first `count` pointers of a bus; a bus without its pointer array has null channels.
    static void copyChannelPointers(float* const* channels, uint32_t count, float** to)
    {
        if (channels)
            std::copy_n(channels, count, to);
        else
            std::fill_n(to, count, nullptr);
    }
    template <uint32_t kOutputs, uint32_t kInputsRead, bool kNullChannels, class FrameHook>
    [[gnu::always_inline]] void processFrames(ProcessBufferInfo& processInfo, HostInfo& hostInfo,
                                              FrameHook& processFrame);
    void processSubBlocks(ProcessBufferInfo& processInfo, HostInfo& hostInfo);

    mutable double periodRate = 0.0;  // the rate that `period` was computed for
    mutable double period = 0.0;
    std::vector<ChannelIOConfig> ioCombinations;
    std::vector<ChannelIOConfig> auxIOCombinations;

    alignas(64) float inputFrameData[kMaxChannelsPerBus] = {};
    alignas(64) float outputFrameData[kMaxChannelsPerBus] = {};
    alignas(64) float auxInputFrameData[kMaxChannelsPerBus] = {};
    alignas(64) float auxOutputFrameData[kMaxChannelsPerBus] = {};

    std::vector<std::unique_ptr<PluginParameter>> parameters;
    std::map<int32_t, PluginParameter*> parameterMap;
    // IDs below kDirectIDLimit, indexed directly (null where no parameter has the ID); it reaches
    // as far as the largest such ID registered, and every ID beyond it is looked up in the map.
    static constexpr int32_t kDirectIDLimit = 4096;
    std::vector<PluginParameter*> parameterByDirectID;
    PluginParameter* findPluginParameterInMap(int32_t controlID) const;
    std::vector<std::unique_ptr<PresetInfo>> presets;
};

template <uint32_t kFullOutputs, uint32_t kInputsRead, class FrameHook, class BlockHook>
inline bool PluginBase::processAudioBuffersWith(ProcessBufferInfo& processInfo, FrameHook&& processFrame,
                                                BlockHook&& renderBlock)
{
    // A block without time information still runs, on a zero timeline of its own.
    HostInfo detachedHostInfo;
    HostInfo& hostInfo = processInfo.hostInfo ? *processInfo.hostInfo : detachedHostInfo;
    beginBlock(hostInfo);

    if (!processesFrames) {
        clearFrameArrays();
        processSubBlocks(processInfo, hostInfo);
    } else {
        preProcessAudioBuffers(processInfo);
        if (!renderBlock(processInfo, hostInfo)) {
            clearFrameArrays();
            if (hasNullChannel(processInfo))
                processFrames<0, 0, true>(processInfo, hostInfo, processFrame);
            else if (kFullOutputs != 0 && processInfo.numOutputChannels == kFullOutputs)
                processFrames<kFullOutputs, kInputsRead, false>(processInfo, hostInfo, processFrame);
            else
                processFrames<0, 0, false>(processInfo, hostInfo, processFrame);
            processInfo.outputSilenceFlags =
                SilenceFlags::ofChannels(processInfo.outputs, std::min(processInfo.numOutputChannels, kMaxChannelsPerBus),
                                         processInfo.numFrames);
        }
    }

    postProcessAudioBuffers(processInfo);
    return processesFrames;
}

// kOutputs, when not 0, is the block's output channel count known at compile time, and the hook
// writes all of those slots in every frame; kInputsRead as for processAudioBuffersWith.
// kNullChannels: some channel pointer of the block is null, so every access is checked (a
// variant of its own, so that blocks with every channel present pay nothing for it).
template <uint32_t kOutputs, uint32_t kInputsRead, bool kNullChannels, class FrameHook>
inline void PluginBase::processFrames(ProcessBufferInfo& processInfo, HostInfo& hostInfo, FrameHook& processFrame)
{
    static_assert(kOutputs <= kMaxChannelsPerBus, "a bus carries at most 128 channels");
    static_assert(!kNullChannels || kOutputs == 0, "checked channels take the plain loop");
    const uint32_t numInputs = std::min(processInfo.numInputChannels, kMaxChannelsPerBus);
    const uint32_t numOutputs = kOutputs != 0 ? kOutputs : std::min(processInfo.numOutputChannels, kMaxChannelsPerBus);
    const uint32_t numAuxInputs = std::min(processInfo.numAuxInputChannels, kMaxChannelsPerBus);
    const uint32_t numAuxOutputs = std::min(processInfo.numAuxOutputChannels, kMaxChannelsPerBus);

    // Local copies of the channel pointers: nothing the hook calls can change them, so the
    // compiler keeps them out of the frame loop.
    float* inputs[kMaxChannelsPerBus];
    float* outputs[kMaxChannelsPerBus];
    float* auxInputs[kMaxChannelsPerBus];
    float* auxOutputs[kMaxChannelsPerBus];
    copyChannelPointers(processInfo.inputs, numInputs, inputs);
    copyChannelPointers(processInfo.outputs, numOutputs, outputs);
    copyChannelPointers(processInfo.auxInputs, numAuxInputs, auxInputs);
    copyChannelPointers(processInfo.auxOutputs, numAuxOutputs, auxOutputs);

    // One sample in or out of a channel that may be missing.
    auto read = [](const float* channel, uint32_t i) __attribute__((always_inline)) {
        return kNullChannels && !channel ? 0.0f : channel[i];
    };
    auto write = [](float* channel, uint32_t i, float value) __attribute__((always_inline)) {
        if (!kNullChannels || channel)
            channel[i] = value;
    };

    ProcessFrameInfo frame;
    frame.inputFrame = inputFrameData;
    frame.outputFrame = outputFrameData;
    frame.auxInputFrame = auxInputFrameData;
    frame.auxOutputFrame = auxOutputFrameData;
    frame.numInputChannels = numInputs;
    frame.numOutputChannels = numOutputs;
    frame.numAuxInputChannels = numAuxInputs;
    frame.numAuxOutputChannels = numAuxOutputs;
    frame.channelIOConfig = processInfo.channelIOConfig;
    frame.auxChannelIOConfig = processInfo.auxChannelIOConfig;
    frame.hostInfo = &hostInfo;
    frame.midiEventQueue = processInfo.midiEventQueue;

    const double samplePeriod = getSamplePeriod();
    const uint32_t numFrames = processInfo.numFrames;
    // One frame once its main inputs are in frame.inputFrame.
    auto runFrame = [&](uint32_t i) __attribute__((always_inline)) {
        for (uint32_t c = 0; c < numAuxInputs; ++c)
            auxInputFrameData[c] = read(auxInputs[c], i);

        frame.currentFrame = i;
        processFrame(frame);

        for (uint32_t c = 0; c < numAuxOutputs; ++c)
            write(auxOutputs[c], i, auxOutputFrameData[c]);
        hostInfo.absoluteFrameIndex += 1;
        hostInfo.absoluteTime += samplePeriod;
    };

    uint32_t i = 0;
    if constexpr (kOutputs != 0) {
        // Each frame still runs on its own, reading its inputs from one row of a four-frame
        // input tile and writing its outputs into one row of an output tile; the tiles move to
        // and from the channels four samples at a time. A frame's outputs are written before any
        // later frame's inputs at the same index are read, so in-place buffers stay correct.
        FrameTiles::InputFrameTile<kMaxChannelsPerBus> in;
        FrameTiles::OutputFrameTile<kOutputs> out;
        const uint32_t gathered = kInputsRead != 0 ? std::min(numInputs, kInputsRead) : numInputs;
        // Slots the hook may read that no channel fills read as 0, as the cleared frame array does.
        const uint32_t readable = kInputsRead != 0 ? kInputsRead : kMaxChannelsPerBus;
        for (auto& row : in.rows)
            std::fill(row + gathered, row + readable, 0.0f);
        for (; i + FrameTiles::kFrames <= numFrames; i += FrameTiles::kFrames) {
            in.gather(inputs, gathered, i);
            for (uint32_t row = 0; row < FrameTiles::kFrames; ++row) {
                frame.inputFrame = in.rows[row];
                frame.outputFrame = out.rows[row];
                runFrame(i + row);
            }
            out.flush(outputs, i);
        }
        // The frame arrays hold the last frame, as after the plain loop.
        if (i > 0) {
            std::copy_n(in.rows[FrameTiles::kFrames - 1], gathered, inputFrameData);
            std::copy_n(out.rows[FrameTiles::kFrames - 1], kOutputs, outputFrameData);
        }
        frame.inputFrame = inputFrameData;
        frame.outputFrame = outputFrameData;
    }
    for (; i < numFrames; ++i) {
        for (uint32_t c = 0; c < numInputs; ++c)
            inputFrameData[c] = read(inputs[c], i);
        runFrame(i);
        for (uint32_t c = 0; c < numOutputs; ++c)
            write(outputs[c], i, outputFrameData[c]);
    }
}
