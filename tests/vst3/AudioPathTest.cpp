// The audio path through the loaded bundle, called as a host calls it: bus negotiation and the
// formats the core then works with, encoded output and its glide under automation, bypass, and
// blocks that carry no audio or more or fewer channels than negotiated.
#include "AudioPathFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace AudioPathTesting;

namespace {

// The share of a gain's distance to its target that is left after one sample: 0.998 as a float
// holds it. About 0.36 is left after a block of 512 frames and about 1e-9 after 20 blocks, which
// is why the tests below run 20 blocks before they compare settled gains to 1e-6.
constexpr double kPole = 0.99800002574920654;

// Third-order gains of a source on the circle at azimuth theta (ACN, SN3D).
std::vector<double> circleGains(double theta)
{
    // x and y are the unit direction and the height is 0, so every harmonic odd in height vanishes
    // and ACN 6 is the constant -0.5. At theta = 0 what remains is 1 in ACN 0 and 3, -0.5 in 6,
    // 0.866 in 8, -0.612 in 13 and 0.791 in 15.
    const double x = std::cos(theta), y = std::sin(theta);
    return {1, y, 0, x, 1.7320508075688772 * x * y, 0, -0.5, 0, 0.8660254037844386 * (x * x - y * y),
            0.7905694150420949 * y * (3 * x * x - y * y), 0, -0.6123724356957945 * y, 0, -0.6123724356957945 * x, 0,
            0.7905694150420949 * x * (x * x - 3 * y * y)};
}

}  // namespace

TEST_F(AudioPath, NegotiatesAmbisonicBusesSideBySide)
{
    using namespace SpeakerArr;
    // In the rows refused with one output bus, the input is stereo or the output is not Ambisonic,
    // and the plug-in keeps its mono to third-order layout and its first names. A further input
    // bus does not stop an agreement, but a second output bus is refused and leaves both main
    // buses stereo. The names and arrangements are read after a refusal too, because a host asks
    // for them then to learn what it got.
    const struct {
        std::vector<SpeakerArrangement> in, out;
        tresult result;
        const char *inName, *outName;
        SpeakerArrangement inAfter, outAfter;
    } cases[] = {
        // The plug-in's own layout, and a mono source with each order.
        {{kMono}, {kAmbi3rdOrderACN}, kResultTrue, "Mono Input", "3rd Order Ambisonics Output", kMono,
         kAmbi3rdOrderACN},
        {{kMono}, {kAmbi2cdOrderACN}, kResultTrue, "Mono Input", "2nd Order Ambisonics Output", kMono,
         kAmbi2cdOrderACN},
        {{kMono}, {kAmbi1stOrderACN}, kResultTrue, "Mono Input", "1st Order Ambisonics Output", kMono,
         kAmbi1stOrderACN},
        {{kMono}, {kMono}, kResultFalse, "Mono Input", "Amb Output", kMono, kAmbi3rdOrderACN},
        {{kStereo}, {kAmbi1stOrderACN}, kResultFalse, "Mono Input", "Amb Output", kMono, kAmbi3rdOrderACN},
        {{kStereo}, {kStereo}, kResultFalse, "Mono Input", "Amb Output", kMono, kAmbi3rdOrderACN},
        {{kAmbi1stOrderACN}, {kAmbi1stOrderACN}, kResultTrue, "1st Order Ambisonics Input",
         "1st Order Ambisonics Output", kAmbi1stOrderACN, kAmbi1stOrderACN},
        {{kAmbi3rdOrderACN}, {kAmbi1stOrderACN}, kResultTrue, "3rd Order Ambisonics Input",
         "1st Order Ambisonics Output", kAmbi3rdOrderACN, kAmbi1stOrderACN},
        {{kAmbi2cdOrderACN, kStereo}, {kAmbi2cdOrderACN}, kResultTrue, "2nd Order Ambisonics Input",
         "2nd Order Ambisonics Output", kAmbi2cdOrderACN, kAmbi2cdOrderACN},
        {{kAmbi3rdOrderACN}, {kAmbi3rdOrderACN, kStereo}, kResultFalse, "Stereo In", "Stereo Out", kStereo, kStereo},
    };
    for (const auto& c : cases) {
        // A negotiation changes the buses, so each row needs an instance of its own. Swapping it
        // into the fixture lets propose, busName and arrangement act on it; the swap at the end of
        // the row puts the fixture's instance back.
        auto instance = makeInstance();
        plugin.swap(instance);
        SCOPED_TRACE(std::string(c.inName) + " / " + c.outName);
        EXPECT_EQ(propose(c.in, c.out), c.result);
        EXPECT_EQ(busName(kInput), c.inName);
        EXPECT_EQ(busName(kOutput), c.outName);
        EXPECT_EQ(arrangement(kInput), c.inAfter);
        EXPECT_EQ(arrangement(kOutput), c.outAfter);
        plugin.swap(instance);
    }
}

TEST_F(AudioPath, OutputFormatOfTheNegotiationReachesTheCore)
{
    // Third order in, first order out: the core writes four channels; the host's other buffers
    // are left alone.
    ASSERT_EQ(propose({SpeakerArr::kAmbi3rdOrderACN}, {SpeakerArr::kAmbi1stOrderACN}), kResultTrue);
    start(16, 16);
    fillInput(1.0f);
    // 9 marks samples that nobody has written: a channel the core fills loses the mark, and one
    // outside the negotiated four must still hold it.
    fillOutputs(9.0f);
    ASSERT_EQ(run(), kResultOk);
    EXPECT_NE(block->audio.output(0)[kBlock - 1], 9.0f);
    EXPECT_NE(block->audio.output(3)[kBlock - 1], 9.0f);
    for (int32 c = 4; c < 16; ++c)
        EXPECT_EQ(block->audio.output(c)[0], 9.0f) << "channel " << c;

    // A refused proposal with two output buses leaves a stereo pair: stereo is no Ambisonic
    // format, so the core writes silence into the two channels.
    auto stereo = makeInstance();
    plugin.swap(stereo);
    EXPECT_EQ(propose({SpeakerArr::kAmbi3rdOrderACN}, {SpeakerArr::kStereo, SpeakerArr::kStereo}), kResultFalse);
    // start also replaces the block, so from here on the buffers are two in and two out, and the
    // marks have to be filled in again.
    start(2, 2);
    fillInput(1.0f);
    fillOutputs(9.0f);
    ASSERT_EQ(run(), kResultOk);
    EXPECT_EQ(block->audio.output(0)[7], 0.0f);
    EXPECT_EQ(block->audio.output(1)[7], 0.0f);
    plugin.swap(stereo);
}

TEST_F(AudioPath, MonoSourceEncodesIntoEachNegotiatedOrder)
{
    // Beyond the circle, in a direction where every horizontal harmonic is non-zero.
    const double x = -2.0, y = -4.0;
    // The source is about 4.47 m away, but only its direction enters the expected gains: beyond
    // the circle, distance does not lower the level.
    const std::vector<double> gains = circleGains(std::atan2(y, x));
    using namespace SpeakerArr;
    for (const auto& [order, channels] : {std::pair{kAmbi1stOrderACN, 4}, std::pair{kAmbi2cdOrderACN, 9},
                                          std::pair{kAmbi3rdOrderACN, 16}}) {
        SCOPED_TRACE(channels);
        auto instance = makeInstance();
        plugin.swap(instance);
        ASSERT_EQ(propose({kMono}, {order}), kResultTrue);
        start(1, channels);
        fillInput(0.5f);
        // Queues carry normalized values, so the metres are converted first; X = -2 becomes 0.25.
        // The points go out with the first block only, since run clears the changes, and the other
        // 19 blocks let the gains settle.
        block->addChange(kX, 0, plugin->controller()->plainParamToNormalized(kX, x));
        block->addChange(kY, 0, plugin->controller()->plainParamToNormalized(kY, y));
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(run(), kResultOk);
        for (int32 c = 0; c < channels; ++c)
            EXPECT_NEAR(block->audio.output(c)[kBlock - 1], 0.5 * gains[static_cast<size_t>(c)], 1e-6)
                << "channel " << c;
        plugin.swap(instance);
    }
}

TEST_F(AudioPath, ConstantInputSettlesOnTheGainsOfTheDefaultPosition)
{
    start();
    fillInput(0.5f);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(run(), kResultOk);
    // No position was sent, so these are the gains of a source straight ahead, at azimuth 0.
    const std::vector<double> gains = circleGains(0.0);
    for (int32 c = 0; c < 16; ++c)
        EXPECT_NEAR(block->audio.output(c)[kBlock - 1], 0.5 * gains[static_cast<size_t>(c)], 1e-6) << "channel " << c;
}

TEST_F(AudioPath, AutomatedStepGlidesFromTheLastPointOfTheQueue)
{
    start();
    fillInput(1.0f);
    for (int i = 0; i < 20; ++i)
        run();
    // Two points: only the last (X = -4 + 0.8 * 8 = 2.4 m, inside the circle) counts.
    block->addChange(kX, 0, 0.2);
    // Were the first point (X = -2.4 m) used, the gain of channel 3 would head for -0.6 over the
    // first half of the block. Frames 255 and 256 below lie on either side of this point's offset
    // and must fit one unbroken curve.
    block->addChange(kX, 256, 0.8);
    ASSERT_EQ(run(), kResultOk);
    const float* w = block->audio.output(0);
    const float* x = block->audio.output(3);
    for (int n : {0, 1, 100, 255, 256, 511}) {
        // The gain takes its first step before the first sample is written, hence n + 1. Frame 0
        // gives 0.6 + 0.4 * 0.998 = 0.9992, and frame 511 about 0.7435.
        const double expected = 0.6 + (1.0 - 0.6) * std::pow(kPole, n + 1);
        EXPECT_NEAR(x[n], expected, 2e-6) << "frame " << n;
        EXPECT_EQ(w[n], 1.0f) << "frame " << n;
    }
}

TEST_F(AudioPath, BypassPassesTheInputThroughAndSilencesTheRest)
{
    start();
    fillInput(0.25f);
    for (int i = 0; i < 20; ++i)
        run();
    // Bypass is on only above the middle of the range: 0.5 itself still encodes.
    const struct {
        double value;
        bool bypassed;
    } cases[] = {{1.0, true}, {0.0, false}, {0.5, false}, {0.75, true}};
    for (const auto& c : cases) {
        // Marked afresh for every case, so that the silence checked below has to be written by
        // this very block and cannot be left from an earlier one.
        fillOutputs(9.0f);
        block->addChange(kBypass, 0, c.value);
        ASSERT_EQ(run(), kResultOk);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(block->audio.output(0)[10], 0.25f);
        if (c.bypassed) {
            for (int32 ch = 1; ch < 16; ++ch)
                EXPECT_EQ(block->audio.output(ch)[10], 0.0f) << "channel " << ch;
        } else {
            // The block before this case's first one was bypassed, yet frame 10 already has the
            // full gains 1 and -0.5. A glide restarted from zero would have covered only about 2
            // percent of the way by then.
            EXPECT_NEAR(block->audio.output(3)[10], 0.25, 1e-6);
            EXPECT_NEAR(block->audio.output(6)[10], -0.125, 1e-6);
        }
    }
}

TEST_F(AudioPath, InPlaceBuffersGiveTheSameOutput)
{
    start();
    // The reference: a second instance gets the same samples and changes in buffers of its own.
    // Sharing is delicate because writing output channel 0 overwrites the input that the other
    // fifteen channels are encoded from.
    VST3Host::ProcessBlock separate(1, 16, kBlock, kSampleRate);
    auto other = makeInstance();
    ASSERT_TRUE(other->setupProcessing(kSampleRate, kBlock));
    ASSERT_TRUE(other->setActive(true));
    ASSERT_TRUE(other->setProcessing(true));

    // The in-place host's input channel 0 is its output channel 0.
    float* shared = block->audio.output(0);
    AudioBusBuffers inPlaceInput{};
    float* inPlaceChannels[1] = {shared};
    inPlaceInput.numChannels = 1;
    inPlaceInput.channelBuffers32 = inPlaceChannels;
    for (int b = 0; b < 4; ++b) {
        for (int32 i = 0; i < kBlock; ++i)
            shared[i] = separate.audio.input(0)[i] = static_cast<float>(std::sin(0.01 * (b * kBlock + i)));
        // Y moves with each block, so the gains are gliding while the two outputs are compared,
        // and they must agree exactly.
        separate.addChange(kY, 0, 0.1 * b);
        block->addChange(kY, 0, 0.1 * b);
        separate.run(*other->processor(), kBlock);
        // Done step by step instead of through run, so that the shared input bus can be put in
        // between prepare and process.
        block->audio.prepare(block->data, kBlock);
        block->data.inputs = &inPlaceInput;
        block->data.inputParameterChanges = &block->inputChanges;
        ASSERT_EQ(plugin->processor()->process(block->data), kResultOk);
        separate.clear();
        block->clear();
        for (int32 c = 0; c < 16; ++c)
            for (int32 i = 0; i < kBlock; i += 37)
                ASSERT_EQ(block->audio.output(c)[i], separate.audio.output(c)[i]) << "block " << b << " channel " << c;
    }
}

TEST_F(AudioPath, BlocksWithoutAudioStillTakeTheParameterChanges)
{
    start();
    const struct {
        const char* what;
        bool nullInputs, nullOutputs;
        int32 inputChannels, outputChannels;
    } cases[] = {
        {"no bus arrays", true, true, 1, 16},
        {"no input array", true, false, 1, 16},
        {"zero channels", false, false, 0, 0},
    };
    double x = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProcessData data{};
        AudioBusBuffers in{}, out{};
        in.numChannels = c.inputChannels;
        out.numChannels = c.outputChannels;
        data.symbolicSampleSize = kSample32;
        // The first two cases are calls with no frames, as a host makes to flush parameters; the
        // last has a full block of 512 frames but buses without channels.
        data.numSamples = c.inputChannels ? 0 : kBlock;
        data.numInputs = c.nullInputs ? 0 : 1;
        data.numOutputs = c.nullOutputs ? 0 : 1;
        data.inputs = c.nullInputs ? nullptr : &in;
        data.outputs = c.nullOutputs ? nullptr : &out;
        // A new value for each case (X = -2, 0 and 2 m), so a change that was dropped cannot pass
        // on the strength of the one before.
        x += 0.25;
        block->inputChanges.addChange(kX, 0, x);
        data.inputParameterChanges = &block->inputChanges;
        EXPECT_EQ(plugin->processor()->process(data), kResultOk);
        block->clear();
        // The change reached the core: its saved state holds the new X.
        EXPECT_NEAR(savedX(), -4.0 + 8.0 * x, 1e-6);
    }
}

TEST_F(AudioPath, HostsHandingOtherChannelCountsAreServedSafely)
{
    // Strict I/O: one input and one output channel for a third-order output bus.
    start(1, 1);
    fillInput(1.0f);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(run(), kResultOk);
    EXPECT_NEAR(block->audio.output(0)[kBlock - 1], 1.0, 1e-6);

    // Mono in and third order out negotiated, the host then hands 16 inputs and 16 outputs anyway.
    auto other = makeInstance();
    plugin.swap(other);
    EXPECT_EQ(propose({SpeakerArr::kMono}, {SpeakerArr::kAmbi3rdOrderACN}), kResultTrue);
    start(16, 16);
    fillInput(1.0f);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(run(), kResultOk);
    // All sixteen inputs carry 1, so mixing them would give 16 here; 1 means that a single channel
    // was taken as the mono source.
    EXPECT_NEAR(block->audio.output(3)[kBlock - 1], 1.0, 1e-6);
    plugin.swap(other);
}

TEST_F(AudioPath, SetupsWithoutAUsableSampleRateAreRefused)
{
    for (double rate : {std::nan(""), 0.0, -44100.0, std::numeric_limits<double>::infinity()}) {
        // Handed to the processor directly, to see the exact result code for each rate.
        ProcessSetup setup{kRealtime, kSample32, kBlock, rate};
        EXPECT_EQ(plugin->processor()->setupProcessing(setup), kInvalidArgument) << rate;
    }
    // The refused setups must leave the instance usable: a proper rate afterwards still gives the
    // settled gain of 1 in channel 3.
    start();
    fillInput(0.5f);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(run(), kResultOk);
    EXPECT_NEAR(block->audio.output(3)[kBlock - 1], 0.5, 1e-6);
}

TEST_F(AudioPath, OnlySingleSamplesAreProcessed)
{
    EXPECT_EQ(plugin->processor()->canProcessSampleSize(kSample32), kResultOk);
    EXPECT_EQ(plugin->processor()->canProcessSampleSize(kSample64), kResultFalse);
    EXPECT_FALSE(plugin->setupProcessing(kSampleRate, kBlock, kSample64));
    // Asked again after the refusal of 64-bit samples, which must not block a 32-bit setup.
    EXPECT_TRUE(plugin->setupProcessing(kSampleRate, kBlock, kSample32));
    EXPECT_EQ(plugin->processor()->getTailSamples(), 0u);
    EXPECT_EQ(plugin->processor()->getLatencySamples(), 0u);
}
