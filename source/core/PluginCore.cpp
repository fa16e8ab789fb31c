#include "PluginCore.h"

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

PluginCore::PluginCore()
{
    initPluginDescriptors();

    addSupportedIOCombination({formatAmbisonics1, formatAmbisonics1});
    addSupportedIOCombination({formatAmbisonics2, formatAmbisonics2});
    addSupportedIOCombination({formatAmbisonics3, formatAmbisonics3});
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

    // Y runs downward: normalised 0 is +4 m (the front of the pad), 1 is -4 m.
    auto* y = new PluginParameter(ControlID::kY, "Y", "m", ctDouble, 4.0, -4.0, 0.0, taperLinear, 2);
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

bool PluginCore::processAudioFrame(ProcessFrameInfo& frame)
{
    if (frame.midiEventQueue)
        frame.midiEventQueue->fireMidiEvents(frame.currentFrame);
    doParameterSmoothing();

    const uint32_t count = encodedChannelCount(frame.channelIOConfig.outputChannelFormat);
    if (count == 0)
        return false;
    const double input = frame.numInputChannels > 0 ? frame.inputFrame[0] : 0.0;
    coefficientSmoothers.smoothAndScale(encoderCoefficients, input, frame.outputFrame, count);
    return true;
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
    AmbisonicCoefficients::compute(sourceX, sourceY, encoderCoefficients);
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
