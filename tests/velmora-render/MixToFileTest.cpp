// The two passes over every chunk of the mix on its way to the file, against their plain
// definitions, bit for bit: the interleaving (one `acn[source][i] * gain` per file sample, in
// frame order) and the level meter (each channel's peak magnitude and its sum of squares taken
// in double over eight lanes of every eighth sample, reduced once per chunk). Both work four or
// eight frames at a time, so the cases cover every remainder, channel starts that are not
// vector-aligned, and samples that are subnormal, negative zero, infinite or NaN; the meter runs
// with the widest instructions the processor has and with the baseline.
#include "CircularHarmonics.h"
#include "LevelMeter.h"
#include "OutputLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace VelmoraRender;

namespace {

// Planar channels starting `misalign` floats past a vector boundary, filled with a varied signal
// whose sample `i` of channel `c` is the same in every buffer of the same length.
struct Planar {
    Planar(int channels, int frames, int misalign)
        : data(static_cast<std::size_t>(channels) * (frames + 8) + 8), pointers(channels)
    {
        for (int c = 0; c < channels; ++c) {
            pointers[c] = data.data() + misalign + static_cast<std::size_t>(c) * (frames + 8) + c % 3;
            for (int i = 0; i < frames; ++i)
                channel(c)[i] = static_cast<float>(std::sin(0.37 * i + c) * std::pow(10.0, -(c % 5) * 7.0));
        }
    }
    std::vector<float> data;
    std::vector<const float*> pointers;
    float* channel(int c) { return const_cast<float*>(pointers[c]); }
};

struct LayoutCase {
    int order;
    Normalisation normalisation;
};

const LayoutCase kLayouts[] = {
    {1, Normalisation::sn3d}, {1, Normalisation::fuma}, {2, Normalisation::n3d},
    {3, Normalisation::sn3d}, {3, Normalisation::n3d},
};

struct Meter {
    LevelMeter::Instructions instructions;
    const char* name;
};

const Meter kMeters[] = {{LevelMeter::Instructions::widest, "widest"}, {LevelMeter::Instructions::baseline, "SSE2"}};

const int kFrameCounts[] = {0, 1, 3, 4, 5, 7, 8, 9, 13, 8192, 8195};

// What the meter's definition makes of one channel and one chunk.
void plainMeasure(const float* x, int frames, float& peak, double& sumOfSquares)
{
    double sums[8] = {};
    float peaks[8] = {};
    int i = 0;
    for (; i + 8 <= frames; i += 8)
        for (int k = 0; k < 8; ++k) {
            const double v = x[i + k];
            sums[k] += v * v;
            const float magnitude = std::fabs(x[i + k]);
            peaks[k] = peaks[k] < magnitude ? magnitude : peaks[k];
        }
    double sum = 0.0;
    for (int k = 0; k < 8; ++k) {
        sum += sums[k];
        peak = std::max(peak, peaks[k]);
    }
    for (; i < frames; ++i) {
        sum += static_cast<double>(x[i]) * x[i];
        peak = std::max(peak, std::fabs(x[i]));
    }
    sumOfSquares += sum;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(MixToFile, InterleavingGivesOneProductPerSampleInFrameOrder)
{
    for (const LayoutCase& l : kLayouts)
        for (const int frames : kFrameCounts)
            for (const int misalign : {0, 1}) {
                const OutputLayout layout = makeOutputLayout(l.order, l.normalisation);
                Planar mix(layout.channels, frames, misalign);
                if (frames > 3) {
                    mix.channel(0)[1] = std::numeric_limits<float>::denorm_min();
                    mix.channel(layout.channels - 1)[2] = -0.0f;
                    mix.channel(layout.channels / 2)[3] = std::numeric_limits<float>::infinity();
                }
                std::vector<float> out(static_cast<std::size_t>(frames) * layout.channels + 1, 123.0f);
                interleaveForFile(layout, mix.pointers.data(), frames, out.data());
                std::vector<float> expected(out.size(), 123.0f);
                for (int i = 0; i < frames; ++i)
                    for (int c = 0; c < layout.channels; ++c)
                        expected[static_cast<std::size_t>(i) * layout.channels + c] =
                            mix.pointers[layout.sourceChannel[c]][i] * layout.gain[c];
                EXPECT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(float)), 0)
                    << layout.convention << " order " << l.order << ", " << frames << " frames, misaligned by "
                    << misalign;
            }
}

// Chunks of several lengths in a row, as the renderer's last chunk is shorter than the others,
// with either instruction set.
TEST(MixToFile, LevelsAreThoseOfThePlainPassToTheBit)
{
    for (const Meter m : kMeters)
        for (const LayoutCase& l : kLayouts)
            for (const int misalign : {0, 1}) {
                const OutputLayout layout = makeOutputLayout(l.order, l.normalisation);
                const int acnChannels = channelCountForOrder(l.order);
                LevelMeter meter(layout, m.instructions);
                std::vector<float> peaks(acnChannels, 0.0f);
                std::vector<double> sums(acnChannels, 0.0);
                std::int64_t total = 0;
                for (const int frames : kFrameCounts) {
                    Planar mix(acnChannels, frames, misalign);
                    meter.add(mix.pointers.data(), frames);
                    for (int c = 0; c < acnChannels; ++c)
                        plainMeasure(mix.pointers[c], frames, peaks[c], sums[c]);
                    total += frames;
                }
                ASSERT_TRUE(meter.finite());
                for (int c = 0; c < layout.channels; ++c) {
                    const int acn = layout.sourceChannel[c];
                    const Level level = meter.channel(c);
                    const double gain = layout.gain[c];
                    EXPECT_TRUE(sameBits(level.peak, peaks[acn] * gain)) << m.name << ' ' << layout.convention << ' ' << c;
                    EXPECT_TRUE(sameBits(level.rms, std::sqrt(sums[acn] / static_cast<double>(total)) * gain))
                        << m.name << ' ' << layout.convention << ' ' << c;
                }
            }
}

// A NaN never becomes a peak but makes the sum NaN; an infinity is both; either makes the mix
// not finite. A subnormal's square is kept (it is taken in double), and -0 has magnitude 0.
TEST(MixToFile, LevelsOfNonFiniteSubnormalAndNegativeZeroSamples)
{
    const OutputLayout layout = makeOutputLayout(1, Normalisation::sn3d);
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Channel 0 has a NaN within the lanes and one in the tail, channel 1 an infinity, channel 2
    // subnormals only, channel 3 negative zeros and one negative sample in the tail.
    std::vector<std::vector<float>> channels = {
        {0.5f, nan, -0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, nan},
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -inf, 0.0f, 0.0f, 0.0f, 0.0f},
        {tiny, -tiny, tiny, tiny, tiny, tiny, tiny, tiny, tiny, tiny},
        {-0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.75f},
    };
    const float* pointers[] = {channels[0].data(), channels[1].data(), channels[2].data(), channels[3].data()};
    for (const Meter m : kMeters) {
        SCOPED_TRACE(m.name);
        LevelMeter meter(layout, m.instructions);
        meter.add(pointers, 10);
        EXPECT_FALSE(meter.finite());
        EXPECT_EQ(meter.channel(0).peak, 0.5);
        EXPECT_TRUE(std::isnan(meter.channel(0).rms));
        EXPECT_EQ(meter.channel(1).peak, inf);
        EXPECT_EQ(meter.channel(1).rms, inf);
        EXPECT_EQ(meter.channel(2).peak, static_cast<double>(tiny));
        EXPECT_DOUBLE_EQ(meter.channel(2).rms, static_cast<double>(tiny));
        EXPECT_EQ(meter.channel(3).peak, 0.75);
        EXPECT_DOUBLE_EQ(meter.channel(3).rms, 0.75 / std::sqrt(10.0));
    }
}
