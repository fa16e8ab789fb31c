/*
 * Keeps one block's automation in storage sized at construction: the first usedQueues queues are
 * live, and in each the first pointCount points. The host's addChange and the plug-in's
 * addParameterData both reach queueFor, which finds the queue of an ID or claims the next free
 * one; addPoint then inserts by offset. Clearing the list only resets its count, so a queue
 * pointer kept across blocks may later serve another parameter.
 */
#include "ParameterChanges.h"

namespace VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

ParameterValueQueue::ParameterValueQueue(int32 pointCapacity) : points(static_cast<size_t>(pointCapacity)) {}

void ParameterValueQueue::reset(ParamID id)
{
    parameterID = id;
    pointCount = 0;
}

tresult PLUGIN_API ParameterValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= pointCount)
        return kResultFalse;
    sampleOffset = points[static_cast<size_t>(index)].offset;
    value = points[static_cast<size_t>(index)].value;
    return kResultTrue;
}

tresult PLUGIN_API ParameterValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // Finds the first point not before the new offset: with points at 0, 32 and 64, offset 48
    // gives position 2.
    int32 position = 0;
    while (position < pointCount && points[static_cast<size_t>(position)].offset < sampleOffset)
        ++position;
    if (position < pointCount && points[static_cast<size_t>(position)].offset == sampleOffset) {
        points[static_cast<size_t>(position)].value = value;
        index = position;
        return kResultTrue;
    }
    // Checked after the replacement above, so a full queue still takes a new value at an offset it
    // holds.
    if (pointCount >= static_cast<int32>(points.size()))
        return kResultFalse;
    // Shifts from the end so that no point is overwritten before it is copied; in the example only
    // 64 moves, from slot 2 to 3.
    for (int32 i = pointCount; i > position; --i)
        points[static_cast<size_t>(i)] = points[static_cast<size_t>(i - 1)];
    points[static_cast<size_t>(position)] = Point{sampleOffset, value};
    ++pointCount;
    index = position;
    return kResultTrue;
}

tresult PLUGIN_API ParameterValueQueue::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IParamValueQueue)
    QUERY_INTERFACE(iid, obj, IParamValueQueue::iid, IParamValueQueue)
    *obj = nullptr;
    return kNoInterface;
}

ParameterChanges::ParameterChanges(int32 parameterCapacity, int32 pointCapacity)
{
    queues.reserve(static_cast<size_t>(parameterCapacity));
    for (int32 i = 0; i < parameterCapacity; ++i)
        queues.emplace_back(pointCapacity);
}

// False when other IDs hold all the queues, or when the queue is full and has no point at this
// offset.
bool ParameterChanges::addChange(ParamID id, int32 sampleOffset, ParamValue value)
{
    int32 index = 0;
    ParameterValueQueue* queue = queueFor(id, index);
    int32 pointIndex = 0;
    return queue && queue->addPoint(sampleOffset, value, pointIndex) == kResultTrue;
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= usedQueues)
        return nullptr;
    return &queues[static_cast<size_t>(index)];
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    return queueFor(id, index);
}

ParameterValueQueue* ParameterChanges::queueFor(ParamID id, int32& index)
{
    for (int32 i = 0; i < usedQueues; ++i) {
        if (queues[static_cast<size_t>(i)].getParameterId() == id) {
            index = i;
            return &queues[static_cast<size_t>(i)];
        }
    }
    if (usedQueues >= static_cast<int32>(queues.size()))
        return nullptr;
    // The points of an earlier block are still counted here until reset drops them.
    queues[static_cast<size_t>(usedQueues)].reset(id);
    index = usedQueues;
    return &queues[static_cast<size_t>(usedQueues++)];
}

tresult PLUGIN_API ParameterChanges::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IParameterChanges)
    QUERY_INTERFACE(iid, obj, IParameterChanges::iid, IParameterChanges)
    *obj = nullptr;
    return kNoInterface;
}

}  // namespace VST3Host
