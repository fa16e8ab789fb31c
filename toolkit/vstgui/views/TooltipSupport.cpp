// When a frame shows its views' tooltips; see TooltipSupport.h.
#include "TooltipSupport.h"

#include "../platform/CVSTGUITimer.h"
#include "../platform/CurrentRunLoop.h"
#include "../platform/IPlatformFrame.h"
#include "CFrame.h"

namespace VSTGUI {

TooltipSupport::TooltipSupport(CFrame* owner) : frame(owner) {}

TooltipSupport::~TooltipSupport()
{
    if (timer)
        timer->stop();
}

void TooltipSupport::setDelay(uint32_t delayMs) { delay = delayMs; }

CView* TooltipSupport::tooltipViewOf(CView* candidate)
{
    // The walk ends below the frame, so text set on the frame itself is not used. For a view
    // without a frame, getFrame() is null and the climb ends at the topmost parent.
    for (CView* v = candidate; v && v != static_cast<CView*>(v->getFrame()); v = v->getParentView())
        if (!v->getTooltipText().empty())
            return v;
    return nullptr;
}

IPlatformFrame* TooltipSupport::platform() const { return frame->getPlatformFrame(); }

void TooltipSupport::onMouseMoved(CView* under, const CPoint& pixel)
{
    CView* target = tooltipViewOf(under);
    // Moving between children that share an enclosing view's tooltip neither restarts the delay
    // nor lifts the suppression after a press. Until the tooltip shows, the newest position is
    // kept for placing it.
    if (target == view) {
        if (!showing)
            pointer = pixel;
        return;
    }
    reset();
    if (!target || !platform())
        return;
    view = target;
    pointer = pixel;
    if (!timer)
        timer = SharedPointer<CVSTGUITimer>::adopt(
            new CVSTGUITimer([this](CVSTGUITimer*) { onDelayElapsed(); }, delay, false));
    // The timer is reused, so the delay is set on each start; a setDelay call takes effect with
    // the next wait.
    timer->setFireTime(delay);
    IRunLoop* loop = platform()->getRunLoop();
    timer->start(loop ? loop : getCurrentRunLoop());
}

void TooltipSupport::onMouseDown()
{
    if (!view)
        return;
    // The view is kept, so later moves over it still match in onMouseMoved and return early.
    hide();
    suppressed = true;
}

void TooltipSupport::onMouseExited() { reset(); }

void TooltipSupport::onViewRemoved(CView* removed)
{
    if (removed == view)
        reset();
}

void TooltipSupport::reset()
{
    hide();
    view = nullptr;
    suppressed = false;
}

void TooltipSupport::hide()
{
    if (timer)
        timer->stop();
    if (showing) {
        showing = false;
        if (IPlatformFrame* p = platform())
            p->hideTooltip();
    }
}

void TooltipSupport::onDelayElapsed()
{
    timer->stop();
    IPlatformFrame* p = platform();
    if (!view || suppressed || showing || !p)
        return;
    // The text as it is now: a view may have changed it while the delay ran.
    const std::string& text = view->getTooltipText();
    if (text.empty())
        return;
    // When the platform answers false, showing stays false and hide() has nothing to take down.
    showing = p->showTooltip(pointer, text, frame->getTooltipStyle());
}

} // namespace VSTGUI
