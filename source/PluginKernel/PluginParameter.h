// PluginParameter: one automatable or displayed value of a plug-in, with its range, taper,
// display rule, string list, smoothing, bound variable and auxiliary attributes.
// Created by the plug-in object and owned by PluginBase once registered. Everything is set up
// before registration and only read afterwards, except controlValue and smoothingTarget: those
// two are lock-free atomic floats written by the audio thread and the controller thread alike.
#pragma once

#include "ParameterTaper.h"
#include "PluginInterfaces.h"
#include "PluginRecords.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

enum controlVariableType : uint32_t {
    ctFloat = 0,
    ctDouble = 1,
    ctInt = 2,
    ctStringList = 3,
    ctMeter = 4,
    ctDisplayOnly = 5,
};

enum meterCal : uint32_t {
    meterCalLinear = 0,
    meterCalLog = 1,
};

// A float in an atomic cell that copies like a plain value (copies happen only while the
// parameter is not shared).
class AtomicFloat {
public:
    explicit AtomicFloat(float v = 0.0f) : cell(v) {}
    AtomicFloat(const AtomicFloat& other) : cell(other.load()) {}
    AtomicFloat& operator=(const AtomicFloat& other)
    {
        store(other.load());
        return *this;
    }

    float load(std::memory_order order = std::memory_order_relaxed) const { return cell.load(order); }
    void store(float v, std::memory_order order = std::memory_order_relaxed) { cell.store(v, order); }

private:
    std::atomic<float> cell;
    static_assert(std::atomic<float>::is_always_lock_free, "parameter values must be lock-free");
};

class PluginParameter {
public:
    // Full form.
    PluginParameter(int32_t id, const char* name, const char* units, controlVariableType type,
                    double minimum, double maximum, double defaultValue,
                    taper curve = taperLinear, uint32_t decimals = 2);
    // String list from entries and the default entry.
    PluginParameter(int32_t id, const char* name, const std::vector<std::string>& strings,
                    const std::string& defaultString);
    // String list from one comma-separated text and the default entry.
    PluginParameter(int32_t id, const char* name, const char* commaSeparatedList,
                    const std::string& defaultString);
    // Meter.
    PluginParameter(int32_t id, const char* name, double attackMs, double releaseMs,
                    uint32_t detector, meterCal calibration);
    // Control only.
    PluginParameter(int32_t id, const char* name, controlVariableType type);
    PluginParameter();
    // The copy the GUI works on: identity, range and display, no binding, queue or attributes.
    PluginParameter(const PluginParameter& other);
    PluginParameter& operator=(const PluginParameter&) = delete;
    virtual ~PluginParameter();

    // --- display ---
    std::string getControlValueAsString() const;
    std::string getStringByIndex(uint32_t index) const;
    void setCommaSeparatedStringList();

    // --- auxiliary attributes ---
    void setAuxAttribute(uint32_t attributeID, const AuxParameterAttribute& attribute);
    AuxParameterAttribute* getAuxAttribute(uint32_t attributeID);

    // --- values (plain unless named otherwise) ---
    bool isContinuous() const { return controlType == ctFloat || controlType == ctDouble; }
    float readValue() const { return controlValue.load(); }
    // The value last written: for a smoothed continuous parameter its target, which controlValue
    // glides towards while the plug-in processes; for any other parameter controlValue.
    float readTargetValue() const
    {
        return isContinuous() && smoothingEnabled ? smoothingTarget.load() : controlValue.load();
    }
    void writeValue(double plain);
    double writeNormalized(double normalized, bool applyTaper = true, bool ignoreSmoothing = false);
    double readNormalized() const;
    double defaultNormalized() const;
    double normalizedToPlain(double normalized, bool applyTaper = true) const;
    double plainToNormalized(double plain) const;
    // The plain value kept within the range, whichever way it runs; NaN stays NaN.
    double clampToRange(double plain) const;

    // --- bound variable of the plug-in ---
    void bindVariable(uint32_t* variable);
    void bindVariable(int32_t* variable);
    void bindVariable(float* variable);
    void bindVariable(double* variable);
    bool hasBoundVariable() const;
    bool pushToBoundVariable();
    bool pullFromBoundVariable();

    // --- smoothing ---
    void setSmoothing(bool enabled, double timeMs)
    {
        smoothingEnabled = enabled;
        smoothingTimeMs = timeMs;
    }
    void prepareSmoother(double sampleRate);
    void setSmootherRate(double sampleRate);
    // One low-pass step towards smoothingTarget; true when controlValue changed.
    bool smoothingStep()
    {
        const float target = smoothingTarget.load();
        // A step that changed nothing reached a fixed point: until the target or the
        // coefficients change, every further step would compute the same value again.
        if (smootherSettled && sameBits(target, settledTarget))
            return false;
        smoothedValue = smootherGain * static_cast<double>(target) + smootherCoefficient * smoothedValue;
        if (smoothedValue == lastSmoothedValue) {
            smootherSettled = true;
            settledTarget = target;
            return false;
        }
        smootherSettled = false;
        lastSmoothedValue = smoothedValue;
        controlValue.store(static_cast<float>(smoothedValue));
        return true;
    }

    // --- sample-accurate automation ---
    void setParameterUpdateQueue(IParameterUpdateQueue* queue) { parameterUpdateQueue = queue; }
    IParameterUpdateQueue* getParameterUpdateQueue() const { return parameterUpdateQueue; }

    int32_t controlID = -1;
    std::string controlName = "ControlName";
    std::string controlUnits = "Units";
    controlVariableType controlType = ctDouble;
    double minValue = 0.0;
    double maxValue = 1.0;
    double defaultValue = 0.0;
    AtomicFloat controlValue{0.0f};
    AtomicFloat smoothingTarget{0.0f};
    taper controlTaper = taperLinear;
    uint32_t displayDecimals = 2;
    std::vector<std::string> stringList;
    std::string commaSeparatedStringList;
    bool appendUnits = true;
    bool isMeter = false;
    double meterAttackMs = 10.0;
    double meterReleaseMs = 500.0;
    uint32_t detectorMode = 2;
    bool logMeter = false;
    bool isGainReductionMeter = false;
    bool smoothingEnabled = false;
    double smoothingTimeMs = 100.0;
    double smootherCoefficient = 0.0;
    double smootherGain = 0.0;
    double smoothedValue = 0.0;
    double lastSmoothedValue = 0.0;
    double smootherSampleRate = 44100.0;
    double smootherTimeMs = 100.0;
    IParameterUpdateQueue* parameterUpdateQueue = nullptr;
    bool sampleAccurateEnabled = true;
    uint32_t* boundUInt = nullptr;
    int32_t* boundInt = nullptr;
    float* boundFloat = nullptr;
    double* boundDouble = nullptr;
    std::map<uint32_t, AuxParameterAttribute> auxAttributes;

private:
    bool smootherSettled = false;  // the last step found a fixed point for settledTarget
    float settledTarget = 0.0f;

    static bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    void initStringList(const std::string& defaultString);
    void computeSmootherCoefficients();
    void storeValue(float plain, bool ignoreSmoothing);
};
