// COptionMenu; see COptionMenu.h.
#include "COptionMenu.h"

#include "../views/CFrame.h"
#include "COptionMenuPopup.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

// Keeps the menu's entries and treats the control's value as the index of the chosen one. popup()
// creates the list view, shows it in a window or in the menu's own frame, and begins an edit; the
// list later calls popupClosed, which stores the choice, tells the listener and ends that edit.
// popupOpen ties the two together. The arrow keys skip the list and make a short edit of their
// own. Code that adds or removes entries must finish with updateRange, so that the range matches
// the indexes.
COptionMenu::COptionMenu(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                         CBitmap* bgWhenClicked, int32_t style)
    : CParamDisplay(size, listener, tag, background, style), bgWhenClick(bgWhenClicked)
{
    setWantsFocus(true);
    // The base class starts with a default of 0.5, which is no index; 0 names the first entry.
    setDefaultValue(0);
}

CMenuItem* COptionMenu::addEntry(CMenuItem* item, int32_t index)
{
    if (!item)
        return nullptr;
    // Takes over the caller's reference without adding one, so the caller must not forget the
    // item; the pointer returned is only borrowed.
    auto owned = SharedPointer<CMenuItem>::adopt(item);
    if (index < 0 || index > getNbEntries())
        entries.push_back(owned);
    else
        entries.insert(entries.begin() + index, owned);
    updateRange();
    return item;
}

CMenuItem* COptionMenu::addEntry(const std::string& title, int32_t index, int32_t itemFlags)
{
    return addEntry(new CMenuItem(title, itemFlags), index);
}

CMenuItem* COptionMenu::addSeparator(int32_t index) { return addEntry(new CMenuItem("", CMenuItem::kSeparator), index); }

bool COptionMenu::removeEntry(int32_t index)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    // Drops the menu's reference, so a pointer from getEntry may no longer be valid afterwards.
    entries.erase(entries.begin() + index);
    updateRange();
    return true;
}

bool COptionMenu::removeAllEntry()
{
    entries.clear();
    updateRange();
    return true;
}

// Answers null for an index out of range, which popupClosed (-1 for a dismissal) and getCurrent
// (empty menu) rely on.
CMenuItem* COptionMenu::getEntry(int32_t index) const
{
    return index >= 0 && index < getNbEntries() ? entries[static_cast<size_t>(index)].get() : nullptr;
}

// Goes through setValue alone, so the listener hears nothing. Titles, separators and disabled
// entries are accepted too; only the index is checked.
bool COptionMenu::setCurrent(int32_t index, bool /*countSeparator*/)
{
    if (!getEntry(index))
        return false;
    setValue(static_cast<float>(index));
    return true;
}

void COptionMenu::updateRange()
{
    setMin(0);
    // Three entries give a maximum of 2; the clamp keeps an empty menu at 0 instead of -1.
    setMax(static_cast<float>(std::max(0, getNbEntries() - 1)));
    setDirty();
}

void COptionMenu::setPopupBackColor(const CColor& color)
{
    popupBackColor = color;
}

CColor COptionMenu::getPopupBackColor() const
{
    if (popupBackColor)
        return *popupBackColor;
    // The list needs an opaque background, so a menu with a transparent or translucent box falls
    // back to near white.
    return getBackColor().alpha == 255 ? getBackColor() : CColor(250, 250, 250);
}

void COptionMenu::setCheckColor(const CColor& color)
{
    checkColor = color;
}

CRect COptionMenu::getDropDownMarkRect() const
{
    // A triangle twice as wide as it is high, a third of the box's height across, inset from the
    // right end by as much as the text is inset from the box's ends (at least 6).
    const CCoord width = std::max(6.0, std::round(viewSize.getHeight() / 3));
    // A box 24 high gives a mark 8 wide and 4 high, starting 10 below the box's top.
    const CCoord height = width / 2;
    const CCoord right = viewSize.right - std::max(6.0, getTextInset().x);
    const CCoord top = std::round(viewSize.top + (viewSize.getHeight() - height) / 2);
    return CRect(right - width, top, right, top + height);
}

CRect COptionMenu::getTitleRect() const
{
    CRect area = getTextRect();
    // Leaves a gap of 4 before the mark; in a very narrow box the width ends at zero, not below
    // it.
    area.right = std::max(area.left, getDropDownMarkRect().left - 4);
    return area;
}

void COptionMenu::draw(CDrawContext* context)
{
    const int32_t drawStyle = getStyle();
    if (!(drawStyle & kNoDrawStyle)) {
        drawBack(context);
        drawFrame(context);
        if (!(drawStyle & kNoTextStyle)) {
            const std::string title = getDisplayText();
            if (!title.empty()) {
                context->setFont(getFont());
                context->setFontColor(getFontColor());
                context->drawString(title, getTitleRect(), getHoriAlign(), getAntialias());
            }
        }
        // kNoTextStyle hides the title only; the mark goes away with kNoDrawStyle.
        const CRect mark = getDropDownMarkRect();
        context->setDrawMode(kAntiAliasing);
        context->setFillColor(getFontColor());
        context->drawPolygon({mark.getTopLeft(), CPoint(mark.right, mark.top), CPoint(mark.getCenter().x, mark.bottom)},
                             kDrawFilled);
    }
    setDirty(false);
}

std::string COptionMenu::getDisplayText() const
{
    const CMenuItem* current = getCurrent();
    return current ? current->getTitle() : std::string();
}

bool COptionMenu::popup()
{
    CFrame* frame = getFrame();
    if (!frame || entries.empty() || popupOpen || frame->getModalView())
        return false;
    // This reference passes to the frame that accepts the list. When both attempts below fail it
    // is still held here, hence the forget.
    auto* list = new COptionMenuPopup(this);
    // popupOpen first: the list's frame may report it closed while it is being set up.
    popupOpen = true;
    if (!openPopupWindow(frame, list) && !frame->setModalView(list)) {
        popupOpen = false;
        list->forget();
        return false;
    }
    beginEdit();
    return true;
}

bool COptionMenu::openPopupWindow(CFrame* frame, COptionMenuPopup* list)
{
    const CGraphicsTransform& zoom = frame->getTransform();
    // measure answers unzoomed units and the window needs pixels, rounded up so that no fraction
    // is cut off: 120.5 at zoom 1.5 is 180.75, so 181.
    const CRect pixels = zoom.transform(list->measure());
    popupFrame = SharedPointer<CFrame>::adopt(
        new CFrame(CRect(0, 0, std::ceil(pixels.getWidth()), std::ceil(pixels.getHeight())), nullptr));
    if (!popupFrame->openPopup(frame, zoom.transform(translateToGlobal()))) {
        popupFrame.reset();
        return false;
    }
    // With the same zoom in the window's frame, the list can keep working in unzoomed units.
    popupFrame->setTransform(zoom);
    if (!popupFrame->setModalView(list)) {
        popupFrame->close();
        popupFrame.reset();
        return false;
    }
    return true;
}

void COptionMenu::popupClosed(int32_t chosenIndex)
{
    // A second report must not end the edit twice.
    if (!popupOpen)
        return;
    popupOpen = false;
    const CMenuItem* chosen = getEntry(chosenIndex);
    if (chosen && chosen->isSelectable()) {
        setValue(static_cast<float>(chosenIndex));
        // Runs even when the current entry is chosen again, unlike the arrow keys, where
        // setValueAndNotify stays silent if the value is the same.
        valueChanged();
    }
    endEdit();
    invalid();
    // The window goes now; its frame stays referenced until the next pop-up, since this may be
    // running inside that frame's own event handling.
    if (popupFrame)
        popupFrame->close();
}

bool COptionMenu::removed(CViewContainer* parent)
{
    if (popupFrame)
        popupFrame->close();
    return CParamDisplay::removed(parent);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint& /*where*/, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    popup();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

// Steps over separators, titles and disabled entries without wrapping round. With a separator at
// index 1, going down from 0 answers 2; past either end the answer is -1.
int32_t COptionMenu::nextSelectable(int32_t from, int32_t step) const
{
    for (int32_t i = from + step; i >= 0 && i < getNbEntries(); i += step)
        if (entries[static_cast<size_t>(i)]->isSelectable())
            return i;
    return -1;
}

int32_t COptionMenu::onKeyDown(VstKeyCode& keyCode)
{
    if (keyCode.modifier != 0)
        return kKeyNotHandled;
    if (keyCode.virt == VKEY_RETURN || keyCode.virt == VKEY_ENTER || keyCode.virt == VKEY_SPACE)
        return popup() ? kKeyHandled : kKeyNotHandled;
    if (keyCode.virt != VKEY_UP && keyCode.virt != VKEY_DOWN)
        return kKeyNotHandled;
    const int32_t next = nextSelectable(getCurrentIndex(), keyCode.virt == VKEY_UP ? -1 : 1);
    if (next >= 0) {
        beginEdit();
        setValueAndNotify(static_cast<float>(next));
        endEdit();
    }
    // An arrow key with nowhere left to go still counts as used.
    return kKeyHandled;
}

} // namespace VSTGUI
