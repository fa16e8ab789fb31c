// VST3Plugin's processing pass in-process, with recording cores behind it where the core's view
// matters: the MIDI the core receives from proxies and host events, the host time it is given,
// meters reported back, tails, and state loaded while a smoother moves.
#include "ProcessBlock.h"
#include "PluginCore.h"
#include "ReservedIDs.h"
#include "VST3Plugin.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Korvo;

namespace {

// Feeds a plugin one block at a time and then looks at what its core was handed or what came back
// to the host. The plugin gets a factory function and makes the core with it, so a test core can
// stand behind the ordinary host calls. The fixture initializes, sets up processing and activates,
// in that order, and only then fetches the core. A test queues changes and events in the block,
// runs it and reads the core's recordings, which grow until a test clears them. The side-chain
// test builds its plugin and buffers itself because it needs another core.
constexpr double kSampleRate = 48000.0;
constexpr int32 kBlock = 64;

// The product's core, recording the MIDI it is handed and the host time of each block, with
// two meters and a 100 ms tail.
class RecordingCore : public PluginCore {
public:
    // The base constructor has already run, so the meters come after the product's own parameters.
    // Meter 50 is bound to the address of level, a member of this object; meter 51 gets no
    // variable here.
    RecordingCore()
    {
        tailTimeMs = 100.0;
        auto* first = new PluginParameter(50, "Level", 10.0, 500.0, 2, meterCalLinear);
        first->bindVariable(&level);
        addPluginParameter(first);
        addPluginParameter(new PluginParameter(51, "Peak", 10.0, 500.0, 2, meterCalLog));
        initPluginParameterArray();
    }
    bool processMIDIEvent(midiEvent& event) override
    {
        // The event is copied, so the recording stays readable after the block is over. The base
        // class is not called.
        events.push_back(event);
        return true;
    }
    bool preProcessAudioBuffers(ProcessBufferInfo& info) override
    {
        // One entry is added per call, so the length of hostFrames also tells how many blocks
        // reached the core.
        hostFrames.push_back(info.hostInfo->absoluteFrameIndex);
        hostTimes.push_back(info.hostInfo->absoluteTime);
        return PluginCore::preProcessAudioBuffers(info);
    }
    bool postProcessAudioBuffers(ProcessBufferInfo& info) override
    {
        // Set before the base class runs, so the bound variable already holds this block's level
        // when the meter is read.
        level = 0.5;
        return PluginCore::postProcessAudioBuffers(info);
    }

    std::vector<midiEvent> events;
    std::vector<uint64_t> hostFrames;
    std::vector<double> hostTimes;
    double level = 0.0;
};

PluginCore* makeRecordingCore() { return new RecordingCore(); }

// A core that wants a side-chain input, recording what arrives on it.
class SidechainCore : public PluginCore {
public:
    // Set in the constructor so that it is in place when the plugin lays out its buses; the
    // side-chain test finds two input buses straight after initialize.
    SidechainCore() { usesSidechain = true; }
    bool preProcessAudioBuffers(ProcessBufferInfo& info) override
    {
        auxChannels = info.numAuxInputChannels;
        auxFormat = info.auxChannelIOConfig.inputChannelFormat;
        // Without an auxiliary channel there is no sample to read, so the channel count is checked
        // before indexing.
        auxFirstSample = info.numAuxInputChannels ? info.auxInputs[0][0] : 0.0f;
        return PluginCore::preProcessAudioBuffers(info);
    }
    // 99 is no count the test expects, so finding it there would mean that the hook was not
    // called.
    uint32_t auxChannels = 99;
    uint32_t auxFormat = 99;
    float auxFirstSample = 0.0f;
};

PluginCore* makeSidechainCore() { return new SidechainCore(); }

class ProcessingPlugin : public ::testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body, so a test can rely on an active
    // plugin and a valid core. The cast holds because this fixture passes makeRecordingCore as the
    // factory.
    void SetUp() override
    {
        plugin = owned(new VST3Plugin(&makeRecordingCore));
        ASSERT_EQ(plugin->initialize(&host), kResultOk);
        ProcessSetup setup{kRealtime, kSample32, kBlock, kSampleRate};
        ASSERT_EQ(plugin->setupProcessing(setup), kResultOk);
        ASSERT_EQ(plugin->setActive(true), kResultOk);
        core = static_cast<RecordingCore*>(plugin->getPluginCore());
    }
    void TearDown() override { plugin->terminate(); }

    // Clearing after the block stops queued changes and events from being sent twice, but it also
    // empties the output changes. A test that wants to read those has to call block.run itself.
    tresult run()
    {
        const tresult result = block.run(*plugin, kBlock);
        block.clear();
        return result;
    }

    // Declared before plugin and therefore destroyed after it, so the host context outlives the
    // plugin that was initialized with it.
    HostApplication host;
    IPtr<VST3Plugin> plugin;
    RecordingCore* core = nullptr;
    VST3Host::ProcessBlock block{1, 16, kBlock, kSampleRate};
};

}  // namespace

TEST_F(ProcessingPlugin, ProxyParametersBecomeMIDIEventsAtTheFirstFrame)
{
    // The proxy ID is 1000 plus the controller number. A controller value is 0.5 * 127 = 63.5, cut
    // to 63. Pitch bend is a 14-bit number with its low seven bits in data1: the centre 8192 is 64
    // * 128 + 0, the top 16383 gives 127 and 127. The pressure row has its number 128 in data1 and
    // its value in data2.
    const struct {
        ParamID id;
        double value;
        uint32_t status, data1, data2;
    } cases[] = {
        {1007, 1.0, 0xB0, 7, 127},  {1000, 0.5, 0xB0, 0, 63},   {1129, 0.5, 0xE0, 0, 64},
        {1129, 1.0, 0xE0, 127, 127}, {1129, 0.0, 0xE0, 0, 0},  {1128, 0.5, 0xD0, 128, 63},
    };
    for (const auto& c : cases) {
        // The core lives through all rows, so without this the second row would count four events.
        core->events.clear();
        block.addChange(c.id, 0, c.value);
        block.addNoteOn(0, 60, 1.0f);
        ASSERT_EQ(run(), kResultOk);
        ASSERT_EQ(core->events.size(), 2u) << c.id;
        const midiEvent& e = core->events[0];
        EXPECT_EQ(e.status, c.status) << c.id << " at " << c.value;
        EXPECT_EQ(e.data1, c.data1) << c.id << " at " << c.value;
        EXPECT_EQ(e.data2, c.data2) << c.id << " at " << c.value;
        EXPECT_EQ(e.channel, 0u);
        EXPECT_EQ(e.auxIntData1, -1);
        EXPECT_EQ(e.auxIntData2, -1);
        EXPECT_EQ(core->events[1].status, 0x90u);  // the host's note at frame 0 comes after
    }
}

TEST_F(ProcessingPlugin, HostNotesArriveAtTheirFrame)
{
    block.addNoteOn(10, 64, 0.5f);
    ASSERT_EQ(run(), kResultOk);
    ASSERT_EQ(core->events.size(), 1u);
    EXPECT_EQ(core->events[0].status, 0x90u);
    EXPECT_EQ(core->events[0].data1, 64u);
    // The velocity is scaled like a controller value: 0.5 * 127 = 63.5, cut to 63.
    EXPECT_EQ(core->events[0].data2, 63u);
    EXPECT_EQ(core->events[0].sampleOffset, 10u);
}

TEST_F(ProcessingPlugin, BypassedBlocksHandTheCoreNothing)
{
    // The bypass change sits in the same block as the note, so it has to be applied before the
    // core would be called for that block.
    block.addChange(kBypassParamID, 0, 1.0);
    block.addNoteOn(3, 64, 0.5f);
    ASSERT_EQ(run(), kResultOk);
    EXPECT_TRUE(core->events.empty());
    EXPECT_TRUE(core->hostFrames.empty());
    EXPECT_TRUE(plugin->isBypassed());
}

TEST_F(ProcessingPlugin, HostTimeKeepsTheWholeProjectPosition)
{
    // This is 4294967301, just past 32 bits; a position squeezed into 32 bits would arrive as 5.
    block.context.projectTimeSamples = (int64(1) << 32) + 5;
    block.context.tempo = 93.5;
    ASSERT_EQ(run(), kResultOk);
    ASSERT_EQ(core->hostFrames.size(), 1u);
    EXPECT_EQ(core->hostFrames[0], (uint64_t(1) << 32) + 5);
    EXPECT_DOUBLE_EQ(core->hostTimes[0], ((uint64_t(1) << 32) + 5) * (1.0 / kSampleRate));

    // Pre-roll before the project start counts from 0.
    block.context.projectTimeSamples = -256;
    ASSERT_EQ(run(), kResultOk);
    // Turned straight into an unsigned number, -256 would become an enormous position instead of
    // 0.
    EXPECT_EQ(core->hostFrames[1], 0u);
}

TEST_F(ProcessingPlugin, MetersAreReportedInOrderAndZeroWhileBypassed)
{
    ASSERT_EQ(run(), kResultOk);
    ASSERT_EQ(block.outputChanges.getParameterCount(), 0);  // cleared by run(); look at one block
    // Called directly rather than through run(), so the output changes are still there to be read.
    block.run(*plugin, kBlock);
    ASSERT_EQ(block.outputChanges.getParameterCount(), 2);
    int32 offset = -1;
    ParamValue value = -1.0;
    IParamValueQueue* level = block.outputChanges.getParameterData(0);
    EXPECT_EQ(level->getParameterId(), 50u);
    level->getPoint(0, offset, value);
    EXPECT_EQ(offset, 0);
    EXPECT_FLOAT_EQ(value, 0.5f);
    block.outputChanges.getParameterData(1)->getPoint(0, offset, value);
    // The two points carry offsets 0 and 1, the place of their meter in the list.
    EXPECT_EQ(offset, 1);
    block.clear();

    block.addChange(kBypassParamID, 0, 1.0);
    block.run(*plugin, kBlock);
    block.outputChanges.getParameterData(0)->getPoint(0, offset, value);
    EXPECT_EQ(value, 0.0);
}

TEST_F(ProcessingPlugin, TailFollowsTheCoreAndTheRate)
{
    // 100 ms at 48000 Hz is 0.1 * 48000 = 4800 samples.
    EXPECT_EQ(plugin->getTailSamples(), 4800u);
    core->tailIsInfinite = true;
    EXPECT_EQ(plugin->getTailSamples(), kInfiniteTail);
}

TEST_F(ProcessingPlugin, SetupsWithoutAUsableSampleRateAreRefusedAndTheLastGoodOneStays)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // NaN fails every comparison, so a test for rate <= 0 alone would let it through, and positive
    // infinity would pass that test as well.
    for (double rate : {std::nan(""), 0.0, -0.0, -48000.0, infinity, -infinity}) {
        ProcessSetup setup{kRealtime, kSample32, kBlock, rate};
        EXPECT_EQ(plugin->setupProcessing(setup), kInvalidArgument) << rate;
        // Activating again after the refusal shows that the core is still prepared with the
        // earlier rate, not with the refused one.
        ASSERT_EQ(plugin->setActive(true), kResultOk);
        EXPECT_EQ(core->getSampleRate(), kSampleRate) << rate;
        EXPECT_EQ(plugin->getTailSamples(), 4800u) << rate;
    }
    // The smoothers and the host time run at the kept rate.
    plugin->setParamNormalized(ControlID::kNFC, 0.5);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(run(), kResultOk);
    // 100 blocks of 64 frames are about 133 ms, enough for the glide to settle. 0.5 on the 0..4
    // range is 2.0.
    EXPECT_NEAR(core->getPIParamValueDouble(ControlID::kNFC), 2.0, 1e-4);
    // The first block starts at 0, so the hundredth starts at 99 * 64 / 48000 = 0.132 s.
    EXPECT_NEAR(core->hostTimes.back(), 99.0 * kBlock / kSampleRate, 1e-12);
}

TEST_F(ProcessingPlugin, StateLoadedWhileNFCGlidesEndsOnTheLoadedValue)
{
    plugin->setParamNormalized(ControlID::kNFC, 1.0);  // NFC towards 4 m
    // A single block of 64 frames, so the smoother is still on its way when the state arrives.
    run();
    // Mid-glide, a project with NFC = 1 m is loaded.
    // The recording core's six values (X, Y, NFC, "Scale GUI" and its two meters), not bypassed.
    const double values[] = {4.0, 0.0, 1.0, 3.0, 0.0, 0.0};
    // Eight zero bytes, six doubles and two more zero bytes make 58 bytes. The doubles are plain
    // values in the machine's own byte order.
    std::vector<uint8_t> bytes(8 + sizeof values + 2, 0);
    std::memcpy(bytes.data() + 8, values, sizeof values);
    // The stream works on this memory without taking it over, so bytes has to outlive it.
    MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
    ASSERT_EQ(plugin->setState(&stream), kResultOk);
    for (int i = 0; i < 200; ++i)
        run();
    // Had the older target survived the load, the value would have ended near 4.
    EXPECT_NEAR(core->getPIParamValueDouble(ControlID::kNFC), 1.0, 1e-4);
}

TEST(SidechainPlugin, AuxiliaryInputReachesTheCoreWhenItWantsOne)
{
    HostApplication host;
    IPtr<VST3Plugin> plugin = owned(new VST3Plugin(&makeSidechainCore));
    ASSERT_EQ(plugin->initialize(&host), kResultOk);
    ASSERT_EQ(plugin->getBusCount(kAudio, kInput), 2);
    BusInfo aux{};
    plugin->getBusInfo(kAudio, kInput, 1, aux);
    EXPECT_EQ(aux.busType, kAux);
    EXPECT_EQ(aux.flags & BusInfo::kDefaultActive, static_cast<uint32>(BusInfo::kDefaultActive));
    plugin->activateBus(kAudio, kInput, 1, true);  // as the host does with a default-active bus
    ProcessSetup setup{kRealtime, kSample32, kBlock, kSampleRate};
    plugin->setupProcessing(setup);
    plugin->setActive(true);
    auto* core = static_cast<SidechainCore*>(plugin->getPluginCore());

    // One buffer cut into five runs of 64 samples: main input, two side-chain channels, two
    // outputs. The runs do not overlap, so written output cannot change an input before the second
    // call.
    std::vector<float> samples(5 * kBlock, 0.25f);
    float* mainChannels[1] = {samples.data()};
    float* sideChannels[2] = {samples.data() + kBlock, samples.data() + 2 * kBlock};
    float* outChannels[2] = {samples.data() + 3 * kBlock, samples.data() + 4 * kBlock};
    AudioBusBuffers inputs[2]{};
    inputs[0].numChannels = 1;
    inputs[0].channelBuffers32 = mainChannels;
    inputs[1].numChannels = 2;
    inputs[1].channelBuffers32 = sideChannels;
    AudioBusBuffers output{};
    output.numChannels = 2;
    output.channelBuffers32 = outChannels;
    // No parameter changes, events or process context are attached, so the pass has to manage with
    // those pointers null.
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.numSamples = kBlock;
    data.numInputs = 2;
    data.inputs = inputs;
    data.numOutputs = 1;
    data.outputs = &output;
    ASSERT_EQ(plugin->process(data), kResultOk);
    EXPECT_EQ(core->auxChannels, 2u);
    EXPECT_EQ(core->auxFormat, static_cast<uint32_t>(formatStereo));
    EXPECT_EQ(core->auxFirstSample, 0.25f);

    // An inactive side-chain bus hands the core nothing.
    plugin->activateBus(kAudio, kInput, 1, false);
    // The data still offers both side-chain channels; the bus state alone must keep them from the
    // core.
    ASSERT_EQ(plugin->process(data), kResultOk);
    EXPECT_EQ(core->auxChannels, 0u);
    EXPECT_EQ(core->auxFormat, static_cast<uint32_t>(formatNone));
    // Called while host is still alive. The core pointer must not be used after this.
    plugin->terminate();
}
