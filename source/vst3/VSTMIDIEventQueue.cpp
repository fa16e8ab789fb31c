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
}

uint32_t VSTMIDIEventQueue::getEventCount()
{
    return eventList ? static_cast<uint32_t>(eventList->getEventCount()) : 0;
}

bool VSTMIDIEventQueue::deliver(const Event& event, uint32_t sampleOffset)
{
    midiEvent converted;
    switch (event.type) {
    case Event::kNoteOnEvent:
        converted.status = 0x90;
        converted.channel = static_cast<uint32_t>(event.noteOn.channel);
        converted.data1 = static_cast<uint32_t>(event.noteOn.pitch);
        converted.data2 = truncateToUInt32(event.noteOn.velocity * 127.0);
        break;
    case Event::kNoteOffEvent:
        converted.status = 0x80;
        converted.channel = static_cast<uint32_t>(event.noteOff.channel);
        converted.data1 = static_cast<uint32_t>(event.noteOff.pitch);
        converted.data2 = truncateToUInt32(event.noteOff.velocity * 127.0);
        break;
    case Event::kPolyPressureEvent:
        converted.status = 0xA0;
        converted.channel = static_cast<uint32_t>(event.polyPressure.channel);
        converted.data1 = static_cast<uint32_t>(event.polyPressure.pitch);
        converted.data2 = truncateToUInt32(event.polyPressure.pressure * 127.0);
        break;
    default:
        return false;
    }
    converted.sampleOffset = sampleOffset;
    if (core)
        core->processMIDIEvent(converted);
    return true;
}

bool VSTMIDIEventQueue::fireMidiEvents(uint32_t sampleOffset)
{
    if (sampleOffset == 0 && core) {
        for (midiEvent& event : proxyEvents)
            core->processMIDIEvent(event);
    }
    if (!eventList)
        return false;

    // The host's events are consumed in list order, each at the frame its offset names; an event
    // for a later frame waits, and one for an earlier frame holds back the rest of the list.
    Event event{};
    if (eventList->getEvent(static_cast<int32>(eventIndex), event) != kResultOk)
        return false;
    bool delivered = false;
    while (event.sampleOffset == static_cast<int32>(sampleOffset)) {
        delivered |= deliver(event, sampleOffset);
        Event next{};
        if (eventList->getEvent(static_cast<int32>(eventIndex) + 1, next) != kResultOk)
            return delivered;
        ++eventIndex;
        event = next;
    }
    return delivered;
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
