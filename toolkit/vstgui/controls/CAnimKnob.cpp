// CAnimKnob; see CAnimKnob.h.
#include "CAnimKnob.h"

#include "../drawing/CDrawContext.h"
#include "../views/CFrame.h"
#include "../views/VSTGUIEditorInterface.h"
#include "MathConstants.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {
// The minimum sits at 225 degrees (lower left, counter-clockwise from the right with y up);
// the knob turns clockwise through 270 degrees to the lower right.
constexpr double kStartAngle = 225.0;
// The remaining 90 degrees form a gap centred straight below the knob, where no angle stands for a
// value of its own.
constexpr double kRangeAngle = 270.0;
constexpr double kRadiansToDegrees = 180.0 / Velmora::kPi;
} // namespace

CAnimKnob::CAnimKnob(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
                     CCoord frameHeight, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), numSubPixmaps(std::max(1, subPixmaps)), heightOfOneImage(frameHeight)
{
    setBackOffset(offset);
    setWantsFocus(true);
}

// Starts as one frame of the view's height, which stays in force when there is no bitmap or its
// width is zero.
CAnimKnob::CAnimKnob(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                     const CPoint& offset)
    : CAnimKnob(size, listener, tag, 1, size.getHeight(), background, offset)
{
    if (background && background->getWidth() > 0) {
        heightOfOneImage = background->getWidth();
        // The division truncates, so a partial frame at the bottom is ignored: a bitmap 40 wide
        // and 410 high gives 10 frames.
        numSubPixmaps = std::max(1, static_cast<int32_t>(background->getHeight() / heightOfOneImage));
    }
}

void CAnimKnob::setNumSubPixmaps(int32_t count)
{
    // At least one frame keeps the upper bound of the clamp in getFrameIndex from falling below 0.
    numSubPixmaps = std::max(1, count);
    setDirty();
}

void CAnimKnob::setHeightOfOneImage(CCoord height)
{
    heightOfOneImage = height;
    setDirty();
}

void CAnimKnob::setInverseBitmap(bool state)
{
    inverseBitmap = state;
    setDirty();
}

float CAnimKnob::valueFromPoint(CPoint& point) const
{
    const double dx = point.x - getWidth() / 2;
    // View y grows downwards, so it is flipped here to suit the counter-clockwise angles of atan2.
    const double dy = getHeight() / 2 - point.y;
    double travelled = kStartAngle - std::atan2(dy, dx) * kRadiansToDegrees;
    // Clockwise degrees from the minimum, wrapped into 0 to 360. A point straight above the centre
    // has angle 90, so 225 - 90 = 135, half of the 270 degree range.
    travelled = std::fmod(travelled + 720.0, 360.0);
    double fraction;
    if (travelled <= kRangeAngle)
        fraction = travelled / kRangeAngle;
    else // in the gap below the knob: the nearer end
        fraction = travelled < kRangeAngle + (360.0 - kRangeAngle) / 2 ? 1.0 : 0.0;
    return static_cast<float>(vmin + fraction * getRange());
}

int32_t CAnimKnob::getFrameIndex() const
{
    float v = getValueNormalized();
    if (inverseBitmap)
        v = 1.f - v;
    // Adding 0.5 rounds to the nearest frame. With 5 frames, 0.7 gives 3.3 and so frame 3;
    // inverted, 0.3 gives 1.7 and so frame 1.
    return std::clamp(static_cast<int32_t>(v * (numSubPixmaps - 1) + 0.5f), 0, numSubPixmaps - 1);
}

void CAnimKnob::draw(CDrawContext* context)
{
    if (CBitmap* bitmap = getBackground()) {
        // A frame height of zero or less falls back to the view's height.
        const CCoord frameHeight = heightOfOneImage > 0 ? heightOfOneImage : getHeight();
        const CPoint offset(getBackOffset().x, getBackOffset().y + getFrameIndex() * frameHeight);
        context->drawBitmap(bitmap, viewSize, offset);
    }
    setDirty(false);
}

float CAnimKnob::linearCoefficient(const CButtonState& buttons) const
{
    const CCoord range = (buttons & kZoomModifier) ? kLinearRange * zoomFactor : kLinearRange;
    // Value change per pixel: a range of 1 gives 0.005, and a zoom factor of 1.5 stretches the
    // drag to 300 pixels, about 0.0033.
    return static_cast<float>(getRange() / range);
}

CMouseEventResult CAnimKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (checkDefaultValue(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    beginEdit();
    const int32_t knobMode = getFrame() ? getFrame()->getKnobMode() : kCircularMode;
    // Alt inverts the choice: it turns either circular mode into linear, and linear into plain
    // circular. The mode then holds for the whole drag.
    const bool linear = (knobMode == kLinearMode) != static_cast<bool>(buttons & kAlt);
    if (linear)
        dragMode = DragMode::kLinear;
    else
        dragMode = knobMode == kRelativCircularMode ? DragMode::kRelativeCircular : DragMode::kCircular;
    firstPoint = where;
    lastPoint = where;
    setOldValue(getValue());
    entryValue = getValue();
    startValue = getValue();
    dragButtons = buttons;
    coefficient = linearCoefficient(buttons);
    if (dragMode == DragMode::kRelativeCircular) {
        CPoint local(where.x - viewSize.left, where.y - viewSize.top);
        // Relative mode measures from the pointer's own value, not the knob's. With the knob at
        // 0.2, a press at 0.7 moved to 0.75 gives 0.25.
        startValue = valueFromPoint(local);
    }
    return kMouseEventHandled;
}

CMouseEventResult CAnimKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing() || !(buttons & kLButton))
        return kMouseEventNotHandled;
    auto linearDiff = [this](const CPoint& p) {
        return static_cast<float>((firstPoint.y - p.y) + (p.x - firstPoint.x));
    };
    if (dragMode == DragMode::kLinear && buttons.getModifierState() != dragButtons.getModifierState()) {
        // Re-base at the last position so that changing the zoom modifier mid-drag keeps the
        // value where it is and only changes what further movement does.
        const float newCoefficient = linearCoefficient(buttons);
        // Solves new entry + d * new coefficient = old entry + d * old coefficient. With entry
        // 0.2, d = 100 and 0.005 changing to 0.00333, the entry becomes about 0.367 and the result
        // stays 0.7. The old coefficient must still be in place here.
        entryValue += linearDiff(lastPoint) * (coefficient - newCoefficient);
        coefficient = newCoefficient;
        dragButtons = buttons;
    }
    // Tested after the re-base, so a modifier change without movement still takes effect.
    if (where == lastPoint)
        return kMouseEventHandled;
    lastPoint = where;
    const float before = getValue();
    float newValue = before;
    const float middle = getRange() / 2;
    switch (dragMode) {
    case DragMode::kLinear:
        // Computed from the press point, so overshoot must be dragged back before the value leaves
        // the end.
        newValue = std::clamp(entryValue + linearDiff(where) * coefficient, vmin, vmax);
        break;
    case DragMode::kCircular: {
        CPoint local(where.x - viewSize.left, where.y - viewSize.top);
        newValue = valueFromPoint(local);
        // startValue is the last value accepted, and stays put while the knob is pinned. From 0.95
        // in a range of 0 to 1, a pointer crossing to 0.05 differs by 0.9, more than half the
        // range, so the knob holds at the maximum until the pointer returns to within half the
        // range.
        if (startValue - newValue > middle)
            newValue = vmax;
        else if (newValue - startValue > middle)
            newValue = vmin;
        else
            startValue = newValue;
        break;
    }
    case DragMode::kRelativeCircular: {
        CPoint local(where.x - viewSize.left, where.y - viewSize.top);
        const float pointValue = valueFromPoint(local);
        const float delta = pointValue - startValue;
        // Updated even when the jump is rejected, so the next move is measured from the new side
        // of the gap.
        startValue = pointValue;
        if (std::fabs(delta) <= middle) // a jump across the gap moves nothing
            newValue = std::clamp(before + delta, vmin, vmax);
        break;
    }
    }
    setValue(newValue);
    // Compares the stored value, so the listener is not called while the knob rests against an
    // end.
    if (getValue() != before)
        valueChanged();
    if (isDirty())
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CAnimKnob::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CAnimKnob::onMouseCancel()
{
    if (isEditing()) {
        if (getValue() != entryValue) {
            setValue(entryValue);
            // Reported before endEdit, so the change still falls inside the open edit.
            valueChanged();
        }
        endEdit();
    }
    return kMouseEventHandled;
}

bool CAnimKnob::onWheel(const CPoint& /*where*/, const CMouseWheelAxis& /*axis*/, const float& distance,
                        const CButtonState& buttons)
{
    // The axis is ignored, so horizontal and vertical wheels step alike.
    return stepByWheel(distance, buttons);
}

int32_t CAnimKnob::onKeyDown(VstKeyCode& keyCode) { return stepByArrowKey(keyCode); }

} // namespace VSTGUI
