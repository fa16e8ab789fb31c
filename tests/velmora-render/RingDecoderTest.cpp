// The virtual loudspeaker ring: feeds that sum to the source's level, an energy vector pointing
// at the source with the length max-rE gives, and the channels a horizontal decoder takes.
#include "CircularHarmonics.h"
#include "MathConstants.h"
#include "RingDecoder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VelmoraRender;

namespace {
using Velmora::kPi;
}

// On the smallest ring of each order and on the densest one.
TEST(RingDecoder, FeedsSumToTheSourceAndPointAtItWithMaxReSpread)
{
    // Orders 1 to 3 get rings of 4, 6 and 8 loudspeakers, then 36, so the exact results below must
    // hold at the minimum of 2N + 2 as well as with plenty to spare.
    for (int order = 1; order <= 3; ++order)
    for (int loudspeakers : {2 * order + 2, 36}) {
        const RingDecoder decoder(order, loudspeakers);
        ASSERT_EQ(decoder.loudspeakers(), loudspeakers);
        EXPECT_DOUBLE_EQ(decoder.azimuth(0), 0.0);
        EXPECT_NEAR(decoder.azimuth(1), 2.0 * kPi / loudspeakers, 1e-12);
        for (double degrees : {0.0, 17.0, 90.0, 135.0, 200.0, 271.5}) {
            const double azimuth = degrees * kPi / 180.0;
            double sum = 0.0, energy = 0.0, ex = 0.0, ey = 0.0;
            for (int l = 0; l < decoder.loudspeakers(); ++l) {
                // A loudspeaker's feed is the encoded source, one harmonic per channel, weighted
                // by that loudspeaker's row of gains.
                double feed = 0.0;
                for (int acn = 0; acn < channelCountForOrder(order); ++acn)
                    feed += decoder.gain(l, acn) * circularHarmonic(acn, azimuth);
                sum += feed;
                energy += feed * feed;
                ex += feed * feed * std::cos(decoder.azimuth(l));
                ey += feed * feed * std::sin(decoder.azimuth(l));
            }
            const std::string where = "order " + std::to_string(order) + ", " + std::to_string(loudspeakers) +
                                      " loudspeakers, " + std::to_string(degrees) + " degrees";
            // Every harmonic above order 0 cancels when summed round an even ring, so only the W
            // part is left.
            EXPECT_NEAR(sum, 1.0, 1e-12) << where;
            double weights = 0.0;  // g_0^2 + 2 sum g_n^2
            for (int n = 0; n <= order; ++n)
                weights += (n == 0 ? 1.0 : 2.0) * std::pow(RingDecoder::maxReWeight(order, n), 2.0);
            EXPECT_NEAR(energy, weights / loudspeakers, 1e-12) << where;
            // atan2 answers within -pi..pi while the azimuths run to 271.5 degrees: that source
            // comes back as -88.5, and remainder folds the difference of -360 to 0.
            EXPECT_NEAR(std::remainder(std::atan2(ey, ex) - azimuth, 2.0 * kPi), 0.0, 1e-9) << where;
            // Dividing by the energy makes the vector's length independent of level: cos 45
            // degrees = 0.707 for order 1, cos 22.5 degrees = 0.924 for order 3.
            EXPECT_NEAR(std::hypot(ex, ey) / energy, std::cos(kPi / (2 * order + 2)), 1e-9) << where;
        }
    }
}

TEST(RingDecoder, TakesOnlyTheSectoralChannels)
{
    const RingDecoder decoder(3, 8);
    // Order n ends at ACN n*n and n*n + 2n, its two sectoral channels: 0, then 1 and 3, 4 and 8, 9
    // and 15.
    const bool expected[16] = {true, true, false, true, true, false, false, false, true,
                               true, false, false, false, false, false, true};
    for (int acn = 0; acn < 16; ++acn) {
        EXPECT_EQ(decoder.decodes(acn), expected[acn]) << "ACN " << acn;
        // The second condition skips this loop for channels the decoder takes; the others must
        // have a gain of exactly 0.
        for (int l = 0; l < decoder.loudspeakers() && !expected[acn]; ++l)
            EXPECT_EQ(decoder.gain(l, acn), 0.0) << "ACN " << acn << ", loudspeaker " << l;
    }
    // ACN 4 is sectoral but belongs to order 2, beyond a first-order decoder.
    EXPECT_FALSE(RingDecoder(1, 4).decodes(4));
    EXPECT_EQ(RingDecoder(2, 4).loudspeakers(), 6);  // never fewer than 2N + 2
}
