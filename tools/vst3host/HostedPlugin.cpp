/*
 * Creates a plug-in's component and controller from a factory and leads them through the VST 3
 * life cycle. currentStage records how far they have come: initialize, setupProcessing, setActive
 * and setProcessing step up in that order, and a call made at the wrong stage returns false
 * without reaching the plug-in. process runs only in the last stage. shutDown walks the same
 * stages back, and the destructor calls it.
 */
#include "HostedPlugin.h"

#include "public.sdk/source/common/memorystream.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <cstring>

namespace VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

template <typename Interface>
IPtr<Interface> queryFrom(FUnknown* object)
{
    // queryInterface has already added the caller's reference; owned takes it over without adding
    // another.
    Interface* found = nullptr;
    if (object && object->queryInterface(Interface::iid, reinterpret_cast<void**>(&found)) == kResultOk)
        return owned(found);
    return nullptr;
}

// A plug-in with nothing to do for a call may answer kNotImplemented, which must not stop the
// host.
bool accepted(tresult result) { return result == kResultOk || result == kNotImplemented; }

}  // namespace

std::unique_ptr<HostedPlugin> HostedPlugin::create(IPluginFactory* factory, const TUID classID, std::string& error)
{
    if (!factory) {
        error = "no factory";
        return nullptr;
    }
    std::unique_ptr<HostedPlugin> plugin(new HostedPlugin());
    plugin->factory = factory;

    void* created = nullptr;
    if (factory->createInstance(reinterpret_cast<FIDString>(classID), IComponent::iid, &created) != kResultOk ||
        !created) {
        error = "the factory did not create the class as IComponent";
        return nullptr;
    }
    plugin->componentPart = owned(static_cast<IComponent*>(created));
    plugin->processorPart = queryFrom<IAudioProcessor>(plugin->componentPart);
    if (!plugin->processorPart) {
        error = "the component is no IAudioProcessor";
        return nullptr;
    }
    // A component that answers for IEditController is both parts in one object. singleComponent
    // remembers this, so that the object is not initialised, connected or terminated a second time
    // as the controller. Otherwise the component names the controller's class and the same factory
    // creates it.
    plugin->controllerPart = queryFrom<IEditController>(plugin->componentPart);
    plugin->singleComponent = plugin->controllerPart != nullptr;
    if (!plugin->singleComponent) {
        TUID controllerClass{};
        void* controller = nullptr;
        if (plugin->componentPart->getControllerClassId(controllerClass) != kResultTrue ||
            factory->createInstance(reinterpret_cast<FIDString>(controllerClass), IEditController::iid,
                                    &controller) != kResultOk ||
            !controller) {
            error = "no edit controller";
            return nullptr;
        }
        plugin->controllerPart = owned(static_cast<IEditController*>(controller));
    }
    return plugin;
}

std::unique_ptr<HostedPlugin> HostedPlugin::createFirstAudioModule(IPluginFactory* factory, std::string& error)
{
    if (!factory) {
        error = "no factory";
        return nullptr;
    }
    // The first class of the category decides: if create fails for it, its error is returned and
    // later classes are not tried.
    for (int32 i = 0; i < factory->countClasses(); ++i) {
        PClassInfo info;
        if (factory->getClassInfo(i, &info) == kResultOk && std::strcmp(info.category, "Audio Module Class") == 0)
            return create(factory, info.cid, error);
    }
    error = "the factory has no audio module class";
    return nullptr;
}

HostedPlugin::~HostedPlugin() { shutDown(); }

bool HostedPlugin::initialize(FUnknown* hostContext, IComponentHandler* handler)
{
    if (currentStage != Stage::kCreated)
        return false;
    if (componentPart->initialize(hostContext) != kResultOk)
        return false;
    // Set before the controller's turn, so that if the controller fails to initialise, terminate
    // still ends the component; controllerInitialized tells it to leave the controller out.
    currentStage = Stage::kInitialized;
    if (!singleComponent) {
        if (controllerPart->initialize(hostContext) != kResultOk)
            return false;
        controllerInitialized = true;
        // Connected only once both are initialised, as the parts may send each other messages from
        // then on.
        connectParts(true);
    }
    if (handler)
        controllerPart->setComponentHandler(handler);
    activateDefaultBuses();
    return true;
}

void HostedPlugin::activateDefaultBuses()
{
    // Buses without the kDefaultActive flag are left as they are, for instance an optional
    // side-chain input.
    for (MediaType type : {static_cast<MediaType>(kAudio), static_cast<MediaType>(kEvent)}) {
        for (BusDirection direction : {static_cast<BusDirection>(kInput), static_cast<BusDirection>(kOutput)}) {
            const int32 count = componentPart->getBusCount(type, direction);
            for (int32 i = 0; i < count; ++i) {
                BusInfo info{};
                if (componentPart->getBusInfo(type, direction, i, info) == kResultTrue &&
                    (info.flags & BusInfo::kDefaultActive) != 0)
                    componentPart->activateBus(type, direction, i, true);
            }
        }
    }
}

void HostedPlugin::connectParts(bool connect)
{
    IPtr<IConnectionPoint> componentPoint = queryFrom<IConnectionPoint>(componentPart);
    IPtr<IConnectionPoint> controllerPoint = queryFrom<IConnectionPoint>(controllerPart);
    // Connection points are optional; without one on both sides the parts stay unconnected, and
    // this is no error.
    if (!componentPoint || !controllerPoint)
        return;
    // Each part is given the other's point, so messages can pass both ways. partsConnected keeps a
    // repeated call from connecting or disconnecting twice.
    if (connect && !partsConnected) {
        componentPoint->connect(controllerPoint);
        controllerPoint->connect(componentPoint);
        partsConnected = true;
    } else if (!connect && partsConnected) {
        componentPoint->disconnect(controllerPoint);
        controllerPoint->disconnect(componentPoint);
        partsConnected = false;
    }
}

bool HostedPlugin::setupProcessing(double sampleRate, int32 maxSamplesPerBlock, int32 symbolicSampleSize,
                                   int32 processMode)
{
    // Allowed again after an earlier setup, to change the rate or block size, but an active
    // plug-in must first be deactivated.
    if (currentStage != Stage::kInitialized && currentStage != Stage::kSetUp)
        return false;
    // ProcessSetup lists its fields in a different order from this method's parameters.
    ProcessSetup setup{processMode, symbolicSampleSize, maxSamplesPerBlock, sampleRate};
    if (processorPart->setupProcessing(setup) != kResultOk)
        return false;
    currentStage = Stage::kSetUp;
    return true;
}

bool HostedPlugin::setActive(bool active)
{
    if (active) {
        if (currentStage != Stage::kSetUp || componentPart->setActive(true) != kResultOk)
            return false;
        currentStage = Stage::kActive;
        return true;
    }
    if (currentStage != Stage::kActive)
        return false;
    // The answer is ignored, so the way down always goes on. Back in kSetUp, the plug-in can be
    // activated again without a new setupProcessing.
    componentPart->setActive(false);
    currentStage = Stage::kSetUp;
    return true;
}

bool HostedPlugin::setProcessing(bool processing)
{
    if (processing) {
        if (currentStage != Stage::kActive || !accepted(processorPart->setProcessing(true)))
            return false;
        currentStage = Stage::kProcessing;
        return true;
    }
    if (currentStage != Stage::kProcessing)
        return false;
    processorPart->setProcessing(false);
    currentStage = Stage::kActive;
    return true;
}

tresult HostedPlugin::process(ProcessData& data)
{
    if (currentStage != Stage::kProcessing)
        return kResultFalse;
    return processorPart->process(data);
}

void HostedPlugin::terminate()
{
    if (currentStage == Stage::kCreated)
        return;
    // The handler goes first, so that the controller can drop its reference before it ends. The
    // rest undoes initialize in reverse: connection, controller, component.
    if (controllerPart)
        controllerPart->setComponentHandler(nullptr);
    if (!singleComponent) {
        connectParts(false);
        if (controllerInitialized)
            controllerPart->terminate();
        controllerInitialized = false;
    }
    componentPart->terminate();
    currentStage = Stage::kCreated;
}

void HostedPlugin::shutDown()
{
    // Each test sees the stage the step before it left, so a processing plug-in passes through
    // them all and one merely initialised goes straight to terminate. In kCreated nothing happens,
    // which makes a second call harmless.
    if (currentStage == Stage::kProcessing)
        setProcessing(false);
    if (currentStage == Stage::kActive)
        setActive(false);
    // Setup has no counterpart call in the plug-in, so only the stage changes.
    if (currentStage == Stage::kSetUp)
        currentStage = Stage::kInitialized;
    terminate();
}

bool HostedPlugin::restoreState(IBStream* state)
{
    if (!state || currentStage == Stage::kCreated)
        return false;
    // Both parts read the same bytes, and the state need not begin the stream. If it starts at
    // byte 48 and the component reads up to 300, the seek returns to 48 for the controller. The
    // component comes first; if the controller then refuses, the component keeps the new state.
    int64 start = 0;
    state->tell(&start);
    if (componentPart->setState(state) != kResultOk)
        return false;
    state->seek(start, IBStream::kIBSeekSet, nullptr);
    return controllerPart->setComponentState(state) == kResultOk;
}

bool HostedPlugin::syncControllerFromComponent()
{
    if (currentStage == Stage::kCreated)
        return false;
    IPtr<MemoryStream> state = owned(new MemoryStream());
    if (componentPart->getState(state) != kResultOk)
        return false;
    // Writing left the position at the end of the state; without the rewind the controller would
    // find nothing to read.
    state->seek(0, IBStream::kIBSeekSet, nullptr);
    return controllerPart->setComponentState(state) == kResultOk;
}

}  // namespace VST3Host
