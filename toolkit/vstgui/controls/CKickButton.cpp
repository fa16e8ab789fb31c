// CKickButton; see CKickButton.h.
#include "CKickButton.h"

#include "../drawing/CDrawContext.h"

namespace VSTGUI {

bool isButtonKey(const VstKeyCode& keyCode)
{
    // Any modifier disqualifies the key. A space is accepted in either form, as a virtual key or
    // as a plain character.
    if (keyCode.modifier != 0)
        return false;
    return keyCode.virt == VKEY_RETURN || keyCode.virt == VKEY_ENTER || keyCode.virt == VKEY_SPACE ||
           (keyCode.virt == 0 && keyCode.character == ' ');
}

CKickButton::CKickButton(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                         const CPoint& offset)
    : CKickButton(size, listener, tag, size.getHeight(), background, offset)
{
}

CKickButton::CKickButton(const CRect& size, IControlListener* listener, int32_t tag, CCoord frameHeight,
                         CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), heightOfOneImage(frameHeight)
{
    setBackOffset(offset);
    setWantsFocus(true);
    // Replaces the 0.5 that CControl starts with, which would lie between the two states of a
    // button.
    setDefaultValue(0);
}

void CKickButton::setHeightOfOneImage(CCoord height)
{
    heightOfOneImage = height;
    setDirty();
}

void CKickButton::draw(CDrawContext* context)
{
    if (CBitmap* bitmap = getBackground()) {
        const CCoord frameHeight = heightOfOneImage > 0 ? heightOfOneImage : getHeight();
        CPoint offset(getBackOffset());
        // The second frame shows only at exactly the maximum; any other value draws the first.
        if (getValue() == getMax())
            offset.y += frameHeight;
        context->drawBitmap(bitmap, viewSize, offset);
    }
    setDirty(false);
}

CMouseEventResult CKickButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Tests only the left bit, so the press counts even while other buttons are held.
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    beginEdit();
    // Reuses the move logic to set the pressed value. beginEdit has to come first, because
    // onMouseMoved refuses to act outside an edit.
    onMouseMoved(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing() || !(buttons & kLButton))
        return kMouseEventNotHandled;
    // Dragging out of the view releases the button visually and in value, and dragging back
    // presses it again. The listener hears only the crossings, not each move.
    setValueAndNotify(viewSize.pointInside(where) ? getMax() : getMin());
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    if (isEditing()) {
        // Returns to the minimum before the edit closes, so a plain click reaches the listener as
        // begin, maximum, minimum, end.
        setValueAndNotify(getMin());
        endEdit();
    }
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseCancel()
{
    // A cancelled press ends like a release: the value cannot stay at the maximum and the edit is
    // closed.
    if (isEditing()) {
        setValueAndNotify(getMin());
        endEdit();
    }
    return kMouseEventHandled;
}

int32_t CKickButton::onKeyDown(VstKeyCode& keyCode)
{
    if (!isButtonKey(keyCode))
        return kKeyNotHandled;
    // Repeated key-downs while the key is held are used up without another beginEdit; nested edits
    // would outlast the single endEdit in onKeyUp.
    if (!isEditing()) {
        beginEdit();
        setValueAndNotify(getMax());
    }
    return kKeyHandled;
}

int32_t CKickButton::onKeyUp(VstKeyCode& keyCode)
{
    // A release with no open edit is left unused, so a key pressed elsewhere does not end anything
    // here.
    if (!isButtonKey(keyCode) || !isEditing())
        return kKeyNotHandled;
    setValueAndNotify(getMin());
    endEdit();
    return kKeyHandled;
}

} // namespace VSTGUI
