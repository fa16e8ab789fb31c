// Blocks through the loaded bundle that the plain path never sees: silence flags in both
// directions, automation points that are not numbers, and channels without a buffer, in each
// engine (the core's own, the frame engine when the host hands another channel count, bypass).
#include "AudioPathFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace AudioPathTesting;

namespace {

constexpr uint64 kAllSixteen = 0xFFFF;

class BlockEdgeCases : public AudioPath {
protected:
    void TearDown() override
    {
        twin.reset();  // before the module goes
        AudioPath::TearDown();
    }

    // A twin of the fixture's instance, fed the same blocks, to compare against.
    void startTwin(int32 inputs = 1, int32 outputs = 16)
    {
        twin = makeInstance();
        twinBlock = std::make_unique<VST3Host::ProcessBlock>(inputs, outputs, kBlock, kSampleRate);
        ASSERT_TRUE(twin->setupProcessing(kSampleRate, kBlock));
        ASSERT_TRUE(twin->setActive(true));
        ASSERT_TRUE(twin->setProcessing(true));
    }

    void runTwin(int32 frames = kBlock)
    {
        twinBlock->run(*twin->processor(), frames);
        twinBlock->clear();
    }

    void fillBoth(float value)
    {
        fillInput(value);
        for (int32 c = 0; c < twinBlock->audio.inputChannels(); ++c)
            std::fill(twinBlock->audio.input(c), twinBlock->audio.input(c) + kBlock, value);
    }

    void expectSameOutput(int32 channels, const char* what)
    {
        for (int32 c = 0; c < channels; ++c)
            for (int32 i = 0; i < kBlock; ++i)
                ASSERT_EQ(block->audio.output(c)[i], twinBlock->audio.output(c)[i])
                    << what << ": channel " << c << ", frame " << i;
    }

    uint64 outputFlags() { return block->audio.outputBus().silenceFlags; }

    std::unique_ptr<VST3Host::HostedPlugin> twin;
    std::unique_ptr<VST3Host::ProcessBlock> twinBlock;
};

}  // namespace

TEST_F(BlockEdgeCases, OutputChannelsThatAreAllZeroAreFlaggedAndNoOthers)
{
    start();
    fillInput(0.5f);
    for (int b = 0; b < 100; ++b)
        run();

    // A source of sound: no channel is all zero (even the gains of 0 leave a trace).
    block->audio.outputBus().silenceFlags = ~uint64{0};
    run();
    for (int32 c = 0; c < 16; ++c) {
        if (outputFlags() >> c & 1) {
            for (int32 i = 0; i < kBlock; ++i)
                ASSERT_EQ(block->audio.output(c)[i], 0.0f) << "flagged channel " << c << " frame " << i;
        }
    }

    // Zeros that the host does not flag: every channel comes out zero, and says so.
    fillInput(0.0f);
    run();
    EXPECT_EQ(outputFlags(), kAllSixteen);

    // One sample of sound in the last frame: every channel with a gain carries it.
    block->audio.input(0)[kBlock - 1] = 1.0f;
    run();
    for (int32 c = 0; c < 16; ++c) {
        const bool silent = block->audio.output(c)[kBlock - 1] == 0.0f;
        EXPECT_EQ((outputFlags() >> c & 1) != 0, silent) << "channel " << c;
    }
    EXPECT_FALSE(outputFlags() & 1);

    // Bypass: channel 0 is the input, the others are silence.
    block->addChange(kBypass, 0, 1.0);
    run();
    EXPECT_EQ(outputFlags(), kAllSixteen & ~uint64{1});
    fillInput(0.0f);
    run();
    EXPECT_EQ(outputFlags(), kAllSixteen);
}

TEST_F(BlockEdgeCases, FlaggedSilenceWithSettledGainsIsSilenceWithoutReadingTheInput)
{
    start();
    fillInput(0.5f);
    for (int b = 0; b < 100; ++b)
        run();
    // The host says the input is silent; whatever its buffer holds, the plug-in takes its word.
    block->audio.inputBus().silenceFlags = 1;
    fillOutputs(9.0f);
    run();
    EXPECT_EQ(outputFlags(), kAllSixteen);
    for (int32 c = 0; c < 16; ++c)
        for (int32 i = 0; i < kBlock; ++i)
            ASSERT_EQ(block->audio.output(c)[i], 0.0f) << "channel " << c << " frame " << i;
}

TEST_F(BlockEdgeCases, SilenceDoesNotHoldUpAGlide)
{
    // One instance has its silence flagged, the other is handed the same zeros unflagged; the
    // source moves at the start of the silence, and once sound comes back both agree.
    start();
    startTwin();
    for (int b = 0; b < 100; ++b) {
        fillBoth(0.5f);
        run();
        runTwin();
    }
    fillBoth(0.0f);
    block->audio.inputBus().silenceFlags = 1;
    block->addChange(kX, 0, 0.1);
    twinBlock->addChange(kX, 0, 0.1);
    for (int b = 0; b < 3; ++b) {
        run();
        runTwin();
        EXPECT_EQ(outputFlags(), kAllSixteen);
        EXPECT_EQ(twinBlock->audio.outputBus().silenceFlags, kAllSixteen);
    }
    block->audio.inputBus().silenceFlags = 0;
    fillBoth(0.5f);
    run();
    runTwin();
    expectSameOutput(16, "after the silence");
    EXPECT_NE(block->audio.output(3)[0], block->audio.output(3)[kBlock - 1]);  // still gliding
}

TEST_F(BlockEdgeCases, AutomationPointsThatAreNotNumbersAreIgnored)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    start();
    startTwin();
    fillBoth(0.5f);
    for (double bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        block->addChange(kX, 0, bad);
        block->addChange(kY, 0, bad);
        block->addChange(kNFC, 0, bad);
        block->addChange(kBypass, 0, bad);
        for (int b = 0; b < 4; ++b) {
            run();
            runTwin();
            expectSameOutput(16, "a point that is no number");
        }
    }
    // Earlier points still count: the last finite one is taken.
    block->addChange(kX, 0, 0.75);
    block->addChange(kX, 100, nan);
    run();
    EXPECT_NEAR(savedX(), 2.0, 1e-6);
    for (int32 c = 0; c < 16; ++c)
        EXPECT_TRUE(std::isfinite(block->audio.output(c)[kBlock - 1])) << "channel " << c;
}

TEST_F(BlockEdgeCases, ChannelsWithoutABufferAreSilenceInAndSkippedOut)
{
    const struct {
        const char* engine;
        int32 outputs;  // the block's output channels (the bus is third order)
        bool bypass;
    } engines[] = {{"the core's own", 16, false}, {"frames, fewer channels than negotiated", 9, false},
                   {"bypass", 16, true}};
    for (const auto& e : engines) {
        SCOPED_TRACE(e.engine);
        plugin = makeInstance();
        start(1, e.outputs);
        startTwin(1, e.outputs);
        if (e.bypass) {
            block->addChange(kBypass, 0, 1.0);
            twinBlock->addChange(kBypass, 0, 1.0);
        }
        fillBoth(0.5f);
        run();
        runTwin();

        // Output channel 5 without a buffer: the others as ever.
        float* const five = block->audio.output(5);
        block->audio.outputBus().channelBuffers32[5] = nullptr;
        for (int b = 0; b < 3; ++b) {
            block->addChange(kY, 0, 0.2 * b);
            twinBlock->addChange(kY, 0, 0.2 * b);
            ASSERT_EQ(run(), kResultOk);
            runTwin();
            for (int32 c = 0; c < e.outputs; ++c)
                for (int32 i = 0; c != 5 && i < kBlock; i += 17)
                    ASSERT_EQ(block->audio.output(c)[i], twinBlock->audio.output(c)[i]) << "channel " << c;
        }
        block->audio.outputBus().channelBuffers32[5] = five;

        // The input channel without a buffer: silence, flagged.
        float* const in = block->audio.input(0);
        block->audio.inputBus().channelBuffers32[0] = nullptr;
        fillOutputs(9.0f);
        ASSERT_EQ(run(), kResultOk);
        block->audio.inputBus().channelBuffers32[0] = in;
        for (int32 c = 0; c < e.outputs; ++c)
            for (int32 i = 0; i < kBlock; ++i)
                ASSERT_EQ(block->audio.output(c)[i], 0.0f) << "channel " << c << " frame " << i;
        EXPECT_EQ(outputFlags(), (uint64{1} << e.outputs) - 1);
        twin.reset();
    }
}
