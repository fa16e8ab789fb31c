// X11TooltipWindow: a tooltip on screen, a small override-redirect window on a frame's X
// connection that shows lines of text in a box, in the colours and at the zoom of its frame's
// tooltip style (text, padding and line height scaled; its distance from the pointer not). It selects no input, holds no grab and never
// covers the pointer (it sits below the pointer, or above it at the screen's bottom), so the frame
// under it keeps its pointer events. No window-manager protocol is used. Made and destroyed by the
// X11PlatformFrame that shows it; destroying it destroys the window. UI thread only.
#pragma once

#include "../../base/Geometry.h"
#include "../../views/TooltipStyle.h"
#include "X11Connection.h"

#include <memory>
#include <string>
#include <vector>

using cairo_surface_t = struct _cairo_surface;

namespace VSTGUI {

class X11TooltipWindow final : private X11EventTarget {
public:
    // A tooltip for text near rootPointer (screen pixels) on screen; null when the window cannot
    // be made.
    static std::unique_ptr<X11TooltipWindow> show(std::shared_ptr<X11Connection> connection,
                                                  const xcb_screen_t* screen, const CPoint& rootPointer,
                                                  const std::string& text, const TooltipStyle& style = {});
    ~X11TooltipWindow();
    X11TooltipWindow(const X11TooltipWindow&) = delete;
    X11TooltipWindow& operator=(const X11TooltipWindow&) = delete;

    xcb_window_t getWindow() const { return window; }
    // Where it is on the screen, in pixels.
    const CRect& getScreenRect() const { return screenRect; }

    // The size of the box for text (padding included) at a zoom, in pixels.
    static CPoint boxSize(const std::vector<std::string>& lines, double zoom = 1.0);
    // Where a box of size goes for a pointer on a screen of screenSize: below the pointer and
    // right of it, moved left where the screen ends, and above the pointer where there is no room
    // below.
    static CRect placement(const CPoint& rootPointer, const CPoint& size, const CPoint& screenSize);

private:
    X11TooltipWindow(std::shared_ptr<X11Connection> connection, std::vector<std::string> lines,
                     const TooltipStyle& style);
    bool create(const xcb_screen_t* screen, const CRect& rect);
    void handleEvent(const xcb_generic_event_t& event) override;
    void drawPending() override {}
    void draw();

    std::shared_ptr<X11Connection> connection;
    std::vector<std::string> lines;
    TooltipStyle style;
    xcb_window_t window{0};
    cairo_surface_t* surface{nullptr};
    CRect screenRect;
};

} // namespace VSTGUI
