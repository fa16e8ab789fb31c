// CAnimKnobEx; see CAnimKnobEx.h.
#include "CAnimKnobEx.h"

#include "vstgui/drawing/CDrawContext.h"
#include "vstgui/views/CFrame.h"
#include "vstgui/views/VSTGUIEditorInterface.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

// Turns mouse gestures into a knob value and that value into one frame of a vertical strip bitmap.
// A press opens an edit and records the anchor state, moves compute the value from that state, and
// the release closes the edit. Moves outside an edit are refused, so the press must come first.
// Drawing picks the frame from the current value and, in switch mode, writes the stepped value
// back.
CAnimKnobEx::CAnimKnobEx(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
                         CCoord heightOfOneImage, CBitmap* background, const CPoint& offset, bool switchModeOn)
    : CAnimKnob(size, listener, tag, subPixmaps, heightOfOneImage, background, offset), switchMode(switchModeOn)
{
}

// Scales the value to a pixel offset, then rounds down to a whole frame. With 61 frames of 40
// pixels, 0.51 gives 1224, and removing 1224 % 40 = 24 leaves 1200, frame 30.
CCoord CAnimKnobEx::frameOffsetOfValue() const
{
    const CCoord frameHeight = getHeightOfOneImage();
    const float v = getInverseBitmap() ? 1.f - getValue() : getValue();
    double y = std::floor(frameHeight * (getNumSubPixmaps() - 1) * v);
    // A frame count larger than the bitmap stops at its last whole frame; a frame below one
    // pixel high has no whole-pixel frames to snap to.
    const CCoord bitmapHeight = getBackground() ? getBackground()->getHeight() : 0;
    // Must precede the integer cast below, which is undefined for NaN or infinity. Without a
    // bitmap the limit is 0.
    y = std::isfinite(y) ? std::clamp(y, 0.0, std::max(0.0, bitmapHeight - frameHeight)) : 0.0;
    const int64_t wholeHeight = static_cast<int64_t>(frameHeight);
    if (wholeHeight > 0)
        y -= static_cast<double>(static_cast<int64_t>(y) % wholeHeight);
    return y;
}

void CAnimKnobEx::draw(CDrawContext* context)
{
    // In switch mode with a maximum of 4, 0.6 becomes trunc(2.4) / 4 = 0.5. The listener is not
    // told of this write.
    if (CBitmap* bitmap = getBackground()) {
        // A maximum of 0 (or less) has no steps: the value is left as it is.
        if (switchMode && maxControlValue > 0)
            setValue(std::trunc(getValue() * maxControlValue) / maxControlValue);
        if (getValue() >= 0 && getHeightOfOneImage() > 0)
            context->drawBitmap(bitmap, getViewSize(), CPoint(0, frameOffsetOfValue()));
    }
    setDirty(false);
}

bool CAnimKnobEx::checkDefaultValue(const CButtonState& buttons)
{
    if (!buttons.isLeftButton() || buttons.getModifierState() != kDefaultValueModifier)
        return false;
    // A knob already at its default reports nothing, yet the click still counts as handled and
    // starts no drag.
    if (getDefaultValue() != getValue()) {
        beginEdit();
        setValue(getDefaultValue());
        valueChanged();
        endEdit();
    }
    return true;
}

CCoord CAnimKnobEx::linearRange(const CButtonState& buttons) const
{
    return (buttons & kZoomModifier) ? kLinearRange * getZoomFactor() : kLinearRange;
}

CMouseEventResult CAnimKnobEx::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    beginEdit();
    if (checkDefaultValue(buttons)) {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    firstPoint = where;
    lastPoint = CPoint(-1, -1);
    startValue = getOldValue();
    linearDrag = false;
    entryValue = getValue();
    range = kLinearRange;
    coefficient = static_cast<float>(getRange() / range);
    dragButtons = buttons;
    const int32_t knobMode = getFrame() ? getFrame()->getKnobMode() : kCircularMode;
    const bool alt = buttons & kAlt;
    if ((knobMode == kLinearMode) != alt) {
        range = linearRange(buttons);
        lastPoint = where;
        linearDrag = true;
        coefficient = static_cast<float>(getRange() / range);
    } else {
        CPoint local(where.x - getViewSize().left, where.y - getViewSize().top);
        startValue = valueFromPoint(local);
        lastPoint = where;
    }
    return kMouseEventHandled;
}

CMouseEventResult CAnimKnobEx::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    // Returns before the modifier check, so a modifier change takes effect only once the pointer
    // moves.
    if (where == lastPoint)
        return kMouseEventHandled;
    lastPoint = where;
    const float before = getValue();
    float newValue = before;
    if (linearDrag) {
        // View y grows downwards: 30 pixels up and 10 left give 20.
        const float diff = static_cast<float>((firstPoint.y - where.y) + (where.x - firstPoint.x));
        if (buttons != dragButtons) {
            // Re-base so that the value stays where it is and only further movement counts at
            // the new fineness.
            range = linearRange(buttons);
            const float newCoefficient = static_cast<float>(getRange() / range);
            // Keeps entryValue + diff * coefficient unchanged. For range 1, entry 0.3 and diff 50,
            // going from 0.005 to 0.0005 moves the entry to 0.525, and both sums are 0.55.
            entryValue += diff * (coefficient - newCoefficient);
            coefficient = newCoefficient;
            dragButtons = buttons;
        }
        newValue = std::clamp(entryValue + diff * coefficient, getMin(), getMax());
    } else {
        CPoint local(where.x - getViewSize().left, where.y - getViewSize().top);
        newValue = valueFromPoint(local);
        const float middle = getRange() / 2;
        // A jump over half the range means the pointer crossed the gap. From 0.9 to 0.1 the value
        // pins at the maximum, and startValue stays 0.9, so it remains pinned until the pointer's
        // value is within half the range of 0.9 again.
        if (startValue - newValue > middle)
            newValue = getMax();
        else if (newValue - startValue > middle)
            newValue = getMin();
        else
            startValue = newValue;
    }
    setValue(newValue);
    if (getValue() != before)
        valueChanged();
    if (isDirty())
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CAnimKnobEx::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    endEdit();
    return kMouseEventHandled;
}

} // namespace VSTGUI
