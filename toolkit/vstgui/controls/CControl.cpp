// CControl; see CControl.h.
#include "CControl.h"

#include <algorithm>

namespace VSTGUI {

// Shared by all controls and writable, so assigning one of these changes the gestures of every
// control that reads it.
int32_t CControl::kZoomModifier = kShift;
int32_t CControl::kDefaultValueModifier = kControl;

CControl::CControl(const CRect& size, IControlListener* controlListener, int32_t controlTag, CBitmap* background)
    : CView(size), listener(controlListener), tag(controlTag)
{
    if (background)
        setBackground(background);
}

void CControl::setValue(float newValue)
{
    // An equal value leaves the control clean. No range check happens here: callers clamp first or
    // call bounceValue afterwards.
    if (newValue == value)
        return;
    value = newValue;
    setDirty();
}

void CControl::setValueNormalized(float normalized)
{
    normalized = std::clamp(normalized, 0.f, 1.f);
    setValue(vmin + normalized * getRange());
}

float CControl::getValueNormalized() const
{
    const float range = getRange();
    // Covers an empty or reversed range, and written this way also a NaN one, so the division
    // below has a positive divisor.
    if (!(range > 0))
        return 0.f;
    return std::clamp((value - vmin) / range, 0.f, 1.f);
}

// Neither limit setter touches the value, which may lie outside the new range until bounceValue is
// called.
void CControl::setMin(float minimum) { vmin = minimum; }

void CControl::setMax(float maximum) { vmax = maximum; }

void CControl::bounceValue()
{
    if (value > vmax)
        setValue(vmax);
    else if (value < vmin)
        setValue(vmin);
}

void CControl::setTag(int32_t newTag)
{
    // The listener is called on both sides of the assignment, so getTag gives the old tag in the
    // first call and the new one in the second.
    if (listener)
        listener->controlTagWillChange(this);
    tag = newTag;
    if (listener)
        listener->controlTagDidChange(this);
}

void CControl::valueChanged()
{
    if (listener)
        listener->valueChanged(this);
}

void CControl::beginEdit()
{
    // The count rises even without a listener, so isEditing and the pairing with endEdit still
    // work.
    if (editing++ == 0 && listener)
        listener->controlBeginEdit(this);
}

void CControl::endEdit()
{
    // An unmatched call is ignored; a negative count would make the next beginEdit miss the
    // outermost level.
    if (editing == 0)
        return;
    if (--editing == 0 && listener)
        listener->controlEndEdit(this);
}

bool CControl::checkDefaultValue(const CButtonState& buttons)
{
    // The match is exact: with the initial setting, Control resets but Control with Shift does
    // not.
    if (!buttons.isLeftButton() || buttons.getModifierState() != kDefaultValueModifier)
        return false;
    const float defaultValue = getDefaultValue();
    if (defaultValue != getValue()) {
        beginEdit();
        setValue(defaultValue);
        valueChanged();
        endEdit();
    }
    return true;
}

void CControl::setBackOffset(const CPoint& offset)
{
    if (offset != backOffset) {
        backOffset = offset;
        setDirty();
    }
}

bool CControl::removed(CViewContainer* parent)
{
    // A control taken out of the tree mid-gesture ends its edit, so no listener waits for it.
    while (isEditing())
        endEdit();
    return CView::removed(parent);
}

void CControl::setValueAndNotify(float newValue)
{
    if (newValue == getValue())
        return;
    setValue(newValue);
    valueChanged();
    if (isDirty())
        invalid();
}

void CControl::changeValueBy(float delta)
{
    const float before = getValue();
    beginEdit();
    // At an end of the range the step still opens and closes an edit, but valueChanged is not
    // sent.
    setValue(std::clamp(before + delta, vmin, vmax));
    if (getValue() != before)
        valueChanged();
    endEdit();
}

bool CControl::stepByWheel(float distance, const CButtonState& buttons)
{
    const float step = (buttons & kZoomModifier) ? getWheelInc() * 0.1f : getWheelInc();
    // With wheelInc 0.1 and a range of 0..10, a distance of 1 adds 1, or 0.1 with the zoom
    // modifier; a negative distance lowers the value.
    changeValueBy(distance * step * getRange());
    return true;
}

int32_t CControl::stepByArrowKey(const VstKeyCode& keyCode)
{
    float direction = 0;
    if (keyCode.virt == VKEY_UP || keyCode.virt == VKEY_RIGHT)
        direction = 1;
    else if (keyCode.virt == VKEY_DOWN || keyCode.virt == VKEY_LEFT)
        direction = -1;
    else
        return kKeyNotHandled;
    // Keys carry their own modifier bits, so this tests Shift directly and does not follow a
    // changed kZoomModifier.
    const float step = (keyCode.modifier & MODIFIER_SHIFT) ? getWheelInc() * 0.1f : getWheelInc();
    changeValueBy(direction * step * getRange());
    return kKeyHandled;
}

} // namespace VSTGUI
