// HeadphoneFilters: the whole headphone rendering of one Ambisonic order as one filter per ACN
// channel and ear. The channels are decoded to the virtual loudspeakers of a RingDecoder, each
// loudspeaker is heard through the HRTF set's pair measured nearest to it, and since all of that
// is linear, the decoding gains are folded into the responses before any audio is filtered:
//   filter[c][ear] = sum over loudspeakers l of gain(l, c) x hrir_l[ear]
// So the cost of a rendering depends on the channels, never on the loudspeakers. The responses
// are scaled by one factor for the whole set, chosen so that the pair measured straight ahead
// passes white noise with its power unchanged (the mean of both ears), which puts a frontal
// source about as loud on headphones as W. Built once per render; plain value; any thread.
#pragma once

#include "CircularHarmonics.h"

#include <array>
#include <vector>

namespace VelmoraRender {

class HrtfSet;

enum Ear { kLeftEar = 0, kRightEar = 1 };

struct HeadphoneFilters {
    int order = 0;
    double sampleRate = 0.0;
    int length = 0;  // samples of every non-empty filter
    // filters[acn][ear]; empty for the channels the decoder does not take.
    std::array<std::array<std::vector<float>, 2>, kMaxChannels> filters;
};

// Throws RenderError (badHrtf) when the set has no measurement near a loudspeaker of the ring.
HeadphoneFilters foldHeadphoneFilters(const HrtfSet& set, int order, double sampleRate);

}  // namespace VelmoraRender
