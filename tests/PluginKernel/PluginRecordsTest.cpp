// Tests of the plain records that cross between adapter, base, core and GUI: the state a freshly
// built record starts in (callers fill only what they know and rely on the rest), and the
// typed views of an auxiliary attribute's 8-byte value.
#include "PluginRecords.h"

#include <gtest/gtest.h>

#include <cstdint>

// Builds each record with its default constructor and compares its fields with the values callers
// rely on: null pointers, zero counts and times, false flags, stereo formats, and -1 in two MIDI
// fields. The preset and the attribute take constructor arguments, so their tests check that those
// arguments land and that the rest starts empty or zero. The attribute test then writes one value
// after another into the same 8 bytes, so its steps depend on their order. The other tests share
// no state.
TEST(PluginRecords, FreshBlockAndFrameRecordsAreEmptyWithStereoConfigs)
{
    const ProcessBufferInfo block;
    EXPECT_EQ(block.inputs, nullptr);
    EXPECT_EQ(block.outputs, nullptr);
    EXPECT_EQ(block.auxInputs, nullptr);
    EXPECT_EQ(block.auxOutputs, nullptr);
    // One sum stands for five checks: a single count left at 2 would make the total 2. A failure
    // shows the total, not the field at fault.
    EXPECT_EQ(block.numInputChannels + block.numOutputChannels + block.numAuxInputChannels +
                  block.numAuxOutputChannels + block.numFrames,
              0u);
    EXPECT_EQ(block.hostInfo, nullptr);
    EXPECT_EQ(block.midiEventQueue, nullptr);

    const ProcessFrameInfo frame;
    EXPECT_EQ(frame.inputFrame, nullptr);
    EXPECT_EQ(frame.outputFrame, nullptr);
    EXPECT_EQ(frame.auxInputFrame, nullptr);
    EXPECT_EQ(frame.auxOutputFrame, nullptr);
    EXPECT_EQ(frame.numInputChannels + frame.numOutputChannels + frame.numAuxInputChannels +
                  frame.numAuxOutputChannels + frame.currentFrame,
              0u);
    EXPECT_EQ(frame.hostInfo, nullptr);
    EXPECT_EQ(frame.midiEventQueue, nullptr);

    // The braces copy the four configs into a temporary list, so one loop body covers main and aux
    // channels of both records.
    for (const ChannelIOConfig& config :
         {block.channelIOConfig, block.auxChannelIOConfig, frame.channelIOConfig, frame.auxChannelIOConfig}) {
        // Brace initialisation turns the enumerator into a uint32_t and refuses a narrowing value,
        // so both sides compare as the same type.
        EXPECT_EQ(config.inputChannelFormat, uint32_t{formatStereo});
        EXPECT_EQ(config.outputChannelFormat, uint32_t{formatStereo});
    }
}

TEST(PluginRecords, FreshTimeUpdateAndMessageRecordsAreZero)
{
    const HostInfo host;
    EXPECT_EQ(host.absoluteFrameIndex, 0u);
    EXPECT_EQ(host.absoluteTime, 0.0);
    EXPECT_EQ(host.bpm, 0.0);
    EXPECT_EQ(host.timeSignatureNumerator, 0.0f);
    EXPECT_EQ(host.timeSignatureDenominator, 0u);
    EXPECT_FALSE(host.sampleAccurateUpdates);

    const ParameterUpdateInfo update;
    EXPECT_FALSE(update.smoothingUpdate || update.sampleAccurateUpdate || update.boundVariableUpdated ||
                 update.blockStartUpdate || update.applyTaper);

    const MessageInfo message;
    EXPECT_EQ(message.inData, nullptr);
    EXPECT_EQ(message.outData, nullptr);
    EXPECT_TRUE(message.inString.empty());
    EXPECT_TRUE(message.outString.empty());

    const ResetInfo reset;
    EXPECT_EQ(reset.sampleRate, 0.0);
    EXPECT_EQ(reset.bitDepth, 0u);
    // The temporary lives to the end of the full expression, long enough for the comparison.
    EXPECT_EQ(PluginInfo().bundleFolderPath, nullptr);

    const AudioBlockInfo sub;
    EXPECT_EQ(sub.inputs, nullptr);
    EXPECT_EQ(sub.blockIndex + sub.blockSize + sub.blockStartFrame + sub.timeSignatureDenominator, 0u);
    EXPECT_EQ(sub.absoluteTime, 0.0);
}

TEST(PluginRecords, FreshMidiEventHasItsSignedAuxiliaryFieldsAtMinusOne)
{
    const midiEvent event;
    EXPECT_EQ(event.status + event.channel + event.data1 + event.data2 + event.sampleOffset, 0u);
    EXPECT_EQ(event.auxIntData1, -1);
    EXPECT_EQ(event.auxIntData2, -1);
    EXPECT_EQ(event.auxUintData1 + event.auxUintData2, 0u);
    EXPECT_EQ(event.auxDoubleData1, 0.0);
    EXPECT_FALSE(event.midiPitchBendAutomation);
}

TEST(PluginRecords, PresetStartsWithItsIndexAndNameAndNoValues)
{
    const PresetInfo preset(3, "Wide");
    EXPECT_EQ(preset.presetIndex, 3u);
    EXPECT_EQ(preset.presetName, "Wide");
    EXPECT_TRUE(preset.presetParameters.empty());
    // A null name has to end up as an empty string; handing a null pointer straight to std::string
    // is undefined behaviour.
    EXPECT_EQ(PresetInfo(0, nullptr).presetName, "");
}

TEST(PluginRecords, AuxAttributeValueReadsBackAsWrittenAndLeavesNoStaleBytes)
{
    AuxParameterAttribute attribute(0x20001);
    EXPECT_EQ(attribute.attributeID, 0x20001u);
    EXPECT_EQ(attribute.value.raw, 0u);

    // As a double, -2.5 has the bit pattern 0xC004000000000000, so its set bits are all in the
    // upper half. A setter that wrote just the low four bytes for the next value would leave them
    // behind.
    attribute.setDoubleAttribute(-2.5);
    EXPECT_EQ(attribute.getDoubleAttribute(), -2.5);
    attribute.setUintAttribute(7);
    EXPECT_EQ(attribute.getUintAttribute(), 7u);
    EXPECT_EQ(attribute.value.raw, 7u);  // the double's upper bytes are gone
    attribute.setIntAttribute(-7);
    EXPECT_EQ(attribute.getIntAttribute(), -7);
    attribute.setFloatAttribute(0.25f);
    EXPECT_EQ(attribute.getFloatAttribute(), 0.25f);
    // The float 0.25 before it is 0x3E800000; a one-byte write of true would leave 0x3E800001 on a
    // little-endian machine, so raw has to be exactly 1.
    attribute.setBoolAttribute(true);
    EXPECT_TRUE(attribute.getBoolAttribute());
    EXPECT_EQ(attribute.value.raw, 1u);
    static_assert(sizeof(AuxParameterAttribute::Value) == 8, "the attribute value is 8 bytes");
}
