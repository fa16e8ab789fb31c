// FuzzBundle: the built plug-in bundle as the bundle fuzzers see it: loaded once for the life of
// the fuzzer process (as a host keeps a module loaded while it makes and drops instances), with
// the host application and component handler that every instance is initialised with. The
// bundle is the one the build made, or the one VELMORA_BUNDLE names. Fuzzer thread only.
#pragma once

#include "ComponentHandler.h"
#include "HostedPlugin.h"
#include "PluginModule.h"

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VelmoraFuzz {

class FuzzBundle {
public:
    // Loads the bundle on first use; ends the process with a message when it does not load.
    static FuzzBundle& get();

    // A new instance of the plug-in's class, initialised as a host initialises one.
    std::unique_ptr<VST3Host::HostedPlugin> newInstance();

private:
    FuzzBundle();

    // Declared first so that it goes last: instances and the host objects die before the module.
    std::unique_ptr<VST3Host::PluginModule> module;
    Steinberg::Vst::HostApplication hostApplication;
    VST3Host::RecordingComponentHandler componentHandler;
};

// The component's state as bytes (empty when getState fails), and the state given back to it.
std::vector<uint8_t> saveState(Steinberg::Vst::IComponent* component);
Steinberg::tresult restore(Steinberg::Vst::IComponent* component, std::vector<uint8_t> bytes);

// What every state fuzzer asks of an instance after any blob, ending the process (a finding)
// otherwise: each controller value is a number within 0..1, and the state the component saves
// restores to the same bytes.
void trapUnlessEveryValueIsNormalised(Steinberg::Vst::IEditController* controller);
void trapUnlessTheSavedStateRestoresToItself(Steinberg::Vst::IComponent* component);

}  // namespace VelmoraFuzz
