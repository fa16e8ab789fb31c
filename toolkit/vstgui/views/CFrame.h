// CFrame: the root of a view tree and the only view that knows the platform. Its own size is in
// window pixels; its children are in frame coordinates, which the frame's transform (the
// editor's zoom) maps to window pixels for drawing and back for events.
// The frame routes the mouse (the view that took a press gets the moves and the release), keys
// (keyboard hooks, then a modal view, then the focus view), tells observers of views added and
// removed, and redraws invalidated areas through its platform frame at idle.
// Created and released by the editor; owns its children and its platform frame; observers,
// hooks and the editor interface are not owned. UI thread only.
#pragma once

#include "../base/CGraphicsTransform.h"
#include "../platform/IPlatformFrame.h"
#include "CViewContainer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VSTGUI {

class IKeyboardHook;
class IMouseObserver;
class IViewAddedRemovedObserver;
class TooltipSupport;
class VSTGUIEditorInterface;

class CFrame : public CViewContainer, public IPlatformFrameCallback {
public:
    // The frame's origin is always (0, 0): only the size of inSize counts.
    CFrame(const CRect& inSize, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    // Opens the platform frame: without a parent window an offscreen one. False when the window
    // type is not supported or the frame is already open.
    bool open(void* parent, const PlatformType& platformType = kDefaultNative, IPlatformFrameConfig* config = nullptr);
    // Opens this frame as a pop-up window of owner's platform, placed below anchor (pixels of
    // owner's window; above it where the screen ends). False where owner's platform shows
    // pop-ups inside the frame, or when this frame is open already.
    bool openPopup(CFrame* owner, const CRect& anchor);
    // Closes the platform frame and removes (and releases) every view. The frame itself stays
    // alive until its last reference is released. A close while closing does nothing.
    void close();
    bool isOpen() const { return platformFrame != nullptr; }
    IPlatformFrame* getPlatformFrame() const { return platformFrame.get(); }

    VSTGUIEditorInterface* getEditor() const { return editor; }
    int32_t getKnobMode() const;

    void setTransform(const CGraphicsTransform& transform);
    const CGraphicsTransform& getTransform() const { return transform; }

    bool setSize(CCoord width, CCoord height);
    bool getSize(CRect& size) const;
    CRect getSize() const { return viewSize; }
    void setViewSize(const CRect& rect, bool invalidate = true) override;

    // Redraws what was invalidated (through the platform frame).
    void idle();

    // The platform window takes the keyboard while there is a focus view and gives it back after.
    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }
    // Moves the focus to the next view (the previous one when reverse) that Tab may focus
    // (takesFocusByTab) and takes the mouse, in the order of the view tree, wrapping round; a Tab
    // (Shift+Tab) that the focus view leaves alone does this. False when there is no such view.
    bool advanceNextFocusView(bool reverse = false);
    // Whether the focus view is to be marked; no focus ring is drawn so far.
    void setFocusDrawingEnabled(bool state) { focusDrawing = state; }
    bool focusDrawingEnabled() const { return focusDrawing; }
    // While enabled, a view's tooltip text shows after the delay with the pointer resting over it
    // (see TooltipSupport.h), in a window of its own where the platform has windows.
    void enableTooltips(bool state, uint32_t delayTimeInMs = 1000);
    TooltipSupport* getTooltipSupport() const { return tooltipSupport.get(); }
    // The tooltips' colours (by default light text on a dark grey box); they are drawn at the
    // frame's zoom.
    void setTooltipColors(const CColor& background, const CColor& frame, const CColor& text);
    TooltipStyle getTooltipStyle() const;
    bool tooltipsEnabled() const { return tooltips; }
    uint32_t getTooltipDelay() const { return tooltipDelay; }

    // While a modal view is set, every event goes to it alone. The frame adds the view as its
    // topmost child (taking over one reference); clearing it removes and releases it.
    bool setModalView(CView* view);
    CView* getModalView() const { return modalView; }

    void registerMouseObserver(IMouseObserver* observer);
    void unregisterMouseObserver(IMouseObserver* observer);
    void registerViewAddedRemovedObserver(IViewAddedRemovedObserver* observer);
    void unregisterViewAddedRemovedObserver(IViewAddedRemovedObserver* observer);
    void registerKeyboardHook(IKeyboardHook* hook);
    void unregisterKeyboardHook(IKeyboardHook* hook);

    // Called by views as they enter and leave the tree.
    void onViewAdded(CView* view);
    void onViewRemoved(CView* view);

    // The frame's own area is in window pixels, its children's in frame coordinates.
    void invalid() override;
    void invalidRect(const CRect& pixelRect) override;
    void invalidChildRect(const CRect& rect) override;
    CPoint& frameToLocal(CPoint& point) const override { return point; }
    CPoint& localToFrame(CPoint& point) const override { return point; }
    void drawRect(CDrawContext* context, const CRect& pixelRect) override;

    // Frame-coordinate events (as the platform's, after the inverse transform).
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;

    // IPlatformFrameCallback: window pixels in, frame coordinates onwards.
    void platformDrawRect(CDrawContext* context, const CRect& pixelRect) override;
    CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                              const CButtonState& buttons) override;
    int32_t platformOnKeyDown(VstKeyCode& keyCode) override;
    int32_t platformOnKeyUp(VstKeyCode& keyCode) override;
    void platformOnActivate(bool state) override;

protected:
    CPoint toInner(const CPoint& where) const override { return where; }

private:
    void updateMouseOver(const CPoint& where, const CButtonState& buttons);
    CPoint toFrame(const CPoint& pixel) const { return transform.inverseTransform(pixel); }

    VSTGUIEditorInterface* editor;
    std::unique_ptr<IPlatformFrame> platformFrame;
    // After the platform frame: it goes first and tells the platform nothing on the way.
    std::unique_ptr<TooltipSupport> tooltipSupport;
    CGraphicsTransform transform;
    CView* focusView{nullptr};
    CView* modalView{nullptr};
    CView* mouseOverView{nullptr};
    std::vector<IMouseObserver*> mouseObservers;
    std::vector<IViewAddedRemovedObserver*> viewObservers;
    std::vector<IKeyboardHook*> keyboardHooks;
    uint32_t tooltipDelay{1000};
    bool tooltips{false};
    TooltipStyle tooltipStyle;
    bool focusDrawing{true};
    bool closing{false};
};

} // namespace VSTGUI
