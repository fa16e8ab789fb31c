// The host's parameter changes of one block (IParameterChanges) and the automation points of one
// parameter in it (IParamValueQueue). Capacity is fixed at construction: adding changes or
// points never allocates, so a test can check that processing allocates nothing. The host
// fills them on the thread that calls process, before the call; the plug-in reads them during it.
#pragma once

#include "HostOwnedUnknown.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <vector>

namespace VST3Host {

class ParameterValueQueue final : public Steinberg::Vst::IParamValueQueue {
public:
    explicit ParameterValueQueue(Steinberg::int32 pointCapacity = 64);
    virtual ~ParameterValueQueue() = default;

    void reset(Steinberg::Vst::ParamID id);

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() SMTG_OVERRIDE { return parameterID; }
    Steinberg::int32 PLUGIN_API getPointCount() SMTG_OVERRIDE { return pointCount; }
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) SMTG_OVERRIDE;
    // Points are kept in offset order; a point at an offset already present replaces it.
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) SMTG_OVERRIDE;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) SMTG_OVERRIDE;
    VST3HOST_OWNED_REFCOUNT

private:
    struct Point {
        Steinberg::int32 offset;
        Steinberg::Vst::ParamValue value;
    };
    Steinberg::Vst::ParamID parameterID = Steinberg::Vst::kNoParamId;
    std::vector<Point> points;
    Steinberg::int32 pointCount = 0;
};

class ParameterChanges final : public Steinberg::Vst::IParameterChanges {
public:
    explicit ParameterChanges(Steinberg::int32 parameterCapacity = 16, Steinberg::int32 pointCapacity = 64);
    virtual ~ParameterChanges() = default;

    // Empties the list for the next block (capacity stays).
    void clear() { usedQueues = 0; }
    // One point for a parameter: the queue of that ID, created when the block has none yet.
    bool addChange(Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value);

    Steinberg::int32 PLUGIN_API getParameterCount() SMTG_OVERRIDE { return usedQueues; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) SMTG_OVERRIDE;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) SMTG_OVERRIDE;
    // addParameterData as the host's own code calls it, without the interface.
    ParameterValueQueue* queueFor(Steinberg::Vst::ParamID id, Steinberg::int32& index);

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) SMTG_OVERRIDE;
    VST3HOST_OWNED_REFCOUNT

private:
    std::vector<ParameterValueQueue> queues;
    Steinberg::int32 usedQueues = 0;
};

}  // namespace VST3Host
