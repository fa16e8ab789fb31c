// The VST3 speaker arrangements the plug-in understands and their channel format codes, in both
// directions; also the format code of an auxiliary input from its channel count. Pure lookups,
// any thread.
#pragma once

#include "pluginterfaces/vst/vsttypes.h"

#include <cstdint>

namespace Steinberg {
namespace Vst {
namespace Korvo {

constexpr uint32_t kNumSupportedChannelFormats = 18;

uint32_t getNumSupportedChannelFormats();
// The arrangement at `index` of the supported list; past the end, the empty arrangement.
SpeakerArrangement getSupportedSpeakerArrangement(uint32_t index);
// The channel format code of an arrangement of the list; 0 (no format) for any other.
uint32_t getChannelFormatForSpkrArrangement(SpeakerArrangement arrangement);
// The arrangement of a channel format code of the list; the empty arrangement for any other.
SpeakerArrangement getSpkrArrangementForChannelFormat(uint32_t format);
// The channel format an auxiliary input of `channelCount` channels is given; 0 outside 1 to 24.
uint32_t getChannelFormatForAuxChannelCount(uint32_t channelCount);
// The number of speakers (set bits) of an arrangement.
uint32_t getChannelCount(SpeakerArrangement arrangement);

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
