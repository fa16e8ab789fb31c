// COptionMenu: a box that shows the title of its chosen entry beside a drop-down mark (a small
// triangle pointing down, in the font colour, at the box's right end) and, when clicked, pops up the list
// of its entries (COptionMenuPopup): in a pop-up window of its own where the platform has
// windows (it may then reach beyond the editor), else as a modal view of the menu's frame. Choosing an entry sets the value
// to its index and tells the listener; the pop-up is one edit gesture. While focused, Up and Down
// choose the previous or next entry and Return or Space opens the list.
// The value range follows the entries (0 .. count - 1). Holds one reference to each entry and to
// the frame of its pop-up window (kept after the list closes, until the next one opens: the list
// closes while its window is handling an event).
// UI thread only.
#pragma once

#include "../views/CFrame.h"
#include "CMenuItem.h"
#include "CParamDisplay.h"

#include <optional>
#include <string>
#include <vector>

namespace VSTGUI {

class COptionMenuPopup;

class COptionMenu : public CParamDisplay {
public:
    COptionMenu(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                CBitmap* background = nullptr, CBitmap* bgWhenClick = nullptr, int32_t style = 0);

    // Inserts at index (appends when index is out of range) and takes over one reference.
    CMenuItem* addEntry(CMenuItem* item, int32_t index = -1);
    CMenuItem* addEntry(const std::string& title, int32_t index = -1, int32_t itemFlags = CMenuItem::kNoFlags);
    CMenuItem* addSeparator(int32_t index = -1);
    bool removeEntry(int32_t index);
    bool removeAllEntry();
    CMenuItem* getEntry(int32_t index) const;
    int32_t getNbEntries() const { return static_cast<int32_t>(entries.size()); }
    CMenuItem* getCurrent() const { return getEntry(getCurrentIndex()); }
    int32_t getCurrentIndex() const { return static_cast<int32_t>(getValue()); }
    bool setCurrent(int32_t index, bool countSeparator = true);
    void setNbItemsPerColumn(int32_t count) { nbItemsPerColumn = count; }
    int32_t getNbItemsPerColumn() const { return nbItemsPerColumn; }
    CBitmap* getBackgroundWhenClick() const { return bgWhenClick; }

    // Opens the pop-up list; false without a frame or entries, or while another one is open.
    bool popup();
    bool isPopupOpen() const { return popupOpen; }
    // Called by the pop-up list: the chosen index, or -1 when it was dismissed.
    void popupClosed(int32_t chosenIndex);

    // The frame of the pop-up window while the list is shown in one, else null.
    CFrame* getPopupFrame() const { return popupOpen && popupFrame && popupFrame->isOpen() ? popupFrame.get() : nullptr; }

    // The pop-up list's background (by default the menu's back colour where that is opaque) and
    // the colour of the chosen entry's mark and text (by default the font colour). The list's
    // other entries are drawn in the font colour, its frame in the frame colour, and the entry
    // under the pointer on a mix of the background and the font colour.
    void setPopupBackColor(const CColor& color);
    CColor getPopupBackColor() const;
    void setCheckColor(const CColor& color);
    CColor getCheckColor() const { return checkColor.value_or(getFontColor()); }
    // Where the drop-down mark is drawn, and what is left of the text's area beside it.
    CRect getDropDownMarkRect() const;
    CRect getTitleRect() const;

    std::string getDisplayText() const override;
    void draw(CDrawContext* context) override;
    bool removed(CViewContainer* parent) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

private:
    void updateRange();
    bool openPopupWindow(CFrame* frame, COptionMenuPopup* list);
    int32_t nextSelectable(int32_t from, int32_t step) const;

    std::vector<SharedPointer<CMenuItem>> entries;
    SharedPointer<CBitmap> bgWhenClick;
    SharedPointer<CFrame> popupFrame;
    int32_t nbItemsPerColumn{-1};
    bool popupOpen{false};
    std::optional<CColor> popupBackColor;
    std::optional<CColor> checkColor;
};

} // namespace VSTGUI
