/*
 * Builds a plug-in instance, tears it down and answers the host's controller calls. initialize
 * makes the core first, wires the connectors to it, copies its settings and only then creates the
 * buses, update queues and parameters that depend on them. A controller edit is stored by the base
 * controller and passed to the core in the same call, while a preset selection fans out into one
 * such pair of writes per preset entry. The non-null core pointer marks an initialised instance,
 * and terminate releases everything in dependency order so that initialize can run again.
 */
#include "VST3Plugin.h"

#include "ParameterPublication.h"
#include "PluginBundle.h"
#include "PluginEditor.h"
#include "ReservedIDs.h"
#include "SpeakerArrangements.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <cmath>
#include <cstring>
#include <string>

namespace Steinberg {
namespace Vst {
namespace Korvo {

namespace {

// NaN fails both comparisons and comes back unchanged, so callers must refuse it beforehand.
ParamValue clampNormalized(ParamValue value) { return value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value; }

// A bus name as UTF-16.
std::u16string utf16(const char* name)
{
    const std::string narrow = name ? name : "";
    // Each byte becomes one UTF-16 unit without any decoding, so bus names have to be plain ASCII.
    return std::u16string(narrow.begin(), narrow.end());
}

// The pointer borrows the string's storage. A temporary passed here lives to the end of the full
// expression, long enough for a call argument but not for a stored pointer.
const TChar* text(const std::u16string& s) { return reinterpret_cast<const TChar*>(s.c_str()); }

}  // namespace

VST3Plugin::VST3Plugin(CoreFactory coreFactory) : VST3Plugin(moduleProduct(), std::move(coreFactory)) {}

// The description is held by reference, so it must outlive the instance. An empty factory falls
// back to the description's own.
VST3Plugin::VST3Plugin(const ProductDescription& description, CoreFactory coreFactory)
    : product(description), makeCore(coreFactory ? std::move(coreFactory) : CoreFactory(description.makeCore))
{
    addProcessContextRequirement(IProcessContextRequirements::kNeedTempo);
}

VST3Plugin::~VST3Plugin()
{
    // A host that releases an initialised instance without terminate still gets everything back.
    if (core)
        terminate();
}

FUnknown* VST3Plugin::createInstance(void* context)
{
    const auto* description = static_cast<const ProductDescription*>(context);
    // The class reaches FUnknown through several bases; the cast to IAudioProcessor picks one and
    // makes the conversion unambiguous.
    return static_cast<IAudioProcessor*>(new VST3Plugin(description ? *description : moduleProduct()));
}

FUID VST3Plugin::classIDOf(const ProductDescription& description)
{
    FUID fuid;
    fuid.fromRegistryString(description.classID);
    return fuid;
}

tresult PLUGIN_API VST3Plugin::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    QUERY_INTERFACE(iid, obj, IMidiMapping::iid, IMidiMapping)
    QUERY_INTERFACE(iid, obj, IUnitInfo::iid, IUnitInfo)
    return SingleComponentEffect::queryInterface(iid, obj);
}

void PLUGIN_API VST3Plugin::update(FUnknown* changedUnknown, int32)
{
    ProgramList* programList = FCast<ProgramList>(changedUnknown);
    if (!programList)
        return;
    // Null when the host's handler does not offer IUnitHandler; the change then goes unreported.
    FUnknownPtr<IUnitHandler> unitHandler(componentHandler);
    if (unitHandler)
        unitHandler->notifyProgramListChange(programList->getID(), kAllProgramInvalid);
}

tresult VST3Plugin::receiveText(const char8*) { return kResultOk; }

tresult PLUGIN_API VST3Plugin::initialize(FUnknown* context)
{
    // A second initialize without terminate would build a second core and publish every
    // parameter again; the instance stays as the first call made it.
    if (core)
        return kResultFalse;

    sampleAccurate = false;
    updateGranularity = 1;
    bypassOn = false;
    sidechainWanted = false;
    updateQueues.clear();
    updateQueueByID.clear();

    core.reset(makeCore());

    const std::string bundle = PluginBundle::ownBundle();
    if (!bundle.empty()) {
        bundleFolderPath = PluginBundle::parentFolder(bundle);
        PluginInfo pluginInfo;
        // The path is kept in a member because the core is given a bare pointer into its
        // characters; a local string would leave that pointer dangling.
        pluginInfo.bundleFolderPath = bundleFolderPath.c_str();
        core->initialize(pluginInfo);
    }

    controllerConnector = std::make_unique<VST3ControllerConnector>(this);
    guiConnector = std::make_unique<GUIPluginConnector>(core.get(), controllerConnector.get());
    hostConnector = std::make_unique<PluginHostConnector>(this);
    core->setPluginHostConnector(hostConnector.get());

    // Read after the core's own initialize and before the buses and queues are made, since
    // addDefaultBuses and createUpdateQueues act on these copies.
    latencySamples = core->latencySamples;
    sidechainWanted = core->usesSidechain;
    sampleAccurate = core->sampleAccurateAutomation;
    updateGranularity = core->sampleAccurateGranularity;

    const tresult result = SingleComponentEffect::initialize(context);
    // On failure the core and connectors stay until terminate, and until then another initialize
    // is refused.
    if (result != kResultOk)
        return result;

    midiQueue = std::make_unique<VSTMIDIEventQueue>(core.get());
    addDefaultBuses();
    if (sampleAccurate)
        createUpdateQueues();
    publishParameters();
    return kResultOk;
}

void VST3Plugin::createUpdateQueues()
{
    for (int32 i = 0; i < core->getPluginParameterCount(); ++i) {
        PluginParameter* parameter = core->getPluginParameterByIndex(i);
        auto queue = std::make_unique<VSTParamUpdateQueue>();
        queue->initialize(parameter->defaultValue, parameter->minValue, parameter->maxValue, &updateGranularity);
        // The map borrows what the vector owns. The pointer is taken before the move and stays
        // valid as the vector grows, because only the unique_ptr moves and not the queue.
        updateQueueByID.emplace(parameter->controlID, queue.get());
        updateQueues.push_back(std::move(queue));
    }
}

void VST3Plugin::addDefaultBuses()
{
    removeAudioBusses();
    // For an effect the main input has to be added before the aux input: process reads bus 0 as
    // the main input and bus 1 as the sidechain.
    if (!synthesizer())
        addAudioInput(text(utf16(product.defaultInputName)), getSpkrArrangementForChannelFormat(product.defaultInputFormat));
    addAudioOutput(text(utf16(product.defaultOutputName)), getSpkrArrangementForChannelFormat(product.defaultOutputFormat));
    if (sidechainWanted)
        addAudioInput(STR16("AuxInput"), SpeakerArr::kStereo, kAux);
    addEventInput(STR16("Event Input"), 16);
}

void VST3Plugin::publishParameters()
{
    for (int32 i = 0; i < core->getPluginParameterCount(); ++i) {
        if (const PluginParameter* parameter = core->getPluginParameterByIndex(i))
            parameters.addParameter(makeHostParameter(*parameter));
    }
    for (int32 n = 0; n < kMIDIProxyCount; ++n)
        parameters.addParameter(makeMIDIProxyParameter(n));
    parameters.addParameter(makeBypassParameter());

    ProgramListID programList = kNoProgramListId;
    // Null means there is no preset selector; the root unit then carries kNoProgramListId.
    if (StringListParameter* selector = makePresetSelector(*core)) {
        parameters.addParameter(selector);
        addProgramList(makeFactoryProgramList(*core));
        programList = kFactoryProgramListID;
    }
    // Every parameter names the root unit; IUnitInfo reports it, with the presets when there are some.
    addUnit(new Unit(STR16("Root"), kRootUnitId, kNoParentUnitId, programList));
}

tresult PLUGIN_API VST3Plugin::terminate()
{
    // The map's borrowed pointers go before the queues they point to. The GUI connector goes
    // before the controller connector and core it was built from, and the host connector and
    // bundle path outlast the core, which was handed pointers to both.
    updateQueueByID.clear();
    updateQueues.clear();
    guiConnector.reset();
    controllerConnector.reset();
    core.reset();
    midiQueue.reset();
    hostConnector.reset();
    bundleFolderPath.clear();
    return SingleComponentEffect::terminate();
}

tresult PLUGIN_API VST3Plugin::setParamNormalized(ParamID tag, ParamValue value)
{
    // Must come before the clamp, which would let NaN through to the controller and the core.
    if (std::isnan(value))
        return kInvalidArgument;
    // The controller keeps values within 0 to 1; the core gets the value the controller keeps.
    value = clampNormalized(value);
    if (tag == kPresetSelectorParamID)
        return loadPreset(value);
    const tresult result = EditControllerEx1::setParamNormalized(tag, value);
    if (core)
        core->setPIParamValue(static_cast<int32>(tag), normalizedParamToPlain(tag, value));
    return result;
}

tresult VST3Plugin::loadPreset(ParamValue selectorValue)
{
    Parameter* selector = getParameterObject(kPresetSelectorParamID);
    if (!selector || !core)
        return kResultFalse;
    // The selector maps 0 to 1 onto whole entries: with four entries (step count 3), 0.5 gives
    // min(3, 0.5 * 4) = 2, the third one, and 1.0 gives 3.
    const double index = selector->toPlain(selectorValue);
    const PresetInfo* preset = index >= 0.0 ? core->getPreset(static_cast<uint32_t>(index)) : nullptr;
    if (!preset || preset->presetParameters.empty())
        return kResultFalse;
    tresult result = kResultFalse;
    for (const PresetParameter& entry : preset->presetParameters) {
        const auto id = static_cast<ParamID>(entry.controlID);
        core->setPIParamValue(static_cast<int32>(entry.controlID), entry.actualValue);
        // Calls the base directly, since the core already has the exact plain value; going through
        // this class's override would write it again after a round trip through the normalized
        // range. The result returned is that of the last entry.
        result = EditControllerEx1::setParamNormalized(id, plainParamToNormalized(id, entry.actualValue));
    }
    return result;
}

IPlugView* PLUGIN_API VST3Plugin::createView(FIDString name)
{
    if (!core || !name || std::strcmp(name, ViewType::kEditor) != 0)
        return nullptr;
    // Without a bundle (the adapter linked into a program) or without the description in it, the
    // view refuses to attach and says why: for a bundle, naming the file it misses.
    const std::string bundle = PluginBundle::ownBundle();
    std::string description = PluginBundle::resourcePath(bundle, product.editorDescription, "uidesc");
    if (description.empty() && !bundle.empty())
        description = bundle + "/Contents/Resources/" + product.editorDescription + ".uidesc";
    // The core and connector pointers handed to the view are borrowed and valid only until
    // terminate.
    return new PluginEditor(description.c_str(), core.get(), guiConnector.get(), hostConnector.get(), this);
}

tresult PLUGIN_API VST3Plugin::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
    if (listId != kFactoryProgramListID || !name)
        return kResultFalse;
    Parameter* selector = getParameterObject(kPresetSelectorParamID);
    if (!selector)
        return kResultFalse;
    // The selector's entries are its step count plus one.
    if (programIndex < 0 || programIndex > selector->getInfo().stepCount)
        return kResultFalse;
    // The index goes through the normalized range and back: with step count 3, index 2 becomes
    // 2/3, which reads back as min(3, 2/3 * 4) = 2 after truncation.
    selector->toString(selector->toNormalized(programIndex), name);
    return kResultOk;
}

tresult PLUGIN_API VST3Plugin::getMidiControllerAssignment(int32 busIndex, int16, CtrlNumber midiControllerNumber,
                                                           ParamID& id)
{
    if (!core)
        return kResultFalse;
    if (busIndex != 0) {
        id = kNoParamId;
        return kResultFalse;
    }
    if (midiControllerNumber < 0 || midiControllerNumber >= kMIDIProxyCount) {
        id = 0;
        return kResultFalse;
    }
    // The channel is ignored, so a controller shares one proxy across all channels. Controller 7
    // gets kMIDIProxyFirstID + 7, and issueMIDICCProxyMessage subtracts the same base to recover
    // 7.
    id = kMIDIProxyFirstID + static_cast<ParamID>(midiControllerNumber);
    return kResultTrue;
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
