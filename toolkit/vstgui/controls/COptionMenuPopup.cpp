// COptionMenuPopup; see COptionMenuPopup.h.
#include "COptionMenuPopup.h"

#include "../drawing/COffscreenContext.h"
#include "../views/CFrame.h"
#include "COptionMenu.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {
// Lays out one menu's entries as a grid filled column by column, draws them, and turns pointer and
// keys into a single result for the menu. measure sets the grid's sizes, which drawing and hit
// testing share, so it must run first; attaching the view does this through layout. Input moves
// the highlight, and a choice or dismissal ends in close, while a frame that takes the list away
// ends in removed. Both set the closed flag, so popupClosed is called once. Entries are read from
// the menu each time, not copied.
constexpr CCoord kPadding = 8;

// share of b in a mix of two opaque colours.
CColor mix(const CColor& a, const CColor& b, double share)
{
    auto channel = [share](uint8_t x, uint8_t y) {
        // With share 0.18, going from 250 to 0 gives 205. A share within 0..1 stays between the
        // two inputs, so the cast cannot overflow.
        return static_cast<uint8_t>(std::lround(x + (static_cast<double>(y) - x) * share));
    };
    return CColor(channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue), 255);
}

// The list's colours, from its menu's.
struct ListColors {
    explicit ListColors(const COptionMenu& menu)
        : background(menu.getPopupBackColor()), text(menu.getFontColor()), checked(menu.getCheckColor()),
          frame(menu.getFrameColor().alpha > 0 ? menu.getFrameColor() : mix(background, text, 0.5)),
          highlight(mix(background, text, 0.18)), disabled(mix(background, text, 0.45))
    {
        // A colour set with setPopupBackColor may be translucent. The mixes above ignore alpha, so
        // setting it this late does not affect them.
        background.alpha = 255;
    }
    // Members are initialised in this order. frame, highlight and disabled are mixed from
    // background and text, so those two must stay ahead of them.
    CColor background, text, checked, frame, highlight, disabled;
};
} // namespace

COptionMenuPopup::COptionMenuPopup(COptionMenu* owner) : CView(CRect()), menu(owner)
{
    // Keeps the menu alive behind the raw pointer; the destructor gives this reference back.
    menu->remember();
    // The arrow keys start from the menu's current entry.
    highlighted = menu->getCurrentIndex();
}

COptionMenuPopup::~COptionMenuPopup() { menu->forget(); }

bool COptionMenuPopup::attached(CViewContainer* parent)
{
    if (!CView::attached(parent))
        return false;
    // layout asks for the frame, so it has to follow the base class's attaching.
    layout();
    return true;
}

// Needs no frame, because the menu calls it to size the window before the list is attached; layout
// calls it again later.
CRect COptionMenuPopup::measure()
{
    const int32_t count = menu->getNbEntries();
    // Zero or a negative setting means one column holding all entries.
    itemsPerColumn = menu->getNbItemsPerColumn() > 0 ? std::min(menu->getNbItemsPerColumn(), count) : count;
    itemsPerColumn = std::max(1, itemsPerColumn);
    // Rounds up: 10 entries at 4 per column make (10 + 3) / 4 = 3 columns, the last one partly
    // filled.
    const int32_t columns = (count + itemsPerColumn - 1) / itemsPerColumn;
    CFontDesc* font = menu->getFont();
    itemHeight = std::ceil(font->getSize()) + 8;

    // Text is measured on a scratch context: the list is laid out before anything is drawn.
    SharedPointer<COffscreenContext> scratch = SharedPointer<COffscreenContext>::adopt(COffscreenContext::create(1, 1));
    scratch->setFont(font);
    CCoord widest = 0;
    for (int32_t i = 0; i < count; ++i)
        widest = std::max(widest, scratch->getStringWidth(menu->getEntry(i)->getTitle()));
    // The three paddings cover the 1.5 that draw leaves on the left for the mark and as much on
    // the right. The second term makes the columns together at least as wide as the menu.
    columnWidth = std::max(std::ceil(widest) + 3 * kPadding, menu->getWidth() / columns);
    return CRect(0, 0, columns * columnWidth, itemsPerColumn * itemHeight);
}

void COptionMenuPopup::layout()
{
    CRect area = measure();
    CFrame* frame = getFrame();
    // In a window of its own the list is all there is.
    if (!frame || frame != menu->getFrame()) {
        setViewSize(area);
        return;
    }
    const CRect menuRect = menu->translateToGlobal();
    // The frame's size is in pixels; the inverse zoom brings it into the units of menuRect and
    // area.
    const CRect bounds = frame->getTransform().inverseTransform(frame->getViewSize());
    CCoord top = menuRect.bottom;
    if (top + area.getHeight() > bounds.bottom)
        top = menuRect.top - area.getHeight();
    // It fits neither below nor above, so it is pushed against the bottom edge, covering the menu.
    // With bounds 0..600, a menu at 500..520 and a list 580 high, top goes from 520 to -80 and
    // then to 20.
    if (top < bounds.top)
        top = std::max(bounds.top, bounds.bottom - area.getHeight());
    CCoord left = menuRect.left;
    if (left + area.getWidth() > bounds.right)
        left = std::max(bounds.left, bounds.right - area.getWidth());
    area.offset(left, top);
    setViewSize(area);
}

int32_t COptionMenuPopup::entryAt(const CPoint& where) const
{
    if (!viewSize.pointInside(where) || columnWidth <= 0 || itemHeight <= 0)
        return -1;
    const auto column = static_cast<int32_t>((where.x - viewSize.left) / columnWidth);
    const auto row = static_cast<int32_t>((where.y - viewSize.top) / itemHeight);
    // Without this, a point on the bottom edge could count as the first entry of the next column.
    if (row >= itemsPerColumn)
        return -1;
    // Column 1, row 2 with 4 per column is entry 6; entryRect does the reverse with 6 / 4 and 6 %
    // 4. The last column may have empty cells, hence the check against the count.
    const int32_t index = column * itemsPerColumn + row;
    return index < menu->getNbEntries() ? index : -1;
}

CRect COptionMenuPopup::entryRect(int32_t index) const
{
    if (index < 0 || index >= menu->getNbEntries())
        return {};
    CRect r(0, 0, columnWidth, itemHeight);
    r.offset(viewSize.left + (index / itemsPerColumn) * columnWidth, viewSize.top + (index % itemsPerColumn) * itemHeight);
    return r;
}

void COptionMenuPopup::draw(CDrawContext* context)
{
    const ListColors colors(*menu);
    context->setDrawMode(kAliasing);
    context->setFillColor(colors.background);
    context->drawRect(viewSize, kDrawFilled);
    context->setFont(menu->getFont());
    for (int32_t i = 0; i < menu->getNbEntries(); ++i) {
        const CMenuItem* item = menu->getEntry(i);
        const CRect r = entryRect(i);
        if (item->isSeparator()) {
            context->setFrameColor(colors.frame);
            context->setLineWidth(1);
            const CCoord y = std::floor(r.top + r.getHeight() / 2);
            context->drawLine(CPoint(r.left + kPadding / 2, y), CPoint(r.right - kPadding / 2, y));
            continue;
        }
        // The highlight can rest on a title or disabled entry under the pointer, but is not shown
        // there.
        if (i == highlighted && item->isSelectable()) {
            context->setFillColor(colors.highlight);
            context->drawRect(r, kDrawFilled);
        }
        // The dot marks both entries flagged as checked and the menu's current entry.
        const bool checked = item->isChecked() || i == menu->getCurrentIndex();
        if (checked) {
            context->setFillColor(colors.checked);
            const CCoord y = r.top + r.getHeight() / 2;
            context->setDrawMode(kAntiAliasing);
            context->drawEllipse(CRect(r.left + 3, y - 2, r.left + 7, y + 2), kDrawFilled);
            context->setDrawMode(kAliasing);
        }
        // An entry that cannot be chosen looks disabled even when it is checked.
        context->setFontColor(!item->isSelectable() ? colors.disabled : (checked ? colors.checked : colors.text));
        CRect textRect(r);
        textRect.left += 1.5 * kPadding;
        context->drawString(item->getTitle(), textRect, kLeftText);
    }
    context->setLineWidth(1);
    context->setFrameColor(colors.frame);
    context->drawRect(viewSize, kDrawStroked);
    setDirty(false);
}

void COptionMenuPopup::setHighlighted(int32_t index)
{
    if (index != highlighted) {
        highlighted = index;
        invalid();
    }
}

// Moves to the nearest choosable entry in that direction and stays put when there is none. From
// -1, a step down starts at entry 0.
void COptionMenuPopup::moveHighlight(int32_t step)
{
    for (int32_t i = highlighted + step; i >= 0 && i < menu->getNbEntries(); i += step) {
        if (menu->getEntry(i)->isSelectable()) {
            setHighlighted(i);
            return;
        }
    }
}

CMouseEventResult COptionMenuPopup::onMouseDown(CPoint& where, const CButtonState& /*buttons*/)
{
    if (!viewSize.pointInside(where))
        close(-1);
    else
        setHighlighted(entryAt(where));
    return kMouseEventHandled;
}

CMouseEventResult COptionMenuPopup::onMouseMoved(CPoint& where, const CButtonState& /*buttons*/)
{
    // Outside the list the last highlight stays, so the keyboard can go on from it.
    if (viewSize.pointInside(where))
        setHighlighted(entryAt(where));
    return kMouseEventHandled;
}

CMouseEventResult COptionMenuPopup::onMouseUp(CPoint& where, const CButtonState& /*buttons*/)
{
    // A release outside (the one that ends the click which opened the list) keeps it open.
    const int32_t index = entryAt(where);
    if (index >= 0 && menu->getEntry(index)->isSelectable())
        close(index);
    return kMouseEventHandled;
}

int32_t COptionMenuPopup::onKeyDown(VstKeyCode& keyCode)
{
    switch (keyCode.virt) {
    case VKEY_UP:
        moveHighlight(-1);
        break;
    case VKEY_DOWN:
        moveHighlight(1);
        break;
    case VKEY_RETURN:
    case VKEY_ENTER:
    case VKEY_SPACE:
        if (const CMenuItem* item = menu->getEntry(highlighted); item && item->isSelectable())
            close(highlighted);
        break;
    case VKEY_ESCAPE:
        close(-1);
        break;
    default:
        break;
    }
    // Other keys are used up as well while the list is open.
    return kKeyHandled;
}

void COptionMenuPopup::close(int32_t chosenIndex)
{
    if (closed)
        return;
    // Set before the frame lets go of the list, since that can lead to removed, which would
    // otherwise report a dismissal ahead of the real choice.
    closed = true;
    // Clearing the modal view may drop the frame's reference to this list, and the list's
    // destructor releases the menu. These two references keep both alive until the report is done.
    SharedPointer<COptionMenuPopup> self(this);
    SharedPointer<COptionMenu> owner(menu);
    if (CFrame* frame = getFrame())
        frame->setModalView(nullptr);
    owner->popupClosed(chosenIndex);
}

bool COptionMenuPopup::removed(CViewContainer* parent)
{
    // Taken away without a choice (the frame closing): the menu's edit still ends.
    if (!closed) {
        closed = true;
        menu->popupClosed(-1);
    }
    return CView::removed(parent);
}

} // namespace VSTGUI
