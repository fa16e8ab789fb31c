// HeadphoneFilters: the whole headphone rendering of one Ambisonic order as one filter per ACN
// channel and ear, whichever decoder designed it (HeadphoneDecoder; the fitted one is
// MagLsDecoder). This file also folds the ring decoder's: the channels are decoded to the
// virtual loudspeakers of a RingDecoder, each loudspeaker is heard through the HRTF set's pair
// measured nearest to it, and since all of that is linear, the decoding gains are folded into
// the responses before any audio is filtered.
// The ring is as dense as the set allows, up to 36 loudspeakers (every 10 degrees): the sparser
// rings that the order would allow sample the HRTFs so coarsely that, above about 1 kHz, where the
// responses change quickly with direction, the few loudspeakers' own directions show (a first-
// order ring of four puts a left source's 1-4 kHz band as loud in the right ear as in the left).
// A ring is usable when the set has a measurement within HrtfSet::kNearestToleranceDegrees of
// each loudspeaker; the rings tried are 36, 24, 18, 12, 8, 6 and 4 loudspeakers, down to 2N + 2.
//   filter[c][ear] = sum over loudspeakers l of gain(l, c) x hrir_l[ear]
// So the cost of a rendering depends on the channels, never on the loudspeakers. The filters are
// then diffuse-field equalised (DiffuseFieldEqualiser), which also sets their level and delays
// them by `delay` samples. Built once per set, order and rate; plain value; any thread.
#pragma once

#include "CircularHarmonics.h"

#include <array>
#include <vector>

namespace VelmoraRender {

class HrtfSet;

enum Ear { kLeftEar = 0, kRightEar = 1 };

struct HeadphoneFilters {
    int order = 0;
    int loudspeakers = 0;  // of the ring used; 0 for the fitted decoder
    double sampleRate = 0.0;
    int length = 0;  // samples of every non-empty filter
    int delay = 0;   // samples by which the filters lag the rendering they stand for
    // filters[acn][ear]; empty for the channels the decoder does not take.
    std::array<std::array<std::vector<float>, 2>, kMaxChannels> filters;
};

// Throws RenderError (badHrtf) when the set has no measurement near a loudspeaker of even the
// smallest ring of the order.
// `equalise` false: the folded responses only (for tests of the folding).
HeadphoneFilters foldHeadphoneFilters(const HrtfSet& set, int order, double sampleRate, bool equalise = true);

}  // namespace VelmoraRender
