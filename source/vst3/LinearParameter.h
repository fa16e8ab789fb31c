// LinearParameter: the SDK's RangeParameter (plain value linear in the normalised value) for the
// core's linear parameters, with two repairs: typed text is limited to the range whichever way
// the range runs (the SDK's reading limits to min <= max only), and
// the display text is printed inside its field whatever the precision. Owned by the
// controller's parameter container; host main thread.
#pragma once

#include "public.sdk/source/vst/vstparameters.h"

namespace Steinberg {
namespace Vst {
namespace Korvo {

class LinearParameter : public RangeParameter {
public:
    using RangeParameter::RangeParameter;

    void toString(ParamValue valueNormalized, String128 string) const SMTG_OVERRIDE;
    bool fromString(const TChar* string, ParamValue& valueNormalized) const SMTG_OVERRIDE;

    OBJ_METHODS(LinearParameter, RangeParameter)
};

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
