// CViewContainer: a view holding child views in drawing order (the last drawn on top). Each
// child's size is in the container's inner coordinates, whose origin is the container's top-left
// corner. The container holds one reference to each child; addView takes over the caller's.
// It routes mouse events to the topmost child under the pointer and keeps sending moves and the
// release to the child that took a press. UI thread only.
#pragma once

#include "../base/CColor.h"
#include "CView.h"

#include <functional>
#include <vector>

namespace VSTGUI {

class CViewContainer : public CView {
public:
    explicit CViewContainer(const CRect& size);
    ~CViewContainer() override;

    // Takes over one reference to view. A null view or one that already has a parent is refused
    // (false) and the caller keeps its reference.
    virtual bool addView(CView* view);
    virtual bool addView(CView* view, CView* before);
    // Drops view from the children; withForget releases the container's reference.
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    bool isChild(const CView* view) const;
    uint32_t getNbViews() const { return static_cast<uint32_t>(children.size()); }
    CView* getView(uint32_t index) const { return index < children.size() ? children[index] : nullptr; }
    // The topmost visible child under where (inner coordinates); deep descends into containers.
    CView* getViewAt(const CPoint& where, bool deep = false) const;

    void setBackgroundColor(const CColor& color);
    const CColor& getBackgroundColor() const { return backgroundColor; }

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& rect);
    // rect is in the container's inner coordinates.
    virtual void invalidChildRect(const CRect& rect);

    bool attached(CViewContainer* parent) override;
    bool removed(CViewContainer* parent) override;
    CPoint& frameToLocal(CPoint& point) const override;
    CPoint& localToFrame(CPoint& point) const override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

protected:
    // Draws the children that overlap updateRect (inner coordinates) under the current transform.
    void drawChildren(CDrawContext* context, const CRect& updateRect);
    // Offers an event to the visible, mouse-enabled children under inner (inner coordinates),
    // topmost first, until offer answers true; answers that child, or null.
    CView* offerToChildren(const CPoint& inner, const CButtonState& buttons, const std::function<bool(CView*)>& offer);
    // Converts a point from the coordinates of this container's size to its inner coordinates.
    virtual CPoint toInner(const CPoint& where) const;

    std::vector<CView*> children;

private:
    CView* mouseDownView{nullptr};
    CColor backgroundColor{kTransparentCColor};
};

} // namespace VSTGUI
