/*
 * Keeps one block's events in a vector sized to the capacity at construction, with eventCount
 * marking the slots in use.
 */
#include "EventList.h"

namespace VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

EventList::EventList(int32 capacity) : events(static_cast<size_t>(capacity)) {}

tresult PLUGIN_API EventList::getEvent(int32 index, Event& e)
{
    // Slots from eventCount on can still hold events from before clear, so the count is the bound,
    // not events.size().
    if (index < 0 || index >= eventCount)
        return kResultFalse;
    e = events[static_cast<size_t>(index)];
    return kResultTrue;
}

tresult PLUGIN_API EventList::addEvent(Event& e)
{
    if (eventCount >= static_cast<int32>(events.size()))
        return kResultFalse;
    events[static_cast<size_t>(eventCount++)] = e;
    return kResultTrue;
}

tresult PLUGIN_API EventList::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IEventList)
    QUERY_INTERFACE(iid, obj, IEventList::iid, IEventList)
    *obj = nullptr;
    return kNoInterface;
}

}  // namespace VST3Host
