// CSlider; see CSlider.h.
#include "CSlider.h"

#include "../drawing/CDrawContext.h"

#include <algorithm>

namespace VSTGUI {

// Converts between the control's normalized value and the position of a handle along one axis.
// Drawing goes from value to position through travelStart and travelLength; dragging uses the same
// two to go back, so both directions must agree on them. A press records an anchor, the pointer
// and handle position at that moment, and each move is worked out from it rather than from the
// previous move. The anchor is valid only between the beginEdit of a press and the endEdit of the
// release.
CSlider::CSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t iMinPos, int32_t iMaxPos,
                 CBitmap* handle, CBitmap* background, const CPoint& offset, int32_t sliderStyle)
    : CControl(size, listener, tag, background), handleBitmap(handle), style(sliderStyle), minPos(iMinPos),
      maxPos(iMaxPos)
{
    setBackOffset(offset);
    setWantsFocus(true);
}

void CSlider::setHandle(CBitmap* handle)
{
    handleBitmap = handle;
    setDirty();
}

void CSlider::setOffsetHandle(const CPoint& offset)
{
    offsetHandle = offset;
    setDirty();
}

void CSlider::setStyle(int32_t newStyle)
{
    style = newStyle;
    setDirty();
}

CCoord CSlider::handleExtent() const
{
    if (!handleBitmap)
        return 0;
    return isVertical() ? handleBitmap->getHeight() : handleBitmap->getWidth();
}

CCoord CSlider::travelStart() const
{
    // Explicit end positions count only when they are at least 2 apart; otherwise the travel is
    // derived from the view, the handle and its offset. travelLength must make the same test.
    if (maxPos - minPos >= 2)
        return minPos;
    return isVertical() ? offsetHandle.y : offsetHandle.x;
}

CCoord CSlider::travelLength() const
{
    if (maxPos - minPos >= 2)
        return maxPos - minPos;
    const CCoord extent = isVertical() ? getHeight() : getWidth();
    // The offset is kept free at both ends: a view 100 long with a handle of 20 and an offset of 5
    // leaves 100 - 20 - 10 = 70. A handle larger than the view gives 0, not a negative length.
    return std::max(0.0, extent - handleExtent() - 2 * travelStart());
}

CCoord CSlider::handlePosition() const
{
    const float n = getValueNormalized();
    // The position of the handle's leading edge, relative to the view. With start 5 and length 70,
    // a value of 0.25 gives 22.5, or 57.5 when inverted.
    return travelStart() + (isInverted() ? 1.0 - n : n) * travelLength();
}

CCoord CSlider::alongAxis(const CPoint& where) const
{
    return isVertical() ? where.y - viewSize.top : where.x - viewSize.left;
}

CRect CSlider::getHandleRect() const
{
    if (!handleBitmap)
        return {};
    const CCoord position = handlePosition();
    CRect r(0, 0, handleBitmap->getWidth(), handleBitmap->getHeight());
    // The value moves the handle along one axis only; on the other it stays at its offset.
    if (isVertical())
        r.offset(viewSize.left + offsetHandle.x, viewSize.top + position);
    else
        r.offset(viewSize.left + position, viewSize.top + offsetHandle.y);
    return r;
}

void CSlider::draw(CDrawContext* context)
{
    if (getBackground())
        context->drawBitmap(getBackground(), viewSize, getBackOffset());
    if (handleBitmap)
        context->drawBitmap(handleBitmap, getHandleRect());
    setDirty(false);
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // Checked before beginEdit, because this return ends the gesture with no release to close an
    // edit.
    if (checkDefaultValue(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // Must come before the jump below, since onMouseMoved ignores moves outside an edit.
    beginEdit();
    const CCoord pointer = alongAxis(where);
    const CCoord position = handlePosition();
    dragModifiers = buttons.getModifierState();
    dragAnchorPoint = where;
    dragLastPoint = where;
    // A press on the handle keeps its present position as the anchor, so the value does not jump.
    if (pointer >= position && pointer < position + handleExtent()) {
        dragAnchorPosition = position;
    } else {
        // A press beside the handle centres it on the pointer: at 60 with a handle of 20 the
        // leading edge goes to 50.
        dragAnchorPosition = pointer - handleExtent() / 2;
        CPoint point(where);
        CButtonState coarse(buttons.getButtonState());
        // The jump is made at full scale. Zero matches the modifiers of coarse, so onMouseMoved
        // does not re-anchor and lose the position just set.
        dragModifiers = 0;
        onMouseMoved(point, coarse);
        dragModifiers = buttons.getModifierState();
        // Read back because the jump may have been clamped at an end of the travel; otherwise the
        // drag would first have to make up the cut-off distance.
        dragAnchorPosition = handlePosition();
    }
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing() || !(buttons & kLButton))
        return kMouseEventNotHandled;
    if (buttons.getModifierState() != dragModifiers) {
        // Re-anchor where the handle is at the last pointer position, so the change of fineness
        // does not move it and only this event's movement counts at the new fineness.
        dragAnchorPosition = handlePosition();
        dragAnchorPoint = dragLastPoint;
        dragModifiers = buttons.getModifierState();
    }
    dragLastPoint = where;
    // With the zoom modifier held and a zoomFactor of 10, moving the pointer by 30 moves the
    // handle by 3.
    const CCoord scale = (dragModifiers & kZoomModifier) ? 1.0 / zoomFactor : 1.0;
    // Measured from the anchor, so a pointer that overshoots an end must come back to that end
    // before the handle follows again.
    const CCoord position = dragAnchorPosition + (alongAxis(where) - alongAxis(dragAnchorPoint)) * scale;
    const CCoord length = travelLength();
    // With no room to travel, the division is skipped and the value goes to one end of its range.
    double t = length > 0 ? (position - travelStart()) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const float before = getValue();
    setValueNormalized(static_cast<float>(isInverted() ? 1.0 - t : t));
    // The stored value is compared, so moves that leave it unchanged, such as those past an end,
    // do not call valueChanged.
    if (getValue() != before)
        valueChanged();
    if (isDirty())
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    // A release can arrive without an edit under way, and then there is nothing to end.
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

bool CSlider::onWheel(const CPoint& /*where*/, const CMouseWheelAxis& /*axis*/, const float& distance,
                        const CButtonState& buttons)
{
    return stepByWheel(distance, buttons);
}

int32_t CSlider::onKeyDown(VstKeyCode& keyCode) { return stepByArrowKey(keyCode); }

// Forces the orientation whatever the caller passes: the horizontal bit is removed and the
// vertical one set, while the other style bits go through unchanged.
CVerticalSlider::CVerticalSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t iMinPos,
                                 int32_t iMaxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                                 int32_t sliderStyle)
    : CSlider(size, listener, tag, iMinPos, iMaxPos, handle, background, offset,
              (sliderStyle & ~kHorizontal) | kVertical)
{
}

// The mirror case: the vertical bit is removed and the horizontal one set, so the two orientations
// are not both present.
CHorizontalSlider::CHorizontalSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t iMinPos,
                                     int32_t iMaxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                                     int32_t sliderStyle)
    : CSlider(size, listener, tag, iMinPos, iMaxPos, handle, background, offset,
              (sliderStyle & ~kVertical) | kHorizontal)
{
}

} // namespace VSTGUI
