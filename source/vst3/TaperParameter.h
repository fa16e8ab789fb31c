// TaperParameter: the VST3 parameter whose plain range maps to the host's normalised value
// through one of the framework's taper curves (logarithmic, anti-logarithmic or volt/octave), in
// the curves' single-precision form, so that host and core agree on every value. It keeps the
// plain minimum and maximum and prints and reads its display text as plain values.
// LogParameter, AntiLogParameter and VoltOctaveParameter are this class with their curve chosen,
// under the names hosts and tests know them by.
//
// The volt/octave curve needs a minimum and a maximum that are both positive and different. For
// any other range there is no octave curve, and the parameter maps linearly between minimum and
// maximum instead (a range of one value maps every normalised value to it and back to 0), so
// that every conversion stays a finite number.
//
// Owned by the controller's parameter container (SDK reference counting); used on the host's
// main thread.
#pragma once

#include "ParameterTaper.h"

#include "public.sdk/source/vst/vstparameters.h"

namespace Steinberg {
namespace Vst {
namespace Korvo {

class TaperParameter : public Parameter {
public:
    // `curve` is taperLog, taperAntiLog or taperVoltOctave (any other code maps linearly); the
    // default normalised value is the curve's position of the plain default.
    TaperParameter(uint32 curve, const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain,
                   ParamValue maxPlain, ParamValue defaultValuePlain, int32 stepCount = 0,
                   int32 flags = ParameterInfo::kCanAutomate, UnitID unitID = kRootUnitId);

    // The plain value, printed with the display precision as the number of decimals, no units.
    void toString(ParamValue valueNormalized, String128 string) const SMTG_OVERRIDE;
    // A number read from the text, taken as a plain value; false (output untouched) otherwise.
    bool fromString(const TChar* string, ParamValue& valueNormalized) const SMTG_OVERRIDE;

    // Normalised to plain: the logarithmic curves give the range's ends at and beyond 0 and 1
    // (the minimum for NaN); the octave curve does not clamp.
    ParamValue toPlain(ParamValue valueNormalized) const SMTG_OVERRIDE;
    // Plain to normalised, always within 0 and 1 (0 for NaN).
    ParamValue toNormalized(ParamValue plainValue) const SMTG_OVERRIDE;

    virtual ParamValue getMin() const { return minPlain; }
    virtual void setMin(ParamValue value) { minPlain = value; }
    virtual ParamValue getMax() const { return maxPlain; }
    virtual void setMax(ParamValue value) { maxPlain = value; }

    uint32 getCurve() const { return curve; }
    // False only for a volt/octave parameter whose range has no octave curve (see above).
    bool followsItsCurve() const;

    OBJ_METHODS(TaperParameter, Parameter)

protected:
    ParamValue minPlain;
    ParamValue maxPlain;
    const uint32 curve;
};

class LogParameter : public TaperParameter {
public:
    LogParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain, ParamValue maxPlain,
                 ParamValue defaultValuePlain, int32 stepCount = 0, int32 flags = ParameterInfo::kCanAutomate,
                 UnitID unitID = kRootUnitId)
        : TaperParameter(taperLog, title, tag, units, minPlain, maxPlain, defaultValuePlain, stepCount, flags, unitID)
    {
    }
    OBJ_METHODS(LogParameter, TaperParameter)
};

class AntiLogParameter : public TaperParameter {
public:
    AntiLogParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain, ParamValue maxPlain,
                     ParamValue defaultValuePlain, int32 stepCount = 0, int32 flags = ParameterInfo::kCanAutomate,
                     UnitID unitID = kRootUnitId)
        : TaperParameter(taperAntiLog, title, tag, units, minPlain, maxPlain, defaultValuePlain, stepCount, flags,
                         unitID)
    {
    }
    OBJ_METHODS(AntiLogParameter, TaperParameter)
};

class VoltOctaveParameter : public TaperParameter {
public:
    VoltOctaveParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain,
                        ParamValue maxPlain, ParamValue defaultValuePlain, int32 stepCount = 0,
                        int32 flags = ParameterInfo::kCanAutomate, UnitID unitID = kRootUnitId)
        : TaperParameter(taperVoltOctave, title, tag, units, minPlain, maxPlain, defaultValuePlain, stepCount, flags,
                         unitID)
    {
    }
    // Whether the range has an octave curve.
    bool hasOctaveCurve() const { return followsItsCurve(); }
    OBJ_METHODS(VoltOctaveParameter, TaperParameter)
};

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
