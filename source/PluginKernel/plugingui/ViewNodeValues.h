// How the view factory reads the texts of a view node and of a custom view name: pairs of
// integers ("x, y"), integers and decimals by the C library's leading-prefix conversions
// (0 when there is none), the two parameter IDs of a pad's name and the frame numbers of an
// analog meter's name. Pure functions on text; any thread.
#pragma once

#include "vstgui/base/Geometry.h"

#include <cstdint>
#include <string>

namespace VSTGUI::ViewNodeValues {

// The leading base-10 integer of text ("12.7" gives 12, "abc" 0), limited to the 32-bit range.
int32_t integerOf(const std::string& text);
// The leading decimal number of text (0 when there is none).
double decimalOf(const std::string& text);
// Two integers either side of the first comma; (0, 0) without a comma.
CPoint pairOf(const std::string& text);
// The view rectangle of an origin and a size pair: (x, y, x + w, y + h).
CRect rectOf(const std::string& origin, const std::string& size);

// A pad name's tags: the integer between the first "_X" and the first "_Y", and the one after
// "_Y". Answers false when either is missing; sets xBeforeY to whether "_X" comes first (the
// tags are only read then).
bool padTagsOf(const std::string& name, bool& xBeforeY, int32_t& tagX, int32_t& tagY);

// An analog meter name's frame height (after "_H", up to "_Z") and rest frame (after "_Z").
struct AnalogFrames {
    double frameHeight = 0;
    double restFrame = 0;
};
AnalogFrames analogFramesOf(const std::string& name);

} // namespace VSTGUI::ViewNodeValues
