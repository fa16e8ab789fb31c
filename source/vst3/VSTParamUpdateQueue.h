// VSTParamUpdateQueue: turns the automation points a host sends for one parameter in one block
// into a value per sample, interpolating linearly between points and reporting a value only at
// update points and only when it changed. Owned by the plug-in object, one per core parameter
// when sample-accurate automation is on; used on the audio thread inside process only.
#pragma once

#include "PluginInterfaces.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <cstdint>

namespace Steinberg {
namespace Vst {
namespace Korvo {

class VSTParamUpdateQueue : public IParameterUpdateQueue {
public:
    VSTParamUpdateQueue() = default;

    // The three values do not enter the computation; the granularity is read through the
    // pointer at every update test.
    void initialize(double initialValue, double minValue, double maxValue, unsigned int* granularity);

    // Binds the host's points for a new block of `numSamples`; the segment and the last value
    // carry over from the previous block. A null queue unbinds: nothing of an earlier block's
    // host object is read again.
    void setParamValueQueue(IParamValueQueue* queue, unsigned int numSamples);

    // Moves to the next segment of the host's points.
    void setSlope();

    double interpolate(int x1, int x2, double y1, double y2, int x) const;

    // The update test at sample x: 0 no update point or a flat segment, 1 value changed (written
    // to `value`), 2 update point with the value unchanged.
    int needsUpdate(int x, double& value);

    uint32_t getParameterIndex() override;
    bool getValueAtOffset(long int sampleOffset, double previousValue, double& nextValue) override;
    bool getNextValue(double& nextValue) override;

private:
    unsigned int bufferSize = 0;
    double lastValue = 0.0;
    double slope = 1.0;
    double intercept = 0.0;
    unsigned int* granularitySource = nullptr;
    int32 pointIndex = 0;
    IParamValueQueue* hostQueue = nullptr;
    int32 x1 = 0;
    int32 x2 = 0;
    double y1 = 0.0;
    double y2 = 0.0;
    bool segmentEndsTheBlock = false;
    bool pastLastPoint = false;
    int32 sampleIndex = 0;
};

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
