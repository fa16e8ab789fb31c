// The speaker arrangement of an Ambisonic bus of a given order (ACN channel order): 1 and 2 give
// first and second order, anything else third, the widest the plug-in takes. Any thread.
#pragma once

#include "pluginterfaces/vst/vstspeaker.h"

namespace VST3Host {

inline Steinberg::Vst::SpeakerArrangement ambisonicArrangement(int order)
{
    namespace SpeakerArr = Steinberg::Vst::SpeakerArr;
    switch (order) {
    case 1:
        return SpeakerArr::kAmbi1stOrderACN;
    case 2:
        return SpeakerArr::kAmbi2cdOrderACN;
    default:
        return SpeakerArr::kAmbi3rdOrderACN;
    }
}

}  // namespace VST3Host
