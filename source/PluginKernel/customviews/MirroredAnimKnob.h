// MirroredAnimKnob: a CAnimKnobEx seen in a mirror, for a value whose growing direction is to
// the left on the screen (Y, +Y being left, as the MirroredXYPad shows it). It turns
// anticlockwise as the value grows: its bitmap strip is drawn that way (frame 0 at the lower
// right), and the pointer acts mirrored left to right: in a circular drag the value follows the
// mirrored angle, in a linear one up or left raises the value, and the Left arrow key raises it.
// Built by the view factory for the custom view name "MirroredAPIKnob" (the attributes of
// "UniversalAPIKnob"). Owned by its parent view; UI thread only.
#pragma once

#include "CAnimKnobEx.h"

namespace VSTGUI {

class MirroredAnimKnob : public CAnimKnobEx {
public:
    using CAnimKnobEx::CAnimKnobEx;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
};

} // namespace VSTGUI
