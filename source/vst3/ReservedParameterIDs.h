// The VST3 parameter and program-list IDs the adapter publishes beside the core's own
// parameters. The core keeps its parameter IDs clear of these. Constants, any thread.
#pragma once

#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg {
namespace Vst {
namespace Korvo {

// MIDI controller proxies: IDs 1000 + n for the controller numbers n = 0 to 127, channel
// aftertouch (128) and pitch bend (129).
constexpr ParamID kMIDIProxyFirstID = 1000;
constexpr int32 kMIDIProxyCount = 130;
constexpr int32 kMIDIAftertouchNumber = 128;
constexpr int32 kMIDIPitchBendNumber = 129;

constexpr ParamID kBypassParamID = 0x20000;
// 'prst': the preset selector, published only when the core has presets.
constexpr ParamID kPresetSelectorParamID = 0x70727374;
// The program list of the core's presets, in the root unit.
constexpr ProgramListID kFactoryProgramListID = 0x20003;

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
