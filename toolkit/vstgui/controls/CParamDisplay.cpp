// CParamDisplay; see CParamDisplay.h.
#include "CParamDisplay.h"

#include "../drawing/CGraphicsPath.h"

#include <cstdio>

namespace VSTGUI {

// Draws a box with a text in it, in layers: background fill, background bitmap, frame, then the
// string from getDisplayText, which subclasses override to show something else. The style bits,
// read at each draw, leave out single layers or all of them and choose square or rounded corners.
// The setters shown here store a value and mark the view dirty, so a change appears with the next
// redraw.
CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t displayStyle)
    : CParamDisplay(size, nullptr, -1, background, displayStyle)
{
}

CParamDisplay::CParamDisplay(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                             int32_t displayStyle)
    : CControl(size, listener, tag, background), font(kNormalFont), style(displayStyle)
{
}

void CParamDisplay::setFont(CFontDesc* newFont)
{
    // Null selects the normal font, so callers of getFont, such as the option menu's list when it
    // measures text, get a font to work with.
    font = newFont ? newFont : kNormalFont;
    setDirty();
}

void CParamDisplay::setFontColor(const CColor& color)
{
    fontColor = color;
    setDirty();
}

void CParamDisplay::setBackColor(const CColor& color)
{
    backColor = color;
    setDirty();
}

void CParamDisplay::setFrameColor(const CColor& color)
{
    frameColor = color;
    setDirty();
}

void CParamDisplay::setFrameWidth(CCoord width)
{
    frameWidth = width;
    setDirty();
}

void CParamDisplay::setRoundRectRadius(CCoord radius)
{
    roundRectRadius = radius;
    setDirty();
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign align)
{
    horiTxtAlign = align;
    setDirty();
}

void CParamDisplay::setTextInset(const CPoint& inset)
{
    textInset = inset;
    setDirty();
}

void CParamDisplay::setStyle(int32_t newStyle)
{
    style = newStyle;
    setDirty();
}

std::string CParamDisplay::getDisplayText() const
{
    char text[64];
    // The buffer holds even the largest float: a sign, 39 digits and two decimals take 43
    // characters. 0.5 is shown as 0.50.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(getValue()));
    return text;
}

void CParamDisplay::draw(CDrawContext* context)
{
    if (!(style & kNoDrawStyle)) {
        drawBack(context);
        drawFrame(context);
        if (!(style & kNoTextStyle))
            drawText(context, getDisplayText());
    }
    // Cleared even when kNoDrawStyle suppresses the drawing, so such a view does not stay dirty.
    setDirty(false);
}

void CParamDisplay::addBoxOutline(CGraphicsPath& path) const
{
    if (style & kRoundRectStyle)
        path.addRoundRect(viewSize, roundRectRadius);
    else
        path.addRect(viewSize);
}

void CParamDisplay::drawBack(CDrawContext* context)
{
    // Transparency leaves out only the colour fill; a background bitmap is still drawn.
    if (!getTransparency()) {
        CGraphicsPath path;
        addBoxOutline(path);
        // Curved corners need smoothing, while straight edges stay sharp without it.
        context->setDrawMode((style & kRoundRectStyle) ? kAntiAliasing : kAliasing);
        context->setFillColor(backColor);
        context->drawGraphicsPath(&path, CDrawContext::kPathFilled);
    }
    if (getBackground())
        context->drawBitmap(getBackground(), viewSize, getBackOffset());
}

void CParamDisplay::drawFrame(CDrawContext* context)
{
    if ((style & kNoFrame) || frameWidth <= 0 || frameColor.alpha == 0)
        return;
    context->setLineWidth(frameWidth);
    context->setFrameColor(frameColor);
    if (style & kRoundRectStyle) {
        CRect outline(viewSize);
        // A stroke is centred on its path, so moving the path in by half the width keeps the line
        // inside the view: a width of 2 moves it in by 1.
        outline.inset(frameWidth / 2, frameWidth / 2);
        CGraphicsPath path;
        path.addRoundRect(outline, roundRectRadius);
        context->setDrawMode(kAntiAliasing);
        context->drawGraphicsPath(&path, CDrawContext::kPathStroked);
    } else {
        context->setDrawMode(kAliasing);
        context->drawRect(viewSize, kDrawStroked);
    }
}

CRect CParamDisplay::getTextRect() const
{
    CRect r(viewSize);
    // The inset applies on both sides: a 100 x 20 view with inset (4, 2) leaves 92 x 16 for the
    // text.
    r.inset(textInset.x, textInset.y);
    return r;
}

void CParamDisplay::drawText(CDrawContext* context, const std::string& text)
{
    // Returns before the font and colour are set, so an empty text leaves the context as it was.
    if (text.empty())
        return;
    context->setFont(font);
    context->setFontColor(fontColor);
    context->drawString(text, getTextRect(), horiTxtAlign, antialias);
}

} // namespace VSTGUI
