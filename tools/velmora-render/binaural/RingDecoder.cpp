/*
 * Computes the whole gain table in the constructor, one row per loudspeaker and one column per ACN
 * channel, so that gain is a plain lookup. Columns for which decodes is false keep their initial
 * zero.
 */
#include "MathConstants.h"
#include "RingDecoder.h"

#include <algorithm>
#include <cmath>

namespace VelmoraRender {

namespace {
using Velmora::kPi;
}

double RingDecoder::maxReWeight(int order, int n) { return std::cos(n * kPi / (2.0 * order + 2.0)); }

// A ring that is too small is raised to smallestRing: 6 loudspeakers at order 3 become 8, so
// callers must read loudspeakers() back.
RingDecoder::RingDecoder(int order, int loudspeakers)
    : order_(order), loudspeakers_(std::max(loudspeakers, smallestRing(order))), channels_(channelCountForOrder(order)),
      gains_(static_cast<std::size_t>(loudspeakers_ * channels_), 0.0)
{
    const double scale = 1.0 / loudspeakers_;

    for (int l = 0; l < loudspeakers_; ++l) {
        const double phi = azimuth(l);
        double* row = gains_.data() + static_cast<std::size_t>(l * channels_);
        row[0] = scale * maxReWeight(order, 0);
        for (int n = 1; n <= order; ++n) {
            const int cosChannel = n * n + 2 * n;
            const int sinChannel = n * n;
            const double weight = 2.0 * scale * maxReWeight(order, n);
            row[cosChannel] = weight * std::cos(n * phi) / circularTerm(cosChannel).factor;
            row[sinChannel] = weight * std::sin(n * phi) / circularTerm(sinChannel).factor;
        }
    }
}

double RingDecoder::azimuth(int l) const { return 2.0 * kPi * l / loudspeakers_; }

// At order 2, channels 0, 1, 3, 4 and 8 pass.
bool RingDecoder::decodes(int acn) const
{
    const int n = orderOfChannel(acn);
    return n <= order_ && (acn == n * n || acn == n * n + 2 * n);
}

}  // namespace VelmoraRender
