// TextButtonEx; see TextButtonEx.h.
#include "TextButtonEx.h"

#include "vstgui/drawing/CGraphicsPath.h"

namespace VSTGUI {

// Draws the button from its value and runs the press, move and release gesture. A press records
// the entry state and opens the edit; moves derive the displayed value from that state and the
// pointer; the release compares or resets, notifies the listener and closes the edit. Moves and
// releases outside an edit are refused.
TextButtonEx::TextButtonEx(const CRect& size, IControlListener* listener, int32_t tag, const std::string& title,
                           Style style)
    : CTextButton(size, listener, tag, title, style)
{
}

void TextButtonEx::draw(CDrawContext* context)
{
    const bool highlighted = getValue() > 0.5f;
    const CCoord lineWidth = getFrameWidth() < 0 ? context->getHairlineSize() : getFrameWidth();
    context->setDrawMode(kAntiAliasing);
    context->setLineWidth(lineWidth);
    context->setLineStyle(CLineStyle(CLineStyle::kLineCapRound, CLineStyle::kLineJoinRound));

    CRect inner(getViewSize());
    // A stroke is centred on its path, so half the line width is taken off each side to keep the
    // frame inside the view.
    inner.inset(lineWidth / 2, lineWidth / 2);
    if (getGradient() && getGradientHighlighted()) {
        // The new path already carries a reference; adopting it avoids adding a second one that
        // would leak.
        auto path = SharedPointer<CGraphicsPath>::adopt(context->createGraphicsPath());
        path->addRoundRect(inner, getRoundRadius());
        context->fillLinearGradient(path, highlighted ? *getGradientHighlighted() : *getGradient(), inner.getTopLeft(),
                                    inner.getBottomLeft());
        context->setFrameColor(highlighted ? getFrameColorHighlighted() : getFrameColor());
        context->drawGraphicsPath(path, CDrawContext::kPathStroked);
    }

    CRect content(inner);
    // Either icon stands in for the other when only one is set.
    CBitmap* icon = highlighted && getIconHighlighted() ? getIconHighlighted()
                                                          : (getIcon() ? getIcon() : getIconHighlighted());
    if (icon) {
        CRect iconRect(0, 0, icon->getWidth(), icon->getHeight());
        // Alone, the icon is centred: 20 pixels wide in 100 starts at 40. With a title it moves to
        // the left and the text gets what remains, after a gap of 2.
        const CCoord left = getTitle().empty() ? content.left + (content.getWidth() - iconRect.getWidth()) / 2
                                               : content.left + getRoundRadius() / 2;
        iconRect.offset(left, content.top + (content.getHeight() - iconRect.getHeight()) / 2);
        context->drawBitmap(icon, iconRect);
        if (!getTitle().empty())
            content.left = iconRect.right + 2;
    }
    if (!getTitle().empty()) {
        context->setFont(getFont());
        context->setFontColor(highlighted ? getTextColorHighlighted() : getTextColor());
        context->drawString(getTitle(), content, getTextAlignment());
    }
    setDirty(false);
}

CMouseEventResult TextButtonEx::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    if (getStyle() == kOnOffStyle) {
        entryState = getValue();
    } else {
        setValue(1.f);
        entryState = 1.f;
    }
    // Must precede the move handler, which does nothing unless an edit is open.
    beginEdit();
    if (getStyle() == kKickStyle && sendsOnPress(sendMode))
        valueChanged();
    // Shows an on/off button's new state at once, without waiting for the pointer to move.
    onMouseMoved(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult TextButtonEx::onMouseMoved(CPoint& where, const CButtonState& /*buttons*/)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    const CRect& r = getViewSize();
    const bool inside = where.x >= r.left && where.x <= r.right && where.y >= r.top && where.y <= r.bottom;
    // Any entry value other than the minimum counts as on. An on/off button that entered at 0
    // shows the maximum inside and returns to 0 outside; a kick button entered at 1, so it stays
    // at the maximum wherever the pointer goes.
    const bool enteredAtMinimum = entryState == getMin();
    if (inside && getStyle() == kOnOffStyle)
        setValue(enteredAtMinimum ? getMax() : getMin());
    else
        setValue(enteredAtMinimum ? getMin() : getMax());
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult TextButtonEx::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    if (getStyle() == kOnOffStyle) {
        // Released outside, the value is back at the entry state, so nothing is sent.
        if (getValue() != entryState) {
            entryState = getValue();
            valueChanged();
        }
    } else {
        setValue(0.f);
        if (entryState != 0) {
            entryState = 0;
            // The value is reset before the listener is told, so a release reports the minimum
            // where the press reported 1.
            setValue(getMin());
            if (sendsOnRelease(sendMode)) {
                valueChanged();
                setDirty();
            }
        }
    }
    if (isDirty())
        invalid();
    // Closed last, so that the notifications above still fall within the edit.
    endEdit();
    return kMouseEventHandled;
}

} // namespace VSTGUI
