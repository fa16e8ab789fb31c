// VoltOctaveParameter: a VST3 parameter whose plain range spans a fixed number of octaves
// (equal normalised steps multiply the value by equal ratios), the host-side twin of a core
// parameter with taperVoltOctave, with the core's curve in single-precision roundings.
//
// The curve needs a minimum and a maximum that are both positive and different. For any other
// range there is no octave curve, and the parameter maps linearly between minimum and maximum
// instead (a range of one value maps every normalised value to it and back to 0), so that every
// conversion stays a finite number. Owned by the controller's parameter container; host main
// thread.
#pragma once

#include "TaperParameter.h"

namespace Steinberg {
namespace Vst {
namespace Korvo {

class VoltOctaveParameter : public TaperParameter {
public:
    VoltOctaveParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain,
                        ParamValue maxPlain, ParamValue defaultValuePlain, int32 stepCount = 0,
                        int32 flags = ParameterInfo::kCanAutomate, UnitID unitID = kRootUnitId);

    ParamValue toPlain(ParamValue valueNormalized) const SMTG_OVERRIDE;
    ParamValue toNormalized(ParamValue plainValue) const SMTG_OVERRIDE;

    // Whether the range has an octave curve (see above).
    bool hasOctaveCurve() const;

    OBJ_METHODS(VoltOctaveParameter, TaperParameter)
};

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
