#include "ParameterPublication.h"

#include "LinearParameter.h"
#include "ParameterText.h"
#include "PeakParameter.h"
#include "ReservedIDs.h"
#include "TaperParameter.h"

#include <string>

namespace Steinberg {
namespace Vst {
namespace Korvo {

namespace {

// A core text as a terminated UTF-16 field of the host's size (at most 127 characters kept).
struct HostText {
    explicit HostText(const std::string& text) { widenToField(text, characters, 128); }
    String128 characters;
};

template <typename RangedParameter>
Parameter* makeRanged(const PluginParameter& parameter)
{
    const HostText title(parameter.controlName);
    const HostText units(parameter.controlUnits);
    auto* published = new RangedParameter(title.characters, static_cast<ParamID>(parameter.controlID),
                                          units.characters, parameter.minValue, parameter.maxValue,
                                          parameter.defaultValue, 0, ParameterInfo::kCanAutomate, kRootUnitId);
    published->setPrecision(parameter.controlType == ctInt ? 0 : static_cast<int32>(parameter.displayDecimals));
    return published;
}

Parameter* makeStringList(const PluginParameter& parameter)
{
    const HostText title(parameter.controlName);
    auto* list = new StringListParameter(title.characters, static_cast<ParamID>(parameter.controlID), nullptr,
                                         ParameterInfo::kCanAutomate | ParameterInfo::kIsList, kRootUnitId);
    for (const std::string& entry : parameter.stringList)
        list->appendString(HostText(entry).characters);
    // The host's default is the core's default entry (a host's "reset to default" gives what a
    // fresh instance has); the current value starts where the core's selection is, so that host
    // and core agree from the start.
    if (list->getInfo().stepCount > 0) {
        list->getInfo().defaultNormalizedValue = list->toNormalized(parameter.defaultValue);
        list->setNormalized(list->toNormalized(static_cast<double>(parameter.readValue())));
    }
    return list;
}

}  // namespace

Parameter* makeHostParameter(const PluginParameter& parameter)
{
    switch (parameter.controlType) {
    case ctStringList:
        return makeStringList(parameter);
    case ctMeter:
    case ctDisplayOnly: {
        const HostText title(parameter.controlName);
        auto* meter = new PeakParameter(ParameterInfo::kIsReadOnly, static_cast<ParamID>(parameter.controlID),
                                        title.characters);
        meter->setNormalized(0.0);
        return meter;
    }
    default:
        break;
    }
    switch (parameter.controlTaper) {
    case taperLog:
        return makeRanged<LogParameter>(parameter);
    case taperAntiLog:
        return makeRanged<AntiLogParameter>(parameter);
    case taperVoltOctave:
        return makeRanged<VoltOctaveParameter>(parameter);
    default:
        return makeRanged<LinearParameter>(parameter);
    }
}

Parameter* makeMIDIProxyParameter(int32 controllerNumber)
{
    std::string name;
    if (controllerNumber == kMIDIAftertouchNumber)
        name = "midiAT";
    else if (controllerNumber == kMIDIPitchBendNumber)
        name = "midiPB";
    else
        name = "midiCC_" + std::to_string(controllerNumber);
    const HostText title(name);
    // Controller 7 is channel volume: full by default, like a fresh MIDI channel.
    const double defaultValue = controllerNumber == 7 ? 1.0 : 0.0;
    const TChar noUnits[] = {0};
    // Hidden and not automatable: the host feeds a proxy from MIDI through the controller mapping,
    // and its value is no part of the saved state, so a host must not offer it as a value of the
    // project that it would then lose on reload.
    return new RangeParameter(title.characters, kMIDIProxyFirstID + static_cast<ParamID>(controllerNumber), noUnits,
                              0.0, 1.0, defaultValue, 0, ParameterInfo::kIsHidden, kRootUnitId);
}

Parameter* makeBypassParameter()
{
    const HostText title("Bypass");
    const TChar noUnits[] = {0};
    // A toggle (one step), as hosts expect of the bypass parameter: "Off" at 0, "On" at 1.
    return new RangeParameter(title.characters, kBypassParamID, noUnits, 0.0, 1.0, 0.0, 1,
                              ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, kRootUnitId);
}

StringListParameter* makePresetSelector(const PluginBase& core)
{
    if (core.getPresetCount() == 0)
        return nullptr;
    const HostText title("MyPresets");
    const TChar noUnits[] = {0};
    auto* selector = new StringListParameter(title.characters, kPresetSelectorParamID, noUnits,
                                             ParameterInfo::kIsProgramChange, kRootUnitId);
    for (uint32_t i = 0; i < core.getPresetCount(); ++i)
        selector->appendString(HostText(core.getPresetName(i)).characters);
    return selector;
}

ProgramList* makeFactoryProgramList(const PluginBase& core)
{
    if (core.getPresetCount() == 0)
        return nullptr;
    const HostText name("Factory Presets");
    auto* list = new ProgramList(name.characters, kFactoryProgramListID, kRootUnitId);
    for (uint32_t i = 0; i < core.getPresetCount(); ++i)
        list->addProgram(HostText(core.getPresetName(i)).characters);
    return list;
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
