// CMeterDetector; see CMeterDetector.h.
#include "CMeterDetector.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace VSTGUI {

namespace {
constexpr float kAnalogTC = -1.0023935f;  // ln 0.367
constexpr float kDigitalTC = -4.6051702f; // ln 0.01
} // namespace

void CMeterDetector::init(float rate, float attackMs, float releaseMs, bool analog, uint32_t mode, bool logScale)
{
    sampleRate = rate;
    attackTime = attackMs;
    releaseTime = releaseMs;
    analogTC = analog;
    detectMode = mode;
    logDetector = logScale;
    envelope = 0;
    attackCoeff = coefficientOf(attackTime);
    releaseCoeff = coefficientOf(releaseTime);
}

float CMeterDetector::coefficientOf(float timeMs) const
{
    const float steps = timeMs * sampleRate * 0.001f;
    // k / 0 is -infinity and exp of it 0: a time of 0 follows at once (either sign of zero).
    if (steps == 0)
        return 0.f;
    return std::exp((analogTC ? kAnalogTC : kDigitalTC) / steps);
}

void CMeterDetector::setAttackTime(float timeMs)
{
    attackTime = timeMs;
    attackCoeff = coefficientOf(attackTime);
}

void CMeterDetector::setReleaseTime(float timeMs)
{
    releaseTime = timeMs;
    releaseCoeff = coefficientOf(releaseTime);
}

void CMeterDetector::setTCModeAnalog(bool analog)
{
    analogTC = analog;
    attackCoeff = coefficientOf(attackTime);
    releaseCoeff = coefficientOf(releaseTime);
}

float CMeterDetector::detect(float input)
{
    const bool squared = detectMode == kMeanSquare || detectMode == kRMS;
    const float x = squared ? input * input : std::fabs(input);
    const float c = x > envelope ? attackCoeff : releaseCoeff;
    float y = c * (envelope - x) + x;
    if (std::fabs(y) < FLT_MIN)
        y = 0;
    // A NaN input would stick in the envelope for good: it counts as silence.
    y = std::isnan(y) ? 0.f : std::clamp(y, 0.f, 1.f);
    envelope = y;
    const float r = detectMode == kRMS ? std::sqrt(y) : y;
    if (!logDetector)
        return r;
    if (r <= 0)
        return 0.f;
    const float decibels = std::max(20.f * std::log10(r), -60.f);
    return (decibels + 60.f) / 60.f;
}

} // namespace VSTGUI
