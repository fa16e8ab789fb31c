// The parameter, program-list and control-tag IDs that the framework reserves beside a core's own
// parameters: the MIDI controller proxies and bypass that the host adapter publishes, the preset
// selector and its program list, and the tags of the editor's framework controls (the XY pad, the
// preset writer switch, "Scale GUI", which is also the core's parameter of that name). A core
// keeps its own parameter IDs clear of these. Constants, any thread.
#pragma once

#include <cstdint>

// MIDI controller proxies: IDs 1000 + n for the controller numbers n = 0 to 127, channel
// aftertouch (128) and pitch bend (129).
constexpr uint32_t kMIDIProxyFirstID = 1000;
constexpr int32_t kMIDIProxyCount = 130;
constexpr int32_t kMIDIAftertouchNumber = 128;
constexpr int32_t kMIDIPitchBendNumber = 129;

constexpr uint32_t kBypassParamID = 0x20000;
// 'prst': the preset selector, published only when the core has presets.
constexpr uint32_t kPresetSelectorParamID = 0x70727374;
// The program list of the core's presets, in the root unit.
constexpr uint32_t kFactoryProgramListID = 0x20003;

// Control tags of the editor's framework controls. An XY pad carries kXYPadTag; the parameters it
// edits are named by its own X and Y tags.
constexpr int32_t kXYPadTag = 0x20001;
// The "Preset" switch: operating it writes preset code.
constexpr int32_t kPresetWriterTag = 0x20004;
// The "Scale GUI" list parameter of the core and the tag of its controls.
constexpr int32_t kScaleGUITag = 0x20005;

// Tags and IDs from 0x20000 to 0x2039F are the framework's (bypass among them).
constexpr int32_t kFirstReservedTag = 0x20000;
constexpr int32_t kLastReservedTag = 0x2039F;
constexpr bool isReservedTag(int32_t tag) { return tag >= kFirstReservedTag && tag <= kLastReservedTag; }
