// The seam between CFrame and the window system. The frame owns one IPlatformFrame while open and
// is its IPlatformFrameCallback: the platform asks the frame to draw a pixel area and hands it
// mouse and key events in window pixels; the frame asks the platform to redraw areas.
// Implementations: OffscreenPlatformFrame (an image, events injected by calls) and
// X11PlatformFrame (a child window of the host's X11 window, or a pop-up window). UI thread only.
#pragma once

#include "../base/Events.h"
#include "../base/Geometry.h"
#include "../views/TooltipStyle.h"

#include <cstdint>
#include <string>

namespace VSTGUI {

class CDrawContext;
class IRunLoop;

enum PlatformType : int32_t {
    kHWND = 0,
    kWindowRef = 1,
    kNSView = 2,
    kUIView = 3,
    kHWNDTopLevel = 4,
    kX11EmbedWindowID = 5,
    kDefaultNative = -1,
};

class IPlatformFrameCallback {
public:
    virtual ~IPlatformFrameCallback() = default;
    // Draws the frame's content inside pixelRect; context's user space is window pixels.
    virtual void platformDrawRect(CDrawContext* context, const CRect& pixelRect) = 0;
    virtual CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseMoved(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseUp(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseExited(CPoint& where, const CButtonState& buttons) = 0;
    virtual bool platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                                      const CButtonState& buttons) = 0;
    virtual int32_t platformOnKeyDown(VstKeyCode& keyCode) = 0;
    virtual int32_t platformOnKeyUp(VstKeyCode& keyCode) = 0;
    // The window lost (false) or gained (true) the keyboard focus.
    virtual void platformOnActivate(bool state) = 0;
};

// Platform-specific options given to CFrame::open.
class IPlatformFrameConfig {
public:
    virtual ~IPlatformFrameConfig() = default;
};

class IPlatformFrame {
public:
    virtual ~IPlatformFrame() = default;
    virtual PlatformType getPlatformType() const = 0;
    // Size of the drawing area in window pixels.
    virtual bool getSize(CRect& size) const = 0;
    virtual bool setSize(const CRect& size) = 0;
    // Schedules a redraw of pixelRect at the next idle.
    virtual bool invalidRect(const CRect& pixelRect) = 0;
    // Redraws what has been invalidated.
    virtual void idle() = 0;
    virtual bool getCurrentMousePosition(CPoint& where) const = 0;
    virtual bool getCurrentMouseButtons(CButtonState& buttons) const = 0;

    // A window of its own, above everything, for a pop-up (an option menu's list) of size's
    // extent in pixels: below anchor (pixels of this frame's window) or above it where the screen
    // ends. It takes the pointer and the keyboard while open. Null where pop-ups are shown inside
    // the frame instead (the windowless frame). The caller owns the answer.
    virtual IPlatformFrame* createPopupFrame(IPlatformFrameCallback* /*callback*/, const CRect& /*anchor*/,
                                             const CRect& /*size*/)
    {
        return nullptr;
    }
    // The frame's focus view came (true) or went (false): the window takes the keyboard from the
    // host or gives it back.
    virtual void setKeyboardFocus(bool /*state*/) {}
    // The run loop that serves this frame, or null for a frame that needs none.
    virtual IRunLoop* getRunLoop() const { return nullptr; }
    // Shows text (lines split at line feeds) in a small window of its own beside pointer (pixels
    // of this frame's window), in place of one shown before, drawn in style; it takes no input.
    // False where the platform shows no tooltips.
    virtual bool showTooltip(const CPoint& /*pointer*/, const std::string& /*text*/, const TooltipStyle& /*style*/)
    {
        return false;
    }
    virtual void hideTooltip() {}
};

// Makes the platform frame for a CFrame::open call: without a parent window an offscreen frame;
// a null answer means the window type is not supported here.
IPlatformFrame* createPlatformFrame(IPlatformFrameCallback* frame, const CRect& size, void* parent,
                                    PlatformType type, IPlatformFrameConfig* config);

} // namespace VSTGUI
