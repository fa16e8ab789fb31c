// CView: the base of everything in the view tree. Its size is in its parent's coordinates, and
// so are the points its mouse handlers receive. A view belongs to (holds one reference from) its
// parent container; it knows its parent and, while attached, its frame.
// Invalidating a view asks the frame to redraw that area; drawing clears the dirty flag.
// UI thread only.
#pragma once

#include "../base/CBaseObject.h"
#include "../base/Events.h"
#include "../base/Geometry.h"
#include "../resources/CBitmap.h"

#include <string>

namespace VSTGUI {

class CDrawContext;
class CFrame;
class CViewContainer;
class IController;
class VSTGUIEditorInterface;

class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);
    ~CView() override;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    // Size and position, in the parent's coordinates.
    const CRect& getViewSize() const { return viewSize; }
    virtual void setViewSize(const CRect& rect, bool invalidate = true);
    CCoord getWidth() const { return viewSize.getWidth(); }
    CCoord getHeight() const { return viewSize.getHeight(); }

    // Drawing. draw paints the whole view; drawRect only what overlaps updateRect (both in the
    // parent's coordinates). Both leave the view clean.
    virtual void draw(CDrawContext* context);
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    virtual bool isDirty() const { return dirty; }
    // Marking a view dirty also schedules its redraw.
    virtual void setDirty(bool state = true);
    // Schedules a redraw of the whole view or of rect (in the parent's coordinates).
    virtual void invalid() { invalidRect(viewSize); }
    virtual void invalidRect(const CRect& rect);

    virtual void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background; }

    void setMouseEnabled(bool state) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }
    virtual void setVisible(bool state);
    bool isVisible() const { return visible; }
    virtual void setTransparency(bool state);
    bool getTransparency() const { return transparent; }
    virtual void setAlphaValue(float alpha);
    float getAlphaValue() const { return alphaValue; }
    void setWantsFocus(bool state) { wantsFocus = state; }
    bool getWantsFocus() const { return wantsFocus; }
    void setTooltipText(const std::string& text) { tooltipText = text; }
    const std::string& getTooltipText() const { return tooltipText; }

    // Tree.
    CView* getParentView() const;
    CViewContainer* getParentContainer() const { return parentView; }
    CFrame* getFrame() const { return parentFrame; }
    VSTGUIEditorInterface* getEditor() const;
    bool isAttached() const { return parentFrame != nullptr; }
    // Called by the parent when the view enters or leaves a tree that hangs from a frame.
    virtual bool attached(CViewContainer* parent);
    virtual bool removed(CViewContainer* parent);
    // Called by a container as it takes or drops the view, attached or not.
    void setParentView(CViewContainer* parent) { parentView = parent; }

    // Coordinate conversion between the frame's coordinates and the coordinates of this view's
    // size (its parent's); containers convert to their own inner coordinates.
    virtual CPoint& frameToLocal(CPoint& point) const;
    virtual CPoint& localToFrame(CPoint& point) const;
    // The view's size in frame coordinates.
    CRect translateToGlobal() const;

    // Mouse: points are in the parent's coordinates (as getViewSize()).
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = -1);
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseCancel();
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);

    // Keys (answer 1 when used, -1 otherwise) and focus.
    virtual int32_t onKeyDown(VstKeyCode& keyCode);
    virtual int32_t onKeyUp(VstKeyCode& keyCode);
    virtual void takeFocus() {}
    virtual void looseFocus() {}
    // Whether Tab brings the focus here (views whose focus shows: text fields), besides a click.
    virtual bool takesFocusByTab() const { return false; }

    // A sub-controller made for this view by the UI description; the view owns it from then on.
    void setSubController(IController* controller);
    IController* getSubController() const { return subController; }

protected:
    CRect viewSize;
    bool dirty{false};

private:
    CViewContainer* parentView{nullptr};
    CFrame* parentFrame{nullptr};
    SharedPointer<CBitmap> background;
    IController* subController{nullptr};
    std::string tooltipText;
    float alphaValue{1.f};
    bool mouseEnabled{true};
    bool visible{true};
    bool transparent{false};
    bool wantsFocus{false};

    friend class CViewContainer;
    friend class CFrame;
    void setFrameOfTree(CFrame* frame) { parentFrame = frame; }
};

} // namespace VSTGUI
