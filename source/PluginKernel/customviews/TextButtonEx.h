// TextButtonEx: the framework's drawn button with a caption, in kick style (momentary, with a
// send mode: ButtonSendMode) or on/off style (toggles when the press is released inside, showing
// the new state while the pointer stays inside). It is drawn highlighted while its value is above
// 0.5, and framed and filled only when both its gradients are set. Holds what the library button
// holds. Owned by its parent view; UI thread.
#pragma once

#include "ButtonSendMode.h"

#include "vstgui/controls/CTextButton.h"

namespace VSTGUI {

class TextButtonEx : public CTextButton {
public:
    TextButtonEx(const CRect& size, IControlListener* listener, int32_t tag, const std::string& title,
                 Style style = kKickStyle);

    void setSendMode(int32_t mode) { sendMode = mode; }
    int32_t getSendMode() const { return sendMode; }
    // The value at the start of the gesture.
    float getEntryState() const { return entryState; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

private:
    int32_t sendMode{kSendOnPressAndRelease};
    float entryState{0};
};

} // namespace VSTGUI
