// X11PlatformFrame: a frame shown in an X11 window. An embedded frame is a child window of the
// host's window, on an X connection of its own served by the current run loop; a pop-up frame
// is an override-redirect window on its owner's connection that holds the pointer and keyboard
// while open. The frame draws into a FrameImage (on idle, the dirty areas only) and copies the
// areas drawn, and those the server exposes, onto the window through a cairo xcb surface.
// X events become the frame's mouse, wheel, key and focus calls in window pixels (the frame maps
// them through its transform). No window-manager protocol is used, so a bare X server will do.
// Owned by its CFrame; destroying it destroys the window and everything made for it (the
// connection goes with the last window on it). UI thread only.
#pragma once

#include "../FrameImage.h"
#include "../IPlatformFrame.h"
#include "X11Connection.h"
#include "X11TooltipWindow.h"

#include <memory>
#include <vector>

using cairo_surface_t = struct _cairo_surface;

namespace VSTGUI {

class CFrame;

class X11PlatformFrame : public IPlatformFrame, private X11EventTarget {
public:
    // A child window of parent (an X window id); null when there is no display, parent is no
    // window or the run loop refuses the connection.
    static X11PlatformFrame* createChild(IPlatformFrameCallback* frame, const CRect& size, uint32_t parent,
                                         IRunLoop* runLoop);
    ~X11PlatformFrame() override;
    X11PlatformFrame(const X11PlatformFrame&) = delete;
    X11PlatformFrame& operator=(const X11PlatformFrame&) = delete;

    // The X11 platform frame of an open frame, or null.
    static X11PlatformFrame* of(const CFrame* frame);

    // IPlatformFrame
    PlatformType getPlatformType() const override { return kX11EmbedWindowID; }
    bool getSize(CRect& size) const override;
    bool setSize(const CRect& size) override;
    bool invalidRect(const CRect& pixelRect) override;
    void idle() override;
    bool getCurrentMousePosition(CPoint& where) const override;
    bool getCurrentMouseButtons(CButtonState& buttons) const override;
    IPlatformFrame* createPopupFrame(IPlatformFrameCallback* callback, const CRect& anchor,
                                     const CRect& size) override;
    void setKeyboardFocus(bool state) override;
    IRunLoop* getRunLoop() const override { return connection->getRunLoop(); }
    // In an override-redirect window of the frame's connection (X11TooltipWindow).
    bool showTooltip(const CPoint& pointer, const std::string& text, const TooltipStyle& style) override;
    void hideTooltip() override { tooltip.reset(); }
    // The tooltip on screen, or null.
    const X11TooltipWindow* getTooltip() const { return tooltip.get(); }

    uint32_t getWindow() const { return window; }
    bool isPopup() const { return popup; }
    // Waits until the X server has answered everything sent so far, then handles the events that
    // came before the answer and draws what is pending (for tests and tools that must know).
    bool synchronize() { return connection->synchronize(); }

private:
    X11PlatformFrame(IPlatformFrameCallback* frame, const CRect& size, std::shared_ptr<X11Connection> connection,
                     bool popup);
    bool createWindow(const xcb_screen_t* screen, xcb_window_t parent, int16_t x, int16_t y);
    bool grabInput();

    void handleEvent(const xcb_generic_event_t& event) override;
    void drawPending() override;
    void dismiss() override;

    void handleExpose(const xcb_expose_event_t& event);
    void handleButton(const xcb_button_press_event_t& event, bool press);
    void handleKey(const xcb_key_press_event_t& event, bool press);
    void handleFocus(const xcb_focus_in_event_t& event, bool in);
    void present(const std::vector<CRect>& areas);
    void restoreKeyboardFocus();

    IPlatformFrameCallback* frame;
    std::shared_ptr<X11Connection> connection;
    FrameImage image;
    xcb_window_t window{0};
    xcb_window_t parentWindow{0};
    cairo_surface_t* windowSurface{nullptr};
    std::vector<CRect> exposed;
    std::unique_ptr<X11TooltipWindow> tooltip;
    CPoint mousePosition;
    CButtonState mouseButtons;
    // The last press, to tell double clicks.
    uint32_t lastPressTime{0};
    uint8_t lastPressButton{0};
    CPoint lastPressPosition;
    // The keyboard focus before this window took it, given back when the frame lets go.
    xcb_window_t previousFocus{XCB_NONE};
    bool focusTaken{false};
    bool popup;
    bool grabbed{false};
    bool windowGone{false};
};

} // namespace VSTGUI
