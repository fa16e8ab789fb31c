// CKickButtonEx: the framework's momentary bitmap button (two frames: released above pressed).
// Its send mode (ButtonSendMode) says whether the listener hears of the press (value 1), the
// release (the minimum) or both; moves keep the library button's handling (the maximum while
// the pointer is inside, the minimum outside). Owned by its parent view; UI thread.
#pragma once

#include "ButtonSendMode.h"

#include "vstgui/controls/CKickButton.h"

namespace VSTGUI {

class CKickButtonEx : public CKickButton {
public:
    CKickButtonEx(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                  const CPoint& offset = CPoint(0, 0));

    void setSendMode(int32_t mode) { sendMode = mode; }
    int32_t getSendMode() const { return sendMode; }

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

private:
    int32_t sendMode{kSendOnPressAndRelease};
};

} // namespace VSTGUI
