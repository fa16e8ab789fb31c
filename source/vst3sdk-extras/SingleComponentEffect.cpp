/*
 * Joins the audio component and its edit controller in one object on top of the SDK's
 * EditControllerEx1. Four bus lists, one per pairing of audio or event with input or output, are
 * filled by the add methods, read by the host's bus queries through getBusList and emptied by the
 * remove methods or terminate. Parameter, unit and message calls have their arguments checked or
 * clamped here before the SDK's containers and conversions see them. Processing and state calls
 * are mostly placeholders that answer without doing work, for a derived class to override.
 */
#include "SingleComponentEffect.h"

#include <algorithm>
#include <cmath>

namespace Steinberg {
namespace Vst {

namespace {

// A normalised value within 0 and 1; 0 for NaN.
ParamValue withinUnitRange(ParamValue value) { return value > 0.0 ? std::min(value, 1.0) : 0.0; }

// The SDK's text-to-number conversion on Linux goes through a UTF-8 converter that throws on an
// unpaired surrogate; such text is refused before it gets there.
bool isWellFormedUtf16(const TChar* text)
{
    // Needs zero-terminated text. A high surrogate must be followed at once by a low one, and a
    // low one may not stand alone.
    for (; *text != 0; ++text) {
        const auto unit = static_cast<char16>(*text);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // Reading one unit ahead stays within the text: after the last unit comes the
            // terminating zero, which is below 0xDC00, so a high surrogate at the very end is
            // refused too.
            const auto next = static_cast<char16>(text[1]);
            if (next < 0xDC00 || next > 0xDFFF)
                return false;
            // Steps over the low half just checked, or the next round would take it for an
            // unpaired one: D83D DE00 passes as one pair, DE00 alone is refused.
            ++text;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

}  // namespace

SingleComponentEffect::SingleComponentEffect()
    : audioInputs(kAudio, kInput), audioOutputs(kAudio, kOutput), eventInputs(kEvent, kInput),
      eventOutputs(kEvent, kOutput)
{
    // These values hold until setupProcessing accepts the host's, so code that reads processSetup
    // earlier finds a non-zero rate and block size.
    processSetup.processMode = kRealtime;
    processSetup.symbolicSampleSize = kSample32;
    processSetup.maxSamplesPerBlock = 1024;
    processSetup.sampleRate = 44100.0;
}

SingleComponentEffect::~SingleComponentEffect() = default;

AudioBus* SingleComponentEffect::addAudioInput(const TChar* name, SpeakerArrangement arrangement, BusType busType,
                                               int32 flags)
{
    auto* bus = new AudioBus(name, busType, flags, arrangement);
    // The false tells IPtr not to add a reference: the list takes over the one that new created,
    // and the bus goes when its entry does. The returned pointer is borrowed, and the bus's host
    // index is its place in the list, so the order of the add calls matters. The other three add
    // methods work the same way.
    audioInputs.push_back(IPtr<Bus>(bus, false));
    return bus;
}

AudioBus* SingleComponentEffect::addAudioOutput(const TChar* name, SpeakerArrangement arrangement, BusType busType,
                                                int32 flags)
{
    auto* bus = new AudioBus(name, busType, flags, arrangement);
    audioOutputs.push_back(IPtr<Bus>(bus, false));
    return bus;
}

EventBus* SingleComponentEffect::addEventInput(const TChar* name, int32 channels, BusType busType, int32 flags)
{
    auto* bus = new EventBus(name, busType, flags, channels);
    eventInputs.push_back(IPtr<Bus>(bus, false));
    return bus;
}

EventBus* SingleComponentEffect::addEventOutput(const TChar* name, int32 channels, BusType busType, int32 flags)
{
    auto* bus = new EventBus(name, busType, flags, channels);
    eventOutputs.push_back(IPtr<Bus>(bus, false));
    return bus;
}

AudioBus* SingleComponentEffect::getAudioInput(int32 index)
{
    if (index < 0 || index >= static_cast<int32>(audioInputs.size()))
        return nullptr;
    // Only addAudioInput fills the list, so every entry is an AudioBus (no type test per block).
    return static_cast<AudioBus*>(audioInputs[static_cast<size_t>(index)].get());
}

AudioBus* SingleComponentEffect::getAudioOutput(int32 index)
{
    if (index < 0 || index >= static_cast<int32>(audioOutputs.size()))
        return nullptr;
    // Only addAudioOutput fills the list, so every entry is an AudioBus.
    return static_cast<AudioBus*>(audioOutputs[static_cast<size_t>(index)].get());
}

// Drops the audio buses only, so they can be rebuilt while the event buses stay. Pointers obtained
// earlier from addAudioInput, addAudioOutput or the getters must not be used afterwards unless the
// caller holds its own reference.
tresult SingleComponentEffect::removeAudioBusses()
{
    audioInputs.clear();
    audioOutputs.clear();
    return kResultOk;
}

tresult SingleComponentEffect::removeEventBusses()
{
    eventInputs.clear();
    eventOutputs.clear();
    return kResultOk;
}

tresult SingleComponentEffect::removeAllBusses()
{
    removeAudioBusses();
    removeEventBusses();
    return kResultOk;
}

// Null stands for an unknown media type or direction; getBusCount turns that into 0, getBusInfo
// and activateBus into kInvalidArgument.
BusList* SingleComponentEffect::getBusList(MediaType type, BusDirection dir)
{
    if (type == kAudio)
        return dir == kInput ? &audioInputs : dir == kOutput ? &audioOutputs : nullptr;
    if (type == kEvent)
        return dir == kInput ? &eventInputs : dir == kOutput ? &eventOutputs : nullptr;
    return nullptr;
}

tresult PLUGIN_API SingleComponentEffect::initialize(FUnknown* context)
{
    return EditControllerEx1::initialize(context);
}

tresult PLUGIN_API SingleComponentEffect::terminate()
{
    // Buses live from their add call until here, so a later initialize starts from empty lists
    // instead of adding to the old ones.
    removeAllBusses();
    return EditControllerEx1::terminate();
}

tresult PLUGIN_API SingleComponentEffect::getControllerClassId(TUID)
{
    // Its own controller: there is no separate controller class to name.
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::setIoMode(IoMode) { return kNotImplemented; }

int32 PLUGIN_API SingleComponentEffect::getBusCount(MediaType type, BusDirection dir)
{
    const BusList* list = getBusList(type, dir);
    return list ? static_cast<int32>(list->size()) : 0;
}

tresult PLUGIN_API SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& info)
{
    BusList* list = getBusList(type, dir);
    if (!list || index < 0 || index >= static_cast<int32>(list->size()))
        return kInvalidArgument;
    Bus* bus = (*list)[static_cast<size_t>(index)];
    // A bus does not know its own media type or direction, only the list it sits in does, so both
    // are filled in here and the bus supplies the rest.
    info.mediaType = type;
    info.direction = dir;
    return bus->getInfo(info) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::getRoutingInfo(RoutingInfo&, RoutingInfo&) { return kNotImplemented; }

tresult PLUGIN_API SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index, TBool state)
{
    BusList* list = getBusList(type, dir);
    if (!list || index < 0 || index >= static_cast<int32>(list->size()))
        return kInvalidArgument;
    (*list)[static_cast<size_t>(index)]->setActive(state);
    return kResultTrue;
}

// Succeeds without work, whereas the state calls below, setProcessing and process report
// kNotImplemented until a derived class overrides them.
tresult PLUGIN_API SingleComponentEffect::setActive(TBool) { return kResultOk; }

tresult PLUGIN_API SingleComponentEffect::setState(IBStream*) { return kNotImplemented; }

tresult PLUGIN_API SingleComponentEffect::getState(IBStream*) { return kNotImplemented; }

// Accepts a proposal only when it equals the current layout, and changes nothing either way. With
// one stereo output and no input, a proposal of one mono output gets kResultFalse and the bus
// stays stereo.
tresult PLUGIN_API SingleComponentEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                             SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns < 0 || numOuts < 0 || (numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
        return kInvalidArgument;
    // Equal counts are required first, so the loops below compare every bus with its proposed
    // arrangement and leave none unmatched.
    if (numIns != static_cast<int32>(audioInputs.size()) || numOuts != static_cast<int32>(audioOutputs.size()))
        return kResultFalse;
    for (int32 i = 0; i < numIns; ++i) {
        const AudioBus* bus = getAudioInput(i);
        if (!bus || bus->getArrangement() != inputs[i])
            return kResultFalse;
    }
    for (int32 i = 0; i < numOuts; ++i) {
        const AudioBus* bus = getAudioOutput(i);
        if (!bus || bus->getArrangement() != outputs[i])
            return kResultFalse;
    }
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index,
                                                            SpeakerArrangement& arrangement)
{
    // The getters check the index, so a bad index and an unknown direction both end as null, and
    // the caller's arrangement is left untouched.
    const AudioBus* bus = dir == kInput ? getAudioInput(index) : dir == kOutput ? getAudioOutput(index) : nullptr;
    if (!bus)
        return kInvalidArgument;
    arrangement = bus->getArrangement();
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::setupProcessing(ProcessSetup& setup)
{
    // Asks the virtual method, so an override that takes other sample sizes widens this check as
    // well. A refused setup leaves the previous one in force.
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    processSetup = setup;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setProcessing(TBool) { return kNotImplemented; }

tresult PLUGIN_API SingleComponentEffect::process(ProcessData&) { return kNotImplemented; }

tresult PLUGIN_API SingleComponentEffect::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    // The SDK container indexes with a checked access that throws on a bad index.
    if (paramIndex < 0 || paramIndex >= parameters.getParameterCount())
        return kInvalidArgument;
    return EditControllerEx1::getParameterInfo(paramIndex, info);
}

tresult PLUGIN_API SingleComponentEffect::getParamStringByValue(ParamID tag, ParamValue valueNormalized,
                                                                String128 string)
{
    // NaN has to be refused here: it compares false with both bounds below and would pass through
    // the clamping unchanged.
    if (!string || std::isnan(valueNormalized))
        return kInvalidArgument;
    // List parameters index their entries with the value; keep it inside the list.
    if (valueNormalized < 0.0)
        valueNormalized = 0.0;
    else if (valueNormalized > 1.0)
        valueNormalized = 1.0;
    return EditControllerEx1::getParamStringByValue(tag, valueNormalized, string);
}

tresult PLUGIN_API SingleComponentEffect::getParamValueByString(ParamID tag, TChar* string,
                                                                ParamValue& valueNormalized)
{
    if (!string)
        return kInvalidArgument;
    if (!isWellFormedUtf16(string))
        return kResultFalse;
    // Parsed into a local so that the caller's value changes only on success.
    ParamValue parsed = 0.0;
    const tresult result = EditControllerEx1::getParamValueByString(tag, string, parsed);
    if (result != kResultTrue || std::isnan(parsed))
        return kResultFalse;
    valueNormalized = parsed;
    return kResultTrue;
}

ParamValue PLUGIN_API SingleComponentEffect::normalizedParamToPlain(ParamID tag, ParamValue valueNormalized)
{
    // The parameters' conversions extrapolate, and a list's indexes its entries with the value.
    const ParamValue normalized = withinUnitRange(valueNormalized);
    Parameter* parameter = getParameterObject(tag);
    // An unknown ID has no conversion and gives back the clamped value itself: 1.5 returns 1.
    return parameter ? parameter->toPlain(normalized) : normalized;
}

ParamValue PLUGIN_API SingleComponentEffect::plainParamToNormalized(ParamID tag, ParamValue plainValue)
{
    Parameter* parameter = getParameterObject(tag);
    if (!parameter)
        return withinUnitRange(plainValue);
    // The plain range is taken from the parameter's own conversion at both ends, so this works for
    // any parameter type without knowing its minimum and maximum.
    const ParamValue start = parameter->toPlain(0.0);
    const ParamValue end = parameter->toPlain(1.0);
    // std::clamp needs its lower bound first, hence the min and max, which also cover a range that
    // runs downwards. On a range of 20 to 20000, a plain 30000 becomes 20000 and so normalises to
    // 1; NaN counts as the start of the range.
    const ParamValue plain =
        std::isnan(plainValue) ? start : std::clamp(plainValue, std::min(start, end), std::max(start, end));
    // An empty range divides by zero in the SDK's conversion; its one position is 0.
    return withinUnitRange(parameter->toNormalized(plain));
}

tresult PLUGIN_API SingleComponentEffect::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    // Checked here as in getParameterInfo, so the base class is asked only about units that exist.
    if (unitIndex < 0 || unitIndex >= static_cast<int32>(units.size()))
        return kInvalidArgument;
    return EditControllerEx1::getUnitInfo(unitIndex, info);
}

tresult PLUGIN_API SingleComponentEffect::notify(IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    // The SDK reads a text message's attributes without asking whether there are any.
    if (!message->getAttributes())
        return kResultFalse;
    return EditControllerEx1::notify(message);
}

}  // namespace Vst
}  // namespace Steinberg
