/*
 * Turns a parameter's value between the forms the rest of the program needs: plain, normalised 0
 * to 1, display text and the plug-in's own bound variable. Plain is the stored form; normalised
 * values pass through the taper on the way in and out, and text is made from the stored value on
 * request. A string list is an ordinary value whose range is the entry indexes. Smoothing has its
 * own state, which prepareSmoother must set up before smoothingStep gives a useful glide.
 */
#include "PluginParameter.h"

#include "DecimalText.h"
#include "MathConstants.h"
#include "NumericConversions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

constexpr double kTwoPi = 2.0 * Velmora::kPi;  // 6.283185307179586

// A null text is treated as an empty one, so the result always holds at least one entry. Spaces
// around commas stay part of the entries.
std::vector<std::string> splitAtCommas(const char* text)
{
    std::vector<std::string> entries;
    std::istringstream stream(text ? text : "");
    std::string entry;
    // An entry is read even when it holds no characters, so "a,b," ends in an empty entry and
    // an empty text is one empty entry.
    while (stream.good()) {
        entry.clear();
        std::getline(stream, entry, ',');
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace

// The current value and the smoothing target both start at the default, so the first smoothing
// steps have nothing to glide towards.
PluginParameter::PluginParameter(int32_t id, const char* name, const char* units,
                                 controlVariableType type, double minimum, double maximum,
                                 double defaultPlain, taper curve, uint32_t decimals)
    : controlID(id),
      controlName(name ? name : ""),
      controlUnits(units ? units : ""),
      controlType(type),
      minValue(minimum),
      maxValue(maximum),
      defaultValue(defaultPlain),
      controlValue(static_cast<float>(defaultPlain)),
      smoothingTarget(static_cast<float>(defaultPlain)),
      controlTaper(curve),
      displayDecimals(decimals)
{
}

PluginParameter::PluginParameter(int32_t id, const char* name, const std::vector<std::string>& strings,
                                 const std::string& defaultString)
    : controlID(id), controlName(name ? name : ""), stringList(strings)
{
    initStringList(defaultString);
}

// The list is split in the initialiser because initStringList takes the range and the default
// index from the finished stringList.
PluginParameter::PluginParameter(int32_t id, const char* name, const char* commaSeparatedList,
                                 const std::string& defaultString)
    : controlID(id), controlName(name ? name : ""), stringList(splitAtCommas(commaSeparatedList))
{
    initStringList(defaultString);
}

PluginParameter::PluginParameter(int32_t id, const char* name, double attackMs, double releaseMs,
                                 uint32_t detector, meterCal calibration)
    : controlID(id),
      controlName(name ? name : ""),
      controlType(ctMeter),
      isMeter(true),
      meterAttackMs(attackMs),
      meterReleaseMs(releaseMs),
      detectorMode(detector),
      logMeter(calibration != meterCalLinear)
{
}

PluginParameter::PluginParameter(int32_t id, const char* name, controlVariableType type)
    : controlID(id), controlName(name ? name : ""), controlType(type)
{
}

PluginParameter::PluginParameter() = default;

// A member that is not in this list starts from its in-class initialiser, so a new field reaches
// the copy only when it is added here too.
PluginParameter::PluginParameter(const PluginParameter& other)
    : controlID(other.controlID),
      controlName(other.controlName),
      controlUnits(other.controlUnits),
      controlType(other.controlType),
      minValue(other.minValue),
      maxValue(other.maxValue),
      defaultValue(other.defaultValue),
      controlValue(other.controlValue),
      controlTaper(other.controlTaper),
      displayDecimals(other.displayDecimals),
      stringList(other.stringList),
      commaSeparatedStringList(other.commaSeparatedStringList),
      isMeter(other.isMeter),
      meterAttackMs(other.meterAttackMs),
      meterReleaseMs(other.meterReleaseMs),
      detectorMode(other.detectorMode),
      logMeter(other.logMeter),
      smoothingEnabled(other.smoothingEnabled),
      smoothingTimeMs(other.smoothingTimeMs)
{
}

PluginParameter::~PluginParameter() = default;

void PluginParameter::initStringList(const std::string& defaultString)
{
    controlType = ctStringList;
    minValue = 0.0;
    // The last index, not the count: "Off,On,Auto" gives the range 0 to 2. An empty list gives -1,
    // below the minimum.
    maxValue = static_cast<double>(stringList.size()) - 1.0;
    for (size_t i = 0; i < stringList.size(); ++i) {
        // The first match wins when entries repeat. With no match the default and the value keep
        // their initial 0, the first entry.
        if (stringList[i] == defaultString) {
            defaultValue = static_cast<double>(i);
            controlValue.store(static_cast<float>(i));
            break;
        }
    }
    setCommaSeparatedStringList();
}

std::string PluginParameter::getControlValueAsString() const
{
    const double value = controlValue.load();
    if (controlType == ctStringList) {
        if (!(value > -1.0))  // negative indexes and NaN name no entry
            return std::string();
        return getStringByIndex(truncateToUInt32(value));
    }

    // The one rounding rule of every number shown to the user, the host's display included.
    std::string text = roundedDecimalText(value, controlType == ctInt ? 0 : displayDecimals);
    // An infinite value is shown without units.
    if (std::isinf(value))
        return text;
    if (appendUnits)
        text += " " + controlUnits;
    return text;
}

std::string PluginParameter::getStringByIndex(uint32_t index) const
{
    return index < stringList.size() ? stringList[index] : std::string();
}

void PluginParameter::setCommaSeparatedStringList()
{
    // Entries are joined without escaping, so one that itself contains a comma reads as two in
    // this text.
    commaSeparatedStringList.clear();
    for (size_t i = 0; i < stringList.size(); ++i) {
        if (i > 0)
            commaSeparatedStringList += ",";
        commaSeparatedStringList += stringList[i];
    }
}

void PluginParameter::setAuxAttribute(uint32_t attributeID, const AuxParameterAttribute& attribute)
{
    auxAttributes.emplace(attributeID, attribute);  // an existing entry keeps its first value
}

AuxParameterAttribute* PluginParameter::getAuxAttribute(uint32_t attributeID)
{
    // The pointer leads into the map's own entry, so changes through it stick, and adding other
    // attributes later does not invalidate it.
    auto found = auxAttributes.find(attributeID);
    return found == auxAttributes.end() ? nullptr : &found->second;
}

double PluginParameter::normalizedToPlain(double normalized, bool applyTaper) const
{
    // Without the taper the position is mapped linearly. plainToNormalized has no such switch, so
    // on a curved taper a value written with applyTaper false need not read back as the same
    // position.
    return TaperCurve::normalizedToPlain(applyTaper ? controlTaper : taperLinear, minValue, maxValue,
                                         normalized);
}

double PluginParameter::plainToNormalized(double plain) const
{
    return TaperCurve::plainToNormalized(controlTaper, minValue, maxValue, plain);
}

double PluginParameter::clampToRange(double plain) const
{
    // The limits are sorted first because a range may run downwards: with minimum 10 and maximum
    // 0, a plain 12 becomes 10.
    const double low = std::min(minValue, maxValue);
    const double high = std::max(minValue, maxValue);
    return plain < low ? low : plain > high ? high : plain;
}

double PluginParameter::writeNormalized(double normalized, bool applyTaper, bool ignoreSmoothing)
{
    const double plain = normalizedToPlain(normalized, applyTaper);
    storeValue(static_cast<float>(plain), ignoreSmoothing);
    // The caller gets the full double, while the stored value has been narrowed to float.
    return plain;
}

double PluginParameter::readNormalized() const
{
    return plainToNormalized(controlValue.load());
}

double PluginParameter::defaultNormalized() const
{
    return plainToNormalized(defaultValue);
}

void PluginParameter::bindVariable(uint32_t* variable)
{
    // The pointer is set before the push, which works on the binding just made. Binding one type
    // leaves pointers of the other types in place.
    boundUInt = variable;
    pushToBoundVariable();
}

void PluginParameter::bindVariable(int32_t* variable)
{
    boundInt = variable;
    pushToBoundVariable();
}

void PluginParameter::bindVariable(float* variable)
{
    boundFloat = variable;
    pushToBoundVariable();
}

void PluginParameter::bindVariable(double* variable)
{
    boundDouble = variable;
    pushToBoundVariable();
}

bool PluginParameter::hasBoundVariable() const
{
    return boundUInt || boundInt || boundFloat || boundDouble;
}

bool PluginParameter::pullFromBoundVariable()
{
    // Only the first pointer set is read, in the order unsigned, signed, float, double. Values go
    // through float, so integers above 16777216 may be rounded: 16777217 arrives as 16777216.
    if (boundUInt)
        writeValue(static_cast<float>(*boundUInt));
    else if (boundInt)
        writeValue(static_cast<float>(*boundInt));
    else if (boundFloat)
        writeValue(*boundFloat);
    else if (boundDouble)
        writeValue(static_cast<float>(*boundDouble));
    else
        return false;
    return true;
}

void PluginParameter::computeSmootherCoefficients()
{
    // The smoothing time in samples: 100 ms at 44100 Hz is 4410.
    const double samples = smootherTimeMs * 0.001 * smootherSampleRate;
    // For 4410 samples this is about 0.99858, leaving a gain of about 0.00142 per step; the two
    // sum to 1, so the glide ends at the target itself. A time of 0 gives coefficient 0 and gain
    // 1, an immediate jump.
    smootherCoefficient = std::exp(-kTwoPi / samples);
    smootherGain = 1.0 - smootherCoefficient;
    // A fixed point found with the old coefficients may not hold for the new ones, so
    // smoothingStep has to compute again.
    smootherSettled = false;
}

void PluginParameter::prepareSmoother(double sampleRate)
{
    smootherSampleRate = sampleRate;
    // The time is taken over only here, so a later setSmoothing call changes the glide only after
    // the next prepareSmoother.
    smootherTimeMs = smoothingTimeMs;
    computeSmootherCoefficients();
    // Starting from the current value avoids a jump on the first step; any distance to the target
    // is still glided.
    smoothedValue = lastSmoothedValue = controlValue.load();
}

void PluginParameter::setSmootherRate(double sampleRate)
{
    // Unlike prepareSmoother, this keeps smoothedValue, so a glide in progress continues from
    // where it is at the new rate.
    smootherSampleRate = sampleRate;
    computeSmootherCoefficients();
}
