// CTextButton; see CTextButton.h.
#include "CTextButton.h"

#include "../drawing/CGraphicsPath.h"
#include "CKickButton.h"

namespace VSTGUI {

// Draws a button from its value and turns mouse and key presses into value changes. A press opens
// an edit gesture with beginEdit, and the mouse and kick-key handlers use isEditing() to tell
// whether one is still running, so every path that ends a press must call endEdit. Kick style
// tells the listener about each change as it happens. On/off style previews the new state during a
// mouse press and reports it on release, measured against entryValue. The setters store their
// value and mark the view dirty, and draw reads it all back.
CTextButton::CTextButton(const CRect& size, IControlListener* listener, int32_t tag, const std::string& buttonTitle,
                         Style buttonStyle)
    : CControl(size, listener, tag), title(buttonTitle), style(buttonStyle), font(kNormalFont),
      gradient(SharedPointer<CGradient>::adopt(CGradient::create(0, 1, CColor(220, 220, 220), CColor(180, 180, 180)))),
      gradientHighlighted(SharedPointer<CGradient>::adopt(CGradient::create(0, 1, CColor(90, 90, 90), CColor(50, 50, 50))))
{
    setWantsFocus(true);
    setDefaultValue(0);
}

void CTextButton::setTitle(const std::string& newTitle)
{
    title = newTitle;
    setDirty();
}

void CTextButton::setFont(CFontDesc* newFont)
{
    // A null font falls back to kNormalFont, so draw has a font to set.
    font = newFont ? newFont : kNormalFont;
    setDirty();
}

void CTextButton::setTextColor(const CColor& color)
{
    textColor = color;
    setDirty();
}

void CTextButton::setTextColorHighlighted(const CColor& color)
{
    textColorHighlighted = color;
    setDirty();
}

void CTextButton::setGradient(CGradient* newGradient)
{
    // Null is allowed: draw then leaves out the fill and keeps the frame, icon and title.
    gradient = newGradient;
    setDirty();
}

void CTextButton::setGradientHighlighted(CGradient* newGradient)
{
    gradientHighlighted = newGradient;
    setDirty();
}

void CTextButton::setFrameColor(const CColor& color)
{
    frameColor = color;
    setDirty();
}

void CTextButton::setFrameColorHighlighted(const CColor& color)
{
    frameColorHighlighted = color;
    setDirty();
}

void CTextButton::setFrameWidth(CCoord width)
{
    frameWidth = width;
    setDirty();
}

void CTextButton::setRoundRadius(CCoord radius)
{
    roundRadius = radius;
    setDirty();
}

void CTextButton::setIcon(CBitmap* bitmap)
{
    icon = bitmap;
    setDirty();
}

void CTextButton::setIconHighlighted(CBitmap* bitmap)
{
    iconHighlighted = bitmap;
    setDirty();
}

void CTextButton::setTextAlignment(CHoriTxtAlign align)
{
    textAlignment = align;
    setDirty();
}

void CTextButton::draw(CDrawContext* context)
{
    const bool highlighted = isHighlighted();
    // A negative width becomes the context's hairline size; exactly 0 fails the lineWidth > 0 test
    // below, so no frame is stroked.
    const CCoord lineWidth = frameWidth < 0 ? context->getHairlineSize() : frameWidth;
    context->setDrawMode(kAntiAliasing);
    context->setLineWidth(lineWidth);
    context->setLineStyle(CLineStyle(CLineStyle::kLineCapRound, CLineStyle::kLineJoinRound));

    CRect outline(viewSize);
    // A stroke is centred on its path, so half the line width is taken off each side to keep the
    // frame within the view: at width 1, a view from 0 to 100 gets a path from 0.5 to 99.5.
    outline.inset(lineWidth / 2, lineWidth / 2);
    SharedPointer<CGraphicsPath> path = SharedPointer<CGraphicsPath>::adopt(context->createGraphicsPath());
    path->addRoundRect(outline, roundRadius);
    if (CGradient* fill = highlighted ? gradientHighlighted : gradient)
        context->fillLinearGradient(path, *fill, outline.getTopLeft(), outline.getBottomLeft());
    if (lineWidth > 0) {
        context->setFrameColor(highlighted ? frameColorHighlighted : frameColor);
        context->drawGraphicsPath(path, CDrawContext::kPathStroked);
    }

    CRect content(outline);
    // The highlighted icon is used while highlighted; otherwise the normal one, and if that is
    // missing the highlighted icon stands in for both states.
    CBitmap* shownIcon = highlighted && iconHighlighted ? iconHighlighted.get() : (icon ? icon.get() : iconHighlighted.get());
    if (shownIcon) {
        // The icon sits at the left (or alone in the middle) and the title takes the rest.
        CRect iconRect(0, 0, shownIcon->getWidth(), shownIcon->getHeight());
        // With a title, the icon starts half the corner radius in. For content from 0.5, radius 6
        // and a 16 pixel icon, it spans 3.5 to 19.5 and the title starts at 21.5.
        const CCoord left = title.empty() ? content.left + (content.getWidth() - iconRect.getWidth()) / 2
                                          : content.left + roundRadius / 2;
        iconRect.offset(left, content.top + (content.getHeight() - iconRect.getHeight()) / 2);
        context->drawBitmap(shownIcon, iconRect);
        if (!title.empty())
            content.left = iconRect.right + 2;
    }
    if (!title.empty()) {
        context->setFont(font);
        context->setFontColor(highlighted ? textColorHighlighted : textColor);
        context->drawString(title, content, textAlignment);
    }
    setDirty(false);
}

CMouseEventResult CTextButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    // Saved before the first move is handled, because the toggle, the release and the cancel all
    // compare with or return to the value from before the press.
    entryValue = getValue();
    beginEdit();
    // Applies the pressed state at once through the move logic. beginEdit has to come first, as
    // onMouseMoved ignores calls outside a gesture.
    onMouseMoved(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing() || !(buttons & kLButton))
        return kMouseEventNotHandled;
    const bool inside = viewSize.pointInside(where);
    // A kick button follows the pointer: dragging out drops it to the minimum and dragging back in
    // raises it again, and the listener is notified.
    if (style == kKickStyle) {
        setValueAndNotify(inside ? getMax() : getMin());
    } else {
        // Taken from entryValue rather than the current value, so repeated moves inside do not
        // flip it back and forth. With a range of 0 to 1, entry 0 shows 1 inside and 0 outside;
        // any entry other than the minimum toggles to the minimum.
        const float toggled = entryValue == getMin() ? getMax() : getMin();
        setValue(inside ? toggled : entryValue);
        if (isDirty())
            invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    if (!isEditing())
        return kMouseEventHandled;
    // Kick style returns to the minimum wherever the release happens. On/off style reports only a
    // value that differs from the entry value, so releasing outside is silent.
    if (style == kKickStyle)
        setValueAndNotify(getMin());
    else if (getValue() != entryValue)
        valueChanged();
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseCancel()
{
    if (isEditing()) {
        // The kick listener has already heard the press and must hear the return to minimum. The
        // on/off preview was never reported, so it is put back quietly.
        if (style == kKickStyle)
            setValueAndNotify(getMin());
        else
            setValue(entryValue);
        endEdit();
    }
    return kMouseEventHandled;
}

int32_t CTextButton::onKeyDown(VstKeyCode& keyCode)
{
    if (!isButtonKey(keyCode))
        return kKeyNotHandled;
    // On/off style completes its whole gesture on key down; kick style leaves it open for onKeyUp
    // to close.
    if (style == kOnOffStyle) {
        beginEdit();
        setValueAndNotify(getValue() == getMin() ? getMax() : getMin());
        endEdit();
    } else if (!isEditing()) {
        // Reached only when no gesture is open, so a repeated key down while the key is held does
        // not begin a second one.
        beginEdit();
        setValueAndNotify(getMax());
    }
    return kKeyHandled;
}

int32_t CTextButton::onKeyUp(VstKeyCode& keyCode)
{
    if (!isButtonKey(keyCode) || style != kKickStyle || !isEditing())
        return kKeyNotHandled;
    setValueAndNotify(getMin());
    endEdit();
    return kKeyHandled;
}

} // namespace VSTGUI
