// TooltipSupport: when the frame shows the tooltips of its views. The pointer coming to rest over
// a view with tooltip text (its own, or the nearest enclosing view's) starts the frame's tooltip
// delay; when it has passed with the pointer still over that view, the platform frame shows the
// text beside the pointer. The tooltip goes on the next press, when the pointer moves to a view
// with another tooltip (whose delay then starts), leaves the frame, or the view leaves the tree;
// after a press the view's tooltip stays away until the pointer has moved to another one.
// Owned by its CFrame, which feeds it the pointer; the timer runs on the frame's run loop (or the
// current one for a windowless frame). Views are not owned. UI thread only.
#pragma once

#include "../base/CBaseObject.h"
#include "../base/Geometry.h"

#include <cstdint>
#include <string>

namespace VSTGUI {

class CFrame;
class CView;
class CVSTGUITimer;
class IPlatformFrame;

class TooltipSupport {
public:
    explicit TooltipSupport(CFrame* frame);
    ~TooltipSupport();
    TooltipSupport(const TooltipSupport&) = delete;
    TooltipSupport& operator=(const TooltipSupport&) = delete;

    // In milliseconds; 0 counts as 1.
    void setDelay(uint32_t delayMs);
    uint32_t getDelay() const { return delay; }

    // The pointer moved with no button held to pixel (window pixels) over view (may be null).
    void onMouseMoved(CView* view, const CPoint& pixel);
    void onMouseDown();
    // The pointer left the frame.
    void onMouseExited();
    void onViewRemoved(CView* view);
    // Hides the tooltip and forgets the view (tooltips switched off, the frame closing).
    void reset();

    // The view whose tooltip is shown or waited for, or null.
    CView* getView() const { return view; }
    bool isShowing() const { return showing; }

    // The view whose tooltip text applies at view: itself or the nearest enclosing view below the
    // frame with text; null when none has any.
    static CView* tooltipViewOf(CView* view);

private:
    void onDelayElapsed();
    void hide();
    IPlatformFrame* platform() const;

    CFrame* frame;
    SharedPointer<CVSTGUITimer> timer;
    uint32_t delay{1000};
    CView* view{nullptr};
    CPoint pointer;
    bool showing{false};
    // A press put this view's tooltip away until the pointer moves on.
    bool suppressed{false};
};

} // namespace VSTGUI
