// The host's MIDI/note events of one block (IEventList), in the order added, with a capacity
// fixed at construction so that adding never allocates. Filled by the host before process,
// read by the plug-in during it.
#pragma once

#include "HostOwnedUnknown.h"

#include "pluginterfaces/vst/ivstevents.h"

#include <vector>

namespace VST3Host {

class EventList : public Steinberg::Vst::IEventList {
public:
    explicit EventList(Steinberg::int32 capacity = 256);
    virtual ~EventList() = default;

    void clear() { eventCount = 0; }

    Steinberg::int32 PLUGIN_API getEventCount() SMTG_OVERRIDE { return eventCount; }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) SMTG_OVERRIDE;
    // kResultFalse when the list is full.
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) SMTG_OVERRIDE;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) SMTG_OVERRIDE;
    VST3HOST_OWNED_REFCOUNT

private:
    std::vector<Steinberg::Vst::Event> events;
    Steinberg::int32 eventCount = 0;
};

}  // namespace VST3Host
