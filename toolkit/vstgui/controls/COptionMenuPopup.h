// COptionMenuPopup: the list an option menu pops up, in the menu's colours (COptionMenu.h) and
// at its frame's zoom, in columns of the menu's items-per-column:
// the modal view of a pop-up window's frame of its own where the platform has windows, else the
// modal view of the menu's frame, below (or above) the menu. The pointer highlights entries, a
// release on a choosable entry chooses it, a press outside dismisses the list; Up, Down, Return
// and Escape do the same from the keyboard. It reports back to its menu, which it keeps alive
// while open, and is owned by the frame it is shown in. UI thread only.
#pragma once

#include "../views/CView.h"

namespace VSTGUI {

class COptionMenu;

class COptionMenuPopup : public CView {
public:
    explicit COptionMenuPopup(COptionMenu* menu);
    ~COptionMenuPopup() override;

    // The list's extent at the origin, in frame coordinates (its pop-up window's size, unzoomed).
    CRect measure();
    // The entry under where (frame coordinates), or -1.
    int32_t entryAt(const CPoint& where) const;
    // Where the entry is drawn, in frame coordinates.
    CRect entryRect(int32_t index) const;
    int32_t getHighlighted() const { return highlighted; }

    bool attached(CViewContainer* parent) override;
    bool removed(CViewContainer* parent) override;
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

private:
    void layout();
    void setHighlighted(int32_t index);
    void moveHighlight(int32_t step);
    void close(int32_t chosenIndex);

    COptionMenu* menu;
    int32_t highlighted{-1};
    int32_t itemsPerColumn{1};
    CCoord itemHeight{20};
    CCoord columnWidth{0};
    bool closed{false};
};

} // namespace VSTGUI
