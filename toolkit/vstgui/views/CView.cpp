// CView; see CView.h.
#include "CView.h"

#include "../drawing/CDrawContext.h"
#include "../uidescription/IController.h"
#include "CFrame.h"
#include "CViewContainer.h"

#include <algorithm>

namespace VSTGUI {

// Holds the state and tree links of a single view. Changes that affect its look end in
// invalidRect, which hands the area to the parent container, so a request climbs the tree until a
// hidden view or the top stops it. attached takes the frame from the parent and removed gives it
// up, each telling the frame. The input handlers here decline, so a subclass overrides just those
// it uses.
CView::CView(const CRect& size) : viewSize(size) {}

CView::~CView() { setSubController(nullptr); }

// The new pointer is stored before the old controller goes, so code run by its destructor already
// sees the new one. Passing null just disposes of the old.
void CView::setSubController(IController* controller)
{
    if (subController == controller)
        return;
    if (IController* old = std::exchange(subController, controller)) {
        // A controller that is also a shared object is released, any other deleted.
        if (auto* shared = dynamic_cast<CBaseObject*>(old))
            shared->forget();
        else
            delete old;
    }
}

void CView::setViewSize(const CRect& rect, bool invalidate)
{
    if (rect == viewSize)
        return;
    // Invalidating before and after the change redraws both the place the view leaves and the one
    // it takes.
    if (invalidate)
        invalid();
    viewSize = rect;
    if (invalidate)
        invalid();
}

void CView::draw(CDrawContext* context)
{
    if (background)
        context->drawBitmap(background, viewSize);
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect& /*updateRect*/) { draw(context); }

void CView::setDirty(bool state)
{
    dirty = state;
    if (state)
        invalid();
}

void CView::invalidRect(const CRect& rect)
{
    if (visible && parentView)
        parentView->invalidChildRect(rect);
}

void CView::setBackground(CBitmap* bitmap)
{
    background = bitmap;
    setDirty();
}

void CView::setVisible(bool state)
{
    if (visible == state)
        return;
    // invalidRect ignores a hidden view, so the request must go out while the flag is true: before
    // it falls here, after it rises below.
    if (!state)
        invalid();
    visible = state;
    if (state)
        invalid();
}

void CView::setTransparency(bool state)
{
    if (transparent != state) {
        transparent = state;
        setDirty();
    }
}

void CView::setAlphaValue(float alpha)
{
    // Clamped before the comparison, so 1.5 on a view already at 1 causes no redraw.
    alpha = std::clamp(alpha, 0.f, 1.f);
    if (alpha != alphaValue) {
        alphaValue = alpha;
        setDirty();
    }
}

CView* CView::getParentView() const { return parentView; }

VSTGUIEditorInterface* CView::getEditor() const { return parentFrame ? parentFrame->getEditor() : nullptr; }

bool CView::attached(CViewContainer* parent)
{
    if (!parent || isAttached())
        return false;
    parentView = parent;
    parentFrame = parent->getFrame();
    if (parentFrame)
        parentFrame->onViewAdded(this);
    return true;
}

bool CView::removed(CViewContainer* /*parent*/)
{
    if (!isAttached())
        return false;
    CFrame* frame = parentFrame;
    // parentFrame is cleared only after this call, so the view's frame can still be reached during
    // it. The frame does not report its own removal.
    if (frame != this)
        frame->onViewRemoved(this);
    parentFrame = nullptr;
    return true;
}

CPoint& CView::frameToLocal(CPoint& point) const
{
    if (parentView)
        parentView->frameToLocal(point);
    return point;
}

CPoint& CView::localToFrame(CPoint& point) const
{
    if (parentView)
        parentView->localToFrame(point);
    return point;
}

// Converts the top-left corner alone and keeps the size, which fits the plain shifts that
// containers apply.
CRect CView::translateToGlobal() const
{
    CPoint topLeft = viewSize.getTopLeft();
    localToFrame(topLeft);
    return CRect(topLeft, viewSize.getSize());
}

bool CView::hitTest(const CPoint& where, const CButtonState& /*buttons*/) { return viewSize.pointInside(where); }

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseCancel() { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }

bool CView::onWheel(const CPoint&, const CMouseWheelAxis&, const float&, const CButtonState&) { return false; }

int32_t CView::onKeyDown(VstKeyCode&) { return kKeyNotHandled; }
int32_t CView::onKeyUp(VstKeyCode&) { return kKeyNotHandled; }

} // namespace VSTGUI
