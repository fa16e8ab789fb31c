/*
 * Feeds a MIDI event queue from a fake host event list and from proxy events, then fires it frame
 * by frame into a plug-in that records what arrives. Each test sets the list first and then asks
 * for frames in rising order, because the queue walks the list from front to back and does not
 * return to earlier frames. Delivery happens inside fireMidiEvents, which returns true when
 * something was sent for that frame. The recorded events therefore show both the order and the
 * conversion from host events to MIDI bytes.
 */
#include "VSTMIDIEventQueue.h"

#include "HostQueueFakes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Steinberg::Vst::Korvo;
using VelmoraTest::FakeEventList;

namespace {

// A plug-in that records the MIDI it receives, with the frame it was delivered at.
class RecordingPlugin : public PluginBase {
public:
    // The queue tests look only at processMIDIEvent; the other overrides just report success.
    bool processAudioFrame(ProcessFrameInfo&) override { return true; }
    bool updatePluginParameter(int32_t, double, ParameterUpdateInfo&) override { return true; }
    bool updatePluginParameterNormalized(int32_t, double, ParameterUpdateInfo&) override { return true; }
    bool postUpdatePluginParameter(int32_t, double, ParameterUpdateInfo&) override { return true; }
    bool preProcessAudioBuffers(ProcessBufferInfo&) override { return true; }
    bool postProcessAudioBuffers(ProcessBufferInfo&) override { return true; }
    bool processMIDIEvent(midiEvent& event) override
    {
        // Stores a copy, so the record stays valid after the queue has moved on.
        received.push_back(event);
        return true;
    }
    std::vector<midiEvent> received;
};

}  // namespace

TEST(VSTMIDIEventQueue, DeliversHostEventsAtTheirFrames)
{
    RecordingPlugin plugin;
    VSTMIDIEventQueue queue(&plugin);
    FakeEventList events;
    // The arguments are frame, pitch and velocity. Two notes share frame 10 to show that one call
    // delivers both.
    events.events = {FakeEventList::noteOn(0, 60, 1.0f), FakeEventList::noteOn(10, 64, 0.5f),
                     FakeEventList::noteOn(10, 67, 0.25f)};
    Steinberg::Vst::Event off{};
    off.type = Steinberg::Vst::Event::kNoteOffEvent;
    off.sampleOffset = 12;
    off.noteOff.pitch = 64;
    off.noteOff.velocity = 0.0f;
    events.events.push_back(off);
    queue.setEventList(&events);
    EXPECT_EQ(queue.getEventCount(), 4u);

    std::vector<uint32_t> framesWithEvents;
    for (uint32_t frame = 0; frame < 32; ++frame)
        if (queue.fireMidiEvents(frame))
            framesWithEvents.push_back(frame);
    // Four events give three frames, since frame 10 is listed once for its two notes.
    EXPECT_EQ(framesWithEvents, (std::vector<uint32_t>{0, 10, 12}));
    ASSERT_EQ(plugin.received.size(), 4u);
    EXPECT_EQ(plugin.received[1].status, 0x90u);
    EXPECT_EQ(plugin.received[1].data1, 64u);
    // Velocity 0.5 scales to 0.5 * 127 = 63.5 and the fraction is cut off, giving 63.
    EXPECT_EQ(plugin.received[1].data2, 63u);
    EXPECT_EQ(plugin.received[1].sampleOffset, 10u);
    EXPECT_EQ(plugin.received[1].auxIntData1, -1);
    EXPECT_EQ(plugin.received[3].status, 0x80u);
    EXPECT_EQ(plugin.received[3].sampleOffset, 12u);
}

TEST(VSTMIDIEventQueue, ProxyEventsComeFirstAtFrameZero)
{
    RecordingPlugin plugin;
    VSTMIDIEventQueue queue(&plugin);
    midiEvent cc;
    cc.status = 0xB0;
    cc.data1 = 7;
    cc.data2 = 127;
    queue.addProxyEvent(cc);
    FakeEventList events;
    events.events = {FakeEventList::noteOn(0, 60, 1.0f)};
    queue.setEventList(&events);
    // One call sends from both sources: the proxy event goes out before the host's note although
    // both belong to frame 0.
    EXPECT_TRUE(queue.fireMidiEvents(0));
    ASSERT_EQ(plugin.received.size(), 2u);
    EXPECT_EQ(plugin.received[0].status, 0xB0u);
    EXPECT_EQ(plugin.received[1].status, 0x90u);

    // Both sources have to be emptied before frame 0 has nothing left to send.
    queue.clearProxyEvents();
    queue.setEventList(nullptr);
    EXPECT_FALSE(queue.fireMidiEvents(0));
    EXPECT_EQ(plugin.received.size(), 2u);
    EXPECT_EQ(queue.getEventCount(), 0u);
}

TEST(VSTMIDIEventQueue, AnEventForAnEarlierFrameHoldsBackTheRest)
{
    RecordingPlugin plugin;
    VSTMIDIEventQueue queue(&plugin);
    FakeEventList events;
    // At frame 2 the note for frame 5 is still in front, so the note for frame 2 is not reached.
    // After frame 5 it is in front but its frame has passed, and the note for frame 8 waits behind
    // it.
    events.events = {FakeEventList::noteOn(5, 60, 1.0f), FakeEventList::noteOn(2, 61, 1.0f),
                     FakeEventList::noteOn(8, 62, 1.0f)};
    queue.setEventList(&events);
    for (uint32_t frame = 0; frame < 16; ++frame)
        queue.fireMidiEvents(frame);
    ASSERT_EQ(plugin.received.size(), 1u);  // offset 2 came after 5: the list stops there
    EXPECT_EQ(plugin.received[0].data1, 60u);
}

TEST(VSTMIDIEventQueue, NamesTheNextFrameWithSomethingToDeliver)
{
    RecordingPlugin plugin;
    VSTMIDIEventQueue queue(&plugin);
    EXPECT_EQ(queue.getNextEventFrame(0), IMidiEventQueue::kNoMoreEvents);  // no list at all

    FakeEventList events;
    events.events = {FakeEventList::noteOn(10, 60, 1.0f), FakeEventList::noteOn(30, 61, 1.0f),
                     FakeEventList::noteOn(20, 62, 1.0f)};
    queue.setEventList(&events);
    // Asking does not consume the event: the call for frame 10 that follows still delivers it.
    EXPECT_EQ(queue.getNextEventFrame(0), 10u);
    EXPECT_TRUE(queue.fireMidiEvents(10));
    // List order decides, not the smallest offset: the note for frame 30 stands before the one for
    // frame 20.
    EXPECT_EQ(queue.getNextEventFrame(11), 30u);
    EXPECT_TRUE(queue.fireMidiEvents(30));
    // The next event is for an earlier frame: it and everything after it never come.
    EXPECT_EQ(queue.getNextEventFrame(31), IMidiEventQueue::kNoMoreEvents);

    midiEvent cc;
    cc.status = 0xB0;
    queue.addProxyEvent(cc);
    queue.setEventList(nullptr);
    EXPECT_EQ(queue.getNextEventFrame(0), 0u);  // proxies go out at frame 0
    EXPECT_EQ(queue.getNextEventFrame(1), IMidiEventQueue::kNoMoreEvents);
}
