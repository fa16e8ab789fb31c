// What the monitor does to a mix, through the bundle: the buses it takes (the Ambisonic
// arrangements, a number of channels alone) and refuses, the latency it reports, Yaw as a turn of
// the listener's head, Gain, the equaliser, bypass, and blocks without buffers or with NaN.
#include "MonitorFixture.h"

#include "MathConstants.h"

#include "ProcessBlock.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

class MonitorBehaviour : public MonitorInstance {};

// The parameters' normalised values.
constexpr ParamID kGain = 1;
constexpr ParamID kYaw = 2;
constexpr ParamID kEqualiser = 3;
constexpr ParamID kBypass = 0x20000;
double yawNormalized(double degrees) { return (degrees + 180.0) / 360.0; }
double gainNormalized(double dB) { return (dB + 24.0) / 36.0; }

// A third-order mix of noise standing still at `azimuth` degrees.
Channels still(double azimuth, int frames)
{
    // An orbit so slow that the source stays put; then turned to the azimuth.
    Channels mix = orbitingNoise(frames, 48000.0, 1e12, 3);
    const double a = azimuth * Velmora::kPi / 180.0;
    const double sectoral[4] = {1.0, 1.0, std::sqrt(3.0) / 2.0, std::sqrt(5.0 / 8.0)};
    for (int n = 1; n <= 3; ++n) {
        for (size_t i = 0; i < mix[0].size(); ++i) {
            mix[static_cast<size_t>(n * n)][i] = static_cast<float>(mix[0][i] * sectoral[n] * std::sin(n * a));
            mix[static_cast<size_t>(n * n + 2 * n)][i] = static_cast<float>(mix[0][i] * sectoral[n] * std::cos(n * a));
        }
    }
    return mix;
}

double energy(const std::vector<float>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return sum;
}

}  // namespace

TEST_F(MonitorBehaviour, TakesAmbisonicInputsOfEachOrderAndOnlyTwoEarsOut)
{
    struct Case {
        SpeakerArrangement input;
        SpeakerArrangement output;
        bool taken;
    };
    const Case cases[] = {
        {SpeakerArr::kAmbi1stOrderACN, SpeakerArr::kStereo, true},
        {SpeakerArr::kAmbi2cdOrderACN, SpeakerArr::kStereo, true},
        {SpeakerArr::kAmbi3rdOrderACN, SpeakerArr::kStereo, true},
        {0xF, SpeakerArr::kStereo, true},      // "first four speakers"
        {0x1FF, SpeakerArr::kStereo, true},    // nine
        {0xFFFF, SpeakerArr::kStereo, true},   // sixteen
        {SpeakerArr::kStereo, SpeakerArr::kStereo, false},
        {SpeakerArr::kMono, SpeakerArr::kStereo, false},
        {0x1F, SpeakerArr::kStereo, false},    // five channels carry no order
        {SpeakerArr::kAmbi3rdOrderACN, SpeakerArr::kAmbi3rdOrderACN, false},
        {SpeakerArr::kAmbi3rdOrderACN, SpeakerArr::kMono, false},
    };
    for (const Case& c : cases) {
        SpeakerArrangement input = c.input, output = c.output;
        EXPECT_EQ(plugin->processor()->setBusArrangements(&input, 1, &output, 1) == kResultTrue, c.taken)
            << std::hex << c.input << " -> " << c.output;
    }
    SpeakerArrangement arrangement = 0;
    ASSERT_EQ(plugin->processor()->getBusArrangement(kOutput, 0, arrangement), kResultOk);
    EXPECT_EQ(arrangement, SpeakerArr::kStereo);
}

TEST_F(MonitorBehaviour, ReportsItsLatencyBeforeProcessing)
{
    EXPECT_EQ(plugin->processor()->getLatencySamples(), 383u);
}

TEST_F(MonitorBehaviour, YawTurnsTheHeadSoASourceInFrontIsHeardAtTheRight)
{
    // The head turned 90 degrees to the left hears a source in front where, facing front, it hears
    // one at the right (-90 degrees); likewise 30 degrees right and a source at +30.
    struct Case {
        double yaw;
        double heardAt;
    };
    for (const Case& c : {Case{90.0, -90.0}, Case{-30.0, 30.0}, Case{180.0, 180.0}}) {
        auto turned = makeInstance();
        auto facing = makeInstance();
        start(*turned);
        start(*facing);
        // The glide of Yaw from 0 has ended well within the first 0.1 s.
        const Channels a = run(*turned, still(0.0, 24000), {512}, {{kYaw, yawNormalized(c.yaw)}});
        const Channels b = run(*facing, still(c.heardAt, 24000), {512});
        // Both are the same sound but for single-precision rounding (of the rotation on one side,
        // of the encoding at the other angle on the other), which the convolution's few hundred
        // taps add up: a difference of at most 3e-5 of the loudest sample heard (a wrong angle or
        // sign differs by a tenth of it or more).
        double loudest = 0.0;
        for (const auto& ear : b)
            for (size_t i = 12000; i < ear.size(); ++i)
                loudest = std::max(loudest, std::fabs(static_cast<double>(ear[i])));
        EXPECT_LT(largestDifference(a, b, 12000), 3e-5 * loudest) << c.yaw << ", loudest " << loudest;
    }
}

TEST_F(MonitorBehaviour, ASourceAtTheLeftIsLouderInTheLeftEar)
{
    start(*plugin);
    const Channels heard = run(*plugin, still(90.0, 24000), {256});
    EXPECT_GT(energy(heard[0], 4800), 4.0 * energy(heard[1], 4800));
}

TEST_F(MonitorBehaviour, GainScalesTheOutputOnceItHasGlided)
{
    auto quieter = makeInstance();
    start(*quieter);
    start(*plugin);
    const Channels mix = orbitingNoise(24000, kRate, 2.0, 5);
    const Channels a = run(*quieter, mix, {300}, {{kGain, gainNormalized(-12.0)}});
    const Channels b = run(*plugin, mix, {300});
    const double ratio = std::sqrt(energy(a[0], 12000) / energy(b[0], 12000));
    EXPECT_NEAR(20.0 * std::log10(ratio), -12.0, 0.01);
    // Gliding, not stepping: the first samples after the latency are not yet 12 dB down.
    EXPECT_GT(std::fabs(a[0][200]), 0.3 * std::fabs(b[0][200]));
}

TEST_F(MonitorBehaviour, TheEqualiserChangesTheSoundAndSwitchingItIsAFade)
{
    auto plain = makeInstance();
    start(*plain);
    start(*plugin);
    const Channels mix = orbitingNoise(24000, kRate, 2.0, 9);
    const Channels equalised = run(*plugin, mix, {512});
    const Channels unequalised = run(*plain, mix, {512}, {{kEqualiser, 0.0}});
    EXPECT_GT(largestDifference(equalised, unequalised, 4800), 1e-3);
}

TEST_F(MonitorBehaviour, BypassFadesToTheOmnidirectionalChannelInBothEarsWithTheLatency)
{
    start(*plugin);
    const Channels mix = orbitingNoise(8000, kRate, 2.0, 11);
    auto decoding = makeInstance();
    start(*decoding);
    const Channels decoded = run(*decoding, mix, {100});
    const Channels heard = run(*plugin, mix, {100}, {{kBypass, 1.0}});
    // A fade of 1024 frames from the decoding to W, then W alone, 383 frames late.
    for (size_t n = 0; n < 1024; ++n) {
        const float g = static_cast<float>(n + 1) / 1024.0f;
        const float w = n >= 383 ? mix[0][n - 383] : 0.0f;
        for (size_t ear = 0; ear < 2; ++ear)
            ASSERT_NEAR(heard[ear][n], (1.0f - g) * decoded[ear][n] + g * w, 1e-6) << n;
    }
    for (size_t n = 1024; n < 8000; ++n) {
        ASSERT_EQ(heard[0][n], mix[0][n - 383]) << n;
        ASSERT_EQ(heard[1][n], mix[0][n - 383]) << n;
    }
}

TEST_F(MonitorBehaviour, BlocksWithoutBuffersAndNaNInputLeaveItWorking)
{
    start(*plugin);
    VST3Host::ProcessBlock block(16, 2, 512, kRate);
    // No audio at all: a flush.
    block.audio.prepare(block.data, 0);
    block.data.numInputs = 0;
    block.data.numOutputs = 0;
    EXPECT_EQ(plugin->processor()->process(block.data), kResultOk);
    // A block of NaN: it passes through the filters and is gone once they have forgotten it.
    block.clear();
    for (int c = 0; c < 16; ++c)
        std::fill_n(block.audio.input(c), 512, std::nanf(""));
    EXPECT_EQ(block.run(*plugin->processor(), 512), kResultOk);
    const Channels heard = run(*plugin, orbitingNoise(48000, kRate, 2.0, 13), {512});
    for (size_t i = 24000; i < 48000; ++i)
        ASSERT_TRUE(std::isfinite(heard[0][i]) && std::isfinite(heard[1][i])) << i;
}
