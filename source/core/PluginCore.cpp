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

    addContinuousParameter(VelmoraParameters::kX, &sourceX);
    addContinuousParameter(VelmoraParameters::kY, &sourceY);
    addContinuousParameter(VelmoraParameters::kNFC, &nfcDistance);
    addPluginParameter(new PluginParameter(VelmoraParameters::kScaleGUIID, kScaleGUIName, scaleGUISizeNames(),
                                           kScaleGUISizes[VelmoraParameters::kScaleGUIDefaultIndex].name));

    initPluginParameterArray();
    return true;
}

void PluginCore::addContinuousParameter(const VelmoraParameters::ContinuousParameter& entry, double* variable)
{
    auto* parameter = new PluginParameter(entry.id, entry.name, entry.units, ctDouble, entry.minimum, entry.maximum,
                                          entry.defaultValue, taperLinear, entry.decimals);
    parameter->setSmoothing(entry.smoothed, entry.smoothingMs);
    parameter->bindVariable(variable);
    addPluginParameter(parameter);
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
        [this](ProcessBufferInfo& block, HostInfo& hostInfo) __attribute__((always_inline)) {
            return renderBlock<N, Lanes>(block, hostInfo);
        });
}

// The whole block at once (BlockEncoder), when nothing within the block can move the gains: X
// and Y reach the gains only at the block start, unless sample-accurate automation or a
// smoothed position changes them frame by frame; the frame engine takes such blocks. What the
// frame step does besides encoding (MIDI delivery, smoothing of NFC) changes no gain, so it
// runs for the block before the audio.
template <uint32_t N, uint32_t Lanes>
[[gnu::always_inline]] inline bool PluginCore::renderBlock(ProcessBufferInfo& processInfo, HostInfo& hostInfo)
{
    if (usesFrameAccurateUpdates() || smoothesThePosition()) {
        blockWorkspace.forget();  // the frame steps move the smoothers
        return false;
    }
    const uint32_t frames = processInfo.numFrames;
    deliverMidiEvents(processInfo.midiEventQueue, frames);
    runParameterSmoothing(frames);

    // Input channel 0 only; a missing channel or one the host flags silent is silence.
    const float* input = processInfo.numInputChannels > 0 && processInfo.inputs && processInfo.inputs[0] &&
                                 (processInfo.inputSilenceFlags & 1) == 0
                             ? processInfo.inputs[0]
                             : nullptr;
    const uint32_t outputCount =
        processInfo.outputs ? std::min(processInfo.numOutputChannels, kMaxChannelsPerBus) : 0;
    uint64_t silent = 0;
    if constexpr (N != 0) {
        // The host's channel list as it is, unless it holds fewer channels than the format.
        float* const* outputs = processInfo.outputs;
        float* fewer[N];
        if (outputCount < N) {
            for (uint32_t c = 0; c < N; ++c)
                fewer[c] = c < outputCount ? processInfo.outputs[c] : nullptr;
            outputs = fewer;
        }
        silent = BlockEncoder::encode<N, Lanes>(coefficientSmoothers, encoderCoefficients, input, outputs, frames,
                                                blockWorkspace);
    }
    // Channels beyond the format's carry silence, as the frame step leaves them.
    for (uint32_t c = N; c < outputCount; ++c) {
        if (float* channel = processInfo.outputs[c]) {
            BlockEncoder::Detail::clear<Lanes>(channel, frames);
            silent |= SilenceFlags::bit(c);
        }
    }
    processInfo.outputSilenceFlags = silent & (outputCount >= 64 ? ~uint64_t{0} : (uint64_t{1} << outputCount) - 1);
    advanceHostInfo(hostInfo, frames);
    return true;
}

bool PluginCore::smoothesThePosition() const
{
    return std::any_of(smoothedParameters.begin(), smoothedParameters.end(), [](const PluginParameter* p) {
        return p->controlID == ControlID::kX || p->controlID == ControlID::kY;
    });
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
    blockWorkspace.forget();  // a frame step moves the smoothers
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
    // At a block start the position is evaluated once both coordinates are in (see
    // preProcessAudioBuffers); any other update counts at once.
    if (!synchronisingPosition)
        updateCoefficients(sourceX, sourceY);
    return true;
}

bool PluginCore::updateCoefficients(double x, double y)
{
    // The same position gives the same gains.
    if (std::memcmp(&x, &coefficientsX, sizeof x) == 0 && std::memcmp(&y, &coefficientsY, sizeof y) == 0)
        return true;
    coefficientsX = x;
    coefficientsY = y;
    double coefficients[AmbisonicCoefficients::kCount];
    AmbisonicCoefficients::compute(x, y, coefficients);
    // A position without finite gains (a coordinate that is not a number) leaves the gains as
    // they were: the smoothers never take a value they could not leave again. Every gain is a
    // polynomial in x and y (channels 3 and 1), each within [-1, 1] when it is a number, so the
    // gains are finite exactly when those two are.
    if (!std::isfinite(coefficients[1]) || !std::isfinite(coefficients[3]))
        return false;
    std::copy(std::begin(coefficients), std::end(coefficients), encoderCoefficients);
    blockWorkspace.forget();
    return true;
}

bool PluginCore::preProcessAudioBuffers(ProcessBufferInfo&)
{
    // X and then Y reach their variables, each followed by postUpdatePluginParameter; the gains
    // of the first of those two positions would be replaced by the second's before any frame,
    // so only the final position is evaluated. Only when that one has no finite gains do the
    // gains of the first stand (new X with the old Y), as if both had been evaluated in turn.
    const double previousX = sourceX, previousY = sourceY;
    synchronisingPosition = true;
    syncInBoundVariablesWith([this](int32_t controlID, double value, ParameterUpdateInfo& info) {
        postUpdatePluginParameter(controlID, value, info);  // final: called directly
    });
    synchronisingPosition = false;
    if (!updateCoefficients(sourceX, sourceY) && std::memcmp(&previousX, &sourceX, sizeof sourceX) != 0 &&
        std::memcmp(&previousY, &sourceY, sizeof sourceY) != 0) {
        const double finalX = sourceX, finalY = sourceY;
        updateCoefficients(sourceX, previousY);
        coefficientsX = finalX;  // the position last evaluated, as the two steps leave it
        coefficientsY = finalY;
    }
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
    blockWorkspace.forget();
    return PluginBase::reset(resetInfo);
}

bool PluginCore::initialize(PluginInfo&) { return true; }
bool PluginCore::guiParameterChanged(int32_t, double) { return false; }
bool PluginCore::processMessage(MessageInfo&) { return false; }
bool PluginCore::processMIDIEvent(midiEvent&) { return true; }
bool PluginCore::setVectorJoystickParameters(const VectorJoystickData&) { return true; }
