// CKickButtonEx; see CKickButtonEx.h.
#include "CKickButtonEx.h"

namespace VSTGUI {

// Brackets a click in one edit: the press opens it, the release resets the value and closes it.
// The send mode only gates the notifications made here, while the value changes either way.
CKickButtonEx::CKickButtonEx(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                             const CPoint& offset)
    : CKickButton(size, listener, tag, background, offset)
{
}

CMouseEventResult CKickButtonEx::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    setValue(1.f);
    beginEdit();
    if (sendsOnPress(sendMode)) {
        valueChanged();
        if (isDirty())
            invalid();
    }
    CKickButton::onMouseMoved(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CKickButtonEx::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    // Reset before notifying, so the listener reads the minimum, and notified before endEdit so
    // the change falls inside the edit.
    setValue(getMin());
    if (sendsOnRelease(sendMode))
        valueChanged();
    if (isDirty())
        invalid();
    endEdit();
    return kMouseEventHandled;
}

} // namespace VSTGUI
