/*
 * Chooses a virtual loudspeaker ring that the HRTF set covers, then sums the ring's responses,
 * weighted by the decoding gains, into one filter per channel and ear. The ring is settled first
 * because it fixes both the gains and the directions looked up in the set. Equalisation comes
 * last, as it is measured from the finished sums.
 */
#include "HeadphoneFilters.h"

#include "DiffuseFieldEqualiser.h"
#include "HrtfSet.h"
#include "RingDecoder.h"

#include <algorithm>
#include <cmath>

namespace VelmoraRender {

namespace {

// The densest ring of the order whose every loudspeaker has a measurement near it; the smallest
// ring otherwise (whose missing measurement nearestPair then names).
int ringFor(const HrtfSet& set, int order)
{
    for (int loudspeakers : {36, 24, 18, 12, 8, 6, 4}) {
        // The sizes descend, so the first one too small for the order ends the search: if the
        // smallest ring is 8, then 6 and 4 are never tried.
        if (loudspeakers < RingDecoder::smallestRing(order))
            break;
        const RingDecoder ring(order, loudspeakers);
        bool covered = true;
        for (int l = 0; l < loudspeakers && covered; ++l)
            covered = set.nearestOffsetDegrees(ring.azimuth(l)) <= HrtfSet::kNearestToleranceDegrees;
        if (covered)
            return loudspeakers;
    }
    return RingDecoder::smallestRing(order);
}

}  // namespace

HeadphoneFilters foldHeadphoneFilters(const HrtfSet& set, int order, double sampleRate, bool equalise)
{
    const RingDecoder decoder(order, ringFor(set, order));
    std::vector<HrirPair> pairs;
    // pairs[l] belongs to loudspeaker l; the folding below relies on this shared index.
    for (int l = 0; l < decoder.loudspeakers(); ++l)
        pairs.push_back(set.nearestPair(decoder.azimuth(l), sampleRate));

    HeadphoneFilters result;
    result.order = order;
    result.loudspeakers = decoder.loudspeakers();
    result.sampleRate = sampleRate;
    // Per-measurement delays can make some responses longer than others.
    for (const HrirPair& pair : pairs)
        result.length = std::max(result.length, static_cast<int>(pair.left.size()));
    for (int acn = 0; acn < channelCountForOrder(order); ++acn) {
        if (!decoder.decodes(acn))
            continue;
        for (int ear = 0; ear < 2; ++ear) {
            // Shorter responses count as zero beyond their end, so every non-empty filter gets the
            // same length, which applyEqualiser needs.
            std::vector<double> sum(static_cast<std::size_t>(result.length), 0.0);
            for (int l = 0; l < decoder.loudspeakers(); ++l) {
                const std::vector<float>& response = ear == kLeftEar ? pairs[l].left : pairs[l].right;
                const double gain = decoder.gain(l, acn);
                for (std::size_t i = 0; i < response.size(); ++i)
                    sum[i] += gain * response[i];
            }
            result.filters[acn][ear].assign(sum.begin(), sum.end());
        }
    }
    if (equalise) {
        // A 22.05 kHz set rendered at 48 kHz gives 9922.5 Hz: the slower rate limits what was
        // measured.
        const double top = 0.45 * std::min(set.sampleRate(), sampleRate);
        // The taps are computed from the unequalised filters before applyEqualiser begins to
        // change them.
        applyEqualiser(result, diffuseFieldEqualiser(result, top));
    }
    return result;
}

}  // namespace VelmoraRender
