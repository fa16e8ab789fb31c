// The loaded bundle's output, bit for bit, against the encoder's frame-by-frame definition
// (FrameByFrameEncoder), at every order, with separate and in-place buffers, through a source
// that moves in every block, settles, is reset while it glides and is still for a long time,
// in blocks of lengths that do and do not fill the engine's vectors and tiles, with input so
// quiet that some channels round to zero; the silence flags name exactly the all-zero channels.
#include "AudioPathFixture.h"
#include "FrameByFrameEncoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace AudioPathTesting;

namespace {

// The plain position the instance works with, as its saved state holds it.
void savedPosition(VST3Host::HostedPlugin& instance, double& x, double& y)
{
    MemoryStream stream;
    ASSERT_EQ(instance.component()->getState(&stream), kResultOk);
    std::memcpy(&x, stream.getData() + 8, sizeof x);
    std::memcpy(&y, stream.getData() + 16, sizeof y);
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class EncoderDefinition : public AudioPath {
protected:
    // One block through the instance and through the definition; false after a mismatch.
    // Quiet input: a few steps of the smallest subnormal, so that some channels round to zero.
    bool runAndCompare(FrameByFrameEncoder& reference, int32 frames, bool inPlace, const char* phase,
                       bool quiet = false)
    {
        const int32 channels = static_cast<int32>(reference.channels);
        std::vector<float> in(static_cast<size_t>(frames));
        for (float& s : in)
            s = quiet ? static_cast<float>(static_cast<int>(random() % 7) - 3) * 1.4e-45f : sample(random);
        float* input = inPlace ? block->audio.output(0) : block->audio.input(0);
        std::copy(in.begin(), in.end(), input);
        block->audio.prepare(block->data, frames);
        AudioBusBuffers inPlaceBus{};
        float* inPlaceChannels[1] = {input};
        if (inPlace) {
            inPlaceBus.numChannels = 1;
            inPlaceBus.channelBuffers32 = inPlaceChannels;
            block->data.inputs = &inPlaceBus;
        }
        block->data.inputParameterChanges = &block->inputChanges;
        block->data.outputParameterChanges = &block->outputChanges;
        EXPECT_EQ(plugin->processor()->process(block->data), kResultOk);
        block->clear();

        double x = 0.0, y = 0.0;
        savedPosition(*plugin, x, y);
        reference.startBlock(x, y);
        float expected[16];
        uint64 allZero = (uint64{1} << channels) - 1;  // the channels the silence flags must name
        for (int32 i = 0; i < frames; ++i) {
            reference.frame(in[static_cast<size_t>(i)], expected);
            for (int32 c = 0; c < channels; ++c) {
                const float got = block->audio.output(c)[i];
                if (!sameBits(got, expected[c])) {
                    ADD_FAILURE() << phase << ": channel " << c << ", frame " << i << " of " << frames << ": "
                                  << got << " != " << expected[c];
                    return false;
                }
                if (expected[c] != 0.0f)
                    allZero &= ~(uint64{1} << c);
            }
        }
        if (block->audio.outputBus().silenceFlags != allZero) {
            ADD_FAILURE() << phase << ", " << frames << " frames: silence flags " << std::hex
                          << block->audio.outputBus().silenceFlags << ", channels all zero " << allZero;
            return false;
        }
        return true;
    }

    std::mt19937 random{11};
    std::uniform_real_distribution<float> sample{-1.0f, 1.0f};
};

}  // namespace

TEST_F(EncoderDefinition, EveryEngineGivesTheBitsOfTheFrameByFrameDefinition)
{
    const SpeakerArrangement orders[] = {SpeakerArr::kAmbi1stOrderACN, SpeakerArr::kAmbi2cdOrderACN,
                                         SpeakerArr::kAmbi3rdOrderACN};
    const int32 lengths[] = {512, 1, 3, 16, 64, 203, 5, 512, 128};
    std::uniform_real_distribution<double> normalized(0.0, 1.0);
    for (SpeakerArrangement order : orders) {
        for (bool inPlace : {false, true}) {
            const auto channels = static_cast<int32>(SpeakerArr::getChannelCount(order));
            SCOPED_TRACE(std::to_string(channels) + (inPlace ? " channels, in place" : " channels"));
            plugin = makeInstance();
            // The plug-in's mono input where it takes it, else one channel of an Ambisonic input.
            if (propose({SpeakerArr::kMono}, {order}) != kResultTrue) {
                ASSERT_EQ(propose({order}, {order}), kResultTrue);
            }
            start(1, channels);
            FrameByFrameEncoder reference(static_cast<uint32_t>(channels));
            int32 blocks = 0;
            auto next = [&](const char* phase, bool quiet = false) {
                return runAndCompare(reference, lengths[blocks++ % (sizeof lengths / sizeof *lengths)], inPlace, phase,
                                     quiet);
            };

            // Fading in from the first block, then a new position in every block (inside and
            // beyond the 4 m circle).
            bool same = next("fade-in");
            for (int b = 0; same && b < 40; ++b) {
                block->addChange(kX, 0, normalized(random));
                block->addChange(kY, 0, normalized(random));
                same = next("moving", b % 5 == 4);
            }
            // A reset while the gains glide: they start again on their targets.
            ASSERT_TRUE(plugin->setProcessing(false));
            ASSERT_TRUE(plugin->setActive(false));
            ASSERT_TRUE(plugin->setActive(true));
            ASSERT_TRUE(plugin->setProcessing(true));
            reference.reset();
            block->addChange(kX, 0, 0.3);
            for (int b = 0; same && b < 3; ++b)
                same = next("after a reset");
            // Settling for good (a second of audio and more), then still.
            for (int32 frames = 0; same && frames < 80000; frames += lengths[blocks % 9])
                same = next("settling and still");
            for (int b = 0; same && b < 9; ++b)
                same = next("still and quiet", true);
            block->addChange(kY, 0, 0.9);
            for (int b = 0; same && b < 6; ++b)
                same = next("moving again");
            EXPECT_TRUE(same);
        }
    }
}
