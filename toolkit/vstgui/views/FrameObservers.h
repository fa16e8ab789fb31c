// The interfaces through which others watch a CFrame: views being added to and removed from its
// tree, mouse activity, and keys before any view sees them. The frame does not own observers;
// whoever registers one unregisters it before it goes away. Called on the UI thread.
#pragma once

#include "../base/Events.h"
#include "../base/Geometry.h"

namespace VSTGUI {

class CFrame;
class CView;

class IViewAddedRemovedObserver {
public:
    virtual ~IViewAddedRemovedObserver() = default;
    virtual void onViewAdded(CFrame* frame, CView* view) = 0;
    virtual void onViewRemoved(CFrame* frame, CView* view) = 0;
};

class IMouseObserver {
public:
    virtual ~IMouseObserver() = default;
    virtual void onMouseEntered(CView* view, CFrame* frame) = 0;
    virtual void onMouseExited(CView* view, CFrame* frame) = 0;
    // Answering kMouseEventHandled keeps the event from the views.
    virtual CMouseEventResult onMouseMoved(CFrame* frame, const CPoint& where, const CButtonState& buttons)
    {
        (void)frame, (void)where, (void)buttons;
        return kMouseEventNotHandled;
    }
    virtual CMouseEventResult onMouseDown(CFrame* frame, const CPoint& where, const CButtonState& buttons)
    {
        (void)frame, (void)where, (void)buttons;
        return kMouseEventNotHandled;
    }
};

class IKeyboardHook {
public:
    virtual ~IKeyboardHook() = default;
    // Answering 1 keeps the key from the views; -1 lets it through.
    virtual int32_t onKeyDown(const VstKeyCode& code, CFrame* frame) = 0;
    virtual int32_t onKeyUp(const VstKeyCode& code, CFrame* frame) = 0;
};

} // namespace VSTGUI
