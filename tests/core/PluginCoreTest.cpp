/*
 * Pins down what PluginCore promises its hosts: the parameter list and description, the encoding
 * of one input into Ambisonic channels, and the answers to host and GUI calls. The audio tests go
 * through EncoderHarness: they set parameters, run a block, then read the outputs or the encoder's
 * coefficients. A changed position reaches the coefficients when a block starts, and a smoother
 * per channel then glides the gain towards them. A reset puts the smoothers on the coefficients of
 * that moment, so its place before or after a run decides whether a test sees a fade or a settled
 * gain. ReferenceEncoder restates this in scalar form for a comparison bit by bit.
 */
#include "EncoderHarness.h"

#include "DeZipper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

// The encoder as defined frame by frame: sixteen scalar smoothers and the coefficients of the
// position synchronised at each block start.
class ReferenceEncoder {
public:
    // Replaces only the targets; the smoothers keep their state, so a new position becomes a glide
    // that starts from the gain reached so far.
    void startBlock(double x, double y) { AmbisonicCoefficients::compute(x, y, coefficients); }

    // Call it once per frame, in order, with channels at most 16: each call advances the smoothers
    // of the channels asked for by one step.
    void frame(float input, uint32_t channels, float* out)
    {
        // The gain and the product stay in double and are rounded to float once. Rounding the gain
        // first could change the last bit and break the exact comparison.
        for (uint32_t i = 0; i < channels; ++i)
            out[i] = static_cast<float>(smoothers[i].smooth(coefficients[i]) * static_cast<double>(input));
    }

    // One smoother per channel, kept across blocks so that glides run on over block boundaries.
    DeZipper smoothers[16];
    double coefficients[16] = {};
};

// Stricter than ==, which takes 0.0 and -0.0 as equal.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(PluginCore, RegistersItsParametersInOrder)
{
    PluginCore core;
    // An assertion that stops the test, because the loop below dereferences the parameter at each
    // of the four indices.
    ASSERT_EQ(core.getPluginParameterCount(), 4);
    const struct {
        int32_t id;
        const char* name;
        controlVariableType type;
        double min, max, def;
        bool smoothing;
    } expected[] = {
        {2, "X", ctDouble, -4, 4, 4, false},
        {3, "Y", ctDouble, -4, 4, 0, false},
        {6, "NFC", ctDouble, 0, 4, 0, true},
        {0x20005, "Scale GUI", ctStringList, 0, 5, 3, false},
    };
    // The index order is checked together with the IDs, so inserting or reordering a parameter
    // fails here even when its own values are right.
    for (int i = 0; i < 4; ++i) {
        const PluginParameter* p = core.getPluginParameterByIndex(i);
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(p->controlID, expected[i].id);
        EXPECT_EQ(p->controlName, expected[i].name);
        EXPECT_EQ(p->controlType, expected[i].type);
        EXPECT_EQ(p->minValue, expected[i].min);
        EXPECT_EQ(p->maxValue, expected[i].max);
        EXPECT_EQ(p->defaultValue, expected[i].def);
        // The value reads back as a float, so the expected default is narrowed the same way before
        // an exact comparison.
        EXPECT_EQ(p->readValue(), static_cast<float>(expected[i].def));
        EXPECT_EQ(p->smoothingEnabled, expected[i].smoothing);
        EXPECT_EQ(p->controlTaper, taperLinear);
    }
    EXPECT_EQ(core.getPluginParameterByID(2)->controlUnits, "m");
    EXPECT_EQ(core.getPluginParameterByID(6)->smoothingTimeMs, 20.0);
    // The default index 3 of the list 0 to 5 has to be the entry "normal"; a new entry ahead of it
    // would shift the default to another string.
    EXPECT_EQ(core.getPluginParameterByID(0x20005)->getControlValueAsString(), "normal");
    // Y rises: its default sits at normalised 0.5, normalised 0 is -4 m (right), 1 is +4 m (left).
    EXPECT_EQ(core.getPluginParameterByID(3)->defaultNormalized(), 0.5);
    EXPECT_EQ(core.getPluginParameterByID(3)->normalizedToPlain(0.0), -4.0);
    EXPECT_EQ(core.getPluginParameterByID(3)->normalizedToPlain(1.0), 4.0);
    // Constructing the core has already registered the parameters. A second call must refuse and
    // leave the count at four instead of adding duplicates.
    EXPECT_FALSE(core.initPluginParameters());
    EXPECT_EQ(core.getPluginParameterCount(), 4);
}

TEST(PluginCore, DescribesTheProduct)
{
    PluginCore core;
    EXPECT_EQ(core.pluginName, "Velmora");
    EXPECT_EQ(core.vendorName, "Quillon");
    EXPECT_EQ(core.fourCharCode, 0x566C6D72u);         // 'Vlmr'
    EXPECT_EQ(core.aaxManufacturerCode, 0x516C6C6Eu);  // 'Qlln'
    EXPECT_EQ(core.aaxEffectID, "aaxDeveloper.Velmora");
    EXPECT_EQ(core.aaxCategoryCode, 0u);
    EXPECT_EQ(core.vstFUID, "{5d0e8a13-94c6-3f27-b81d-6a2f09c4e3b5}");
    EXPECT_TRUE(core.processesFrames);
    EXPECT_FALSE(core.usesSidechain);
    EXPECT_EQ(PluginCore::getPluginType(), 0u);
    // The name ends in the digits of vstFUID above, in upper case and without hyphens, so a change
    // to one has to be carried over to the other.
    EXPECT_STREQ(PluginCore::getAUCocoaViewFactoryName(), "AUCocoaViewFactory_5D0E8A1394C63F27B81D6A2F09C4E3B5");
    EXPECT_EQ(PluginCore::getFourCharCode(), 0x566C6D72);

    // Each order Ambisonic in and out, then a mono source in with each order out.
    const ChannelIOConfig combinations[] = {
        {formatAmbisonics1, formatAmbisonics1}, {formatAmbisonics2, formatAmbisonics2},
        {formatAmbisonics3, formatAmbisonics3}, {formatMono, formatAmbisonics1},
        {formatMono, formatAmbisonics2},        {formatMono, formatAmbisonics3},
    };
    // The order counts as well as the content, since the channel counts below are looked up by
    // index into this list.
    ASSERT_EQ(core.getIOCombinationCount(), 6u);
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(core.getIOCombination(i).inputChannelFormat, combinations[i].inputChannelFormat) << i;
        EXPECT_EQ(core.getIOCombination(i).outputChannelFormat, combinations[i].outputChannelFormat) << i;
    }
    // Index 3 is mono in, hence one channel; index 5 has third order out, (3 + 1) squared = 16
    // channels; index 6 is one past the end and has to give 0.
    EXPECT_EQ(core.getInputChannelCount(3), 1u);
    EXPECT_EQ(core.getOutputChannelCount(5), 16u);
    EXPECT_EQ(core.getOutputChannelCount(6), 0u);
    ASSERT_EQ(core.getAuxIOCombinationCount(), 2u);
    EXPECT_EQ(core.getAuxIOCombination(1).inputChannelFormat, formatStereo);
    EXPECT_EQ(core.getAuxIOCombination(1).outputChannelFormat, formatNone);
}

TEST(PluginCore, FirstBlockFadesInAndSettlesOnTheCoefficients)
{
    // This reset comes before any block, so the smoothers start from zero. With input 1 and a
    // target of 1 on channel 0, the first frame is one smoothing step from 0 to 1, which is kGain.
    EncoderHarness h;
    h.reset();
    h.fillInput(1.0f);
    const auto& out = h.run();
    // The coefficients were 0 until this block synchronised the position.
    EXPECT_EQ(out[0][0], static_cast<float>(DeZipper::kGain));
    // With the first block this makes 21 x 512 = 10752 frames, after which the rest of the fade
    // lies far below the tolerance of 1e-6.
    for (int block = 0; block < 20; ++block)
        h.run();
    const double* c = h.core.getEncoderCoefficients();
    for (int ch = 0; ch < 16; ++ch)
        EXPECT_NEAR(out[ch][511], c[ch], 1e-6) << "channel " << ch;
    // A zero coefficient leaves only the smoother's anti-denormal offset, far below audibility.
    EXPECT_LT(std::fabs(out[2][511]), 1e-26f);
}

TEST(PluginCore, StepOfXAtABlockBoundaryGlides)
{
    EncoderHarness h(formatAmbisonics3, 1024);
    h.reset();
    h.fillInput(1.0f);
    h.run();
    h.reset();  // the smoothers start on the coefficients of (4, 0)

    h.core.setPIParamValue(ControlID::kX, -4.0);
    const auto& out = h.run();
    // X going from 4 to -4 turns the target of channel 3 from 1 to -1. The first frame has already
    // taken one step of 0.002 over that distance of 2: 1 - 0.004 = 0.996.
    EXPECT_EQ(out[3][0], 0.9960000514984131f);
    // Frame 499 is the 500th step, hence the exponent 500: the distance of 2 shrinks by the pole
    // at each step and is measured from the new target -1.
    EXPECT_NEAR(out[3][499], -1.0 + 2.0 * std::pow(DeZipper::kPole, 500), 1e-6);
    EXPECT_NEAR(out[3][499], -0.265, 1e-3);
    EXPECT_NEAR(out[3][999], -0.730, 1e-3);
    // Channel 0 has the gain 1 at both positions, so it must hold exactly while channel 3 glides.
    EXPECT_EQ(out[0][999], 1.0f);
}

TEST(PluginCore, ResetResumesWithoutAGlide)
{
    EncoderHarness h;
    h.reset();
    h.core.setPIParamValue(ControlID::kX, 2.0);
    h.core.setPIParamValue(ControlID::kY, -2.0);
    h.fillInput(1.0f);
    h.run();
    // The run before has synchronised (2, -2) but its fade is unfinished after 512 frames. The
    // reset has to jump to those coefficients, so that the next block is right from frame 0, here
    // at another sample rate too.
    h.reset(44100.0);
    const auto& out = h.run();
    const double* c = h.core.getEncoderCoefficients();
    for (int ch = 0; ch < 16; ++ch)
        EXPECT_NEAR(out[ch][0], c[ch], 1e-7) << "channel " << ch;
    EXPECT_EQ(out[0][0], 1.0f);
}

TEST(PluginCore, OutputFormatChoosesTheChannelsWritten)
{
    // An order n writes (n + 1) squared channels: 4, 9 and 16. Stereo is not an Ambisonic format
    // and gets none.
    const struct {
        uint32_t format;
        int written;
    } cases[] = {{formatAmbisonics1, 4}, {formatAmbisonics2, 9}, {formatAmbisonics3, 16}, {formatStereo, 0}};
    for (const auto& c : cases) {
        EncoderHarness h(c.format, 64);
        // The 7s stand for old data in the host's buffers. Channels past the written ones have to
        // be cleared to 0, not merely left alone.
        for (auto& channel : h.outputs)
            std::fill(channel.begin(), channel.end(), 7.0f);
        h.fillInput(1.0f);
        h.core.setPIParamValue(ControlID::kY, 3.0);  // every harmonic non-zero
        h.core.setPIParamValue(ControlID::kX, 1.0);
        const auto& out = h.run();
        for (int ch = 0; ch < 16; ++ch) {
            // These harmonics vanish for a source in the horizontal plane. Inside the written
            // range they are not checked, as the smoother's tiny offset may keep them from being
            // exactly 0.
            const bool structurallyZero = ch == 2 || ch == 5 || ch == 7 || ch == 10 || ch == 12 || ch == 14;
            if (ch >= c.written) {
                EXPECT_EQ(out[ch][63], 0.0f) << "format " << c.format << " channel " << ch;
            } else if (!structurallyZero) {
                EXPECT_NE(out[ch][63], 0.0f) << "format " << c.format << " channel " << ch;
            }
        }
        ProcessFrameInfo frame;
        float in[1] = {1.0f}, frameOut[16] = {};
        frame.inputFrame = in;
        frame.outputFrame = frameOut;
        frame.channelIOConfig = {c.format, c.format};
        // The single-frame path has to agree with the block path on which formats it handles: true
        // for the three orders, false for stereo.
        EXPECT_EQ(h.core.processAudioFrame(frame), c.written != 0);
    }
}

TEST(PluginCore, MatchesTheFrameByFrameDefinitionBitForBit)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    // The positions go beyond the parameters' range of -4 to 4, and the reference uses them as
    // drawn, so the match also requires that setPIParamValue does not clamp.
    std::uniform_real_distribution<double> position(-6.0, 6.0);
    for (uint32_t format : {formatAmbisonics1, formatAmbisonics2, formatAmbisonics3}) {
        for (bool inPlace : {false, true}) {
            const uint32_t channels = getChannelCountForChannelFormat(format);
            // The block length of 203 is odd, so code that handles frames in groups of two, four
            // or eight also has a remainder to process.
            EncoderHarness h(format, 203, channels);
            if (inPlace)
                h.inputPointers[0] = h.outputPointers[0];  // the host's in-place processing
            float* input = h.inputPointers[0];
            h.reset();
            ReferenceEncoder reference;
            double x = 4.0, y = 0.0;
            for (int block = 0; block < 12; ++block) {
                // The position changes in blocks 1, 4, 7 and 10. The blocks between keep the
                // target, which tests glides that continue from one block into the next.
                if (block % 3 == 1) {
                    x = position(random);
                    y = position(random);
                    h.core.setPIParamValue(ControlID::kX, x);
                    h.core.setPIParamValue(ControlID::kY, y);
                }
                std::vector<float> in(203);
                for (float& s : in)
                    s = sample(random);
                // The reference reads from the separate copy in, because an in-place run
                // overwrites the input with output channel 0.
                std::copy(in.begin(), in.end(), input);
                h.run();
                // The parameters hold floats, so the reference needs the same narrowing; the full
                // double positions would give slightly different coefficients.
                reference.startBlock(static_cast<float>(x), static_cast<float>(y));
                for (uint32_t i = 0; i < 203; ++i) {
                    float expected[16];
                    reference.frame(in[i], channels, expected);
                    for (uint32_t ch = 0; ch < channels; ++ch)
                        ASSERT_TRUE(sameBits(h.outputs[ch][i], expected[ch]))
                            << "format " << format << (inPlace ? " in place" : "") << ", block " << block
                            << ", frame " << i << ", channel " << ch << ": " << h.outputs[ch][i]
                            << " != " << expected[ch];
                }
            }
        }
    }
}

TEST(PluginCore, BlockWithoutInputChannelsEncodesSilence)
{
    EncoderHarness h;
    h.reset();
    // The input pointer stays valid and only the count says that there is no input, so the core
    // has to go by the count.
    h.block.numInputChannels = 0;
    for (auto& channel : h.outputs)
        std::fill(channel.begin(), channel.end(), 7.0f);
    for (int block = 0; block < 3; ++block) {
        const auto& out = h.run();
        for (int ch = 0; ch < 16; ++ch)
            for (float sample : out[ch])
                ASSERT_EQ(sample, 0.0f) << "block " << block << " channel " << ch;
    }
}

TEST(PluginCore, NFCChangesNoOutputSample)
{
    EncoderHarness plain, withNFC;
    plain.reset();
    withNFC.reset();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (int block = 0; block < 6; ++block) {
        // Both instances run one identical block first; after that, the NFC value is their only
        // difference, and it is still gliding while outputs are compared.
        if (block == 1)
            withNFC.core.setPIParamValue(ControlID::kNFC, 3.0);
        for (uint32_t i = 0; i < 512; ++i)
            plain.input[i] = withNFC.input[i] = sample(random);
        const auto& a = plain.run();
        const auto& b = withNFC.run();
        for (int ch = 0; ch < 16; ++ch)
            ASSERT_EQ(std::memcmp(a[ch].data(), b[ch].data(), 512 * sizeof(float)), 0) << "channel " << ch;
    }
    // The value itself glides towards its target.
    EXPECT_NEAR(withNFC.core.getPIParamValueDouble(ControlID::kNFC), 3.0, 1e-3);
}

TEST(PluginCore, ParameterUpdatesCountFromTheNextBlock)
{
    EncoderHarness h(formatAmbisonics3, 32);
    h.reset();
    h.run();
    ParameterUpdateInfo info;
    EXPECT_TRUE(h.core.updatePluginParameter(ControlID::kX, -4.0, info));
    EXPECT_EQ(h.core.getPIParamValueDouble(ControlID::kX), -4.0);
    // The parameter reads -4 at once, but the gain of channel 3 stays at 1 (X = 4) until the next
    // block starts.
    EXPECT_EQ(h.core.getEncoderCoefficients()[3], 1.0);  // still the synchronised position
    h.run();
    EXPECT_EQ(h.core.getEncoderCoefficients()[3], -1.0);

    EXPECT_TRUE(h.core.updatePluginParameterNormalized(ControlID::kY, 0.0, info));
    EXPECT_EQ(h.core.getPIParamValueDouble(ControlID::kY), -4.0);
    EXPECT_TRUE(h.core.updatePluginParameterNormalized(99, 0.5, info));  // unknown IDs are ignored
    EXPECT_FALSE(h.core.postUpdatePluginParameter(ControlID::kNFC, 0.0, info));
}

TEST(PluginCore, AnswersTheGUIAndMIDIHooks)
{
    PluginCore core;
    MessageInfo message(1);
    midiEvent event;
    EXPECT_FALSE(core.processMessage(message));
    EXPECT_FALSE(core.guiParameterChanged(ControlID::kX, 0.0));
    EXPECT_TRUE(core.processMIDIEvent(event));
    EXPECT_TRUE(core.setVectorJoystickParameters(VectorJoystickData{}));
    PluginInfo info;
    EXPECT_TRUE(core.initialize(info));
}

TEST(PluginCore, APositionThatIsNoNumberLeavesTheGainsAsTheyWere)
{
    EncoderHarness h(formatAmbisonics3, 64);
    h.reset();
    h.core.setPIParamValue(ControlID::kX, 2.0);
    h.fillInput(1.0f);
    h.run();
    // Kept as a copy, so that the comparison does not depend on what the core does with its own
    // array in later blocks.
    double before[16];
    std::copy_n(h.core.getEncoderCoefficients(), 16, before);
    // Both signs of NaN are tried, each over a whole block. The finite check on the last frame
    // shows that nothing of it got into the smoothers.
    for (double bad : {std::nan(""), -std::nan("")}) {
        h.core.setPIParamValue(ControlID::kY, bad);
        const auto& out = h.run();
        for (int ch = 0; ch < 16; ++ch) {
            EXPECT_EQ(h.core.getEncoderCoefficients()[ch], before[ch]) << "channel " << ch;
            EXPECT_TRUE(std::isfinite(out[ch][63])) << "channel " << ch;
        }
    }
    h.core.setPIParamValue(ControlID::kY, 0.0);  // and it moves again once the position is sound
    h.run();
    EXPECT_EQ(h.core.getEncoderCoefficients()[3], 0.5);
}
