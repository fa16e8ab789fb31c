#include "PluginCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// Channels written for each Ambisonic output format; other formats write none.
uint32_t encodedChannelCount(uint32_t outputFormat)
{
    switch (outputFormat) {
    case formatAmbisonics1:
        return 4;
    case formatAmbisonics2:
        return 9;
    case formatAmbisonics3:
        return 16;
    default:
        return 0;
    }
}

}  // namespace

PluginCore::PluginCore() : encodeBlockWithBestInstructions(chooseEncodeBlock())
{
    initPluginDescriptors();

    addSupportedIOCombination({formatAmbisonics1, formatAmbisonics1});
    addSupportedIOCombination({formatAmbisonics2, formatAmbisonics2});
    addSupportedIOCombination({formatAmbisonics3, formatAmbisonics3});
    // The plug-in's own layout (a mono source in, an order's channels out), for each order: a
    // host proposes exactly what the plug-in offers, or a mono track with the order it wants.
    addSupportedIOCombination({formatMono, formatAmbisonics1});
    addSupportedIOCombination({formatMono, formatAmbisonics2});
    addSupportedIOCombination({formatMono, formatAmbisonics3});
    addSupportedAuxIOCombination({formatMono, formatNone});
    addSupportedAuxIOCombination({formatStereo, formatNone});

    initPluginParameters();
}

bool PluginCore::initPluginDescriptors()
{
    pluginName = kPluginName;
    shortPluginName = kShortPluginName;
    vendorName = kVendorName;
    pluginTypeCode = getPluginType();
    usesSidechain = false;
    latencySamples = 0;
    tailTimeMs = 0.0;
    tailIsInfinite = false;
    aaxManufacturerCode = kAAXManufacturerCode;
    aaxProductCode = kAAXProductCode;
    aaxEffectID = std::string("aaxDeveloper.") + kPluginName;
    aaxBundleID = kAAXBundleID;
    aaxCategoryCode = 0;
    fourCharCode = kFourCharCode;
    vstFUID = kVSTFUID;
    sampleAccurateAutomation = false;
    sampleAccurateGranularity = 1;
    vst3BundleID = kVST3BundleID;
    auBundleID = kAUBundleID;
    auBundleName = kAUBundleName;
    return true;
}

bool PluginCore::initPluginParameters()
{
    if (getPluginParameterCount() > 0)
        return false;

    auto* x = new PluginParameter(ControlID::kX, "X", "m", ctDouble, -4.0, 4.0, 4.0, taperLinear, 2);
    x->setSmoothing(false, 20.0);
    x->bindVariable(&sourceX);
    addPluginParameter(x);

    // Y rises like X, from -4 m (right) to +4 m (left): hosts take a range's ends from the
    // normalised values 0 and 1 and expect the first to be the lower.
    auto* y = new PluginParameter(ControlID::kY, "Y", "m", ctDouble, -4.0, 4.0, 0.0, taperLinear, 2);
    y->setSmoothing(false, 20.0);
    y->bindVariable(&sourceY);
    addPluginParameter(y);

    auto* nfc = new PluginParameter(ControlID::kNFC, "NFC", "m", ctDouble, 0.0, 4.0, 0.0, taperLinear, 2);
    nfc->setSmoothing(true, 20.0);
    nfc->bindVariable(&nfcDistance);
    addPluginParameter(nfc);

    auto* scaleGUI = new PluginParameter(ControlID::kScaleGUI, "Scale GUI", "tiny,small,medium,normal,large,giant",
                                         std::string("normal"));
    addPluginParameter(scaleGUI);

    initPluginParameterArray();
    return true;
}

bool PluginCore::initPluginPresets() { return true; }

// The base's engine with this class's frame step called directly, specialised for the block's
// output format (the same for every frame of a block), so that the compiler fuses the step with
// the frame loop. Compiled twice: for the x86-64 baseline and for AVX, chosen at construction.
template <uint32_t N, uint32_t Lanes>
[[gnu::always_inline]] inline bool PluginCore::encodeBlock(ProcessBufferInfo& processInfo)
{
    // The step writes all N outputs and reads input channel 0 only.
    return processAudioBuffersWith<N, 1>(
        processInfo, [this](ProcessFrameInfo& frame) __attribute__((always_inline)) { encodeFrame<N, Lanes, true>(frame); },
        [this](ProcessBufferInfo& block, HostInfo& hostInfo) { return renderSilentBlock<N>(block, hostInfo); });
}

template <uint32_t N>
bool PluginCore::renderSilentBlock(ProcessBufferInfo& processInfo, HostInfo& hostInfo)
{
    // Silence in and every gain settled: silence out, whatever the gains are. The frame loop
    // would only have multiplied zeros; the block's MIDI and parameter smoothing still happen.
    const bool silentInput = processInfo.numInputChannels == 0 || !processInfo.inputs || !processInfo.inputs[0] ||
                             (processInfo.inputSilenceFlags & 1) != 0;
    if (!silentInput || usesFrameAccurateUpdates() || !coefficientSmoothers.settled<N>(encoderCoefficients))
        return false;
    deliverMidiEvents(processInfo.midiEventQueue, processInfo.numFrames);
    runParameterSmoothing(processInfo.numFrames);
    const uint32_t outputs = processInfo.outputs ? std::min(processInfo.numOutputChannels, kMaxChannelsPerBus) : 0;
    uint64_t flags = 0;
    for (uint32_t c = 0; c < outputs; ++c) {
        if (float* channel = processInfo.outputs[c]) {
            std::memset(channel, 0, processInfo.numFrames * sizeof(float));
            flags |= SilenceFlags::bit(c);
        }
    }
    processInfo.outputSilenceFlags = flags;
    advanceHostInfo(hostInfo, processInfo.numFrames);
    return true;
}

template <uint32_t Lanes>
[[gnu::always_inline]] inline bool PluginCore::encodeBlockForFormat(ProcessBufferInfo& processInfo)
{
    switch (encodedChannelCount(processInfo.channelIOConfig.outputChannelFormat)) {
    case 4:
        return encodeBlock<4, Lanes>(processInfo);
    case 9:
        return encodeBlock<9, Lanes>(processInfo);
    case 16:
        return encodeBlock<16, Lanes>(processInfo);
    default:
        return encodeBlock<0, Lanes>(processInfo);
    }
}

bool PluginCore::encodeBlockPortable(PluginCore& core, ProcessBufferInfo& processInfo)
{
    return core.encodeBlockForFormat<2>(processInfo);
}

__attribute__((target("avx"))) bool PluginCore::encodeBlockAVX(PluginCore& core, ProcessBufferInfo& processInfo)
{
    return core.encodeBlockForFormat<4>(processInfo);
}

PluginCore::EncodeBlock PluginCore::chooseEncodeBlock()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") ? &encodeBlockAVX : &encodeBlockPortable;
}

bool PluginCore::processAudioBuffers(ProcessBufferInfo& processInfo)
{
    nextMidiFrame = 0;
    return encodeBlockWithBestInstructions(*this, processInfo);
}

bool PluginCore::processAudioFrame(ProcessFrameInfo& frame)
{
    switch (encodedChannelCount(frame.channelIOConfig.outputChannelFormat)) {
    case 4:
        return encodeFrame<4>(frame);
    case 9:
        return encodeFrame<9>(frame);
    case 16:
        return encodeFrame<16>(frame);
    default:
        return encodeFrame<0>(frame);
    }
}

bool PluginCore::updatePluginParameter(int32_t controlID, double controlValue, ParameterUpdateInfo& paramInfo)
{
    setPIParamValue(controlID, controlValue);
    postUpdatePluginParameter(controlID, controlValue, paramInfo);
    return true;
}

bool PluginCore::updatePluginParameterNormalized(int32_t controlID, double normalizedValue,
                                                 ParameterUpdateInfo& paramInfo)
{
    const double plain = setPIParamValueNormalized(controlID, normalizedValue, paramInfo.applyTaper);
    postUpdatePluginParameter(controlID, plain, paramInfo);
    return true;
}

bool PluginCore::postUpdatePluginParameter(int32_t controlID, double, ParameterUpdateInfo&)
{
    if (controlID != ControlID::kX && controlID != ControlID::kY)
        return false;
    // The bound variables, not the value argument: a new position counts once it was synchronised.
    double coefficients[AmbisonicCoefficients::kCount];
    AmbisonicCoefficients::compute(sourceX, sourceY, coefficients);
    // A position without finite gains (a coordinate that is not a number) leaves the gains as
    // they were: the smoothers never take a value they could not leave again.
    if (std::all_of(std::begin(coefficients), std::end(coefficients), [](double c) { return std::isfinite(c); }))
        std::copy(std::begin(coefficients), std::end(coefficients), encoderCoefficients);
    return true;
}

bool PluginCore::preProcessAudioBuffers(ProcessBufferInfo&)
{
    syncInBoundVariables();
    return true;
}

bool PluginCore::postProcessAudioBuffers(ProcessBufferInfo&)
{
    updateOutBoundVariables();
    return true;
}

bool PluginCore::reset(ResetInfo& resetInfo)
{
    sampleRate = resetInfo.sampleRate;
    bitDepth = resetInfo.bitDepth;
    // Resume from the gains last computed, without a glide.
    for (uint32_t i = 0; i < AmbisonicCoefficients::kCount; ++i)
        coefficientSmoothers.init(i, encoderCoefficients[i]);
    return PluginBase::reset(resetInfo);
}

bool PluginCore::initialize(PluginInfo&) { return true; }
bool PluginCore::guiParameterChanged(int32_t, double) { return false; }
bool PluginCore::processMessage(MessageInfo&) { return false; }
bool PluginCore::processMIDIEvent(midiEvent&) { return true; }
bool PluginCore::setVectorJoystickParameters(const VectorJoystickData&) { return true; }
