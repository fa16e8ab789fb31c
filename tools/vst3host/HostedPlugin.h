// HostedPlugin: one plug-in instance driven in the order a VST3 host drives it. Created from a
// factory; then initialize (component, controller, connection, component handler, default-active
// buses), setupProcessing, setActive(true), setProcessing(true), process..., and back down in
// reverse. Each step records how far the instance has come, and shutDown (also run by the
// destructor) walks back from wherever it is, as a host closing a project does.
//
// Owns its interface references. The processing calls belong on the audio thread, all others
// on the main thread; the class itself is not shared between threads.
#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <memory>
#include <string>

namespace VST3Host {

class HostedPlugin {
public:
    enum class Stage { kCreated, kInitialized, kSetUp, kActive, kProcessing };

    // The class with this ID, created through the factory with its component, processor and
    // controller interfaces found. Null with a reason in `error` when that fails.
    static std::unique_ptr<HostedPlugin> create(Steinberg::IPluginFactory* factory, const Steinberg::TUID classID,
                                                std::string& error);
    // The factory's first class of category "Audio Module Class".
    static std::unique_ptr<HostedPlugin> createFirstAudioModule(Steinberg::IPluginFactory* factory,
                                                                std::string& error);

    ~HostedPlugin();
    HostedPlugin(const HostedPlugin&) = delete;
    HostedPlugin& operator=(const HostedPlugin&) = delete;

    // --- the host's order ---
    bool initialize(Steinberg::FUnknown* hostContext, Steinberg::Vst::IComponentHandler* handler = nullptr);
    bool setupProcessing(double sampleRate, Steinberg::int32 maxSamplesPerBlock,
                         Steinberg::int32 symbolicSampleSize = Steinberg::Vst::kSample32,
                         Steinberg::int32 processMode = Steinberg::Vst::kRealtime);
    bool setActive(bool active);
    bool setProcessing(bool processing);
    Steinberg::tresult process(Steinberg::Vst::ProcessData& data);
    void terminate();
    // Back to the created stage from wherever the instance is.
    void shutDown();

    // What a host does with a saved state: component first, then the controller from the same
    // bytes. False when either refuses it.
    bool restoreState(Steinberg::IBStream* state);
    // The component's state, then handed to the controller, as a host does after loading.
    bool syncControllerFromComponent();

    Stage stage() const { return currentStage; }
    bool isSingleComponent() const { return singleComponent; }
    Steinberg::Vst::IComponent* component() const { return componentPart; }
    Steinberg::Vst::IAudioProcessor* processor() const { return processorPart; }
    Steinberg::Vst::IEditController* controller() const { return controllerPart; }

    // An interface of the instance (component side first, then the controller), or null.
    template <typename Interface>
    Steinberg::IPtr<Interface> query() const
    {
        Interface* found = nullptr;
        if (componentPart && componentPart->queryInterface(Interface::iid, reinterpret_cast<void**>(&found)) ==
                                 Steinberg::kResultOk)
            return Steinberg::owned(found);
        if (controllerPart && controllerPart->queryInterface(Interface::iid, reinterpret_cast<void**>(&found)) ==
                                  Steinberg::kResultOk)
            return Steinberg::owned(found);
        return nullptr;
    }

private:
    HostedPlugin() = default;
    void activateDefaultBuses();
    void connectParts(bool connect);

    Steinberg::IPtr<Steinberg::Vst::IComponent> componentPart;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processorPart;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controllerPart;
    Steinberg::IPtr<Steinberg::IPluginFactory> factory;
    bool singleComponent = false;
    bool controllerInitialized = false;
    bool partsConnected = false;
    Stage currentStage = Stage::kCreated;
};

}  // namespace VST3Host
