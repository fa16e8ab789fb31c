// The VST3 parameter objects the host sees for a core: one per core parameter, chosen by its
// variable type and taper; the MIDI controller proxies; bypass; and, for a core with presets,
// the preset selector and the program list. The caller (VST3Plugin::initialize) adds them to its
// containers, which then own them (SDK reference counting). Host main thread.
#pragma once

#include "PluginBase.h"

#include "public.sdk/source/vst/vsteditcontroller.h"
#include "public.sdk/source/vst/vstparameters.h"

namespace Steinberg {
namespace Vst {
namespace Korvo {

// The host-side parameter of a core parameter.
Parameter* makeHostParameter(const PluginParameter& parameter);

// The proxy of MIDI controller number n (0 to 129), hidden from the host's parameter lists.
Parameter* makeMIDIProxyParameter(int32 controllerNumber);

// The bypass toggle.
Parameter* makeBypassParameter();

// The preset selector listing the core's preset names; null when the core has no presets.
StringListParameter* makePresetSelector(const PluginBase& core);

// "Factory Presets" with one program per core preset; null when the core has no presets.
ProgramList* makeFactoryProgramList(const PluginBase& core);

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
