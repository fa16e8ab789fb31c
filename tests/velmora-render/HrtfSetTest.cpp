// Reading SOFA sets: what is refused and how it is said, which measurement each direction gets,
// the resampling of a 44.1 kHz set for 48 kHz, and the folding of the ring decoder into filters.
#include "DiffuseFieldEqualiser.h"
#include "HeadphoneFilters.h"
#include "HrtfSet.h"
#include "MathConstants.h"
#include "RenderError.h"
#include "RenderFixture.h"
#include "RingDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace VelmoraRender;

namespace {

using Velmora::kPi;

std::string fixture(const std::string& name) { return std::string(VELMORA_SOFA_FIXTURES) + "/" + name; }

std::complex<double> responseAt(const std::vector<float>& h, double rate, double hz)
{
    std::complex<double> sum = 0.0;
    for (std::size_t n = 0; n < h.size(); ++n)
        sum += static_cast<double>(h[n]) * std::polar(1.0, -2.0 * kPi * hz * static_cast<double>(n) / rate);
    return sum;
}

}  // namespace

class HrtfSets : public RenderFixture {};

TEST_F(HrtfSets, RefusesWhatIsNoUsableSetWithAClearMessage)
{
    writeText("notes.sofa", "these are not head-related impulse responses\n");
    const struct {
        std::string path;
        int order;
        const char* message;
    } cases[] = {
        {path("missing.sofa"), 3, "cannot read it: No such file or directory"},
        {path("notes.sofa"), 3, "it is not a SOFA file"},
        {fixture("elevated.sofa"), 3, "no measurement near ear height (the nearest to azimuth 0 is at elevation 45.0 degrees)"},
        // Only the front half measured: even the four loudspeakers of first order lack one behind.
        {fixture("front.sofa"), 1, "no measurement near azimuth 180 at ear height (the nearest is 90.0 degrees away)"},
    };
    for (const auto& c : cases) {
        try {
            const HrtfSet set(c.path);
            foldHeadphoneFilters(set, c.order, 48000);
            ADD_FAILURE() << c.path << " was accepted";
        } catch (const RenderError& e) {
            EXPECT_EQ(e.code(), ExitCode::badHrtf) << c.path;
            EXPECT_EQ(std::string(e.what()), "HRTF set " + c.path + ": " + c.message);
        }
    }
}

// The ring fixture has direction k (45 k degrees) as an impulse at sample k, 0.5 in the right
// ear, whose responses the set delays by 3 samples. So every filter shows which measurement
// went into it with which gain: filter[c][left][k] is loudspeaker k's gain for channel c. Its
// eight directions serve a ring of eight at every order, no denser one.
TEST(HeadphoneFilters, FoldTheRingDecoderIntoTheNearestResponses)
{
    const HrtfSet set(fixture("ring.sofa"));
    EXPECT_EQ(set.sampleRate(), 48000.0);
    EXPECT_EQ(set.measurements(), 8);
    for (int order : {1, 2, 3}) {
        const HeadphoneFilters filters = foldHeadphoneFilters(set, order, 48000, false);
        ASSERT_EQ(filters.loudspeakers, 8);
        EXPECT_EQ(filters.delay, 0);
        const RingDecoder decoder(order, 8);
        ASSERT_EQ(filters.length, 15);
        for (int acn = 0; acn < channelCountForOrder(order); ++acn) {
            if (!decoder.decodes(acn)) {
                EXPECT_TRUE(filters.filters[acn][kLeftEar].empty() && filters.filters[acn][kRightEar].empty()) << acn;
                continue;
            }
            std::vector<float> left(15, 0.0f), right(15, 0.0f);
            for (int l = 0; l < decoder.loudspeakers(); ++l) {
                left[l] = static_cast<float>(decoder.gain(l, acn));
                right[l + 3] = static_cast<float>(0.5 * decoder.gain(l, acn));
            }
            for (int n = 0; n < 15; ++n) {
                EXPECT_NEAR(filters.filters[acn][kLeftEar][n], left[n], 1e-6) << "order " << order << ", ACN " << acn;
                EXPECT_NEAR(filters.filters[acn][kRightEar][n], right[n], 1e-6) << "order " << order << ", ACN " << acn;
            }
        }
    }
}

// The default set is measured at 44.1 kHz: for a 48 kHz render its responses are resampled
// (longer by 48/44.1, with the same gain and delay), and for 44.1 kHz used as they are.
TEST(HrtfSetDefault, IsResampledForAnotherRate)
{
    const HrtfSet set(kDefaultHrtfSet);
    ASSERT_EQ(set.sampleRate(), 44100.0);
    const HrirPair native = set.nearestPair(kPi / 2.0, 44100);
    const HrirPair resampled = set.nearestPair(kPi / 2.0, 48000);
    EXPECT_EQ(native.azimuthDegrees, 90.0);
    EXPECT_EQ(native.elevationDegrees, 0.0);
    EXPECT_EQ(static_cast<int>(native.left.size()), set.responseLength());
    EXPECT_EQ(resampled.left.size(), static_cast<std::size_t>(std::ceil(set.responseLength() * 48000.0 / 44100.0)));
    for (double hz : {200.0, 1000.0, 3000.0, 8000.0, 15000.0})
        for (int ear = 0; ear < 2; ++ear) {
            const auto a = responseAt(ear == 0 ? native.left : native.right, 44100, hz);
            const auto b = responseAt(ear == 0 ? resampled.left : resampled.right, 48000, hz);
            EXPECT_NEAR(20.0 * std::log10(std::abs(b) / std::abs(a)), 0.0, 0.1) << hz << " Hz, ear " << ear;
            EXPECT_NEAR(std::arg(b / a), 0.0, 0.02) << hz << " Hz, ear " << ear;
        }
}

// KEMAR's set is symmetric: what reaches the left ear from a direction reaches the right from
// its mirror image. So the folded filters of the front-back (cos) channels are the same for
// both ears and those of the left-right (sin) channels opposite.
TEST(HrtfSetDefault, FoldedFiltersMirrorBetweenTheEars)
{
    const HrtfSet set(kDefaultHrtfSet);
    const HeadphoneFilters filters = foldHeadphoneFilters(set, 3, 48000);
    EXPECT_EQ(filters.loudspeakers, 36);  // measured every 5 degrees at ear height
    for (int acn : {0, 1, 3, 4, 8, 9, 15}) {
        const double sign = (acn == 1 || acn == 4 || acn == 9) ? -1.0 : 1.0;  // the sin channels
        const auto& left = filters.filters[acn][kLeftEar];
        const auto& right = filters.filters[acn][kRightEar];
        ASSERT_EQ(left.size(), right.size());
        double difference = 0.0, size = 0.0;
        for (std::size_t n = 0; n < left.size(); ++n) {
            difference += std::pow(left[n] - sign * right[n], 2.0);
            size += std::pow(left[n], 2.0);
        }
        EXPECT_LT(difference, 1e-6 * size) << "ACN " << acn;
    }
}

// Diffuse-field equalised: averaged over the circle and both ears, the rendering of every order
// passes each third of an octave of the audible band at its own level, 0 dB, to within what 255
// taps can follow (the dummy head's ear-canal resonance at 2.5 kHz is the steepest part).
TEST(HrtfSetDefault, TheRenderingIsDiffuseFieldEqualised)
{
    const HrtfSet set(kDefaultHrtfSet);
    constexpr int kSize = 8192;
    for (int order = 1; order <= 3; ++order) {
        const HeadphoneFilters raw = foldHeadphoneFilters(set, order, 48000, false);
        const HeadphoneFilters equalised = foldHeadphoneFilters(set, order, 48000);
        EXPECT_EQ(equalised.delay, kEqualiserTaps / 2);
        EXPECT_EQ(equalised.length, raw.length + kEqualiserTaps - 1);
        const std::vector<double> before = diffuseFieldPower(raw, kSize);
        const std::vector<double> after = diffuseFieldPower(equalised, kSize);
        double rawSpread = 0.0;
        for (double hz = 250.0; hz < 12000.0; hz *= std::pow(2.0, 1.0 / 3.0)) {
            double a = 0.0, b = 0.0;
            const int from = static_cast<int>(hz * std::pow(2.0, -1.0 / 6.0) * kSize / 48000.0);
            const int to = static_cast<int>(hz * std::pow(2.0, 1.0 / 6.0) * kSize / 48000.0);
            for (int k = from; k <= to; ++k) {
                a += after[k];
                b += before[k];
            }
            EXPECT_NEAR(10.0 * std::log10(a / (to - from + 1)), 0.0, 2.0) << "order " << order << ", " << hz << " Hz";
            rawSpread = std::max(rawSpread, std::fabs(10.0 * std::log10(b / (to - from + 1))));
        }
        EXPECT_GT(rawSpread, 6.0) << "order " << order << ": the raw rendering is far from flat";
    }
}
