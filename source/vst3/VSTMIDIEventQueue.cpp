#include "VSTMIDIEventQueue.h"

#include "NumericConversions.h"

namespace Steinberg {
namespace Vst {
namespace Korvo {

VSTMIDIEventQueue::VSTMIDIEventQueue(PluginBase* receiver) : core(receiver)
{
    proxyEvents.reserve(kReservedProxyEvents);
}

void VSTMIDIEventQueue::setEventList(IEventList* list)
{
    eventList = list;
    eventIndex = 0;
    eventCount = list ? list->getEventCount() : 0;
    pendingValid = false;
}

uint32_t VSTMIDIEventQueue::getEventCount()
{
    return eventList ? static_cast<uint32_t>(eventList->getEventCount()) : 0;
}

bool VSTMIDIEventQueue::deliver(const Event& event, uint32_t sampleOffset)
{
    midiEvent converted;
    auto convert = [&](uint32_t status, int16 channel, int16 pitch, float value) {
        converted.status = status;
        converted.channel = static_cast<uint32_t>(channel);
        converted.data1 = static_cast<uint32_t>(pitch);
        converted.data2 = truncateToUInt32(value * 127.0);
    };
    switch (event.type) {
    case Event::kNoteOnEvent:
        convert(0x90, event.noteOn.channel, event.noteOn.pitch, event.noteOn.velocity);
        break;
    case Event::kNoteOffEvent:
        convert(0x80, event.noteOff.channel, event.noteOff.pitch, event.noteOff.velocity);
        break;
    case Event::kPolyPressureEvent:
        convert(0xA0, event.polyPressure.channel, event.polyPressure.pitch, event.polyPressure.pressure);
        break;
    default:
        return false;
    }
    converted.sampleOffset = sampleOffset;
    if (core)
        core->processMIDIEvent(converted);
    return true;
}

bool VSTMIDIEventQueue::fetchPending()
{
    if (!pendingValid)
        pendingValid = eventList->getEvent(static_cast<int32>(eventIndex), pending) == kResultOk;
    return pendingValid;
}

uint32_t VSTMIDIEventQueue::getNextEventFrame(uint32_t frame)
{
    if (frame == 0 && !proxyEvents.empty())
        return 0;
    if (!eventList || static_cast<int32>(eventIndex) >= eventCount)
        return kNoMoreEvents;
    if (!fetchPending())
        return frame;  // the host could not hand the event now: ask again at the next frame
    // An event for an earlier frame than asked holds back the rest of the list for good.
    const int32 due = pending.sampleOffset;
    return due >= 0 && static_cast<uint32_t>(due) >= frame ? static_cast<uint32_t>(due) : kNoMoreEvents;
}

bool VSTMIDIEventQueue::fireMidiEvents(uint32_t sampleOffset)
{
    if (sampleOffset == 0 && core) {
        for (midiEvent& event : proxyEvents)
            core->processMIDIEvent(event);
    }
    if (!eventList || static_cast<int32>(eventIndex) >= eventCount)
        return false;

    // The host's events are consumed in list order, each at the frame its offset names; an event
    // for a later frame waits (kept here, so waiting costs no call into the host), and one for an
    // earlier frame holds back the rest of the list.
    if (!fetchPending())
        return false;
    bool delivered = false;
    while (pending.sampleOffset == static_cast<int32>(sampleOffset)) {
        delivered |= deliver(pending, sampleOffset);
        Event next{};
        if (eventList->getEvent(static_cast<int32>(eventIndex) + 1, next) != kResultOk) {
            eventCount = 0;  // nothing after it: the rest of the block asks the host no more
            return delivered;
        }
        ++eventIndex;
        pending = next;
    }
    return delivered;
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
