// The windowless platform frame; see OffscreenPlatformFrame.h.
#include "OffscreenPlatformFrame.h"

#include "../views/CFrame.h"

namespace VSTGUI {

// The image gets the same callback as the injected input, so drawing and events both go to one
// frame.
OffscreenPlatformFrame::OffscreenPlatformFrame(IPlatformFrameCallback* callback, const CRect& size)
    : frame(callback), image(callback, size)
{
}

OffscreenPlatformFrame* OffscreenPlatformFrame::of(const CFrame* frame)
{
    // Null for a null frame and also for a frame whose platform frame is of another kind, because
    // the cast then fails.
    return frame ? dynamic_cast<OffscreenPlatformFrame*>(frame->getPlatformFrame()) : nullptr;
}

bool OffscreenPlatformFrame::getSize(CRect& size) const
{
    size = image.getBounds();
    return true;
}

bool OffscreenPlatformFrame::setSize(const CRect& size)
{
    image.resize(size);
    return true;
}

bool OffscreenPlatformFrame::invalidRect(const CRect& pixelRect) { return image.invalidRect(pixelRect); }

bool OffscreenPlatformFrame::showTooltip(const CPoint& pointer, const std::string& text, const TooltipStyle& style)
{
    // All three are copies and hideTooltip only clears the flag, so the last tooltip can still be
    // read after it was hidden.
    tooltipText = text;
    tooltipPointer = pointer;
    tooltipStyle = style;
    tooltipShown = true;
    return true;
}

bool OffscreenPlatformFrame::getCurrentMousePosition(CPoint& where) const
{
    where = mousePosition;
    return true;
}

bool OffscreenPlatformFrame::getCurrentMouseButtons(CButtonState& buttons) const
{
    buttons = mouseButtons;
    return true;
}

CMouseEventResult OffscreenPlatformFrame::mouseDown(const CPoint& where, const CButtonState& buttons)
{
    // Stored before the call, so a frame that asks for the mouse position or buttons while it
    // handles the press gets the values of this event.
    mousePosition = where;
    mouseButtons = buttons;
    // The frame works on a copy, which keeps mousePosition in window pixels whatever happens to
    // point.
    CPoint point(where);
    return frame->platformOnMouseDown(point, buttons);
}

CMouseEventResult OffscreenPlatformFrame::mouseMoved(const CPoint& where, const CButtonState& buttons)
{
    mousePosition = where;
    mouseButtons = buttons;
    CPoint point(where);
    return frame->platformOnMouseMoved(point, buttons);
}

CMouseEventResult OffscreenPlatformFrame::mouseUp(const CPoint& where, const CButtonState& buttons)
{
    mousePosition = where;
    // After a release no button or modifier counts as held; the released button reaches the frame
    // only as the argument.
    mouseButtons = 0;
    CPoint point(where);
    return frame->platformOnMouseUp(point, buttons);
}

CMouseEventResult OffscreenPlatformFrame::mouseExited()
{
    // An exit brings no position of its own, so the last injected one and the buttons held then
    // are reported.
    CPoint point(mousePosition);
    return frame->platformOnMouseExited(point, mouseButtons);
}

bool OffscreenPlatformFrame::mouseWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                                        const CButtonState& buttons)
{
    // The wheel moves the known pointer position but leaves mouseButtons as the last mouse event
    // set it.
    mousePosition = where;
    return frame->platformOnMouseWheel(where, axis, distance, buttons);
}

int32_t OffscreenPlatformFrame::keyDown(const VstKeyCode& key)
{
    VstKeyCode code(key);
    return frame->platformOnKeyDown(code);
}

int32_t OffscreenPlatformFrame::keyUp(const VstKeyCode& key)
{
    VstKeyCode code(key);
    return frame->platformOnKeyUp(code);
}

int32_t OffscreenPlatformFrame::typeKey(const VstKeyCode& key)
{
    // The caller learns whether the press was used; the result of the release is dropped.
    const int32_t result = keyDown(key);
    keyUp(key);
    return result;
}

void OffscreenPlatformFrame::activate(bool state) { frame->platformOnActivate(state); }

} // namespace VSTGUI
