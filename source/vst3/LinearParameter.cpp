/*
 * Writes and reads the display text of continuous and one-step parameters through printFixed and
 * parseNumber, and leaves those with more steps to the SDK's own text.
 */
#include "LinearParameter.h"

#include "ParameterText.h"

#include <algorithm>

namespace Steinberg {
namespace Vst {
namespace Korvo {

void LinearParameter::toString(ParamValue valueNormalized, String128 string) const
{
    if (info.stepCount > 1) {
        RangeParameter::toString(valueNormalized, string);
        return;
    }
    printFixed(toPlain(valueNormalized), precision, string, 128);
}

bool LinearParameter::fromString(const TChar* string, ParamValue& valueNormalized) const
{
    if (info.stepCount > 1)
        return RangeParameter::fromString(string, valueNormalized);
    double plain = 0.0;
    if (!parseNumber(string, plain))
        return false;
    // std::clamp needs low <= high. For a range from 10 down to -10, a typed 25 becomes 10, which
    // is normalised 0.
    const double low = std::min(getMin(), getMax());
    const double high = std::max(getMin(), getMax());
    valueNormalized = toNormalized(std::clamp(plain, low, high));
    return true;
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
