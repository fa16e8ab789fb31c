/*
 * Keeps a plug-in core's parameters, channel format pairs and presets, and runs the parts of block
 * processing that do not depend on the core's type. Parameters are added first;
 * initPluginParameterArray then sorts them into the lists that sample-accurate automation,
 * metering and smoothing work from, so those lists stay empty or stale until it runs. A value
 * change from automation or smoothing follows one path: the parameter's value is set, pushed to
 * its bound variable, then reported through postUpdatePluginParameter. Audio goes through the
 * engine frame by frame, or through processSubBlocks in slices.
 */
#include "PluginBase.h"

#include "ChannelFormats.h"
#include "NumericConversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

PluginBase::PluginBase() = default;
PluginBase::~PluginBase() = default;

// --- default hooks ---

bool PluginBase::reset(ResetInfo& resetInfo)
{
    // The owning list is walked rather than a derived one, so this also works before
    // initPluginParameterArray has run.
    for (auto& parameter : parameters)
        parameter->setSmootherRate(resetInfo.sampleRate);
    return true;
}

bool PluginBase::initialize(PluginInfo& info)
{
    pluginInfo = info;
    return true;
}

// The defaults from here on do nothing and answer true, so a core without its own handling reports
// success.
bool PluginBase::fireBlockMidiEvents(IMidiEventQueue*) { return true; }
bool PluginBase::renderAudioBlock(AudioBlockInfo&) { return true; }
bool PluginBase::guiParameterChanged(int32_t, double) { return true; }
bool PluginBase::processMessage(MessageInfo&) { return true; }
bool PluginBase::processMIDIEvent(midiEvent&) { return true; }
bool PluginBase::setVectorJoystickParameters(const VectorJoystickData&) { return true; }

// --- block engine ---

bool PluginBase::processAudioBuffers(ProcessBufferInfo& processInfo)
{
    return processAudioBuffersWith(processInfo, [this](ProcessFrameInfo& frame) { processAudioFrame(frame); });
}

// Has to run before doVST3SAAUpdates in a block, because that method reads this flag to decide
// whether to look at the update queues.
void PluginBase::beginBlock(HostInfo& hostInfo) { sampleAccurateAutomation = hostInfo.sampleAccurateUpdates; }

void PluginBase::clearFrameArrays()
{
    // sizeof covers the samples only while these members are true arrays; changed to pointers,
    // just a pointer's worth of bytes would be cleared.
    std::memset(inputFrameData, 0, sizeof inputFrameData);
    std::memset(outputFrameData, 0, sizeof outputFrameData);
    std::memset(auxInputFrameData, 0, sizeof auxInputFrameData);
    std::memset(auxOutputFrameData, 0, sizeof auxOutputFrameData);
}

bool PluginBase::hasNullChannel(const ProcessBufferInfo& processInfo)
{
    auto anyNull = [](float* const* channels, uint32_t count) {
        // A missing channel table is acceptable for a bus without channels, but counts as null
        // once the bus claims at least one.
        if (!channels)
            return count != 0;
        // The scan stops at kMaxChannelsPerBus, so a larger count from the host does not make it
        // read table entries past that limit.
        return std::any_of(channels, channels + std::min(count, kMaxChannelsPerBus),
                           [](const float* channel) { return channel == nullptr; });
    };
    return anyNull(processInfo.inputs, processInfo.numInputChannels) ||
           anyNull(processInfo.outputs, processInfo.numOutputChannels) ||
           anyNull(processInfo.auxInputs, processInfo.numAuxInputChannels) ||
           anyNull(processInfo.auxOutputs, processInfo.numAuxOutputChannels);
}

// Takes one smoothing step per frame until a step answers false. If the first of 512 calls does
// so, the other 511 are skipped.
void PluginBase::runParameterSmoothing(uint32_t frames)
{
    for (uint32_t i = 0; i < frames; ++i)
        if (!doParameterSmoothing())
            break;
}

void PluginBase::deliverMidiEvents(IMidiEventQueue* queue, uint32_t frames)
{
    if (!queue)
        return;
    // Jumps from one event frame to the next instead of testing each frame. With events at 3 and
    // 40 in a block of 64, it fires 3, searches from 4, fires 40, then searches from 41 and ends
    // on an answer of 64 or more. Since the search resumes one frame later, a single
    // fireMidiEvents call has to deliver all events of its frame.
    for (uint32_t frame = queue->getNextEventFrame(0); frame < frames; frame = queue->getNextEventFrame(frame + 1))
        queue->fireMidiEvents(frame);
}

void PluginBase::processSubBlocks(ProcessBufferInfo& processInfo, HostInfo& hostInfo)
{
    preProcessAudioBuffers(processInfo);

    const uint32_t total = processInfo.numFrames;
    // 150 frames with a subBlockSize of 64 give two full blocks and a remainder of 22 that starts
    // at frame 128. A size of 0 turns the whole buffer into one remainder block and avoids
    // dividing by zero.
    const uint32_t fullBlocks = subBlockSize == 0 ? 0 : total / subBlockSize;
    const uint32_t remainder = subBlockSize == 0 ? total : total % subBlockSize;

    // These pointers and the time below describe the start of the whole buffer and are not
    // advanced per slice, so a renderer has to add blockStartFrame itself. blockInfo is passed on
    // by reference, so a field changed while rendering one slice stays changed for the next unless
    // the loop sets it again.
    blockInfo.inputs = processInfo.inputs;
    blockInfo.outputs = processInfo.outputs;
    blockInfo.auxInputs = processInfo.auxInputs;
    blockInfo.auxOutputs = processInfo.auxOutputs;
    blockInfo.numInputChannels = processInfo.numInputChannels;
    blockInfo.numOutputChannels = processInfo.numOutputChannels;
    blockInfo.numAuxInputChannels = processInfo.numAuxInputChannels;
    blockInfo.numAuxOutputChannels = processInfo.numAuxOutputChannels;
    blockInfo.absoluteTime = hostInfo.absoluteTime;
    blockInfo.bpm = hostInfo.bpm;
    blockInfo.timeSignatureNumerator = hostInfo.timeSignatureNumerator;
    blockInfo.timeSignatureDenominator = hostInfo.timeSignatureDenominator;

    for (uint32_t k = 0; k < fullBlocks; ++k) {
        blockInfo.blockIndex = k;
        blockInfo.blockSize = subBlockSize;
        blockInfo.blockStartFrame = k * subBlockSize;
        // Events are fired before rendering so that they can affect the samples of this same
        // slice; the reverse order would delay them by one slice.
        fireBlockMidiEvents(processInfo.midiEventQueue);
        renderAudioBlock(blockInfo);
    }
    if (remainder != 0) {
        blockInfo.blockIndex = fullBlocks;
        blockInfo.blockSize = remainder;
        blockInfo.blockStartFrame = total - remainder;
        fireBlockMidiEvents(processInfo.midiEventQueue);
        renderAudioBlock(blockInfo);
    }
}

void PluginBase::syncInBoundVariables()
{
    syncInBoundVariablesWith([this](int32_t controlID, double value, ParameterUpdateInfo& info) {
        postUpdatePluginParameter(controlID, value, info);
    });
}

// Applies at most one queued point per listed parameter and answers whether any was applied. For a
// range of 20 to 220, a point of 0.5 stores 120 even if the parameter has a logarithmic taper.
bool PluginBase::doVST3SAAUpdates()
{
    if (sampleAccurateParameters.empty() || !sampleAccurateAutomation)
        return false;
    bool updated = false;
    for (PluginParameter* parameter : sampleAccurateParameters) {
        IParameterUpdateQueue* queue = parameter->getParameterUpdateQueue();
        double normalized = 0.0;
        // A parameter without a queue, without a new point, or with a NaN or infinite one keeps
        // its value and causes no report.
        if (!queue || !queue->getNextValue(normalized) || !std::isfinite(normalized))
            continue;
        // Sample-accurate points are mapped linearly, whatever the taper.
        parameter->controlValue.store(
            static_cast<float>(parameter->minValue + (parameter->maxValue - parameter->minValue) * normalized));
        ParameterUpdateInfo info;
        info.sampleAccurateUpdate = true;
        info.applyTaper = true;
        // The push comes after the store and before the report, so the hook runs once the bound
        // variable has had its chance to follow the new value.
        info.boundVariableUpdated = parameter->pushToBoundVariable();
        postUpdatePluginParameter(parameter->controlID, parameter->readValue(), info);
        updated = true;
    }
    return updated;
}

// Does not advance the smoother itself; it publishes the value the parameter already holds, marked
// as a smoothing update so that the hook can tell it from automation.
void PluginBase::reportSmoothingStep(PluginParameter& parameter)
{
    ParameterUpdateInfo info;
    info.smoothingUpdate = true;
    info.applyTaper = true;
    info.boundVariableUpdated = parameter.pushToBoundVariable();
    postUpdatePluginParameter(parameter.controlID, parameter.readValue(), info);
}

// Works against the usual direction: the core writes its meter variables and the parameters read
// them, so this belongs after the audio that produced the readings.
void PluginBase::updateOutBoundVariables()
{
    for (PluginParameter* parameter : meterParameters)
        parameter->pullFromBoundVariable();
}

// --- parameter registry ---

int32_t PluginBase::addPluginParameter(PluginParameter* parameter, double rate)
{
    // Ownership passes to the list here, so the caller must neither delete the parameter nor add
    // the same pointer twice.
    parameters.emplace_back(parameter);
    // A second parameter with the same ID is only listed: look-ups by ID find the first.
    const bool first = parameterMap.emplace(parameter->controlID, parameter).second;
    // IDs from 0 to kDirectIDLimit - 1 also get a slot in a table indexed by ID; negative and
    // larger ones are reachable through the map alone.
    if (first && parameter->controlID >= 0 && parameter->controlID < kDirectIDLimit) {
        const auto index = static_cast<size_t>(parameter->controlID);
        // The table grows just far enough: a first ID of 12 makes it 13 entries long, with the 12
        // before it null.
        if (parameterByDirectID.size() <= index)
            parameterByDirectID.resize(index + 1, nullptr);
        parameterByDirectID[index] = parameter;
    }
    parameter->prepareSmoother(rate);
    return static_cast<int32_t>(parameters.size()) - 1;
}

void PluginBase::initPluginParameterArray()
{
    // Clearing first lets this be called again without listing a parameter twice. Membership is
    // decided from the flags as they are now, so changing smoothingEnabled, sampleAccurateEnabled
    // or controlType later needs another call. One parameter may be in several lists.
    parameterArray.clear();
    sampleAccurateParameters.clear();
    smoothedParameters.clear();
    meterParameters.clear();
    for (auto& owned : parameters) {
        PluginParameter* parameter = owned.get();
        parameterArray.push_back(parameter);
        if (parameter->isContinuous() && parameter->sampleAccurateEnabled)
            sampleAccurateParameters.push_back(parameter);
        if (parameter->isContinuous() && parameter->smoothingEnabled)
            smoothedParameters.push_back(parameter);
        if (parameter->controlType == ctMeter)
            meterParameters.push_back(parameter);
    }
}

PluginParameter* PluginBase::getPluginParameterByIndex(int32_t index) const
{
    if (index < 0 || index >= getPluginParameterCount())
        return nullptr;
    return parameters[static_cast<size_t>(index)].get();
}

PluginParameter* PluginBase::findPluginParameterInMap(int32_t controlID) const
{
    auto found = parameterMap.find(controlID);
    return found == parameterMap.end() ? nullptr : found->second;
}

// Walks the parameters of one type with startIndex as the cursor: start at 0, and a match at index
// 4 leaves 5 for the next call. The end gives null and -1; because negative starts are raised to
// 0, calling again after that begins a new round, so loops must stop on null.
PluginParameter* PluginBase::getNextParameterOfType(int32_t& startIndex, controlVariableType controlType) const
{
    for (int32_t i = std::max(startIndex, 0); i < getPluginParameterCount(); ++i) {
        if (parameters[static_cast<size_t>(i)]->controlType == controlType) {
            startIndex = i + 1;
            return parameters[static_cast<size_t>(i)].get();
        }
    }
    startIndex = -1;
    return nullptr;
}

void PluginBase::setParamAuxAttribute(int32_t controlID, const AuxParameterAttribute& auxAttribute)
{
    if (PluginParameter* parameter = getPluginParameterByID(controlID))
        parameter->setAuxAttribute(auxAttribute.attributeID, auxAttribute);
}

// --- values by ID ---

void PluginBase::setPIParamValue(int32_t controlID, double actualValue)
{
    if (PluginParameter* parameter = getPluginParameterByID(controlID))
        parameter->writeValue(actualValue);
}

double PluginBase::setPIParamValueNormalized(int32_t controlID, double normalizedValue, bool applyTaper)
{
    PluginParameter* parameter = getPluginParameterByID(controlID);
    return parameter ? parameter->writeNormalized(normalizedValue, applyTaper, false) : 0.0;
}

// An unknown ID reads as 0, just like a parameter whose value is 0. A caller that must tell them
// apart has to look up the parameter first.
double PluginBase::getPIParamValueDouble(int32_t controlID) const
{
    PluginParameter* parameter = getPluginParameterByID(controlID);
    return parameter ? parameter->readValue() : 0.0;
}

float PluginBase::getPIParamValueFloat(int32_t controlID) const
{
    PluginParameter* parameter = getPluginParameterByID(controlID);
    return parameter ? parameter->readValue() : 0.0f;
}

int32_t PluginBase::getPIParamValueInt(int32_t controlID) const
{
    PluginParameter* parameter = getPluginParameterByID(controlID);
    // Truncates rather than rounds: 2.9 gives 2 and -2.7 gives -2.
    return parameter ? truncateToInt32(parameter->readValue()) : 0;
}

uint32_t PluginBase::getPIParamValueUInt(int32_t controlID) const
{
    PluginParameter* parameter = getPluginParameterByID(controlID);
    // A negative value wraps instead of stopping at 0, so -1.0 reads as 4294967295.
    return parameter ? truncateToUInt32(parameter->readValue()) : 0;
}

bool PluginBase::updatePIParamBoundValue(int32_t controlID)
{
    PluginParameter* parameter = getPluginParameterByID(controlID);
    return parameter ? parameter->pushToBoundVariable() : false;
}

bool PluginBase::compareSelectedString(int32_t controlID, const char* compareString) const
{
    PluginParameter* parameter = getPluginParameterByID(controlID);
    // The null test has to stay ahead of the comparison, which would otherwise read through a null
    // compareString.
    return parameter && compareString && parameter->getControlValueAsString() == compareString;
}

// --- channel format pairs ---

void PluginBase::addSupportedIOCombination(ChannelIOConfig config) { ioCombinations.push_back(config); }
void PluginBase::addSupportedAuxIOCombination(ChannelIOConfig config) { auxIOCombinations.push_back(config); }

bool PluginBase::hasSupportedInputChannelFormat(uint32_t channelFormat) const
{
    // Looks at one side of the main pairs only. A true answer for mono does not say which outputs
    // mono may be paired with, and auxiliary pairs are not considered.
    return std::any_of(ioCombinations.begin(), ioCombinations.end(),
                       [&](const ChannelIOConfig& c) { return c.inputChannelFormat == channelFormat; });
}

bool PluginBase::hasSupportedOutputChannelFormat(uint32_t channelFormat) const
{
    return std::any_of(ioCombinations.begin(), ioCombinations.end(),
                       [&](const ChannelIOConfig& c) { return c.outputChannelFormat == channelFormat; });
}

uint32_t PluginBase::getInputChannelCount(uint32_t ioConfigIndex) const
{
    return ioConfigIndex < ioCombinations.size()
               ? getChannelCountForChannelFormat(ioCombinations[ioConfigIndex].inputChannelFormat)
               : 0;
}

uint32_t PluginBase::getOutputChannelCount(uint32_t ioConfigIndex) const
{
    return ioConfigIndex < ioCombinations.size()
               ? getChannelCountForChannelFormat(ioCombinations[ioConfigIndex].outputChannelFormat)
               : 0;
}

ChannelIOConfig PluginBase::getIOCombination(uint32_t index) const
{
    // The empty answer names formatNone explicitly, because a default-constructed ChannelIOConfig
    // is stereo in and out and would look like a real pair.
    return index < ioCombinations.size() ? ioCombinations[index] : ChannelIOConfig(formatNone, formatNone);
}

ChannelIOConfig PluginBase::getAuxIOCombination(uint32_t index) const
{
    return index < auxIOCombinations.size() ? auxIOCombinations[index] : ChannelIOConfig(formatNone, formatNone);
}

// --- meters ---

bool PluginBase::hasProToolsGRMeters() const
{
    return std::any_of(meterParameters.begin(), meterParameters.end(),
                       [](const PluginParameter* p) { return p->isGainReductionMeter; });
}

double PluginBase::getProToolsGRValue() const
{
    double sum = 0.0;
    uint32_t count = 0;
    for (const PluginParameter* parameter : meterParameters) {
        if (parameter->isGainReductionMeter) {
            sum += parameter->readValue();
            ++count;
        }
    }
    // The mean of the gain reduction meters, so readings of 0.2 and 0.6 give 0.4. Without such a
    // meter the guard avoids 0 / 0, which would be NaN.
    return count == 0 ? 0.0 : sum / count;
}

// --- GUI support ---

std::vector<std::unique_ptr<PluginParameter>> PluginBase::makePluginParameterVectorCopy(bool disableSmoothing) const
{
    std::vector<std::unique_ptr<PluginParameter>> copies;
    copies.reserve(parameters.size());
    for (const auto& parameter : parameters) {
        // Each copy is a separate object owned by the returned vector, in registry order, so
        // switching off its smoothing leaves the core's own parameter as it was.
        copies.push_back(std::make_unique<PluginParameter>(*parameter));
        if (disableSmoothing)
            copies.back()->smoothingEnabled = false;
    }
    return copies;
}

void PluginBase::clearUpdateGUIParameters(std::vector<GUIParameter*>& guiParameterList) const
{
    // Takes over destruction of the entries, which must therefore come from new and have no other
    // owner. Clearing afterwards leaves no dangling pointers in the caller's vector.
    for (GUIParameter* entry : guiParameterList)
        delete entry;
    guiParameterList.clear();
}

// --- presets ---

bool PluginBase::initPresetParameters(std::vector<PresetParameter>& presetParameters, bool) const
{
    // Appends without clearing, so entries already in the list stay. A negative ID is stored as
    // its unsigned equivalent, and setPresetParameter casts the same way to find it again.
    for (const auto& parameter : parameters)
        presetParameters.emplace_back(static_cast<uint32_t>(parameter->controlID), parameter->readValue());
    return !parameters.empty();
}

bool PluginBase::setPresetParameter(std::vector<PresetParameter>& presetParameters, int32_t controlID,
                                    double actualValue) const
{
    bool matched = false;
    // There is no early exit, so when an ID occurs more than once every matching entry gets the
    // value.
    for (PresetParameter& entry : presetParameters) {
        if (entry.controlID == static_cast<uint32_t>(controlID)) {
            entry.actualValue = actualValue;
            matched = true;
        }
    }
    return matched;
}

uint32_t PluginBase::addPreset(PresetInfo* preset)
{
    // The list takes ownership of the preset. The result is the new count, so the preset just
    // added has that number minus one as its index.
    presets.emplace_back(preset);
    return getPresetCount();
}

PresetInfo* PluginBase::getPreset(uint32_t index) const
{
    return index < presets.size() ? presets[index].get() : nullptr;
}

std::string PluginBase::getPresetName(uint32_t index) const
{
    return index < presets.size() ? presets[index]->presetName : std::string();
}

void PluginBase::removePreset(uint32_t index)
{
    // Destroys the preset, which ends the life of pointers obtained from getPreset, and moves
    // later ones down: after removing index 1 of three, the former index 2 is found at 1.
    if (index < presets.size())
        presets.erase(presets.begin() + index);
}

void PluginBase::removeAllPresets() { presets.clear(); }

// This default stores no extra state, so it accepts an empty trailer and refuses one with content.
bool PluginBase::loadStateTrailer(const std::string& trailer) { return trailer.empty(); }

bool PluginBase::acceptsInputChannelCount(uint32_t) const { return false; }

// False leaves the output argument untouched, so the caller must not use it in that case.
bool PluginBase::readMeterForEditor(int32_t, double&) const { return false; }
