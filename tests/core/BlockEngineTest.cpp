// Each of the core's block engines, bit for bit against the encoder's frame-by-frame definition
// (FrameByFrameEncoder): the engine the core chooses, the x86-64 baseline one and, where the
// processor has it, the AVX one. Every order, separate and in-place buffers, blocks that do and
// do not fill the vectors, the four-frame tiles and the 256-frame chunks (and the short blocks
// that run frame by frame), through a fade-in, a source that moves in every block, a reset while
// it glides, flagged silence while it glides, input so quiet that some channels round to zero,
// settling for good and staying still. The silence flags must name exactly the channels whose
// samples are all zero, and the six channels without a gain must be exact zeros.
#include "BlockEncoder.h"
#include "DeZipper.h"
#include "EncoderHarness.h"
#include "FrameByFrameEncoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// The core with one engine fixed instead of the one the processor allows.
template <bool kAVX>
class CoreOnOneEngine : public PluginCore {
public:
    bool processAudioBuffers(ProcessBufferInfo& processInfo) override
    {
        nextMidiFrame = 0;
        return kAVX ? encodeBlockAVX(*this, processInfo) : encodeBlockPortable(*this, processInfo);
    }
};

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

enum class Input { kSound, kQuiet, kFlaggedSilence };

// Runs one engine through every order and both buffer layouts.
template <class Core>
class DefinitionCheck {
public:
    void run();

private:
    static constexpr uint32_t kCapacity = 512;

    // One block of `frames` through the engine and the definition; false after a mismatch.
    bool runAndCompare(BasicEncoderHarness<Core>& h, FrameByFrameEncoder& reference, uint32_t frames, Input kind,
                       const std::string& phase)
    {
        const uint32_t channels = reference.channels;
        std::vector<float> in(frames, 0.0f);
        for (float& s : in) {
            if (kind == Input::kSound)
                s = sound(random);
            else if (kind == Input::kQuiet)  // a few steps of the smallest subnormal, or none
                s = static_cast<float>(static_cast<int>(random() % 7) - 3) * 1.4e-45f;
        }
        // What the host left in its output buffers must not show through (in place, the input
        // is copied over it below).
        for (uint32_t c = 0; c < channels; ++c)
            std::fill(h.outputPointers[c], h.outputPointers[c] + frames, -7.0f);
        float* input = h.inputPointers[0];
        if (kind == Input::kFlaggedSilence)
            std::fill(input, input + frames, 9.0f);  // the host's word counts, not its buffer
        else
            std::copy(in.begin(), in.end(), input);
        h.block.inputSilenceFlags = kind == Input::kFlaggedSilence ? 1 : 0;
        h.block.numFrames = frames;
        h.run();

        reference.startBlock(static_cast<float>(x), static_cast<float>(y));
        uint64_t expectedFlags = (uint64_t{1} << channels) - 1;
        float expected[16];
        for (uint32_t i = 0; i < frames; ++i) {
            reference.frame(in[i], expected);
            for (uint32_t c = 0; c < channels; ++c) {
                const float got = h.outputs[c][i];
                // Flagged silence is written as +0; the definition's zero input may give -0.
                const bool same = kind == Input::kFlaggedSilence ? sameBits(got, 0.0f) : sameBits(got, expected[c]);
                if (!same) {
                    ADD_FAILURE() << phase << ": channel " << c << ", frame " << i << " of " << frames << ": "
                                  << got << " != " << expected[c];
                    return false;
                }
                if (expected[c] != 0.0f)
                    expectedFlags &= ~(uint64_t{1} << c);
            }
        }
        if (h.block.outputSilenceFlags != expectedFlags) {
            ADD_FAILURE() << phase << ", " << frames << " frames: silence flags " << std::hex
                          << h.block.outputSilenceFlags << ", channels all zero " << expectedFlags;
            return false;
        }
        return true;
    }

    void setPosition(BasicEncoderHarness<Core>& h, double newX, double newY)
    {
        x = newX;
        y = newY;
        h.core.setPIParamValue(ControlID::kX, x);
        h.core.setPIParamValue(ControlID::kY, y);
    }

    std::mt19937 random{23};
    std::uniform_real_distribution<float> sound{-1.0f, 1.0f};
    std::uniform_real_distribution<double> position{-6.0, 6.0};
    double x = 4.0, y = 0.0;
};

template <class Core>
void DefinitionCheck<Core>::run()
{
    // Around the short-block limit (8), the tiles (4) and the chunks (256).
    const uint32_t lengths[] = {512, 1, 3, 16, 64, 203, 5, 7, 8, 257, 128, 2, 255, 9};
    for (uint32_t format : {formatAmbisonics1, formatAmbisonics2, formatAmbisonics3}) {
        for (bool inPlace : {false, true}) {
            const uint32_t channels = getChannelCountForChannelFormat(format);
            SCOPED_TRACE(std::to_string(channels) + (inPlace ? " channels, in place" : " channels"));
            BasicEncoderHarness<Core> h(format, kCapacity, channels);
            if (inPlace)
                h.inputPointers[0] = h.outputPointers[0];  // the host's in-place processing
            h.reset();
            FrameByFrameEncoder reference(channels);
            x = 4.0;
            y = 0.0;
            uint32_t blocks = 0;
            auto next = [&](Input kind, const char* phase) {
                return runAndCompare(h, reference, lengths[blocks++ % std::size(lengths)], kind, phase);
            };

            bool same = next(Input::kSound, "fade-in");
            for (int b = 0; same && b < 40; ++b) {
                setPosition(h, position(random), position(random));
                same = next(b % 5 == 4 ? Input::kQuiet : Input::kSound, "moving");
            }
            // A reset while the gains glide: they start again on their targets.
            setPosition(h, 1.5, -2.5);
            same = same && next(Input::kSound, "before a reset");
            h.reset();
            reference.reset();
            for (int b = 0; same && b < 3; ++b)
                same = next(Input::kSound, "after a reset");
            // Silence the host flags while the source moves: the smoothers go on gliding.
            setPosition(h, -3.0, 2.0);
            for (int b = 0; same && b < 4; ++b)
                same = next(Input::kFlaggedSilence, "flagged silence while moving");
            // Settling for good (a second of audio and more), then still, quiet and silent.
            for (uint32_t frames = 0; same && frames < 60000; frames += lengths[blocks % std::size(lengths)])
                same = next(Input::kSound, "settling");
            for (int b = 0; same && b < 3 * static_cast<int>(std::size(lengths)); ++b)
                same = next(b % 3 == 0 ? Input::kSound : b % 3 == 1 ? Input::kQuiet : Input::kFlaggedSilence,
                            "still");
            setPosition(h, 0.5, 3.0);
            for (int b = 0; same && b < 6; ++b)
                same = next(Input::kSound, "moving again");
            EXPECT_TRUE(same);
        }
    }
}

}  // namespace

TEST(BlockEngine, EachGivesTheBitsOfTheFrameByFrameDefinition)
{
    {
        SCOPED_TRACE("the engine the core chooses");
        DefinitionCheck<PluginCore>().run();
    }
    {
        SCOPED_TRACE("the x86-64 baseline engine");
        DefinitionCheck<CoreOnOneEngine<false>>().run();
    }
    if (__builtin_cpu_supports("avx")) {
        SCOPED_TRACE("the AVX engine");
        DefinitionCheck<CoreOnOneEngine<true>>().run();
    }
}

// The chain without the denormal guard is taken only while it gives the guarded chain's bits,
// and gives way (keeping nothing) once a smoother comes near 0.
TEST(BlockEngine, TheChainWithoutTheGuardGivesWayNearZero)
{
    const struct {
        double state[2], target[2];
        bool kept;
    } cases[] = {
        {{0.5, -0.25}, {0.75, -0.5}, true},      // one sign each, far from 0
        {{1e-12, 0.5}, {-1e-12, 0.5}, false},    // the first glides through 0
        {{0.0, 0.5}, {0.25, 0.5}, true},         // a state of 0 is no step result
        {{0x1p-47, 0.5}, {0x1p-47, 0.5}, false}  // the first stays where the guard counts
    };
    constexpr uint32_t kFrames = 600;
    std::vector<double> input(kFrames, 1.0);
    for (const auto& c : cases) {
        BlockEncoder::Detail::Packed packed;
        packed.count = 2;
        for (uint32_t lane = 0; lane < 2; ++lane) {
            packed.state[lane] = c.state[lane];
            packed.scaledTarget[lane] = c.target[lane] * DeZipper::kGain;
        }
        packed.padToFour();
        std::vector<float> out[2] = {std::vector<float>(kFrames), std::vector<float>(kFrames)};
        packed.output[0] = out[0].data();
        packed.output[1] = out[1].data();
        const BlockEncoder::Detail::Packed before = packed;
        const bool kept = BlockEncoder::Detail::runChain<2, 1, false>(packed, input.data(), 0, kFrames);
        EXPECT_EQ(kept, c.kept) << c.state[0];
        if (!kept) {
            EXPECT_EQ(std::memcmp(packed.state, before.state, sizeof packed.state), 0);
            ASSERT_TRUE((BlockEncoder::Detail::runChain<2, 1, true>(packed, input.data(), 0, kFrames)));
        }
        for (uint32_t lane = 0; lane < 2; ++lane) {
            DeZipper smoother;
            smoother.init(c.state[lane]);
            for (uint32_t i = 0; i < kFrames; ++i)
                ASSERT_TRUE(sameBits(out[lane][i], static_cast<float>(smoother.smooth(c.target[lane]))))
                    << "lane " << lane << ", frame " << i;
            EXPECT_EQ(packed.state[lane], smoother.state) << "lane " << lane;
        }
    }
}
