// MirroredXYPad: a CXYPadEx whose horizontal axis runs from right to left on the screen: the
// value it holds and reports is the pad's (x = 0 at the left edge of its travel), but the handle
// is drawn at 1 - x and the pointer, the arrow keys and the horizontal wheel act mirrored. The
// editor's top view of the listener uses it so that the left (+Y, normalised 1) is on the left
// of the screen while the binding to the two parameters stays the framework pad's.
// Built by the view factory for view names containing "MirroredTrackPad_" (tags as for
// "TrackPad_"). Owned by its parent view; UI thread only.
#pragma once

#include "CXYPadEx.h"

namespace VSTGUI {

class MirroredXYPad : public CXYPadEx {
public:
    explicit MirroredXYPad(const CRect& size = CRect(0, 0, 0, 0)) : CXYPadEx(size) {}

    // Where the handle's centre is drawn, in the parent's coordinates.
    CPoint getDrawnHandleCenter() const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
};

} // namespace VSTGUI
