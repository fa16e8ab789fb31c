// CXYPadEx: the framework's XY pad, one handle dragged inside a rectangle that drives two plug-in
// parameters at once, named by controlTagX (horizontal axis) and controlTagY (vertical axis). The
// pad holds the library pad's one packed value (x and y in 0..1 with three decimals each,
// y = 0 at the top); the GUI controller's binding splits it into the two parameters and packs
// them back (PluginGUI, with the vertical axis inverted: the top edge is normalised 1).
// A press of the left button alone starts an edit gesture without moving the handle; moves with
// the button held drag it; the release ends the gesture. Owned by its parent view; UI thread.
#pragma once

#include "vstgui/controls/CXYPad.h"

#include <cstdint>

namespace VSTGUI {

class CXYPadEx : public CXYPad {
public:
    explicit CXYPadEx(const CRect& size = CRect(0, 0, 0, 0)) : CXYPad(size) {}

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

    // Where the gesture began, relative to the handle's travel area.
    const CPoint& getStartPoint() const { return startPoint; }

    // The parameter IDs of the two axes; -1 when unset. Written by whoever builds the pad (the
    // view factory, from the view's name), read by the binding.
    int32_t controlTagX = -1;
    int32_t controlTagY = -1;

private:
    CPoint startPoint;
};

} // namespace VSTGUI
