// Text conversions at the host boundary: the core's 8-bit names to the host's UTF-16 fields,
// numbers to display text and back. Each writes only inside the field it is given and never
// throws, whatever the value or text. Pure functions, any thread.
#pragma once

#include "pluginterfaces/vst/vsttypes.h"

#include <string>

namespace Steinberg {
namespace Vst {
namespace Korvo {

// Widens each byte (so ASCII stays ASCII) into a terminated UTF-16 field of `capacity`
// characters; at most capacity - 1 characters are kept.
void widenToField(const std::string& text, TChar* field, int32 capacity);

// The number with `decimals` decimals, rounded as the editor rounds it (roundedDecimalText), cut
// to fit a terminated field of `capacity`.
void printFixed(double value, int32 decimals, TChar* field, int32 capacity);

// Reads a leading floating-point number (as sscanf's "%lf" reads it) from UTF-16 text; characters
// outside ASCII end the number. False, with `value` untouched, when there is no number or it is
// not a number (NaN).
bool parseNumber(const TChar* text, double& value);

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
