// Minimal host-side objects for unit tests of the adapter's queues: a parameter value queue and
// an event list holding what the test puts in them. Not reference counted (stack objects).
#pragma once

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <utility>
#include <vector>

namespace VelmoraTest {

using namespace Steinberg;
using namespace Steinberg::Vst;

class FakeParamValueQueue : public IParamValueQueue {
public:
    FakeParamValueQueue(ParamID id, std::vector<std::pair<int32, ParamValue>> points)
        : id(id), points(std::move(points)) {}

    ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32>(points.size()); }
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override
    {
        // A refused index leaves sampleOffset and value untouched, so a caller must look at the
        // result before using them.
        if (index < 0 || index >= getPointCount())
            return kResultFalse;
        sampleOffset = points[static_cast<size_t>(index)].first;
        value = points[static_cast<size_t>(index)].second;
        return kResultTrue;
    }
    tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) override
    {
        // Taken before the append, the count is the new point's index: 0 for the first, 1 for the
        // second.
        index = getPointCount();
        points.emplace_back(sampleOffset, value);
        return kResultTrue;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    // A constant count means release never deletes, so the test's own scope ends the object's
    // life.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    ParamID id;
    std::vector<std::pair<int32, ParamValue>> points;
};

class FakeEventList : public IEventList {
public:
    int32 PLUGIN_API getEventCount() override { return static_cast<int32>(events.size()); }
    tresult PLUGIN_API getEvent(int32 index, Event& e) override
    {
        if (index < 0 || index >= getEventCount())
            return kResultFalse;
        e = events[static_cast<size_t>(index)];
        return kResultOk;
    }
    tresult PLUGIN_API addEvent(Event& e) override
    {
        events.push_back(e);
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    static Event noteOn(int32 offset, int16 pitch, float velocity)
    {
        // Zero initialisation leaves the bus index, channel and note ID at 0, so a caller wanting
        // others sets them on the returned copy.
        Event e{};
        e.type = Event::kNoteOnEvent;
        e.sampleOffset = offset;
        e.noteOn.pitch = pitch;
        e.noteOn.velocity = velocity;
        return e;
    }

    std::vector<Event> events;
};

}  // namespace VelmoraTest
