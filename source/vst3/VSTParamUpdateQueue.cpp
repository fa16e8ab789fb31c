#include "VSTParamUpdateQueue.h"

#include <cmath>

namespace Steinberg {
namespace Vst {
namespace Korvo {

void VSTParamUpdateQueue::initialize(double, double, double, unsigned int* granularity)
{
    bufferSize = 0;
    lastValue = 0.0;
    granularitySource = granularity;
}

void VSTParamUpdateQueue::setParamValueQueue(IParamValueQueue* queue, unsigned int numSamples)
{
    hostQueue = queue;
    bufferSize = numSamples;
    pointIndex = 0;
    sampleIndex = 0;
}

void VSTParamUpdateQueue::setSlope()
{
    if (!hostQueue)
        return;
    int32 offset = 0;
    ParamValue value = 0.0;
    if (hostQueue->getPoint(pointIndex, offset, value) != kResultTrue) {
        // Past the block's last point the value holds; the line is not extended beyond it.
        pastLastPoint = true;
        return;
    }
    pastLastPoint = false;

    if (pointIndex == 0 && offset == 0) {
        x1 = 0;
        y1 = value;
        if (hostQueue->getPointCount() > 1) {
            ++pointIndex;
            int32 nextOffset = 0;
            ParamValue nextValue = 0.0;
            if (hostQueue->getPoint(pointIndex, nextOffset, nextValue) == kResultTrue) {
                x2 = nextOffset;
                y2 = nextValue;
            }
        } else {
            // One point: a flat segment to the end of the block.
            x2 = static_cast<int32>(bufferSize);
            y2 = value;
        }
    } else {
        // A segment continues from where the last one ended; the first segment of a block
        // starts at the block's first sample, whether the last block's ended on its last sample
        // or held its value after an earlier point.
        x1 = (segmentEndsTheBlock || pointIndex == 0) ? 0 : x2;
        segmentEndsTheBlock = false;
        y1 = y2;
        x2 = offset;
        y2 = value;
    }

    if (x2 == static_cast<int32>(bufferSize) - 1)
        segmentEndsTheBlock = true;

    // Two points at one offset are a step, not a ramp: taken over one sample, the distance
    // stays finite and the new value is reported at that point.
    double distance = static_cast<double>(static_cast<float>(x2 - x1));
    if (distance == 0.0)
        distance = 1.0;
    slope = (y2 - y1) / distance;
    intercept = y1 - x1 * slope;
    ++pointIndex;
}

double VSTParamUpdateQueue::interpolate(int a, int b, double ya, double yb, int x) const
{
    if (pastLastPoint)
        return yb;
    if (x == a)
        return ya;
    if (x == b)
        return yb;
    return x * slope + intercept;
}

int VSTParamUpdateQueue::needsUpdate(int x, double& value)
{
    if (!hostQueue)
        return 0;
    // The segment moves on first, so a block's first sample takes the value in force from that
    // sample on (where the last block ended, or the block's own first point).
    if (x == 0 || x == x2)
        setSlope();
    const double y = interpolate(x1, x2, y1, y2, x);
    // A flat segment has one update point, its start.
    if (slope == 0.0 && x != x1)
        return 0;

    const unsigned int granularity = granularitySource ? *granularitySource : 0;
    const bool updatePoint = (granularity != 0 && x % static_cast<int>(granularity) == 0) || x == x1 || x == x2;
    if (!updatePoint)
        return 0;
    if (y != lastValue || std::isnan(y) || std::isnan(lastValue)) {
        lastValue = y;
        value = y;
        return 1;
    }
    return 2;
}

uint32_t VSTParamUpdateQueue::getParameterIndex()
{
    return hostQueue ? hostQueue->getParameterId() : 0;
}

bool VSTParamUpdateQueue::getValueAtOffset(long int offset, double, double& nextValue)
{
    sampleIndex = static_cast<int32>(offset);
    return needsUpdate(sampleIndex, nextValue) == 1;
}

bool VSTParamUpdateQueue::getNextValue(double& nextValue)
{
    const int32 x = sampleIndex++;
    return needsUpdate(x, nextValue) == 1;
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
