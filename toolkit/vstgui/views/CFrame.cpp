// CFrame; see CFrame.h.
#include "CFrame.h"

#include "../drawing/CDrawContext.h"
#include "FrameObservers.h"
#include "TooltipSupport.h"
#include "VSTGUIEditorInterface.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {
// Ignores null and an item already in the list, so registering twice still means one call per
// event and one unregister undoes it. Order of registration is kept.
template <class T>
void addUnique(std::vector<T*>& list, T* item)
{
    if (item && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

// An item that is not in the list, or null, leaves it unchanged.
template <class T>
void removeItem(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Climbs the parent chain from view. The root counts as part of its own subtree; a null view gives
// false.
bool isInSubtree(const CView* view, const CView* root)
{
    for (; view; view = view->getParentView())
        if (view == root)
            return true;
    return false;
}

// Rounds outwards to whole pixels so that a partly covered pixel is included: 10.2 to 20.7 becomes
// 10 to 21.
CRect pixelBounds(const CRect& r)
{
    return {std::floor(r.left), std::floor(r.top), std::ceil(r.right), std::ceil(r.bottom)};
}
} // namespace

// Only width and height are kept: an inSize of (10, 20, 110, 70) gives a frame of (0, 0, 100, 50).
CFrame::CFrame(const CRect& inSize, VSTGUIEditorInterface* editorInterface)
    : CViewContainer(CRect(0, 0, inSize.getWidth(), inSize.getHeight())),
      editor(editorInterface),
      tooltipSupport(std::make_unique<TooltipSupport>(this))
{
    setFrameOfTree(this);
}

CFrame::~CFrame()
{
    // A frame that goes away tells no one: its observers may be half destroyed already.
    tooltipSupport->reset();
    // The lists must be empty before removeAll below, because views leaving the tree call
    // onViewRemoved, which walks viewObservers.
    mouseObservers.clear();
    viewObservers.clear();
    keyboardHooks.clear();
    // Cleared directly, not through setFocusView, so the view gets no looseFocus call during
    // destruction.
    focusView = nullptr;
    modalView = nullptr;
    mouseOverView = nullptr;
    removeAll(true);
    platformFrame.reset();
}

bool CFrame::open(void* parent, const PlatformType& platformType, IPlatformFrameConfig* config)
{
    if (platformFrame)
        return false;
    // A failed creation leaves platformFrame null, so the frame still counts as closed and open
    // may be tried again.
    platformFrame.reset(createPlatformFrame(this, viewSize, parent, platformType, config));
    if (!platformFrame)
        return false;
    invalid();
    return true;
}

bool CFrame::openPopup(CFrame* owner, const CRect& anchor)
{
    // The owner must be open itself, since its platform frame is what creates the pop-up.
    if (platformFrame || !owner || !owner->platformFrame)
        return false;
    platformFrame.reset(owner->platformFrame->createPopupFrame(this, anchor, viewSize));
    if (!platformFrame)
        return false;
    invalid();
    return true;
}

void CFrame::close()
{
    // Views removed here may close this frame again (a pop-up list telling its menu).
    if (closing)
        return;
    closing = true;
    // The modal view and the focus go first, while the tree and the platform frame still exist, so
    // looseFocus runs on a view that is still attached. The platform frame goes last, after the
    // views are removed.
    setModalView(nullptr);
    setFocusView(nullptr);
    tooltipSupport->reset();
    removeAll(true);
    platformFrame.reset();
    // Cleared again so that the frame can be reopened and closed once more.
    closing = false;
}

int32_t CFrame::getKnobMode() const { return editor ? editor->getKnobMode() : kCircularMode; }

// Changes only the mapping, not the window's size, which setSize sets separately. Every child
// moves on screen, so the whole window is invalidated.
void CFrame::setTransform(const CGraphicsTransform& newTransform)
{
    if (transform == newTransform)
        return;
    transform = newTransform;
    invalid();
}

bool CFrame::setSize(CCoord width, CCoord height)
{
    // Written as a negated test so that NaN is refused along with negative sizes: any comparison
    // with NaN is false. Zero is accepted.
    if (!(width >= 0 && height >= 0))
        return false;
    setViewSize(CRect(0, 0, width, height));
    return true;
}

bool CFrame::getSize(CRect& size) const
{
    size = viewSize;
    return true;
}

void CFrame::setViewSize(const CRect& rect, bool invalidate)
{
    // Drops the origin and raises negative extents to zero: (10, 10, 5, 40) has width -5 and
    // height 30 and becomes (0, 0, 0, 30).
    const CRect size(0, 0, std::max(0.0, rect.getWidth()), std::max(0.0, rect.getHeight()));
    if (size == viewSize)
        return;
    // Stored before the platform is told, so a nested call with the same size ends at the
    // comparison above.
    viewSize = size;
    if (platformFrame)
        platformFrame->setSize(size);
    if (invalidate)
        invalid();
}

void CFrame::idle()
{
    if (platformFrame)
        platformFrame->idle();
}

void CFrame::setFocusView(CView* view)
{
    if (view == focusView || view == this)
        return;
    // The member is switched before either view is called, so getFocusView already returns the new
    // view inside looseFocus.
    CView* old = focusView;
    focusView = view;
    if (old)
        old->looseFocus();
    // looseFocus may have moved the focus again.
    if (view && focusView == view)
        view->takeFocus();
    // Tests focusView rather than view, because the calls above may have moved or cleared the
    // focus; the platform gets the final state. They may also have closed the frame, hence the
    // test for platformFrame here.
    if (platformFrame)
        platformFrame->setKeyboardFocus(focusView != nullptr);
}

namespace {
// Every visible view below container that Tab may focus, in tree order.
void collectFocusViews(CViewContainer* container, std::vector<CView*>& views)
{
    for (uint32_t i = 0; i < container->getNbViews(); ++i) {
        CView* view = container->getView(i);
        // A hidden or fully transparent container is skipped with everything inside it.
        if (!view->isVisible() || view->getAlphaValue() <= 0.f)
            continue;
        if (view->getWantsFocus() && view->takesFocusByTab() && view->getMouseEnabled())
            views.push_back(view);
        // Descends whether or not the container itself was listed. A container that takes focus
        // comes before its children.
        if (auto* inner = dynamic_cast<CViewContainer*>(view))
            collectFocusViews(inner, views);
    }
}
} // namespace

// Rebuilds the list on each call, so views added, hidden or disabled since the last Tab are taken
// into account.
bool CFrame::advanceNextFocusView(bool reverse)
{
    std::vector<CView*> views;
    collectFocusViews(this, views);
    if (views.empty())
        return false;
    const auto current = std::find(views.begin(), views.end(), focusView);
    const auto count = static_cast<std::ptrdiff_t>(views.size());
    // With no focus view in the list, forward starts at the first view and reverse at the last.
    // Otherwise reverse adds count - 1 instead of subtracting 1, which keeps the remainder from
    // going negative: with three views, 0 goes back to (0 + 2) % 3 = 2, and 2 goes forward to 3 %
    // 3 = 0. A lone focused view yields itself, and the result is still true.
    std::ptrdiff_t index = 0;
    if (current == views.end())
        index = reverse ? count - 1 : 0;
    else
        index = ((current - views.begin()) + (reverse ? count - 1 : 1)) % count;
    setFocusView(views[static_cast<size_t>(index)]);
    return true;
}

// The delay is stored even when tooltips are being switched off; switching off also resets the
// tooltip support at once.
void CFrame::enableTooltips(bool state, uint32_t delayTimeInMs)
{
    tooltips = state;
    tooltipDelay = delayTimeInMs;
    tooltipSupport->setDelay(delayTimeInMs);
    if (!state)
        tooltipSupport->reset();
}

void CFrame::setTooltipColors(const CColor& background, const CColor& frame, const CColor& text)
{
    tooltipStyle.background = background;
    tooltipStyle.frame = frame;
    tooltipStyle.text = text;
}

TooltipStyle CFrame::getTooltipStyle() const
{
    // The zoom is filled into a copy on each call, so it follows the current transform. Only the
    // horizontal scale is used.
    TooltipStyle style = tooltipStyle;
    style.zoom = transform.scaleX;
    return style;
}

bool CFrame::setModalView(CView* view)
{
    // One modal view at a time: the current one must be cleared before another can be set.
    // Clearing when there is none succeeds.
    if (view && modalView)
        return false;
    if (!view) {
        // The member is emptied before the removal, so callbacks during removeView already find no
        // modal view, and a nested clear does nothing.
        if (CView* old = std::exchange(modalView, nullptr))
            removeView(old, true);
        return true;
    }
    if (!addView(view))
        return false;
    // Set only once the view is in the tree; a refused view leaves the frame without a modal view.
    modalView = view;
    tooltipSupport->reset();
    return true;
}

void CFrame::registerMouseObserver(IMouseObserver* observer) { addUnique(mouseObservers, observer); }
void CFrame::unregisterMouseObserver(IMouseObserver* observer) { removeItem(mouseObservers, observer); }
void CFrame::registerViewAddedRemovedObserver(IViewAddedRemovedObserver* observer) { addUnique(viewObservers, observer); }
void CFrame::unregisterViewAddedRemovedObserver(IViewAddedRemovedObserver* observer)
{
    removeItem(viewObservers, observer);
}
void CFrame::registerKeyboardHook(IKeyboardHook* hook) { addUnique(keyboardHooks, hook); }
void CFrame::unregisterKeyboardHook(IKeyboardHook* hook) { removeItem(keyboardHooks, hook); }

void CFrame::onViewAdded(CView* view)
{
    // Iterates over a copy, so an observer may register or unregister during the call. One that is
    // unregistered midway is still called in this round and must live until it ends.
    const auto observers = viewObservers;
    for (auto* observer : observers)
        observer->onViewAdded(this, view);
}

// Drops the frame's unowned pointers to the view before observers run. Each is compared with this
// view alone, so the views inside a removed container must report their own removal. A focus view
// leaving this way gets no looseFocus call.
void CFrame::onViewRemoved(CView* view)
{
    if (focusView == view)
        focusView = nullptr;
    if (modalView == view)
        modalView = nullptr;
    if (mouseOverView == view)
        mouseOverView = nullptr;
    tooltipSupport->onViewRemoved(view);
    const auto observers = viewObservers;
    for (auto* observer : observers)
        observer->onViewRemoved(this, view);
}

void CFrame::invalid()
{
    if (platformFrame)
        platformFrame->invalidRect(CRect(0, 0, viewSize.getWidth(), viewSize.getHeight()));
}

void CFrame::invalidRect(const CRect& pixelRect)
{
    if (!platformFrame)
        return;
    // Rounded before clipping, so fractional edges are fully redrawn; an area wholly outside the
    // window is dropped.
    CRect area = pixelBounds(pixelRect);
    area.bound(viewSize);
    if (!area.isEmpty())
        platformFrame->invalidRect(area);
}

// Goes from frame coordinates to window pixels: at a zoom of 1.5, 3 to 5 becomes 4.5 to 7.5, which
// invalidRect widens to 4 to 8.
void CFrame::invalidChildRect(const CRect& rect) { invalidRect(transform.transform(rect)); }

void CFrame::drawRect(CDrawContext* context, const CRect& pixelRect)
{
    CRect area(pixelRect);
    area.bound(viewSize);
    if (area.isEmpty())
        return;
    context->saveGlobalState();
    context->setClipRect(area);
    // Drawn before the zoom is applied, since the frame's own area is in window pixels.
    drawBackgroundRect(context, area);
    {
        // The inner scope ends the zoom before restoreGlobalState. The children get the area in
        // frame coordinates, rounded outwards: at a zoom of 1.5, 0 to 10 pixels becomes 0 to 7,
        // and the clip set above trims the excess.
        CDrawContext::Transform zoom(*context, transform);
        drawChildren(context, pixelBounds(transform.inverseTransform(area)));
    }
    context->restoreGlobalState();
    dirty = false;
}

void CFrame::platformDrawRect(CDrawContext* context, const CRect& pixelRect)
{
    if (context)
        drawRect(context, pixelRect);
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    tooltipSupport->onMouseDown();
    const auto observers = mouseObservers;
    // The first observer that handles the press ends it: later observers, the modal view and the
    // focus never see it.
    for (auto* observer : observers)
        if (observer->onMouseDown(this, where, buttons) == kMouseEventHandled)
            return kMouseEventHandled;
    if (modalView) {
        // The extra reference keeps the view alive if its handler clears the modal view. The
        // handler gets a copy of the point, so its changes do not reach the caller.
        SharedPointer<CView> modal(modalView);
        CPoint point(where);
        const CMouseEventResult result = modal->onMouseDown(point, buttons);
        // A press the modal view does not implement is still reported as handled, so it counts as
        // used up.
        return result == kMouseEventNotImplemented ? kMouseEventHandled : result;
    }
    // A press gives the focus to the view under it that wants keys, and takes it from the focus
    // view when it lands elsewhere (a text edit then ends its editing).
    CView* pressed = getViewAt(where, true);
    // The focus changes before the press is passed on, so the old focus view has finished by then.
    // A press inside the focus view's bounds leaves the focus alone even if the view hit does not
    // want keys.
    if (pressed && pressed->getWantsFocus() && pressed->getMouseEnabled())
        setFocusView(pressed);
    else if (focusView && !focusView->translateToGlobal().pointInside(where))
        setFocusView(nullptr);
    return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    // The modal view's own result is dropped: the release counts as handled either way. Mouse
    // observers are not asked about releases.
    if (modalView) {
        SharedPointer<CView> modal(modalView);
        CPoint point(where);
        modal->onMouseUp(point, buttons);
        return kMouseEventHandled;
    }
    return CViewContainer::onMouseUp(where, buttons);
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // Runs before the observers, so one that handles the move does not stop tooltips. The position
    // is turned back into window pixels, while the hit test uses frame coordinates.
    if (tooltips && !modalView && buttons.getButtonState() == 0)
        tooltipSupport->onMouseMoved(getViewAt(where, true), transform.transform(where));
    const auto observers = mouseObservers;
    for (auto* observer : observers)
        if (observer->onMouseMoved(this, where, buttons) == kMouseEventHandled)
            return kMouseEventHandled;
    if (modalView) {
        SharedPointer<CView> modal(modalView);
        CPoint point(where);
        modal->onMouseMoved(point, buttons);
        return kMouseEventHandled;
    }
    // While a button is held, the view under the pointer is not updated, so a drag across other
    // views sends no enter or exit from here.
    if (buttons.getButtonState() == 0)
        updateMouseOver(where, buttons);
    return CViewContainer::onMouseMoved(where, buttons);
}

bool CFrame::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                     const CButtonState& buttons)
{
    // Unlike the mouse buttons, the modal view's answer is returned as it is, so an unused wheel
    // step is reported as unused.
    if (modalView) {
        SharedPointer<CView> modal(modalView);
        return modal->onWheel(where, axis, distance, buttons);
    }
    return CViewContainer::onWheel(where, axis, distance, buttons);
}

int32_t CFrame::onKeyDown(VstKeyCode& keyCode)
{
    const auto hooks = keyboardHooks;
    for (auto* hook : hooks)
        if (hook->onKeyDown(keyCode, this) == kKeyHandled)
            return kKeyHandled;
    // A modal view takes the keys even when another view has the focus. The reference held below
    // covers a handler that removes its own view.
    if (CView* target = modalView ? modalView : focusView) {
        SharedPointer<CView> keep(target);
        const int32_t result = target->onKeyDown(keyCode);
        // While a modal view is set, an unused Tab is not turned into a focus change.
        if (result == kKeyHandled || modalView || keyCode.virt != VKEY_TAB)
            return result;
        // A Tab the focus view does not use moves the focus on (Shift+Tab back).
        return advanceNextFocusView((keyCode.modifier & MODIFIER_SHIFT) != 0) ? kKeyHandled : result;
    }
    // With no focus view, Tab picks the first view that can take the focus and Shift+Tab the last.
    if (keyCode.virt == VKEY_TAB)
        return advanceNextFocusView((keyCode.modifier & MODIFIER_SHIFT) != 0) ? kKeyHandled : kKeyNotHandled;
    return kKeyNotHandled;
}

int32_t CFrame::onKeyUp(VstKeyCode& keyCode)
{
    const auto hooks = keyboardHooks;
    for (auto* hook : hooks)
        if (hook->onKeyUp(keyCode, this) == kKeyHandled)
            return kKeyHandled;
    // Same order as for key presses, but a released Tab never moves the focus.
    if (CView* target = modalView ? modalView : focusView) {
        SharedPointer<CView> keep(target);
        return target->onKeyUp(keyCode);
    }
    return kKeyNotHandled;
}

// Sends the exit to the old view before the enter to the new one, each with the point in that
// view's own coordinates and followed by the mouse observers. Nothing is sent while the pointer
// stays over the same view.
void CFrame::updateMouseOver(const CPoint& where, const CButtonState& buttons)
{
    CView* now = getViewAt(where, true);
    if (now == mouseOverView)
        return;
    if (CView* old = std::exchange(mouseOverView, nullptr)) {
        CPoint point(where);
        old->frameToLocal(point);
        old->onMouseExited(point, buttons);
        const auto observers = mouseObservers;
        for (auto* observer : observers)
            observer->onMouseExited(old, this);
    }
    if (now && isInSubtree(now, this)) {
        mouseOverView = now;
        CPoint point(where);
        now->frameToLocal(point);
        now->onMouseEntered(point, buttons);
        const auto observers = mouseObservers;
        for (auto* observer : observers)
            observer->onMouseEntered(now, this);
    }
}

CMouseEventResult CFrame::platformOnMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Converts into a copy, so the platform's point is not changed: at a zoom of 2, pixel (100,
    // 40) becomes (50, 20).
    CPoint point = toFrame(where);
    return onMouseDown(point, buttons);
}

CMouseEventResult CFrame::platformOnMouseMoved(CPoint& where, const CButtonState& buttons)
{
    CPoint point = toFrame(where);
    return onMouseMoved(point, buttons);
}

CMouseEventResult CFrame::platformOnMouseUp(CPoint& where, const CButtonState& buttons)
{
    CPoint point = toFrame(where);
    return onMouseUp(point, buttons);
}

CMouseEventResult CFrame::platformOnMouseExited(CPoint& where, const CButtonState& buttons)
{
    // Unlike updateMouseOver, this runs whatever buttons are held and even with a modal view set,
    // since the pointer has left the window.
    tooltipSupport->onMouseExited();
    if (CView* old = std::exchange(mouseOverView, nullptr)) {
        CPoint point = toFrame(where);
        old->frameToLocal(point);
        old->onMouseExited(point, buttons);
        const auto observers = mouseObservers;
        for (auto* observer : observers)
            observer->onMouseExited(old, this);
    }
    return kMouseEventHandled;
}

bool CFrame::platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                                  const CButtonState& buttons)
{
    return onWheel(toFrame(where), axis, distance, buttons);
}

int32_t CFrame::platformOnKeyDown(VstKeyCode& keyCode) { return onKeyDown(keyCode); }

int32_t CFrame::platformOnKeyUp(VstKeyCode& keyCode) { return onKeyUp(keyCode); }

void CFrame::platformOnActivate(bool state)
{
    // Losing activation ends the focus, so the focus view gets looseFocus. Becoming active again
    // does not restore it.
    if (!state)
        setFocusView(nullptr);
}

} // namespace VSTGUI
