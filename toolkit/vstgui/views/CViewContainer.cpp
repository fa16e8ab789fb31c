// CViewContainer; see CViewContainer.h.
#include "CViewContainer.h"

#include "../drawing/CDrawContext.h"
#include "CFrame.h"

#include <algorithm>
#include <functional>

namespace VSTGUI {

namespace {
// Keeps an ordered list of child views and carries drawing, redraw requests, attachment and mouse
// input between them and the parent. Drawing walks the list forwards and hit testing backwards, so
// the view painted last is asked first. Positions passed down lose the container's top-left, and
// those passed up gain it. A press answered with kMouseEventHandled is remembered in
// mouseDownView, which gets the following moves and the release. Handlers and observers may change
// the children, so the loops that call them walk a copy.
bool takesMouse(const CView* view) { return view->isVisible() && view->getMouseEnabled() && view->getAlphaValue() > 0; }
} // namespace

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

CViewContainer::~CViewContainer() { removeAll(true); }

bool CViewContainer::addView(CView* view) { return addView(view, nullptr); }

bool CViewContainer::addView(CView* view, CView* before)
{
    if (!view || view == this || view->getParentContainer())
        return false;
    // A null before, or one that is not a child, is not found, so the view goes to the end and is
    // drawn on top.
    auto position = std::find(children.begin(), children.end(), before);
    children.insert(position, view);
    // invalid below climbs through this link, so it must be set first. Without a frame the view is
    // only linked here; attached passes the frame on later.
    view->setParentView(this);
    if (isAttached())
        view->attached(this);
    view->invalid();
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end())
        return false;
    // Must come while the parent link still stands; afterwards the request would reach nobody and
    // the area would not be redrawn.
    view->invalid();
    if (view->isAttached())
        view->removed(this);
    // The observers may have changed the children; look again.
    it = std::find(children.begin(), children.end(), view);
    if (it != children.end())
        children.erase(it);
    if (mouseDownView == view)
        mouseDownView = nullptr;
    view->setParentView(nullptr);
    // May destroy the view, so it comes after children and mouseDownView have let go of it.
    if (withForget)
        view->forget();
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    const std::vector<CView*> current = children;
    for (CView* view : current)
        removeView(view, withForget);
    return !current.empty();
}

bool CViewContainer::isChild(const CView* view) const
{
    return std::find(children.begin(), children.end(), view) != children.end();
}

// A deep search that finds nothing inside a child container answers that container. Mouse enabling
// and alpha play no part here, unlike in offerToChildren.
CView* CViewContainer::getViewAt(const CPoint& where, bool deep) const
{
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* child = *it;
        if (!child->isVisible() || !child->getViewSize().pointInside(where))
            continue;
        if (deep) {
            if (auto* container = dynamic_cast<CViewContainer*>(child)) {
                if (CView* inner = container->getViewAt(container->toInner(where), true))
                    return inner;
            }
        }
        return child;
    }
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    if (backgroundColor != color) {
        backgroundColor = color;
        setDirty();
    }
}

void CViewContainer::draw(CDrawContext* context) { drawRect(context, viewSize); }

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    const CRect oldClip = context->getClipRect();
    CRect area(updateRect);
    area.bound(viewSize);
    area.bound(oldClip);
    if (!area.isEmpty()) {
        context->setClipRect(area);
        drawBackgroundRect(context, area);
        // With viewSize (10, 20, 110, 120), an update of (0, 0, 50, 50) and a wide enough clip,
        // area is (10, 20, 50, 50) here and (0, 0, 40, 30) after the offset. The shift ends with
        // this block, so the old clip is put back in the coordinates it was read in.
        CDrawContext::Transform originShift(*context, CGraphicsTransform().translate(viewSize.left, viewSize.top));
        area.offset(-viewSize.left, -viewSize.top);
        drawChildren(context, area);
    }
    context->setClipRect(oldClip);
    dirty = false;
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& rect)
{
    if (getTransparency())
        return;
    if (backgroundColor.alpha > 0) {
        context->setFillColor(backgroundColor);
        context->drawRect(rect, kDrawFilled);
    }
    if (getBackground())
        context->drawBitmap(getBackground(), viewSize);
}

void CViewContainer::drawChildren(CDrawContext* context, const CRect& updateRect)
{
    for (CView* child : children) {
        if (!child->isVisible() || child->getAlphaValue() <= 0)
            continue;
        CRect childArea(child->getViewSize());
        childArea.bound(updateRect);
        if (childArea.isEmpty())
            continue;
        // Saved and restored around each child so that its clip and alpha do not reach the next.
        // Alpha multiplies down the tree: a child at 0.5 in a container drawn at 0.5 comes out at
        // 0.25.
        context->saveGlobalState();
        context->setClipRect(childArea);
        context->setGlobalAlpha(context->getGlobalAlpha() * child->getAlphaValue());
        child->drawRect(context, childArea);
        context->restoreGlobalState();
    }
}

void CViewContainer::invalidChildRect(const CRect& rect)
{
    if (!isVisible())
        return;
    // A container at (100, 50, 200, 150) turns a child's (80, 10, 120, 30) into (180, 60, 220,
    // 80), then cuts it to (180, 60, 200, 80), as children are not drawn outside it.
    CRect area(rect);
    area.offset(viewSize.left, viewSize.top);
    area.bound(viewSize);
    if (!area.isEmpty())
        CView::invalidRect(area);
}

bool CViewContainer::attached(CViewContainer* parent)
{
    // Comes first because each child takes its frame from the parent it is given.
    if (!CView::attached(parent))
        return false;
    const std::vector<CView*> current = children;
    for (CView* child : current)
        child->attached(this);
    return true;
}

bool CViewContainer::removed(CViewContainer* parent)
{
    if (!isAttached())
        return false;
    mouseDownView = nullptr;
    const std::vector<CView*> current = children;
    // Children leave while this container still has its frame. They stay in the list, so the whole
    // subtree can be attached again.
    for (CView* child : current)
        child->removed(this);
    return CView::removed(parent);
}

CPoint CViewContainer::toInner(const CPoint& where) const { return {where.x - viewSize.left, where.y - viewSize.top}; }

CPoint& CViewContainer::frameToLocal(CPoint& point) const
{
    CView::frameToLocal(point);
    return point.offset(-viewSize.left, -viewSize.top);
}

CPoint& CViewContainer::localToFrame(CPoint& point) const
{
    point.offset(viewSize.left, viewSize.top);
    return CView::localToFrame(point);
}

CView* CViewContainer::offerToChildren(const CPoint& inner, const CButtonState& buttons,
                                       const std::function<bool(CView*)>& offer)
{
    const std::vector<CView*> current = children;
    for (auto it = current.rbegin(); it != current.rend(); ++it) {
        if (!isChild(*it))
            continue; // removed by an earlier handler
        // Keeps the child alive through its handler, even if that removes it. The reference ends
        // on return, so a caller must check isChild before storing the answer.
        SharedPointer<CView> child(*it);
        if (takesMouse(child) && child->hitTest(inner, buttons) && offer(child))
            return child;
    }
    return nullptr;
}

namespace {
bool used(CMouseEventResult result) { return result != kMouseEventNotHandled && result != kMouseEventNotImplemented; }
} // namespace

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    const CPoint inner = toInner(where);
    CMouseEventResult result = kMouseEventNotHandled;
    CView* taker = offerToChildren(inner, buttons, [&](CView* child) {
        CPoint point(inner);
        result = child->onMouseDown(point, buttons);
        return used(result);
    });
    // Another used answer consumes the press but brings the child no later moves or release.
    // isChild covers a handler that removed its own view.
    if (taker && result == kMouseEventHandled && isChild(taker))
        mouseDownView = taker;
    return taker ? result : kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    // Cleared before the call, so a press begun inside the handler is not wiped afterwards. The
    // release is delivered without a hit test, wherever the pointer is.
    SharedPointer<CView> target(std::exchange(mouseDownView, nullptr));
    CPoint point(toInner(where));
    return target->onMouseUp(point, buttons);
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    const CPoint inner = toInner(where);
    if (mouseDownView) {
        SharedPointer<CView> target(mouseDownView);
        CPoint point(inner);
        const CMouseEventResult result = target->onMouseMoved(point, buttons);
        // The handler may have changed the capture itself, so it is dropped only if it still names
        // this view.
        if (result == kMouseMoveEventHandledButDontNeedMoreEvents && mouseDownView == target)
            mouseDownView = nullptr;
        return result;
    }
    // Without a press, the view under the pointer sees the move (for hover feedback).
    CMouseEventResult result = kMouseEventNotHandled;
    CView* taker = offerToChildren(inner, buttons, [&](CView* child) {
        CPoint point(inner);
        result = child->onMouseMoved(point, buttons);
        return used(result);
    });
    return taker ? result : kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseCancel()
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    SharedPointer<CView> target(std::exchange(mouseDownView, nullptr));
    return target->onMouseCancel();
}

bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                             const CButtonState& buttons)
{
    const CPoint inner = toInner(where);
    return offerToChildren(inner, buttons,
                           [&](CView* child) { return child->onWheel(inner, axis, distance, buttons); }) != nullptr;
}

} // namespace VSTGUI
